// What a quiet server hands back, through real HTTP on a real data folder: once its calls
// have been over for a while, the idle database connections beyond two are closed and the
// statements the books kept prepared on the others are finalized; the next posting prepares
// them again and books exactly what the same bill booked before. A server hosted in a
// process of other code (tests, benchmarks) leaves the process's allocator as it found it;
// one that owns its process (xhserver) sets it for large replies and trims it when quiet.
#include "stockcalls.h"

#include "core/catalog.h"

#include <QTest>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace stocktest;

extern "C" {
int mallopt(int param, int value) noexcept;
int malloc_trim(std::size_t pad) noexcept;
}

namespace {

int quietPreparedStatements(xh::server::Database &db)
{
    int n = 0;
    for (sqlite3_stmt *st = sqlite3_next_stmt(db.handle(), nullptr); st; st = sqlite3_next_stmt(db.handle(), st))
        ++n;
    return n;
}

long threadPageFaults()
{
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return r.ru_minflt;
}

// The pages a thread faults in while it allocates and writes a connection's page cache worth
// of pages (about 4.3 KB each, as SQLite's cache takes them one by one), then frees them;
// before that the thread leases a connection of the pool, or not.
long faultsOfAPageCache(xh::server::ConnectionPool *pool)
{
    long faults = -1;
    std::thread([&] {
        if (pool)
            pool->acquire();
        const long before = threadPageFaults();
        std::vector<char *> pages;
        for (int i = 0; i < 480; ++i) {
            pages.push_back(static_cast<char *>(std::malloc(4360)));
            volatile char *p = pages.back();
            for (int at = 0; at < 4360; at += 512)
                p[at] = char(i);
        }
        faults = threadPageFaults() - before;
        for (char *p : pages)
            std::free(p);
    }).join();
    return faults;
}

// The allocator's process-wide calls the server makes, counted (and passed on to the C
// library's own).
std::atomic<int> quietMalloptCalls{0};
std::atomic<int> quietTrimCalls{0};

} // namespace

extern "C" int mallopt(int param, int value) noexcept
{
    ++quietMalloptCalls;
    static const auto real = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "mallopt"));
    return real ? real(param, value) : 0;
}

extern "C" int malloc_trim(std::size_t pad) noexcept
{
    ++quietTrimCalls;
    static const auto real = reinterpret_cast<int (*)(std::size_t)>(dlsym(RTLD_NEXT, "malloc_trim"));
    return real ? real(pad) : 0;
}

class TstServerQuietMemory : public QObject {
    Q_OBJECT

private slots:
    void idleConnectionsCloseAndKeptStatementsComeBack()
    {
        TestServer srv;
        addStockFixture(srv);
        TestClient admin(srv.port());
        QCOMPARE(admin.login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        const auto post = [&](const char *qty) {
            const QString amt = QString::number(QByteArray(qty).toDouble() * 3.5);
            const HttpReply r = admin.call(QStringLiteral("AA_EditBill"),
                                           stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-02',1,1,4",
                                                        {stockLine(0, "storeid,goodsid,qty,price,amt", QStringLiteral("2,1,%1,3.5,%2").arg(QLatin1String(qty), amt)),
                                                         stockLine(0, "storeid,goodsid,qty,price,amt", "1,2,5,0.8,4")},
                                                        true)
                                               .params());
            if (!r.at(0).isEmpty() || r.at(1).toLongLong() <= 0)
                QTest::qFail(qPrintable(QStringLiteral("the posting was refused: %1").arg(r.at(0))), __FILE__, __LINE__);
            // What the bill booked: its movements and the stock after it.
            return srv.db()
                .scalar(QStringLiteral("select group_concat(m, ' ') || ' | ' || (select group_concat(goodsid || '/' || storeid || '=' || stock, ' ') "
                                       "from aa_partstore) from (select goodsid || '@' || storeid || ':' || qty || '*' || costprice || '=' || stockamt as m "
                                       "from st_move where billtable = 'st_inout' and billid = %1 order by moveid)")
                            .arg(r.at(1)))
                .toString();
        };
        QCOMPARE(admin.call(QStringLiteral("AA_EditBill"),
                            stockNewBill(0, "billdate,opid,billtype,inouttypeid", "'2026-05-01',1,0,1",
                                         {stockLine(0, "storeid,goodsid,qty,price,amt", "2,1,100,3.5,350"),
                                          stockLine(0, "storeid,goodsid,qty,price,amt", "1,2,500,0.8,400")},
                                         true)
                                .params())
                     .at(0),
                 QString());
        const QString first = post("10");
        QVERIFY(!first.isEmpty());

        // Five connections at once (as five calls would hold them), among them the one the
        // books kept their statements on.
        xh::server::ConnectionPool &pool = srv.server().catalog().pool(1);
        {
            std::vector<xh::server::ConnectionLease> leases;
            int withKept = 0;
            for (int i = 0; i < 5; ++i) {
                leases.push_back(pool.acquire());
                withKept += quietPreparedStatements(*leases.back()) > 0 ? 1 : 0;
            }
            QVERIFY(withKept >= 1);
        }
        QCOMPARE(pool.openConnections(), 5);
        // A call, then quiet: the server hands back.
        QCOMPARE(admin.call(QStringLiteral("XT_CheckSrvState"), QJsonArray{QString()}).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(pool.openConnections(), 2, 10000);
        {
            xh::server::ConnectionLease a = pool.acquire();
            xh::server::ConnectionLease b = pool.acquire();
            QCOMPARE(quietPreparedStatements(*a) + quietPreparedStatements(*b), 0);
        }
        QCOMPARE(pool.openConnections(), 2);

        // The same bill once more books the same, from the stock the first one left.
        const QString second = post("10");
        QCOMPARE(second.section(QLatin1String(" | "), 0, 0), first.section(QLatin1String(" | "), 0, 0));
        QCOMPARE(second.section(QLatin1String(" | "), 1), QStringLiteral("1/2=80 2/1=490"));
        QCOMPARE(first.section(QLatin1String(" | "), 1), QStringLiteral("1/2=90 2/1=495"));

        // A server hosted beside other code handed back without touching the allocator.
        QCOMPARE(quietMalloptCalls.load(), 0);
        QCOMPARE(quietTrimCalls.load(), 0);
    }

    // A thread's first lease of a connection takes the memory its calls work in at once, so
    // that the connection's page cache filling over the first calls asks the system for no
    // pages (a page fault each, costly on a virtual machine). A thread without a lease
    // shows what the same pages cost otherwise.
    void aThreadsFirstLeaseTakesItsWorkingMemory()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer's allocator stands in for the C library's pools here");
#endif
        TestServer srv;
        xh::server::ConnectionPool &pool = srv.server().catalog().pool(1);
        QVERIFY(faultsOfAPageCache(nullptr) >= 400);
        QCOMPARE(faultsOfAPageCache(&pool), 0);
    }

    // The server that owns its process (xhserver) sets the allocator for large replies and
    // trims the process's free memory when quiet.
    void anOwningServerTunesAndTrimsTheAllocator()
    {
        const int trimsBefore = quietTrimCalls;
        TestServer owning([](xh::server::ServerConfig &cfg) { cfg.ownsProcessMemory = true; });
        QVERIFY(quietMalloptCalls > 0);
        TestClient c(owning.port());
        QCOMPARE(c.login(1, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        QTRY_VERIFY_WITH_TIMEOUT(quietTrimCalls > trimsBefore, 10000);
    }
};

QTEST_GUILESS_MAIN(TstServerQuietMemory)
#include "tst_server_quietmemory.moc"
