/*
 * Builds the query windows of the money bills on top of the descriptor and fields common to their
 * kinds, and sums and colours the rows of queries over two kinds. It keeps no state between calls.
 */
#include "client/frames/bill/MoneyQueries.h"

#include "client/foundation/helpers/Rounding.h"

#include "client/frames/lists/ListRowsModel.h"

namespace xh::client {

BillListDescriptor TodaysMoneyBillsQuery(const BillKind &kind, const QString &caption, const QString &ownFields)
{
    BillListDescriptor d = KindListDescriptor(kind);
    d.caption = caption;
    d.ownFields = ownFields;
    d.gridName = caption + QStringLiteral("主项");
    OpenOnTodaysBills(d, kind);
    return d;
}

QList<BillQueryField> PartnerAmountQueryFields(const QString &amountCaption)
{
    // These two fields land after 按开单人查询 and before 按业务部门查询. The amount stands unquoted in its
    // condition, so it is compared as a number, and SearchedAmount names it 总金额 whatever
    // amountCaption says.
    return MoneyQueryFields({
        BillQueryField{QStringLiteral("按往来单位查询"), BillQueryNameOrCode("by_company", "by_companycode")},
        BillQueryField{amountCaption, QStringLiteral(" a.amt=%1"), SearchedAmount(QStringLiteral("总金额"))},
    });
}

QString TwoKindPageTotals(const xh::DataSet &rows, int firstType, const QString &first, const QString &second,
                          const std::function<xh::Money(int row, bool firstKind)> &amount)
{
    // The sums stay in Money and turn into double only for the text, so no binary rounding builds
    // up over the rows.
    xh::Money pendingFirst, pendingSecond, auditedFirst, auditedSecond;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const bool isFirst = rows.value(r, QStringLiteral("billtype")).toInt() == firstType;
        // Any state other than 0 counts as audited, just as any billtype other than firstType
        // counts as the second kind.
        const bool pending = rows.value(r, QStringLiteral("billstate")).toInt() == 0;
        (isFirst ? (pending ? pendingFirst : auditedFirst) : (pending ? pendingSecond : auditedSecond)) += amount(r, isFirst);
    }
    // At the places the rows show the amounts (ShownAmount): 88.885 as stored, 30 as 30.00.
    const auto shown = [](xh::Money m) { return ShownAmount(m.toDouble()); };
    return QStringLiteral("当前页待审核") + first + QStringLiteral("：") + shown(pendingFirst) + QStringLiteral("，") + second +
           QStringLiteral("：") + shown(pendingSecond) + QStringLiteral("；已审核") + first + QStringLiteral("：") + shown(auditedFirst) +
           QStringLiteral("，") + second + QStringLiteral("：") + shown(auditedSecond);
}

QColor TwoKindCell(const ListRowsModel &rows, int row, int column)
{
    // Columns count from 0, so 1 is the second; an invalid QColor stands for no colour of its own.
    return column == 1 ? TwoKindColour(rows.value(row, QStringLiteral("billtype")).toInt()) : QColor();
}

} // namespace xh::client
