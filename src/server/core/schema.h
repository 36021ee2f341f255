// Applying the compiled-in schema files to a database.
#pragma once

#include <QStringList>

namespace xh::server {

class Database;

// Module files of an account set, in the order they are applied.
QStringList accountSetSchemaFiles();

// Runs the named files from the :/schema/ resources (idempotent: every statement is
// "if not exists" or "insert or ignore"), then adds the yes/no triggers.
void applySchema(Database &db, const QStringList &files);

// For every column declared boolean: triggers that store any non-zero value written as 1,
// so that "useflag=-1" written and "useflag=1" tested agree.
void addBooleanTriggers(Database &db);

} // namespace xh::server
