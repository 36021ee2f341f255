// What the whole client opens by name, as xhclient registers it (RegisterApplicationForms)
// over a real server holding one bill of every kind: the catalogue holds every kind under its
// save method, module and kind, with its table and key; every kind opens a bill of its own
// view-only by its id (BillKind::open) and the window shows that bill, the kinds that share a
// table too; a kind registered without a window is one the catalogue declares as having none
// yet (and this test names those, so that the windows to come must fill them in); the master
// records open by id in their editors, and the pickers one subsystem offers another are there.
#include "dictionaryfixture.h"
#include "liveinputs.h"
#include "modal.h"

#include "client/app/Forms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/bill/BillKinds.h"
#include "client/orders/queries/Ss_chargedetail1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

namespace {

// The fixture's bill of each kind: its kind, id and code, and the columns beyond its key and
// code it is stored with (on the demo's partners, staff and warehouses).
struct FixtureBill {
    BillKindKey kind;
    qint64 id;
    const char *code;
    const char *columns;
    const char *values;
};
constexpr BillMethod So = BillMethod::SoEditBill;
constexpr BillMethod Aa = BillMethod::EditBill;
const FixtureBill fixtureBills[] = {
    {{So, 0, 0}, 9901, "CAT-YW-9901", "billstate, billdate, opid, customerid", "1, '2026-05-02', 1, 1"},
    {{So, 0, 2}, 9902, "CAT-BJ-9902", "billstate, billdate, opid, customerid", "0, '2026-05-02', 1, 1"},
    {{So, 0, 1}, 9903, "CAT-WX-9903", "billdate, opid, providerid", "'2026-05-02 10:00:00', 1, 8"},
    {{Aa, 0, 0}, 9904, "CAT-CD-9904", "billdate, opid, providerid", "'2026-05-02', 1, 7"},
    {{Aa, 0, 1}, 9905, "CAT-CG-9905", "billtype, billdate, opid, providerid", "0, '2026-05-02', 1, 7"},
    {{Aa, 2, 0}, 9906, "CAT-CR-9906", "billtype, billdate, opid", "0, '2026-05-02', 1"},
    {{Aa, 2, 1}, 9907, "CAT-DB-9907", "billdate, opid, outstoreid, instoreid", "'2026-05-02', 1, 1, 2"},
    {{Aa, 2, 2}, 9908, "CAT-PD-9908", "billdate, opid, storeid", "'2026-05-02', 1, 1"},
    {{Aa, 2, 5}, 9909, "CAT-TJ-9909", "billdate, opid", "'2026-05-02', 1"},
    {{Aa, 3, 0}, 9910, "CAT-SK-9910", "billtype, chargetype, billstate, billdate, opid, companyid, referbilltype, referbillid",
     "0, 0, 1, '2026-05-02', 1, 1, 2, 9901"},
    {{Aa, 3, 8}, 9911, "CAT-JK-9911", "billtype, billdate, opid, salesmanid, chargeaccountid, lamt", "1, '2026-05-02', 1, 2, 1, 100"},
    {{Aa, 3, 5}, 9912, "CAT-BC-9912", "chargetype, billdate, opid, companyid, amt", "19, '2026-05-02', 1, 1, 100"},
    {{Aa, 3, 4}, 9913, "CAT-ZZ-9913", "billstate, billdate, opid, outchargeaccountid, inchargeaccountid, amt", "1, '2026-05-02', 1, 2, 1, 50"},
    {{Aa, 3, 2}, 9914, "CAT-SR-9914", "billtype, billstate, billdate, opid, chargeaccountid, amt", "0, 0, '2026-05-02', 1, 1, 0"},
    {{Aa, 3, 7}, 9915, "CAT-DC-9915", "billstate, billdate, opid, companyid, amt", "1, '2026-05-02', 1, 1, 0"},
    // The second kind of a shared table: a payment to a supplier, an expense.
    {{Aa, 3, 1}, 9916, "CAT-FK-9916", "billtype, chargetype, billstate, billdate, opid, companyid", "1, 2, 1, '2026-05-02', 1, 7"},
    {{Aa, 3, 3}, 9917, "CAT-FY-9917", "billtype, billstate, billdate, opid, chargeaccountid, amt", "1, 0, '2026-05-02', 1, 1, 0"},
};

// The fixture's bill of a kind; nullptr when it holds none.
const FixtureBill *fixtureBillOf(const BillKind &kind)
{
    for (const FixtureBill &b : fixtureBills)
        if (b.kind == kind.key())
            return &b;
    return nullptr;
}

// A kind's name in messages and data rows: "ac_charge 3/1".
QString kindName(const BillKind &kind)
{
    return QStringLiteral("%1 %2/%3").arg(kind.table).arg(kind.module).arg(kind.kind);
}

// The kinds whose window is still to come. A kind leaves this list when its window is
// registered.
const QStringList withoutWindowYet = {};

// Every text a window shows: its title, its boxes, labels and table cells.
QStringList shownTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (const QLineEdit *e : window->findChildren<QLineEdit *>())
        texts << e->text();
    for (const QComboBox *b : window->findChildren<QComboBox *>())
        texts << b->currentText();
    for (const QLabel *l : window->findChildren<QLabel *>())
        texts << l->text();
    for (const QTableWidget *t : window->findChildren<QTableWidget *>())
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (const QTableWidgetItem *item = t->item(r, c))
                    texts << item->text();
    return texts;
}

// How many windows opened modally and what the first showed; each is closed as soon as it
// was seen.
struct Opened {
    int windows = 0;
    QStringList texts;
};

template <class Open>
Opened openWatched(Open open)
{
    Opened seen;
    xh::test::ModalWatch<QWidget> watch([&seen](QWidget *window) {
        ++seen.windows;
        seen.texts = shownTexts(window);
        window->close();
    });
    open();
    return seen;
}

} // namespace

class TstCatalogue : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    QStringList boxes;

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        RegisterApplicationForms(Forms());
        // One bill of every kind the fixture knows, stored under its kind's key.
        for (const FixtureBill &b : fixtureBills) {
            const BillKind *kind = BillKinds().find(b.kind);
            QVERIFY2(kind, b.code);
            f->db().exec(QStringLiteral("insert into %1 (%2, billcode, %3) values (%4, '%5', %6)")
                             .arg(kind->table, kind->headerKey, QLatin1String(b.columns))
                             .arg(b.id)
                             .arg(QLatin1String(b.code), QLatin1String(b.values)));
        }
        f->db().exec(QStringLiteral("insert into aa_goods (goodsid, tablecode, name, goodsflag) values (9950, 'CP9950', '目录产品', 2)"));
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        boxes.clear();
        setDialogAnswerer([this](const DialogRequest &r) {
            boxes << r.text;
            return false;
        });
    }
    void cleanup() { setDialogAnswerer({}); }

    // Every kind the client knows, once, under the method, module and kind its saves and list
    // actions send, with its table and key.
    void theCatalogueHoldsEveryKind()
    {
        const struct {
            const char *table;
            BillMethod method;
            int module;
            int kind;
            const char *key;
        } expected[] = {
            {"ss_service", BillMethod::SoEditBill, 0, 0, "serviceid"}, {"ss_quote", BillMethod::SoEditBill, 0, 2, "quoteid"},
            {"ot_out", BillMethod::SoEditBill, 0, 1, "outid"},         {"pp_order", BillMethod::EditBill, 0, 0, "orderid"},
            {"pp_purchase", BillMethod::EditBill, 0, 1, "purchaseid"}, {"st_inout", BillMethod::EditBill, 2, 0, "inoutid"},
            {"st_allot", BillMethod::EditBill, 2, 1, "allotid"},       {"st_bal", BillMethod::EditBill, 2, 2, "balid"},
            {"st_adjust", BillMethod::EditBill, 2, 5, "adjustid"},     {"ac_charge", BillMethod::EditBill, 3, 0, "chargeid"},
            {"ac_loan", BillMethod::EditBill, 3, 8, "loanid"},         {"ac_rebate", BillMethod::EditBill, 3, 5, "rebateid"},
            {"ac_bankmove", BillMethod::EditBill, 3, 4, "bankmoveid"}, {"ac_cash", BillMethod::EditBill, 3, 2, "cashid"},
            {"ac_income", BillMethod::EditBill, 3, 7, "incomeid"},     {"ac_charge", BillMethod::EditBill, 3, 1, "chargeid"},
            {"ac_cash", BillMethod::EditBill, 3, 3, "cashid"},
        };
        QStringList registered;
        for (const BillKind *k : BillKinds().kinds())
            registered << kindName(*k);
        QStringList kinds;
        for (const auto &e : expected) {
            const BillKind *k = BillKinds().find({e.method, e.module, e.kind});
            QVERIFY2(k, e.table);
            kinds << kindName(*k);
            QCOMPARE(k->table, QString::fromLatin1(e.table));
            QCOMPARE(k->method, e.method);
            QCOMPARE(k->module, e.module);
            QCOMPARE(k->kind, e.kind);
            QCOMPARE(k->headerKey, QString::fromLatin1(e.key));
            QVERIFY(BillKinds().ofTable(k->table).contains(k));
        }
        registered.sort();
        kinds.sort();
        QCOMPARE(registered, kinds);
        // The second kind of a table is there beside the first.
        QCOMPARE(BillKinds().ofTable(QStringLiteral("ac_charge")).size(), 2);
        QCOMPARE(BillKinds().ofTable(QStringLiteral("ac_cash")).size(), 2);
    }

    void everyKindOpensItsBillViewOnly_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("code");
        for (const BillKind *k : BillKinds().kinds()) {
            const FixtureBill *bill = fixtureBillOf(*k);
            // A kind the fixture holds no bill of fails here: every kind must be walked.
            QTest::newRow(qPrintable(kindName(*k))) << int(k->method) << k->module << k->kind << (bill ? bill->id : qint64(0))
                                                    << (bill ? QString::fromLatin1(bill->code) : QString());
        }
    }
    void everyKindOpensItsBillViewOnly()
    {
        QFETCH(int, method);
        QFETCH(int, module);
        QFETCH(int, kind);
        QFETCH(qint64, id);
        QFETCH(QString, code);
        QVERIFY2(id != 0, "the fixture holds no bill of this kind");
        const BillKind &billKind = *BillKinds().find({BillMethod(method), module, kind});
        const QString table = billKind.table;
        if (withoutWindowYet.contains(table)) {
            // Declared, and nothing opens it.
            QVERIFY2(!billKind.noWindowYet.isEmpty(), "a kind without a window must say why");
            QVERIFY(!billKind.opens(OpenMode::ViewOnly));
            const Opened seen = openWatched([&] { QCOMPARE(billKind.open(nullptr, id, OpenMode::ViewOnly), 0); });
            QCOMPARE(seen.windows, 0);
            return;
        }
        QVERIFY2(billKind.noWindowYet.isEmpty(), "a kind whose window is registered still says it has none");
        QVERIFY2(billKind.opens(OpenMode::ViewOnly), "the kind is registered without a window");
        const Opened seen = openWatched([&] { QCOMPARE(billKind.open(nullptr, id, OpenMode::ViewOnly), 0); });
        QCOMPARE(seen.windows, 1);
        QVERIFY2(seen.texts.contains(code), qPrintable(kindName(billKind) + QStringLiteral(" showed no ") + code));
        QCOMPARE(boxes, QStringList());
        // By its table, the window of the table shows the same bill.
        const Opened byTable = openWatched([&] { QCOMPARE(OpenBill(table, nullptr, id, OpenMode::ViewOnly), 0); });
        QCOMPARE(byTable.windows, 1);
        QCOMPARE(byTable.texts, seen.texts);
    }

    void everyKindsViewerChangesNothing_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("id");
        for (const BillKind *k : BillKinds().kinds())
            if (const FixtureBill *bill = fixtureBillOf(*k); bill && k->opens(OpenMode::ViewOnly))
                QTest::newRow(qPrintable(kindName(*k))) << int(k->method) << k->module << k->kind << bill->id;
    }
    // A bill of every kind opened to be looked at (a report's drill-down, an open item's
    // source) lets nothing be changed: no field takes typing or a choice, no button but 退出
    // acts, no line is typed into, added or deleted. Opened to be changed, a pending bill still
    // offers its fields.
    void everyKindsViewerChangesNothing()
    {
        QFETCH(int, method);
        QFETCH(int, module);
        QFETCH(int, kind);
        QFETCH(qint64, id);
        const BillKind &billKind = *BillKinds().find({BillMethod(method), module, kind});
        const auto liveIn = [&](OpenMode mode) {
            QStringList live;
            xh::test::ModalWatch<QWidget> watch([&live](QWidget *window) {
                live = xh::test::changeableInputs(window);
                window->close();
            });
            billKind.open(nullptr, id, mode);
            return live;
        };
        if (billKind.opens(OpenMode::Edit)) {
            const QString state = QStringLiteral("select coalesce(billstate, 0) from %1 where %2 = %3").arg(billKind.table, billKind.headerKey).arg(id);
            if (f->db().scalar(state).toInt() == 0)
                QVERIFY2(!liveIn(OpenMode::Edit).isEmpty(), "the editor of a pending bill offers nothing to change");
        }
        QCOMPARE(liveIn(OpenMode::ViewOnly), QStringList());
        QCOMPARE(boxes, QStringList());
    }

    // The kinds without a window are exactly the ones declared.
    void kindsWithoutWindowAreDeclared()
    {
        QStringList declared;
        for (const BillKind *k : BillKinds().kinds()) {
            if (!k->noWindowYet.isEmpty())
                declared << k->table;
            QCOMPARE(k->opens(OpenMode::ViewOnly), k->noWindowYet.isEmpty());
        }
        QCOMPARE(declared, withoutWindowYet);
    }

    // 收款明细 of a business order: 单据 opens the audited receipt that settled the order in the
    // receipt's editor to view (单据明细), its 保存, 审核 and 自动分配 off.
    void theOrdersReceiptsOpenTheReceiptToView()
    {
        TForm_SS_ChargeDetail1 receipts;
        receipts.ServiceId = 9901;
        receipts.show();
        QVERIFY(receipts.SpeedButton1->isEnabled());
        QVERIFY(receipts.listRowCount() >= 1);
        QCOMPARE(receipts.fieldText(0, QStringLiteral("billcode")), QStringLiteral("CAT-SK-9910"));
        QString title;
        QStringList buttons;
        xh::test::ModalWatch<QWidget> watch([&](QWidget *window) {
            title = window->windowTitle();
            for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn5"})
                if (const QWidget *b = window->findChild<QWidget *>(QLatin1String(name)))
                    buttons << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(b->isEnabled() ? "on" : "off");
            window->close();
        });
        receipts.SpeedButton1->click();
        QCOMPARE(title, QStringLiteral("单据明细"));
        QCOMPARE(buttons, (QStringList{"BitBtn1 off", "BitBtn2 off", "BitBtn5 off"}));
    }

    // The master records other windows open by id, each in its editor showing its code.
    void masterRecordsOpenById_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("code");
        QTest::newRow("customer") << Openable::Customer << qint64(1) << "KH0001";
        QTest::newRow("supplier") << Openable::Supplier << qint64(7) << "GY0001";
        QTest::newRow("product") << Openable::Product << qint64(9950) << "CP9950";
        QTest::newRow("staff") << Openable::Staff << qint64(2) << "002";
    }
    void masterRecordsOpenById()
    {
        QFETCH(QString, name);
        QFETCH(qint64, id);
        QFETCH(QString, code);
        QVERIFY(Forms().opens(name, OpenMode::New));
        QVERIFY(Forms().opens(name, OpenMode::Edit));
        const Opened seen = openWatched([&] { OpenRecord(name, nullptr, id, OpenMode::Edit); });
        QCOMPARE(seen.windows, 1);
        QVERIFY2(seen.texts.contains(code), qPrintable(name + QStringLiteral(" showed no ") + code));
    }

    // What one subsystem opens of another by name, beside the bills and records: the pictures
    // of a product or staff member, the operators' and permission groups' pickers.
    void theOtherWindowsAreRegistered()
    {
        QVERIFY(Forms().opens(Openable::ProductPictures, OpenMode::Edit));
        QVERIFY(Forms().opens(Openable::StaffPictures, OpenMode::Edit));
        QVERIFY(Forms().picks(Pickable::Operators));
        QVERIFY(Forms().picks(Pickable::PermissionGroups));
    }
};

QTEST_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
