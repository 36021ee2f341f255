// 选择单据, the open-item picker, against a real server: it lists the open items of one partner
// and one side only (not another partner's, not the other side's, not a settled item); a
// search is always rebuilt from the partner and side, sends the keyword quoted, matches the
// dates as yyyy-mm-dd text, adds nothing for an empty keyword (an item with no texts stays)
// and drops the ticks; 确定 answers for a list with rows, ticked or not, and never for an empty
// one, and takes what the operator did last (a keyword typed and not searched, after ticks too,
// a row clicked or rows ticked after it); the ticked ids come in the order shown; 业务明细 opens the row's source bill.
#include "dictionaryfixture.h"
#include "guiinput.h"
#include "listticks.h"
#include "modal.h"

#include "client/accounts/receipts/Ac_counteract_select1.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/lists/Xt_gridconfig.h"
#include "testday.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::whenModalOpens;

namespace {

using Ids = QList<qint64>;

// The ids of the rows as shown.
Ids shownIds(const TForm_AC_Counteract_Select1 &p)
{
    Ids ids;
    for (int r = 0; r < p.List->listRowCount(); ++r)
        ids << p.List->keyAt(r);
    return ids;
}

} // namespace

class TstAcCounteractSelect1 : public QObject {
    Q_OBJECT

    std::unique_ptr<xh::test::DictionaryFixture> f;
    qint64 partner = 0;
    qint64 other = 0;
    QString opName;
    QString departmentName;

    void search(TForm_AC_Counteract_Select1 &p, const QString &keyword)
    {
        p.Edit3->setText(keyword);
        QTest::mouseClick(p.SpeedButton3, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        partner = f->scalar(QStringLiteral("select min(companyid) from aa_company")).toLongLong();
        other = f->scalar(QStringLiteral("select max(companyid) from aa_company")).toLongLong();
        const qint64 department = f->scalar(QStringLiteral("select min(departmentid) from aa_department")).toLongLong();
        opName = f->scalar(QStringLiteral("select name from aa_staff where staffid=1")).toString();
        departmentName = f->scalar(QStringLiteral("select name from aa_department where departmentid=?1"), {department}).toString();
        QVERIFY(partner > 0 && other != partner && department > 0 && !opName.isEmpty() && !departmentName.isEmpty());
        f->db().execScript(QStringLiteral("delete from ac_settle; delete from ac_counteract;"));
        // The partner's receivables 901 (an order's), 902 (期初应收, made at a time of day), 903
        // (其它应收 without any text or date), 907 (a purchase's, a quote in its code); its
        // payable 904; 905 another partner's; 906 settled in full.
        f->db().exec(QStringLiteral(
                         "insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, billdate, warndate, "
                         "remark, totalamt, referamt, opid, departmentid, billtable, billid) values "
                         "(901, ?1, 0, 2, 101, 'YW-901', '2026-05-03', null, '首付', 1500, 200, 1, ?3, 'ss_service', 101),"
                         "(902, ?1, 0, 19, 55, 'QC-902', '2026-06-10 14:30:00', '2026-07-01', null, 80.5, 0, null, null, 'ac_rebate', 55),"
                         "(903, ?1, 0, 20, 56, null, null, null, null, 50, 0, null, null, 'ac_rebate', 56),"
                         "(904, ?1, 1, 100, 301, 'FK-904', '2026-05-04', null, null, 70, 0, 1, null, 'ac_charge', 301),"
                         "(905, ?2, 0, 2, 102, 'YW-905', '2026-05-05', null, null, 90, 0, 1, null, 'ss_service', 102),"
                         "(906, ?1, 0, 2, 103, 'YW-906', '2026-05-06', null, null, 60, 60, 1, null, 'ss_service', 103),"
                         "(907, ?1, 0, 1, 401, 'O''K-907', '2026-05-31', null, null, 300, 100, 1, null, 'pp_purchase', 401)"),
                     {partner, other, department});
    }
    void cleanupTestCase() { f.reset(); }

    // Only the partner's open items of the side, in the order of their ids, in the shipped
    // columns; nothing ticked yet.
    void listsThePartnersOpenItemsOfTheSide_data()
    {
        QTest::addColumn<bool>("otherPartner");
        QTest::addColumn<int>("billType");
        QTest::addColumn<Ids>("ids");
        QTest::newRow("receivables") << false << 0 << Ids{901, 902, 903, 907};
        QTest::newRow("payables") << false << 1 << Ids{904};
        QTest::newRow("another partner's receivables") << true << 0 << Ids{905};
        QTest::newRow("another partner has no payables") << true << 1 << Ids{};
    }
    void listsThePartnersOpenItemsOfTheSide()
    {
        QFETCH(bool, otherPartner);
        QFETCH(int, billType);
        QFETCH(Ids, ids);
        TForm_AC_Counteract_Select1 p(nullptr);
        p.CompanyId = otherPartner ? other : partner;
        p.BillType = billType;
        p.show();
        QCOMPARE(p.windowTitle(), QStringLiteral("选择单据"));
        QCOMPARE(shownIds(p), ids);
        QCOMPARE(p.List->StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(ids.size()));
        QCOMPARE(p.List->StatusBar1->panelText(1), QStringLiteral("当前行：%1").arg(ids.isEmpty() ? 0 : 1));
        QCOMPARE(p.List->StatusBar1->panelText(2), QStringLiteral("已勾选：0"));
        QStringList captions;
        QList<int> rightAligned;
        auto *model = p.List->ListView1->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            captions << model->headerData(c, Qt::Horizontal).toString();
            if (model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight)
                rightAligned << c;
        }
        QCOMPARE(captions, (QStringList{"单据类别", "单据编号", "业务部门", "制单人", "制单日期", "总金额", "已结算金额", "未结算金额", "提醒日期", "备注"}));
        QCOMPARE(rightAligned, (QList<int>{5, 6, 7}));
        if (!otherPartner && billType == 0) {
            QCOMPARE(p.List->fieldText(0, QStringLiteral("by_billtype")), QStringLiteral("业务单"));
            QCOMPARE(p.List->fieldText(0, QStringLiteral("by_op")), opName);
            QCOMPARE(p.List->fieldValue(0, QStringLiteral("by_shouldamt")).toDouble(), 1300.0);
            QCOMPARE(p.List->fieldValue(1, QStringLiteral("chargetype")).toInt(), 19);
            QCOMPARE(p.List->fieldValue(1, QStringLiteral("referbillid")).toLongLong(), 55);
        }
    }

    // Each item is named by the bill that made it: an advance received (预收款, a 收款单) is owed
    // to the partner, an advance paid (预付款, a 付款单) is owed by him; a purchase return's item
    // is the 采购退货单's, a purchase receipt's the 采购单's.
    void eachItemIsNamedByTheBillThatMadeIt_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("receivables") << 0 << QStringList{"业务单", "期初应收", "其它应收", "采购退货单", "付款单"};
        QTest::newRow("payables") << 1 << QStringList{"收款单", "采购单", "外协单", "期初应付"};
    }
    void eachItemIsNamedByTheBillThatMadeIt()
    {
        QFETCH(int, billType);
        QFETCH(QStringList, names);
        const qint64 third = 7901;
        if (f->count(QStringLiteral("aa_company"), QStringLiteral("companyid=7901")) == 0) {
            f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, namecode, customer, provider) values (7901, 'WL7901', '来源单位', 'LYDW', 1, 1)"));
            f->db().exec(QStringLiteral(
                "insert into ac_counteract (counteractid, companyid, billtype, chargetype, referbillid, billcode, billdate, totalamt, referamt, opid, billtable, billid) values "
                "(911, 7901, 0, 2, 111, 'YW-911', '2026-05-03', 10, 0, 1, 'ss_service', 111),"
                "(912, 7901, 0, 19, 112, 'QC-912', '2026-05-03', 10, 0, 1, 'ac_rebate', 112),"
                "(913, 7901, 0, 20, 113, 'QT-913', '2026-05-03', 10, 0, 1, 'ac_rebate', 113),"
                "(914, 7901, 0, 1, 114, 'TH-914', '2026-05-03', 10, 0, 1, 'pp_purchase', 114),"
                "(915, 7901, 0, 0, 115, 'FK-915', '2026-05-03', 10, 0, 1, 'ac_charge', 115),"
                "(916, 7901, 1, 100, 116, 'SK-916', '2026-05-03', 10, 0, 1, 'ac_charge', 116),"
                "(917, 7901, 1, 101, 117, 'CG-917', '2026-05-03', 10, 0, 1, 'pp_purchase', 117),"
                "(918, 7901, 1, 103, 118, 'WX-918', '2026-05-03', 10, 0, 1, 'ot_out', 118),"
                "(919, 7901, 1, 119, 119, 'QC-919', '2026-05-03', 10, 0, 1, 'ac_rebate', 119)"));
        }
        TForm_AC_Counteract_Select1 p(nullptr);
        p.CompanyId = int(third);
        p.BillType = billType;
        p.show();
        QStringList shown;
        for (int r = 0; r < p.List->listRowCount(); ++r)
            shown << p.List->fieldText(r, QStringLiteral("by_billtype"));
        QCOMPARE(shown, names);
    }

    // 确定 answers for a list with rows even with nothing ticked (the caller adds nothing); on
    // an empty list it answers nothing; 退出 and Escape never answer.
    void confirming_data()
    {
        QTest::addColumn<bool>("otherPartner");
        QTest::addColumn<int>("billType");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("确定 with rows, none ticked") << false << 0 << "确定" << true;
        QTest::newRow("确定 on an empty list") << true << 1 << "确定" << false;
        QTest::newRow("退出") << false << 0 << "退出" << false;
        QTest::newRow("Escape") << false << 0 << "Escape" << false;
    }
    void confirming()
    {
        QFETCH(bool, otherPartner);
        QFETCH(int, billType);
        QFETCH(QString, how);
        QFETCH(bool, accepted);
        TForm_AC_Counteract_Select1 p(nullptr);
        p.CompanyId = otherPartner ? other : partner;
        p.BillType = billType;
        bool seen = false;
        whenModalOpens<TForm_AC_Counteract_Select1>(
            [how](TForm_AC_Counteract_Select1 *d) {
                if (how == QStringLiteral("确定"))
                    QTest::mouseClick(d->ToolButton1, Qt::LeftButton);
                else if (how == QStringLiteral("退出"))
                    QTest::mouseClick(d->ToolButton4, Qt::LeftButton);
                else
                    QTest::keyClick(d->List->ListView1, Qt::Key_Escape);
            },
            &seen);
        p.exec();
        QVERIFY(seen);
        QVERIFY(!p.isVisible());
        QCOMPARE(p.Accepted, accepted);
        QVERIFY(p.TickedOpenItemIds().isEmpty());
    }

    // The keyword, quoted, over code, maker, department, both dates as yyyy-mm-dd text and
    // remark; an empty keyword keeps the item without any of them.
    void searchByKeyword_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<Ids>("ids");
        QTest::newRow("empty") << "" << Ids{901, 902, 903, 907};
        QTest::newRow("code") << "YW-9" << Ids{901};
        QTest::newRow("a quote") << "O'K" << Ids{907};
        QTest::newRow("maker") << "@op" << Ids{901, 907};
        QTest::newRow("department") << "@department" << Ids{901};
        QTest::newRow("remark") << "首付" << Ids{901};
        QTest::newRow("a date with a time of day") << "2026-06-10" << Ids{902};
        QTest::newRow("a month") << "2026-05" << Ids{901, 907};
        QTest::newRow("reminder date") << "2026-07-01" << Ids{902};
        QTest::newRow("the other side's code") << "FK-904" << Ids{};
    }
    void searchByKeyword()
    {
        QFETCH(QString, keyword);
        QFETCH(Ids, ids);
        keyword.replace(QStringLiteral("@op"), opName).replace(QStringLiteral("@department"), departmentName);
        TForm_AC_Counteract_Select1 p(nullptr);
        p.CompanyId = partner;
        p.show();
        search(p, keyword);
        QCOMPARE(shownIds(p), ids);
        QCOMPARE(p.List->StatusBar1->panelText(0), QStringLiteral("总记录：%1").arg(ids.size()));
    }

    // 确定 takes what the operator did last: a code typed and not searched is searched first,
    // the one item found ticked and taken; a code of no item is said in the picker's words, the
    // picker open with its rows and the code in the box; a text of several items lists them for
    // his pick, nothing ticked; a row clicked after the typing is the one ticked and taken. A
    // code typed after rows were ticked is searched first all the same (its one item taken
    // alone; none said, the ticks kept); rows ticked after the code are taken as ticked.
    void confirmingTakesWhatWasDoneLast_data()
    {
        QTest::addColumn<Ids>("tickedBefore"); // ticked by their check boxes before the typing
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("clicked"); // the row clicked after typing, 0 for none
        QTest::addColumn<Ids>("tickedAfter");  // ticked by their check boxes after the typing
        QTest::addColumn<Ids>("taken");      // the ticked ids handed back; none: the picker stays open
        QTest::addColumn<Ids>("ticked");     // the ticked ids after 确定
        QTest::addColumn<Ids>("listed");     // the rows shown then
        QTest::addColumn<QStringList>("said");
        const QStringList none{QStringLiteral("该单据不存在，请重新选择！")};
        QTest::newRow("the code of one item") << Ids{} << "YW-901" << qint64(0) << Ids{} << Ids{901} << Ids{901} << Ids{901} << QStringList();
        QTest::newRow("a code of none") << Ids{} << "FK-904" << qint64(0) << Ids{} << Ids{} << Ids{} << Ids{901, 902, 903, 907} << none;
        QTest::newRow("a text of several") << Ids{} << "-90" << qint64(0) << Ids{} << Ids{} << Ids{} << Ids{901, 902, 907} << QStringList();
        QTest::newRow("a row clicked after the code") << Ids{} << "QC-902" << qint64(907) << Ids{} << Ids{907} << Ids{907}
                                                      << Ids{901, 902, 903, 907} << QStringList();
        QTest::newRow("a code of one item after a tick") << Ids{903} << "YW-901" << qint64(0) << Ids{} << Ids{901} << Ids{901} << Ids{901}
                                                         << QStringList();
        QTest::newRow("a code of none after ticks") << Ids{902, 903} << "zzzq" << qint64(0) << Ids{} << Ids{} << Ids{902, 903}
                                                    << Ids{901, 902, 903, 907} << none;
        QTest::newRow("a text of several after a tick") << Ids{903} << "-90" << qint64(0) << Ids{} << Ids{} << Ids{} << Ids{901, 902, 907}
                                                        << QStringList();
        QTest::newRow("a tick after a code of none") << Ids{} << "zzzq" << qint64(0) << Ids{907} << Ids{907} << Ids{907}
                                                     << Ids{901, 902, 903, 907} << QStringList();
    }
    void confirmingTakesWhatWasDoneLast()
    {
        QFETCH(Ids, tickedBefore);
        QFETCH(QString, typed);
        QFETCH(qint64, clicked);
        QFETCH(Ids, tickedAfter);
        QFETCH(Ids, taken);
        QFETCH(Ids, ticked);
        QFETCH(Ids, listed);
        QFETCH(QStringList, said);
        TForm_AC_Counteract_Select1 p(nullptr);
        p.CompanyId = partner;
        p.show();
        QApplication::setActiveWindow(&p);
        QVERIFY(QTest::qWaitForWindowActive(&p));
        const auto tick = [&p](const Ids &ids) {
            for (qint64 id : ids) {
                const int row = int(shownIds(p).indexOf(id));
                QVERIFY(row >= 0);
                QTest::mouseClick(p.List->ListView1->viewport(), Qt::LeftButton, {}, xh::test::checkBoxOfRow(p.List->ListView1, row));
                QVERIFY(p.List->isTicked(row));
            }
        };
        tick(tickedBefore);
        xh::test::Boxes boxes;
        xh::test::typeOver(p.Edit3, typed, false);
        if (clicked != 0) {
            const int row = int(shownIds(p).indexOf(clicked));
            QVERIFY(row >= 0);
            xh::test::clickRow(p.List->ListView1, row);
            QCOMPARE(p.List->selectedRow(), row);
        }
        tick(tickedAfter);
        QTest::mouseClick(p.ToolButton1, Qt::LeftButton);
        QCOMPARE(boxes.shown, said);
        QCOMPARE(shownIds(p), listed);
        QCOMPARE(p.TickedOpenItemIds(), ticked);
        QCOMPARE(p.Accepted, !taken.isEmpty());
        QCOMPARE(p.isVisible(), taken.isEmpty());
        QCOMPARE(p.Edit3->text(), typed);
        if (!said.isEmpty())
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.Edit3));
    }

    // 制单日期 from and to, both days whole (a bill made in the afternoon of the last day counts);
    // unticked, the dates do not narrow.
    void searchByDateRange_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<Ids>("ids");
        QTest::newRow("May") << true << QDate(2026, 5, 1) << QDate(2026, 5, 31) << "" << Ids{901, 907};
        QTest::newRow("to the day made in the afternoon") << true << QDate(2026, 6, 1) << QDate(2026, 6, 10) << "" << Ids{902};
        QTest::newRow("from that day") << true << QDate(2026, 6, 10) << QDate(2026, 6, 30) << "" << Ids{902};
        QTest::newRow("with a keyword") << true << QDate(2026, 5, 1) << QDate(2026, 6, 30) << "QC" << Ids{902};
        QTest::newRow("no day") << true << QDate(2026, 1, 1) << QDate(2026, 4, 30) << "" << Ids{};
        QTest::newRow("not ticked") << false << QDate(2026, 1, 1) << QDate(2026, 4, 30) << "" << Ids{901, 902, 903, 907};
    }
    void searchByDateRange()
    {
        QFETCH(bool, ticked);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, keyword);
        QFETCH(Ids, ids);
        TForm_AC_Counteract_Select1 p(nullptr);
        p.CompanyId = partner;
        p.show();
        // Shown with this month, from its first day to today.
        QCOMPARE(p.DateTimePicker2->date(), xh::test::testDay());
        QCOMPARE(p.DateTimePicker1->date(), QDate(xh::test::testDay().year(), xh::test::testDay().month(), 1));
        QVERIFY(!p.CheckBox1->isChecked());
        p.CheckBox1->setChecked(ticked);
        p.DateTimePicker1->setDate(from);
        p.DateTimePicker2->setDate(to);
        search(p, keyword);
        QCOMPARE(shownIds(p), ids);
    }

    // 全选, 全清 and 反选 with the panel, each one change of the rows; the ticked ids in the order shown (after a sort too);
    // a search drops every tick and says "已勾选：0".
    void ticks()
    {
        TForm_AC_Counteract_Select1 p(nullptr);
        p.CompanyId = partner;
        p.show();
        auto panel = [&p] { return p.List->StatusBar1->panelText(2); };
        // 全选 tells the list once, not once a row (each telling recounts every tick: a list of
        // 100,000 open items would take hours).
        QSignalSpy changes(p.List->rowsModel(), &QAbstractItemModel::dataChanged);
        p.N1->trigger();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(panel(), QStringLiteral("已勾选：4"));
        QCOMPARE(p.TickedOpenItemIds(), (Ids{901, 902, 903, 907}));
        p.N2->trigger();
        QCOMPARE(panel(), QStringLiteral("已勾选：0"));
        QVERIFY(p.TickedOpenItemIds().isEmpty());
        p.List->setTicked(1, true);
        p.List->setTicked(3, true);
        QCOMPARE(p.TickedOpenItemIds(), (Ids{902, 907}));
        changes.clear();
        p.N3->trigger();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(panel(), QStringLiteral("已勾选：2"));
        QCOMPARE(p.TickedOpenItemIds(), (Ids{901, 903}));
        // 总金额 sorts as numbers, the first click from the smallest up (50, 80.5, 300, 1500); the
        // next click, on 单据编号, reverses the sense: text from A to Z, the item without a code first.
        p.List->ListView1->horizontalHeader()->sectionClicked(5);
        QCOMPARE(shownIds(p), (Ids{903, 902, 907, 901}));
        QCOMPARE(p.TickedOpenItemIds(), (Ids{903, 901}));
        p.List->ListView1->horizontalHeader()->sectionClicked(1);
        QCOMPARE(shownIds(p), (Ids{903, 907, 902, 901}));
        // Space on the selected row ticks it.
        p.List->selectRow(1);
        QTest::keyClick(p.List->ListView1, Qt::Key_Space);
        QCOMPARE(p.TickedOpenItemIds(), (Ids{903, 907, 901}));
        QCOMPARE(panel(), QStringLiteral("已勾选：3"));
        search(p, QString());
        QCOMPARE(shownIds(p), (Ids{901, 902, 903, 907}));
        QVERIFY(p.TickedOpenItemIds().isEmpty());
        QCOMPARE(panel(), QStringLiteral("已勾选：0"));
        // Ticked, then 确定: the caller gets them.
        p.List->setTicked(2, true);
        p.ToolButton1Click();
        QVERIFY(p.Accepted);
        QCOMPARE(p.TickedOpenItemIds(), Ids{903});
    }

    // 业务明细 and a double click open the source bill of the selected row, ticked or not,
    // only to look at it; a source without its window says so; no row, nothing.
    void businessDetailOpensTheSourceBill()
    {
        QList<std::pair<QString, qint64>> opened;
        for (const QString &table : {BillTables::Order, BillTables::Purchase})
            Forms().addOpener(table, {OpenMode::ViewOnly}, [&opened, table](const OpenRequest &q) {
                opened << std::pair{table, q.id};
                return 0;
            });
        QStringList shown;
        xh::client::ScopedDialogAnswerer answerer([&shown](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        {
            TForm_AC_Counteract_Select1 p(nullptr);
            p.CompanyId = partner;
            p.show();
            p.List->selectRow(0);
            p.N5->trigger();
            const QPoint cell = p.List->ListView1->visualRect(p.List->ListView1->model()->index(3, 1)).center();
            QTest::mouseClick(p.List->ListView1->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(p.List->ListView1->viewport(), Qt::LeftButton, {}, cell);
            QCOMPARE(opened, (QList<std::pair<QString, qint64>>{{BillTables::Order, 101}, {BillTables::Purchase, 401}}));
            QVERIFY(shown.isEmpty());
            // 期初应收: no window of the supplementary bills in this program.
            p.List->selectRow(1);
            p.N5->trigger();
            QCOMPARE(shown, QStringList{QStringLiteral("业务明细不存在！")});
            // An empty list: nothing selected, nothing opened.
            p.Edit3->setText(QStringLiteral("没有这样的单据"));
            QTest::mouseClick(p.SpeedButton3, Qt::LeftButton);
            QCOMPARE(p.List->listRowCount(), 0);
            p.N5->trigger();
            QCOMPARE(opened.size(), 2);
            QCOMPARE(shown.size(), 1);
        }
        Forms().remove(BillTables::Order);
        Forms().remove(BillTables::Purchase);
    }

    // The operator's own columns of the grid come before the shipped ones; 表格列配置 saved reads
    // the columns and the rows again, without the ticks.
    void operatorsColumns()
    {
        TForm_AC_Counteract_Select1 p(nullptr);
        p.CompanyId = partner;
        p.show();
        QCOMPARE(p.List->ListView1->model()->columnCount(), 10);
        p.List->setTicked(0, true);
        QCOMPARE(p.List->StatusBar1->panelText(2), QStringLiteral("已勾选：1"));
        f->db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, defaultcaption, colcaption, colwidth, colname, "
                                    "alignment) values (1, '选择未结应收应付明细', 0, '单据编号', '编号', 120, 'billcode', 0), "
                                    "(1, '选择未结应收应付明细', 1, '未结算金额', '欠款', 90, 'by_shouldamt', 1)"));
        QStringList shown;
        xh::client::ScopedDialogAnswerer answerer([&shown](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        bool seen = false;
        QString grid;
        whenModalOpens<TForm_XT_GridConfig>(
            [&grid](TForm_XT_GridConfig *d) {
                grid = d->GridName;
                d->BitBtn1->click();
            },
            &seen);
        p.N7->trigger();
        QVERIFY(seen);
        QCOMPARE(grid, QStringLiteral("选择未结应收应付明细"));
        auto *model = p.List->ListView1->model();
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("欠款"));
        QCOMPARE(shownIds(p), (Ids{901, 902, 903, 907}));
        QVERIFY(p.TickedOpenItemIds().isEmpty());
        QCOMPARE(p.List->StatusBar1->panelText(2), QStringLiteral("已勾选：0"));
        {
            TForm_AC_Counteract_Select1 again(nullptr);
            again.CompanyId = partner;
            again.show();
            QCOMPARE(again.List->ListView1->model()->columnCount(), 2);
        }
        f->db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname='选择未结应收应付明细'"));
    }
};

QTEST_MAIN(TstAcCounteractSelect1)
#include "tst_accounteract_select1.moc"
