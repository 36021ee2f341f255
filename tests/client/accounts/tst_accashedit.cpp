// 修改单据 of 其它收入单 and 费用开支单 against a real server on loopback: the SET lists of the
// header as a table of texts; a stored income of two lines opened in the editor and changed as
// the operator changes it, each change's request (the mode, the SET list, the line statements)
// and what the server then stores; an edit that changes a line moves the account (read over the
// server) only when the bill is audited, and then by the new amount; the captions and buttons of
// an income and an expense, editable, audited and to view, also through the catalogue; 审核
// carrying changes without 修改 refused by the server itself.
#include "cashbills.h"
#include "chargefixture.h"
#include "modal.h"

#include "client/accounts/cash/AcCashCalls.h"
#include "client/accounts/cash/Ac_cash.h"
#include "client/accounts/cash/CashKinds.h"
#include "client/accounts/cash/CashRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/bill/BillLineGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace xh::client;
using xh::test::CashBills;
using xh::test::ChargeFixture;

class TstAcCashEdit : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;
    std::unique_ptr<CashBills> bills;

    // An income into 建设银行一般户 of 房租收入 60 and 废料收入 40 (100), partner 往来测试, 备注 原备注.
    qint64 storeIncome(bool audit = false)
    {
        return bills->store(0, 3, {{CashBills::Rent, "60"}, {CashBills::Scrap, "40"}}, audit, QStringLiteral("companyid,remark"),
                            QStringLiteral("%1,'原备注'").arg(ChargeFixture::Partner));
    }
    QString lineOf(qint64 bill, int item)
    {
        return f->scalar(QStringLiteral("select cashdetailid from ac_cashdetail where cashid=?1 and chargeitemid=?2"), {bill, item}).toString();
    }
    // What the server stored: remark/amt/companyid/billstate, then the lines' amounts.
    QString stored(qint64 bill)
    {
        QStringList amounts;
        for (const QVariantList &r : f->db().query(QStringLiteral("select amt from ac_cashdetail where cashid=?1 order by cashdetailid"), {bill}).rows)
            amounts << r.value(0).toString();
        return f->scalar(QStringLiteral("select coalesce(remark, '') || '/' || amt || '/' || coalesce(companyid, '') || '/' || billstate "
                                        "from ac_cash where cashid=?1"),
                         {bill})
                   .toString() +
               QStringLiteral(" | ") + amounts.join(QLatin1Char(' '));
    }
    std::unique_ptr<TForm_AC_Cash> openEditor(qint64 bill, int kind = 0, int viewOnly = 0)
    {
        auto editor = std::make_unique<TForm_AC_Cash>(kind, OpenMode::Edit);
        editor->BillId = bill;
        editor->ViewOnly = viewOnly;
        editor->show();
        QApplication::setActiveWindow(editor.get());
        if (!QTest::qWaitForWindowActive(editor.get()))
            qWarning("the editor did not become active");
        return editor;
    }
    // Types into a line's 结算金额 and leaves the cell with Enter.
    static void typeLineAmount(TForm_AC_Cash &form, int row, const QString &text)
    {
        form.DBGridEh2->setFocus(Qt::OtherFocusReason);
        form.DBGridEh2->selectCell(row, QStringLiteral("amt"));
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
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
        bills = std::make_unique<CashBills>(f->srv);
        RegisterCashForms(Forms());
    }
    void cleanupTestCase()
    {
        bills.reset();
        f.reset();
    }
    void init() { ChargeFixture::asAdministrator(); }

    // The editor's SET list against the loaded row (2026-05-01, 往来测试 7101, account 3, 100,
    // method 2, department 1, employee 1, 凭证号码 V1, 备注 原备注): the pieces of what differs, in
    // the fixed order billdate, companyid, chargeaccountid, amt, chargetypeid, departmentid,
    // salesmanid, docno, remark; ids cleared as null, quotes doubled, amounts compared as numbers.
    void setListExamples_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("department");
        QTest::addColumn<int>("employee");
        QTest::addColumn<QString>("docno");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("set");
        QTest::newRow("nothing changed") << "2026-05-01" << 7101 << 3 << "100" << 2 << 1 << 1 << "V1" << "原备注" << "";
        QTest::newRow("a line of 40 made 50, 备注 房租") << "2026-05-01" << 7101 << 3 << "110" << 2 << 1 << 1 << "V1" << "房租"
                                                     << "amt=110,remark='房租'";
        QTest::newRow("the partner cleared") << "2026-05-01" << 0 << 3 << "100" << 2 << 1 << 1 << "V1" << "原备注" << "companyid=null";
        QTest::newRow("the same amount written otherwise") << "2026-05-01" << 7101 << 3 << "100.00" << 2 << 1 << 1 << "V1" << "原备注" << "";
        QTest::newRow("an apostrophe in 凭证号码 and 备注") << "2026-05-01" << 7101 << 3 << "100" << 2 << 1 << 1 << "V'1" << "O'Neil"
                                                        << "docno='V''1',remark='O''Neil'";
        QTest::newRow("every field, in order")
            << "2026-05-02" << 7102 << 1 << "12.5" << 0 << 2 << 0 << "" << ""
            << "billdate='2026-05-02',companyid=7102,chargeaccountid=1,amt=12.5,chargetypeid=null,departmentid=2,salesmanid=null,"
               "docno='',remark=''";
    }
    void setListExamples()
    {
        QFETCH(QString, day);
        QFETCH(int, company);
        QFETCH(int, account);
        QFETCH(QString, total);
        QFETCH(int, method);
        QFETCH(int, department);
        QFETCH(int, employee);
        QFETCH(QString, docno);
        QFETCH(QString, remark);
        QFETCH(QString, set);
        const QVariantHash loaded{{"billdate", "2026-05-01 00:00:00"}, {"companyid", 7101}, {"chargeaccountid", 3}, {"amt", 100.0},
                                  {"chargetypeid", 2},  {"departmentid", 1}, {"salesmanid", 1}, {"docno", "V1"}, {"remark", "原备注"}};
        AcCashFields form;
        form.billDate = QDate::fromString(day, Qt::ISODate);
        form.companyId = company;
        form.chargeAccountId = account;
        form.total = *xh::Money::parse(total);
        form.chargeTypeId = method;
        form.departmentId = department;
        form.salesmanId = employee;
        form.docNo = docno;
        form.remark = remark;
        const BillHeaderLists lists = AcCashChangedSet(form, loaded);
        QVERIFY(lists.ok());
        QCOMPARE(lists.values, set);
    }

    // Each change of a stored income and what 保存 (or 审核) sends: the mode, the SET list, the
    // inserts, updates and deletes of the lines; then what the server stored.
    void aChangeSendsWhatChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("audit");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("inserts");
        QTest::addColumn<QStringList>("updates"); // with A and B for the lines' keys
        QTest::addColumn<QStringList>("deletes");
        QTest::addColumn<QString>("stored"); // remark/amt/companyid/billstate | the lines
        QTest::newRow("nothing, 保存") << "none" << false << false << "" << "" << 0 << QStringList() << QStringList() << "原备注/100/7101/0 | 60 40";
        QTest::newRow("nothing, 审核") << "none" << true << true << "0" << "" << 0 << QStringList() << QStringList() << "原备注/100/7101/1 | 60 40";
        QTest::newRow("a line of 40 made 50, 备注 房租")
            << "example" << false << true << "2" << "amt=110,remark='房租'" << 0
            << QStringList{"amt=50", "cashdetailid=B", "cashdetailid=0", "cashdetailid=B"} << QStringList() << "房租/110/7101/0 | 60 50";
        QTest::newRow("a line deleted") << "delete" << false << true << "2" << "amt=40" << 0 << QStringList() << QStringList{"cashdetailid=A"}
                                        << "原备注/40/7101/0 | 40";
        QTest::newRow("a line added, audited") << "add" << true << true << "2" << "amt=105" << 1 << QStringList() << QStringList()
                                               << "原备注/105/7101/1 | 60 40 5";
        QTest::newRow("the partner cleared") << "partner" << false << true << "2" << "companyid=null" << 0 << QStringList() << QStringList()
                                             << "原备注/100//0 | 60 40";
    }
    void aChangeSendsWhatChanged()
    {
        QFETCH(QString, change);
        QFETCH(bool, audit);
        QFETCH(bool, sent);
        QFETCH(QString, mode);
        QFETCH(QString, set);
        QFETCH(int, inserts);
        QFETCH(QStringList, updates);
        QFETCH(QStringList, deletes);
        QFETCH(QString, stored);
        const qint64 bill = storeIncome();
        const QString a = lineOf(bill, CashBills::Rent), b = lineOf(bill, CashBills::Scrap);
        xh::test::Boxes boxes;
        f->observeSaves();
        auto editor = openEditor(bill);
        QCOMPARE(editor->windowTitle(), QStringLiteral("修改单据"));
        QCOMPARE(editor->LB_Title1->text(), QStringLiteral("其它收入"));
        QCOMPARE(editor->LB_Totalamt->text(), QStringLiteral("总金额：100"));
        QCOMPARE(editor->ClientDataSet2->recordCount(), 2);
        QCOMPARE(editor->CompanyId, ChargeFixture::Partner);
        QCOMPARE(editor->BoxCompany->currentText(), QStringLiteral("往来测试"));
        QCOMPARE(editor->ChargeAccountId, 3);
        QCOMPARE(editor->Edit2->text(), QStringLiteral("原备注"));
        QVERIFY(editor->BitBtn1->isEnabled() && editor->BitBtn2->isEnabled());
        if (change == QLatin1String("example")) {
            typeLineAmount(*editor, 1, QStringLiteral("50"));
            QCOMPARE(editor->LB_Totalamt->text(), QStringLiteral("总金额：110"));
            editor->Edit2->setText(QStringLiteral("房租"));
        } else if (change == QLatin1String("delete")) {
            editor->ClientDataSet2->moveTo(0);
            editor->DeleteLineClick();
        } else if (change == QLatin1String("add")) {
            QCOMPARE(editor->AddChargeItems({{CashBills::Scrap, QStringLiteral("废料收入")}}), 1);
            typeLineAmount(*editor, 2, QStringLiteral("5"));
        } else if (change == QLatin1String("partner")) {
            editor->BoxCompany->setFocus(Qt::OtherFocusReason);
            editor->BoxCompany->lineEdit()->selectAll();
            QTest::keyClick(editor->BoxCompany->lineEdit(), Qt::Key_Backspace);
            editor->Edit9->setFocus(Qt::OtherFocusReason);
            QCOMPARE(editor->CompanyId, 0);
        }
        QTest::mouseClick(audit ? editor->BitBtn2 : editor->BitBtn1, Qt::LeftButton);
        const QStringList questions = boxes.shown.filter(QStringLiteral("询问|"));
        QVERIFY2(boxes.shown.size() == questions.size(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(editor->Saved, 1);
        QVERIFY(!editor->isVisible());
        QCOMPARE(f->saves.size(), sent ? 1 : 0);
        if (sent) {
            const QJsonArray p = f->saves[0];
            QCOMPARE(texts(p.at(0)), (QStringList{"3", "2", mode, QString::number(bill), "cashid", "", set,
                                                  QString::number(signIn().CurrentOperatorId), audit ? "1" : "0", "0", "1"}));
            QCOMPARE(texts(p.at(1)), QStringList{QString::number(inserts)});
            QCOMPARE(texts(p.at(2)).size(), inserts * 5);
            QCOMPARE(texts(p.at(3)), QStringList{QString::number(updates.size() / 4)});
            QCOMPARE(texts(p.at(4)), updates.replaceInStrings(QStringLiteral("=A"), QLatin1Char('=') + a)
                                         .replaceInStrings(QStringLiteral("=B"), QLatin1Char('=') + b));
            QCOMPARE(texts(p.at(5)), QStringList{QString::number(deletes.size())});
            QCOMPARE(texts(p.at(6)), deletes.replaceInStrings(QStringLiteral("=A"), QLatin1Char('=') + a));
        }
        QCOMPARE(this->stored(bill), stored);
    }

    // An audited bill is unaudited (the account back where it was), a line changed in the editor
    // and saved: the account does not move; 审核 in the editor moves it by the new amount, into
    // the account for an income, out of it for an expense: against the bill as first audited, by
    // the line's difference.
    void anEditMovesTheAccountOnlyAtTheAudit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("audited");   // the balance's move after the first audit
        QTest::addColumn<QString>("reaudited"); // after the edited bill's audit
        QTest::addColumn<QString>("difference"); // against the bill as it was first audited
        QTest::newRow("income 60 + 40, the 40 made 50") << 0 << "100" << "110" << "10";
        QTest::newRow("expense 60 + 40, the 40 made 50") << 1 << "-100" << "-110" << "-10";
        // The stored amount after the edit is 110 either way.
    }
    void anEditMovesTheAccountOnlyAtTheAudit()
    {
        QFETCH(int, kind);
        QFETCH(QString, audited);
        QFETCH(QString, reaudited);
        QFETCH(QString, difference);
        const xh::Money start = CashBills::balance(2);
        const auto moved = [&] { return (CashBills::balance(2) - start).toString(); };
        const QList<CashBills::Line> lines = kind == 0 ? QList<CashBills::Line>{{CashBills::Rent, "60"}, {CashBills::Scrap, "40"}}
                                                       : QList<CashBills::Line>{{CashBills::Power, "60"}, {CashBills::Office, "40"}};
        const qint64 bill = bills->store(kind, 2, lines, true);
        QCOMPARE(moved(), audited);
        const xh::Money firstAudited = CashBills::balance(2);
        QCOMPARE(bills->unaudit(kind, bill), QString());
        QCOMPARE(moved(), QStringLiteral("0"));
        xh::test::Boxes boxes;
        {
            auto editor = openEditor(bill, kind);
            typeLineAmount(*editor, 1, QStringLiteral("50"));
            QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
            QCOMPARE(editor->Saved, 1);
        }
        QCOMPARE(f->scalar(QStringLiteral("select amt from ac_cash where cashid=?1"), {bill}).toString(), QStringLiteral("110"));
        QCOMPARE(moved(), QStringLiteral("0"));
        {
            auto editor = openEditor(bill, kind);
            QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
            QCOMPARE(editor->Saved, 1);
        }
        QCOMPARE(moved(), reaudited);
        QCOMPARE((CashBills::balance(2) - firstAudited).toString(), difference);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
    }

    // The captions and the two save buttons by kind, state and mode.
    void captionsAndButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("audited");
        QTest::addColumn<int>("viewOnly");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("saves");
        QTest::newRow("income to edit") << 0 << false << 0 << "修改单据" << true;
        QTest::newRow("income to view") << 0 << false << 1 << "单据明细" << false;
        QTest::newRow("income audited") << 0 << true << 0 << "修改单据" << false;
        QTest::newRow("expense to edit") << 1 << false << 0 << "费用开支" << true;
        QTest::newRow("expense to view") << 1 << false << 1 << "费用开支" << false;
        QTest::newRow("expense audited") << 1 << true << 0 << "费用开支" << false;
    }
    void captionsAndButtons()
    {
        QFETCH(int, kind);
        QFETCH(bool, audited);
        QFETCH(int, viewOnly);
        QFETCH(QString, title);
        QFETCH(bool, saves);
        const qint64 bill = bills->store(kind, 1, {{kind == 0 ? CashBills::Rent : CashBills::Power, "12.5"}}, audited);
        auto editor = openEditor(bill, kind, viewOnly);
        QCOMPARE(editor->windowTitle(), title);
        QCOMPARE(editor->LB_Title1->text(), kind == 0 ? QStringLiteral("其它收入") : QStringLiteral("费用开支"));
        QCOMPARE(editor->Edit1->text(), f->scalar(QStringLiteral("select billcode from ac_cash where cashid=?1"), {bill}).toString());
        QCOMPARE(editor->LB_Totalamt->text(), QStringLiteral("总金额：12.5"));
        QCOMPARE(editor->BitBtn1->isEnabled(), saves);
        QCOMPARE(editor->BitBtn2->isEnabled(), saves);
        QVERIFY(editor->BitBtn4->isHidden());
    }

    // The entry form's checks, in their order, each with its message and focus, nothing sent:
    // no account (a settlement method without one taken clears it), then no lines left.
    void theChecksStopTheSave()
    {
        const qint64 bill = storeIncome();
        xh::test::Boxes boxes;
        f->observeSaves();
        auto editor = openEditor(bill);
        editor->setLookupValue(editor->BoxChargeaccount, 0, QString());
        editor->DeleteAllLinesClick();
        QCOMPARE(editor->ClientDataSet2->recordCount(), 0);
        QCOMPARE(editor->LB_Totalamt->text(), QStringLiteral("总金额：0"));
        QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
        QCOMPARE(boxes.shown.last(), QStringLiteral("结算账户不能为空，请重新选择！"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor->BoxChargeaccount));
        editor->setLookupValue(editor->BoxChargeaccount, 1, QStringLiteral("现金"));
        QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown.last(), QStringLiteral("明细不能为空，请新增！"));
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == editor->DBGridEh2 || editor->DBGridEh2->isAncestorOf(focus)));
        QVERIFY(f->saves.isEmpty());
        QCOMPARE(editor->Saved, 0);
        QVERIFY(editor->isVisible());
        QCOMPARE(stored(bill), QStringLiteral("原备注/100/7101/0 | 60 40"));
    }

    // An audited bill changed and sent anyway (as any client could): the server refuses it in
    // its own words and stores nothing.
    void anAuditedBillIsRefusedByTheServer()
    {
        const qint64 bill = storeIncome(true);
        auto editor = openEditor(bill);
        QVERIFY(!editor->BitBtn1->isEnabled());
        editor->Edit2->setText(QStringLiteral("审核后改"));
        xh::test::Boxes boxes;
        QVERIFY(!editor->SaveChangedBill(false));
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown[0].contains(QStringLiteral("已审核")), qPrintable(boxes.shown[0]));
        QCOMPARE(editor->Saved, 0);
        QCOMPARE(stored(bill), QStringLiteral("原备注/100/7101/1 | 60 40"));
    }

    // Through the catalogue (the reports, the ledger): a bill of either kind opens to view in
    // the editor of its kind, its buttons off, even while it is pending; 修改单据 opens it to edit.
    void theCatalogueOpensEitherKind()
    {
        const qint64 expense = bills->store(1, 1, {{CashBills::Office, "8"}});
        const BillKind &kind = *BillKinds().find(ExpenseBillKind().key());
        QVERIFY(kind.noWindowYet.isEmpty());
        QVERIFY(kind.opens(OpenMode::Edit) && kind.opens(OpenMode::ViewOnly));
        QCOMPARE(StoredCashKind(expense), std::optional<int>(1));
        for (const OpenMode mode : {OpenMode::ViewOnly, OpenMode::Edit}) {
            QString title, heading, code;
            bool saves = false;
            xh::test::ModalWatch<TForm_AC_Cash> watch([&](TForm_AC_Cash *w) {
                title = w->windowTitle();
                heading = w->LB_Title1->text();
                code = w->Edit1->text();
                saves = w->BitBtn1->isEnabled() && w->BitBtn2->isEnabled();
                w->close();
            });
            QCOMPARE(kind.open(nullptr, expense, mode), 0);
            QCOMPARE(title, QStringLiteral("费用开支"));
            QCOMPARE(heading, QStringLiteral("费用开支"));
            QCOMPARE(code, f->scalar(QStringLiteral("select billcode from ac_cash where cashid=?1"), {expense}).toString());
            QCOMPARE(saves, mode == OpenMode::Edit);
        }
    }

    // 审核 carrying changes without 修改: the window tests only 审核 for it, the server wants 修改
    // too and refuses in its words, nothing stored; 保存 without 修改 is refused before anything
    // is sent; 审核 of the bill as it stands passes. (Last: the session stays his.)
    void auditWithChangesNeedsTheEditRight()
    {
        const qint64 bill = storeIncome();
        f->signInAsOperator(QStringLiteral("审核员"), 81, QStringLiteral("审核组"), {QStringLiteral("1600403"), QStringLiteral("1600408")});
        const QString refusal =
            QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->账款管理->其它收入中添加【修改】权限！");
        xh::test::Boxes boxes;
        f->observeSaves();
        {
            auto editor = openEditor(bill);
            editor->Edit2->setText(QStringLiteral("无权修改"));
            QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{refusal});
            QCOMPARE(f->saves.size(), 0);
            QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
            QCOMPARE(f->saves.size(), 1);
            QCOMPARE(texts(f->saves[0].at(0)).at(6), QStringLiteral("remark='无权修改'"));
            QCOMPARE(boxes.shown, (QStringList{refusal, refusal}));
            QCOMPARE(editor->Saved, 0);
        }
        QCOMPARE(stored(bill), QStringLiteral("原备注/100/7101/0 | 60 40"));
        {
            auto editor = openEditor(bill);
            QTest::mouseClick(editor->BitBtn2, Qt::LeftButton);
            QCOMPARE(editor->Saved, 1);
        }
        QCOMPARE(stored(bill), QStringLiteral("原备注/100/7101/1 | 60 40"));
    }
};

QTEST_MAIN(TstAcCashEdit)
#include "tst_accashedit.moc"
