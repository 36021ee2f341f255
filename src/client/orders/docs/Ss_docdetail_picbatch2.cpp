/*
 * Turns chosen files into goods lines by the parts of their names. A run splits each name at the
 * separator, looks the item up by the first part, takes the numbers from the name or from the
 * picture's size and appends the row to rows_. The list draws from rows_, and a column click
 * reorders it. CustomerId has to be set before the dialog is shown, because the discount is read
 * at the first show. AppendPictureLines then writes the matched rows into a grid's line set.
 */
#include "client/orders/docs/Ss_docdetail_picbatch2.h"

#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/DocStateIcons.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/transport/ServerProxy.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <stdexcept>

namespace xh::client {

namespace {

// Text comparison of the list: ASCII letters without case, everything else by code.
int picCompareText(const QString &a, const QString &b)
{
    const int n = int(std::min(a.size(), b.size()));
    for (int i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Adding 32 turns A to Z into a to z. "AB" against "ab1" is thus equal over two letters,
        // and the shorter text comes first with -1.
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The list's columns in their order: caption, width, and what a row shows in it, a text or a
// number (shown by PicNumberText, sorted as a number).
struct PicColumn {
    const char16_t *caption;
    int width;
    // Each column sets exactly one of text and number. cellText and the sort call number whenever
    // text is null, so a new column must set one of them.
    QString (*text)(const PicMatchRow &) = nullptr;
    double (*number)(const PicMatchRow &) = nullptr;
};

// The position here is the column number used by the list, the sort and cellText. 宽 is entry 8
// counted from 0, which PicFirstNumberColumn repeats, so a text column added before it means
// raising that constant too.
const PicColumn PicColumns[] = {
    {u"匹配状态", 80, [](const PicMatchRow &r) { return r.matched ? QStringLiteral("匹配成功") : QStringLiteral("匹配失败"); }},
    {u"原始信息", 260, [](const PicMatchRow &r) { return r.name; }},
    {u"自加工", 50, [](const PicMatchRow &r) { return r.item.by_myprocess; }},
    {u"编号", 80, [](const PicMatchRow &r) { return r.item.tablecode; }},
    {u"名称", 120, [](const PicMatchRow &r) { return r.item.name; }},
    {u"单位", 50, [](const PicMatchRow &r) { return r.item.by_goodsunit; }},
    {u"材料类型", 120, [](const PicMatchRow &r) { return r.numbers.material; }},
    {u"计算方式", 100, [](const PicMatchRow &r) { return r.item.by_calctype; }},
    {u"宽", 60, nullptr, [](const PicMatchRow &r) { return r.numbers.width; }},
    {u"高", 60, nullptr, [](const PicMatchRow &r) { return r.numbers.height; }},
    {u"份数", 60, nullptr, [](const PicMatchRow &r) { return r.numbers.number; }},
    {u"面积", 80, nullptr, [](const PicMatchRow &r) { return r.numbers.area; }},
    {u"数量", 60, nullptr, [](const PicMatchRow &r) { return r.numbers.qty; }},
    {u"单价", 70, nullptr, [](const PicMatchRow &r) { return r.price; }},
    {u"金额", 80, nullptr, [](const PicMatchRow &r) { return r.numbers.amount; }},
};
constexpr int PicColumnCount = int(std::size(PicColumns));
// The first column of numbers: the list aligns them to the right.
constexpr int PicFirstNumberColumn = 8;

// The declared column of a column number; a number past the last is the last (金额).
const PicColumn &picColumn(int column)
{
    // A negative number gives the first column. With 15 columns, -1 becomes 0 and 20 becomes 14.
    return PicColumns[std::clamp(column, 0, PicColumnCount - 1)];
}

QStringList picCaptions()
{
    QStringList out;
    for (const PicColumn &c : PicColumns)
        out << QString::fromUtf16(c.caption);
    return out;
}

QList<int> picWidths()
{
    QList<int> out;
    for (const PicColumn &c : PicColumns)
        out << c.width;
    return out;
}

// Sets a field the line set has; others are passed over.
void picSetLineField(xh::data::ClientDataSet &ds, const char *field, const QVariant &value)
{
    const QString name = QString::fromLatin1(field);
    if (ds.fieldIndex(name) >= 0)
        ds.setValue(name, value);
}

} // namespace

TForm_SS_Docdetail_PicBatch2::TForm_SS_Docdetail_PicBatch2(QWidget *parent)
    : DocFileListDialog(parent, QStringLiteral("Form_SS_Docdetail_PicBatch2"), QStringLiteral("图文自动匹配项目"),
                        picCaptions(), picWidths(), PicFirstNumberColumn, QStringLiteral("确定(&O)"))
{
    setWindowState(Qt::WindowMaximized);
    resize(1100, 640);

    SpeedButton1 = fileButton("SpeedButton1", QStringLiteral("选择图片"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setStyleSheet(QStringLiteral("color: teal;"));
    Label3->setText(QStringLiteral(
        "推荐图文格式(选择图文需将图文名称如下设置，选择图片将自动识别宽和高，图片名称中不必包含宽和高)：\n"
        "1、数量*单价：项目编号(名称)-数量-材料.XXX                   2、份数*单价：项目编号(名称)-份数-材料.XXX\n"
        "3、面积*数量*单价：项目编号(名称)-宽-高-数量-材料.XXX   4、长边*数量*单价：项目编号(名称)-宽-高-数量-材料.XXX"));

    BoxPrintStyle = new QComboBox(this);
    BoxPrintStyle->setObjectName(QStringLiteral("BoxPrintStyle"));
    Edit1 = new QLineEdit(QStringLiteral("-"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(60);

    auto *top = new QHBoxLayout;
    top->addWidget(SpBtAdd);
    top->addWidget(SpeedButton1);
    top->addSpacing(12);
    top->addWidget(Label3, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("匹配方式："), this));
    bottom->addWidget(BoxPrintStyle);
    bottom->addSpacing(12);
    bottom->addWidget(new QLabel(QStringLiteral("分隔符："), this));
    bottom->addWidget(Edit1);
    bottom->addStretch();
    placeListAndBars(top, bottom);

    // The focus walks the controls as they stand, top to bottom.
    setTabOrder(SpBtAdd, SpeedButton1);
    setTabOrder(SpeedButton1, ListView1);
    setTabOrder(ListView1, BoxPrintStyle);
    setTabOrder(BoxPrintStyle, Edit1);
    setTabOrder(Edit1, BitBtn4);
    setTabOrder(BitBtn4, BitBtn1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_SS_Docdetail_PicBatch2::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_SS_Docdetail_PicBatch2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown again. Without shown_ a later one would
    // run FormShow anew and put the operator's match field back to 项目名称.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm_SS_Docdetail_PicBatch2::FormShow()
{
    BoxPrintStyle->clear();
    BoxPrintStyle->addItems({QStringLiteral("项目编号"), QStringLiteral("项目名称")});
    BoxPrintStyle->setCurrentIndex(1);
    // Set before the read, so the value stays 1.0 when there is no proxy, the read fails or the
    // company has no row.
    CustomerDisc = 1.0;
    if (ShareDM1 && ShareDM1->hasProxy()) {
        std::optional<FetchFailure> failure;
        const std::optional<xh::DataSet> disc =
            FetchDataSet(0, QStringLiteral("v_aa_company"), QStringLiteral("disc"), QStringLiteral("companyid asc"), 1,
                         QStringLiteral("companyid=") + QString::number(CustomerId), &failure);
        if (failure)
            failure->log(ReadFailedText);
        if (disc && disc->rowCount() > 0)
            CustomerDisc = disc->value(0, QStringLiteral("disc")).toDouble(); // empty reads as 0
    }
}

// Reads the separator and the match field once, before the first file, so one run treats its files
// alike. A separator that comes out as "-" is written back to Edit1, so the box shows what the run
// uses.
void TForm_SS_Docdetail_PicBatch2::prepareRun(QString *separators, bool *byCode)
{
    *separators = PicSeparatorOf(Edit1->text());
    if (*separators == QLatin1String("-"))
        Edit1->setText(QStringLiteral("-"));
    *byCode = BoxPrintStyle->currentText().contains(QStringLiteral("项目编号"));
}

void TForm_SS_Docdetail_PicBatch2::SpBtAddClick()
{
    const QStringList files = chooseDocFiles(this, true, QString());
    if (!files.isEmpty())
        MatchFiles(files);
}

void TForm_SS_Docdetail_PicBatch2::SpeedButton1Click()
{
    const QStringList files = chooseDocFiles(this, true, DocPictureFilter());
    if (!files.isEmpty())
        MatchPictures(files);
}

void TForm_SS_Docdetail_PicBatch2::MatchFiles(const QStringList &paths)
{
    run(paths, false);
}

void TForm_SS_Docdetail_PicBatch2::MatchPictures(const QStringList &paths)
{
    run(paths, true);
}

// Appends to the rows of earlier runs; nothing is cleared first, so the same file chosen twice
// gives two rows.
void TForm_SS_Docdetail_PicBatch2::run(const QStringList &paths, bool pictures)
{
    QString separators;
    bool byCode = false;
    prepareRun(&separators, &byCode);
    try {
        // Lives inside the try block, so it is destroyed before the rows are drawn or a message
        // opens, whether the loop ends normally or by an exception.
        ProgressRun progress(int(paths.size()), QStringLiteral("正在自动匹配项目中，请稍候......"));
        for (const QString &path : paths) {
            rows_ << matchOne(path, separators, byCode, pictures);
            progress.step();
        }
    } catch (const std::exception &e) {
        // A picture that cannot be read ends the run; the rows made so far stay.
        showRows();
        ShowInfo(QString::fromUtf8(e.what()));
        return;
    }
    showRows();
}

// Reads the picture if there is one, finds the item by the first part of the name, then prices it
// and works out its numbers. A failed item read is logged and leaves the row unmatched, while an
// unreadable picture throws and gives no row.
PicMatchRow TForm_SS_Docdetail_PicBatch2::matchOne(const QString &path, const QString &separators, bool byCode, bool picture)
{
    PicMatchRow row;
    double widthMm = 0, heightMm = 0;
    if (picture) {
        QImageReader reader(path);
        const QImage image = reader.read();
        // Thrown before the server is asked, so an unreadable picture costs no request.
        // toStdString packs the text as UTF-8 and run() unpacks it with fromUtf8; both ends have
        // to agree or the Chinese text is garbled.
        if (image.isNull())
            throw std::runtime_error(QStringLiteral("图片不能读取：%1（%2）").arg(path, reader.errorString()).toStdString());
        widthMm = PicMillimetres(image.width(), PicDotsPerInch(image.dotsPerMeterX()));
        heightMm = PicMillimetres(image.height(), PicDotsPerInch(image.dotsPerMeterY()));
    }
    row.name = PicNameOf(path);
    const QStringList parts = PicSplitName(row.name, separators);
    const QString part0 = parts.isEmpty() ? QString() : parts.first();

    std::optional<xh::DataSet> found;
    if (ShareDM1 && ShareDM1->hasProxy()) {
        std::optional<FetchFailure> failure;
        const QJsonArray request = PicItemRequest(PicMatchCondition(byCode, part0));
        // Entries 1, 2, 3 and 5 of the request are the source, fields, order and condition, in the
        // same places as in FormShow's read.
        found = FetchDataSet(0, request.at(1).toString(), request.at(2).toString(), request.at(3).toString(), 1,
                             request.at(5).toString(), &failure);
        if (failure)
            failure->log(ReadFailedText);
    }
    if (found && found->rowCount() > 0) {
        row.item = PicItemOf(*found, 0);
        // Only the first row of the answer counts. A goodsid below 1 leaves the row unmatched
        // although the server gave one, so it is listed but adds no line.
        row.matched = row.item.goodsid >= 1;
        const auto &s = signIn();
        // Keeps three outcomes apart for PicPrice: no earlier price, a failed read and a price
        // found. lastPrice alone could not, since it is 0 in the first two and a found price may
        // be 0 as well.
        PicLastPrice last = PicLastPrice::NoRow;
        double lastPrice = 0;
        if (s.UseNewPrice) {
            xh::data::ClientDataSet prices;
            if (!ReadPacked(
                    prices, ReadFailedText,
                    [&](auto &proxy) { proxy.AA_GetPackData(PicLastPriceRequest(row.item.goodsid, CustomerId)); },
                    CallFailureTold::Logged)) {
                last = PicLastPrice::Failed;
            } else if (prices.recordCount() > 0) {
                prices.first();
                last = PicLastPrice::Found;
                lastPrice = prices.asFloat(QStringLiteral("price"));
            }
        }
        row.price = PicPrice(s.UseNewPrice, last, lastPrice, row.item.sprice, CustomerDisc);
        row.numbers = picture ? PicNumbersFromPicture(parts, row.item.calctype, row.price, widthMm, heightMm)
                              : PicNumbersFromName(parts, row.item.calctype, row.price);
    } else {
        // Without an item there is no price or amount, but a picture's measured size is still
        // shown. In a run over names both values are the initial 0.
        row.numbers.width = widthMm;
        row.numbers.height = heightMm;
    }
    return row;
}

QString TForm_SS_Docdetail_PicBatch2::cellText(const PicMatchRow &r, int column)
{
    const PicColumn &c = picColumn(column);
    return c.text ? c.text(r) : PicNumberText(c.number(r));
}

QList<PicMatchRow> TForm_SS_Docdetail_PicBatch2::matchedRows() const
{
    QList<PicMatchRow> out;
    for (const PicMatchRow &r : rows_)
        if (r.matched)
            out << r;
    return out;
}

void TForm_SS_Docdetail_PicBatch2::ListView1ColumnClick(int column)
{
    const PicColumn &shown = picColumn(column);
    SortAsText = shown.text != nullptr;
    SortColumn = column;
    // Toggled at each click, whichever column it falls on. From the initial false the first click
    // sorts with it true: texts then run upwards and numbers downwards, and the next click turns
    // the direction round.
    SortReversed = !SortReversed;
    const bool asText = SortAsText;
    const bool reversed = SortReversed;
    // Reorders rows_ itself, so the row numbers the list passes to fileCell and removeFileRow
    // still fit, and lines are later added in the sorted order. The stable sort keeps rows that
    // compare equal in the order they had.
    std::stable_sort(rows_.begin(), rows_.end(), [&shown, asText, reversed](const PicMatchRow &a, const PicMatchRow &b) {
        int c = 0;
        if (asText) {
            c = -picCompareText(shown.text(a), shown.text(b));
        } else {
            const double d = std::trunc((shown.number(a) - shown.number(b)) * 10000);
            c = d > 0 ? 1 : (d < 0 ? -1 : 0);
        }
        if (reversed)
            c = -c;
        return c < 0;
    });
    showRows();
}

void TForm_SS_Docdetail_PicBatch2::BitBtn4Click()
{
    // Set before accept(), which ends a modal run, so the opener finds it already true. BitBtn1
    // goes through reject() and leaves it alone.
    Confirmed = true;
    accept();
}

int AppendPictureLines(BillLineGrid &grid, const QList<PicMatchRow> &rows)
{
    xh::data::ClientDataSet *ds = grid.dataSet();
    if (!ds || !ds->isActive())
        return 0;
    SignInState &s = signIn();
    // The insert guard for the whole run, put back however the run ends (a refused or failing
    // post included), and no line left half inserted.
    struct Guard {
        SignInState &s;
        xh::data::ClientDataSet *ds;
        bool before;
        // Members are destroyed after the body of ~Guard has run, so a cancel made there still
        // happens inside this scope.
        xh::data::ProgrammaticInsertScope scope;
        ~Guard()
        {
            // Catches a line that an exception left in the middle of its insert; a plain refusal
            // is already cancelled in the loop.
            if (ds->state() == xh::data::DataSetState::Insert)
                ds->cancel();
            s.ProgrammaticInsert = before;
        }
    } guard{s, ds, s.ProgrammaticInsert, {}};
    // Has to follow the building of guard, whose before must hold the old value and not this one.
    s.ProgrammaticInsert = true;
    const bool hiddenOutPrice = OutsourcerPricesHidden();
    int added = 0;
    for (const PicMatchRow &r : rows) {
        if (!r.matched)
            continue;
        const PicItem &i = r.item;
        const bool ok = grid.appendLine(
            [&](xh::data::ClientDataSet &line) {
                // The item gives the goods fields, the row its numbers and price. The row's 面积 and
                // 金额 are shown in the list but not written to the line.
                picSetLineField(line, "goodsid", i.goodsid);
                picSetLineField(line, "by_goodsno", i.tablecode);
                picSetLineField(line, "by_goodsname", i.name);
                picSetLineField(line, "by_goodsmodal", i.goodsmodal);
                picSetLineField(line, "by_goodsunit", i.by_goodsunit);
                picSetLineField(line, "calctype", i.calctype);
                picSetLineField(line, "number", r.numbers.number);
                picSetLineField(line, "width", r.numbers.width);
                picSetLineField(line, "height", r.numbers.height);
                picSetLineField(line, "texture", r.numbers.material);
                picSetLineField(line, "qty", r.numbers.qty);
                picSetLineField(line, "price", r.price);
                picSetLineField(line, "costprice", i.itemcostprice);
                picSetLineField(line, "installcostprice", i.installcostprice);
                picSetLineField(line, "myprocess", i.myprocess);
                picSetLineField(line, "dispatch_ds", i.dispatch_ds);
                picSetLineField(line, "dispatch_wk", i.dispatch_wk);
                picSetLineField(line, "dispatch_ex", i.dispatch_ex);
                picSetLineField(line, "dispatch_is", i.dispatch_is);
                // Hidden from this operator: unknown (null, never 0); the server stores the real one.
                const bool outsourced = !i.myprocess && i.providerid >= 1;
                // Three cases: in-house or without a provider gives 0; made outside gives the
                // item's outprice, say 12.5; made outside with prices hidden gives null.
                picSetLineField(line, "outprice", !outsourced ? QVariant(0.0) : hiddenOutPrice ? QVariant() : QVariant(i.outprice));
                if (!i.myprocess && i.providerid >= 1) {
                    picSetLineField(line, "providerid", i.providerid);
                    picSetLineField(line, "by_provider", i.by_provider);
                }
                if (s.DefaultDesign) {
                    picSetLineField(line, "designid", s.CurrentOperatorId);
                    picSetLineField(line, "by_design", s.CurrentOperatorName);
                }
                picSetLineField(line, "remark", QString());
            },
            true);
        // A refused line is not counted and does not end the run; the next row is still tried.
        if (ok)
            ++added;
        else if (ds->state() == xh::data::DataSetState::Insert)
            ds->cancel(); // refused by the posting rule: dropped
    }
    return added;
}

} // namespace xh::client
