// Pieces of the server that need no HTTP: bill code rules, the column-list and
// value-list parsers, the yes/no triggers, the guard on a database of its own (with the reads
// a connection keeps prepared), and the
// dataset writer that streams a statement's rows as JSON, the cost of password hashes, and
// the pieces that share out the server: write turns, the connection pool, the HTTP workers.
#include "bills/billcode.h"
#include "core/connectionpool.h"
#include "core/database.h"
#include "core/httpworkers.h"
#include "core/fragments.h"
#include "core/jsonwriter.h"
#include "core/passwords.h"
#include "core/schema.h"
#include "sql/dialect.h"
#include "sql/rights.h"
#include "sql/rowscope.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <sodium.h>
#include <sqlite3.h>

using namespace xh::server;

namespace {

// n jobs that each wait for all of them to have started, so that each needs a thread of
// its own; done counts those finished, and the last to start notes in threadsSeen how many
// threads the pool had then.
void runWorkerBurst(HttpWorkers &workers, int n, std::atomic<int> &done, std::atomic<int> *threadsSeen = nullptr)
{
    auto started = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < n; ++i)
        workers.enqueue([started, n, &done, &workers, threadsSeen] {
            if (++*started == n && threadsSeen)
                *threadsSeen = workers.threads();
            while (*started < n)
                QThread::msleep(5);
            ++done;
        });
}

} // namespace

class TstServerUnits : public QObject {
    Q_OBJECT

private slots:
    // Writers take their turns in the order they came; one whose turn does not come within
    // the bound gives up, and the writers after it are not held up by it.
    void writeTurnsComeInOrderWithinTheirBound()
    {
        {
            // A bound no writer reaches here: the order is what is checked.
            WriteTurns turns(std::chrono::minutes(1));
            QVERIFY(turns.enter());
            std::mutex m;
            QStringList order;
            std::vector<std::jthread> writers;
            for (int i = 0; i < 3; ++i) {
                writers.emplace_back([&, i] {
                    if (turns.enter()) {
                        {
                            std::lock_guard lock(m);
                            order << QString::number(i);
                        }
                        turns.leave();
                    }
                });
                // Each draws its ticket before the next one comes.
                QTRY_COMPARE_WITH_TIMEOUT(turns.ticketsDrawn(), quint64(i + 2), 60'000);
            }
            turns.leave();
            for (std::jthread &t : writers)
                t.join();
            QCOMPARE(order, (QStringList{"0", "1", "2"}));
        }

        // The holder keeps the turn past the bound: the next writer gives up after it.
        WriteTurns turns(std::chrono::milliseconds(300));
        QVERIFY(turns.enter());
        QElapsedTimer t;
        t.start();
        QVERIFY(!turns.enter());
        QVERIFY(t.elapsed() >= 250);
        turns.leave();
        // The ticket given up is skipped.
        QVERIFY(turns.enter());
        turns.leave();
    }

    // A connection whose transaction cannot be rolled back when it comes back (here, an
    // authorizer left in place refuses it) is closed instead of going to the next call.
    void aConnectionThatCannotBeRolledBackIsClosed()
    {
        QTemporaryDir dir;
        PoolSettings settings;
        settings.maxConnections = 1;
        ConnectionPool pool(dir.filePath(QStringLiteral("pool.db")), {}, settings);
        {
            ConnectionLease lease = pool.acquire();
            lease->execScript(QStringLiteral("BEGIN IMMEDIATE; create table t (a integer);"));
            sqlite3_set_authorizer(
                lease->handle(), [](void *, int action, const char *, const char *, const char *, const char *) {
                    return action == SQLITE_TRANSACTION ? SQLITE_DENY : SQLITE_OK;
                },
                nullptr);
        }
        QCOMPARE(pool.openConnections(), 0);
        ConnectionLease next = pool.acquire();
        QVERIFY(sqlite3_get_autocommit(next->handle()));
        QCOMPARE(next->scalar(QStringLiteral("select count(*) from sqlite_master where name='t'")).toInt(), 0);
    }

    // A job that throws ends that job only; the threads added for a burst of jobs end again
    // when they have stood idle.
    void workersSurviveAThrowingJobAndShrinkWhenIdle()
    {
        HttpWorkers workers(2, 16, {}, std::chrono::milliseconds(200));
        std::atomic<int> done{0}, threadsSeen{0};
        workers.enqueue([] { throw std::runtime_error("a faulty request"); });
        workers.enqueue([&] { ++done; });
        runWorkerBurst(workers, 10, done, &threadsSeen);
        QTRY_COMPARE_WITH_TIMEOUT(done.load(), 11, 60'000);
        // Counted while the burst ran: once idle, the added threads may end at any time.
        QVERIFY2(threadsSeen >= 10, qPrintable(QString::number(threadsSeen)));
        QTRY_COMPARE_WITH_TIMEOUT(workers.threads(), 2, 60'000);
        workers.enqueue([&] { ++done; });
        QTRY_COMPARE_WITH_TIMEOUT(done.load(), 12, 60'000);
    }

    // A quiet server ends the idle threads beyond the first ones at once, long before their
    // own idle time is up; the next burst gets its threads again.
    void workersShrinkAtOnceWhenTheServerIsQuiet()
    {
        HttpWorkers workers(2, 16, {}, std::chrono::minutes(10));
        std::atomic<int> done{0};
        runWorkerBurst(workers, 8, done);
        QTRY_COMPARE_WITH_TIMEOUT(done.load(), 8, 60'000);
        QVERIFY(workers.threads() >= 8);
        // Asked again while threads are still on their way back from their jobs.
        QTRY_COMPARE_WITH_TIMEOUT((workers.shrinkIdle(), workers.threads()), 2, 60'000);
        runWorkerBurst(workers, 8, done);
        QTRY_COMPARE_WITH_TIMEOUT(done.load(), 16, 60'000);
        QVERIFY(workers.threads() >= 8);
    }

    // A quiet pool keeps the two connections given back last, closes the others, and
    // finalizes the statements kept prepared on those it keeps; a kept statement is prepared
    // again on its next use and answers as before.
    void aQuietPoolKeepsTwoConnectionsWithoutKeptStatements()
    {
        QTemporaryDir dir;
        ConnectionPool pool(dir.filePath(QStringLiteral("pool.db")), {});
        pool.acquire()->execScript(QStringLiteral("create table t (a integer); insert into t values (1), (2), (3);"));
        const auto keptSum = [](Database &db, int from) {
            const KeptStatement st = db.kept(QStringLiteral("select sum(a) from t where a >= ?1"));
            st->bind(1, from);
            return st->step() ? st->value(0).toInt() : -1;
        };
        const auto prepared = [](Database &db) {
            int n = 0;
            for (sqlite3_stmt *st = sqlite3_next_stmt(db.handle(), nullptr); st; st = sqlite3_next_stmt(db.handle(), st))
                ++n;
            return n;
        };
        std::vector<ConnectionLease> leases;
        for (int i = 0; i < 5; ++i) {
            leases.push_back(pool.acquire());
            QCOMPARE(prepared(*leases.back()), 0);
            QCOMPARE(keptSum(*leases.back(), 2), 5);
            QCOMPARE(prepared(*leases.back()), 1);
        }
        const std::set<sqlite3 *> givenBackLast{leases[3]->handle(), leases[4]->handle()};
        for (ConnectionLease &l : leases)
            l.release();
        QCOMPARE(pool.openConnections(), 5);
        pool.releaseIdleMemory();
        QCOMPARE(pool.openConnections(), 2);
        leases.clear();
        std::set<sqlite3 *> kept;
        for (int i = 0; i < 2; ++i) {
            leases.push_back(pool.acquire());
            kept.insert(leases.back()->handle());
            QCOMPARE(prepared(*leases.back()), 0);
            QCOMPARE(keptSum(*leases.back(), 2), 5);
            QCOMPARE(keptSum(*leases.back(), 3), 3);
            QCOMPARE(prepared(*leases.back()), 1);
        }
        QCOMPARE(kept, givenBackLast);
        QCOMPARE(pool.openConnections(), 2);
    }

    // Calls that come one after another are answered by the same worker (the one idle the
    // shortest time), not by each thread of the pool in turn; a burst still spreads out.
    // The planner's statistics, kept as SQLite recommends: a file the server opens gets them
    // for the tables with rows whose indexes have none, and a connection whose statements used
    // a table that has grown much since analyses it again as it closes (PRAGMA optimize).
    void thePlannersStatisticsAreKept()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("stats.db"));
        const auto movements = [](Database &db, int from, int to) {
            db.execScript(QStringLiteral("with recursive n(i) as (select %1 union all select i + 1 from n where i < %2) "
                                         "insert into st_move (billtable, billid, goodsid, storeid, qty, billdate) "
                                         "select 'st_inout', i, i % 7, 1, 1, date('2026-01-01', '+' || (i % 300) || ' days') from n")
                              .arg(from)
                              .arg(to));
        };
        const auto analysedRows = [&file](const char *index) {
            Database db(file);
            const QString stat = db.scalar(QStringLiteral("select stat from sqlite_stat1 where idx=?1"), {QLatin1String(index)}).toString();
            return stat.section(QLatin1Char(' '), 0, 0).toInt();
        };
        {
            ConnectionPool pool(file, {});
            movements(*pool.acquire(), 1, 40);
        }
        {
            // Opened again: the movements' indexes get their statistics.
            ConnectionPool pool(file, {});
            QCOMPARE(analysedRows("ix_st_move_date"), 40);
            QCOMPARE(analysedRows("ix_st_move_goods"), 40);
            ConnectionLease lease = pool.acquire();
            movements(*lease, 41, 2000);
            // A range of dates: the planner reads the statistics of the table.
            QVERIFY(lease->scalar(QStringLiteral("select count(*) from st_move where billdate>='2026-06-01'")).toInt() > 0);
        }
        // Closed: fifty times the rows it was analysed at, the table is analysed again.
        QCOMPARE(analysedRows("ix_st_move_date"), 2000);
    }

    void theWorkerIdleShortestTakesTheNextJob()
    {
        HttpWorkers workers(4, 8);
        std::mutex m;
        QSet<std::thread::id> seen;
        std::atomic<int> done{0};
        for (int i = 0; i < 12; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(workers.idleThreads(), 4, 60'000); // every worker waits
            workers.enqueue([&] {
                std::lock_guard lock(m);
                seen.insert(std::this_thread::get_id());
                ++done;
            });
            QTRY_COMPARE_WITH_TIMEOUT(done.load(), i + 1, 60'000);
        }
        QCOMPARE(seen.size(), 1);
        // Four jobs that wait for each other need four threads.
        std::atomic<int> started{0};
        seen.clear();
        for (int i = 0; i < 4; ++i)
            workers.enqueue([&] {
                ++started;
                while (started < 4)
                    QThread::msleep(2);
                std::lock_guard lock(m);
                seen.insert(std::this_thread::get_id());
                ++done;
            });
        QTRY_COMPARE_WITH_TIMEOUT(done.load(), 16, 60'000);
        QCOMPARE(seen.size(), 4);
    }

    // A database of its own for the reads a connection keeps: partners with a balance that
    // operator 7 (restriction 2001602) reads as null, and notes of which a restricted operator
    // reads only his own (a row scope).
    static void keptReadsDatabase(Database &db)
    {
        xh::server::sql::registerDialectFunctions(db.handle(), {});
        db.execScript(QStringLiteral(
            "create table aa_staffauthority (staffid integer, authorityid integer);"
            "create table xt_authoritydetail (authorityid integer, tablecode text);"
            "create table xt_accountset (accountsetid integer, cfgkey text, cfgvalues text);"
            "create table aa_company (companyid integer primary key, name text, balance numeric);"
            "create table oa_note (noteid integer primary key, staffid integer, note text);"
            // Both operators may open the customer list and the notes (whose tables they read);
            // 7 is held by 查看往来余款 besides.
            "insert into aa_staffauthority values (7, 3), (7, 4), (8, 4);"
            "insert into xt_authoritydetail values (3, '2001602'), (4, '0101103'), (4, '1700803');"
            "insert into aa_company values (1, 'a', 12.5), (2, 'b', 30);"
            "insert into oa_note values (1, 7, 'his'), (2, 8, 'another''s'), (3, 7, 'his too');"));
    }

    // The row scopes of that database's server: a restricted operator reads only his own notes.
    static const xh::server::sql::RowScopes &keptReadsScopes()
    {
        static const std::unique_ptr<xh::server::sql::RowScopes> scopes = [] {
            auto s = std::make_unique<xh::server::sql::RowScopes>();
            s->set(QStringLiteral("oa_note"), QStringLiteral("xh_caller() = 0 or staffid = xh_caller()"));
            return s;
        }();
        return *scopes;
    }

    // The partners' balances as streamed ("null" for a null).
    static QString balances(Database &db)
    {
        JsonBuffer out;
        ReadOptions page;
        page.limit = 10;
        streamRead(db, QStringLiteral("select name, balance from aa_company order by companyid"), page, out);
        std::string text;
        out.copyTo(text);
        QStringList values;
        const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object().value(QStringLiteral("rows")).toArray();
        for (const QJsonValue &r : rows) {
            const QJsonValue v = r.toArray().at(1);
            values << (v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble()));
        }
        return values.join(u',');
    }

    static QStringList notes(Database &db)
    {
        QStringList out;
        for (const QVariantList &r : runRead(db, QStringLiteral("select note from oa_note order by noteid")).rows)
            out << r.value(0).toString();
        return out;
    }

    // A read the connection keeps prepared serves only callers whose guard decides alike:
    // whoever read the same text before on the same connection, an operator under the
    // restriction reads its value as null and an administrator reads it, in any order.
    void aKeptReadNeverCarriesOneCallersHiddenValuesToAnother()
    {
        using xh::server::sql::CallerScope;
        Database db(QStringLiteral(":memory:"));
        keptReadsDatabase(db);
        const QString shown = QStringLiteral("12.5,30");
        const QString hidden = QStringLiteral("null,null");
        for (int round = 0; round < 2; ++round) {
            {
                CallerScope admin(1, true);
                QVERIFY2(balances(db) == shown, qPrintable(balances(db)));
            }
            {
                CallerScope restricted(7, false);
                QVERIFY2(balances(db) == hidden, qPrintable(balances(db)));
            }
            {
                CallerScope unrestricted(8, false);
                QVERIFY2(balances(db) == shown, qPrintable(balances(db)));
            }
        }
        // The restriction taken from him: his next call reads the value.
        db.exec(QStringLiteral("delete from xt_authoritydetail where authorityid = 3"));
        {
            CallerScope formerlyRestricted(7, false);
            QVERIFY2(balances(db) == shown, qPrintable(balances(db)));
        }
        QVERIFY(db.keptReadCount() > 0);
    }

    // Nor the rows of a row scope: the same text read by an administrator, then by a restricted
    // operator, then by another, on one connection, gives each his own rows.
    void aKeptReadNeverCarriesOneCallersRowsToAnother()
    {
        using xh::server::sql::CallerScope;
        Database db(QStringLiteral(":memory:"));
        keptReadsDatabase(db);
        for (int round = 0; round < 2; ++round) {
            {
                CallerScope admin(1, true, &keptReadsScopes());
                QCOMPARE(notes(db), (QStringList{"his", "another's", "his too"}));
            }
            {
                CallerScope his(7, false, &keptReadsScopes());
                QCOMPARE(notes(db), (QStringList{"his", "his too"}));
            }
            {
                CallerScope another(8, false, &keptReadsScopes());
                QCOMPARE(notes(db), (QStringList{"another's"}));
            }
        }
    }

    // A kept read that SQLite prepares again because the schema changed (by this connection or
    // another) is prepared again under its guard: the hidden value stays hidden.
    void aKeptReadPreparedAgainAfterASchemaChangeKeepsItsGuard()
    {
        using xh::server::sql::CallerScope;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.db"));
        Database db(path);
        keptReadsDatabase(db);
        const QString hidden = QStringLiteral("null,null");
        CallerScope restricted(7, false);
        QVERIFY(balances(db) == hidden);
        {
            Database other(path);
            other.execScript(QStringLiteral("create table xh_test_later (a integer)"));
        }
        QVERIFY2(balances(db) == hidden, qPrintable(balances(db)));
        db.execScript(QStringLiteral("create index ix_company_name on aa_company(name)"));
        QVERIFY2(balances(db) == hidden, qPrintable(balances(db)));
        {
            Database other(path);
            other.execScript(QStringLiteral("alter table aa_company add column phone text"));
        }
        QVERIFY2(balances(db) == hidden, qPrintable(balances(db)));
    }

    // Every page of a list is read by one kept statement (its limit and offset bound), with the
    // rows of that page; the server's own kept statements stay prepared beside guarded reads.
    void pagesOfAListShareOneKeptRead()
    {
        Database db(QStringLiteral(":memory:"));
        keptReadsDatabase(db);
        db.execScript(QStringLiteral("with recursive n(i) as (select 3 union all select i+1 from n where i < 25) "
                                     "insert into aa_company select i, 'p' || i, i from n"));
        QCOMPARE(runCount(db, QStringLiteral("select 1 from aa_company")), 25); // the guard in place
        const KeptStatement count = db.kept(QStringLiteral("select count(*) from aa_company"));
        QVERIFY(count->step());
        QCOMPARE(count->value(0).toInt(), 25);
        count->reset();
        for (int page = 0; page < 3; ++page) {
            ReadOptions options;
            options.limit = 10;
            options.offset = page * 10;
            const xh::DataSet rows = runRead(db, QStringLiteral("select companyid from aa_company order by companyid"), options);
            QCOMPARE(rows.rowCount(), page < 2 ? 10 : 5);
            QCOMPARE(rows.rows.value(0).value(0).toInt(), page * 10 + 1);
        }
        QCOMPARE(db.keptReadCount(), 2); // the count and the pages
        QVERIFY(count->step());
        QCOMPARE(sqlite3_stmt_status(count->handle(), SQLITE_STMTSTATUS_REPREPARE, 0), 0);
    }

    // A kept statement is reset when its handle goes, however the scope is left: one left
    // stepping by a failure would hold the connection's snapshot, and a checkpoint could not
    // empty the log while it does.
    void aKeptStatementIsResetWhenItsHandleGoes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.db"));
        Database db(path);
        db.execScript(QStringLiteral("create table t (a integer); insert into t values (1), (2), (3);"));
        const QString sql = QStringLiteral("select a from t order by a");
        const auto anyBusy = [&db] {
            for (sqlite3_stmt *s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s))
                if (sqlite3_stmt_busy(s))
                    return true;
            return false;
        };
        try {
            const KeptStatement st = db.kept(sql);
            QVERIFY(st->step());
            QVERIFY(anyBusy());
            throw std::runtime_error("a failure in the middle of the rows");
        } catch (const std::runtime_error &) {
        }
        QVERIFY(!anyBusy());
        // Another connection writes; this one holds no snapshot, so the log can be emptied.
        {
            Database other(path);
            other.exec(QStringLiteral("insert into t values (4)"));
            const xh::DataSet r = other.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            QCOMPARE(r.rows.value(0).value(0).toInt(), 0); // not busy
        }
        // The same statement again starts from its first row and sees the new one.
        {
            const KeptStatement st = db.kept(sql);
            QStringList rows;
            while (st->step())
                rows << st->value(0).toString();
            QCOMPARE(rows, (QStringList{"1", "2", "3", "4"}));
        }
        QVERIFY(!anyBusy());
    }

    // A connection keeps the columns of the tables it has looked at; a change of the schema,
    // by another connection or by itself (a temporary table of the same name), is seen at the
    // next look.
    void aTablesColumnsFollowTheSchema()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("columns.db"));
        Database db(path);
        db.execScript(QStringLiteral("create table t (a integer);"));
        QCOMPARE(db.columnsOf(QStringLiteral("t")), QStringList{QStringLiteral("a")});
        QCOMPARE(db.columnsOf(QStringLiteral("u")), QStringList());
        {
            Database other(path);
            other.execScript(QStringLiteral("alter table t add column b text; create table u (c integer);"));
        }
        QCOMPARE(db.columnsOf(QStringLiteral("t")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(db.columnsOf(QStringLiteral("u")), QStringList{QStringLiteral("c")});
        db.execScript(QStringLiteral("create temp table t (x integer);"));
        QCOMPARE(db.columnsOf(QStringLiteral("t")), QStringList{QStringLiteral("x")});
        db.execScript(QStringLiteral("drop table temp.t;"));
        QCOMPARE(db.columnsOf(QStringLiteral("t")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    // A real server hashes at the interactive cost; the test suite's cheap hashing is off
    // unless the test support switches it on (this test program never does).
    void passwordsAreHashedAtTheInteractiveCost()
    {
        QVERIFY(!testPasswordHashing());
        const QString hash = hashPassword(QStringLiteral("Adm1n-pw"));
        QVERIFY2(hash.contains(QStringLiteral("$m=%1,t=%2,").arg(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024).arg(crypto_pwhash_OPSLIMIT_INTERACTIVE)),
                 qPrintable(hash));
        QVERIFY(verifyPassword(hash, QStringLiteral("Adm1n-pw")));
        QVERIFY(!verifyPassword(hash, QStringLiteral("adm1n-pw")));
        QVERIFY(!verifyPassword(QString(), QString()));
    }

    // Hashes made with the test suite's cheap cost sign in only while test hashing is on:
    // a data folder or a row written by a test never signs anybody in on a real server.
    void cheapHashesAreRefusedOutsideTests()
    {
        setTestPasswordHashing(true);
        const QString cheap = hashPassword(QStringLiteral("pw"));
        const QString empty = hashPassword(QString());
        QVERIFY(verifyPassword(cheap, QStringLiteral("pw")));
        QVERIFY(verifyPassword(empty, QString()));
        setTestPasswordHashing(false);
        QVERIFY2(cheap.contains(QStringLiteral("$m=%1,t=%2,").arg(crypto_pwhash_MEMLIMIT_MIN / 1024).arg(crypto_pwhash_OPSLIMIT_MIN)),
                 qPrintable(cheap));
        QVERIFY(!verifyPassword(cheap, QStringLiteral("pw")));
        QVERIFY(!verifyPassword(empty, QString()));
        // A hash that is not an Argon2 string of ours at all is refused too.
        QVERIFY(!verifyPassword(QStringLiteral("pw"), QStringLiteral("pw")));
    }

    void billCodes_data()
    {
        QTest::addColumn<QString>("codetype");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("dateseparator");
        QTest::addColumn<QString>("startno");
        QTest::addColumn<QString>("expected");
        const QString cd = QStringLiteral("CD");
        QTest::newRow("年月日 with separators") << "年月日" << "-" << true << "0001" << "CD-2009-12-03-0001";
        QTest::newRow("年月日 separator outside the date only") << "年月日" << "-" << false << "0001" << "CD-20091203-0001";
        QTest::newRow("年月日 no separator") << "年月日" << "" << true << "0001" << "CD200912030001";
        QTest::newRow("自定义") << "自定义" << "-" << true << "0001" << "CD-0001";
        QTest::newRow("unknown type counts as 自定义") << "按周" << "-" << true << "001" << "CD-001";
        QTest::newRow("年") << "年" << "." << true << "01" << "CD.2009.01";
        QTest::newRow("年月") << "年月" << "-" << true << "00001" << "CD-2009-12-00001";
        QTest::newRow("月年") << "月年" << "-" << true << "0001" << "CD-12-2009-0001";
        QTest::newRow("月日年") << "月日年" << "" << false << "0001" << "CD120320090001";
        QTest::newRow("unknown start number") << "年" << "" << false << "7" << "CD20090001";
        Q_UNUSED(cd);
    }
    void billCodes()
    {
        QFETCH(QString, codetype);
        QFETCH(QString, separator);
        QFETCH(bool, dateseparator);
        QFETCH(QString, startno);
        QFETCH(QString, expected);
        BillRule rule;
        rule.billmark = QStringLiteral("CD");
        rule.codetype = codetype;
        rule.separator = separator;
        rule.dateseparator = dateseparator;
        rule.startno = startno;
        QCOMPARE(formatBillCode(rule, QDate(2009, 12, 3), 1), expected);
    }

    void nextCodeLooksAtTheBillTable()
    {
        Database db(QStringLiteral(":memory:"));
        applySchema(db, accountSetSchemaFiles());
        db.execScript(QStringLiteral("create table tb_codes (serviceid integer primary key, billcode text, departmentid integer);"
                                     "update xt_billconfig set departmentlimit=1, tablename='tb_codes' where billconfigid=7;"));
        const QDate day(2026, 3, 9);
        db.exec(QStringLiteral("insert into tb_codes (billcode, departmentid) values "
                               "('YW202603090007', 1), ('YW202603090012', 2), ('YW202603080099', 1), ('XX202603090050', 1)"));
        QCOMPARE(nextBillCode(db, 7, day, 1), QStringLiteral("YW202603090008"));
        QCOMPARE(nextBillCode(db, 7, day, 2), QStringLiteral("YW202603090013"));
        QCOMPARE(nextBillCode(db, 7, day, 3), QStringLiteral("YW202603090001"));
        QCOMPARE(nextBillCode(db, 77, day, 1), QString());
    }

    void splitTopOfColumnLists_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<QString>("rest");
        QTest::newRow("top 1 column") << "top 1 staffdepartmentid" << qint64(1) << "staffdepartmentid";
        QTest::newRow("top 10 *") << "top 10 *" << qint64(10) << "*";
        QTest::newRow("bare top 50") << "top 50" << qint64(50) << "";
        QTest::newRow("upper case") << "TOP 5 a.price,b.x" << qint64(5) << "a.price,b.x";
        QTest::newRow("no top") << "topic,name" << qint64(-1) << "topic,name";
        QTest::newRow("plain star") << "*" << qint64(-1) << "*";
    }
    void splitTopOfColumnLists()
    {
        QFETCH(QString, fields);
        QFETCH(qint64, top);
        QFETCH(QString, rest);
        const TopSplit s = splitTop(fields);
        QCOMPARE(s.top.value_or(-1), top);
        QCOMPARE(s.fields, rest);
    }

    void valueLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("layout row") << "'编号','客户编号',80,'tablecode',0,3"
                                    << QVariantList{"编号", "客户编号", qint64(80), "tablecode", qint64(0), qint64(3)};
        QTest::newRow("doubled quotes") << "'it''s', N'x'" << QVariantList{"it's", "x"};
        QTest::newRow("comma inside text") << "'a,b',-1.5,null" << QVariantList{"a,b", -1.5, QVariant()};
        QTest::newRow("empty") << "" << QVariantList{};
    }
    void valueLists()
    {
        QFETCH(QString, text);
        QFETCH(QVariantList, values);
        QCOMPARE(parseValueList(text), values);
    }

    void badValueListsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unterminated") << "'abc";
        QTest::newRow("expression") << "'a',(select 1)";
        QTest::newRow("statement") << "'a'); delete from aa_staff; --";
        QTest::newRow("missing comma") << "'a' 'b'";
    }
    void badValueListsAreRefused()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(FragmentError, parseValueList(text));
    }

    void yesNoColumnsStoreOne()
    {
        Database db(QStringLiteral(":memory:"));
        applySchema(db, accountSetSchemaFiles());
        db.exec(QStringLiteral("insert into aa_department (name, useflag) values ('a', -1), ('b', 0), ('c', 5)"));
        QCOMPARE(db.scalar(QStringLiteral("select group_concat(useflag, ',') from aa_department")).toString(), QStringLiteral("1,0,1"));
        db.exec(QStringLiteral("update aa_department set useflag=-1 where name='b'"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_department where useflag=1")).toInt(), 3);
    }

    void readsRefuseWritesAndWritesStayOnTheirTable()
    {
        Database db(QStringLiteral(":memory:"));
        applySchema(db, accountSetSchemaFiles());
        db.exec(QStringLiteral("insert into aa_department (name) values ('a'), ('b')"));
        QCOMPARE(runRead(db, QStringLiteral("select name from aa_department order by name")).rowCount(), 2);
        QVERIFY_THROWS_EXCEPTION(FragmentError, runRead(db, QStringLiteral("delete from aa_department")));
        const xh::server::sql::Writer admin{1, true};
        QVERIFY_THROWS_EXCEPTION(FragmentError, runWrite(db, QStringLiteral("delete from aa_invoice"), QStringLiteral("aa_department"), admin));
        QVERIFY_THROWS_EXCEPTION(FragmentError, runWrite(db, QStringLiteral("drop table aa_department"), QStringLiteral("aa_department"), admin));
        QCOMPARE(runWrite(db, QStringLiteral("delete from aa_department where name='a'"), QStringLiteral("aa_department"), admin), 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_department")).toInt(), 1);
    }

    // The streamed JSON of a statement is the dataset that reading the rows into memory
    // and encoding them gives: the same column types, the same values.
    void streamedRowsEqualTheDataSetRead_data()
    {
        QTest::addColumn<QString>("select");
        QTest::newRow("declared types, values stored as other types") << "select * from mixed order by id";
        QTest::newRow("an expression column whose first values are null") << "select id, case when id > 2 then amount * 2 end as twice, "
                                                                                  "case when id > 3 then name end as late from mixed order by id";
        QTest::newRow("no rows keeps the declared types") << "select * from mixed where id < 0";
        QTest::newRow("limit") << "select id, name from mixed order by id limit 2";
        QTest::newRow("an expression column with whole numbers first, then fractions")
            << "select id, case when id < 3 then id + 1 else id + 0.6 end as qty from mixed order by id";
    }
    void streamedRowsEqualTheDataSetRead()
    {
        QFETCH(QString, select);
        Database db(QStringLiteral(":memory:"));
        db.execScript(QStringLiteral(
            "create table mixed (id integer primary key, n integer, amount numeric, flag boolean, made datetime, name text, data blob);"
            "insert into mixed values (1, 5, 2.5, 1, '2017-08-01 14:05:00', '喷绘\"布\\ 门头', x'00ff10');"
            "insert into mixed values (2, '7', '3.25', 'yes', '2017-08-02', 'tab\tline\nnext' || char(1), null);"
            "insert into mixed values (3, 2.9, 7, 0.0, 20170803, cast(x'41ff42' as text), 'text in a blob');"
            "insert into mixed values (4, 'x', 'y', '0', null, 12, 3.5);"
            "insert into mixed values (5, 9223372036854775807, 1e999, -1, 2.5, '𝄞 and ﾅ', 42);"
            "insert into mixed values (6, null, -0.1, null, '', '', x'');"));
        const bool limited = select.endsWith(QLatin1String("limit 2"));
        Statement expected = db.prepare(select);
        // As the server sent it before: encoded, then written as JSON text.
        const QJsonObject wanted =
            QJsonDocument::fromJson(QJsonDocument(xh::dataSetToJson(expected.readAll())).toJson(QJsonDocument::Compact)).object();
        Statement streamed = db.prepare(select);
        JsonBuffer out;
        out.append("[", 1);
        const qint64 rows = appendStatementJson(out, streamed);
        out.append("]", 1);
        std::string text;
        out.copyTo(text);
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &err);
        QVERIFY2(err.error == QJsonParseError::NoError, qPrintable(err.errorString() + QLatin1Char(' ') + QString::fromStdString(text)));
        const QJsonObject got = doc.array().at(0).toObject();
        QCOMPARE(rows, qint64(wanted.value(QStringLiteral("rows")).toArray().size()));
        QCOMPARE(got.value(QStringLiteral("columns")), wanted.value(QStringLiteral("columns")));
        QCOMPARE(got.value(QStringLiteral("rows")), wanted.value(QStringLiteral("rows")));
        QVERIFY(limited || rows != 2);
    }

    // Texts are written in runs (checked as UTF-8 and copied at once up to the next byte that
    // needs an escape): whatever the mix, the reply reads back as the text Qt makes of the
    // same bytes, invalid sequences replaced.
    void textsOfEveryShape_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray cjk = QStringLiteral("福州市测试路广告有限公司").toUtf8();
        QTest::newRow("empty") << QByteArray();
        for (int n : {1, 7, 8, 9, 15, 16, 17})
            QTest::newRow(qPrintable(QStringLiteral("ASCII of %1").arg(n))) << QByteArray(n, 'a');
        QTest::newRow("Chinese") << cjk;
        QTest::newRow("Chinese, then ASCII") << cjk + "abcdefghij";
        QTest::newRow("quotes and backslashes among Chinese") << cjk + "\"" + cjk + "\\\\x" + cjk;
        QTest::newRow("controls among Chinese") << cjk + "\t\n\x01" + cjk + "\x1f";
        QTest::newRow("two- and four-byte characters") << QStringLiteral("ﾅé𝄞号").toUtf8().repeated(5);
        QTest::newRow("a cut character before a quote") << cjk + cjk.left(2) + "\"" + cjk;
        QTest::newRow("a cut character at the end") << cjk + cjk.left(2);
        QTest::newRow("a lone continuation byte") << cjk + "\x80" + cjk;
        QTest::newRow("overlong") << QByteArray("abc\xc0\x80", 5) + cjk;
        QTest::newRow("overlong three-byte") << cjk + "\xe0\x80\xaf";
        QTest::newRow("a surrogate") << cjk + "\xed\xa0\x80" + cjk;
        QTest::newRow("beyond Unicode") << cjk + "\xf4\x90\x80\x80";
        QTest::newRow("a five-byte lead") << "abcdefgh\xf8\x88\x80\x80\x80" + cjk;
        QTest::newRow("long mixed") << (cjk + "KB000123 " + "\"x\"" + cjk).repeated(40);
    }
    void textsOfEveryShape()
    {
        QFETCH(QByteArray, bytes);
        Database db(QStringLiteral(":memory:"));
        db.execScript(QStringLiteral("create table t (name text);"));
        db.exec(QStringLiteral("insert into t values (cast(?1 as text))"), {bytes});
        Statement st = db.prepare(QStringLiteral("select name from t"));
        JsonBuffer out;
        appendStatementJson(out, st);
        std::string text;
        out.copyTo(text);
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &err);
        QVERIFY2(err.error == QJsonParseError::NoError, text.c_str());
        QCOMPARE(doc.object().value(QStringLiteral("rows")).toArray().at(0).toArray().at(0).toString(), QString::fromUtf8(bytes));
    }

    // A computed quantity read as 3 and then 3.6 is a real number in both readers; the
    // fraction is not cut off because the first rows were whole.
    void computedQuantitiesKeepTheirFractions()
    {
        Database db(QStringLiteral(":memory:"));
        db.execScript(QStringLiteral("create table t (id integer primary key, q numeric);"
                                     "insert into t values (1, 2), (2, 3), (3, 1.2);"));
        const QString select = QStringLiteral("select id, q * 3 as total from t order by id");
        Statement read = db.prepare(select);
        const xh::DataSet ds = read.readAll();
        QCOMPARE(ds.columns.at(1).type, xh::ColumnType::Float);
        QCOMPARE(ds.rows.at(2).at(1).toDouble(), 3.6);
        QCOMPARE(ds.rows.at(0).at(1).toDouble(), 6.0);

        Statement streamed = db.prepare(select);
        JsonBuffer out;
        appendStatementJson(out, streamed);
        std::string text;
        out.copyTo(text);
        const QJsonObject got = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        QCOMPARE(got.value(QStringLiteral("columns")).toArray().at(1).toObject().value(QStringLiteral("type")).toString(),
                 xh::columnTypeName(xh::ColumnType::Float));
        QCOMPARE(got.value(QStringLiteral("rows")).toArray().at(2).toArray().at(1).toDouble(), 3.6);
    }

    void aFailingStatementLeavesNothingBehind()
    {
        Database db(QStringLiteral(":memory:"));
        db.execScript(QStringLiteral("create table t (a integer); insert into t values (1), (2), (3);"));
        // The third row fails (an integer overflow), after two were written.
        Statement st = db.prepare(QStringLiteral("select a, case when a = 3 then abs(-9223372036854775807 - 1) end from t order by a"));
        JsonBuffer out;
        out.append("{\"result\":", 10);
        QVERIFY_THROWS_EXCEPTION(DbError, appendStatementJson(out, st));
        std::string text;
        out.copyTo(text);
        QCOMPARE(QString::fromStdString(text), QStringLiteral("{\"result\":"));
    }

    void piecesOfLargeRepliesAreKeptInOrder()
    {
        JsonBuffer b;
        std::string expected;
        for (int i = 0; i < 200000; ++i) {
            const std::string part = std::to_string(i) + (i % 7 ? "," : ";");
            b.append(part);
            expected += part;
        }
        std::string got;
        b.copyTo(got);
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
        int pieces = 0;
        size_t largest = 0;
        b.forEachPiece([&](const char *, size_t n) {
            largest = std::max(largest, n);
            ++pieces;
            return true;
        });
        QVERIFY(pieces > 1);
        QVERIFY(largest <= (size_t(1) << 20));
        b.truncate(10);
        got.clear();
        b.copyTo(got);
        QCOMPARE(QString::fromStdString(got), QString::fromStdString(expected.substr(0, 10)));
    }

    // The large pieces of a buffer that is done with are written into by the next buffers
    // (memory the process holds already), never showing what they held, and no more than
    // kKeptPiecesMax of them are kept however many buffers end at once.
    void aDoneBuffersLargePiecesServeTheNext()
    {
        JsonBuffer::releaseKeptPieces();
        QCOMPARE(JsonBuffer::keptPieceBytes(), size_t(0));
        const auto fill = [](JsonBuffer &b, char tag, size_t bytes) {
            std::string expected;
            for (size_t i = 0; expected.size() < bytes; ++i) {
                const std::string part = tag + std::to_string(i) + ',';
                b.append(part);
                expected += part;
            }
            return expected;
        };
        const auto textOf = [](const JsonBuffer &b) {
            std::string text;
            b.copyTo(text);
            return text;
        };
        // The pieces that hold at least min bytes.
        const auto piecesOf = [](const JsonBuffer &b, size_t min) {
            std::vector<const char *> found;
            b.forEachPiece([&found, min](const char *p, size_t n) {
                if (n >= min)
                    found.push_back(p);
                return true;
            });
            return found;
        };
        const auto largePieces = [&piecesOf](const JsonBuffer &b) { return piecesOf(b, JsonBuffer::kKeptPieceMin); };

        std::vector<const char *> first, firstAll;
        {
            JsonBuffer a;
            fill(a, 'a', 3 << 20);
            first = largePieces(a);
            firstAll = piecesOf(a, 1);
            QVERIFY(first.size() >= 3);
        }
        const size_t kept = JsonBuffer::keptPieceBytes();
        QVERIFY(kept >= (size_t(2) << 20));
        QVERIFY(kept <= JsonBuffer::kKeptPiecesMax);

        JsonBuffer b;
        const std::string expected = fill(b, 'b', 3 << 20);
        QVERIFY(textOf(b) == expected);
        const std::vector<const char *> second = largePieces(b);
        QCOMPARE(second.size(), first.size());
        // Each written into a piece of the first (its last piece, little used, among them).
        for (const char *p : second)
            QVERIFY(std::find(firstAll.begin(), firstAll.end(), p) != firstAll.end());
        QCOMPARE(JsonBuffer::keptPieceBytes(), size_t(0));

        // Truncated: the pieces wholly beyond go back to be kept; what stays reads on.
        b.truncate(100);
        QVERIFY(JsonBuffer::keptPieceBytes() >= (size_t(2) << 20));
        b.append(std::string("tail"));
        QCOMPARE(QString::fromStdString(textOf(b)), QString::fromStdString(expected.substr(0, 100) + "tail"));

        {
            std::vector<JsonBuffer> many(8);
            for (JsonBuffer &m : many)
                fill(m, 'm', 3 << 20);
        }
        QVERIFY(JsonBuffer::keptPieceBytes() <= JsonBuffer::kKeptPiecesMax);
        QVERIFY(JsonBuffer::keptPieceBytes() >= JsonBuffer::kKeptPiecesMax / 2);
        JsonBuffer::releaseKeptPieces();
        QCOMPARE(JsonBuffer::keptPieceBytes(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(TstServerUnits)
#include "tst_server_units.moc"
