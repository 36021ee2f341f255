/*
 * Turns the typed fields of loan and supplementary bills into the lists sent to the server, and
 * sets up the lookups for employees, charge types and accounts. Each list builder first passes the
 * amount through takeAmount and stops with a refusal when it is not accepted. The builders for new
 * bills write a full header, those for changed bills compare with the loaded row.
 * HeaderOnlySaveCalls then sends the result without any detail lines.
 */
#include "client/accounts/loans/LoanCalls.h"
#include "common/rightcodes.h"

#include "client/frames/bill/BillHeaderWriters.h"
#include "client/frames/bill/BillLookups.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "common/sqltext.h"

#include <QStringList>

namespace xh::client {

namespace {

const QString RebateAmountRefusal = QStringLiteral("总金额必须大于零，请重新输入");

// The typed amount as the lists take it, or why it is refused and the caption of its box.
struct TakenAmount {
    // Left empty when the amount is refused, so refusal must be checked before this is used.
    QString value;
    QString refusal; // empty when taken
    QString field;
};

// The amount the box captioned field holds (an amount of the books not below 0, an empty box
// 0) when accept takes it; a text that is no such amount is refused in the box's caption, an
// amount accept does not take by refusal.
TakenAmount takeAmount(const QString &typed, bool (*accept)(xh::Money), const QString &refusal, const QString &field)
{
    // Two checks in order: the text must first read as an amount under the rule, then accept
    // judges the number. Typing "abc" gets the general refusal for the box, while "0" on a
    // supplementary bill reads well but is refused by accept.
    const FigureRule rule = FigureRule::amount();
    const TypedFigure figure = ReadTypedFigure(typed, rule);
    if (!figure.fine())
        return {QString(), TypedFigureRefusal(field, figure, rule), field};
    // The refusal text must not be empty if accept can fail, since callers take an empty refusal
    // as success. loanAmount may pass an empty one because its accept is true for each amount.
    if (!accept(figure.value))
        return {QString(), refusal, field};
    return {figure.value.toString(), QString(), field};
}

// A loan's amount: any amount of the books (not below 0).
TakenAmount loanAmount(const QString &typed)
{
    return takeAmount(typed, [](xh::Money) { return true; }, QString(), QStringLiteral("金额"));
}

// A supplementary bill's amount: an amount above 0.
TakenAmount rebateAmount(const QString &typed)
{
    return takeAmount(typed, [](xh::Money m) { return m > xh::Money(); }, RebateAmountRefusal, QStringLiteral("总金额"));
}

} // namespace

const BillKind &LoanBillKind()
{
    // Built once, on the first call, and shared from then on, so callers may keep the reference.
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"ac", "loan", "员工借款单", BillMethod::EditBill, 3, 8, 39, rights::function("员工借款开单"), rights::function("员工借款查询"), 3, {8, 9}, 33, "N204"});
        // The bill has a header only, so the names of the line view, key and table are emptied.
        k.lineView.clear();
        k.lineKey.clear();
        k.lineTable.clear();
        return k;
    }();
    return kind;
}

const BillKind &RebateBillKind()
{
    static const BillKind kind = [] {
        BillKind k = MakeBillKind({"ac", "rebate", "补充应收应付单", BillMethod::EditBill, 3, 5, 31, rights::function("补充应收应付开单"), rights::function("补充应收应付查询"), 3, {5, 6}, 24, "N87"});
        // Emptied for the same reason as in LoanBillKind: there are no lines to read or store.
        k.lineView.clear();
        k.lineKey.clear();
        k.lineTable.clear();
        return k;
    }();
    return kind;
}




BillHeaderLists LoanNewLists(const LoanFields &form, int operatorId)
{
    const TakenAmount amount = loanAmount(form.amount);
    if (!amount.refusal.isEmpty())
        return BillHeaderLists::refused(amount.refusal, amount.field);
    // One of the two amount columns gets the number and the other 0. With 500 typed, billType 1
    // gives lamt 500 and ramt 0; another type gives lamt 0 and ramt 500.
    const bool loan = form.billType == 1;
    NewHeaderLists l;
    l.add("billtype", loan ? QStringLiteral("1") : QStringLiteral("0"));
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    l.add("lamt", loan ? amount.value : QStringLiteral("0"));
    l.add("ramt", loan ? QStringLiteral("0") : amount.value);
    l.add("opid", QString::number(operatorId));
    l.addId("chargetypeid", form.chargeTypeId);
    l.addId("chargeaccountid", form.chargeAccountId);
    l.addId("departmentid", form.departmentId);
    l.addId("salesmanid", form.salesmanId);
    l.addText("docno", form.docNo);
    l.addText("remark", form.remark);
    return l.lists();
}

BillHeaderLists LoanChangedSet(const LoanFields &form, const QVariantHash &loaded)
{
    const TakenAmount amount = loanAmount(form.amount);
    if (!amount.refusal.isEmpty())
        return BillHeaderLists::refused(amount.refusal, amount.field);
    ChangedHeaderSet s{loaded, {}};
    s.day("billdate", form.billDate);
    s.id("chargeaccountid", form.chargeAccountId);
    // Only the column of the bill's own type is compared, and billtype itself is not part of the
    // set. form.billType must therefore still be the stored type, or the amount would go into the
    // other column.
    s.amount(form.billType == 1 ? "lamt" : "ramt", amount.value, amount.value);
    s.id("chargetypeid", form.chargeTypeId);
    s.id("departmentid", form.departmentId);
    s.id("salesmanid", form.salesmanId);
    s.text("docno", form.docNo);
    s.text("remark", form.remark);
    return s.lists();
}

BillHeaderLists RebateNewLists(const RebateFields &form, int operatorId)
{
    const TakenAmount amount = rebateAmount(form.amount);
    if (!amount.refusal.isEmpty())
        return BillHeaderLists::refused(amount.refusal, amount.field);
    NewHeaderLists l;
    l.add("chargetype", QString::number(form.chargeType));
    l.add("billdate", xh::sqlLiteral(BillDayText(form.billDate)));
    l.add("amt", amount.value);
    l.add("opid", QString::number(operatorId));
    l.addId("companyid", form.companyId);
    l.addId("departmentid", form.departmentId);
    l.addId("salesmanid", form.salesmanId);
    l.addText("remark", form.remark);
    // billtype is written for a payable only; for a receivable the column is left out of the lists
    // altogether.
    if (form.side == 1)
        l.add("billtype", QStringLiteral("1"));
    return l.lists();
}

BillHeaderLists RebateChangedSet(const RebateFields &form, const QVariantHash &loaded)
{
    const TakenAmount amount = rebateAmount(form.amount);
    if (!amount.refusal.isEmpty())
        return BillHeaderLists::refused(amount.refusal, amount.field);
    ChangedHeaderSet s{loaded, {}};
    s.day("billdate", form.billDate);
    // Compared by hand as a plain number. A stored 19 with 20 now chosen adds "chargetype=20"; an
    // unchanged type adds nothing. The side is not compared, so a change never moves a bill
    // between receivable and payable.
    if (form.chargeType != LoadedInt(loaded, "chargetype"))
        s.set << QStringLiteral("chargetype=") + QString::number(form.chargeType);
    s.id("companyid", form.companyId);
    s.amount("amt", amount.value, amount.value);
    s.id("departmentid", form.departmentId);
    s.id("salesmanid", form.salesmanId);
    s.text("remark", form.remark);
    return s.lists();
}

QJsonArray HeaderOnlySaveCalls::headerOnly(bool newBill, const BillHeaderLists &lists) const
{
    QJsonArray h = header(newBill, lists);
    // Overwrites an element that header() has already filled; the array must hold at least eleven
    // entries for this index to exist.
    h[10] = QStringLiteral("0");
    return h;
}

BillSaveReply HeaderOnlySaveCalls::send(bool newBill, const BillHeaderLists &header, const DetailChanges &) const
{
    const QJsonValue none(QJsonValue::Null);
    // The header is the first of seven elements and the other six are null. The detail changes
    // passed in are ignored, as these bills have no lines.
    return SendEditBill(QJsonArray{headerOnly(newBill, header), none, none, none, none, none, none});
}

LookupBox EmployeeLookup(QComboBox *box, int *id, const int *departmentId, QComboBox *departmentBox, QWidget *next)
{
    // Starts from the salesman lookup and replaces just the message and the two conditions; the
    // rest of its behaviour is kept.
    LookupBox l = SalesmanLookup(box, id, departmentId, departmentBox, next);
    l.spec.missingText = QStringLiteral("该员工不存在，请重新选择！");
    // The pointer is captured, not the number, so each call uses the department chosen at that
    // moment. The variable behind departmentId must outlive the lookup.
    l.spec.openCondition = [departmentId](qint64 chosen) { return StaffLookupOpenCondition(chosen, *departmentId, QString()); };
    l.spec.searchCondition = [departmentId](const QString &typed) {
        // Typed searches are also limited to staffid above 0, a condition the opening list is not
        // given.
        return StaffLookupSearchCondition(typed, *departmentId, QStringLiteral("staffid>0"));
    };
    return l;
}

LookupBox ChargeTypeLookup(QComboBox *box, int *id, QComboBox *accountBox, QWidget *next)
{
    LookupBox l = InUseLookup(box, id, QStringLiteral("v_aa_chargetype"), QStringLiteral("chargetypeid"),
                              QStringLiteral("该结算方式不存在，请重新选择！"), next);
    // Choosing a charge type also carries its account over into accountBox, from the two columns
    // named here; the rows looked up must therefore contain both.
    l.copies = {LookupCopy::lookup(QStringLiteral("chargeaccountid"), QStringLiteral("by_chargeaccount"), accountBox)};
    return l;
}

LookupBox ChargeAccountLookup(QComboBox *box, int *id, QWidget *next)
{
    return InUseLookup(box, id, QStringLiteral("aa_chargeaccount"), QStringLiteral("chargeaccountid"),
                       QStringLiteral("该结算账户不存在，请重新选择！"), next);
}

} // namespace xh::client
