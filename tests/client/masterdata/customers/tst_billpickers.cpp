// The pickers as the bills reach them, through a test-only bill form against the real
// server: what the bill reads back by the key a picker hands it, a partner added in a
// picker and confirmed, the quick add when a typed partner does not exist, and the
// address box.
#include "billharness.h"
#include "customerfixture.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/masterdata/customers/Aa_customer_edit1.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/masterdata/customers/CustomersRegistration.h"

#include "client/frames/lists/SortedListView.h"

#include <QInputMethodEvent>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace xh::client;
using xh::test::BillHarness;
using xh::test::whenModalOpens;

namespace {

// Drives a bill form through real modal dialogs and checks what ends up in its boxes, its ids and
// its recorded fetches. A test arms whenModalOpens with a script for the dialog, then clicks a
// button or moves the focus; the script runs while the dialog is open, and the checks follow once
// it has closed. Each test has a new server fixture and a new bill, so ids, codes and row counts
// start from the same data. Questions asked in message boxes are answered and recorded by
// HarnessQuestions.
int harnessRowOf(const ListFrame &list, const QString &code)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QStringLiteral("tablecode")) == code)
            return r;
    return -1;
}

// The read the bill is expected to send for one customer: key 3 ends in "companyid=3". Arrays are
// compared whole, so the order of the column names counts as well as their presence.
QJsonArray customerFetch(int key)
{
    return xh::transport::textArray({"0", "v_aa_customerlist", "name,linkman,phone,adr,salesmanid,by_salesman,by_departmentid,by_department,balance",
                                     "companyid asc", "1", "companyid=" + QString::number(key)});
}

// Chinese text arrives as an input method's commit, as typing it does.
void typeInto(QLineEdit *box, const QString &text)
{
    // sendEvent delivers at once, so the text is in the box on return and the caller can move the
    // focus straight away.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// Gives every question the same answer and keeps it as "caption|text" in asked. The lambda holds
// this, so the object must stay where it was built. asked is declared before scope, so it exists
// before the answerer is installed and is destroyed after it.
struct HarnessQuestions {
    explicit HarnessQuestions(bool answer)
        : scope([this, answer](const DialogRequest &r) {
              asked << r.caption + QLatin1Char('|') + r.text;
              return answer;
          })
    {
    }
    QStringList asked;
    ScopedDialogAnswerer scope;
};

} // namespace

class TstBillPickers : public QObject {
    Q_OBJECT

private:
    // Declared before bill, so that even without cleanup the members are destroyed in the right
    // order: the bill first, then its server.
    std::unique_ptr<xh::test::CustomerFixture> f;
    std::unique_ptr<BillHarness> bill;

    QVariant scalar(const QString &sql) { return f->db().scalar(sql); }

private slots:
    // The customer editor as the product registers it.
    void initTestCase() { RegisterCustomerForms(Forms()); }
    // Several tests depend on a box losing the focus, and focus only moves properly in an active
    // window; hence the wait at the end.
    void init()
    {
        f = std::make_unique<xh::test::CustomerFixture>();
        // Gives customer 3 a balance that can be recognised: pickedCustomerIsReadAgainByItsKey
        // expects it back as the text "1200.5".
        f->db().exec(QStringLiteral("update aa_company set balance=1200.5 where companyid=3"));
        bill = std::make_unique<BillHarness>();
        bill->show();
        bill->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(bill.get()));
    }
    void cleanup()
    {
        // The bill works against the fixture's server, so it has to go first.
        bill.reset();
        f.reset();
    }

    void pickedCustomerIsReadAgainByItsKey()
    {
        bool seen = false;
        // Must be armed before the click: the click doesn't return until the modal picker has
        // closed, so code after it would come too late to operate the picker.
        whenModalOpens<TForm_AA_Customer_Select1>(
            [](TForm_AA_Customer_Select1 *p) {
                // The row is looked up by its code, so the test doesn't depend on how the list is
                // sorted.
                p->selectRow(harnessRowOf(*p, QStringLiteral("KH0003")));
                p->ToolButton1->click();
            },
            &seen);
        bill->CustomerButton->click();
        QVERIFY(seen);
        // Comparing the whole list also proves that the bill sent this one read and no other.
        QCOMPARE(bill->Fetches, QList<QJsonArray>{customerFetch(3)});
        QCOMPARE(bill->CustomerId, 3);
        QCOMPARE(bill->CustomerBox->text(), QStringLiteral("台江万达广场商户服务中心"));
        QCOMPARE(bill->BalanceBox->text(), QStringLiteral("1200.5"));
        QCOMPARE(bill->LinkmanBox->text(), QStringLiteral("黄主任"));
        QCOMPARE(bill->AddressBox->text(), QStringLiteral("福州市台江区鼓山路1号"));
        QCOMPARE(bill->SalesmanId, 2);
        QCOMPARE(bill->Salesman, QStringLiteral("张业务"));
        QCOMPARE(bill->DepartmentId, 1);

        // Closed without a choice: the bill changes nothing and reads nothing.
        whenModalOpens<TForm_AA_Customer_Select1>([](TForm_AA_Customer_Select1 *p) { p->ToolButton4->click(); }, &seen);
        bill->CustomerButton->click();
        QVERIFY(seen);
        // Still the one fetch and the key 3 from the first choice; a read on cancelling would make
        // it 2.
        QCOMPARE(bill->Fetches.size(), 1);
        QCOMPARE(bill->CustomerId, 3);
    }

    // 新增 in the picker, then 确定: the bill gets the new customer's key.
    void customerAddedInThePickerIsTheChoice()
    {
        bool pickerSeen = false, editorSeen = false;
        whenModalOpens<TForm_AA_Customer_Select1>(
            [&editorSeen](TForm_AA_Customer_Select1 *p) {
                // The editor opens from inside the picker, so its script is armed within the
                // picker's script, before the click on ToolButton7. That click returns when the
                // editor has closed, and ToolButton1 then confirms without a row being selected
                // here: the picker itself has to stand on the new customer.
                whenModalOpens<TForm_AA_Customer_Edit1>(
                    [](TForm_AA_Customer_Edit1 *ed) {
                        ed->Edit1->setText(QStringLiteral("福州彩虹广告"));
                        ed->Edit17->setText(QStringLiteral("彩虹"));
                        ed->Edit4->setText(QStringLiteral("13800000001"));
                        ed->BitBtn2->click();
                    },
                    &editorSeen);
                p->ToolButton7->click();
                p->ToolButton1->click();
            },
            &pickerSeen);
        bill->CustomerButton->click();
        QVERIFY(pickerSeen);
        QVERIFY(editorSeen);
        // The expected key comes from the database by name, independently of the bill, so the bill
        // can't confirm its own mistake.
        const int key = scalar(QStringLiteral("select companyid from aa_company where name='福州彩虹广告'")).toInt();
        QVERIFY(key > 0);
        QCOMPARE(bill->CustomerId, key);
        QCOMPARE(bill->Fetches, QList<QJsonArray>{customerFetch(key)});
        QCOMPARE(bill->CustomerBox->text(), QStringLiteral("福州彩虹广告"));
        QCOMPARE(bill->LinkmanBox->text(), QStringLiteral("彩虹"));
        QCOMPARE(bill->PhoneBox->text(), QStringLiteral("13800000001"));
        QCOMPARE(bill->SalesmanId, 0); // none on the new customer: nothing taken
    }

    void typedCustomerIsAddedOnLeavingTheBox()
    {
        HarnessQuestions questions(true);
        // Phone and address are filled first because the quick add is expected to take them over
        // from the bill, along with the typed name.
        bill->PhoneBox->setText(QStringLiteral("13905910099"));
        bill->AddressBox->setText(QStringLiteral("福州市五一路1号"));
        bill->CustomerBox->setFocus();
        typeInto(bill->CustomerBox, QStringLiteral("王小红"));
        bool seen = false, locked = false;
        QStringList filled;
        whenModalOpens<TForm_AA_Company_Edit1>(
            [&](TForm_AA_Company_Edit1 *d) {
                locked = d->CheckBox1->isChecked() && !d->CheckBox1->isEnabled();
                // In the order name, contact, phone, address, which is Edit1, Edit2, Edit4, Edit3.
                // The typed name is expected in both of the first two.
                filled = {d->Edit1->text(), d->Edit2->text(), d->Edit4->text(), d->Edit3->text()};
                d->BitBtn2->click();
            },
            &seen);
        // Leaving CustomerBox sets everything off: the question, the yes, then the quick add. All
        // of it is over when setFocus returns.
        bill->PartnerBox->setFocus();
        QVERIFY(seen);
        QCOMPARE(questions.asked, QStringList{QStringLiteral("询问|该客户资料不存在，是否新增？")});
        QVERIFY(locked);
        QCOMPARE(filled, (QStringList{"王小红", "王小红", "13905910099", "福州市五一路1号"}));
        const int key = scalar(QStringLiteral("select companyid from aa_company where name='王小红'")).toInt();
        QVERIFY(key > 0);
        QCOMPARE(bill->CustomerId, key);
        // The code was never typed; it is the next one of the customer series, given on saving.
        QCOMPARE(scalar(QStringLiteral("select tablecode from aa_company where name='王小红'")).toString(), QStringLiteral("KH0007"));
        QCOMPARE(scalar(QStringLiteral("select adr from aa_company where name='王小红'")).toString(), QStringLiteral("福州市五一路1号"));
    }

    void typedCustomerNotAddedClearsTheBox()
    {
        // With no as the answer the quick add isn't expected, so no script is armed for it. The
        // typed text must go and the company count must stay at the fixture's 8.
        HarnessQuestions questions(false);
        bill->CustomerBox->setFocus();
        typeInto(bill->CustomerBox, QStringLiteral("不要新增"));
        bill->PartnerBox->setFocus();
        QCOMPARE(questions.asked.size(), 1);
        QCOMPARE(bill->CustomerBox->text(), QString());
        QCOMPARE(bill->CustomerId, 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from aa_company")).toInt(), 8);
    }

    void pickedPartnerIsReadAgainByItsKey()
    {
        bool seen = false;
        whenModalOpens<TForm_AA_Company_Select1>(
            [](TForm_AA_Company_Select1 *p) {
                p->selectRow(harnessRowOf(*p, QStringLiteral("GY0001")));
                p->ToolButton1->click();
            },
            &seen);
        bill->PartnerButton->click();
        QVERIFY(seen);
        // Partners are read from another view with fewer columns than customers; GY0001 is company
        // 7, hence "companyid=7".
        QCOMPARE(bill->Fetches, (QList<QJsonArray>{xh::transport::textArray(
                                     {"0", "v_aa_company", "name,salesmanid,by_salesman,balance,departmentid,by_department", "companyid asc",
                                      "1", "companyid=7"})}));
        QCOMPARE(bill->PartnerId, 7);
        QCOMPARE(bill->PartnerBox->text(), QStringLiteral("福州鑫彩喷绘材料商行"));
        QCOMPARE(bill->PartnerSalesmanId, 0);
    }

    // The money bills leave 客户标志 changeable: a supplier typed there is added as one.
    void typedPartnerIsAddedAsTheKindChosen()
    {
        HarnessQuestions questions(true);
        bill->PartnerBox->setFocus();
        typeInto(bill->PartnerBox, QStringLiteral("新材料行"));
        bool seen = false, changeable = false;
        QString treeAtOpening, tree;
        whenModalOpens<TForm_AA_Company_Edit1>(
            [&](TForm_AA_Company_Edit1 *d) {
                changeable = d->CheckBox1->isChecked() && d->CheckBox1->isEnabled();
                // Read before and after the flags change, to show that the category table follows
                // them while the dialog is open.
                treeAtOpening = d->CategoryTable(); // 客户标志 is ticked: the customer categories
                d->CheckBox1->setChecked(false);
                d->CheckBox2->setChecked(true);
                tree = d->CategoryTable();
                d->BitBtn2->click();
            },
            &seen);
        bill->CustomerBox->setFocus();
        QVERIFY(seen);
        QCOMPARE(questions.asked, QStringList{QStringLiteral("询问|往来单位资料不存在，是否新增？")});
        QVERIFY(changeable);
        QCOMPARE(treeAtOpening, QStringLiteral("aa_customertype"));
        QCOMPARE(tree, QStringLiteral("aa_providertype"));
        // Saved as a supplier, so the code comes from the GY series and not from KH.
        QCOMPARE(scalar(QStringLiteral("select tablecode from aa_company where name='新材料行'")).toString(), QStringLiteral("GY0003"));
        QCOMPARE(bill->PartnerId, scalar(QStringLiteral("select companyid from aa_company where name='新材料行'")).toInt());
    }

    void addressBoxTakesAStoredAddress()
    {
        // Starts with customer 1's own address in the box, which differs from the one picked
        // below, so the later text can only come from the picker.
        bill->fillCustomer(1);
        QCOMPARE(bill->AddressBox->text(), QStringLiteral("福州市仓山区金山大道88号"));
        bool seen = false;
        // -1 can't be mistaken for customer 1, the id the bill has to hand to the picker.
        int company = -1;
        whenModalOpens<TForm_AA_Adr_Select2>(
            [&company](TForm_AA_Adr_Select2 *p) {
                company = p->CompanyId;
                p->ListView1->setCurrentIndex(p->ListView1->model()->index(0, 0));
                p->ToolButton1->click();
            },
            &seen);
        QTest::mouseDClick(bill->AddressBox, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(company, 1);
        QCOMPARE(bill->AddressBox->text(), QStringLiteral("福州市仓山区建新镇闽江饮料二厂"));
        QCOMPARE(bill->AddressBox->cursorPosition(), bill->AddressBox->text().size());
    }
};

QTEST_MAIN(TstBillPickers)
#include "tst_billpickers.moc"
