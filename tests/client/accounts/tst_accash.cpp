// 账户转账开单, its editor, 账户转账查询 and 其它收入 / 费用开支 driven against a real server on
// loopback: what each window sends, what the server stored, and the settlement accounts'
// balances (账户余额查询's figures, v_aa_chargeaccount) against a table of changes worked out by
// hand after every step; the checks of each form with their messages and focus; the lines of an
// income bill added through 选择结算项目, their amounts kept at 0 or above and summed exactly; a
// name left typed in a header lookup box at the save, taken as if picked or refused; a name two
// partners share, on 其它收入 and 收款开单, opening the list on the two for a pick.
#include "chargefixture.h"
#include "guiinput.h"
#include "modal.h"

#include "client/accounts/cash/Ac_bankmove.h"
#include "client/accounts/cash/Ac_bankmove_query1.h"
#include "client/accounts/cash/Ac_cash.h"
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/lookups/Aa_two_select1.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/pickers/PartnerHeader.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace xh::client;
using xh::test::ChargeFixture;

class TstAcCash : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ChargeFixture> f;
    QList<QJsonArray> saves;
    // The balances of 现金 (1), 工商银行基本户 (2) and 建设银行一般户 (3) when the case began.
    QList<xh::Money> start;

    xh::Money balance(int account)
    {
        return xh::Money::fromStored(f->scalar(QStringLiteral("select amt from v_aa_chargeaccount where chargeaccountid=?1"), {account}))
            .value_or(xh::Money());
    }
    QList<xh::Money> balances() { return {balance(1), balance(2), balance(3)}; }
    // The balances moved by exactly these amounts since the case began (accounts 1, 2, 3).
    void expectMoved(const QStringList &changes, const char *step)
    {
        QStringList moved;
        const QList<xh::Money> now = balances();
        for (int i = 0; i < 3; ++i)
            moved << (now[i] - start[i]).toString();
        QVERIFY2(moved == changes, qPrintable(QLatin1String(step) + QStringLiteral(": ") + moved.join(QLatin1Char(' '))));
    }
    void observeSaves()
    {
        saves.clear();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                saves << params;
        });
    }
    std::unique_ptr<TForm_AC_Bankmove> openTransfer()
    {
        auto form = std::make_unique<TForm_AC_Bankmove>();
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        return form;
    }
    std::unique_ptr<TForm_AC_Cash> openCash(int kind)
    {
        auto form = std::make_unique<TForm_AC_Cash>(kind);
        form->show();
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        return form;
    }
    // A transfer typed into the entry form and sent with 保存新增 or 审核; its id.
    qint64 transfer(TForm_AC_Bankmove &form, int out, int in, const QString &amount, bool audit)
    {
        form.setLookupValue(form.BoxOutChargeaccount, out, QStringLiteral("付"));
        form.setLookupValue(form.BoxInChargeaccount, in, QStringLiteral("收"));
        ChargeFixture::typeInto(form.Edit4, amount);
        QTest::mouseClick(audit ? form.BitBtn2 : form.BitBtn1, Qt::LeftButton);
        return f->scalar(QStringLiteral("select coalesce(max(bankmoveid), 0) from ac_bankmove")).toLongLong();
    }
    // Types into a line's 结算金额 and leaves the cell with Enter.
    static void typeLineAmount(TForm_AC_Cash &form, int row, const QString &text)
    {
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("the window did not become active");
        form.DBGridEh2->setFocus(Qt::OtherFocusReason);
        form.DBGridEh2->selectCell(row, QStringLiteral("amt"));
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

private slots:
    void initTestCase() { f = std::make_unique<ChargeFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        ChargeFixture::asAdministrator();
        signIn().DefaultPrint = false;
        start = balances();
    }
    void cleanup() { f->dm.ShareConn().setCallObserver({}); }

    // The checks of 账户转账开单 in their order, each with its message and focus, nothing sent. An
    // amount typed that is none is kept as typed: leaving it for the next box refuses it there
    // (the focus back in 转账金额), and the save refuses it again in the same words.
    void transferChecks_data()
    {
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("in");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("left"); // what 金额 holds once left
        QTest::newRow("no paying account") << 0 << 1 << "5" << QStringList{"付款账户不能为空，请重新选择！"} << "BoxOutChargeaccount" << "5";
        QTest::newRow("no receiving account") << 1 << 0 << "5" << QStringList{"收款账户不能为空，请重新选择！"} << "BoxInChargeaccount" << "5";
        QTest::newRow("one account twice") << 2 << 2 << "5" << QStringList{"付款账户与收款账户不能相同，请重新选择！"} << "BoxOutChargeaccount"
                                           << "5";
        QTest::newRow("amount 0") << 2 << 1 << "0" << QStringList{"转账金额必须大于0！"} << "Edit4" << "0";
        QTest::newRow("negative amount") << 2 << 1 << "-5" << QStringList(2, "转账金额不能小于0，请重新输入！") << "Edit4" << "-5";
        QTest::newRow("amount no number") << 2 << 1 << "abc" << QStringList(2, "转账金额不是有效的金额，请重新输入！") << "Edit4" << "abc";
        // An amount beyond the books' four places is refused as typed, never rounded.
        QTest::newRow("amount of five places") << 2 << 1 << "100.00005" << QStringList(2, "转账金额最多保留4位小数，请重新输入！") << "Edit4"
                                               << "100.00005";
    }
    void transferChecks()
    {
        QFETCH(int, out);
        QFETCH(int, in);
        QFETCH(QString, amount);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        QFETCH(QString, left);
        auto form = openTransfer();
        xh::test::Boxes boxes;
        observeSaves();
        form->setLookupValue(form->BoxOutChargeaccount, out, out ? QStringLiteral("付") : QString());
        form->setLookupValue(form->BoxInChargeaccount, in, in ? QStringLiteral("收") : QString());
        ChargeFixture::typeInto(form->Edit4, amount);
        QTest::keyClick(form->Edit4, Qt::Key_Tab);
        QCOMPARE(form->Edit4->text(), left);
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, messages);
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(form->Edit4->text(), left);
        QVERIFY(saves.isEmpty());
    }

    // 转账金额 typed grouped in thousands is read as meant: "1,000.5" left with Tab shows 1000.5,
    // nothing refused, and 审核 stores the transfer of 1000.5 and moves the accounts by it.
    void anAmountGroupedInThousandsIsTransferred()
    {
        auto form = openTransfer();
        xh::test::Boxes boxes;
        form->setLookupValue(form->BoxOutChargeaccount, 2, QStringLiteral("付"));
        form->setLookupValue(form->BoxInChargeaccount, 3, QStringLiteral("收"));
        xh::test::typeOver(form->Edit4, QStringLiteral("1,000.5"));
        QCOMPARE(form->Edit4->text(), QStringLiteral("1000.5"));
        QCOMPARE(boxes.shown, QStringList());
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        const qint64 id = f->scalar(QStringLiteral("select coalesce(max(bankmoveid), 0) from ac_bankmove")).toLongLong();
        QCOMPARE(f->scalar(QStringLiteral("select amt || '|' || billstate from ac_bankmove where bankmoveid=?1"), {id}).toString(),
                 QStringLiteral("1000.5|1"));
        expectMoved({"0", "-1000.5", "1000.5"}, "audited");
    }

    // An account typed that no account answers: each box names its own account (付款, 收款), the
    // focus stays in it, and nothing is sent.
    void anUnknownAccountIsNamedByItsBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("the paying account") << "BoxOutChargeaccount" << "该付款账户不存在，请重新选择！";
        QTest::newRow("the receiving account") << "BoxInChargeaccount" << "该收款账户不存在，请重新选择！";
    }
    void anUnknownAccountIsNamedByItsBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        auto form = openTransfer();
        xh::test::Boxes boxes;
        observeSaves();
        auto *combo = form->findChild<QComboBox *>(box);
        QVERIFY(combo);
        combo->setFocus();
        combo->clearEditText();
        for (const QChar c : QStringLiteral("zzzz"))
            QTest::keyClick(combo, char(c.unicode()));
        QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(boxes.shown, QStringList{message});
        QCOMPARE(QApplication::focusWidget(), combo);
        QVERIFY(saves.isEmpty());
    }

    // 保存新增 stores a transfer and moves nothing; 审核 in the entry form saves and audits in
    // one request and moves the amount; the window starts the next transfer each time.
    void transferEntryMovesMoneyAtTheAudit()
    {
        auto form = openTransfer();
        xh::test::Boxes boxes;
        observeSaves();
        form->Edit2->setText(QStringLiteral("O'Neil 备用金"));
        const qint64 saved = transfer(*form, 2, 1, QStringLiteral("500"), false);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join(QLatin1Char('|'))));
        QCOMPARE(saves.size(), 1);
        const QJsonArray header = saves[0].at(0).toArray();
        QCOMPARE(header.at(1).toString(), QStringLiteral("4"));
        QCOMPARE(header.at(4).toString(), QStringLiteral("bankmoveid"));
        QCOMPARE(header.at(5).toString(), QStringLiteral("billdate,opid,outchargeaccountid,inchargeaccountid,amt,remark"));
        QCOMPARE(header.at(10).toString(), QStringLiteral("0"));
        for (int i = 1; i < 7; ++i)
            QVERIFY(saves[0].at(i).isNull());
        QCOMPARE(f->scalar(QStringLiteral("select remark || '|' || amt || '|' || billstate from ac_bankmove where bankmoveid=?1"), {saved}).toString(),
                 QStringLiteral("O'Neil 备用金|500|0"));
        expectMoved({"0", "0", "0"}, "saved");
        QCOMPARE(form->Edit4->text(), QStringLiteral("0"));
        QCOMPARE(form->OutAccountId, 0);
        const qint64 audited = transfer(*form, 1, 3, QStringLiteral("120.5"), true);
        QVERIFY(audited != saved);
        QCOMPARE(saves.last().at(0).toArray().at(8).toString(), QStringLiteral("1"));
        expectMoved({"-120.5", "0", "120.5"}, "audited");
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ac_bankmove where bankmoveid=?1"), {audited}).toInt(), 1);
    }

    // 修改单据 of a transfer: nothing changed sends nothing; 用途 alone sends its term (mode 2);
    // 审核 audits it as it stands and moves the money; audited, or shown to view, it cannot be
    // saved.
    void transferEditor()
    {
        auto entry = openTransfer();
        xh::test::Boxes boxes;
        const qint64 id = transfer(*entry, 2, 3, QStringLiteral("80"), false);
        entry.reset();
        observeSaves();
        {
            TForm_AC_Bankmove editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            QCOMPARE(editor.Edit4->text(), QStringLiteral("80"));
            QCOMPARE(editor.OutAccountId, 2);
            QCOMPARE(editor.InAccountId, 3);
            QCOMPARE(editor.BoxOutChargeaccount->currentText(), QStringLiteral("工商银行基本户"));
            QVERIFY(editor.BitBtn1->isEnabled());
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(editor.Saved, 1);
            QVERIFY(saves.isEmpty());
        }
        {
            TForm_AC_Bankmove editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            editor.Edit2->setText(QStringLiteral("改'用途"));
            QTest::mouseClick(editor.BitBtn1, Qt::LeftButton);
            QCOMPARE(saves.size(), 1);
            const QJsonArray header = saves[0].at(0).toArray();
            QCOMPARE(header.at(2).toString(), QStringLiteral("2"));
            QCOMPARE(header.at(6).toString(), QStringLiteral("remark='改''用途'"));
            // Swapping to one account twice is refused before anything is sent.
        }
        {
            TForm_AC_Bankmove editor(OpenMode::Edit);
            editor.BillId = id;
            editor.show();
            editor.setLookupValue(editor.BoxInChargeaccount, 2, QStringLiteral("工商银行基本户"));
            QTest::mouseClick(editor.BitBtn2, Qt::LeftButton);
            QCOMPARE(boxes.shown.last(), QStringLiteral("付款账户与收款账户不能相同，请重新选择！"));
            QCOMPARE(saves.size(), 1);
            editor.setLookupValue(editor.BoxInChargeaccount, 3, QStringLiteral("建设银行一般户"));
            QTest::mouseClick(editor.BitBtn2, Qt::LeftButton);
            QCOMPARE(saves.size(), 2);
            QCOMPARE(saves[1].at(0).toArray().at(2).toString(), QStringLiteral("0"));
            QCOMPARE(editor.Saved, 1);
        }
        expectMoved({"0", "-80", "80"}, "audited in the editor");
        QCOMPARE(f->scalar(QStringLiteral("select remark from ac_bankmove where bankmoveid=?1"), {id}).toString(), QStringLiteral("改'用途"));
        for (const int viewOnly : {0, 1}) {
            TForm_AC_Bankmove editor(OpenMode::Edit);
            editor.BillId = id;
            editor.ViewOnly = viewOnly;
            editor.show();
            QVERIFY(!editor.BitBtn1->isEnabled());
            QVERIFY(!editor.BitBtn2->isEnabled());
            QCOMPARE(editor.windowTitle(), viewOnly ? QStringLiteral("单据明细") : QStringLiteral("修改单据"));
        }
    }

    // 账户转账查询: the amount search takes numbers only; ticked transfers audited and
    // unaudited from the list, the balances following each step.
    void transferQuery()
    {
        auto entry = openTransfer();
        xh::test::Boxes boxes;
        const qint64 a = transfer(*entry, 1, 2, QStringLiteral("12.5"), false);
        const qint64 b = transfer(*entry, 3, 1, QStringLiteral("7"), false);
        entry.reset();
        TForm_AC_Bankmove_Query1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ComboBox2->setCurrentIndex(4); // 全部业务
        w.ComboBox2Change(4);
        w.ComboBox1->setCurrentIndex(AcBankmoveAmountField);
        w.Edit1->setText(QStringLiteral("1 or 1=1"));
        const QString before = w.ListCondition;
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(boxes.shown.last(), QStringLiteral("转账金额应为数字，请重新输入！"));
        QCOMPARE(w.ListCondition, before);
        w.Edit1->setText(QStringLiteral("12.5"));
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(w.ListCondition, QStringLiteral(" a.amt=12.5 and a.bankmoveid>0"));
        QCOMPARE(w.listRowCount(), 1);
        QCOMPARE(w.keyAt(0), a);
        w.ComboBox1->setCurrentIndex(AcBankmoveQueryFields().size() - 1);
        w.ComboBox2Change(4);
        int shown = 0;
        for (int r = 0; r < w.listRowCount(); ++r) {
            const bool ours = w.keyAt(r) == a || w.keyAt(r) == b;
            w.setTicked(r, ours);
            shown += ours;
        }
        QCOMPARE(shown, 2);
        QTest::mouseClick(w.ActionButton(QStringLiteral("BitBtn1")), Qt::LeftButton); // 审核
        expectMoved({"-5.5", "12.5", "-7"}, "both audited in the list");
        for (int r = 0; r < w.listRowCount(); ++r)
            w.setTicked(r, w.keyAt(r) == b);
        QTest::mouseClick(w.ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton); // 反审核
        expectMoved({"-12.5", "12.5", "0"}, "the second unaudited");
    }

    // 其它收入: two items ticked in 选择结算项目 become two lines at 0; 结算金额 100 and 50.5 make
    // 总金额 150.5; a typed -20 is refused at the cell in its column's title, the text kept there
    // (never turned into 0), and typed over; no account is refused; 审核 stores the bill with
    // its lines and the server moves the account by 150.5. 费用开支: kind 3, billtype 1, the
    // account down by its total.
    void incomeAndExpense()
    {
        auto form = openCash(0);
        xh::test::Boxes boxes;
        observeSaves();
        {
            xh::test::ModalWatch<TForm_AA_Chargeitem_Select1> watch([](TForm_AA_Chargeitem_Select1 *p) {
                for (int r = 0; r < p->listRowCount(); ++r)
                    p->setTicked(r, true);
                QTest::mouseClick(p->SpBtAdd, Qt::LeftButton);
            });
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            QCOMPARE(watch.seen, 1);
        }
        const int incomeItems = f->scalar(QStringLiteral("select count(*) from aa_chargeitem where typeflag=0 and useflag=0")).toInt();
        QCOMPARE(form->ClientDataSet2->recordCount(), incomeItems);
        QVERIFY(incomeItems >= 2);
        while (form->ClientDataSet2->recordCount() > 2) {
            form->ClientDataSet2->last();
            QVERIFY(form->ClientDataSet2->deleteRecord());
        }
        typeLineAmount(*form, 0, QStringLiteral("100"));
        typeLineAmount(*form, 1, QStringLiteral("-20"));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("结算金额不能小于0，请重新输入！")});
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(cell && form->DBGridEh2->isAncestorOf(cell));
        QCOMPARE(cell->text(), QStringLiteral("-20"));
        QCOMPARE(form->ClientDataSet2->toDataSet().value(1, QStringLiteral("amt")).toDouble(), 0.0);
        QCOMPARE(form->LB_Totalamt->text(), QStringLiteral("总金额：100"));
        boxes.shown.clear();
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        xh::test::typeText(cell, QStringLiteral("50.5"));
        QTest::keyClick(cell, Qt::Key_Return);
        QTest::mouseClick(form->Edit2, Qt::LeftButton); // the grid left for 备注 posts the line
        QCOMPARE(form->ClientDataSet2->state(), xh::data::DataSetState::Browse);
        QCOMPARE(form->LB_Totalamt->text(), QStringLiteral("总金额：150.5"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown.last(), QStringLiteral("结算账户不能为空，请重新选择！"));
        QVERIFY(saves.isEmpty());
        form->setLookupValue(form->BoxChargeaccount, 3, QStringLiteral("建设银行一般户"));
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QCOMPARE(saves.size(), 1);
        const QJsonArray header = saves[0].at(0).toArray();
        QCOMPARE(header.at(1).toString(), QStringLiteral("2"));
        QCOMPARE(header.at(4).toString(), QStringLiteral("cashid"));
        QCOMPARE(header.at(5).toString(), QStringLiteral("billtype,billdate,amt,opid,chargeaccountid"));
        QVERIFY(header.at(6).toString().startsWith(QStringLiteral("0,'")));
        QVERIFY(header.at(6).toString().contains(QStringLiteral(",150.5,")));
        QCOMPARE(header.at(10).toString(), QStringLiteral("1"));
        QCOMPARE(saves[0].at(1).toArray(), (QJsonArray{QStringLiteral("2")}));
        const qint64 income = f->scalar(QStringLiteral("select max(cashid) from ac_cash")).toLongLong();
        QCOMPARE(f->scalar(QStringLiteral("select billtype || '|' || amt || '|' || billstate from ac_cash where cashid=?1"), {income}).toString(),
                 QStringLiteral("0|150.5|1"));
        QCOMPARE(f->scalar(QStringLiteral("select group_concat(amt, ',') from (select amt from ac_cashdetail where cashid=?1 order by cashdetailid)"),
                           {income})
                     .toString(),
                 QStringLiteral("100,50.5"));
        expectMoved({"0", "0", "150.5"}, "income audited");
        QCOMPARE(form->ClientDataSet2->recordCount(), 0);
        QCOMPARE(form->LB_Totalamt->text(), QStringLiteral("总金额：0"));

        auto expense = openCash(1);
        QCOMPARE(expense->windowTitle(), QStringLiteral("费用开支"));
        QCOMPARE(expense->AddChargeItems({{3, QStringLiteral("水电费")}, {3, QStringLiteral("水电费")}}), 2);
        typeLineAmount(*expense, 0, QStringLiteral("30"));
        typeLineAmount(*expense, 1, QStringLiteral("0.25"));
        expense->setLookupValue(expense->BoxChargeaccount, 1, QStringLiteral("现金"));
        QTest::mouseClick(expense->BitBtn1, Qt::LeftButton); // 保存新增: nothing moves yet
        QCOMPARE(saves.size(), 2);
        QCOMPARE(saves[1].at(0).toArray().at(1).toString(), QStringLiteral("3"));
        QVERIFY(saves[1].at(0).toArray().at(6).toString().startsWith(QStringLiteral("1,'")));
        expectMoved({"0", "0", "150.5"}, "expense saved");
        const qint64 spent = f->scalar(QStringLiteral("select max(cashid) from ac_cash")).toLongLong();
        QCOMPARE(f->scalar(QStringLiteral("select amt from ac_cash where cashid=?1"), {spent}).toString(), QStringLiteral("30.25"));
        // Audited as it stands (the list's 审核 of 收入费用查询): the account pays it.
        const QString me = QString::number(f->srv.demo().adminStaffId);
        const QJsonArray audit{xh::test::TestClient::texts({"3", "3", "0", QString::number(spent), "cashid", "", "", me, "1", "0", "0"}),
                               QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()};
        xh::test::TestClient admin(f->srv.port());
        QCOMPARE(admin.login(f->srv.demo().adminStaffId, xh::test::AdminPassword).at(0), QStringLiteral("0"));
        QCOMPARE(admin.call(QStringLiteral("AA_EditBill"), audit).at(0), QString());
        expectMoved({"-30.25", "0", "150.5"}, "expense audited");
        QVERIFY2(boxes.shown.size() == 1, qPrintable(boxes.shown.join(QLatin1Char('|'))));
    }

    // "..." of 其它收入 and 费用开支 takes the partner alone: the bill's department and staff member
    // stay as they were (none here), though the partner has both; a partner taken from the
    // lookup list brings them.
    void thePartnerPickerTakesThePartnerOnly()
    {
        for (const int kind : {0, 1}) {
            auto form = openCash(kind);
            QVERIFY(form->Partner->takePartner(ChargeFixture::Partner));
            QCOMPARE(form->CompanyId, ChargeFixture::Partner);
            QCOMPARE(form->BoxCompany->currentText(), QStringLiteral("往来测试"));
            QCOMPARE(form->DepartmentId, 0);
            QCOMPARE(form->SalesmanId, 0);
            QCOMPARE(form->BoxDepartment->currentText(), QString());
            QCOMPARE(form->BoxSalesman->currentText(), QString());
        }
    }

    // What a header lookup box of 其它收入 holds when 保存新增 is clicked with the mouse, pressed by
    // its accelerator or by the program is what is stored: a name typed or pasted whole is taken
    // as if picked (the box left on the way, or at the save with the text still in the box); a
    // name no row has is refused in the box's own words, the text still in the box, the focus
    // there and nothing sent. 往来单位, which a bill may go without, asks its question to add the
    // partner, as leaving does: answered No, the name stays in the box and nothing is sent (a
    // name declined when the box was left on the way is refused at once).
    void namesInHeaderLookupBoxesAtSave_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted"); // else typed key by key
        QTest::addColumn<QString>("press"); // "mouse", "key" (Alt+S) or "program"
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("stored"); // 0: refused
        QTest::addColumn<QStringList>("said"); // what a refusal says
        QTest::newRow("结算账户 typed, pressed") << "BoxChargeaccount" << "建设银行一般户" << false << "program" << "chargeaccountid" << 3 << QStringList();
        QTest::newRow("结算账户 pasted, clicked") << "BoxChargeaccount" << "工商银行基本户" << true << "mouse" << "chargeaccountid" << 2 << QStringList();
        QTest::newRow("结算账户 pasted, Alt+S") << "BoxChargeaccount" << "工商银行基本户" << true << "key" << "chargeaccountid" << 2 << QStringList();
        QTest::newRow("结算方式") << "BoxChargetype" << "微信支付" << true << "program" << "chargetypeid" << 4 << QStringList();
        QTest::newRow("往来单位") << "BoxCompany" << "往来测试" << false << "key" << "companyid" << ChargeFixture::Partner << QStringList();
        QTest::newRow("业务部门") << "BoxDepartment" << "财务部" << false << "mouse" << "departmentid" << 4 << QStringList();
        QTest::newRow("员工姓名, no salesman") << "BoxSalesman" << "李设计" << false << "program" << "salesmanid" << 3 << QStringList();
        QTest::newRow("a stopped account") << "BoxChargeaccount" << "农业银行旧户" << false << "program" << "chargeaccountid" << 0
                                           << QStringList{"该结算账户不存在，请重新选择！"};
        QTest::newRow("a stopped account, clicked") << "BoxChargeaccount" << "农业银行旧户" << false << "mouse" << "chargeaccountid" << 0
                                                    << QStringList{"该结算账户不存在，请重新选择！"};
        QTest::newRow("结算方式 not on file, Alt+S") << "BoxChargetype" << "刷卡" << true << "key" << "chargetypeid" << 0
                                                << QStringList{"该结算方式不存在，请重新选择！"};
        QTest::newRow("员工姓名 not on file") << "BoxSalesman" << "无此人" << true << "program" << "salesmanid" << 0
                                          << QStringList{"该员工不存在，请重新选择！"};
        QTest::newRow("往来单位 not on file") << "BoxCompany" << "未登记单位" << false << "program" << "companyid" << 0
                                          << QStringList{"询问|往来单位资料不存在，是否新增？"};
        QTest::newRow("往来单位 not on file, Alt+S") << "BoxCompany" << "未登记单位" << true << "key" << "companyid" << 0
                                                << QStringList{"询问|往来单位资料不存在，是否新增？", "该往来单位不存在，请重新选择！"};
    }
    void namesInHeaderLookupBoxesAtSave()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QFETCH(QString, press);
        QFETCH(QString, column);
        QFETCH(int, stored);
        QFETCH(QStringList, said);
        auto form = openCash(0);
        xh::test::Boxes boxes(DialogAnswer::No);
        observeSaves();
        QCOMPARE(form->AddChargeItems({{1, QStringLiteral("房租收入")}}), 1);
        typeLineAmount(*form, 0, QStringLiteral("80"));
        form->setLookupValue(form->BoxChargeaccount, 1, QStringLiteral("现金"));
        auto *combo = form->findChild<QComboBox *>(box);
        QVERIFY(combo);
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        xh::test::enterText(combo, text, pasted);
        QCOMPARE(combo->currentText(), text);
        const qint64 before = f->scalar(QStringLiteral("select coalesce(max(cashid), 0) from ac_cash")).toLongLong();
        if (press == QLatin1String("program"))
            form->BitBtn1->click();
        else
            xh::test::press(form->BitBtn1, press == QLatin1String("key") ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse);
        if (stored != 0) {
            QTRY_COMPARE(saves.size(), 1);
            QCOMPARE(boxes.shown, QStringList());
            const qint64 last = f->scalar(QStringLiteral("select coalesce(max(cashid), 0) from ac_cash")).toLongLong();
            QVERIFY(last > before);
            QCOMPARE(f->scalar(QStringLiteral("select %1 from ac_cash where cashid=?1").arg(column), {last}).toInt(), stored);
        } else {
            QTRY_COMPARE(boxes.shown, said);
            QVERIFY(xh::test::runQueuedWork());
            QCOMPARE(boxes.shown, said);
            QVERIFY(saves.isEmpty());
            QCOMPARE(f->scalar(QStringLiteral("select coalesce(max(cashid), 0) from ac_cash")).toLongLong(), before);
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), box);
            QCOMPARE(combo->currentText(), text);
            QCOMPARE(form->ClientDataSet2->recordCount(), 1);
        }
    }

    // Two partners of one name (the server allows it), on 其它收入 and on a receipt's advance: a
    // name typed or pasted whole into 往来单位 is taken only when one partner has it. Saved by the
    // accelerator or a click, neither of the two is taken: the list opens on the two under the
    // box for the operator to pick, the focus in the box, and the save waits, nothing said or
    // sent. The second picked (Down, Enter), the next save stores him.
    void aNameTwoPartnersShare_data()
    {
        QTest::addColumn<bool>("receipt"); // else 其它收入
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("press"); // "mouse" or "key" (Alt+S)
        QTest::newRow("其它收入, pasted, Alt+S") << false << true << "key";
        QTest::newRow("其它收入, typed, clicked") << false << false << "mouse";
        QTest::newRow("收款开单, pasted, Alt+S") << true << true << "key";
        QTest::newRow("收款开单, typed, clicked") << true << false << "mouse";
    }
    void aNameTwoPartnersShare()
    {
        QFETCH(bool, receipt);
        QFETCH(bool, pasted);
        QFETCH(QString, press);
        // The account set's first customer (KH0001) and another of his name.
        const QString name = QStringLiteral("福州闽江饮料有限公司");
        QCOMPARE(f->scalar(QStringLiteral("select name from aa_company where companyid=1")).toString(), name);
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer, provider) values "
                                    "(7202, 'WL7202', ?1, 'FZMJYLYXGS', 1, 0)"),
                     {name});
        const auto gone = qScopeGuard([this] { f->db().exec(QStringLiteral("delete from aa_company where companyid=7202")); });
        xh::test::Boxes boxes(DialogAnswer::No);
        std::unique_ptr<BillForm> form;
        QComboBox *partner = nullptr;
        QPushButton *save = nullptr;
        const int *partnerId = nullptr;
        if (receipt) {
            auto charge = f->openForm(0);
            charge->BoxBillType->setFocus();
            QTest::keyClick(charge->BoxBillType, Qt::Key_Down); // 预收款: an advance, no lines
            QCOMPARE(charge->BoxBillType->currentText(), QStringLiteral("预收款"));
            ChargeFixture::typeInto(charge->Edit3, QStringLiteral("100"));
            charge->setLookupValue(charge->BoxChargeaccount, 1, QStringLiteral("现金"));
            partner = charge->BoxCompany;
            save = charge->BitBtn1;
            partnerId = &charge->CompanyId;
            form = std::move(charge);
        } else {
            auto cash = openCash(0);
            QCOMPARE(cash->AddChargeItems({{1, QStringLiteral("房租收入")}}), 1);
            typeLineAmount(*cash, 0, QStringLiteral("80"));
            cash->setLookupValue(cash->BoxChargeaccount, 1, QStringLiteral("现金"));
            partner = cash->BoxCompany;
            save = cash->BitBtn1;
            partnerId = &cash->CompanyId;
            form = std::move(cash);
        }
        const QString table = receipt ? QStringLiteral("ac_charge") : QStringLiteral("ac_cash");
        const QString key = receipt ? QStringLiteral("chargeid") : QStringLiteral("cashid");
        const QString last = QStringLiteral("select coalesce(max(%1), 0) from %2").arg(key, table);
        const qint64 before = f->scalar(last).toLongLong();
        observeSaves();
        partner->setFocus();
        QTRY_VERIFY(partner->hasFocus());
        xh::test::enterText(partner, name, pasted);
        const auto by = press == QLatin1String("key") ? xh::test::PressedBy::Key : xh::test::PressedBy::Mouse;
        xh::test::press(save, by);
        auto *list = form->Form_AA_Two_Select11;
        QTRY_VERIFY(list->isOpenFor(partner));
        QVERIFY(xh::test::runQueuedWork());
        QVERIFY(list->isOpenFor(partner));
        QCOMPARE(list->ClientDataSet1->recordCount(), 2);
        QCOMPARE(QApplication::focusWidget(), partner);
        QCOMPARE(partner->currentText(), name);
        QCOMPARE(*partnerId, 0);
        QCOMPARE(boxes.shown, QStringList());
        QVERIFY(saves.isEmpty());
        QCOMPARE(f->scalar(last).toLongLong(), before);

        QTest::keyClick(partner, Qt::Key_Down);
        QTest::keyClick(partner, Qt::Key_Return);
        QCOMPARE(*partnerId, 7202);
        QVERIFY(!list->isVisible());
        xh::test::press(save, by);
        QTRY_COMPARE(saves.size(), 1);
        QCOMPARE(boxes.shown, QStringList());
        const qint64 stored = f->scalar(last).toLongLong();
        QVERIFY(stored > before);
        QCOMPARE(f->scalar(QStringLiteral("select companyid from %1 where %2=?1").arg(table, key), {stored}).toInt(), 7202);
    }

    // 审核 in 修改单据 of a transfer left as it stands, by an operator who holds the editor's
    // 审核 (1600708) and not the query's (1600808): the bill is audited and the money moves,
    // as for the administrator. (Last: the session stays his.)
    void theTransferEditorAuditsWithItsOwnRight()
    {
        auto entry = openTransfer();
        const qint64 id = transfer(*entry, 1, 3, QStringLiteral("45"), false);
        entry.reset();
        f->signInAsOperator(QStringLiteral("出纳"), 83, QStringLiteral("出纳组"), {QStringLiteral("1600703"), QStringLiteral("1600708")});
        xh::test::Boxes boxes;
        TForm_AC_Bankmove editor(OpenMode::Edit);
        editor.BillId = id;
        editor.show();
        QVERIFY(editor.BitBtn2->isEnabled());
        QTest::mouseClick(editor.BitBtn2, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(editor.Saved, 1);
        QCOMPARE(f->scalar(QStringLiteral("select billstate from ac_bankmove where bankmoveid=?1"), {id}).toInt(), 1);
        expectMoved({"-45", "0", "45"}, "audited in the editor by the cashier");
    }
};

// Under the client's own application object: an accelerator acts as a click.
XH_TEST_MAIN_APP(TstAcCash, Application)
#include "tst_accash.moc"
