/*
 * Carries open items from the picker into the settlement lines of a bill. PickOpenItems yields
 * ids, ReadOpenItems reads their rows from the server in the same order, and AppendOpenItemLines
 * posts one line per new item. Lines start with an amount of 0, which both the column's range and
 * PostSettlementLine accept; the operator then types the real amount.
 */
#include "client/accounts/receipts/OpenItemLines.h"

#include "client/accounts/receipts/Ac_counteract_select1.h"
#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/RowFetching.h"

#include "common/money.h"
#include "platform/dataset/ClientDataSet.h"

#include <QHash>
#include <QStringList>

namespace xh::client {

// An empty list differs from nullopt: it means the picker was confirmed with nothing ticked.
std::optional<QList<qint64>> PickOpenItems(QWidget *owner, int companyId, int side, QWidget *partnerBox)
{
    if (companyId == 0) {
        BillForm::RefuseSave(QStringLiteral("请先选择往来单位！"), partnerBox);
        return std::nullopt;
    }
    TForm_AC_Counteract_Select1 picker(owner);
    picker.CompanyId = companyId;
    picker.BillType = side;
    picker.exec();
    if (!picker.Accepted)
        return std::nullopt;
    return picker.TickedOpenItemIds();
}

xh::Money SettlementLineMoney(const xh::data::ClientDataSet &lines, int row, int field)
{
    // Lets callers pass the result of fieldIndex without checking it first.
    if (field < 0)
        return xh::Money();
    return BillMoney::storedMoney(lines.valueAt(row, field).toDouble());
}

LineColumn SettlementAmountColumn()
{
    return LineColumn(QStringLiteral("amt"), QStringLiteral("本次结算"), 75)
        .withEditor(LineEditorKind::Number)
        .reading(FigureRule::amount())
        .readingAt([](const xh::data::ClientDataSet &lines, int row) {
            const xh::Money open = SettlementLineMoney(lines, row, lines.fieldIndex(QStringLiteral("by_shouldamt")));
            // The limit comes from the row being edited. With 356 open, at most 356 may be
            // entered; with -20 open the limit is raised to 0, so that 0 itself stays valid.
            return FigureRule::amount().atMost(open < xh::Money() ? xh::Money() : open);
        })
        .titleIn(Qt::red);
}

void PostSettlementLine(xh::data::ClientDataSet &lines)
{
    // An amount that can't be converted to Money is refused in the same way as a negative one.
    const std::optional<xh::Money> amt = xh::Money::fromDouble(lines.asFloat(QStringLiteral("amt")));
    if (!amt || *amt < xh::Money()) {
        ShowInfo(QStringLiteral("本次结算不能小于零，请重新输入！"));
        throw xh::data::AbortAction();
    }
}

std::optional<xh::DataSet> ReadOpenItems(const QList<qint64> &ids)
{
    // An empty "in ()" is not valid SQL, so no ids means an empty set without asking the server.
    if (ids.isEmpty())
        return xh::DataSet();
    QStringList numbers;
    for (const qint64 id : ids)
        numbers << QString::number(id);
    std::optional<xh::DataSet> read = FetchDataSet(0, QStringLiteral("v_ac_counteract a"), QStringLiteral("*"), QStringLiteral("counteractid asc"), 1,
                                                   QStringLiteral("counteractid in (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')'));
    if (!read)
        return std::nullopt;
    // The server sorts by counteractid, so the rows are put back in the caller's order through
    // this index. For ids 9, 4 the read gives 4, 9 and the result is 9, 4.
    QHash<qint64, int> rowOf;
    const int key = read->columnIndex(QStringLiteral("counteractid"));
    for (int r = 0; r < read->rowCount(); ++r)
        rowOf.insert(read->rows[r].value(key).toLongLong(), r);
    xh::DataSet ordered;
    ordered.columns = read->columns;
    for (const qint64 id : ids)
        if (const auto found = rowOf.constFind(id); found != rowOf.constEnd())
            ordered.rows << read->rows[*found];
    return ordered;
}

int AppendOpenItemLines(xh::data::ClientDataSet &lines, const xh::DataSet &rows,
                        const std::function<void(xh::data::ClientDataSet &)> &extra)
{
    const int before = lines.recordCount();
    const int key = lines.fieldIndex(QStringLiteral("counteractid"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const qint64 id = rows.value(r, QStringLiteral("counteractid")).toLongLong();
        if (id == 0)
            continue;
        bool known = false;
        // The count is read afresh for every row, so lines posted earlier in this loop are
        // compared too and an item that occurs twice in rows is added once.
        for (int l = 0; l < lines.recordCount() && !known; ++l)
            known = lines.valueAt(l, key).toLongLong() == id;
        if (known)
            continue;
        xh::data::ProgrammaticInsertScope programmatic;
        if (!lines.append())
            continue;
        try {
            const auto take = [&](const char *field, const char *column) {
                lines.setValue(QString::fromLatin1(field), rows.value(r, QString::fromLatin1(column)));
            };
            // Runs before the item's own fields are set, so where both write the same field the
            // item's value wins.
            if (extra)
                extra(lines);
            lines.setValue(QStringLiteral("counteractid"), id);
            lines.setValue(QStringLiteral("amt"), 0);
            take("by_referbilltype", "billtype");
            take("by_referchargetype", "chargetype");
            take("by_referbillid", "referbillid");
            take("by_billtype", "by_billtype");
            take("by_billcode", "billcode");
            take("by_op", "by_op");
            lines.setValue(QStringLiteral("by_billdate"), rows.value(r, QStringLiteral("billdate")).toString());
            take("by_totalamt", "totalamt");
            take("by_referamt", "referamt");
            take("by_shouldamt", "by_shouldamt");
            take("remark", "remark");
            if (lines.post())
                continue;
        } catch (...) {
            // Only the unfinished line is dropped before the exception goes on; lines posted for
            // earlier rows stay.
            lines.cancel();
            throw;
        }
        lines.cancel();
    }
    // Counting by difference leaves out skipped rows and cancelled lines.
    return lines.recordCount() - before;
}

} // namespace xh::client
