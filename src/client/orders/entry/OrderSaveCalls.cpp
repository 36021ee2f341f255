/*
 * Turns the header fields of an order or quote into the SQL list texts of a save. NewBillLists
 * writes the filled fields of a new bill, while ChangedBillSetList compares each field with the
 * loaded row and writes the differences. Both parse the typed bill date first and return a refusal
 * instead of lists when it is not valid. They share one table of amounts and one of stages, and
 * OrderSaveCalls passes both functions to the common save layer as callbacks.
 */
#include "client/orders/entry/OrderSaveCalls.h"

#include "client/frames/bill/BillDateTime.h"
#include "client/frames/bill/BillHeaderWriters.h"
#include "client/frames/bill/BillMoneyEdits.h"

#include "common/sqltext.h"

#include <QDateTime>
#include <array>
#include <utility>

namespace xh::client {

namespace {

// Used both to write the bill date and to compare it with the stored one, so the two agree to the
// second. Without an AM/PM marker Qt writes hh as 00 to 23: three in the afternoon is 15.
const QString SaveDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
const QString BillDateNotDateText = QStringLiteral("开单时间不是有效的日期时间，请重新输入！");

// The money boxes in the order a new bill's lists write them; an editor's SET list writes
// 预收金额 last.
struct SaveAmount {
    const char *column;
    // A pointer to member, read as form.*(amount.value). It lets one table serve both lists and
    // lets the editor's list recognise payAmt2 by comparing pointers.
    xh::Money SoBillFields::*value;
};
const SaveAmount SaveAmounts[] = {
    {"totalamt", &SoBillFields::totalAmt}, {"examt", &SoBillFields::exAmt},     {"otheramt", &SoBillFields::otherAmt},
    {"discamt", &SoBillFields::discAmt},   {"factamt", &SoBillFields::factAmt}, {"payamt2", &SoBillFields::payAmt2},
    {"taxamt", &SoBillFields::taxAmt},     {"othercostamt", &SoBillFields::otherCostAmt},
};

// The stages the order goes through, as ticked.
using SaveTick = std::pair<const char *, bool>;
// The columns here are sent under opposite rules: a new bill writes the unticked ones, an editor
// the changed ones.
std::array<SaveTick, 3> saveTicks(const SoBillFields &form)
{
    return {SaveTick{"b_design", form.bDesign}, SaveTick{"b_work", form.bWork}, SaveTick{"b_ex_is", form.bExIs}};
}

} // namespace

SoHeaderText NewBillLists(const SoBillFields &form, int operatorId)
{
    const std::optional<QDateTime> billDate = ReadBillDateTime(form.billDateText);
    if (!billDate)
        return BillHeaderLists::refused(BillDateNotDateText, QStringLiteral("开单时间"));
    NewHeaderLists l;
    l.addId("servicetypeid", form.serviceTypeId);
    l.add("billdate", xh::sqlLiteral(billDate->toString(SaveDateTimeFormat)));
    // The customer and the operator go in through add, with no test here for 0, unlike the ids
    // passed to addId.
    l.add("customerid", QString::number(form.customerId));
    l.add("opid", QString::number(operatorId));
    l.addText("linkman", form.linkman);
    l.addText("phone", form.phone);
    l.addText("adr", form.adr);
    l.addId("chargetypeid", form.chargeTypeId);
    l.addText("ex_adr", form.exAdr);
    // Both tests are needed: a blanked picker still holds a valid day, which would be sent if only
    // isValid were asked.
    if (form.exOrderDateShown && form.exOrderDate.isValid())
        l.add("ex_orderdate", xh::sqlLiteral(BillDayText(form.exOrderDate)));
    l.addText("is_adr", form.isAdr);
    if (form.isOrderDateShown && form.isOrderDate.isValid())
        l.add("is_orderdate", xh::sqlLiteral(BillDayText(form.isOrderDate)));
    l.addId("sourceid", form.sourceId);
    l.addId("priorityid", form.priorityId);
    l.addId("departmentid", form.departmentId);
    l.addId("salesmanid", form.salesmanId);
    l.addText("remark", form.remark);
    // Tested after the conversion to money, so a quantity that converts to zero is left out like
    // an empty one.
    if (const xh::Money qty = BillMoney::storedMoney(form.totalQty); !qty.isZero())
        l.add("totalqty", qty.toString());
    for (const SaveAmount &amount : SaveAmounts)
        if (const xh::Money &value = form.*(amount.value); !value.isZero())
            l.add(amount.column, value.toString());
    // With only 设计样图 unticked, the list gains b_design with 0 and says nothing of b_work or
    // b_ex_is.
    for (const auto &[column, ticked] : saveTicks(form))
        if (!ticked)
            l.add(column, QStringLiteral("0"));
    return l.lists();
}

SoHeaderText ChangedBillSetList(const SoBillFields &form, const QVariantHash &loaded)
{
    const std::optional<QDateTime> billDate = ReadBillDateTime(form.billDateText);
    if (!billDate)
        return BillHeaderLists::refused(BillDateNotDateText, QStringLiteral("开单时间"));
    // Starts with the loaded row to compare against and an empty list; the calls below append in
    // the order they are made.
    ChangedHeaderSet s{loaded, {}};
    // An expected date blanked in the picker stays as stored while the picker holds its day.
    const auto date = [&](const char *column, const QDate &held, bool shown) {
        const std::optional<QDateTime> stored = LoadedDateTime(loaded, column);
        // With the 10th stored and the 12th held, the field is written: as the 12th if shown, as
        // null if blank. With nothing stored, the day held by a blank picker is no change.
        const bool differs = stored ? stored->date() != held : shown && held.isValid();
        s.changed(column, differs, shown ? xh::sqlLiteral(BillDayText(held)) : QStringLiteral("null"));
    };
    const QString at = billDate->toString(SaveDateTimeFormat);
    const std::optional<QDateTime> storedAt = LoadedDateTime(loaded, "billdate");
    // Compared as text to the second, so a stored fraction of a second does not count as an edit.
    // A row without a bill date gets the typed one.
    s.changed("billdate", !storedAt || storedAt->toString(SaveDateTimeFormat) != at, xh::sqlLiteral(at));
    s.text("billcode", form.billCode);
    s.changed("opid", LoadedInt(loaded, "opid") != form.opId, QString::number(form.opId));
    s.id("servicetypeid", form.serviceTypeId);
    s.id("customerid", form.customerId);
    s.text("linkman", form.linkman);
    s.text("phone", form.phone);
    s.text("adr", form.adr);
    s.id("chargetypeid", form.chargeTypeId);
    s.text("ex_adr", form.exAdr);
    date("ex_orderdate", form.exOrderDate, form.exOrderDateShown);
    s.text("is_adr", form.isAdr);
    date("is_orderdate", form.isOrderDate, form.isOrderDateShown);
    s.id("sourceid", form.sourceId);
    s.id("priorityid", form.priorityId);
    s.id("departmentid", form.departmentId);
    s.id("salesmanid", form.salesmanId);
    s.text("remark", form.remark);
    // The form's double is converted before comparing, so both sides are money and floating-point
    // noise below its precision is not taken for a change.
    const xh::Money qty = BillMoney::storedMoney(form.totalQty);
    s.changed("totalqty", LoadedMoney(loaded, "totalqty") != qty, qty.toString());
    // Two passes over one table: the first skips payAmt2, the second takes it alone. If totalamt,
    // payamt2 and taxamt changed, they are written as totalamt, taxamt, payamt2.
    for (const bool advance : {false, true})
        for (const SaveAmount &amount : SaveAmounts)
            if ((amount.value == &SoBillFields::payAmt2) == advance) {
                const xh::Money &value = form.*(amount.value);
                s.changed(amount.column, LoadedMoney(loaded, amount.column) != value, value.toString());
            }
    for (const auto &[column, ticked] : saveTicks(form))
        s.changed(column, LoadedFlag(loaded, column) != ticked, ticked ? QStringLiteral("-1") : QStringLiteral("0"));
    return s.lists();
}

KindSaveCalls OrderSaveCalls(const BillKind &kind, std::function<SoBillFields()> fields, bool confirm, qint64 billId, int operatorId)
{
    // The field reader is handed on uncalled, so the lists are built from what the form holds when
    // the layer calls it.
    return KindSaveCalls(kind, std::move(fields), NewBillLists, ChangedBillSetList, confirm, billId, operatorId);
}

// The tests run in stage order and the first ticked one wins: without design but with work and
// delivery, the message names 加工制作. With none ticked it names 业务结算.
QString ConfirmedMessage(bool design, bool work, bool deliver)
{
    if (design)
        return QStringLiteral("确认成功！业务单已转入设计样图中！");
    if (work)
        return QStringLiteral("确认成功！业务单已转入加工制作中！");
    if (deliver)
        return QStringLiteral("确认成功！业务单已转入送货安装中！");
    return QStringLiteral("确认成功！业务单已转入业务结算中！");
}

} // namespace xh::client
