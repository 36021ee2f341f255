// The audit of a receipt (收款单, AA_EditBill 3/0) of 1,000 lines over 1,000 open items through
// the server (the list's 审核 over HTTP: rights, state, the save rules again, the posting with
// its settlements, the account movement, the partner's ar/ap/balance, the log) against the same
// settlement written as set-based SQL straight on a copy of the same database, in one run, the
// server, the client and the raw SQL pinned to one processor (bench/tools/benchcore.h:
// XH_BENCH_CORE chooses it). Prints the medians and their ratio; both sides must leave the same
// books. The server listens on a free loopback port (printed), or on XH_BENCH_PORT when set. Not
// part of the test command: run build/bench/charge_audit/bench_charge_audit.
#include "benchclient.h"
#include "benchcore.h"
#include "benchrawdb.h"
#include "benchtiming.h"
#include "testserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

using namespace xh::test;

namespace {
constexpr int Lines = 1000;   // lines of a receipt, each an open item of its own
constexpr int Bills = 11;     // receipts measured on each side
constexpr int WarmUpBills = 1; // audited first on both sides, unmeasured
constexpr int Company = 9001;
constexpr int Account = 9001;

#define UNITS(x) "cast(round(" x " * 10000) as integer)"

// The audit of a receipt as set-based SQL: the bill's state and posting record, every item's
// referamt raised by its lines in one statement, one settlement row per line, the account's
// movement of 实收, the partner's ar, ap and balance, the log.
QString rawAudit(qint64 id)
{
    return QStringLiteral(
               "begin immediate;"
               "update ac_charge set billstate=1, empid=1, empdate=datetime('now') where chargeid=%1;"
               "insert into xt_posting (billtable, billid, billcode, opid, postdate) select 'ac_charge', chargeid, billcode, 1, datetime('now') "
               "from ac_charge where chargeid=%1;"
               "update ac_counteract set referamt = (" UNITS("referamt") " + d.u) / 10000.0 from (select counteractid, sum(" UNITS("amt") ") as u "
               "from ac_chargedetail where chargeid=%1 group by counteractid) d where ac_counteract.counteractid = d.counteractid;"
               "insert into ac_settle (counteractid, amt, billtable, billid, billcode, billdetailid, empdate) select d.counteractid, d.amt, "
               "'ac_charge', a.chargeid, a.billcode, d.chargedetailid, datetime('now') from ac_chargedetail d join ac_charge a on a.chargeid = d.chargeid "
               "where d.chargeid=%1;"
               "insert into ac_accountmove (chargeaccountid, amt, billtable, billid, billcode, billdate, empdate) select chargeaccountid, factaramt, "
               "'ac_charge', chargeid, billcode, billdate, datetime('now') from ac_charge where chargeid=%1;"
               "update aa_company set "
               "ar = coalesce((select sum(" UNITS("totalamt") " - " UNITS("referamt") ") from ac_counteract x where x.companyid = aa_company.companyid "
               "and x.billtype = 0), 0) / 10000.0, "
               "ap = coalesce((select sum(" UNITS("totalamt") " - " UNITS("referamt") ") from ac_counteract x where x.companyid = aa_company.companyid "
               "and x.billtype = 1), 0) / 10000.0, "
               "balance = coalesce((select sum(case x.chargetype when 100 then 1 else -1 end * (" UNITS("totalamt") " - " UNITS("referamt") ")) "
               "from ac_counteract x where x.companyid = aa_company.companyid and x.chargetype in (0, 100)), 0) / 10000.0 "
               "where companyid = (select companyid from ac_charge where chargeid=%1);"
               "insert into aa_oplog (billid, logflag, opid, opdate, opcontent) select chargeid, 5, 1, datetime('now'), '审核单据：' || billcode "
               "from ac_charge where chargeid=%1;"
               "commit;")
        .arg(id);
}

// What both sides must leave alike.
const QString StateSql = QStringLiteral(
    "select (select count(*) || '/' || sum(" UNITS("referamt") ") from ac_counteract) || ' ' || (select count(*) || '/' || sum(" UNITS("amt")
    ") from ac_settle) || ' ' || (select count(*) || '/' || sum(" UNITS("amt") ") from ac_accountmove) || ' ' || "
    "(select " UNITS("ar") " || '/' || " UNITS("balance") " from aa_company where companyid=9001) || ' ' || "
    "(select count(*) from ac_charge where billstate=1)");
} // namespace

int main(int argc, char **argv)
{
    const int core = xh::bench::PinBench();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    xh::bench::SetUpBenchServer(argc, argv);
    TestServer srv;
    out << "server on 127.0.0.1:" << srv.port() << "; server, client and raw SQL on processor " << core
        << " (XH_BENCH_CORE); load " << xh::bench::LoadAverage() << Qt::endl;
    auto &db = srv.db();
    const int bills = WarmUpBills + Bills;
    // The customer's receivables (written straight: the bench measures their settlement), 100
    // each, and the receipts, unaudited: each of Lines lines settling 60 of an item of its own.
    db.execScript(QStringLiteral(
                      "insert into aa_company (companyid, tablecode, name, customer) values (%1, 'KH9001', '客户', 1);"
                      "insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (%2, 'ZH9001', '现金');"
                      "with recursive n(i) as (select 1 union all select i+1 from n where i < %3) "
                      "insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, "
                      "billtable, billid) select i, %1, 0, 2, i, printf('YW%08d', i), '2026-05-01', 100, 0, 'ss_service', i from n;"
                      "update aa_company set ar = %3 * 100 where companyid = %1;"
                      "with recursive n(i) as (select 1 union all select i+1 from n where i < %4) "
                      "insert into ac_charge (chargeid, billcode, billtype, chargetype, billstate, billdate, opid, companyid, aramt, discamt, factaramt, "
                      "chargeaccountid) select i, printf('SK2026050%05d', i), 0, 0, 0, '2026-05-01', 1, %1, %5 * 60, 0, %5 * 60, %2 from n;"
                      "with recursive n(i) as (select 0 union all select i+1 from n where i < %3 - 1) "
                      "insert into ac_chargedetail (chargeid, counteractid, amt) select 1 + i / %5, 1 + i, 60 from n;")
                      .arg(Company)
                      .arg(Account)
                      .arg(bills * Lines)
                      .arg(bills)
                      .arg(Lines));
    out << bills << " receipts of " << Lines << " lines over " << bills * Lines << " open items\n";

    // The raw side works on a copy of the same database, taken before any audit.
    const QString copy = QDir(srv.dataDir()).filePath(QStringLiteral("raw.db"));
    sqlite3 *raw = xh::bench::OpenRawCopy(srv, copy);

    TestClient login(srv.port());
    if (login.login(srv.demo().adminStaffId, AdminPassword).at(0) != QLatin1String("0")) {
        out << "login failed\n";
        return 1;
    }
    xh::bench::RawClient client(srv.port(), login.sessionId());
    const QString me = QString::number(srv.demo().adminStaffId);
    const auto auditThroughServer = [&](int b) {
        QElapsedTimer t;
        t.start();
        const QJsonArray reply =
            client.result(QStringLiteral("AA_EditBill"),
                          QJsonArray{TestClient::texts({"3", "0", "0", QString::number(b), "chargeid", "", "", me, "1", "0", "0"}), QJsonValue(),
                                     QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()})
                .toArray();
        const double ms = xh::bench::MsSince(t);
        if (!reply.at(0).toString().isEmpty())
            qFatal("audit refused: %s", qPrintable(reply.at(0).toString()));
        return ms;
    };
    const auto auditInRawSql = [&](int b) {
        QElapsedTimer t;
        t.start();
        xh::bench::RawExec(raw, rawAudit(b));
        return xh::bench::MsSince(t);
    };
    for (int b = 1; b <= WarmUpBills; ++b) {
        auditThroughServer(b);
        auditInRawSql(b);
    }
    QList<double> viaServer, viaRaw;
    // The two sides take turns to go first, so that neither always finds the caches warm.
    for (int b = WarmUpBills + 1; b <= bills; ++b) {
        if (b % 2) {
            viaServer << auditThroughServer(b);
            viaRaw << auditInRawSql(b);
        } else {
            viaRaw << auditInRawSql(b);
            viaServer << auditThroughServer(b);
        }
    }
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw, StateSql.toUtf8().constData(), -1, &st, nullptr);
    sqlite3_step(st);
    const QString rawState = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    const QString serverState = db.scalar(StateSql).toString();
    if (rawState != serverState)
        qFatal("the raw SQL did other work: %s vs %s", qPrintable(rawState), qPrintable(serverState));
    const double server = xh::bench::Median(viaServer), rawMs = xh::bench::Median(viaRaw);
    out << QStringLiteral("audit of a receipt of %1 lines, medians of %2: server (list 审核 over HTTP) %3 ms, set-based SQL %4 ms, "
                          "ratio %5 (best: %6 ms / %7 ms)\n")
               .arg(Lines)
               .arg(Bills)
               .arg(server, 0, 'f', 2)
               .arg(rawMs, 0, 'f', 2)
               .arg(server / rawMs, 0, 'f', 2)
               .arg(*std::min_element(viaServer.begin(), viaServer.end()), 0, 'f', 2)
               .arg(*std::min_element(viaRaw.begin(), viaRaw.end()), 0, 'f', 2);
    // The way back: unaudit through the server.
    QList<double> unaudit;
    for (int b = bills; b > WarmUpBills; --b) {
        QElapsedTimer t;
        t.start();
        const QJsonArray reply =
            client.result(QStringLiteral("AA_NoPassDelBill"), QJsonArray{TestClient::texts({"3", "0", "0", QString::number(b), me})}).toArray();
        unaudit << xh::bench::MsSince(t);
        if (!reply.at(0).toString().isEmpty())
            qFatal("unaudit refused: %s", qPrintable(reply.at(0).toString()));
    }
    out << QStringLiteral("(unaudit of a %1-line receipt through the server: median %2 ms)\n").arg(Lines).arg(xh::bench::Median(unaudit), 0, 'f', 2);
    sqlite3_close(raw);
    QFile::remove(copy);
    return 0;
}
