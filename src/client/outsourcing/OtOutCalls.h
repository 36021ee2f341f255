// The requests that save an outsourcing bill (SO_EditBill kind 1, OutsourcingBillKind): the
// column and value lists of a new bill and the SET list of the header fields the editor
// changed, sent with the line changes through KindSaveCalls. The lists are pure texts, tested
// against the exact texts.
//
// The amounts are the footer's figures as the boxes' rule read them (a text they refuse has
// stopped the save in their caption); a bill date-time that is none stops the save with a
// message before anything is sent, as does a bill without lines.
#pragma once

#include "common/money.h"

#include "client/frames/bill/BillCalls.h"

#include <QDate>
#include <QString>
#include <QVariantHash>
#include <functional>

namespace xh::client {

// The header of an outsourcing bill as the form holds it.
struct OtOutFields {
    QString billDateTime;   // 开单时间, "yyyy-mm-dd hh:mm:ss" as typed or picked
    int serviceTypeId = 0;  // 业务类别
    int providerId = 0;     // 外协厂商
    int departmentId = 0;
    int salesmanId = 0;
    QDate rvOrderDate;      // 预计收货, when rvOrderDateSet
    bool rvOrderDateSet = false;
    QString remark;
    int chargeTypeId = 0;   // 结算方式
    QDate chargeDate;       // 结算日期, when chargeDateSet
    bool chargeDateSet = false;
    int invoiceId = 0;
    QString invoiceNo;
    int referBillType = 0;  // 1: a business order is related
    qint64 referBillId = 0; // its serviceid
    // The footer's figures: 项目数量, 项目金额, 送货费用, 优惠金额, 实际金额, 本次现结 (the boxes
    // typed into read by their rule: a text they refuse has stopped the save in their caption).
    xh::Money totalQty, totalAmt, exAmt, discAmt, factAmt, payAmt;
    int lineCount = 0;      // the lines the bill holds
};

// The checks every save runs first (the form, before it asks for the lists below), in order:
// lines, outsourcer, the bill date-time, 本次现结 not above 实际金额, and when something is paid
// now a settlement method and date. The first failure's message with the field it concerns (the
// form moves the focus there): "lines", "providerid", "billdate", "payamt", "chargetypeid",
// "chargedate"; both empty when the bill may be sent.
struct OtOutRefusal {
    QString text;
    QString field;
};
OtOutRefusal OtOutCheckField(const OtOutFields &form);

// A new bill's lists, in this order, each only when its condition holds: servicetypeid (not 0),
// billdate (always), providerid, opid (always), chargetypeid, chargedate (shown), departmentid,
// salesmanid, rv_orderdate (shown), remark (typed), totalqty, totalamt, examt, discamt,
// factamt, payamt (each when not 0), invoiceid, invoiceno (typed), referbilltype,
// referbillid (not 0). Texts are quoted with their quotes doubled.
BillHeaderLists OtOutNewLists(const OtOutFields &form, int operatorId);

// The editor's SET list against the loaded row (v_ot_out): each field that differs, in the
// order of the new lists (amounts compared exactly with the stored value); a cleared id is
// "=null", a cleared related order "referbilltype=0,referbillid=null", a blanked date "=null".
BillHeaderLists OtOutChangedSet(const OtOutFields &form, const QVariantHash &loaded);

// The save calls of the outsourcing bill forms, sent as every kind of the catalogue sends its
// save (KindSaveCalls: SO_EditBill kind 1, action 1 with 审核). audit: save and audit (审核, the
// entry form only); outId: the stored bill (editor).
class OtOutCalls : public KindSaveCalls {
public:
    OtOutCalls(std::function<OtOutFields()> fields, bool audit, qint64 outId, int operatorId);
};

} // namespace xh::client
