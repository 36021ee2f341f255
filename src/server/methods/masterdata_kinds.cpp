/*
 * Registers the product master with its detail tables, and two birthday counters. When a product
 * is saved, the beforeDetails hook cuts the change arrays per detail table and passes those of
 * aa_partstore to checkStoreRows(), which throws if a change would set stock by hand or drop a row
 * that still holds some. The counters count the rows of a list view that meet birthdayCondition().
 */
#include "masterdata_kinds.h"

#include "core/fragments.h"
#include "bills/registries.h"
#include "masterdata.h"

namespace xh::server {

namespace {

const QString StockKept = QStringLiteral("库存由出入库单据维护，不能直接修改！");

// The product editor's warehouse rows: inserted with stock 0, their stock never set, a row
// still holding stock never deleted.
void checkStoreRows(CallContext &ctx, const masterdata::SlotChanges &rows)
{
    Database &db = ctx.db();
    for (const QString &text : rows.deletes) {
        const auto id = keyConditionId(text, QStringLiteral("partstoreid"));
        if (id && db.scalar(QStringLiteral("select coalesce(stock, 0) from aa_partstore where partstoreid=?1"), {*id}).toDouble() != 0)
            throw MethodError(409, QStringLiteral("只有当库存为零时才能删除！"));
    }
    // An update takes four texts, the first being its SET list. The name before the first "="
    // decides, so "Stock = 0" is refused as well, whatever the value.
    for (qsizetype i = 0; i + 3 < rows.updates.size(); i += 4)
        for (const QString &assignment : splitList(rows.updates[i]))
            if (assignment.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("stock"), Qt::CaseInsensitive) == 0)
                throw MethodError(409, StockKept);
    // An insert takes five texts, the column list first and the value list second, paired by
    // position. A row that leaves stock out passes.
    for (qsizetype i = 0; i + 4 < rows.inserts.size(); i += 5) {
        const QStringList cols = splitList(rows.inserts[i]);
        const QStringList vals = splitList(rows.inserts[i + 1]);
        for (qsizetype c = 0; c < cols.size() && c < vals.size(); ++c) {
            if (cols[c].compare(QLatin1String("stock"), Qt::CaseInsensitive) != 0)
                continue;
            // Null and 0 are let through, 5 is refused, and so is a text that does not parse to
            // exactly one value.
            const QVariantList v = parseValueList(vals[c]);
            if (v.size() != 1 || (!v[0].isNull() && v[0].toDouble() != 0))
                throw MethodError(409, StockKept);
        }
    }
}

qint64 birthdayCount(DatasetRequest &req, const QString &view)
{
    const qint64 days = reminderDays(req.db, QStringLiteral("birthdayahead"));
    return runCount(req.db, QStringLiteral("select 1 from %1 a where %2").arg(view, birthdayCondition(days)));
}

} // namespace

QString birthdayCondition(qint64 days)
{
    const QString n = QString::number(days);
    // The birthday is moved into the current year and, separately, into the year of the last day
    // looked at; either may fall in the range, which includes both ends. The second covers the
    // turn of the year: on 2024-12-28 with 7 days, a birthday of 1990-01-02 becomes 2024-01-02,
    // which is outside, then 2025-01-02, which lies before 2025-01-04. Style 23 drops the time of
    // day, so today's birthdays count.
    return QStringLiteral("a.birthday is not null and a.useflag=0 and (dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate(),23)),"
                          "a.birthday) between convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+%1,23) or "
                          "dateadd(year,datediff(year,a.birthday,convert(nvarchar,getdate()+%1,23)),a.birthday) between "
                          "convert(nvarchar,getdate(),23) and convert(nvarchar,getdate()+%1,23))")
        .arg(n);
}

void registerMasterDataKinds(Registries &r)
{
    // Products (code series 6 -> CP0001) with their warehouses, commission ranges and
    // outsourcer prices; inserted detail rows get the product's goodsid.
    MasterKind goods;
    goods.table = QStringLiteral("aa_goods");
    goods.key = QStringLiteral("goodsid");
    for (const auto &[table, key] : {std::pair{"aa_partstore", "partstoreid"}, std::pair{"aa_goodsdispatchcfg", "goodsdispatchcfgid"},
                                     std::pair{"aa_goodsproviderprice", "goodsproviderpriceid"}})
        goods.details[QString::fromLatin1(table)] = {QString::fromLatin1(table), QString::fromLatin1(key), QStringLiteral("goodsid")};
    goods.beforeDetails = [](CallContext &ctx, const QList<DetailSlot> &detailSlots, const ChangeArrays &changes) {
        // Slots and slices share their index, so bySlot[i] holds the changes of detailSlots[i].
        const QList<masterdata::SlotChanges> bySlot = masterdata::changesBySlot(int(detailSlots.size()), changes);
        for (int i = 0; i < detailSlots.size(); ++i)
            if (detailSlots[i].table == QLatin1String("aa_partstore"))
                checkStoreRows(ctx, bySlot[i]);
    };
    r.bills.addMaster(goods);

    // The navigation page's birthday counts run the birthday lists' own condition, so that a
    // count and the list it opens agree.
    r.datasets.addCounter(QStringLiteral("CustomerBirthday"), [](DatasetRequest &req) { return birthdayCount(req, QStringLiteral("v_aa_customerlist")); });
    // Any view counted this way has to offer the birthday and useflag columns the condition names.
    r.datasets.addCounter(QStringLiteral("StaffBirthday"), [](DatasetRequest &req) { return birthdayCount(req, QStringLiteral("v_aa_stafflist")); });
}

} // namespace xh::server
