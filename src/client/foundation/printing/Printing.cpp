/*
 * Prints a bill in a chosen style, opens the designer on that style's template, and fills combo
 * boxes with the styles to choose from. PrintBill reads the style's row, loads its template into
 * the one shared engine, fetches the bill's data sets from the server, and then designs, previews
 * or prints. The template reaches the data through five links that look into the data module's
 * CltPrint sets at the moment of reading. Engine and sets are shared by all prints, so each print
 * closes the sets and loads its template anew. Template calls to the registered functions come
 * back through frxReport1UserFunction.
 */
#include "client/foundation/printing/Printing.h"

#include "client/foundation/helpers/ChineseAmount.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/report/Expression.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/TemplateIO.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <array>

namespace xh::client {

namespace {

// frxDBDatasetN: the report's view of CltPrintN of the data module, read live, so that
// a data set reopened by the next print is what the template sees.
class PrintDataLink : public xh::report::ReportDataSource {
public:
    // k counts from 1, like CltPrint.
    explicit PrintDataLink(int k) : k_(k) {}
    int rowCount() const override
    {
        // A closed data set, or no data module at all, looks like an empty one: no rows here, -1
        // for a column, no names.
        const xh::data::ClientDataSet *ds = dataSet();
        return ds && ds->isActive() ? ds->recordCount() : 0;
    }
    int columnIndex(const QString &name) const override
    {
        const xh::data::ClientDataSet *ds = dataSet();
        return ds && ds->isActive() ? ds->fieldIndex(name) : -1;
    }
    QVariant value(int row, int column) const override
    {
        const xh::data::ClientDataSet *ds = dataSet();
        return ds ? ds->valueAt(row, column) : QVariant();
    }
    QStringList columnNames() const override
    {
        QStringList names;
        const xh::data::ClientDataSet *ds = dataSet();
        if (ds && ds->isActive())
            for (const auto &f : ds->fields())
                names << f.name;
        return names;
    }

private:
    // Looked up on every call instead of being kept, so a link can be made before the data module
    // exists.
    const xh::data::ClientDataSet *dataSet() const { return ShareDM1 ? &ShareDM1->CltPrint(k_) : nullptr; }
    int k_;
};

std::array<PrintDataLink, 5> &dataLinks()
{
    // The engine is given the addresses of these links, so they are static and stay in place for
    // the rest of the run.
    static std::array<PrintDataLink, 5> links{PrintDataLink(1), PrintDataLink(2), PrintDataLink(3), PrintDataLink(4),
                                              PrintDataLink(5)};
    return links;
}

QString styleText(const QSqlQuery &q, const char *field)
{
    return q.value(QLatin1String(field)).toString();
}

int styleInt(const QSqlQuery &q, const char *field)
{
    return q.value(QLatin1String(field)).toInt();
}

} // namespace

// Declares the functions a template may call. Each declaration needs a branch of the same name in
// frxReport1UserFunction, otherwise its call yields an empty value.
void registerReportFunctions(xh::report::ReportEngine &engine)
{
    engine.addFunction(QStringLiteral("function AmtToCN(dAmt: Double): String;"), QStringLiteral("小写金额转大写"),
                       QStringLiteral("小写金额转大写的函数"));
    engine.addFunction(QStringLiteral("function NumToCN(sTmp: String): String;"), QStringLiteral("数字转大写"),
                       QStringLiteral("数字转大写的函数"));
    engine.addFunction(QStringLiteral("function AmtToNum(iFlag: Integer,dMoney: Double): String;"),
                       QStringLiteral("金额转数字"), QStringLiteral("金额转数字的函数"));
    engine.setUserFunctionHandler(frxReport1UserFunction);
}

QVariant frxReport1UserFunction(const QString &methodName, const QVariantList &params)
{
    // Compared in upper case, so the spelling in a template may differ in case.
    const QString name = methodName.toUpper();
    // value(i) gives an invalid QVariant for a missing parameter, where at(i) would run past the
    // end of the list.
    auto number = [&](int i) { return xh::report::valueNumber(params.value(i)); };
    if (name == QLatin1String("AMTTOCN"))
        return AmtToCN(number(0));
    if (name == QLatin1String("NUMTOCN"))
        return NumToCN(xh::report::valueText(params.value(0)));
    if (name == QLatin1String("AMTTONUM"))
        return AmtToNum(int(number(0)), number(1));
    return {};
}

xh::report::ReportEngine &frxReport1()
{
    static QPointer<xh::report::ReportEngine> engine;
    // The engine belongs to qApp and is destroyed with it. QPointer turns null then, so a later
    // call builds a new engine instead of using a dead one.
    if (!engine) {
        engine = new xh::report::ReportEngine(qApp);
        engine->setObjectName(QStringLiteral("frxReport1"));
        registerReportFunctions(*engine);
        // The names count from 1 and the array from 0: frxDBDataset1 is links[0], which reads
        // CltPrint(1).
        for (int k = 1; k <= 5; ++k)
            engine->setDataSource(QStringLiteral("frxDBDataset%1").arg(k), &dataLinks()[size_t(k - 1)]);
    }
    return *engine;
}

QString CompanyContactLine(const SignInState &s)
{
    const QString gap = QStringLiteral("　　");
    // The labels are printed even when their value is empty.
    return QStringLiteral("联系电话：") + s.CompanyPhone + gap + QStringLiteral("传真：") + s.CompanyFax + gap + QStringLiteral("邮编：")
        + s.CompanyPostcode + gap + QStringLiteral("地址：") + s.CompanyAddress;
}

QString MissingTemplateText(const QString &styleName, const QString &printFile)
{
    return QStringLiteral("报表文件不存在或丢失！\r\n打印样式：%1\r\n报表文件：%2")
        .arg(styleName, QDir::toNativeSeparators(QStringLiteral("Print/") + printFile));
}

// Needs ShareDM1 to exist. Every failure handled here is told to the user and ends the call. The
// style's row and template come before the server calls, so a missing style or unreadable template
// costs no fetch.
void PrintBill(bool design, qint64 billId, const QString &text, int recId)
{
    const SignInState &s = signIn();
    TShareDM1 &dm = *ShareDM1;

    // Data sets of an earlier print never stay behind a template that uses fewer.
    for (int k = 1; k <= 5; ++k)
        dm.CltPrint(k).close();

    QString printFile, customTitle, styleName;
    int flag1 = 0, flag2 = 0, qty = 0;
    try {
        QSqlQuery q(dm.printDb());
        // A failed query and a RecID without a row give the same message.
        if (!q.exec(QStringLiteral("select * from PrintConfig where RecID=%1").arg(recId)) || !q.next()) {
            ShowInfo(QStringLiteral("打印样式不存在，请在打印配置中检查！"));
            return;
        }
        printFile = styleText(q, "PrintFile");
        styleName = styleText(q, "stylename");
        customTitle = styleText(q, "MydefineName");
        flag1 = styleInt(q, "flag1");
        flag2 = styleInt(q, "flag2");
        qty = styleInt(q, "qty");
    } catch (const LocalDatabaseError &e) {
        ShowInfo(e.text());
        return;
    }

    // A print needs its template; the designer starts a missing one empty and saves it.
    const QString templatePath = QDir(s.AppDir).filePath(QStringLiteral("Print/") + printFile);
    // A blank PrintFile would make the path point to the folder Print itself, hence the test for a
    // regular file and not mere existence.
    if (!design && (printFile.trimmed().isEmpty() || !QFileInfo(templatePath).isFile())) {
        ShowInfo(MissingTemplateText(styleName, printFile));
        return;
    }
    xh::report::ReportEngine &engine = frxReport1();
    try {
        engine.loadFromFile(templatePath);
    } catch (const xh::report::TemplateError &e) {
        ShowInfo(e.text());
        return;
    }

    xh::transport::TServerMethods1Client &proxy = dm.ServerProxy();
    // The server counts the sets from 0 and the data module from 1: fetch(0) fills CltPrint(1),
    // which the template knows as frxDBDataset1.
    auto fetch = [&](int k) {
        const QJsonArray ArgArray1 = xh::transport::textArray(
            {QString::number(flag1), QString::number(flag2), QString::number(k), QString::number(billId), text,
             QString::number(s.CurrentOperatorId)});
        xh::data::ClientDataSet &ds = dm.CltPrint(k + 1);
        ds.close();
        proxy.PR_Print(ArgArray1);
        ds.openFromProvider(dm.ShareConn());
    };
    fetch(0);
    // The first set is fetched whatever qty says. With qty 3, n starts at 2 and the loop fetches k
    // = 1 and 2, three sets in all. With qty 0 or 1 the loop does not run, and above 5 it stops at
    // k = 4, the last link.
    int n = qty - 1;
    for (int k = 1; k <= 4 && n > 0; ++k, --n)
        fetch(k);
    // A bill's pages are called after its code (the file an export offers, the print job),
    // anything else after its style. The bill's data set names its code 单据编号 (orders,
    // quotes) or billcode (the other bills).
    const xh::data::ClientDataSet &first = dm.CltPrint(1);
    QString billCode;
    // billcode is tried only when 单据编号 is absent or blank. If neither gives a text, or billId is
    // not positive, the style name is used.
    for (const QString &field : {QStringLiteral("单据编号"), QStringLiteral("billcode")})
        if (billCode.isEmpty() && billId > 0 && first.isActive() && first.recordCount() > 0 && first.fieldIndex(field) >= 0)
            billCode = first.valueAt(0, first.fieldIndex(field)).toString().trimmed();
    engine.setDocumentName(billCode.isEmpty() ? styleName.trimmed() : billCode);

    // The designer works on the template as loaded, with the data sets just opened, and
    // saves back to the file it came from.
    if (design) {
        xh::report::ReportDesigner designer(engine, QApplication::activeWindow());
        designer.setHooks({[](const QString &question) { return AskQuestion(question); },
                           [](const QString &message) { ShowInfo(message); }});
        designer.exec();
        // Leaves before the memos below are filled; otherwise the company name and contact line of
        // this session could be saved into the template.
        return;
    }

    // The two memos get plain text: a company name is printed as it is, brackets and all.
    if (xh::report::MemoObject *title = engine.report().findMemo(QStringLiteral("Title"))) {
        // Shown even when the template hides it, whereas Myinfo keeps the visibility its template
        // gives it.
        title->visible = true;
        title->allowExpressions = false;
        title->text = (s.UseAccountName ? s.CurrentAccountSetName : s.CompanyName) + customTitle;
    }
    if (xh::report::MemoObject *info = engine.report().findMemo(QStringLiteral("Myinfo"))) {
        info->allowExpressions = false;
        info->text = CompanyContactLine(s);
    }

    // Runs after the memos are set, since both the preview and the printer work from the prepared
    // pages.
    if (!engine.prepareReport()) {
        ShowInfo(QStringLiteral("报表无法生成：%1").arg(engine.errorText()));
        return;
    }
    if (s.PrintPreview) {
        engine.showPreparedReport(QApplication::activeWindow());
        return;
    }
    if (!engine.print(false))
        ShowInfo(QStringLiteral("打印失败：%1").arg(engine.errorText()));
}

void FillPrintStyles(int flag1, int flag2, QComboBox *box)
{
    FillPrintStyles(flag1, QList<int>{flag2}, box);
}

// The box is cleared first, so it stays empty when the list is empty or the table cannot be read.
void FillPrintStyles(int flag1, const QList<int> &flag2s, QComboBox *box)
{
    box->clear();
    // Without any flag2 the condition would end in empty brackets, which is not valid SQL.
    if (flag2s.isEmpty())
        return;
    QStringList kinds;
    for (int f : flag2s)
        kinds << QStringLiteral("flag2=%1").arg(f);
    try {
        QSqlQuery q(ShareDM1->printDb());
        // For flag1 1 and flag2s 2 and 3 the condition reads flag1=1 and (flag2=2 or flag2=3).
        // Without the brackets, and would bind tighter than or, and styles of another flag1 would
        // slip in. Where true is stored as -1, as Access does, the ascending sort puts default
        // styles first, so index 0 preselects one.
        if (!q.exec(QStringLiteral("select RecID,stylename from PrintConfig where flag1=%1 and (%2) "
                                   "order by defaultstyle asc,flag2 asc,curno asc")
                        .arg(flag1)
                        .arg(kinds.join(QStringLiteral(" or "))))) {
            ShowInfo(QStringLiteral("读取打印样式失败：%1").arg(q.lastError().text()));
            return;
        }
        while (q.next())
            box->addItem(q.value(1).toString(), q.value(0).toInt());
    } catch (const LocalDatabaseError &e) {
        ShowInfo(e.text());
        return;
    }
    if (box->count() > 0)
        box->setCurrentIndex(0);
}

} // namespace xh::client
