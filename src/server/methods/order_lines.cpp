/*
 * Builds a check that reads one stored bill line back from the database, reckons its area and
 * amount afresh from its own figures, and throws when either differs. The places to round to come
 * from the account set at each check, so a changed setting counts from the next line on. Nothing
 * is corrected here: a line passes as it stands or is refused.
 */
#include "order_lines.h"

#include "common/reckoning.h"
#include "common/sqltext.h"
#include "core/database.h"

#include <cmath>

namespace xh::server::orderkinds {

namespace {

// An account set's places of amounts or areas, read as the client reads them: a whole number,
// else the default.
int placesSetting(Database &db, const char *key, int fallback)
{
    bool ok = false;
    // With duplicate keys the lowest accountsetid wins; a missing row, null or text such as "2.0"
    // fails toInt and gives the fallback.
    const int n = db.scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey=?1 order by accountsetid asc limit 1"),
                            {QString::fromLatin1(key)})
                      .toString()
                      .trimmed()
                      .toInt(&ok);
    return ok ? n : fallback;
}

// The same figure, but for the last bits that the text of a number and back may move.
bool same(double a, double b)
{
    // The tolerance grows with the larger figure but never drops below 1e-9: at 250000 it is
    // 0.00025.
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

} // namespace

std::function<void(CallContext &, Database &, qint64, qint64, bool)> lineAmountCheck(const QString &lines, const QString &key,
                                                                                     const QString &billKey)
{
    // Captured by copy, as the returned function outlives the arguments.
    return [lines, key, billKey](CallContext &, Database &db, qint64 rowId, qint64 billId, bool) {
        const DataSet r = db.query(QStringLiteral("select coalesce(calctype, 0), coalesce(width, 0), coalesce(height, 0), coalesce(number, 0), "
                                                  "coalesce(qty, 0), coalesce(price, 0), coalesce(acreage, 0), coalesce(amt, 0), "
                                                  "(select count(*) from %1 x where x.%3 = ?2 and x.%2 <= ?1) from %1 where %2 = ?1")
                                       .arg(lines, key, billKey),
                                   {rowId, billId});
        if (r.rows.isEmpty())
            return;
        const QVariantList &v = r.rows.first();
        const int calcType = int(v.value(0).toLongLong());
        const money::LineAmounts reckoned =
            money::reckonLine({calcType, v.value(1).toDouble(), v.value(2).toDouble(), v.value(3).toDouble(), v.value(4).toDouble(),
                               v.value(5).toDouble()},
                              placesSetting(db, "amtpoint", 2), placesSetting(db, "acreagepoint", 3));
        const QString line = QStringLiteral("明细第%1行").arg(v.value(8).toLongLong());
        if (!same(v.value(6).toDouble(), reckoned.acreage))
            throw MethodError(400, QStringLiteral("%1的面积不正确：应为%2！").arg(line, sqlNumber(reckoned.acreage)));
        // An empty reckoned amount skips this test only; the area has been held to its figure
        // already.
        if (reckoned.amt && !same(v.value(7).toDouble(), *reckoned.amt))
            throw MethodError(400, QStringLiteral("%1的金额不正确：%2应为%3！").arg(line, money::calcTypeCaption(calcType), sqlNumber(*reckoned.amt)));
    };
}

} // namespace xh::server::orderkinds
