// 员工借款开单, 补充应收应付开单 and their editors against the real server on loopback: a loan
// audited at once moves its account as the server posts it; a refused 审核 whose bill is then
// corrected sends the bill as the form holds it; a hostile 金额 never reaches a list as typed
// (the entry form makes it "0", the editor refuses it), one of five places is refused with the
// focus in its box; the editor sends only what changed, a viewer nothing; an opening
// receivable becomes the partner's open item, a payable names its side and a receivable does
// not; the editor of a supplementary bill is the open items' viewer of its sources; the two
// queries read their bills, with the page totals.
#include "chargefixture.h"
#include "guiinput.h"
#include "modal.h"

#include "client/accounts/loans/Ac_loan.h"
#include "client/accounts/loans/Ac_loan_query1.h"
#include "client/accounts/loans/Ac_rebate.h"
#include "client/accounts/loans/Ac_rebate_query1.h"
#include "client/accounts/loans/LoansRegistration.h"
#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/pickers/PartnerHeader.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Printing.h"
#include "printedtexts.h"
#include "testday.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace xh::client;
using xh::test::ChargeFixture;

class TstAcLoan : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;

    template <class Form>
    std::unique_ptr<Form> shown(std::unique_ptr<Form> form)
    {
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        return form;
    }
    double account(int id) { return f->scalar(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=?1"), {id}).toDouble(); }
    qint64 last(const char *table, const char *key)
    {
        return f->scalar(QStringLiteral("select coalesce(max(%1), 0) from %2").arg(QLatin1String(key), QLatin1String(table))).toLongLong();
    }
    // The value list (element 6 of the header) of the last save sent.
    QString lastValues() const { return f->saves.last().at(0).toArray().at(6).toString(); }
    QString lastColumns() const { return f->saves.last().at(0).toArray().at(5).toString(); }
    // A click on the employee's node of the tree 员工 (0: the root 全部).
    void clickEmployee(TForm_AC_Loan_Query1 &loans, int staffId)
    {
        const QAbstractItemModel *tree = loans.TreeView1->model();
        const QModelIndex root = tree->index(0, 0);
        QModelIndex at = root;
        if (staffId != 0) {
            const QString caption = f->scalar(QStringLiteral("select name || '[' || tablecode || ']' from aa_staff where staffid=?1"), {staffId}).toString();
            const QModelIndexList found = tree->match(tree->index(0, 0, root), Qt::DisplayRole, caption, 1, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(caption));
            at = found.first();
        }
        loans.TreeView1->scrollTo(at);
        QTest::mouseClick(loans.TreeView1->viewport(), Qt::LeftButton, {}, loans.TreeView1->visualRect(at).center());
    }
    // A loan filled in as the operator does: employee, account, amount.
    static void fillLoan(TForm_AC_Loan &form, int type, const QString &amount, int account = 1)
    {
        form.BoxBillType->setCurrentIndex(form.BoxBillType->findData(type));
        form.setLookupValue(form.BoxSalesman, 2, QStringLiteral("张业务"));
        form.setLookupValue(form.BoxChargeaccount, account, QStringLiteral("账户"));
        ChargeFixture::typeInto(form.Edit4, amount);
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<ChargeFixture>();
        RegisterLoanForms(Forms());
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        ChargeFixture::asAdministrator();
        signIn().DefaultPrint = false;
        f->observeSaves();
    }

    // 审核 of a new 借款: one request with the lists of the entry form, the bill stored audited
    // and the account 500 poorer; then a 还款 of 120.5 saved and its account unmoved until its
    // audit. The form starts the next bill.
    void aLoanAuditedMovesItsAccount()
    {
        const double before = account(1);
        auto form = shown(std::make_unique<TForm_AC_Loan>());
        QCOMPARE(form->BoxBillType->currentText(), QStringLiteral("借款"));
        fillLoan(*form, 1, QStringLiteral("500"));
        form->Edit9->setText(QStringLiteral("O'Neil"));
        xh::test::Boxes boxes;
        form->BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(f->saves.size(), 1);
        QCOMPARE(lastColumns(), QStringLiteral("billtype,billdate,lamt,ramt,opid,chargeaccountid,salesmanid,docno"));
        QCOMPARE(lastValues(), QStringLiteral("1,'%1',500,0,1,1,2,'O''Neil'").arg(xh::test::testDay().toString(Qt::ISODate)));
        QCOMPARE(f->saves.last().at(0).toArray().at(10).toString(), QStringLiteral("0"));
        for (int i = 1; i < 7; ++i)
            QVERIFY(f->saves.last().at(i).isNull());
        const qint64 lent = last("ac_loan", "loanid");
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ac_loan where loanid=?1"), {lent}).toInt(), 1);
        QCOMPARE(account(1), before - 500);
        // The next bill: empty fields, 借款, 金额 0.
        QCOMPARE(form->SalesmanId, 0);
        QCOMPARE(form->Edit4->text(), QStringLiteral("0"));
        fillLoan(*form, 0, QStringLiteral("120.5"));
        form->BitBtn1->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(lastValues().section(QLatin1Char(','), 2, 3), QStringLiteral("0,120.5"));
        QCOMPARE(account(1), before - 500);
    }

    // The checks of the form, in order, with nothing sent: no employee, then no account.
    void checksStopTheSave()
    {
        auto form = shown(std::make_unique<TForm_AC_Loan>());
        xh::test::Boxes boxes;
        form->BitBtn1->click();
        form->setLookupValue(form->BoxSalesman, 2, QStringLiteral("张业务"));
        form->BitBtn1->click();
        QCOMPARE(boxes.shown, (QStringList{QStringLiteral("员工姓名不能为空，请重新选择！"), QStringLiteral("结算账户不能为空，请重新选择！")}));
        QCOMPARE(f->saves.size(), 0);
    }

    // A 审核 the server refuses (the account is gone) stores nothing; the operator picks another
    // account and presses 审核 again: the bill goes as the form now holds it.
    void aRefusedAuditSendsTheCorrectedBill()
    {
        f->db().exec(QStringLiteral("insert into aa_chargeaccount (chargeaccountid, tablecode, name) values (7401, 'ZH7401', '临时账户')"));
        const qint64 before = last("ac_loan", "loanid");
        auto form = shown(std::make_unique<TForm_AC_Loan>());
        fillLoan(*form, 1, QStringLiteral("80"), 7401);
        f->db().exec(QStringLiteral("delete from aa_chargeaccount where chargeaccountid=7401"));
        xh::test::Boxes boxes;
        form->BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("该结算账户不存在，请重新选择！")});
        QCOMPARE(last("ac_loan", "loanid"), before);
        QCOMPARE(form->Edit4->text(), QStringLiteral("80"));
        form->setLookupValue(form->BoxChargeaccount, 2, QStringLiteral("工商银行基本户"));
        ChargeFixture::typeInto(form->Edit4, QStringLiteral("90"));
        form->BitBtn2->click();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(f->saves.size(), 2);
        QCOMPARE(f->saves.last().at(0).toArray().at(2).toString(), QStringLiteral("1"));
        const qint64 lent = last("ac_loan", "loanid");
        QCOMPARE(f->scalar(QStringLiteral("select lamt || '/' || chargeaccountid || '/' || billstate from ac_loan where loanid=?1"), {lent}).toString(),
                 QStringLiteral("90/2/1"));
    }

    // What 金额 may hold never reaches the server as typed: the entry form and the editor alike
    // refuse a text that is no amount of at least 0 in the box's caption and send nothing, and
    // read an amount grouped in thousands as meant ("1,000" is a loan of 1000).
    void hostileAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("a second column") << "500,billstate=1" << "金额不是有效的金额，请重新输入！";
        QTest::newRow("a statement") << "500;delete from ac_loan" << "金额不是有效的金额，请重新输入！";
        QTest::newRow("thousands") << "1,000" << "";
        QTest::newRow("negative") << "-5" << "金额不能小于0，请重新输入！";
        QTest::newRow("text") << "abc" << "金额不是有效的金额，请重新输入！";
    }
    void hostileAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        const QStringList refused = refusal.isEmpty() ? QStringList() : QStringList{refusal};
        auto form = shown(std::make_unique<TForm_AC_Loan>());
        fillLoan(*form, 1, amount);
        xh::test::Boxes boxes;
        const qint64 before = last("ac_loan", "loanid");
        int sent = int(f->saves.size());
        form->BitBtn1->click();
        QCOMPARE(boxes.shown, refused);
        if (refusal.isEmpty()) {
            QCOMPARE(lastValues().section(QLatin1Char(','), 2, 2), QStringLiteral("1000"));
            QCOMPARE(f->scalar(QStringLiteral("select billstate || '/' || lamt from ac_loan where loanid=?1"), {last("ac_loan", "loanid")})
                         .toString(),
                     QStringLiteral("0/1000"));
        } else {
            QCOMPARE(int(f->saves.size()), sent);
            QCOMPARE(last("ac_loan", "loanid"), before);
            QCOMPARE(form->Edit4->text(), amount);
            QCOMPARE(QApplication::focusWidget(), form->Edit4);
        }

        // The editor of a loan of 5 on the same amount.
        fillLoan(*form, 1, QStringLiteral("5"));
        form->BitBtn1->click();
        const qint64 bill = last("ac_loan", "loanid");
        boxes.shown.clear();
        TForm_AC_Loan editor(OpenMode::Edit);
        editor.BillId = bill;
        editor.show();
        QVERIFY(editor.storedBillLoaded());
        ChargeFixture::typeInto(editor.Edit4, amount);
        sent = int(f->saves.size());
        editor.BitBtn2->click();
        if (refusal.isEmpty()) {
            QCOMPARE(int(f->saves.size()), sent + 1);
            QCOMPARE(f->scalar(QStringLiteral("select billstate || '/' || lamt from ac_loan where loanid=?1"), {bill}).toString(),
                     QStringLiteral("1/1000"));
        } else {
            QCOMPARE(boxes.shown, refused);
            QCOMPARE(int(f->saves.size()), sent);
            QCOMPARE(editor.Saved, 0);
            QCOMPARE(f->scalar(QStringLiteral("select billstate || '/' || lamt from ac_loan where loanid=?1"), {bill}).toString(),
                     QStringLiteral("0/5"));
        }
    }

    // An amount beyond the books' four places is refused in words and sent nowhere, in the
    // loan form and the supplementary form alike; never rounded to 100.0001.
    void amountsOfFivePlacesAreRefused()
    {
        const QString refusal = QStringLiteral("金额最多保留4位小数，请重新输入！");
        xh::test::Boxes boxes;
        const qint64 loans = last("ac_loan", "loanid"), rebates = last("ac_rebate", "rebateid");
        auto loan = shown(std::make_unique<TForm_AC_Loan>());
        fillLoan(*loan, 1, QStringLiteral("100.00005"));
        loan->BitBtn1->click();
        QCOMPARE(boxes.shown, QStringList{refusal});
        QCOMPARE(loan->Edit4->text(), QStringLiteral("100.00005"));
        QCOMPARE(last("ac_loan", "loanid"), loans);

        auto rebate = shown(std::make_unique<TForm_AC_Rebate>());
        QVERIFY(rebate->Partner->takePartner(ChargeFixture::Partner));
        ChargeFixture::typeInto(rebate->Edit7, QStringLiteral("100.00005"));
        rebate->BitBtn1->click();
        // In the box's own caption: 总金额.
        QCOMPARE(boxes.shown, (QStringList{refusal, QStringLiteral("总金额最多保留4位小数，请重新输入！")}));
        QCOMPARE(last("ac_rebate", "rebateid"), rebates);
        // Four places go through as typed.
        ChargeFixture::typeInto(rebate->Edit7, QStringLiteral("100.0001"));
        rebate->BitBtn1->click();
        QCOMPARE(boxes.shown.size(), 2);
        QCOMPARE(f->scalar(QStringLiteral("select amt from ac_rebate where rebateid=?1"), {last("ac_rebate", "rebateid")}).toString(),
                 QStringLiteral("100.0001"));
    }

    // 员工借款开单's 金额 and 补充应收应付开单's 总金额 typed with five places, saved by a click on
    // 保存新增 or by Alt+S from the box: the refusal with the focus in the amount, never in
    // 结算方式; the amount as typed, and what is typed next goes into it; nothing stored.
    void anAmountRefusedTakesTheFocusToIt_data()
    {
        QTest::addColumn<bool>("loan");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("借款, clicked") << true << false;
        QTest::newRow("借款, Alt+S") << true << true;
        QTest::newRow("补充应收应付, clicked") << false << false;
        QTest::newRow("补充应收应付, Alt+S") << false << true;
    }
    void anAmountRefusedTakesTheFocusToIt()
    {
        QFETCH(bool, loan);
        QFETCH(bool, byKey);
        const auto typeName = [](QComboBox *box, const QString &name) {
            xh::test::clickInto(box);
            xh::test::enterText(box, name, false);
            QTest::keyClick(box, Qt::Key_Tab);
        };
        std::unique_ptr<EntryBillForm> form;
        QLineEdit *amount = nullptr;
        if (loan) {
            auto l = shown(std::make_unique<TForm_AC_Loan>());
            typeName(l->BoxSalesman, QStringLiteral("张业务"));
            typeName(l->BoxChargeaccount, QStringLiteral("工商银行基本户"));
            amount = l->Edit4;
            form = std::move(l);
        } else {
            auto r = shown(std::make_unique<TForm_AC_Rebate>());
            typeName(r->BoxCompany, QStringLiteral("往来测试"));
            amount = r->Edit7;
            form = std::move(r);
        }
        xh::test::typeOver(amount, QStringLiteral("100.00005"), false);
        const qint64 loans = last("ac_loan", "loanid"), rebates = last("ac_rebate", "rebateid");
        xh::test::Boxes boxes;
        xh::test::press(form->BitBtn1, byKey ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse);
        // Each box refuses in its own caption: 借款's 金额, 补充应收应付's 总金额.
        QTRY_COMPARE(boxes.shown, QStringList{loan ? QStringLiteral("金额最多保留4位小数，请重新输入！")
                                                   : QStringLiteral("总金额最多保留4位小数，请重新输入！")});
        QVERIFY(xh::test::runQueuedWork());
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(amount));
        QCOMPARE(amount->text(), QStringLiteral("100.00005"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(amount->text(), QStringLiteral("100.0000"));
        QCOMPARE(last("ac_loan", "loanid"), loans);
        QCOMPARE(last("ac_rebate", "rebateid"), rebates);
    }

    // The editor sends what changed only: the remark (quotes doubled) in mode 2; 保存 without a
    // change sends nothing and reports Saved; "500.00" over 500 is no change. A viewer and an
    // audited bill offer no save; a viewer is captioned 单据明细.
    void theLoanEditorSendsWhatChanged()
    {
        auto form = shown(std::make_unique<TForm_AC_Loan>());
        fillLoan(*form, 1, QStringLiteral("500"));
        form->BitBtn1->click();
        const qint64 bill = last("ac_loan", "loanid");
        {
            TForm_AC_Loan editor(OpenMode::Edit);
            editor.BillId = bill;
            editor.show();
            QCOMPARE(editor.windowTitle(), QStringLiteral("修改单据"));
            QCOMPARE(editor.LB_Title1->text(), QStringLiteral("员工借款单"));
            QVERIFY(!editor.BoxBillType->isEnabled());
            QCOMPARE(editor.Edit4->text(), QStringLiteral("500"));
            const int sent = int(f->saves.size());
            editor.Edit4->setText(QStringLiteral("500.00"));
            editor.BitBtn1->click();
            QCOMPARE(editor.Saved, 1);
            QCOMPARE(int(f->saves.size()), sent);
        }
        {
            TForm_AC_Loan editor(OpenMode::Edit);
            editor.BillId = bill;
            editor.show();
            editor.Edit2->setText(QStringLiteral("it's"));
            editor.BitBtn2->click();
            QCOMPARE(editor.Saved, 1);
            const QJsonArray h = f->saves.last().at(0).toArray();
            QCOMPARE(h.at(2).toString(), QStringLiteral("2"));
            QCOMPARE(h.at(6).toString(), QStringLiteral("remark='it''s'"));
            QCOMPARE(h.at(8).toString(), QStringLiteral("1"));
        }
        for (const int viewOnly : {0, 1}) {
            TForm_AC_Loan editor(OpenMode::Edit);
            editor.BillId = bill;
            editor.ViewOnly = viewOnly;
            editor.show();
            QVERIFY(!editor.BitBtn1->isEnabled());
            QVERIFY(!editor.BitBtn2->isEnabled());
            QCOMPARE(editor.windowTitle(), viewOnly ? QStringLiteral("单据明细") : QStringLiteral("修改单据"));
        }
    }

    // 期初应收 of 1,000 for the partner, audited: a receivable sends no billtype and the server's
    // default makes it one; it becomes the partner's open item of source 19. 计应付 offers the two
    // payable types and names its side.
    void supplementaryBillsOpenItemsOnTheirSide()
    {
        auto form = shown(std::make_unique<TForm_AC_Rebate>());
        QCOMPARE(form->BoxBillType->currentText(), QStringLiteral("期初应收"));
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
        ChargeFixture::typeInto(form->Edit7, QStringLiteral("1000"));
        xh::test::Boxes boxes;
        form->BitBtn2->click();
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(lastColumns(), QStringLiteral("chargetype,billdate,amt,opid,companyid,departmentid,salesmanid"));
        const qint64 bill = last("ac_rebate", "rebateid");
        QCOMPARE(f->scalar(QStringLiteral("select billtype || '/' || billstate from ac_rebate where rebateid=?1"), {bill}).toString(),
                 QStringLiteral("0/1"));
        QCOMPARE(f->scalar(QStringLiteral("select billtype || '/' || chargetype || '/' || totalamt from ac_counteract where billtable='ac_rebate' "
                                          "and billid=?1"),
                           {bill})
                     .toString(),
                 QStringLiteral("0/19/1000"));
        // The side and type stay for the next bill; 计应付 refills the types.
        form->RadioButton2->click();
        QCOMPARE(form->BoxBillType->currentText(), QStringLiteral("期初应付"));
        QCOMPARE(form->BoxBillType->itemText(1), QStringLiteral("其它应付"));
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner2));
        ChargeFixture::typeInto(form->Edit7, QStringLiteral("abc"));
        form->BitBtn1->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("总金额不是有效的金额，请重新输入！")});
        boxes.shown.clear();
        ChargeFixture::typeInto(form->Edit7, QStringLiteral("0"));
        form->BitBtn1->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("总金额必须大于零，请重新输入")});
        ChargeFixture::typeInto(form->Edit7, QStringLiteral("35.5"));
        form->BitBtn1->click();
        QVERIFY(lastColumns().endsWith(QLatin1String(",billtype")));
        QCOMPARE(f->scalar(QStringLiteral("select billtype || '/' || chargetype || '/' || amt from ac_rebate where rebateid=?1"),
                           {last("ac_rebate", "rebateid")})
                     .toString(),
                 QStringLiteral("1/119/35.5"));
        form->BitBtn4->click();
        QVERIFY(form->RadioButton2->isChecked());
    }

    // Printed as they are audited, a supplementary payable of 1000 and a loan of 1000 show every
    // text whole: 审核时间 with its date and time, the amounts; nothing cut off on the paper.
    void printedBillsShowEveryTextWhole()
    {
        QCOMPARE(InstallDefaultPrintTemplates(f->appDir.path()), QString());
        frxReport1().setPrintToFile(f->appDir.filePath(QStringLiteral("supplementary.pdf")));
        signIn().DefaultPrint = true;
        xh::test::Boxes boxes;
        {
            auto form = shown(std::make_unique<TForm_AC_Rebate>());
            form->RadioButton2->click();
            QVERIFY(form->Partner->takePartner(ChargeFixture::Partner2));
            ChargeFixture::typeInto(form->Edit7, QStringLiteral("1000"));
            form->BitBtn2->click();
        }
        const QString paper = xh::test::printedText(frxReport1().preparedPages());
        QVERIFY2(paper.contains(QStringLiteral("1,000.00")), qPrintable(paper));
        const QString audited = f->scalar(QStringLiteral("select empdate from ac_rebate where rebateid=?1"), {last("ac_rebate", "rebateid")})
                                    .toString()
                                    .left(16);
        QVERIFY2(paper.contains(audited), qPrintable(paper));
        QCOMPARE(xh::test::clippedTexts(frxReport1().preparedPages()).join(QLatin1Char('|')), QString());
        {
            auto form = shown(std::make_unique<TForm_AC_Loan>());
            fillLoan(*form, 1, QStringLiteral("1000"));
            form->BitBtn2->click();
        }
        QCOMPARE(xh::test::clippedTexts(frxReport1().preparedPages()).join(QLatin1Char('|')), QString());
        signIn().DefaultPrint = false;
        QCOMPARE(boxes.shown, QStringList());
    }

    // The supplementary editor: the stored side's types, no side buttons, the open items'
    // viewer of its sources (registered with the catalogue), and a change sent as a SET list.
    void theSupplementaryEditorAndViewer()
    {
        auto form = shown(std::make_unique<TForm_AC_Rebate>());
        form->RadioButton2->click();
        form->BoxBillType->setCurrentIndex(1);
        QVERIFY(form->Partner->takePartner(ChargeFixture::Partner2));
        ChargeFixture::typeInto(form->Edit7, QStringLiteral("60"));
        form->BitBtn1->click();
        const qint64 bill = last("ac_rebate", "rebateid");
        for (const int kind : {19, 20, 119, 120})
            QCOMPARE(SourceBillTable(kind), QStringLiteral("ac_rebate"));
        QVERIFY(Forms().opens(QStringLiteral("ac_rebate"), OpenMode::ViewOnly));
        {
            TForm_AC_Rebate editor(OpenMode::Edit);
            editor.BillId = bill;
            editor.ViewOnly = 1;
            editor.show();
            QCOMPARE(editor.windowTitle(), QStringLiteral("单据明细"));
            QVERIFY(!editor.BitBtn1->isEnabled());
            QVERIFY(!editor.RadioButton1->isVisibleTo(&editor));
            QCOMPARE(editor.BoxBillType->currentText(), QStringLiteral("其它应付"));
            QCOMPARE(editor.BoxCompany->currentText(), QStringLiteral("另一单位"));
        }
        TForm_AC_Rebate editor(OpenMode::Edit);
        editor.BillId = bill;
        editor.show();
        QVERIFY(editor.BitBtn1->isEnabled());
        editor.BoxBillType->setCurrentIndex(0);
        ChargeFixture::typeInto(editor.Edit7, QStringLiteral("60.00"));
        editor.BitBtn1->click();
        QCOMPARE(editor.Saved, 1);
        QCOMPARE(f->saves.last().at(0).toArray().at(6).toString(), QStringLiteral("chargetype=119"));
        QCOMPARE(f->scalar(QStringLiteral("select chargetype from ac_rebate where rebateid=?1"), {bill}).toInt(), 119);
    }

    // A period chosen in the scope box keeps the employee selected in the tree 员工: 全部业务 and
    // 本月业务 list his bills only; with 全部 selected, everyone's.
    void aPeriodKeepsTheEmployeeChosen()
    {
        const QString today = xh::test::testDay().toString(Qt::ISODate);
        f->db().exec(QStringLiteral("insert into ac_loan (loanid, billcode, billtype, billstate, billdate, lamt, ramt, chargeaccountid, salesmanid) values "
                                    "(9201, 'JK9201', 1, 0, '2020-01-02', 10, 0, 1, 2), (9202, 'JK9202', 1, 0, '2020-01-03', 20, 0, 1, 3), "
                                    "(9203, 'JK9203', 1, 0, ?1, 30, 0, 1, 3)"),
                     {today});
        TForm_AC_Loan_Query1 loans;
        loans.show();
        const auto keys = [&] { // of these three bills (the earlier cases' loans aside)
            QList<qint64> out;
            for (int r = 0; r < loans.listRowCount(); ++r)
                if (loans.keyAt(r) >= 9201 && loans.keyAt(r) <= 9203)
                    out << loans.keyAt(r);
            std::sort(out.begin(), out.end());
            return out;
        };
        clickEmployee(loans, 3);
        QCOMPARE(keys(), QList<qint64>{9203});
        loans.ComboBox2->setCurrentIndex(2); // 全部业务
        loans.ComboBox2Change(2);
        QCOMPARE(keys(), (QList<qint64>{9202, 9203}));
        loans.ComboBox2->setCurrentIndex(0); // 本月业务
        loans.ComboBox2Change(0);
        QCOMPARE(keys(), QList<qint64>{9203});
        clickEmployee(loans, 0);
        loans.ComboBox2->setCurrentIndex(2);
        loans.ComboBox2Change(2);
        QCOMPARE(keys(), (QList<qint64>{9201, 9202, 9203}));
    }

    // The page totals follow the actions: 审核 of a pending loan of 800 moves it to the audited
    // figures at once, 反审核 back, 删除 takes it out.
    void theLoanTotalsFollowTheActions()
    {
        auto form = shown(std::make_unique<TForm_AC_Loan>());
        fillLoan(*form, 1, QStringLiteral("800"));
        form->BitBtn1->click();
        form.reset();
        TForm_AC_Loan_Query1 loans;
        loans.show();
        loans.ApplyListCondition(QStringLiteral("a.loanid=%1").arg(last("ac_loan", "loanid"))); // this loan alone
        QCOMPARE(loans.listRowCount(), 1);
        QCOMPARE(loans.Panel5Totals->text(), QStringLiteral("当前页待审核借款：800，还款：0；已审核借款：0，还款：0"));
        loans.selectRow(0);
        xh::test::Boxes boxes;
        QStringList failures;
        const auto act = [&](const char *button) {
            xh::test::ModalWatch<TForm_AA_ShowBillInfo> watch([&failures](TForm_AA_ShowBillInfo *d) {
                failures << d->Memo1->toPlainText();
                d->reject();
            });
            QTest::mouseClick(loans.ActionButton(QString::fromLatin1(button)), Qt::LeftButton);
        };
        act("BitBtn1");
        QCOMPARE(failures.join(QLatin1Char('|')), QString());
        QCOMPARE(loans.Panel5Totals->text(), QStringLiteral("当前页待审核借款：0，还款：0；已审核借款：800，还款：0"));
        act("BitBtn2");
        QCOMPARE(loans.Panel5Totals->text(), QStringLiteral("当前页待审核借款：800，还款：0；已审核借款：0，还款：0"));
        act("BitBtn3");
        QCOMPARE(failures.join(QLatin1Char('|')), QString());
        QCOMPARE(loans.listRowCount(), 0);
        QCOMPARE(loans.Panel5Totals->text(), QStringLiteral("当前页待审核借款：0，还款：0；已审核借款：0，还款：0"));
        QCOMPARE(boxes.shown.size(), 3);
    }

    // The queries read their bills: 员工借款查询 under 全部业务 with its page totals, 补充应收应付查询
    // under 全部业务; 按总金额查询 takes a number only.
    void theQueriesListTheBills()
    {
        f->db().exec(QStringLiteral("delete from ac_loan"));
        f->db().exec(QStringLiteral("insert into ac_loan (loanid, billcode, billtype, billstate, billdate, lamt, ramt, chargeaccountid, salesmanid) values "
                                    "(9101, 'JK9101', 1, 0, '2020-01-02', 500, 0, 1, 2), (9102, 'JK9102', 0, 1, '2020-01-03', 0, 120.25, 1, 2), "
                                    "(9103, 'JK9103', 1, 1, '2020-01-04', 30.5, 0, 1, 2)"));
        TForm_AC_Loan_Query1 loans;
        loans.show();
        loans.ComboBox2->setCurrentIndex(2);
        loans.ComboBox2Change(2);
        QCOMPARE(loans.rowsModel()->rowCount(), 3);
        QCOMPARE(loans.Panel5Totals->text(), QStringLiteral("当前页待审核借款：500，还款：0；已审核借款：30.5，还款：120.25"));
        // The dates, both days included, and the employee.
        loans.DateTimePicker1->setDate(QDate(2020, 1, 2));
        loans.DateTimePicker2->setDate(QDate(2020, 1, 3));
        loans.SpeedButton5->click();
        QCOMPARE(loans.rowsModel()->rowCount(), 2);
        QCOMPARE(loans.Panel5Totals->text(), QStringLiteral("当前页待审核借款：500，还款：0；已审核借款：0，还款：120.25"));
        // The tree 员工: 全部, then every employee in use as "name[code]"; a click on one loads
        // his bills of the dates chosen, 查询 keeps him, 全部 drops him.
        QCOMPARE(loans.PageControl1->tabText(0), QStringLiteral("员工"));
        const QAbstractItemModel *tree = loans.TreeView1->model();
        const QModelIndex root = tree->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("全部"));
        QCOMPARE(tree->rowCount(root), f->scalar(QStringLiteral("select count(*) from aa_staff where useflag=0")).toInt());
        const auto click = [&](int staffId) {
            QModelIndex at = root;
            if (staffId != 0) {
                const QString caption = f->scalar(QStringLiteral("select name || '[' || tablecode || ']' from aa_staff where staffid=?1"), {staffId}).toString();
                const QModelIndexList found = tree->match(tree->index(0, 0, root), Qt::DisplayRole, caption, 1, Qt::MatchExactly);
                QVERIFY2(!found.isEmpty(), qPrintable(caption));
                at = found.first();
            }
            loans.TreeView1->scrollTo(at);
            QTest::mouseClick(loans.TreeView1->viewport(), Qt::LeftButton, {}, loans.TreeView1->visualRect(at).center());
        };
        click(3);
        QCOMPARE(loans.rowsModel()->rowCount(), 0);
        click(2);
        QCOMPARE(loans.rowsModel()->rowCount(), 2);
        loans.DateTimePicker2->setDate(QDate(2020, 1, 4));
        loans.SpeedButton5->click();
        QCOMPARE(loans.rowsModel()->rowCount(), 3);
        click(3);
        loans.SpeedButton5->click();
        QCOMPARE(loans.rowsModel()->rowCount(), 0);
        click(0);
        QCOMPARE(loans.rowsModel()->rowCount(), 3);
        loans.DateTimePicker1->setDate(QDate(2020, 1, 4));
        loans.SpeedButton5->click();
        QCOMPARE(loans.rowsModel()->rowCount(), 1);

        TForm_AC_Rebate_Query1 rebates;
        rebates.show();
        rebates.ComboBox2->setCurrentIndex(4);
        rebates.ComboBox2Change(4);
        QVERIFY(rebates.rowsModel()->rowCount() > 0);
        xh::test::Boxes boxes;
        rebates.ComboBox1->setCurrentIndex(RebateAmountField);
        rebates.Edit1->setText(QStringLiteral("1000 or 1=1"));
        rebates.SpeedButton3->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("总金额应为数字，请重新输入！")});
    }

    // The controls shown in the container, not the parts of a control (a combo box's or a date
    // box's edit line).
    static QList<QWidget *> controlsIn(QWidget *container)
    {
        QList<QWidget *> out;
        for (QWidget *w : container->findChildren<QWidget *>()) {
            const bool part = qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget());
            const bool control = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
                                 || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QLineEdit *>(w);
            if (control && !part && w->isVisibleTo(container->window()))
                out << w;
        }
        return out;
    }
    static QString nameOf(const QWidget *w)
    {
        if (!w->objectName().isEmpty())
            return w->objectName();
        const auto *label = qobject_cast<const QLabel *>(w);
        return label ? label->text() : QString::fromLatin1(w->metaObject()->className());
    }
    // The faults of the container's controls: one not whole inside the container or the window
    // (clipped), narrower than it asks to be (squeezed), or over another.
    static QStringList layoutFaults(QWidget *container)
    {
        QStringList faults;
        const QList<QWidget *> shown = controlsIn(container);
        for (int i = 0; i < shown.size(); ++i) {
            QWidget *w = shown[i];
            const QRect r(w->mapTo(container, QPoint(0, 0)), w->size());
            if (!container->rect().contains(r) || !w->window()->rect().contains(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size())))
                faults << QStringLiteral("%1 clipped at %2,%3 %4x%5").arg(nameOf(w)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            if (w->width() < w->minimumSizeHint().width())
                faults << QStringLiteral("%1 squeezed to %2 of %3").arg(nameOf(w)).arg(w->width()).arg(w->minimumSizeHint().width());
            for (int j = 0; j < i; ++j)
                if (r.intersects(QRect(shown[j]->mapTo(container, QPoint(0, 0)), shown[j]->size())))
                    faults << QStringLiteral("%1 over %2").arg(nameOf(w), nameOf(shown[j]));
        }
        return faults;
    }
    static QStringList namesIn(QWidget *container)
    {
        QStringList names;
        for (const QWidget *w : controlsIn(container))
            names << nameOf(w);
        names.sort();
        return names;
    }

    // 员工借款查询 at about 1025 px lays out as the other query windows do: its top bar holds the
    // controls of 补充应收应付查询's, every one whole inside the bar, at least as wide as it asks
    // to be, none over another; the dates and their 查询 stand whole above the tree 员工.
    void theTopBarFitsANarrowWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1025") << 1025;
        QTest::newRow("1280") << 1280;
    }
    void theTopBarFitsANarrowWindow()
    {
        QFETCH(int, width);
        TForm_AC_Rebate_Query1 rebates;
        TForm_AC_Loan_Query1 loans;
        for (QWidget *w : std::initializer_list<QWidget *>{&rebates, &loans}) {
            w->resize(width, 600);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            QTRY_COMPARE(w->width(), width);
        }
        QStringList faults = layoutFaults(loans.Panel1);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(namesIn(loans.Panel1), namesIn(rebates.Panel1));
        QVERIFY(namesIn(loans.Panel1).contains(QStringLiteral("SpdOperator")));
        // The period, above the tree.
        QWidget *period = loans.SpeedButton5->parentWidget();
        QVERIFY(loans.DateTimePicker1->parentWidget() == period && loans.DateTimePicker2->parentWidget() == period);
        QVERIFY(period->isVisible() && period->parentWidget() == loans.TreeView1->parentWidget());
        QVERIFY(period->geometry().bottom() < loans.TreeView1->geometry().top());
        faults = layoutFaults(period);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(controlsIn(period).size(), 5);
    }
};

// Under the client's own application object: an accelerator acts as a click.
XH_TEST_MAIN_APP(TstAcLoan, Application)
#include "tst_acloan.moc"
