// Replies written as JSON text straight into the reply body: a dataset goes from the
// statement's rows to the text without a tree of values and without a second copy.
// The text is the dataset form of common/dataset.h, with the same column types and
// values as Statement::readAll followed by dataSetToJson (the rows come first, then the
// columns, whose types are known only once the rows have been read).
#pragma once

#include "common/dataset.h"

#include <QJsonValue>
#include <string>

struct sqlite3_stmt;

namespace xh::server {

// Appends the dataset of a statement's remaining rows (at most maxRows when not negative)
// to out; returns the number of rows. Throws DbError when a step fails; out then holds
// what it held before.
qint64 appendStatementJson(std::string &out, sqlite3_stmt *stmt, qint64 maxRows = -1);
// Appends a dataset held in memory.
void appendDataSetJson(std::string &out, const DataSet &ds);
// Appends any other JSON value (small replies).
void appendJsonValue(std::string &out, const QJsonValue &value);

} // namespace xh::server
