// 外协查询 against a real server on loopback: 审核 of three ticked bills of which the server
// refuses one lists that one failure and audits the two others, each leaving its payable to the
// outsourcer; 反审核 takes the payable back; 删除 takes only unaudited bills; the request's
// texts; a part of a date finds its bills; a right refused before anything is sent.
#include "dictionaryfixture.h"

#include "modal.h"

#include "books/books.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/outsourcing/Ot_query1.h"
#include "client/outsourcing/Ot_reg.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QJsonArray>
#include <QPlainTextEdit>
#include <QPushButton>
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
                                        "values (?1, ?2, ?3, datetime('now','localtime'), 1, 50, 1, ?4, ?4)"),
                         {i + 1, QStringLiteral("W%1").arg(i + 1), states[i], 10 * (i + 1)});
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
        QVERIFY(qobject_cast<TForm_OT_Query1 *>(made.get()));
        QCOMPARE(made->windowTitle(), QStringLiteral("外协查询"));
        const FormEntry *entry2 = Forms().find(QStringLiteral("N61"));
        QVERIFY(entry2 && entry2->create);
        std::unique_ptr<QWidget> bill(entry2->create(nullptr));
        QVERIFY(qobject_cast<TForm_OT_Reg *>(bill.get()));
        QCOMPARE(bill->windowTitle(), QStringLiteral("外协开单"));
        Forms().remove(QStringLiteral("N62"));
        Forms().remove(QStringLiteral("N61"));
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
        const QDate today = QDate::currentDate();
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
