// Whether a caller may read the tables and views a statement names, as their declarations
// (access.h) say: held before a client's statement is prepared, on every table and view it
// names, subqueries included (the translator lists them), so that a statement reading one he
// may not read is refused whole, before anything is prepared or counted. The guard holds the
// statement to the same declarations while it is prepared and run (guard.h).
#pragma once

#include "common/rightcodes.h"

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace xh::server::sql {

// The refusal of a read of a table the caller may not read; empty when he may read every
// one of the tables (bare names, lower case). The caller is the thread's (CallerScope):
// none, or an administrator, reads everything.
QString readRefusal(sqlite3 *db, const QStringList &tables);

// The words of a refusal that would quote figures (a stock value, a cost price, what goods came
// in at, ...), for the caller of the thread: full, which quote them, to a caller who sees every
// one of the figures (an administrator; an operator who holds a window that shows them and no
// restriction that hides them); plain, which name the bill, the line and the product alone, to
// one from whom any of them is hidden. Every refusal of the books and of the bills that quotes a
// figure is worded here, so that what a caller may not read never leaves in a refusal's words.
QString figureWords(sqlite3 *db, const std::vector<rights::Figure> &figures, const QString &full, const QString &plain);

} // namespace xh::server::sql
