// The router from an open item's source kind and id to the bill behind it: which window of
// the catalogue it asks for, in which mode and over which owner, and the message for kinds
// that name no bill or whose window is not there.
#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/bill/BillKinds.h"
#include "windowhost.h"

#include <QDialog>
#include <QTest>

using namespace xh::client;

namespace {

const QString SupplementaryTable = BillTables::Supplementary;

QStringList sourceTables()
{
    return {BillTables::Receipt, BillTables::Purchase, BillTables::Order, BillTables::Outsourcing, SupplementaryTable};
}

struct Opened {
    QString table;
    OpenMode mode;
    qint64 id;
    QWidget *owner;
};

} // namespace

class TstOpenSourceBill : public QObject {
    Q_OBJECT

    QList<Opened> opened;
    QStringList shown;
    std::unique_ptr<ScopedDialogAnswerer> answerer;

    // Each source table's window records what it is asked for, in either mode.
    void registerRecorders()
    {
        for (const QString &table : sourceTables())
            Forms().addOpener(table, {OpenMode::Edit, OpenMode::ViewOnly}, [this, table](const OpenRequest &q) {
                opened << Opened{table, q.mode, q.id, q.owner};
                return 1;
            });
    }

private slots:
    void init()
    {
        opened.clear();
        shown.clear();
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        registerRecorders();
    }

    void cleanup()
    {
        answerer.reset();
        for (const QString &table : sourceTables())
            Forms().remove(table);
        SetCurrentFormHost(nullptr);
    }

    // Receivable and payable kinds of one source open the same bill; every bill opens only to
    // look at it, the outsourcing bill too; kinds that name no source bill open nothing and
    // say so.
    void routesKindsToBills_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::newRow("0 advance receipt") << 0 << BillTables::Receipt;
        QTest::newRow("100 advance payment") << 100 << BillTables::Receipt;
        QTest::newRow("1 purchase") << 1 << BillTables::Purchase;
        QTest::newRow("101 purchase payable") << 101 << BillTables::Purchase;
        QTest::newRow("2 business order") << 2 << BillTables::Order;
        QTest::newRow("103 outsourcing") << 103 << BillTables::Outsourcing;
        QTest::newRow("19 opening receivable") << 19 << SupplementaryTable;
        QTest::newRow("20 other receivable") << 20 << SupplementaryTable;
        QTest::newRow("119 opening payable") << 119 << SupplementaryTable;
        QTest::newRow("120 other payable") << 120 << SupplementaryTable;
        QTest::newRow("3 none") << 3 << QString();
        QTest::newRow("102 none") << 102 << QString();
        QTest::newRow("-1 none") << -1 << QString();
        QTest::newRow("200 none") << 200 << QString();
    }
    void routesKindsToBills()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QWidget owner;
        OpenSourceBill(kind, 4711, &owner);
        if (table.isEmpty()) {
            QVERIFY(opened.isEmpty());
            QCOMPARE(shown, QStringList{QStringLiteral("业务明细不存在！")});
            return;
        }
        QVERIFY(shown.isEmpty());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].table, table);
        QCOMPARE(opened[0].mode, OpenMode::ViewOnly);
        QCOMPARE(opened[0].id, qint64(4711));
        QCOMPARE(opened[0].owner, &owner);
    }

    // Without an owner of the caller's the bill opens over the main window; a bill opened
    // there can route again from its own 业务明细, one modal window over the other.
    void ownerAndNesting()
    {
        xh::test::WindowHost host;
        SetCurrentFormHost(&host);
        bool overTheReceipt = false;
        Forms().addOpener(BillTables::Receipt, {OpenMode::ViewOnly}, [this, &overTheReceipt](const OpenRequest &q) {
            opened << Opened{BillTables::Receipt, q.mode, q.id, q.owner};
            QDialog receipt(q.owner);
            OpenSourceBill(2, 33, &receipt);
            overTheReceipt = opened.last().owner == &receipt;
            opened << Opened{QStringLiteral("closed"), q.mode, q.id, nullptr};
            return 0;
        });
        OpenSourceBill(100, 9);
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened[0].table, BillTables::Receipt);
        QCOMPARE(opened[0].owner, &host.window);
        QCOMPARE(opened[1].table, BillTables::Order);
        QCOMPARE(opened[1].id, qint64(33));
        QVERIFY(overTheReceipt);
        QCOMPARE(opened[2].table, QStringLiteral("closed"));
        QVERIFY(shown.isEmpty());
    }

    // A listed kind whose window is not registered, or whose catalogue row says its window is
    // still to come, opens nothing and says the source bill is not there. (Last: the catalogue of
    // the process keeps the row.)
    void missingWindowSaysSo()
    {
        Forms().remove(SupplementaryTable);
        OpenSourceBill(19, 5);
        OpenSourceBill(120, 6);
        QVERIFY(opened.isEmpty());
        QCOMPARE(shown, QStringList(2, QStringLiteral("业务明细不存在！")));

        shown.clear();
        BillKind later;
        later.table = SupplementaryTable;
        later.module = 3;
        later.kind = 5;
        later.caption = QStringLiteral("补充应收应付单");
        later.noWindowYet = QStringLiteral("补充应收应付的窗口尚未提供");
        FormRegistry scratch;
        RegisterBillKind(scratch, later);
        registerRecorders();
        OpenSourceBill(20, 7);
        QVERIFY(opened.isEmpty());
        QCOMPARE(shown, QStringList{QStringLiteral("业务明细不存在！")});
    }
};

QTEST_MAIN(TstOpenSourceBill)
#include "tst_opensourcebill.moc"
