// Figures shown as the books keep them, in every query and report window of the menu, against a
// real server on loopback with the demo's account set and its sample bills, and besides bills
// written at the desk as their windows write them: lines of 0.1, 0.2 and 1.662 m² at 1 a m²
// (amounts 0.1, 0.2 and 1.66)
// (orders, one of them paid in advance and one settled), income of 0.1 + 0.2 audited and of
// 88.885 waiting, a purchase receipt and a stock-in of 0.1 and 0.2 at 1.662. Each window is
// opened through its own entry of the main window's menu and read (查询 clicked where it reads
// only then): no text it shows, in a label, its status bar, a row, a total row or a totals bar,
// carries a binary tail (more places than any figure keeps, as 1.6620000000000001 or
// 0.30000000000000004); 业务查询's totals line and 收入费用查询's amounts and totals show the
// figures stored, added exactly, at the same places in the rows and the totals.
// A total of a figure hidden from the operator is no figure: every list and report window the
// menu opens, read by the administrator and then by an operator holding every right and every
// restriction that hides a figure, shows no total under a column whose rows hold figures for the
// administrator and nothing for him, in its totals bar, its total row or its status bar.
#include "menuwalk.h"
#include "shellsession.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/ListFrame.h"
#include "client/frames/lists/ListTotalsBar.h"
#include "client/frames/report/ReportFrame.h"
#include "client/frames/report/ReportRowsModel.h"
#include "common/rightcodes.h"
#include "common/money.h"
#include "client/shell/Main.h"
#include "client/shell/MenuTable.h"
#include "core/database.h"
#include "demo/demo.h"
#include "demo/demodesk.h"
#include "testday.h"

#include <QAbstractItemView>
#include <QAction>
#include <QJsonArray>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>

using namespace xh::client;
using namespace shelltest;

namespace {

QJsonArray shownTexts(const QStringList &items)
{
    QJsonArray a;
    for (const QString &s : items)
        a.append(s);
    return a;
}

// The six change arrays of a new bill's inserted lines, as the bill windows send them.
void appendShownLines(QJsonArray &p, const QString &key, const QStringList &columnsAndValues)
{
    QStringList inserts;
    for (qsizetype i = 0; i + 1 < columnsAndValues.size(); i += 2)
        inserts << columnsAndValues[i] << columnsAndValues[i + 1] << key + QStringLiteral("=0") << QString() << key;
    p << shownTexts({QString::number(columnsAndValues.size() / 2)}) << shownTexts(inserts) << shownTexts({QStringLiteral("0")})
      << QJsonValue() << shownTexts({QStringLiteral("0")}) << QJsonValue();
}

// A binary tail: a number of more places than any figure of the books keeps.
const QRegularExpression &binaryTail()
{
    static const QRegularExpression tail(QStringLiteral("\\d\\.\\d{5,}"));
    return tail;
}

// What a list or report window shows of its columns: for each its field, whether each row holds
// something in it, and the total shown under it (its totals bar's cell, its total row's); the
// status bar's total panels by the field each sums.
struct ShownColumns {
    QStringList fields;
    QList<QList<bool>> filled; // [row][column]
    QStringList totals;
    QList<std::pair<QString, QString>> panels;
};

std::optional<ShownColumns> shownColumns(QWidget *window)
{
    ShownColumns s;
    if (auto *list = qobject_cast<ListFrame *>(window)) {
        for (int c = 0; c < list->ColumnSlots.count(); ++c)
            s.fields << list->ColumnSlots.at(c).colname;
        for (int r = 0; r < list->listRowCount(); ++r) {
            QList<bool> row;
            for (const QString &f : s.fields) {
                const QVariant v = list->fieldValue(r, f);
                row << (!v.isNull() && !v.toString().isEmpty());
            }
            s.filled << row;
        }
        if (list->TotalsBar && list->TotalsBar->isVisibleTo(list))
            s.totals = list->TotalsBar->texts();
        const QList<ListTotalPanel> &panels = list->config().totalPanels;
        const int first = list->StatusBar1->panelCount() - int(panels.size());
        for (int i = 0; i < panels.size(); ++i)
            s.panels.append({panels[i].field, list->StatusBar1->panelText(first + i)});
        return s;
    }
    if (auto *report = qobject_cast<ReportFrame *>(window)) {
        for (int c = 0; c < report->ColumnSlots.count(); ++c)
            s.fields << report->ColumnSlots.at(c).colname;
        const ReportRowsModel *rows = report->rowsModel();
        for (int r = 0; r < rows->rowCount(); ++r) {
            const ReportRow &row = rows->row(r);
            if (row.total) {
                s.totals = row.cells;
                continue;
            }
            QList<bool> filled;
            for (const QString &cell : row.cells)
                filled << !cell.isEmpty();
            s.filled << filled;
        }
        return s;
    }
    return std::nullopt;
}

// Every right of the catalogue but the restrictions, and the restrictions that hide a figure.
QStringList everyRightHidingEveryFigure()
{
    QStringList codes = xh::test::everyWindowRight();
    for (const xh::rights::Figure figure : xh::rights::everyFigure)
        if (const xh::rights::Code r = xh::rights::restrictionHiding(figure); !r.empty())
            codes << r.text();
    return codes;
}

} // namespace

class TstShownFigures : public QObject {
    Q_OBJECT

private:
    Session session;
    QPointer<TForm_main> main;

    // The bills of the figures, written at the desk by the administrator on the test day.
    void writeBills()
    {
        xh::server::DemoDesk desk(session.srv->server().catalog(), session.srv->demo().accountSetId);
        const QDate day = xh::test::testDay();
        desk.sitDown(1, QDateTime(day, QTime(9, 30)));
        const QString today = QStringLiteral("'%1'").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
        const QString now = QStringLiteral("'%1 09:30:00'").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
        const QString orderColumns = QStringLiteral("billdate,opid,servicetypeid,customerid,linkman,phone,adr,chargetypeid,sourceid,"
                                                    "priorityid,departmentid,salesmanid,remark,examt,discamt,payamt2,b_design,b_work,b_ex_is");
        const QString orderLine = QStringLiteral("goodsid,content,width,height,number,qty,price,amt,myprocess,calctype,acreage");
        // Three orders of one sized line each; the first paid 0.1 in advance, the second settled
        // with 0.2 received.
        const struct {
            const char *height;
            const char *area;
            const char *amount; // at the account set's two places of amounts
            const char *advance;
        } orders[] = {{"100", "0.1", "0.1", "0.1"}, {"200", "0.2", "0.2", "0"}, {"1662", "1.662", "1.66", "0"}};
        QList<qint64> ids;
        for (const auto &o : orders) {
            QJsonArray p{shownTexts({"0", "1", orderColumns,
                                     now + QStringLiteral(",1,1,1,'','','',2,1,1,1,1,'',0,0,%1,0,0,0").arg(QLatin1String(o.advance)), "1", "0",
                                     "1", "1"})};
            appendShownLines(p, QStringLiteral("servicedetailid"),
                             {orderLine, QStringLiteral("1,'面积%1',1000,%2,1,1,1,%3,1,2,%1")
                                             .arg(QLatin1String(o.area), QLatin1String(o.height), QLatin1String(o.amount))});
            ids << desk.write(QStringLiteral("SO_EditBill"), p);
        }
        QJsonArray settle{shownTexts({"0", "2", "", QStringLiteral("invoiceid=1,chargetypeid=2,chargedate=%1,payamt=0.2").arg(today), "14",
                                      QString::number(ids[1]), "0", "1"})};
        for (int i = 0; i < 6; ++i)
            settle << QJsonValue();
        desk.write(QStringLiteral("SO_EditBill"), settle);

        // Income: 0.1 and 0.2 audited, 88.885 waiting for its audit.
        const auto income = [&](const QStringList &amounts, const QString &total, bool audit) {
            QStringList lines;
            for (const QString &a : amounts)
                lines << QStringLiteral("chargeitemid,amt,remark") << QStringLiteral("1,%1,''").arg(a);
            QJsonArray p{shownTexts({"3", "2", "1", "0", "cashid", "billtype,billdate,amt,opid,chargeaccountid,departmentid,salesmanid,remark",
                                     QStringLiteral("0,%1,%2,1,1,1,1,''").arg(today, total), "1", audit ? "1" : "0", "0", "1"})};
            appendShownLines(p, QStringLiteral("cashdetailid"), lines);
            desk.write(QStringLiteral("AA_EditBill"), p);
        };
        income({QStringLiteral("0.1"), QStringLiteral("0.2")}, QStringLiteral("0.3"), true);
        income({QStringLiteral("88.885")}, QStringLiteral("88.885"), false);

        // A purchase receipt and a stock-in, each of 0.1 and 0.2 at 1.662, audited.
        const QString stockLine = QStringLiteral("storeid,goodsid,qty,price,amt");
        const QStringList stockLines{stockLine, QStringLiteral("2,12,0.1,1.662,0.17"), stockLine, QStringLiteral("2,12,0.2,1.662,0.33")};
        QJsonArray purchase{shownTexts({"0", "1", "1", "0", "purchaseid", "billdate,opid,billtype,providerid,departmentid,salesmanid,totalqty,totalamt",
                                        QStringLiteral("%1,1,0,7,1,1,0.3,0.5").arg(today), "1", "1", "0", "1"})};
        appendShownLines(purchase, QStringLiteral("purchasedetailid"), stockLines);
        desk.write(QStringLiteral("AA_EditBill"), purchase);
        QJsonArray stockIn{shownTexts({"2", "0", "1", "0", "inoutid", "billdate,opid,billtype,inouttypeid,departmentid,salesmanid,remark",
                                       QStringLiteral("%1,1,0,1,1,1,''").arg(today), "1", "1", "0", "1"})};
        appendShownLines(stockIn, QStringLiteral("inoutdetailid"), stockLines);
        desk.write(QStringLiteral("AA_EditBill"), stockIn);
    }

    // Every text the window shows: its labels (the status bar's panels among them) and the cells
    // of its lists (the rows, a total row, a totals bar).
    static QStringList textsShownBy(QWidget *window)
    {
        QStringList texts;
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->isVisibleTo(window))
                texts << label->text();
        for (const QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
            if (!view->isVisibleTo(window) || !view->model())
                continue;
            const QAbstractItemModel *model = view->model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    texts << model->index(r, c).data(Qt::DisplayRole).toString();
        }
        return texts;
    }

    // An amount as the windows show one at the demo's two places: its decimal, at least two places.
    static QString twoPlaces(xh::Money m)
    {
        QString t = m.toString();
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        if (point < 0)
            return t + QStringLiteral(".00");
        return t + QString(qMax<qsizetype>(0, 2 - (t.size() - point - 1)), QLatin1Char('0'));
    }
    // The exact sum of a column's figures over the rows a statement reads.
    xh::Money exactSum(const QString &sql)
    {
        xh::Money sum;
        for (const QVariantList &row : session.srv->db().queryKept(sql).rows)
            sum += xh::Money::fromStored(row.value(0)).value_or(xh::Money());
        return sum;
    }
    // What 业务查询's totals line says of today's orders, added exactly here.
    QString orderTotals()
    {
        const QString today = QStringLiteral("billdate like '%1%'").arg(xh::test::testDay().toString(Qt::ISODate));
        xh::Money area;
        for (const QVariantList &row : session.srv->db()
                                           .queryKept(QStringLiteral("select b.acreage, b.qty from ss_service a join ss_servicedetail b on "
                                                                     "a.serviceid=b.serviceid where a.") + today)
                                           .rows)
            area += xh::Money::product({xh::Money::fromStored(row.value(0)).value_or(xh::Money()),
                                        xh::Money::fromStored(row.value(1)).value_or(xh::Money())},
                                       xh::Money::kScale);
        const xh::Money fact = exactSum(QStringLiteral("select factamt from ss_service where ") + today);
        const xh::Money received = exactSum(QStringLiteral("select by_referpayamt from v_ss_service where ") + today);
        return QStringLiteral("总面积【%1】总数量【%2】实际金额【%3】已收款金额【%4】未收款金额【%5】")
            .arg(area.toString(), exactSum(QStringLiteral("select totalqty from ss_service where ") + today).toString(), twoPlaces(fact),
                 twoPlaces(received), twoPlaces(fact - received));
    }
    // What 收入费用查询's status says of today's income and expense bills, added exactly here.
    QString cashTotals()
    {
        const QString today = QStringLiteral("select amt from ac_cash where billdate like '%1%' and ").arg(xh::test::testDay().toString(Qt::ISODate));
        const auto sum = [&](int type, int state) {
            return twoPlaces(exactSum(today + QStringLiteral("billtype=%1 and billstate=%2").arg(type).arg(state)));
        };
        return QStringLiteral("当前页待审核收入：%1，费用：%2；已审核收入：%3，费用：%4").arg(sum(0, 0), sum(1, 0), sum(0, 1), sum(1, 1));
    }

    // The window the menu entry opens as a tab, read as the operator reads it (查询 clicked in a
    // report); nullptr when it opened none or its work did not end. A box the entry shows instead is told, and closed.
    QStringList boxesShown;
    QWidget *openByMenu(const QString &item)
    {
        QApplication::setActiveWindow(main);
        const QList<QMdiSubWindow *> before = main->Children();
        QAction *action = main->MenuItem(item);
        if (!action)
            return nullptr;
        QTimer boxes;
        boxes.setInterval(20);
        connect(&boxes, &QTimer::timeout, this, [this, item] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                boxesShown << item + QStringLiteral(": ") + textsShownBy(box).join(QLatin1Char(' '));
                box->close();
            }
        });
        boxes.start();
        action->trigger();
        QCoreApplication::processEvents();
        boxes.stop();
        QWidget *window = nullptr;
        for (QMdiSubWindow *sub : main->Children())
            if (!before.contains(sub))
                window = sub->widget();
        if (!window)
            return nullptr;
        // A report reads its rows at 查询 (the bar's own 查询 in an office report).
        if (auto *report = qobject_cast<ReportFrame *>(window)) {
            QToolButton *search = report->SpeedButton3 && report->SpeedButton3->isVisibleTo(report) ? report->SpeedButton3 : report->SpeedButton5;
            if (search && search->isVisibleTo(report))
                QTest::mouseClick(search, Qt::LeftButton);
        }
        if (!xh::test::runQueuedWork()) {
            closeWindow(window);
            return nullptr;
        }
        return window;
    }
    static void closeWindow(QWidget *window)
    {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            sub->close();
        QCoreApplication::processEvents();
    }
    // What the window the entry opens shows of its columns; nothing when it opened no list or
    // report (*opened tells whether it opened a window at all).
    std::optional<ShownColumns> readByMenu(const QString &item, bool *opened = nullptr)
    {
        QWidget *window = openByMenu(item);
        if (opened)
            *opened = window;
        if (!window)
            return std::nullopt;
        const auto close = qScopeGuard([window] { closeWindow(window); });
        return shownColumns(window);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(xh::test::StartOnDemoSamples(session, main));
        writeBills();
    }
    void cleanupTestCase()
    {
        delete main.data();
        session.stop();
        delete ShareDM1;
    }

    // Every query and report window of the menu: a row of the table each.
    void noFigureShownHasABinaryTail_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("shown"); // texts the window shows besides, as stored
        const QStringList lists{"TForm_ST_TotalStock", "TForm_ST_PartStock", "TForm_SS_Pass",        "TForm_SS_Design",
                                "TForm_SS_Work",       "TForm_SS_Express",   "TForm_SS_Charge",      "TForm_SS_Finish1",
                                "TForm_OA_SalaryTotal", "TForm_OA_Dispatchdetail"};
        QSet<QString> seen;
        for (const MenuCommand &row : MenuCommands()) {
            const QString target = QString::fromLatin1(row.target ? row.target : "");
            if (row.open != MenuOpen::Mdi || seen.contains(row.itemName()))
                continue;
            if (!target.endsWith(QLatin1String("_Query1")) && !target.startsWith(QLatin1String("TForm_RE_")) && !lists.contains(target))
                continue;
            seen.insert(row.itemName());
            QStringList shown;
            if (target == QLatin1String("TForm_SS_Query1"))
                shown << orderTotals();
            if (target == QLatin1String("TForm_AC_Cash_Query1"))
                shown << QStringLiteral("88.885") << QStringLiteral("0.30") << cashTotals();
            QTest::newRow(qPrintable(row.itemName() + QLatin1Char(' ') + row.captionText())) << row.itemName() << shown;
        }
    }
    void noFigureShownHasABinaryTail()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, shown);
        QWidget *window = openByMenu(item);
        QVERIFY2(window, qPrintable(item));
        const auto close = qScopeGuard([window] { closeWindow(window); });
        const QStringList texts = textsShownBy(window);
        QStringList tails;
        for (const QString &t : texts)
            if (binaryTail().match(t).hasMatch())
                tails << t;
        QVERIFY2(tails.isEmpty(), qPrintable(tails.join(QStringLiteral(" | "))));
        for (const QString &s : shown) {
            const bool found = std::any_of(texts.cbegin(), texts.cend(), [&s](const QString &t) { return t == s; });
            QVERIFY2(found, qPrintable(s + QStringLiteral(" not among: ") + texts.filter(QRegularExpression(QStringLiteral("\\d"))).join(QLatin1Char('|'))));
        }
    }

    void aHiddenFigureHasNoTotal()
    {
        // He is one of the staff before anything is read, so that both read the same rows.
        const int hider = session.operatorWith(everyRightHidingEveryFigure());
        // What the administrator reads in each list and report window of the menu.
        QMap<QString, ShownColumns> asAdministrator;
        QSet<QString> seen;
        for (const MenuCommand &row : MenuCommands()) {
            if (row.open != MenuOpen::Mdi || seen.contains(row.itemName()))
                continue;
            seen.insert(row.itemName());
            if (const std::optional<ShownColumns> shown = readByMenu(row.itemName()))
                asAdministrator.insert(row.itemName(), *shown);
        }
        QVERIFY2(asAdministrator.size() > 40, qPrintable(QString::number(asAdministrator.size())));
        boxesShown.clear();

        session.login(hider, QStringLiteral("pw"));
        const auto back = qScopeGuard([this] { session.login(session.srv->demo().adminStaffId, xh::test::AdminPassword); });
        QStringList faults;
        int hiddenColumns = 0;
        for (auto it = asAdministrator.cbegin(); it != asAdministrator.cend(); ++it) {
            bool opened = false;
            const std::optional<ShownColumns> his = readByMenu(it.key(), &opened);
            if (!his) {
                // A window that is the administrator's alone (系统日志) he does not open.
                if (opened)
                    faults << it.key() + QStringLiteral(": no list");
                continue;
            }
            const ShownColumns &admin = it.value();
            if (his->fields != admin.fields || his->filled.size() != admin.filled.size()) {
                faults << it.key() + QStringLiteral(": other columns or rows than the administrator's");
                continue;
            }
            QStringList hidden;
            for (int c = 0; c < admin.fields.size(); ++c) {
                bool adminHas = false, heHas = false;
                for (int r = 0; r < admin.filled.size(); ++r) {
                    adminHas = adminHas || admin.filled[r].value(c);
                    heHas = heHas || his->filled[r].value(c);
                }
                if (!adminHas || heHas)
                    continue;
                ++hiddenColumns;
                hidden << admin.fields[c];
                if (his->totals.value(c).contains(QRegularExpression(QStringLiteral("\\d"))))
                    faults << QStringLiteral("%1 %2: total %3").arg(it.key(), admin.fields[c], his->totals.value(c));
            }
            for (const auto &[field, text] : his->panels)
                if (hidden.contains(field, Qt::CaseInsensitive) && text.contains(QRegularExpression(QStringLiteral("\\d"))))
                    faults << QStringLiteral("%1 %2: panel %3").arg(it.key(), field, text);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The only entries he cannot open are the administrator's own.
        for (const QString &box : std::as_const(boxesShown))
            QVERIFY2(box.contains(QStringLiteral("增加系统管理员权限")), qPrintable(box));
        // The walk met hidden figures enough to have shown something.
        QVERIFY2(hiddenColumns >= 10, qPrintable(QString::number(hiddenColumns)));
    }
};

QTEST_MAIN(TstShownFigures)
#include "tst_shownfigures.moc"
