// Keys and codes are never given twice, over real HTTP and over the schema: every table of a
// bill, of its lines and of the books' rows takes its keys from a sequence that never goes back
// (a key deleted stays used); a bill of every kind saved, deleted and followed by the next gets a
// new id, new line ids and a new code of its series; an open item's id is not given again after
// its bill is unaudited, so that a saved line naming it is refused at its audit instead of
// settling another document. An account set of an earlier version keeps its ids and gets the
// sequences when it opens.
#include "billsamples.h"

#include "bills/registries.h"
#include "methods/serversetup.h"

#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace xh::test;

class TstServerBillKeys : public QObject, public BillSamples {
    Q_OBJECT

private slots:
    void init()
    {
        start();
        seedSamples();
    }
    void cleanup() { stop(); }

    // The walk over the schema: every table that holds bills, their lines or what the books
    // post takes its keys from a sequence that never gives a deleted key again.
    void everyBillLineAndBooksTableHasItsSequence()
    {
        auto setup = xh::server::standardServerSetup();
        QStringList tables = setup.registries->bills.billTables();
        tables << QStringLiteral("ac_counteract") << QStringLiteral("ac_settle") << QStringLiteral("ac_accountmove") << QStringLiteral("st_move")
               << QStringLiteral("xt_posting");
        QVERIFY(tables.contains(QStringLiteral("ss_servicedetail")) && tables.contains(QStringLiteral("ac_dispatchdetail")));
        static const QRegularExpression sequence(QStringLiteral("integer\\s+primary\\s+key\\s+autoincrement"), QRegularExpression::CaseInsensitiveOption);
        for (const QString &t : tables) {
            const QString sql = text(QStringLiteral("select sql from sqlite_master where type='table' and name='%1'").arg(t));
            QVERIFY2(sequence.match(sql).hasMatch(), qPrintable(t + QStringLiteral(": ") + sql));
        }
    }

    // Each kind: a bill saved and deleted, then the next one: a new id, new line ids and a code
    // of its series the deleted bill did not have.
    void aDeletedBillsKeysAndCodeAreNotGivenAgain()
    {
        for (const KeyedKind &k : keyedKinds()) {
            const QString name = QString::fromUtf8(k.name);
            const int first = saved(save(k), name);
            const QString code = text(QStringLiteral("select billcode from %1 where %2=%3").arg(QLatin1String(k.table), QLatin1String(k.key)).arg(first));
            const QString lines = QLatin1String(k.lines);
            const int firstLine = lines.isEmpty() ? 0
                                                  : number(QStringLiteral("select max(%1) from %2 where %3=%4")
                                                               .arg(QLatin1String(k.lineKey), lines, QLatin1String(k.key))
                                                               .arg(first));
            const HttpReply gone = remove(k, first);
            QVERIFY2(gone.status == 200 && gone.at(0).isEmpty(), qPrintable(name + QStringLiteral(" 删除: ") + gone.at(0) + gone.error()));
            const int next = saved(save(k), name);
            QVERIFY2(next > first, qPrintable(QStringLiteral("%1: id %2 after %3").arg(name).arg(next).arg(first)));
            const QString nextCode = text(QStringLiteral("select billcode from %1 where %2=%3").arg(QLatin1String(k.table), QLatin1String(k.key)).arg(next));
            QVERIFY2(!code.isEmpty() && nextCode != code, qPrintable(QStringLiteral("%1: code %2 after %3").arg(name, nextCode, code)));
            if (!lines.isEmpty()) {
                const int nextLine = number(QStringLiteral("select min(%1) from %2 where %3=%4").arg(QLatin1String(k.lineKey), lines, QLatin1String(k.key)).arg(next));
                QVERIFY2(nextLine > firstLine, qPrintable(QStringLiteral("%1: line %2 after %3").arg(name).arg(nextLine).arg(firstLine)));
            }
        }
    }

    // A payment saved with a line naming the payable of a purchase; the purchase unaudited (its
    // item gone) and another one audited: the new item has a new id, and the payment's audit is
    // refused instead of settling the other purchase.
    void aLineNamingAnItemThatIsGoneIsRefusedAtTheAudit()
    {
        const int purchase = purchasePayable(77, QStringLiteral("60"));
        const int bill = number(QStringLiteral("select billid from ac_counteract where counteractid=%1").arg(purchase));
        const HttpReply pay = admin->call(QStringLiteral("AA_EditBill"),
                                          {arr({"3", "1", "1", "0", "chargeid", "billtype,chargetype,billdate,apamt,discamt,factapamt,opid,companyid,chargeaccountid",
                                                "1,2,'2026-12-15',60,0,60,1,77,71", "1", "0", "0", "1"}),
                                           arr({"1"}), arr({"counteractid,amt", QStringLiteral("%1,60").arg(purchase), "chargedetailid=0", "", "chargedetailid"}),
                                           arr({"0"}), null(), arr({"0"}), null()});
        const int payment = saved(pay, QStringLiteral("payment"));
        QCOMPARE(admin->call(QStringLiteral("AA_NoPassDelBill"), QJsonArray{QJsonValue(arr({"0", "0", "1", QString::number(bill), "1"}))}).at(0), QString());
        const int other = purchasePayable(77, QStringLiteral("60"));
        QVERIFY2(other > purchase, qPrintable(QStringLiteral("item %1 after %2").arg(other).arg(purchase)));
        const QString before = everyRow();
        const HttpReply audit = admin->call(QStringLiteral("AA_EditBill"), {arr({"3", "1", "0", QString::number(payment), "chargeid", "", "", "1", "1", "0", "0"}),
                                                                            null(), null(), null(), null(), null(), null()});
        QCOMPARE(audit.at(0), QStringLiteral("明细第1行的未结应付款不存在或已被删除（ID：%1）！").arg(purchase));
        QCOMPARE(everyRow(), before);
    }

    // An account set of an earlier version: the tables without their sequences, the highest
    // bill deleted. Opened, every id is kept and the next bill takes a key above every key the
    // tables hold; from then on a deleted key stays used.
    void anEarlierAccountSetKeepsItsIds()
    {
        const QList<KeyedKind> kinds = keyedKinds();
        const KeyedKind &inout = kinds.first();
        const int a = saved(save(inout), QStringLiteral("a")), b = saved(save(inout), QStringLiteral("b"));
        const QString kept = rowsOf(QStringLiteral("st_inout")) + rowsOf(QStringLiteral("st_inoutdetail")) + rowsOf(QStringLiteral("ac_counteract"));
        srv->restart({}, [](const QString &dataDir) {
            xh::server::Database file(dataDir + QStringLiteral("/accountset1.db"));
            // The views name the tables; the server makes them again when it opens the file.
            for (const QVariantList &v : file.query(QStringLiteral("select name from sqlite_master where type='view'")).rows)
                file.execScript(QStringLiteral("drop view %1").arg(v.value(0).toString()));
            // The tables as an earlier version made them: no sequence of their own.
            for (const char *t : {"st_inout", "st_inoutdetail", "ac_counteract"}) {
                const QString table = QLatin1String(t);
                QString sql = file.scalar(QStringLiteral("select sql from sqlite_master where type='table' and name=?1"), {table}).toString();
                sql.replace(QRegularExpression(QStringLiteral("\\s+autoincrement"), QRegularExpression::CaseInsensitiveOption), QString());
                sql.replace(QRegularExpression(QStringLiteral("^create table (if not exists )?") + table, QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("create table old_") + table);
                file.execScript(sql);
                file.execScript(QStringLiteral("insert into old_%1 select * from %1; drop table %1; alter table old_%1 rename to %1;").arg(table));
            }
            file.execScript(QStringLiteral("delete from sqlite_sequence where name in ('st_inout', 'st_inoutdetail', 'ac_counteract'); PRAGMA user_version=0;"));
        });
        admin = std::make_unique<TestClient>(srv->port());
        QCOMPARE(admin->login(1, AdminPassword).at(0), QStringLiteral("0"));
        QCOMPARE(rowsOf(QStringLiteral("st_inout")) + rowsOf(QStringLiteral("st_inoutdetail")) + rowsOf(QStringLiteral("ac_counteract")), kept);
        QVERIFY(text(QStringLiteral("select sql from sqlite_master where name='st_inout'")).contains(QStringLiteral("autoincrement"), Qt::CaseInsensitive));
        QCOMPARE(remove(inout, b).at(0), QString());
        const int c = saved(save(inout), QStringLiteral("c"));
        QVERIFY2(c > b && b > a, qPrintable(QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(c)));
    }
};

QTEST_GUILESS_MAIN(TstServerBillKeys)
#include "tst_server_billkeys.moc"
