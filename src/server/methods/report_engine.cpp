#include "report_engine.h"

#include "bills/registries.h"
#include "core/callcontext.h"
#include "core/fragments.h"

namespace xh::server {

namespace {

QString reportDay(const QString &text, const char *which)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw MethodError(400, QStringLiteral("报表%1不正确：%2").arg(QString::fromUtf8(which), text.left(30)));
    return d.toString(Qt::ISODate);
}

QDate reportMonth(const QString &text, const char *which)
{
    const QDate d = parseReportMonth(text);
    if (!d.isValid())
        throw MethodError(400, QStringLiteral("报表%1不正确：%2").arg(QString::fromUtf8(which), text.left(30)));
    return d;
}

// A condition of the client: empty, or a run of fragments each beginning with " and ". It is
// taken as the one expression "1=1" followed by it, bracketed (nothing in it reaches outside
// its parentheses), to stand after the row source's own condition.
QString clientCondition(const QStringList &request, int element, QStringList &tables)
{
    if (element < 0)
        return QString();
    const QString text = request.value(element);
    if (text.trimmed().isEmpty())
        return QString();
    return QStringLiteral(" and ") + bracketed(QStringLiteral("1=1 ") + text, &tables);
}

} // namespace

QDate parseReportMonth(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() < 5 || t.size() > 6)
        return {};
    for (const QChar c : t)
        if (!c.isDigit())
            return {};
    const int year = t.left(4).toInt();
    const int month = t.mid(4).toInt();
    if (year < 1900 || month < 1 || month > 12)
        return {};
    return QDate(year, month, 1);
}

QString reportUnits(const QString &column)
{
    return QStringLiteral("cast(round(%1*10000,0) as bigint)").arg(column);
}

QString reportUnitsOrZero(const QString &column)
{
    return reportUnits(QStringLiteral("isnull(%1,0)").arg(column));
}

QString periodOf(const ReportQuery &q)
{
    return QStringLiteral("%1>='%2' and %1<'%3'").arg(q.timeColumn, q.from, q.to);
}

RightRule reportRight(std::initializer_list<rights::Code> codes, const char *place)
{
    return menuRightRule("统计报表", codes, place, "浏览");
}

QString reportMonthText(int year, int month)
{
    return QString::number(year) + QString::number(month);
}

ReportQuery reportQuery(const ReportDef &def, const QStringList &request)
{
    ReportQuery q;
    const QString point = request.value(6).trimmed();
    if (point == QLatin1String("0") || point.isEmpty())
        q.timeColumn = QStringLiteral("a.billdate");
    else if (point == QLatin1String("1"))
        q.timeColumn = QStringLiteral("a.empdate");
    else
        throw MethodError(400, QStringLiteral("统计时间点不正确：%1").arg(point.left(30)));
    if (def.period == ReportPeriod::Days) {
        q.from = reportDay(request.value(2), "开始日期");
        const QString last = reportDay(request.value(3), "结束日期");
        if (q.from > last)
            throw MethodError(400, QStringLiteral("单据日期错误，请重新选择！"));
        q.to = QDate::fromString(last, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    } else if (def.period == ReportPeriod::Months) {
        const QDate from = reportMonth(request.value(2), "开始月份");
        const QDate to = reportMonth(request.value(3), "结束月份");
        // The end is the month after the last: a single month is from M to M + 1.
        if (to <= from)
            throw MethodError(400, QStringLiteral("无效时间段，请重新选择！"));
        q.from = from.toString(Qt::ISODate);
        q.to = to.toString(Qt::ISODate);
    }
    try {
        q.where1 = clientCondition(request, def.whereElement, q.tables);
        q.where2 = clientCondition(request, def.where2Element, q.tables);
    } catch (const FragmentError &e) {
        throw MethodError(400, e.text());
    }
    return q;
}

QString reportStatement(const ReportDef &def, const QStringList &request)
{
    return reportStatement(def, reportQuery(def, request));
}

QString reportStatement(const ReportDef &def, const ReportQuery &q)
{
    return def.sqliteStatement ? def.sqliteStatement(q) : translated(def.statement(q), def.dayTexts).sql;
}

QString reportRowsStatement(const ReportDef &def, const QStringList &request)
{
    return def.rows ? translated(def.rows(reportQuery(def, request)), def.dayTexts).sql : QString();
}

namespace {

MethodError beyondTheCap()
{
    return MethodError(413, QStringLiteral("报表结果超过%1行，请缩小查询范围后重试！").arg(MaxReportRows));
}

// Whether a list has more rows than the cap, on counts that read no further than one row past
// it: its bound where it has one (no joins) and that decides, else its rows. Each count is told.
bool countedBeyondTheCap(DatasetRequest &req, const ReportDef &def, const Translated *bound, const Translated &rows)
{
    const auto count = [&req](const Translated &statement, qint64 atMost) {
        const qint64 counted = runCount(req.db, statement, sql::Access::Read, atMost);
        if (const auto &told = req.call.config.reportStatements)
            told(statement.sql, counted);
        return counted;
    };
    if (bound) {
        if (count(*bound, MaxReportRows + 1) <= MaxReportRows)
            return false;
        if (count(serverStatement(def.boundDrops), 1) == 0)
            return true;
    }
    return count(rows, MaxReportRows + 1) > MaxReportRows;
}

} // namespace

void registerReport(Registries &r, ReportDef def)
{
    const int family = def.family, code = def.code;
    r.datasets.addStreamedReport(family, code, [def = std::move(def)](DatasetRequest &req, JsonBuffer &out) {
        // The right first: an operator without it learns nothing, not even whether his
        // conditions would have been taken.
        requireRight(req.call, req.db, def.right);
        const ReportQuery q = reportQuery(def, req.args);
        // What the conditions read besides the row source is held to the operator's read
        // rights: a subquery of a condition reads no table his windows do not.
        try {
            requireReadable(req.db, q.tables);
        } catch (const ReadRefusal &e) {
            throw MethodError(403, e.text());
        }
        QString statement;
        Translated rows, bound;
        try {
            statement = reportStatement(def, q);
            // The server's own statements, under the report's right: what the client's
            // conditions read besides was held to his read rights above.
            if (def.rows) {
                rows = translated(def.rows(q), def.dayTexts);
                rows.tables.clear();
                rows.serverOwn = true;
            }
            if (def.rows && def.bound) {
                bound = translated(def.bound(q), def.dayTexts);
                bound.tables.clear();
                bound.serverOwn = true;
            }
        } catch (const FragmentError &e) {
            throw MethodError(400, e.text());
        }
        const auto &told = req.call.config.reportStatements;
        // A list beyond the cap is refused on its counts, no further than one row past the cap,
        // before its statement (names, order: the whole of it) runs.
        if (def.rows && countedBeyondTheCap(req, def, def.bound ? &bound : nullptr, rows))
            throw beyondTheCap();
        // Read whole into the reply, or nothing of it: a failing row, the time limit or a
        // result beyond the cap answers an error alone.
        const size_t start = out.size();
        ReadOptions options;
        options.maxRows = MaxReportRows + 1;
        const sql::HiddenColumns &hidden = sql::callerHiddenColumns(req.db.handle());
        for (const auto &[column, figure] : def.figures)
            if (hidden.hidesFigure(figure))
                options.nulled.insert(column);
        Translated own{statement, {}};
        own.serverOwn = true;
        const qint64 read = streamRead(req.db, own, options, out);
        if (told)
            told(statement, read);
        if (read > MaxReportRows) {
            out.truncate(start);
            throw beyondTheCap();
        }
        return read;
    });
}

} // namespace xh::server
