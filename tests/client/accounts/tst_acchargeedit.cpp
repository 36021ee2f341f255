// 修改单据 of a receipt or payment against the real server on loopback: a stored receipt of two
// lines opened in the editor and changed as the operator changes it, each change's request
// (the SET list, the mode, the line statements) and what the server then stores; a payment
// shown with its own captions and its stored amounts as stored; an audited bill with its
// buttons off, whose change sent anyway is refused by the server with its own text; the
// viewer through the catalogue; the 修改 right tested before anything is sent.
#include "chargefixture.h"
#include "modal.h"

#include "client/accounts/receipts/Ac_charge.h"
#include "client/accounts/receipts/ChargeKinds.h"
#include "client/accounts/receipts/ReceiptsRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillKinds.h"
#include "testday.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QPushButton>
#include <QToolButton>

using namespace xh::client;
using xh::test::ChargeFixture;

class TstAcChargeEdit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;
    qint64 itemA = 0, itemB = 0; // the open items of the stored receipt's two lines

    // A receipt of the partner stored through the entry form: item A (100) settled by 60 and
    // item B (50) by 40, 应收款 100, account 现金, 结算项目 chargeItem, remark 原备注.
    qint64 storeReceipt(bool audit, int chargeItem = 0)
    {
        itemA = f->openItem(ChargeFixture::Partner, 0, "100");
        itemB = f->openItem(ChargeFixture::Partner, 0, "50");
        auto form = f->openForm(0);
        ChargeFixture::choosePartner(*form);
        form->AddOpenItems({itemA, itemB});
        ChargeFixture::typeLineAmount(*form, 0, QStringLiteral("60"));
        ChargeFixture::typeLineAmount(*form, 1, QStringLiteral("40"));
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("100"));
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        if (chargeItem != 0)
            form->setLookupValue(form->BoxChargeitem, chargeItem, QStringLiteral("项目"));
        form->Edit2->setText(QStringLiteral("原备注"));
        xh::test::Boxes boxes;
        if (!form->SaveBill(audit))
            qFatal("the receipt was not stored: %s", qPrintable(boxes.shown.join(QLatin1Char('|'))));
        return f->scalar(QStringLiteral("select max(chargeid) from ac_charge")).toLongLong();
    }
    QString lineOf(qint64 bill, qint64 item)
    {
        return f->scalar(QStringLiteral("select chargedetailid from ac_chargedetail where chargeid=?1 and counteractid=?2"), {bill, item})
            .toString();
    }
    std::unique_ptr<TForm_AC_Charge> openEditor(qint64 bill, int kind = 0, int viewOnly = 0)
    {
        auto editor = std::make_unique<TForm_AC_Charge>(kind, OpenMode::Edit);
        editor->BillId = bill;
        editor->ViewOnly = viewOnly;
        editor->show();
        QApplication::setActiveWindow(editor.get());
        if (!QTest::qWaitForWindowActive(editor.get()))
            qWarning("the editor did not become active");
        return editor;
    }
    static QStringList texts(const QJsonValue &array)
    {
        QStringList out;
        for (const QJsonValue &v : array.toArray())
            out << v.toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        RegisterReceiptForms(Forms());
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        ChargeFixture::asAdministrator();
    }

    // Each change of a stored receipt and what 保存 (or 审核) sends: the mode, the SET list,
    // the update and delete statements of the lines; then what the server stored.
    void aChangeSendsWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("audit");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QStringList>("updates"); // with A and B for the lines' keys
        QTest::addColumn<QStringList>("deletes");
        QTest::addColumn<QString>("stored");      // remark/aramt/factaramt/chargeitemid/billdate/billstate, then the lines
        const QString day = xh::test::testDay().toString(Qt::ISODate);
        QTest::newRow("nothing, 保存") << "none" << false << false << "" << "" << QStringList() << QStringList()
                                       << "原备注/100/100/I/" + day + "/0 | 60 40";
        QTest::newRow("nothing, 审核") << "none" << true << true << "0" << "" << QStringList() << QStringList()
                                       << "原备注/100/100/I/" + day + "/1 | 60 40";
        QTest::newRow("remark") << "remark" << false << true << "2" << "remark='O''Neil'" << QStringList() << QStringList()
                                << "O'Neil/100/100/I/" + day + "/0 | 60 40";
        QTest::newRow("settlement item cleared") << "chargeitem" << false << true << "2" << "chargeitemid=null" << QStringList()
                                                 << QStringList() << "原备注/100/100//" + day + "/0 | 60 40";
        QTest::newRow("another day") << "date" << false << true << "2" << "billdate='2026-05-02'" << QStringList() << QStringList()
                                     << "原备注/100/100/I/2026-05-02/0 | 60 40";
        QTest::newRow("amount moved between lines")
            << "move" << false << true << "0" << ""
            << QStringList{"amt=50", "chargedetailid=A", "chargedetailid=0", "chargedetailid=A",
                           "amt=50", "chargedetailid=B", "chargedetailid=0", "chargedetailid=B"}
            << QStringList() << "原备注/100/100/I/" + day + "/0 | 50 50";
        QTest::newRow("line deleted, amount lowered, audited")
            << "delete" << true << true << "2" << "aramt=60,factaramt=60" << QStringList() << QStringList{"chargedetailid=B"}
            << "原备注/60/60/I/" + day + "/1 | 60";
    }
    void aChangeSendsWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(bool, audit);
        QFETCH(bool, sent);
        QFETCH(QString, mode);
        QFETCH(QString, set);
        QFETCH(QStringList, updates);
        QFETCH(QStringList, deletes);
        QFETCH(QString, stored);
        const int item = f->scalar(QStringLiteral("select min(chargeitemid) from aa_chargeitem where typeflag=0")).toInt();
        QVERIFY(item != 0);
        const qint64 bill = storeReceipt(false, item);
        const QString a = lineOf(bill, itemA), b = lineOf(bill, itemB);
        xh::test::Boxes boxes;
        f->observeSaves();
        auto editor = openEditor(bill);
        QCOMPARE(editor->windowTitle(), QStringLiteral("修改单据"));
        QCOMPARE(ChargeFixture::amounts(*editor), (QStringList{"100", "0", "100"}));
        QCOMPARE(editor->ClientDataSet2->recordCount(), 2);
        QCOMPARE(editor->ChargeItemId, item);
        QVERIFY(editor->BitBtn1->isEnabled() && editor->BitBtn2->isEnabled() && editor->BitBtn5->isEnabled());
        QVERIFY(!editor->BoxCompany->isEnabled() && !editor->BoxBillType->isEnabled());
        if (change == QLatin1String("remark")) {
            ChargeFixture::typeInto(editor->Edit2, QStringLiteral("O'Neil"));
        } else if (change == QLatin1String("chargeitem")) {
            editor->BoxChargeitem->setFocus(Qt::OtherFocusReason);
            editor->BoxChargeitem->lineEdit()->selectAll();
            QTest::keyClick(editor->BoxChargeitem->lineEdit(), Qt::Key_Backspace);
            editor->Edit7->setFocus(Qt::OtherFocusReason);
            QCOMPARE(editor->ChargeItemId, 0);
        } else if (change == QLatin1String("date")) {
            editor->DateTimePicker1->setDate(QDate(2026, 5, 2));
        } else if (change == QLatin1String("move")) {
            ChargeFixture::typeLineAmount(*editor, 0, QStringLiteral("50"));
            ChargeFixture::typeLineAmount(*editor, 1, QStringLiteral("50"));
        } else if (change == QLatin1String("delete")) {
            editor->ClientDataSet2->moveTo(1);
            editor->DeleteLineClick();
            ChargeFixture::typeInto(editor->Edit3, QStringLiteral("60"));
        }
        QTest::mouseClick(audit ? editor->BitBtn2 : editor->BitBtn1, Qt::LeftButton);
        QStringList questions = boxes.shown.filter(QStringLiteral("询问|"));
        QVERIFY2(boxes.shown.size() == questions.size(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(editor->Saved, 1);
        QVERIFY(!editor->isVisible());
        QCOMPARE(f->saves.size(), sent ? 1 : 0);
        if (sent) {
            const QJsonArray p = f->saves[0];
            const QStringList header = texts(p.at(0));
            QCOMPARE(header, (QStringList{"3", "0", mode, QString::number(bill), "chargeid", "", set, QString::number(signIn().CurrentOperatorId),
                                          audit ? "1" : "0", "0", "1"}));
            QCOMPARE(texts(p.at(1)), QStringList{"0"});
            QCOMPARE(texts(p.at(3)), QStringList{QString::number(updates.size() / 4)});
            QCOMPARE(texts(p.at(4)), updates.replaceInStrings(QStringLiteral("=A"), QLatin1Char('=') + a).replaceInStrings(QStringLiteral("=B"), QLatin1Char('=') + b));
            QCOMPARE(texts(p.at(5)), QStringList{QString::number(deletes.size())});
            QCOMPARE(texts(p.at(6)), deletes.replaceInStrings(QStringLiteral("=B"), QLatin1Char('=') + b));
        }
        stored.replace(QStringLiteral("/I/"), QLatin1Char('/') + QString::number(item) + QLatin1Char('/'));
        QStringList amounts;
        for (const QVariantList &r : f->db().query(QStringLiteral("select amt from ac_chargedetail where chargeid=?1 order by chargedetailid"), {bill}).rows)
            amounts << r.value(0).toString();
        QCOMPARE(f->scalar(QStringLiteral("select remark || '/' || aramt || '/' || factaramt || '/' || coalesce(chargeitemid, '') || '/' || "
                                          "substr(billdate, 1, 10) || '/' || billstate from ac_charge where chargeid=?1"),
                           {bill})
                         .toString() +
                     QStringLiteral(" | ") + amounts.join(QLatin1Char(' ')),
                 stored);
    }

    // A payment opens as a payment: its title and captions, 应付款 / 预付款, and the stored
    // amounts as stored even where 应付 − 优惠 is not the stored 实付.
    void aPaymentShowsItsStoredAmounts()
    {
        const qint64 item = f->openItem(ChargeFixture::Partner2, 1, "80");
        auto form = f->openForm(1);
        ChargeFixture::choosePartner(*form, ChargeFixture::Partner2);
        form->AddOpenItems({item});
        ChargeFixture::typeLineAmount(*form, 0, QStringLiteral("80"));
        ChargeFixture::typeInto(form->Edit3, QStringLiteral("80"));
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        QVERIFY(form->SaveBill(false));
        const qint64 bill = f->scalar(QStringLiteral("select max(chargeid) from ac_charge")).toLongLong();
        f->db().exec(QStringLiteral("update ac_charge set discamt=5, factapamt=70.5 where chargeid=?1"), {bill});
        QCOMPARE(StoredChargeKind(bill), std::optional<int>(1));
        auto editor = openEditor(bill, 1);
        QCOMPARE(editor->LB_Title1->text(), QStringLiteral("付款单"));
        QStringList labels;
        for (const QLabel *l : editor->findChildren<QLabel *>())
            labels << l->text();
        for (const char *caption : {"付款类型：", "应付款：", "实付款："})
            QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
        QCOMPARE(editor->BoxBillType->itemText(0), QStringLiteral("应付款"));
        QCOMPARE(editor->BoxBillType->itemText(1), QStringLiteral("预付款"));
        QCOMPARE(editor->BoxBillType->currentIndex(), 0);
        QCOMPARE(ChargeFixture::amounts(*editor), (QStringList{"80", "5", "70.5"}));
        QCOMPARE(editor->CompanyId, ChargeFixture::Partner2);
        QCOMPARE(editor->BoxCompany->currentText(), QStringLiteral("另一单位"));
    }

    // An audited bill: 保存, 审核 and 自动分配 off. A change sent anyway (as any client could)
    // is refused by the server, whose text the operator reads; nothing is stored.
    void anAuditedBillIsRefusedByTheServer()
    {
        const qint64 bill = storeReceipt(true);
        auto editor = openEditor(bill);
        QCOMPARE(editor->windowTitle(), QStringLiteral("修改单据"));
        QVERIFY(!editor->BitBtn1->isEnabled() && !editor->BitBtn2->isEnabled() && !editor->BitBtn5->isEnabled());
        editor->Edit2->setText(QStringLiteral("审核后改"));
        xh::test::Boxes boxes;
        QVERIFY(!editor->SaveChangedBill(false));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("收款单已审核，不能修改！")});
        QCOMPARE(editor->Saved, 0);
        QCOMPARE(f->scalar(QStringLiteral("select remark from ac_charge where chargeid=?1"), {bill}).toString(), QStringLiteral("原备注"));
    }

    // 结算项目 leads to 保存 while it can be pressed, else to 退出 (an audited bill, a bill shown
    // to view), after a taken row as on Enter with its list closed.
    void theSettlementItemLeadsToSaveOrClose()
    {
        const qint64 pending = storeReceipt(false);
        const qint64 audited = storeReceipt(true);
        for (const auto &[bill, viewOnly] : {std::pair<qint64, int>{pending, 0}, {audited, 0}, {pending, 1}}) {
            auto editor = openEditor(bill, 0, viewOnly);
            editor->BoxChargeitem->setFocus();
            QTest::keyClick(editor->BoxChargeitem, Qt::Key_Return);
            QWidget *expected = editor->BitBtn1->isEnabled() ? static_cast<QWidget *>(editor->BitBtn1) : editor->BitBtn3;
            QCOMPARE(QApplication::focusWidget(), expected);
            QCOMPARE(editor->BitBtn1->isEnabled(), bill == pending && viewOnly == 0);
        }
    }

    // Through the catalogue (the router, the order's receipts, the ledgers): the bill opens
    // to view, 单据明细, its buttons off, even while it is pending.
    void theCatalogueOpensItToView()
    {
        const qint64 bill = storeReceipt(false);
        QVERIFY(BillKinds().find(ReceiptBillKind().key())->opens(OpenMode::Edit));
        QString title, code;
        bool anyOn = true;
        xh::test::ModalWatch<TForm_AC_Charge> watch([&](TForm_AC_Charge *w) {
            title = w->windowTitle();
            code = w->Edit1->text();
            anyOn = w->BitBtn1->isEnabled() || w->BitBtn2->isEnabled() || w->BitBtn5->isEnabled();
            w->close();
        });
        QCOMPARE(OpenBill(BillTables::Receipt, nullptr, bill, OpenMode::ViewOnly), 0);
        QCOMPARE(title, QStringLiteral("单据明细"));
        QCOMPARE(code, f->scalar(QStringLiteral("select billcode from ac_charge where chargeid=?1"), {bill}).toString());
        QVERIFY(!anyOn);
    }

    // 保存 without 修改 of 收款开单 is refused before anything is sent; 审核 needs 审核 only.
    void theEditRightIsTestedFirst()
    {
        const qint64 bill = storeReceipt(false);
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = QStringLiteral("1600108");
        xh::test::Boxes boxes;
        f->observeSaves();
        auto editor = openEditor(bill);
        editor->Edit2->setText(QStringLiteral("无权修改"));
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->收款开单中添加【修改】权限！")});
        QCOMPARE(f->saves.size(), 0);
        QCOMPARE(editor->Saved, 0);
    }
};

QTEST_MAIN(TstAcChargeEdit)
#include "tst_acchargeedit.moc"
