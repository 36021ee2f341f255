// The application folder of the client: its subfolders and the four local databases
// (config.mdb, local.mdb, print.mdb, knows.mdb as SQLite files), made from the shipped
// seeds when missing, and config.ini.
#pragma once

#include <QString>
#include <QStringList>

namespace xh::localdb {

// The local databases by their file names.
inline const QStringList DatabaseFiles = {QStringLiteral("config.mdb"), QStringLiteral("local.mdb"),
                                          QStringLiteral("print.mdb"), QStringLiteral("knows.mdb")};
// The subfolders of an application folder.
inline const QStringList Subfolders = {QStringLiteral("Print"), QStringLiteral("Print_bak"), QStringLiteral("Navigator"),
                                       QStringLiteral("ErrorLog"), QStringLiteral("Tmp")};

// Lays out a fresh folder: creates the subfolders and every missing database from its seed,
// and brings existing ones up to the seed's tables. A database is stamped with the seeds it
// was brought up to (its user_version): while they stay the same, a start writes nothing.
// Returns an empty text, or what failed.
QString prepareApplicationFolder(const QString &appDir);

// Runs a seed script on an open connection (statements separated by ';'), in one
// transaction: a statement that fails leaves the database as it was.
QString runSeed(const QString &connectionName, const QString &resource);

} // namespace xh::localdb
