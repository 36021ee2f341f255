/*
 * Turns the header values of a stock bill form into SQL fragments and reckons the prices of an
 * adjustment line. For each kind one function lists the header fields in sending order;
 * StockNewHeaderLists renders that list as columns and values, StockChangedHeaderSet as
 * assignments for what differs from the loaded row. The editors' lists first pass through
 * stockDepartmentFirst, and the adjustment bill's results through stAdjustChecked, which can
 * attach a refusal. No state is kept between calls.
 */
#include "client/stock/StockBillTexts.h"

#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/sqltext.h"

#include <QStringList>

namespace xh::client {

namespace {

using StockFieldKind = StockHeaderField::Kind;

// An invalid date gives an empty text, which the comparison below treats as equal to a stored
// null.
QString stockTextsDay(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A missing column, an SQL null and an empty text all count as null, so an empty remark box does
// not differ from a remark stored as null.
bool stockTextsNull(const QVariantHash &row, const QString &field)
{
    const QVariant v = row.value(field);
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

// The value as a fragment of the lists; empty: the field is left out of a new bill.
QString stockTextsValue(const StockHeaderField &f)
{
    // Zero means different things by kind: an Id of 0 is "none chosen" and gives nothing, while a
    // Number of 0 is a real value and is sent; a Number is left out only when its variant is
    // invalid.
    switch (f.kind) {
    case StockFieldKind::Date:
        return xh::sqlLiteral(stockTextsDay(f.value.toDate()));
    case StockFieldKind::Id:
        return f.value.toInt() == 0 ? QString() : QString::number(f.value.toInt());
    case StockFieldKind::Number:
        return f.value.isValid() ? SqlNumber(f.value.toDouble()) : QString();
    case StockFieldKind::Text:
        return f.value.toString().isEmpty() ? QString() : xh::sqlLiteral(f.value.toString());
    }
    return QString();
}

// An empty box and a refused text both become an invalid variant here; stAdjustChecked is what
// tells them apart.
QVariant stockTextsRatio(const QString &text)
{
    const std::optional<double> ratio = StockRatio(text);
    return ratio ? QVariant(*ratio) : QVariant();
}

} // namespace

StockHeaderField StockField(const char *column, StockHeaderField::Kind kind, QVariant value, bool compared)
{
    return StockHeaderField{QString::fromLatin1(column), kind, std::move(value), compared};
}

// Column and value are appended together or not at all, so the two lists always match by position.
// With salesman 7, no department and an empty remark, the lists end in salesmanid and 7.
BillHeaderLists StockNewHeaderLists(const QList<StockHeaderField> &fields)
{
    QStringList cols, vals;
    for (const StockHeaderField &f : fields) {
        const QString v = stockTextsValue(f);
        if (v.isEmpty())
            continue;
        cols << f.column;
        vals << v;
    }
    BillHeaderLists l;
    l.columns = cols.join(QLatin1Char(','));
    l.values = vals.join(QLatin1Char(','));
    return l;
}

// Fills only the values list, with the assignments joined by commas; it is empty when nothing
// changed. A stored departmentid of 3 with none chosen now gives departmentid=null, while a stored
// null with none chosen gives nothing.
BillHeaderLists StockChangedHeaderSet(const QList<StockHeaderField> &fields, const QVariantHash &loaded)
{
    QStringList set;
    for (const StockHeaderField &f : fields) {
        if (!f.compared)
            continue;
        const bool storedNull = stockTextsNull(loaded, f.column);
        const QVariant stored = loaded.value(f.column);
        switch (f.kind) {
        case StockFieldKind::Date:
            // The first ten characters of the stored text are its day, so 2024-03-05 00:00:00
            // equals the form's 2024-03-05 and a time of day is no change.
            if (stockTextsDay(f.value.toDate()) != (storedNull ? QString() : stored.toString().left(10)))
                set << f.column + QLatin1Char('=') + stockTextsValue(f);
            break;
        case StockFieldKind::Id:
            // null is written out because stockTextsValue returns an empty text for 0, which would
            // leave an assignment without a right side.
            if (f.value.toInt() != (storedNull ? 0 : stored.toInt()))
                set << f.column + QLatin1Char('=') + (f.value.toInt() == 0 ? QStringLiteral("null") : stockTextsValue(f));
            break;
        case StockFieldKind::Number:
            // The first test is true when exactly one side holds a number, the second when both do
            // and they differ. 1.2 against a stored null is written, none against null is not.
            if (f.value.isValid() != !storedNull || (f.value.isValid() && f.value.toDouble() != stored.toDouble()))
                set << f.column + QLatin1Char('=') + (f.value.isValid() ? stockTextsValue(f) : QStringLiteral("null"));
            break;
        case StockFieldKind::Text:
            // An emptied text is written as an empty literal, not as null; stockTextsValue would
            // give no fragment for it.
            if (f.value.toString() != (storedNull ? QString() : stored.toString()))
                set << f.column + QLatin1Char('=') + xh::sqlLiteral(f.value.toString());
            break;
        }
    }
    BillHeaderLists l;
    l.values = set.join(QLatin1Char(','));
    return l;
}

namespace {

// The order here is the order of the new bill's lists. opid is not compared, which lets the
// editor's call pass 0 as the operator without it reaching the SET list.
QList<StockHeaderField> stAllotHeader(const StAllotFields &form, int operatorId)
{
    using K = StockFieldKind;
    return {StockField("billdate", K::Date, form.billDate), StockField("opid", K::Id, operatorId, false),
            // 正常调拨, the one bill type; the SET list never writes it.
            StockField("billtype", K::Number, 0.0, false), StockField("outstoreid", K::Id, form.outStoreId),
            StockField("instoreid", K::Id, form.inStoreId), StockField("salesmanid", K::Id, form.salesmanId),
            StockField("departmentid", K::Id, form.departmentId), StockField("remark", K::Text, form.remark)};
}

// The editors compare 业务部门 before 业务员; a new bill sends 业务员 first.
QList<StockHeaderField> stockDepartmentFirst(QList<StockHeaderField> fields)
{
    // Swaps the two fields only when both are present and the department stands later. They are
    // neighbours in the lists built here, so no other field moves.
    qsizetype salesman = -1, department = -1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].column == QLatin1String("salesmanid"))
            salesman = i;
        if (fields[i].column == QLatin1String("departmentid"))
            department = i;
    }
    if (salesman >= 0 && department > salesman)
        fields.swapItemsAt(salesman, department);
    return fields;
}

// storeid is not compared, so it goes into a new bill but never into the SET list.
QList<StockHeaderField> stBalHeader(const StBalFields &form, int operatorId)
{
    using K = StockFieldKind;
    return {StockField("billdate", K::Date, form.billDate), StockField("opid", K::Id, operatorId, false),
            StockField("storeid", K::Id, form.storeId, false), StockField("salesmanid", K::Id, form.salesmanId),
            StockField("departmentid", K::Id, form.departmentId), StockField("remark", K::Text, form.remark)};
}

QList<StockHeaderField> stAdjustHeader(const StAdjustFields &form, int operatorId)
{
    using K = StockFieldKind;
    return {StockField("billdate", K::Date, form.billDate), StockField("opid", K::Id, operatorId, false),
            StockField("disc", K::Number, stockTextsRatio(form.ratioText)), StockField("salesmanid", K::Id, form.salesmanId),
            StockField("departmentid", K::Id, form.departmentId), StockField("remark", K::Text, form.remark)};
}

// A ratio box that holds a text which is no ratio stops the save, refused in its caption.
BillHeaderLists stAdjustChecked(const StAdjustFields &form, BillHeaderLists lists)
{
    // The lists stay filled beside the error, so a caller must look at error before using them: a
    // refused text has already become a missing number, which against a stored ratio reads
    // disc=null.
    const QString caption = QStringLiteral("调价比率");
    if (const QString refusal = TypedFigureRefusal(caption, form.ratioText, StAdjustRatioRule()); !refusal.isEmpty()) {
        lists.error = refusal;
        lists.field = caption;
    }
    return lists;
}

} // namespace

BillHeaderLists StAllotNewLists(const StAllotFields &form, int operatorId)
{
    return StockNewHeaderLists(stAllotHeader(form, operatorId));
}

BillHeaderLists StAllotChangedSet(const StAllotFields &form, const QVariantHash &loaded)
{
    return StockChangedHeaderSet(stockDepartmentFirst(stAllotHeader(form, 0)), loaded);
}

BillHeaderLists StBalNewLists(const StBalFields &form, int operatorId)
{
    return StockNewHeaderLists(stBalHeader(form, operatorId));
}

BillHeaderLists StBalChangedSet(const StBalFields &form, const QVariantHash &loaded)
{
    return StockChangedHeaderSet(stockDepartmentFirst(stBalHeader(form, 0)), loaded);
}

// The condition 1=1 restricts nothing; it keeps the text a valid condition when neither a handler
// nor a department narrows it.
QString StBalHandlerOpenCondition(qint64 handlerId, qint64 departmentId)
{
    return StaffLookupOpenCondition(handlerId, departmentId, QStringLiteral("1=1"));
}

QString StBalHandlerSearchCondition(const QString &typed, qint64 departmentId)
{
    return StaffLookupSearchCondition(typed, departmentId, QStringLiteral("1=1"));
}

// Both the reading of the ratio and its refusal text take the rule from here, so they agree on
// what is accepted.
FigureRule StAdjustRatioRule()
{
    return FigureRule::number();
}

BillHeaderLists StAdjustNewLists(const StAdjustFields &form, int operatorId)
{
    return stAdjustChecked(form, StockNewHeaderLists(stAdjustHeader(form, operatorId)));
}

BillHeaderLists StAdjustChangedSet(const StAdjustFields &form, const QVariantHash &loaded)
{
    // The field has to go before the comparison: an empty box against a stored 1.2 would otherwise
    // count as a cleared number and give disc=null. A box of blanks is treated as empty too.
    QList<StockHeaderField> fields = stockDepartmentFirst(stAdjustHeader(form, 0));
    // An emptied ratio box leaves the stored ratio as it is.
    if (form.ratioText.trimmed().isEmpty())
        fields.removeIf([](const StockHeaderField &f) { return f.column == QLatin1String("disc"); });
    return stAdjustChecked(form, StockChangedHeaderSet(fields, loaded));
}

std::optional<double> StockRatio(const QString &text)
{
    const TypedFigure ratio = ReadTypedFigure(text, StAdjustRatioRule());
    if (!ratio.taken())
        return std::nullopt;
    return ratio.value.toDouble();
}

// With 10, 1 and 10 remembered and a quantity of 20, a ratio of 1.5 gives a new price of 15 and a
// difference of 100; a new price of 8 gives a ratio of 0.8 and a difference of -40. If the old
// price and the new price change but the ratio does not, the typed new price is overwritten by the
// product. With no price changed, only the difference is reckoned.
AdjustLineResult AdjustLineRule(const AdjustLinePrices &remembered, const AdjustLinePrices &current, double accQty)
{
    AdjustLineResult r;
    r.prices = current;
    const bool oldChanged = current.oldPrice != remembered.oldPrice;
    const bool discChanged = current.disc != remembered.disc;
    const bool newChanged = current.newPrice != remembered.newPrice;
    if (oldChanged && discChanged && newChanged) {
        // every value typed anew: taken as it stands
    } else if (oldChanged || discChanged) {
        r.prices.newPrice = BillMoney::figureProduct(current.oldPrice, current.disc);
    } else if (newChanged) {
        r.prices.disc = BillMoney::figureQuotient(current.newPrice, current.oldPrice);
    }
    // Uses the prices after the rule, not the typed ones, so the amount follows a recomputed new
    // price.
    r.plamt = BillMoney::figureProduct(BillMoney::figureDifference(r.prices.newPrice, r.prices.oldPrice), accQty);
    return r;
}

} // namespace xh::client
