// The requests that save an order or a quote (SO_EditBill), as every kind of the catalogue
// sends its save (KindSaveCalls, BillCalls.h): the column and value lists of a new bill and
// the SET list of the header fields an editor changed, from the form's fields. Pure
// functions, tested against the exact texts.
//
// Every literal is written from what was read, never pasted from a box: texts through
// QuoteSql between single quotes, ids and quantities in decimal, dates as
// 'yyyy-mm-dd hh:mm:ss' or 'yyyy-mm-dd', amounts exactly as the money their box holds (read by
// the box's rule: a box that holds no amount has stopped the save in its caption before).
#pragma once

#include "client/frames/bill/BillCalls.h"
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QVariantHash>
#include <functional>

namespace xh::client {

// The header of a bill as the form holds it.
struct SoBillFields {
    QString billDateText;      // 开单时间, as typed
    QString billCode;          // 单据编号 (the editors send it when changed)
    int opId = 0;              // 开单人: the staff id chosen (editors)
    int serviceTypeId = 0;
    int customerId = 0;
    int chargeTypeId = 0;
    int sourceId = 0;
    int priorityId = 0;
    int departmentId = 0;
    int salesmanId = 0;
    QString linkman, phone, adr, exAdr, isAdr, remark;
    // The two expected dates: the date a picker holds, and whether it shows it (a blank
    // picker still holds a date, the day it was blanked).
    QDate exOrderDate, isOrderDate;
    bool exOrderDateShown = false, isOrderDateShown = false;
    double totalQty = 0;
    // The money boxes, as the figures they hold.
    xh::Money totalAmt, exAmt, otherAmt, discAmt, factAmt, payAmt2, taxAmt, otherCostAmt;
    bool bDesign = true, bWork = true, bExIs = true; // 设计样图, 加工制作, 送货安装
};

// The header texts of a save, or the message that stops it (the bill layer's): a bill date-time
// that is none stops the lists with "开单时间不是有效的日期时间，请重新输入！".
using SoHeaderText = BillHeaderLists;

// A new bill's column and value lists (the operator writing it is opid): servicetypeid,
// billdate, customerid, opid, linkman, phone, adr, chargetypeid, ex_adr, ex_orderdate,
// is_adr, is_orderdate, sourceid, priorityid, departmentid, salesmanid, remark, totalqty,
// totalamt, examt, otheramt, discamt, factamt, payamt2, taxamt, othercostamt, then 0 for
// each stage left unticked. Ids of 0, empty texts, blank dates and zero amounts are left
// out; the bill code is not sent.
SoHeaderText NewBillLists(const SoBillFields &form, int operatorId);

// The SET list of an editor: every header field whose value differs from the row loaded when
// the editor opened, in the order of the new bill's lists with payamt2 last (after
// othercostamt), then b_design, b_work, b_ex_is; billcode and opid after billdate. An id
// cleared to 0 and a blanked date are written as null, a tick as -1 or 0.
SoHeaderText ChangedBillSetList(const SoBillFields &form, const QVariantHash &loaded);

// The save calls of orders and quotes: the lists above from the form's fields (read when
// the layer asks for them, after the form's checks), sent as one SO_EditBill of the kind
// (OrderBillKind, QuoteBillKind) by the operator signed in: a new bill with action 1 when
// confirmed (确认), an editor's changes of the stored bill (billId) with action 0.
KindSaveCalls OrderSaveCalls(const BillKind &kind, std::function<SoBillFields()> fields, bool confirm, qint64 billId, int operatorId);

// The message after 确认 by the first stage the order goes through.
QString ConfirmedMessage(bool design, bool work, bool deliver);

} // namespace xh::client
