// Categories still in use: a category that records use is never deleted, since they would
// keep an id that names nothing. Which records use which category table, and the refusal
// the client shows (as it shows the refusal of a category with children).
#pragma once

#include <QString>

namespace xh::server {

class Database;

// The refusal when a row of the category table that the condition selects (an empty
// condition: every row) is used by a record; empty when none is or the table is none of
// the used ones. The condition is the client's fragment and runs under the guard.
QString categoryInUseRefusal(Database &db, const QString &table, const QString &where);

} // namespace xh::server
