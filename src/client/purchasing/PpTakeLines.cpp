#include "client/purchasing/PpTakeLines.h"

#include "client/frames/BillListWindow.h"
#include "client/frames/bill/BillMoneyEdits.h"

namespace xh::client {

PpTaking TakeSourceLines(const QList<PpSourceLine> &chosen, int kind, const QSet<qint64> &onBill)
{
    PpTaking t;
    QSet<qint64> held = onBill;
    for (const PpSourceLine &s : chosen) {
        if (held.contains(s.sourceLineId))
            continue; // on the bill already
        held.insert(s.sourceLineId);
        if (s.providerId != 0) {
            t.header.provider = std::make_pair(s.providerId, s.provider);
            t.header.providerBalance = s.providerBalance;
        }
        if (s.departmentId != 0)
            t.header.department = std::make_pair(s.departmentId, s.department);
        if (s.salesmanId != 0)
            t.header.salesman = std::make_pair(s.salesmanId, s.salesman);
        t.lines << QVariantMap{{QStringLiteral("by_referbillcode"), s.billCode},
                               {QStringLiteral("referbillid"), s.sourceLineId},
                               {QStringLiteral("referbilltype"), kind},
                               {QStringLiteral("storeid"), s.storeId},
                               {QStringLiteral("by_goodsstore"), s.storeName},
                               {QStringLiteral("goodsid"), s.goodsId},
                               {QStringLiteral("by_goodsno"), s.goodsNo},
                               {QStringLiteral("by_goodsname"), s.goodsName},
                               {QStringLiteral("by_goodsmodal"), s.goodsModal},
                               {QStringLiteral("by_goodsunit"), s.goodsUnit},
                               {QStringLiteral("by_goodsbrand"), s.goodsBrand},
                               {QStringLiteral("by_goodscolor"), s.goodsColor},
                               // What is still open of it, as the books take it (1 less 0.9 is 0.1).
                               {QStringLiteral("qty"), BillMoney::figureDifference(s.qty, s.referQty)},
                               {QStringLiteral("price"), s.price},
                               {QStringLiteral("remark"), s.remark}};
    }
    return t;
}

QList<PpSourceLine> ChosenSourceLines(const BillListWindow &picker, int kind)
{
    QList<PpSourceLine> out;
    if (!picker.Accepted)
        return out;
    QList<int> rows = picker.tickedRows();
    if (rows.isEmpty() && picker.selectedRow() >= 0)
        rows << picker.selectedRow();
    const auto text = [&](int r, const char *f) { return picker.fieldText(r, QString::fromLatin1(f)); };
    const auto id = [&](int r, const char *f) { return picker.fieldValue(r, QString::fromLatin1(f)).toLongLong(); };
    const auto number = [&](int r, const char *f) { return picker.fieldValue(r, QString::fromLatin1(f)).toDouble(); };
    for (int r : rows) {
        PpSourceLine s;
        s.billCode = text(r, "billcode");
        s.sourceLineId = id(r, kind == 1 ? "orderdetailid" : "purchasedetailid");
        s.providerId = id(r, "providerid");
        s.provider = text(r, "by_provider");
        s.providerBalance = number(r, "by_providerbalance");
        s.departmentId = id(r, "departmentid");
        s.department = text(r, "by_department");
        s.salesmanId = id(r, "salesmanid");
        s.salesman = text(r, "by_salesman");
        s.goodsId = id(r, "goodsid");
        s.goodsNo = text(r, "by_goodsno");
        s.goodsName = text(r, "by_goodsname");
        s.goodsModal = text(r, "by_goodsmodal");
        s.goodsUnit = text(r, "by_goodsunit");
        s.goodsBrand = text(r, "by_goodsbrand");
        s.goodsColor = text(r, "by_goodscolor");
        s.qty = number(r, "qty");
        s.referQty = number(r, "referqty");
        s.price = number(r, "price");
        // The source line's warehouse; an order line naming none stays without one, for the
        // operator to give it (the save asks for it).
        s.storeId = id(r, "storeid");
        s.storeName = text(r, kind == 1 ? "by_store" : "by_goodsstore");
        s.remark = text(r, "remark");
        out << s;
    }
    return out;
}

BillListDescriptor PpSourceSelectDescriptor(const QString &caption, const QString &view, const QString &key,
                                            const QString &ownFields, const QString &showCondition)
{
    BillListDescriptor d;
    d.caption = caption;
    d.dialog = true;
    d.view = view + QStringLiteral(" a");
    d.orderBy = key + QStringLiteral(" desc");
    d.countOrderBy = key + QStringLiteral(" asc");
    d.ownFields = ownFields;
    d.keyField = key;
    d.gridName = caption;
    d.showCondition = showCondition;
    d.keywordColumns = {QStringLiteral("a.billcode"),     QStringLiteral("a.by_provider"),   QStringLiteral("a.by_goodsno"),
                        QStringLiteral("a.by_goodsname"), QStringLiteral("a.by_goodsmodal"), QStringLiteral("a.by_goodsbrand"),
                        QStringLiteral("a.remark"),       QStringLiteral("a.by_salesman")};
    return d;
}

QString PpSourceSelectHint()
{
    return QStringLiteral("单据编号/厂商名称/产品编号/产品名称/规格型号/产品品牌/单据备注/业务员");
}

} // namespace xh::client
