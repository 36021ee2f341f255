// The reports of a busy shop's ten years as their windows ask for them: per report and range,
// the request of RE_AllReport and the best plain SQL for the same rows on the same file (empty
// for a request the server must refuse: more rows than a report answers).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace xh::bench {

struct BusyCase {
    QString report;      // "库存汇总表 2/0"
    QString range;       // "a month", "a year", "ten years", ...
    QStringList request; // the eight elements
    QString plain;       // SQLite; empty: the server refuses the request
    // A request the server refuses: the least SQLite decides it with (the rows it lists counted
    // no further than one past the cap, on the table alone); empty: none given.
    QString floor;
};

// Every case; only the reports of family XH_ONLY (a family "2" or a report "2/5") when set.
QList<BusyCase> busyCases();

} // namespace xh::bench
