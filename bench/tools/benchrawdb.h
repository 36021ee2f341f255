// The raw side of a benchmark that sets the server against the same work written as SQL:
// statements run straight on a copy of the test server's account set, taken before anything is
// measured and opened as the server's connections are (write-ahead log, normal
// synchronisation). A benchmark that includes it links PkgConfig::SQLITE3.
#pragma once

#include "testserver.h"

#include <QDir>
#include <QString>
#include <sqlite3.h>

namespace xh::bench {

// Runs the statements; a failure stops the benchmark with the statement.
inline void RawExec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("%s\n%s", err, qPrintable(sql));
}

// A copy of the server's account set at the path given (in its data folder), opened.
inline sqlite3 *OpenRawCopy(xh::test::TestServer &srv, const QString &copy)
{
    srv.db().execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    sqlite3 *src = nullptr, *dst = nullptr;
    sqlite3_open(QDir(srv.dataDir()).filePath(QStringLiteral("accountset1.db")).toUtf8().constData(), &src);
    sqlite3_open(copy.toUtf8().constData(), &dst);
    sqlite3_backup *bk = sqlite3_backup_init(dst, "main", src, "main");
    sqlite3_backup_step(bk, -1);
    sqlite3_backup_finish(bk);
    sqlite3_close(src);
    sqlite3_close(dst);
    sqlite3 *raw = nullptr;
    sqlite3_open(copy.toUtf8().constData(), &raw);
    RawExec(raw, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"));
    return raw;
}

} // namespace xh::bench
