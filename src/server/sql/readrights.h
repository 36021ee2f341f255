// What a client's statement may read: every table and view the client reads has a row here,
// with the rights of the windows that read it (a window's browse right opens what the window,
// its pickers and the bills it opens read). A table or view without a row is read by
// administrators alone; so is every table of the server's own (what the books post, the
// numbering, the sessions).
//
// A grant is one of:
// - every operator signed in (what sign-in and the main window need);
// - the holders of any one of its codes (the windows that read it);
// - every operator who does not hold a restriction: the main window's reminder lists and the
//   price query, which the navigation page and the menu open for everyone the restriction does
//   not hold.
//
// The guard holds every table a statement names, subqueries included (the translator lists
// them), to this table before the statement is prepared (fragments.h); what a table holds that
// only some of its readers may see is hidden per column (rights.h, hiddenValues()) and per row
// (rowscope.h). docs/RIGHTS.md lists it.
#pragma once

#include "rights.h"

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace xh::server::sql {

struct ReadGrant {
    enum class Who {
        Everyone,     // every operator signed in
        Holder,       // an operator holding one of the codes
        Unrestricted, // an operator who does not hold the restriction (codes: the one code)
    };
    Who who = Who::Holder;
    QStringList codes;
};

struct TableReads {
    QString table; // lower case
    std::vector<ReadGrant> grants;
};

// Every row, one per table or view.
const std::vector<TableReads> &allTableReads();
// The row of a table or view (any case), nullptr when only administrators read it.
const TableReads *tableReads(const QString &table);

// The codes whose holders read the table (its holder grants), for a row scope that keeps the
// other readers of a table to some of its rows.
QStringList holdersOf(const QString &table);

// True when the operator of these rights (rights.h) may read the table.
bool mayRead(const QString &table, const HiddenColumns &rights);

// The values that only the windows showing them let be seen (the salaries of the staff,
// costs, profit, what a partner owes, commissions): part of hiddenValues() (rights.h).
std::vector<HiddenValue> valuesShownByWindows();

// The refusal of a read of a table the caller may not read; empty when he may read every
// one of the tables (bare names, lower case). The caller is the thread's (CallerScope):
// none, or an administrator, reads everything.
QString readRefusal(sqlite3 *db, const QStringList &tables);

} // namespace xh::server::sql
