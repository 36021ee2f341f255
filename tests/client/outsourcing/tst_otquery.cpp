// 外协查询 against a real server on loopback: the window as it opens (the pending bills under
// 待审核业务, its menus, the wait hint around every page read), the lines' own column layout;
// 审核 of three ticked bills of which the server refuses one lists that one failure and audits
// the two others, each leaving its payable to the outsourcer; the batch walks from the last row
// up; 反审核 takes the payable back; 删除 takes only unaudited bills; the request's texts; a part
// of a date finds its bills; a right refused before anything is sent.
#include "dictionaryfixture.h"

#include "modal.h"

#include "books/books.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/outsourcing/Ot_query1.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/Xt_gridconfig.h"
#include "client/outsourcing/Ot_reg.h"
#include "testday.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTableView>
#include <QDate>
#include <QLineEdit>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTest>

using namespace xh::client;

namespace {

struct Answered {
    QStringList shown;
    ScopedDialogAnswerer answerer{[this](const DialogRequest &r) {
        shown << r.text;
        return true;
    }};
};

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget *watched) : watched_(watched) { watched_->installEventFilter(this); }
    ~ShowCounter() override { watched_->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++shown;
        return false;
    }

private:
    QWidget *watched_;
};

// The entries of a menu as "objectName:text" (shortcut after a blank), separators as "-", the
// hidden ones and repeated separators left out, as the menu shows them.
QStringList menuEntries(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        if (!a->isVisible() || (a->isSeparator() && (out.isEmpty() || out.last() == QLatin1String("-"))))
            continue;
        QString entry = a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(':') + a->text();
        if (!a->shortcut().isEmpty())
            entry += QLatin1Char(' ') + a->shortcut().toString();
        out << entry;
    }
    if (!out.isEmpty() && out.last() == QLatin1String("-"))
        out.removeLast();
    return out;
}

} // namespace

class TstOtQuery : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;

    // Bills W1 .. Wn of today for outsourcer 50, in the given states, each of 实际金额 10 × n.
    void bills(const QList<int> &states)
    {
        // The bills there were leave the books with them.
        for (const QVariantList &posted : f->db().query(QStringLiteral("select billid from xt_posting where billtable='ot_out'")).rows)
            xh::server::books::reverse(f->db(), QStringLiteral("ot_out"), posted.value(0).toLongLong());
        f->db().execScript(QStringLiteral("delete from ot_outdetail; delete from ot_out;"));
        for (int i = 0; i < states.size(); ++i)
            f->db().exec(QStringLiteral("insert into ot_out (outid, billcode, billstate, billdate, opid, providerid, totalqty, totalamt, factamt) "
                                        "values (?1, ?2, ?3, ?5, 1, 50, 1, ?4, ?4)"),
                         {i + 1, QStringLiteral("W%1").arg(i + 1), states[i], 10 * (i + 1),
                          xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        f->db().exec(QStringLiteral("insert into ot_outdetail (outid, goodsid, content, qty, price, amt) "
                                    "select outid, (select min(goodsid) from aa_goods), '喷绘', 1, factamt, factamt from ot_out"));
    }
    int rowOf(const BillListWindow &w, const QString &code)
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.fieldText(r, QStringLiteral("billcode")) == code)
                return r;
        return -1;
    }
    double payable(const QString &code)
    {
        return f->scalar(QStringLiteral("select coalesce(sum(c.totalamt), 0) from ac_counteract c join ot_out o on c.billtable='ot_out' "
                                        "and c.billid=o.outid where o.billcode=?1"),
                         {code})
            .toDouble();
    }
    int state(const QString &code) { return f->scalar(QStringLiteral("select billstate from ot_out where billcode=?1"), {code}).toInt(); }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, outflag) values (50, 'WX50', '快印外协', 1)"));
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
    }

    void requestTextsAndMenu()
    {
        QCOMPARE(BillListRequestHead(OtOutAction(5), 42, 3), (QJsonArray{"1", "0", "", "", "5", "42", "0", "3"}));
        QCOMPARE(OtOutQueryFields().size(), 18);
        // The typed value's place survives the field names.
        QCOMPARE(OtOutQueryFields()[2].condition, QStringLiteral(" (a.by_op like '%%1%' or a.by_opcode like '%%1%')"));
        RegisterOutsourcingForms(Forms());
        const FormEntry *entry = Forms().find(QStringLiteral("N62"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *query = qobject_cast<TForm_OT_Query1 *>(made.get());
        QVERIFY(query);
        QCOMPARE(made->windowTitle(), QStringLiteral("外协查询"));
        // The bill list's pop-up, the lines' own and the buttons beside the list.
        QCOMPARE(query->PopupMenu1->objectName(), QStringLiteral("AutoResfreshPop1"));
        QCOMPARE(menuEntries(query->PopupMenu1), (QStringList{"Refresh1:刷新 F5", "N1:全选", "N2:全清", "N3:反选", "-", "N8:修改单据",
                                                               "N9:操作日志", "-", "N5:表格列配置"}));
        QCOMPARE(query->ListView1->contextMenuPolicy(), Qt::CustomContextMenu);
        QVERIFY(query->LineMenu);
        QCOMPARE(query->LineMenu->objectName(), QStringLiteral("PopupMenu2"));
        QCOMPARE(menuEntries(query->LineMenu), QStringList{"MenuItem12:表格列配置"});
        QCOMPARE(query->ListView2->contextMenuPolicy(), Qt::CustomContextMenu);
        QStringList buttons;
        for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn3"})
            buttons << (query->ActionButton(QString::fromLatin1(name)) ? query->ActionButton(QString::fromLatin1(name))->text() : QString());
        QCOMPARE(buttons, (QStringList{"审核", "反审核", "删除"}));
        QVERIFY(query->SpdPrint1 && query->SpdOperator);
        const FormEntry *entry2 = Forms().find(QStringLiteral("N61"));
        QVERIFY(entry2 && entry2->create);
        std::unique_ptr<QWidget> bill(entry2->create(nullptr));
        QVERIFY(qobject_cast<TForm_OT_Reg *>(bill.get()));
        QCOMPARE(bill->windowTitle(), QStringLiteral("外协开单"));
        Forms().remove(QStringLiteral("N62"));
        Forms().remove(QStringLiteral("N61"));
    }

    // Opened, the window shows the bills not audited yet and its scope box says so: a search
    // with an empty value keeps to them.
    void opensOnPendingBills()
    {
        bills({0, 1, 0});
        TForm_OT_Query1 w;
        w.show();
        QCOMPARE(w.ListCondition, QStringLiteral("a.billstate=0"));
        QCOMPARE(w.listRowCount(), 2);
        QCOMPARE(w.ComboBox2->currentText(), QStringLiteral("待审核业务"));
        w.Edit1->clear();
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(w.ListCondition, QStringLiteral("1=1 and billstate=0"));
        QCOMPARE(w.listRowCount(), 2);
        QCOMPARE(rowOf(w, QStringLiteral("W2")), -1);
    }

    // Every page read shows the wait hint, which is gone once the rows are in.
    void pageReadsShowTheWaitHint()
    {
        bills({0, 0});
        QVERIFY(Form_XT_MyHint);
        ShowCounter hint(Form_XT_MyHint);
        TForm_OT_Query1 w;
        w.show();
        QCOMPARE(hint.shown, 1);
        w.RefreshAction->trigger();
        QCOMPARE(hint.shown, 2);
        w.ComboBox2->setCurrentIndex(w.ComboBox2->findText(QStringLiteral("全部业务")));
        w.ComboBox2Change(w.ComboBox2->currentIndex());
        QCOMPARE(hint.shown, 3);
        QVERIFY(!Form_XT_MyHint->isVisible());
        QCOMPARE(w.listRowCount(), 2);
    }

    // 表格列配置 of the lines' pop-up: the operator's layout of 外协查询明细1, saved in the
    // dialog, gives the lines their columns, and the lines are read again in them.
    void lineColumnsOfTheirOwn()
    {
        bills({0});
        f->db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname='外协查询明细1'"));
        TForm_OT_Query1 w;
        w.show();
        QVERIFY(w.lineRows()->columnCount() > 1);
        QCOMPARE(w.lineRows()->rowCount(), 1);
        f->db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, colname, colcaption, colwidth, alignment) "
                                    "values (?1, '外协查询明细1', 0, 'content', '制作内容', 90, 0)"),
                     {signIn().CurrentOperatorId});
        QAction *entry = w.LineMenu ? w.LineMenu->findChild<QAction *>(QStringLiteral("MenuItem12")) : nullptr;
        QVERIFY(entry);
        bool seen = false;
        QString grid;
        xh::test::whenModalOpens<TForm_XT_GridConfig>(
            [&](TForm_XT_GridConfig *d) {
                grid = d->GridName;
                d->BitBtn1->click();
            },
            &seen);
        Answered boxes;
        entry->trigger();
        QVERIFY(seen);
        QCOMPARE(grid, QStringLiteral("外协查询明细1"));
        QCOMPARE(w.lineRows()->columnCount(), 1);
        QCOMPARE(w.lineRows()->rowCount(), 1);
        QCOMPARE(w.lineRows()->data(w.lineRows()->index(0, 0)).toString(), QStringLiteral("喷绘"));
        f->db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname='外协查询明细1'"));
    }

    // A batch walks the rows from the last one up: the failures are listed in that order.
    void batchWalksFromTheLastRowUp()
    {
        bills({1, 0, 1});
        TForm_OT_Query1 w;
        w.show();
        w.ComboBox2->setCurrentIndex(w.ComboBox2->findText(QStringLiteral("全部业务")));
        w.ComboBox2Change(w.ComboBox2->currentIndex());
        QCOMPARE(w.listRowCount(), 3);
        QCOMPARE(w.fieldText(0, QStringLiteral("billcode")), QStringLiteral("W3"));
        for (int r = 0; r < 3; ++r)
            w.setTicked(r, true);
        Answered boxes;
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        w.ActionButton(QStringLiteral("BitBtn1"))->click();
        QVERIFY(seen);
        QCOMPARE(memo.trimmed().split(QRegularExpression(QStringLiteral("[\\r\\n]+"))),
                 (QStringList{"W1：外协单已审核，不能重复审核！", "W3：外协单已审核，不能重复审核！"}));
        QCOMPARE(state(QStringLiteral("W2")), 1);
        QCOMPARE(payable(QStringLiteral("W2")), 20.0);
        // Its payable taken back through the books, as the next bills start without one.
        w.ClearTicksAction->trigger();
        w.selectRow(rowOf(w, QStringLiteral("W2")));
        w.ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(state(QStringLiteral("W2")), 0);
        QCOMPARE(payable(QStringLiteral("W2")), 0.0);
    }

    // 按开单日期查询 compares the stored date's text: a part of it (this month's "yyyy-MM")
    // finds the bills of that month under the scope; another month finds none.
    void datePartFindsItsBills()
    {
        bills({0, 1});
        TForm_OT_Query1 w;
        w.show();
        w.ComboBox2->setCurrentIndex(w.ComboBox2->findText(QStringLiteral("全部业务")));
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(QStringLiteral("按开单日期查询")));
        const QDate today = xh::test::testDay();
        w.Edit1->setText(today.toString(QStringLiteral("yyyy-MM")));
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(w.ListCondition, QStringLiteral(" a.billdate like '%%1%' and outid>0").arg(today.toString(QStringLiteral("yyyy-MM"))));
        QCOMPARE(w.listRowCount(), 2);
        w.Edit1->setText(today.addMonths(-1).toString(QStringLiteral("yyyy-MM")));
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(w.listRowCount(), 0);
    }

    // 审核 of three ticked bills, one audited already: one failure listed, the two others
    // audited with their payables, the rows read again in place.
    void auditThreeWithOneRefused()
    {
        bills({0, 1, 0});
        TForm_OT_Query1 w;
        w.show();
        w.ComboBox2->setCurrentIndex(w.ComboBox2->findText(QStringLiteral("全部业务")));
        w.ComboBox2Change(w.ComboBox2->currentIndex());
        QCOMPARE(w.listRowCount(), 3);
        for (int r = 0; r < 3; ++r)
            w.setTicked(r, true);
        Answered boxes;
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        w.ActionButton(QStringLiteral("BitBtn1"))->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定审核？")});
        QVERIFY(seen);
        QCOMPARE(memo.trimmed(), QStringLiteral("W2：外协单已审核，不能重复审核！"));
        QCOMPARE(state(QStringLiteral("W1")), 1);
        QCOMPARE(state(QStringLiteral("W3")), 1);
        QCOMPARE(payable(QStringLiteral("W1")), 10.0);
        QCOMPARE(payable(QStringLiteral("W3")), 30.0);
        QCOMPARE(payable(QStringLiteral("W2")), 0.0);
        QCOMPARE(w.listRowCount(), 3);
        QCOMPARE(w.fieldValue(rowOf(w, QStringLiteral("W1")), QStringLiteral("billstate")).toInt(), 1);

        // 反审核 of W3 alone: its payable is gone.
        w.ClearTicksAction->trigger();
        w.selectRow(rowOf(w, QStringLiteral("W3")));
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> failures([](TForm_AA_ShowBillInfo *d) { d->reject(); });
        Answered again;
        w.ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(failures.seen, 0);
        QCOMPARE(state(QStringLiteral("W3")), 0);
        QCOMPARE(payable(QStringLiteral("W3")), 0.0);
        QCOMPARE(payable(QStringLiteral("W1")), 10.0);
    }

    // 删除 takes an unaudited bill with its lines; an audited one is refused and stays.
    void deleteOnlyUnaudited()
    {
        bills({0, 1});
        TForm_OT_Query1 w;
        w.show();
        w.ComboBox2->setCurrentIndex(w.ComboBox2->findText(QStringLiteral("全部业务")));
        w.ComboBox2Change(w.ComboBox2->currentIndex());
        w.setTicked(rowOf(w, QStringLiteral("W1")), true);
        w.setTicked(rowOf(w, QStringLiteral("W2")), true);
        Answered boxes;
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        w.ActionButton(QStringLiteral("BitBtn3"))->click();
        QVERIFY(seen);
        QCOMPARE(memo.trimmed(), QStringLiteral("W2：外协单已审核，不能删除！"));
        QCOMPARE(rowOf(w, QStringLiteral("W1")), -1);
        QVERIFY(rowOf(w, QStringLiteral("W2")) >= 0);
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from ot_outdetail where outid=1")).toInt(), 0);
    }

    // Without 1300108 the refusal alone: nothing asked, nothing audited.
    void auditRightRefused()
    {
        bills({0});
        TForm_OT_Query1 w;
        w.show();
        w.selectRow(0);
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = QStringLiteral("1300103,1300109");
        Answered boxes;
        w.ActionButton(QStringLiteral("BitBtn1"))->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->外协查询中添加【审核】权限！")});
        QCOMPARE(state(QStringLiteral("W1")), 0);
    }
};

QTEST_MAIN(TstOtQuery)
#include "tst_otquery.moc"
