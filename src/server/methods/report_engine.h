// RE_AllReport as one table: every report the server computes is a row of it (family, code,
// the right of the windows that show it, the period it takes, where its condition comes in,
// and its row source), registered with registerReport(). The engine does the rest the same way
// for every row: the right, the period and the time point read and checked, the client's
// condition fragments taken through the guard and the dialect adapter as one bracketed
// expression after the row source's own condition, the statement read whole under the row
// cap (a report that fails, or would be cut, answers an error and never a part of its rows).
// docs/REPORTS.md tells how to add a row.
#pragma once

#include "bills/operatorrights.h"
#include "common/dataset.h"
#include "common/rightcodes.h"
#include "sql/dialect.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace xh::server {

struct Registries;

// The period a report takes in elements 2 and 3 of the request.
enum class ReportPeriod {
    None,   // no period of its own (the dates, if any, are in the condition)
    Days,   // "yyyy-mm-dd" to "yyyy-mm-dd", both included
    Months, // year and month run together ("20168", "201711"), the end the month after the last
};

// A month as the monthly reports write it: the four-digit year followed by the month number
// without a leading zero ("20168", "201712"); a leading zero is read as well ("201708").
// Returns the first day of the month, or an invalid date for any other text.
QDate parseReportMonth(const QString &text);
// The text of a month in that form.
QString reportMonthText(int year, int month);

// An amount column in exact ten-thousandths, as a row source sums it: sums of these are
// integer arithmetic, and the quotient by 10000.0 is the double nearest to the decimal
// (docs/BOOKS.md, exact numbers). A null amount stays null (isnull() it where it counts as 0).
QString reportUnits(const QString &column);
// The same, a null amount counting as 0.
QString reportUnitsOrZero(const QString &column);

// The right of a report window: 浏览 of any of its codes under 统计报表, the refusal naming
// the window.
RightRule reportRight(std::initializer_list<rights::Code> codes, const char *place);

// What a row source is given to write its statement from.
struct ReportQuery {
    // The client's conditions, each either empty or " and (...)" in the client's dialect:
    // ready to be appended after a condition of the row source's own.
    QString where1;
    QString where2;
    // The date column the time point chooses ("a.billdate" or "a.empdate"; element 6).
    QString timeColumn;
    // The period, as "yyyy-mm-dd" texts: from is included, to is excluded (a day period's end
    // is the day after its last day, a month period's the first day of the month after).
    QString from;
    QString to;
    // The tables the client's conditions read (their subqueries): held to his read rights, as
    // the row source's own tables are not (the report's right opens them).
    QStringList tables = {};
};

// The period of a query on its time point's column: from included, to excluded (a time of day
// on the last day stays inside).
QString periodOf(const ReportQuery &q);

struct ReportDef {
    int family = 0;
    int code = 0;
    RightRule right;                 // any one of its codes shows the report
    ReportPeriod period = ReportPeriod::None;
    int whereElement = 4;            // the element holding WHERE1 (the 收支分布表 sends it in 5)
    int where2Element = -1;          // the element holding WHERE2; -1: none
    // The statement in the client's dialect: the engine translates it and reads it under the
    // guard.
    std::function<QString(const ReportQuery &)> statement;
    // Or, for a report that SQLite computes over statements of the client's dialect in a way
    // the dialect has no words for (the ledger's running balance, a window sum): the SQLite
    // statement made of those statements, each translated (translated()) and put whole in
    // parentheses. It is read under the guard as it stands.
    std::function<QString(const ReportQuery &)> sqliteStatement;
    // A list that may pass the cap gives its rows as a statement of the client's dialect too:
    // one row per row of the report, the row source's tables and conditions without the names
    // it shows or its order. The engine counts at most MaxReportRows + 1 of them first and
    // refuses a report beyond the cap before its statement runs. A report without it (a
    // summary: one row per day, product, partner) is held to the cap as its rows are written.
    std::function<QString(const ReportQuery &)> rows;
    // Where counting the rows runs joins that only a few rows fail (a movement whose product is
    // none): bound, of the client's dialect, one row per row of the list and per row those joins
    // would drop (the joins left, so that SQLite leaves out those the condition does not name),
    // and boundDrops, the server's own statement, which finds a row when they may drop one. The
    // engine counts the bound first: within the cap, or beyond it while boundDrops finds nothing,
    // that decides without the joins; otherwise the rows are counted.
    std::function<QString(const ReportQuery &)> bound;
    QString boundDrops;
    // Columns of its row source that are the day text of another (sql::DayTextColumns): the
    // client's comparisons of them with days reach the index of the other.
    sql::DayTextColumns dayTexts;
    // Columns of its rows that carry a figure (what a customer still owes): the reply tells whom
    // the figure is hidden from that they are hidden, and writes them as null to him. The row
    // source reads such a figure from a column declared to carry it (sql/access.cpp; what is
    // open of an order's receivable is ss_receivable's), never works it out of values no
    // declaration hides: the client's condition, which the statement carries, reads it as null
    // too. A column made of a hidden column reads as null without a word here.
    std::vector<std::pair<QString, rights::Figure>> figures = {};
};

// Registers the row with RE_AllReport.
void registerReport(Registries &r, ReportDef def);

// The largest number of rows a report answers; a report that would answer more is refused
// in full ("报表结果超过…"), never cut, before its statement runs when it counts its rows.
constexpr qint64 MaxReportRows = 300000;

// The SQLite statement a report of the request runs, as the engine runs it (for the
// measurements of the engine against SQLite alone).
QString reportStatement(const ReportDef &def, const QStringList &request);
QString reportStatement(const ReportDef &def, const ReportQuery &query);
// The count it runs first, when it counts its rows (ReportDef::rows): the SQLite statement of
// its rows, whose rows the engine counts; empty otherwise.
QString reportRowsStatement(const ReportDef &def, const QStringList &request);

// The query of a request as the engine reads it; throws MethodError for a period, a time
// point or a condition it refuses.
ReportQuery reportQuery(const ReportDef &def, const QStringList &request);

} // namespace xh::server
