// The requests that save an order or a quote (SO_EditBill): the column and value lists of a
// new bill, the SET list of the header fields an editor changed, the eight texts of the
// request header and the six change arrays of the lines; and the reading of the reply.
// Pure functions, tested against the exact texts.
//
// Every literal is written from what was read, never pasted from a box: texts through
// QuoteSql between single quotes, ids and quantities in decimal, dates as
// 'yyyy-mm-dd hh:mm:ss' or 'yyyy-mm-dd', amounts from the number their box holds (a box that
// holds no number stops the save with a message naming it; nothing is sent).
#pragma once

#include "client/frames/bill/BillCalls.h"

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <QVariantHash>
#include <functional>
#include <optional>

namespace xh::client {

// The kinds of SO_EditBill that the order forms send (element 0 of the header).
namespace SoBillKind {
inline constexpr int Order = 0;
inline constexpr int Quote = 2;
} // namespace SoBillKind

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
    // The money boxes, as they read.
    QString totalAmt = QStringLiteral("0"), exAmt = QStringLiteral("0"), otherAmt = QStringLiteral("0"),
            discAmt = QStringLiteral("0"), factAmt = QStringLiteral("0"), payAmt2 = QStringLiteral("0"),
            taxAmt = QStringLiteral("0"), otherCostAmt = QStringLiteral("0");
    bool bDesign = true, bWork = true, bExIs = true; // 设计样图, 加工制作, 送货安装
};

// The header texts of a save, or the message that stops it (the bill layer's).
using SoHeaderText = BillHeaderLists;

// A money box's text as a number: the amount, or nothing for a text that holds none.
std::optional<double> ReadAmount(const QString &text);
// The message for a money box (caption without its colon) whose text is no number.
QString AmountNotNumberText(const QString &caption);
inline const QString BillDateNotDateText = QStringLiteral("开单时间不是有效的日期时间，请重新输入！");

// A new bill's column and value lists (the operator writing it is opid): servicetypeid,
// billdate, customerid, opid, linkman, phone, adr, chargetypeid, ex_adr, ex_orderdate,
// is_adr, is_orderdate, sourceid, priorityid, departmentid, salesmanid, remark, totalqty,
// totalamt, examt, otheramt, discamt, factamt, payamt2, taxamt, othercostamt, then 0 for
// each stage left unticked. Ids of 0, empty texts, blank dates and zero amounts are left
// out; the bill code is not sent.
SoHeaderText NewBillLists(const SoBillFields &form, int operatorId);

// The SET list of an editor: every header field whose value differs from the row loaded when
// the editor opened (field name -> value, nulls as invalid or null variants), in the order
// billdate, billcode, opid, servicetypeid, customerid, linkman, phone, adr, chargetypeid,
// ex_adr, ex_orderdate, is_adr, is_orderdate, sourceid, priorityid, departmentid,
// salesmanid, remark, totalqty, totalamt, examt, otheramt, discamt, factamt, taxamt,
// othercostamt, payamt2, b_design, b_work, b_ex_is. An id cleared to 0 and a blanked date
// are written as null, a tick as -1 or 0.
SoHeaderText ChangedBillSetList(const SoBillFields &form, const QVariantHash &loaded);

// The request header is SoBillHeader (BillCalls.h): kind, header operation, lists, action,
// bill id, "1", operator.

// The seven arrays of SO_EditBill. A new bill sends its inserted lines only, the update and
// delete statements as null; an editor sends all six arrays, empty ones as [].
struct SoEditArrays {
    QJsonArray header;
    QJsonArray insertCounts;
    QJsonArray inserts;
    QJsonArray updateCounts;
    std::optional<QJsonArray> updates;
    QJsonArray deleteCounts;
    std::optional<QJsonArray> deletes;
};
SoEditArrays NewBillArrays(const QJsonArray &header, const DetailChanges &lines);
SoEditArrays EditedBillArrays(const QJsonArray &header, const DetailChanges &lines);
// The seven arrays as the request's parameter list (null where not built).
QJsonArray SoEditParams(const SoEditArrays &arrays);

// The reply of SO_EditBill: the error text (element 0) and, on success only, the bill's id
// (element 1), read as every bill save's reply (ReadBillSaveReply).
using SoSaveReply = BillSaveReply;
SoSaveReply ReadSoSaveReply(const QJsonArray &reply);

// The key of the line set of a bill kind.
QString LineKeyOf(int soKind);

// The save calls of orders and quotes: the lists above from the form's fields, sent as one
// SO_EditBill of the kind (SoBillKind) by the operator signed in. action: 0 save, 1 confirm
// (new bills); billId: the stored bill (editors).
class OrderBillCalls : public BillSaveCalls {
public:
    // fields: reads the form's fields when the lists are built (after the form's checks).
    OrderBillCalls(std::function<SoBillFields()> fields, int soKind, int action, qint64 billId, int operatorId);

    QString lineKey() const override;
    BillHeaderLists newBillLists() const override;
    BillHeaderLists changedSetList(const QVariantHash &loaded) const override;
    BillSaveReply send(bool newBill, const BillHeaderLists &header, const DetailChanges &lines) const override;

private:
    std::function<SoBillFields()> fields_;
    int soKind_;
    int action_;
    qint64 billId_;
    int operatorId_;
};

// The message after 确认 by the first stage the order goes through.
QString ConfirmedMessage(bool design, bool work, bool deliver);

} // namespace xh::client
