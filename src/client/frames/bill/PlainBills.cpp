/*
 * Supplies the parts plain bills have in common, from form settings and product columns to figure
 * limits, title strip and save cycle. A form calls makeTitleStrip before startTitle or
 * showStoredTitle, since both write through box pointers that are null until then.
 */
#include "client/frames/bill/PlainBills.h"

#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "common/localclock.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>

namespace xh::client {

BillFormConfig PlainBillConfig(const QString &title, const BillKind &kind, const QString &deleteAllItem)
{
    BillFormConfig c;
    c.title = title;
    c.linesView = kind.lineView;
    c.linesKey = kind.lineKey;
    c.linesParentKey = kind.headerKey;
    c.lineMenu = {BillLineMenuItem::deleteAll(deleteAllItem)};
    return c;
}

QList<LineColumn> ProductLineColumns(bool brandAndColor)
{
    using M = ColumnEditMode;
    QList<LineColumn> columns{
        LineColumn(QStringLiteral("by_goodsno"), QStringLiteral("编号"), 100, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_goodsname"), QStringLiteral("名称"), 120, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_goodsmodal"), QStringLiteral("型号"), 120, M::ReadOnlyGrey),
        LineColumn(QStringLiteral("by_goodsunit"), QStringLiteral("单位"), 40, M::ReadOnlyGrey),
    };
    if (brandAndColor)
        columns << LineColumn(QStringLiteral("by_goodsbrand"), QStringLiteral("品牌"), 70, M::ReadOnlyGrey)
                << LineColumn(QStringLiteral("by_goodscolor"), QStringLiteral("颜色"), 70, M::ReadOnlyGrey);
    return columns;
}

FigureRule StockQuantityRule()
{
    // The bound itself is refused: with a bound of 1000000, 999999 passes and 1000000 does not.
    return FigureRule::number().below(xh::kStockBound);
}

FigureRule StockMoveQuantityRule()
{
    // Built on the stock rule so that both share one upper bound; only 0 is treated differently,
    // accepted there and refused here.
    return StockQuantityRule().aboveZero();
}

FigureRule StockPriceRule()
{
    return FigureRule::number().below(xh::kPriceBound);
}

FigureRule StockCostPriceRule()
{
    // Unlike StockPriceRule, a price exactly at kPriceBound passes.
    return FigureRule::number().atMost(xh::kPriceBound);
}

QList<std::pair<const char *, const char *>> ProductBasketCopies(bool brandAndColor)
{
    // The line fields carry the names used in ProductLineColumns; a column added there without a
    // pair here gets nothing from the basket. Pass the same brandAndColor to both.
    QList<std::pair<const char *, const char *>> copies{
        {"by_goodsno", "tablecode"}, {"by_goodsname", "name"}, {"by_goodsmodal", "goodsmodal"}, {"by_goodsunit", "goodsunit"}};
    if (brandAndColor)
        copies << std::pair{"by_goodsbrand", "goodsbrand"} << std::pair{"by_goodscolor", "goodscolor"};
    return copies;
}

void PlainTitleStrip::makeTitleStrip(BillForm &form)
{
    form.AddTitleStrip(DateTimePicker1, Edit1, EditOP);
}

void PlainTitleStrip::startTitle(int codeSeries)
{
    Edit1->setText(NewBillCode(codeSeries, 0));
    DateTimePicker1->setDate(xh::localToday());
    EditOP->setText(signIn().CurrentOperatorName);
}

void PlainTitleStrip::showStoredTitle(const QVariantHash &row)
{
    const QString day = LoadedDay(row, "billdate");
    // A day text in another format parses to an invalid date, which QDateEdit ignores, leaving the
    // date shown before.
    DateTimePicker1->setDate(day.isEmpty() ? xh::localToday() : QDate::fromString(day, QStringLiteral("yyyy-MM-dd")));
    Edit1->setText(LoadedText(row, "billcode"));
    EditOP->setText(LoadedText(row, "by_op"));
}

bool SaveAndStartNext(BillForm &form, const BillRights &rights, bool audit, const std::function<bool()> &save,
                      QWidget *failFocus, const std::function<void()> &next)
{
    // Leaving here skips both the print and next(), so the entered bill is not reset after a
    // refusal.
    if (!form.SaveWithRight(rights, audit, false, save, failFocus))
        return false;
    // Printing has to come before next(): in EntryBillForm that is ResetBill, which starts another
    // bill in the same form.
    form.PrintSavedBill();
    next();
    return true;
}

} // namespace xh::client
