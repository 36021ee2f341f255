#include "order_production.h"

#include "bills/registries.h"
#include "books/postingkind.h"
#include "common/reckoning.h"
#include "core/accountsettings.h"
#include "core/database.h"
#include "sql/rights.h"
#include "stock_kinds.h"

#include <map>

namespace xh::server::orderproduction {

namespace {

TypedColumn productionColumn(const char *name, ValueKind kind)
{
    return {QString::fromLatin1(name), kind, false};
}

// The detail slots of an order's save (0 lines, 1 materials, 2 delivery staff, 3 installers,
// 4 production staff); an action applies one of them and refuses rows in any other.
constexpr int MaterialsSlot = 1;
constexpr int ProductionStaffSlot = 4;
constexpr int ProductionStaffKind = 2;

DetailSlot materialsSlot()
{
    DetailSlot s{QStringLiteral("ss_goodsdetail"), QStringLiteral("goodsdetailid"), QStringLiteral("serviceid")};
    // The materials editor of the production window keeps use type 0; other rows are not its own.
    s.scope = [](qint64) { return QStringLiteral("usetype=0"); };
    s.stamp = [](CallContext &, Database &db, qint64 rowId, qint64, bool inserted) {
        if (inserted)
            db.exec(QStringLiteral("update ss_goodsdetail set usetype=0 where goodsdetailid=?1"), {rowId});
    };
    s.columns = {productionColumn("storeid", ValueKind::Id), productionColumn("goodsid", ValueKind::Id),
                 productionColumn("qty", ValueKind::Number), productionColumn("price", ValueKind::Number),
                 productionColumn("amt", ValueKind::Number), productionColumn("remark", ValueKind::Text)};
    return s;
}

DetailSlot productionStaffSlot()
{
    DetailSlot s{QStringLiteral("ss_staffdetail"), QStringLiteral("staffdetailid"), QStringLiteral("serviceid")};
    s.scope = [](qint64) { return QStringLiteral("typeflag=%1").arg(ProductionStaffKind); };
    s.stamp = [](CallContext &, Database &db, qint64 rowId, qint64, bool inserted) {
        if (inserted)
            db.exec(QStringLiteral("update ss_staffdetail set typeflag=?2 where staffdetailid=?1"), {rowId, ProductionStaffKind});
    };
    s.columns = {productionColumn("typeflag", ValueKind::Id), productionColumn("staffid", ValueKind::Id),
                 productionColumn("remark", ValueKind::Text)};
    return s;
}

int productionSlotCount(const QStringList &counts, int slot)
{
    return slot < counts.size() ? counts[slot].trimmed().toInt() : 0;
}

// A detail save names no header change and carries rows in its own slot only.
void requireOwnProductionSlot(const QStringList &header, const ChangeArrays &c, int slot, const QString &caption)
{
    if (header.value(1).trimmed() != QLatin1String("0") || !header.value(2).trimmed().isEmpty() || !header.value(3).trimmed().isEmpty())
        throw MethodError(400, QStringLiteral("%1不修改单据表头，请求中不能带表头内容！").arg(caption));
    for (const QStringList *counts : {&c.insertCounts, &c.updateCounts, &c.deleteCounts})
        for (int i = 0; i < counts->size(); ++i)
            if (i != slot && productionSlotCount(*counts, i) != 0)
                throw MethodError(400, QStringLiteral("%1只能修改第%2组明细！").arg(caption).arg(slot + 1));
}

// The slot list of the save with the slot at its place; the places before it take no rows.
QList<DetailSlot> productionSlotsUpTo(int slot, const DetailSlot &own)
{
    QList<DetailSlot> out;
    for (int i = 0; i < slot; ++i) {
        DetailSlot none{QStringLiteral("ss_service"), QStringLiteral("serviceid"), QString()};
        none.insertable = false;
        none.deletable = false;
        out << none;
    }
    out << own;
    return out;
}

void requireNoProductionRow(Database &db, const QString &sql, qint64 serviceId, const QString &refusal)
{
    if (!db.scalar(sql, {serviceId}).isNull())
        throw MethodError(400, refusal);
}

// The figures of the order's materials that a save may change (product, quantity, price,
// amount), by line.
std::map<qint64, QVariantList> materialFigures(Database &db, qint64 serviceId)
{
    std::map<qint64, QVariantList> out;
    for (const QVariantList &r : db.query(QStringLiteral("select goodsdetailid, goodsid, qty, price, amt from ss_goodsdetail "
                                                          "where serviceid=?1 and usetype=0"),
                                          {serviceId})
                                     .rows)
        out[r.value(0).toLongLong()] = r.mid(1);
    return out;
}

// The price and amount of every material line saved (new, or its product, quantity, price or
// amount changed). The price is the one its writer typed, unless the material's price is hidden
// from him (查看库存总价值, 查看入库价: the cost price, a value of stock made of what goods came
// in at, reads as null to him, so he has none to type): then it is what the books take the
// product out of stock at, its cost price of the moment, whatever the request said. The amount
// is the quantity at that price, rounded as the account set rounds amounts, whatever amount
// came.
void priceSavedMaterials(Database &db, qint64 serviceId, const std::map<qint64, QVariantList> &before, bool costed)
{
    bool ok = false;
    const int amtPoint = accountSetting(db, QStringLiteral("amtpoint")).toString().trimmed().toInt(&ok);
    for (const auto &[lineId, figures] : materialFigures(db, serviceId)) {
        const auto was = before.find(lineId);
        if (was != before.end() && was->second == figures)
            continue;
        const DataSet line = db.query(QStringLiteral("select a.qty, a.price, g.costprice, g.tablecode from ss_goodsdetail a "
                                                     "join aa_goods g on g.goodsid=a.goodsid where a.goodsdetailid=?1"),
                                      {lineId});
        const QVariantList &r = line.rows.value(0);
        const QString goods = r.value(3).toString();
        const Money qty = books::storedMoney(r.value(0), QStringLiteral("使用材料%1的数量").arg(goods));
        // A quantity within what a product's stock may hold: costed at a cost price, which stays
        // within the bound of prices, its amount never meets the bound of a stored value, so the
        // save tells nothing of a cost price its writer may not see.
        if (!((qty < Money() ? -qty : qty) < books::kStockBound))
            throw MethodError(400, QStringLiteral("使用材料%1的数量超出范围（绝对值须小于%2）！").arg(goods, books::kStockBound.toString()));
        Money price;
        if (!costed)
            price = books::storedMoney(r.value(1), QStringLiteral("使用材料%1的单价").arg(goods));
        else if (!r.value(2).isNull())
            price = books::storedMoney(r.value(2), QStringLiteral("产品%1的成本价").arg(goods));
        // The price typed is the cost price its window copies, which the books make at most the
        // bound of prices (docs/BOOKS.md): held to it as every cost price a line carries is.
        if (!((price < Money() ? -price : price) <= books::kPriceBound))
            throw MethodError(400, QStringLiteral("使用材料%1的单价超出范围（绝对值不能大于%2）！").arg(goods, books::kPriceBound.toString()));
        const std::optional<Money> amt = xh::money::reckonExactly({0, Money(), Money(), Money(), qty, price}, ok ? amtPoint : 2, 3).amt;
        if (!amt || !amt->inRange())
            throw MethodError(400, QStringLiteral("使用材料%1的金额超出范围！").arg(goods));
        db.exec(QStringLiteral("update ss_goodsdetail set price=?2, amt=?3 where goodsdetailid=?1"), {lineId, price.stored(), amt->stored()});
    }
}

} // namespace

void saveMaterials(BillContext &bc, const QStringList &header, const ChangeArrays &changes)
{
    requireOwnProductionSlot(header, changes, MaterialsSlot, QStringLiteral("使用材料"));
    static const QList<DetailSlot> detailSlots = productionSlotsUpTo(MaterialsSlot, materialsSlot());
    const std::map<qint64, QVariantList> before = materialFigures(bc.db, bc.billId);
    applyDetailChanges(bc.call, bc.db, detailSlots, changes, bc.billId);
    const QString rows = QStringLiteral("from ss_goodsdetail a where a.serviceid=?1 and a.usetype=0 ");
    requireNoProductionRow(bc.db, QStringLiteral("select 1 %1 and coalesce(a.storeid, 0)=0 limit 1").arg(rows), bc.billId,
                QStringLiteral("使用仓库不能为空，请添加！"));
    requireNoProductionRow(bc.db, QStringLiteral("select 1 %1 and not exists(select 1 from aa_store s where s.storeid=a.storeid) limit 1").arg(rows),
                bc.billId, QStringLiteral("使用仓库不存在或已被删除，请重新选择！"));
    requireNoProductionRow(bc.db, QStringLiteral("select 1 %1 and not exists(select 1 from aa_goods g where g.goodsid=a.goodsid) limit 1").arg(rows),
                bc.billId, QStringLiteral("使用材料的产品不存在或已被删除，请重新选择！"));
    requireNoProductionRow(bc.db, QStringLiteral("select 1 %1 and (a.qty < 0 or a.price < 0) limit 1").arg(rows), bc.billId,
                QStringLiteral("使用材料的数量和单价不能为负数！"));
    // Costed where the operator reads the material's price as null.
    priceSavedMaterials(bc.db, bc.billId, before, sql::callerHiddenColumns(bc.db.handle()).hides(QStringLiteral("ss_goodsdetail"), QStringLiteral("price")));
}

void saveProductionStaff(BillContext &bc, const QStringList &header, const ChangeArrays &changes)
{
    requireOwnProductionSlot(header, changes, ProductionStaffSlot, QStringLiteral("制作员"));
    static const QList<DetailSlot> detailSlots = productionSlotsUpTo(ProductionStaffSlot, productionStaffSlot());
    applyDetailChanges(bc.call, bc.db, detailSlots, changes, bc.billId);
    requireNoProductionRow(bc.db,
                QStringLiteral("select 1 from ss_staffdetail a where a.serviceid=?1 and a.typeflag=%1 "
                               "and not exists(select 1 from aa_staff s where s.staffid=a.staffid) limit 1")
                    .arg(ProductionStaffKind),
                bc.billId, QStringLiteral("制作员不存在，请重新选择！"));
    // The same rows sent to an order that has some of the staff already (批量添加制作员) leave
    // each staff member on it once: the row saved first stays.
    bc.db.exec(QStringLiteral("delete from ss_staffdetail where serviceid=?1 and typeflag=?2 and staffdetailid not in "
                              "(select min(staffdetailid) from ss_staffdetail where serviceid=?1 and typeflag=?2 group by staffid)"),
               {bc.billId, ProductionStaffKind});
}

void makeStockOut(BillContext &bc, const QStringList &, const ChangeArrays &)
{
    Database &db = bc.db;
    const QVariant made = db.scalar(QStringLiteral("select billcode from st_inout where billtype=1 and referbilltype=?1 and referbillid=?2 "
                                                   "order by inoutid limit 1"),
                                    {OrderMaterialsReferType, bc.billId});
    if (!made.isNull())
        throw MethodError(409, QStringLiteral("该业务单已生成出库单（%1），不能重复生成！").arg(made.toString()));
    const DataSet materials = db.query(QStringLiteral("select goodsid, coalesce(storeid, 0), qty, price, amt, remark from ss_goodsdetail "
                                                      "where serviceid=?1 and qty > 0 order by goodsdetailid"),
                                       {bc.billId});
    if (materials.rows.isEmpty())
        throw MethodError(409, QStringLiteral("该业务单没有使用材料，不能生成出库单！"));
    QList<stockkinds::InoutLine> lines;
    for (const QVariantList &r : materials.rows) {
        stockkinds::InoutLine l;
        l.goodsId = r.value(0).toLongLong();
        l.storeId = r.value(1).toLongLong();
        if (l.storeId == 0)
            throw MethodError(409, QStringLiteral("使用仓库不能为空，请添加！"));
        l.qty = books::storedMoney(r.value(2), QStringLiteral("qty"));
        l.price = books::storedMoney(r.value(3), QStringLiteral("price"));
        l.amt = books::storedMoney(r.value(4), QStringLiteral("amt"));
        l.remark = r.value(5).toString();
        lines << l;
    }
    const DataSet order = db.query(QStringLiteral("select coalesce(departmentid, 0), coalesce(salesmanid, 0) from ss_service where serviceid=?1"),
                                   {bc.billId});
    stockkinds::makeServerInout(db, books::posterOf(bc), 1, OrderMaterialsReferType, bc.billId, lines, false,
                                order.rows.value(0).value(0).toLongLong(), order.rows.value(0).value(1).toLongLong());
}

} // namespace xh::server::orderproduction
