/*
 * Builds bill codes from a series' rule row and keeps the count of the running numbers used. The
 * prefix for the day comes first; the number after it is one above the highest found in the bill
 * table and in xt_billno. Asking for the next code writes nothing, so asking twice with no bill
 * saved and no number noted in between gives the same code; taking one notes its number at once.
 * Noting and asking build the prefix by the same function and both use department 0 where the rule
 * has no department limit, so that they meet on the same xt_billno row.
 */
#include "billcode.h"

#include "core/database.h"

#include <QStringList>
#include <optional>

namespace xh::server {

namespace {
const QStringList &startNumbers()
{
    static const QStringList list = {QStringLiteral("01"),     QStringLiteral("001"),     QStringLiteral("0001"),
                                     QStringLiteral("00001"),  QStringLiteral("000001"),  QStringLiteral("0000001"),
                                     QStringLiteral("00000001")};
    return list;
}

// A startno outside the list falls back to "0001", so the width is 2 to 8 digits and the first
// number is 1 whatever the rule row holds.
QString startNo(const BillRule &rule)
{
    return startNumbers().contains(rule.startno) ? rule.startno : QStringLiteral("0001");
}
} // namespace

QString billDatePart(const BillRule &rule, const QDate &day)
{
    // This separator stands only between year, month and day; the ones around the whole date part
    // come from billPrefix and don't depend on dateseparator.
    const QString s = rule.dateseparator ? rule.separator : QString();
    const QString y = day.toString(QStringLiteral("yyyy"));
    const QString m = day.toString(QStringLiteral("MM"));
    const QString d = day.toString(QStringLiteral("dd"));
    if (rule.codetype == QStringLiteral("年"))
        return y;
    if (rule.codetype == QStringLiteral("年月"))
        return y + s + m;
    if (rule.codetype == QStringLiteral("月年"))
        return m + s + y;
    if (rule.codetype == QStringLiteral("年月日"))
        return y + s + m + s + d;
    if (rule.codetype == QStringLiteral("月日年"))
        return m + s + d + s + y;
    return {};
}

QString billPrefix(const BillRule &rule, const QDate &day)
{
    const QString date = billDatePart(rule, day);
    if (date.isEmpty())
        return rule.billmark + rule.separator;
    return rule.billmark + rule.separator + date + rule.separator;
}

QString formatBillCode(const BillRule &rule, const QDate &day, qint64 number)
{
    // The width is a minimum: with startno "001", 7 becomes "007", while 1000 keeps its four
    // digits.
    const int width = int(startNo(rule).size());
    return billPrefix(rule, day) + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

namespace {
std::optional<BillRule> ruleOf(Database &db, int series)
{
    const DataSet rules = db.query(QStringLiteral(
        "select billmark, codetype, separator, startno, dateseparator, departmentlimit, tablename "
        "from xt_billconfig where billconfigid=?1"), {series});
    if (rules.rows.isEmpty())
        return std::nullopt;
    // Read by position: the order of the select's columns must stay that of BillRule's fields.
    const QVariantList &r = rules.rows[0];
    return BillRule{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                    r[4].toLongLong() != 0, r[5].toLongLong() != 0, r[6].toString()};
}
} // namespace

QString takeBillCode(Database &db, int series, const QDate &day, qint64 departmentId)
{
    const QString code = nextBillCode(db, series, day, departmentId);
    // For a series without a rule the code is empty, and nothing is noted.
    noteBillCode(db, series, day, departmentId, code);
    return code;
}

void noteBillCode(Database &db, int series, const QDate &day, qint64 departmentId, const QString &code)
{
    const std::optional<BillRule> rule = ruleOf(db, series);
    if (!rule || code.isEmpty())
        return;
    const QString prefix = billPrefix(*rule, day);
    if (!code.startsWith(prefix) || code.size() == prefix.size())
        return;
    bool ok = false;
    // The whole rest must be a number above 0: "0012" counts as 12, while "12A" is left alone.
    const qint64 n = code.mid(prefix.size()).toLongLong(&ok);
    if (!ok || n <= 0)
        return;
    // The larger number stays: noting 9 where lastno is 15 leaves 15. The upsert needs a unique
    // key over these three columns.
    db.exec(QStringLiteral("insert into xt_billno (billconfigid, departmentid, prefix, lastno) values (?1, ?2, ?3, ?4) "
                           "on conflict (billconfigid, departmentid, prefix) do update set lastno = max(lastno, excluded.lastno)"),
            {series, rule->departmentlimit ? departmentId : 0, prefix, n});
}

QString nextBillCode(Database &db, int series, const QDate &day, qint64 departmentId)
{
    const std::optional<BillRule> found = ruleOf(db, series);
    if (!found)
        return {};
    const BillRule &rule = *found;
    const QString prefix = billPrefix(rule, day);
    const int width = int(startNo(rule).size());
    const qint64 department = rule.departmentlimit ? departmentId : 0;

    // One below the start, so that a series with no codes yet gets number 1.
    qint64 highest = startNo(rule).toLongLong() - 1;
    auto consider = [&](const QString &code) {
        if (!code.startsWith(prefix))
            return;
        bool ok = false;
        const qint64 n = code.mid(prefix.size()).toLongLong(&ok);
        if (ok && n > highest)
            highest = n;
    };

    const QString table = rule.tablename.trimmed();
    // Without such a table, or without a billcode column in it, the numbers in xt_billno alone
    // decide.
    if (!table.isEmpty() && db.tableExists(table)) {
        const QStringList cols = db.columnsOf(table);
        if (cols.contains(QLatin1String("billcode"), Qt::CaseInsensitive)) {
            // A table name can't be a bound parameter, so it goes into the text in quotes, its own
            // quotes removed. Comparing with substr takes a % or _ in the prefix literally, as
            // LIKE would not. Codes whose number is shorter than the rule's width are left out.
            QString sql = QStringLiteral("select billcode from \"%1\" where substr(billcode,1,?1)=?2 and length(billcode)>=?3")
                              .arg(QString(table).replace(QLatin1Char('"'), QString()));
            QVariantList params{prefix.size(), prefix, prefix.size() + width};
            // The condition and its fourth parameter are added together, so the count of
            // parameters fits the statement.
            if (rule.departmentlimit && cols.contains(QLatin1String("departmentid"), Qt::CaseInsensitive)) {
                sql += QStringLiteral(" and departmentid=?4");
                params << department;
            }
            for (const QVariantList &row : db.query(sql, params).rows)
                consider(row.value(0).toString());
        }
    }
    const QVariant handed = db.scalar(QStringLiteral(
        "select lastno from xt_billno where billconfigid=?1 and departmentid=?2 and prefix=?3"),
        {series, department, prefix});
    // With 12 the highest in the table and 15 noted here, the next code gets 16.
    if (!handed.isNull() && handed.toLongLong() > highest)
        highest = handed.toLongLong();
    return formatBillCode(rule, day, highest + 1);
}

} // namespace xh::server
