// Taking lines of earlier purchase documents into a purchase bill: the open lines of purchase
// orders into a receipt (kind 1, 引用采购订单) and the lines of receipts into a return (kind 2,
// 引用采购入库单). Each chosen source line becomes a line that refers to it (referbillid,
// referbilltype) with the quantity not yet taken of it; a source line the bill holds already is
// skipped; the bill's supplier, department and salesman follow the last chosen row that names
// them. Pure: the picker rows in, the lines and the header out.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace xh::client {

class BillListWindow;
struct BillListDescriptor;

// The picker of source lines (引用采购订单 over v_pp_order_select1, 引用采购单 over
// v_pp_purchase_select1): a dialog under the caption (also its column layout's name), the view
// as "a", newest line first by its key, reading the fields a taken line needs beside the
// layout's columns, searching the keyword in 单据编号, 厂商名称, 产品编号, 产品名称, 规格型号,
// 产品品牌, 单据备注 and 业务员; showCondition holds at opening and under every keyword.
BillListDescriptor PpSourceSelectDescriptor(const QString &caption, const QString &view, const QString &key,
                                            const QString &ownFields, const QString &showCondition);
// The keyword box's hint of those pickers.
QString PpSourceSelectHint();

// One chosen row of a picker, by the meaning of its fields.
struct PpSourceLine {
    QString billCode;
    qint64 sourceLineId = 0; // orderdetailid / purchasedetailid
    qint64 providerId = 0;
    QString provider;
    double providerBalance = 0;
    qint64 departmentId = 0;
    QString department;
    qint64 salesmanId = 0;
    QString salesman;
    qint64 goodsId = 0;
    QString goodsNo, goodsName, goodsModal, goodsUnit, goodsBrand, goodsColor;
    double qty = 0;
    double referQty = 0;
    double price = 0;
    qint64 storeId = 0;
    QString storeName;
    QString remark;
};

// What the bill's header takes over: a part is set only when a chosen row named it.
struct PpTakenHeader {
    std::optional<std::pair<qint64, QString>> provider;
    double providerBalance = 0;
    std::optional<std::pair<qint64, QString>> department;
    std::optional<std::pair<qint64, QString>> salesman;
};

struct PpTaking {
    // The new lines, by field name as the line set holds them: by_referbillcode, referbillid,
    // referbilltype, storeid, by_goodsstore, goodsid, by_goodsno .. by_goodscolor, qty, price,
    // remark.
    QList<QVariantMap> lines;
    PpTakenHeader header;
};

// kind: 1 order lines, 2 receipt lines. onBill: the source line ids of that kind the bill holds.
PpTaking TakeSourceLines(const QList<PpSourceLine> &chosen, int kind, const QSet<qint64> &onBill);

// The chosen rows of a picker: the ticked rows, else the selected one; none when the picker
// was not accepted. The warehouse comes from storeid and by_store (orders) or by_goodsstore
// (receipts); an order line without one gives none.
QList<PpSourceLine> ChosenSourceLines(const BillListWindow &picker, int kind);

} // namespace xh::client
