// The paged bill list, on 采购订单查询 against a real server: what the scope box and the
// query-field box send as the list's condition (and the server answers it), the paging buttons
// and status panels over three pages, the header-click sort (large amounts in their order, 10
// before 2, text A to Z first), and ticks that stay with their rows through a sort, so that a
// batch acts on exactly the ticked bills in its state.
#include "dictionaryfixture.h"
#include "modal.h"

#include "client/foundation/forms/Aa_showbillinfo.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/purchasing/Pp_order_query1.h"
#include "testday.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

namespace {

// Scope box entries and query fields by their captions' positions.
enum Scope { Today = 0, Month = 1, Pending = 2, Audited = 3, All = 4 };

QStringList columnOf(const BillListWindow &w, const QString &field)
{
    QStringList out;
    for (int r = 0; r < w.listRowCount(); ++r)
        out << w.fieldText(r, field);
    return out;
}

int headerColumn(const BillListWindow &w, const QString &caption)
{
    const QAbstractItemModel *m = w.shownModel();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

} // namespace

class TstBillList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    QString oldDate; // the day of the five old orders, a year ago
    QString goodsName;
    QStringList sentConditions; // element 5 of every page read and page count

    std::unique_ptr<TForm_PP_Order_Query1> openWindow()
    {
        auto w = std::make_unique<TForm_PP_Order_Query1>();
        w->show();
        return w;
    }
    QString panel(const BillListWindow &w, int i) { return w.StatusBar1->panelText(i); }
    void search(BillListWindow &w, int scope, int field, const QString &typed)
    {
        w.ComboBox2->setCurrentIndex(scope);
        w.ComboBox1->setCurrentIndex(field);
        w.Edit1->setText(typed);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        const int provider = f->scalar(QStringLiteral("select min(companyid) from aa_company where provider=1")).toInt();
        const int goods = f->scalar(QStringLiteral("select min(goodsid) from aa_goods")).toInt();
        goodsName = f->scalar(QStringLiteral("select name from aa_goods where goodsid=?1"), {goods}).toString();
        QVERIFY(provider > 0 && goods > 0 && !goodsName.isEmpty());
        oldDate = xh::test::testDay().addYears(-1).toString(QStringLiteral("yyyy-MM-dd"));
        f->db().exec(QStringLiteral("delete from pp_order"));
        // Five audited orders of a year ago (remark A'B, a line of the product), then 45 pending
        // orders of today PO001 .. PO045 with a line of another product.
        f->db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 5) "
                                    "insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid, remark) "
                                    "select i, 'OLD' || i, 1, '%1 09:00:00', 1, %2, 'A''B' from n")
                         .arg(oldDate)
                         .arg(provider));
        f->db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < 45) "
                                    "insert into pp_order (orderid, billcode, billstate, billdate, opid, providerid) "
                                    "select 5 + i, printf('PO%03d', i), 0, '%2', 1, %1 from n")
                         .arg(provider)
                         .arg(xh::test::testNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        f->db().exec(QStringLiteral("insert into pp_orderdetail (orderid, goodsid, qty, price, amt, notqty) "
                                    "select orderid, case when orderid <= 5 then %1 else %1 + 1 end, 2, 3.5, 7, 2 from pp_order")
                         .arg(goods));
        // Amounts whose differences overflow a 32-bit count of ten-thousandths, and 10 against 2.
        f->db().exec(QStringLiteral("update pp_order set totalamt = case billcode when 'PO045' then 2 when 'PO044' then 10 "
                                    "when 'PO043' then 3000000.5 when 'PO042' then 250000 when 'PO041' then -400000 else 0 end"));
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_GetDataSet") || method == QLatin1String("AA_GetRowsPages"))
                sentConditions << params.at(0).toArray().at(5).toString();
        });
    }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        sentConditions.clear();
    }

    // The opening condition (today's orders), the scope box alone, and each query field with
    // the scope's appended form; the server answers every text.
    void whereTexts_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("records");
        QTest::newRow("单据编号, today") << int(Today) << 0 << "PO01"
                                       << "billcode like '%PO01%' and convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)" << 10;
        QTest::newRow("nothing typed, every order") << int(All) << 3 << "" << "1=1 and orderid>0" << 50;
        QTest::newRow("开单日期, audited") << int(Audited) << 1 << oldDate.left(8)
                                       << QStringLiteral("convert(nvarchar,billdate,23) like '%%1%' and billstate=1").arg(oldDate.left(8)) << 5;
        QTest::newRow("备注 with a quote, every order") << int(All) << 9 << "A'B" << "remark like '%A''B%'  and orderid>0" << 5;
        QTest::newRow("备注, this month") << int(Month) << 9 << "A'B"
                                        << "remark like '%A''B%'  and Year(billdate)=Year(getdate()) and Month(billdate)=Month(getdate())" << 0;
        QTest::newRow("产品名称, every order")
            << int(All) << 11 << goodsName
            << QStringLiteral("exists (select 1 from pp_orderdetail x left join aa_goods y on x.goodsid=y.goodsid where "
                              "a.orderid=x.orderid and (y.name like '%%1%' or y.namecode like '%%1%')) and orderid>0")
                   .arg(goodsName)
            << 5;
        QTest::newRow("产品名称 with a quote, pending")
            << int(Pending) << 11 << "O'K"
            << "exists (select 1 from pp_orderdetail x left join aa_goods y on x.goodsid=y.goodsid where "
               "a.orderid=x.orderid and (y.name like '%O''K%' or y.namecode like '%O''K%')) and billstate=0"
            << 0;
        QTest::newRow("厂商名称, pending") << int(Pending) << 3 << "no such"
                                       << "(by_provider like '%no such%' or by_providercode like '%no such%') and billstate=0" << 0;
    }
    void whereTexts()
    {
        QFETCH(int, scope);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, where);
        QFETCH(int, records);
        auto w = openWindow();
        QCOMPARE(w->ListCondition, QStringLiteral("convert(nvarchar,a.billdate,23)=convert(nvarchar,getdate(),23)"));
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：45"));
        sentConditions.clear();
        search(*w, scope, field, typed);
        QCOMPARE(w->ListCondition, where);
        QVERIFY(sentConditions.contains(where));
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：%1").arg(records));
        QCOMPARE(w->listRowCount(), qMin(records, xh::test::CustomerFixture::PageSize));
    }

    // 显示全部 with a value searches nothing; choosing it loads the scope alone, as does a change
    // of scope; no entry keeps the condition and appends the scope.
    void showAllAndScopes()
    {
        auto w = openWindow();
        w->ComboBox2->setCurrentIndex(All);
        w->ComboBox2Change(All);
        QCOMPARE(w->ListCondition, QStringLiteral("orderid>0"));
        QCOMPARE(w->listRowCount(), 20);
        w->ComboBox2->setCurrentIndex(Pending);
        w->ComboBox2Change(Pending);
        QCOMPARE(w->ListCondition, QStringLiteral("billstate=0"));
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：45"));
        sentConditions.clear();
        search(*w, Audited, 13, QStringLiteral("PO"));
        QVERIFY(sentConditions.isEmpty());
        QCOMPARE(w->ListCondition, QStringLiteral("billstate=0"));
        w->ComboBox1Change(13);
        QCOMPARE(w->ListCondition, QStringLiteral("billstate=1"));
        QCOMPARE(panel(*w, 0), QStringLiteral("总记录：5"));
    }

    // 首页 上一页 下一页 尾页 全部 over 50 orders in pages of 20, and an empty result.
    void pagingButtons()
    {
        auto w = openWindow();
        search(*w, All, 0, QString());
        const auto buttons = [&] {
            return QList<bool>{w->SpBtFirst->isEnabled(), w->SpBtPrior->isEnabled(), w->SpBtNext->isEnabled(),
                               w->SpBtLast->isEnabled(), w->SpBtAll->isEnabled()};
        };
        QCOMPARE(panel(*w, 1), QStringLiteral("总页数：3"));
        QCOMPARE(buttons(), (QList<bool>{false, false, true, true, true}));
        QCOMPARE(w->fieldText(0, QStringLiteral("billcode")), QStringLiteral("PO045"));
        QCOMPARE(panel(*w, 3), QStringLiteral("当前行：1"));
        QTest::mouseClick(w->SpBtNext, Qt::LeftButton);
        QCOMPARE(w->CurrentPage, 2);
        QCOMPARE(panel(*w, 2), QStringLiteral("当前页：2"));
        QCOMPARE(panel(*w, 3), QStringLiteral("当前行：21"));
        QCOMPARE(w->fieldText(0, QStringLiteral("billcode")), QStringLiteral("PO025"));
        QVERIFY(w->SpBtFirst->isEnabled() && w->SpBtPrior->isEnabled() && w->SpBtNext->isEnabled());
        QTest::mouseClick(w->SpBtNext, Qt::LeftButton); // the last page
        QCOMPARE(w->listRowCount(), 10);
        QVERIFY(!w->SpBtNext->isEnabled() && !w->SpBtLast->isEnabled());
        QTest::mouseClick(w->SpBtPrior, Qt::LeftButton);
        QTest::mouseClick(w->SpBtPrior, Qt::LeftButton); // page 1 again
        QCOMPARE(w->CurrentPage, 1);
        QVERIFY(!w->SpBtFirst->isEnabled() && !w->SpBtPrior->isEnabled());
        QTest::mouseClick(w->SpBtLast, Qt::LeftButton);
        QCOMPARE(w->CurrentPage, 3);
        QCOMPARE(w->fieldText(9, QStringLiteral("billcode")), QStringLiteral("OLD1"));
        QVERIFY(w->SpBtFirst->isEnabled() && !w->SpBtNext->isEnabled());
        QTest::mouseClick(w->SpBtAll, Qt::LeftButton);
        QCOMPARE(w->listRowCount(), 50);
        QCOMPARE(buttons(), (QList<bool>{false, false, false, false, false}));
        // Nothing found: no rows, no lines, no row.
        search(*w, All, 0, QStringLiteral("ZZZ"));
        QCOMPARE(w->listRowCount(), 0);
        QCOMPARE(w->lineRows()->rowCount(), 0);
        QCOMPARE(w->CurrentBillId, 0);
        QCOMPARE(panel(*w, 3), QStringLiteral("当前行：0"));
        QCOMPARE(buttons(), (QList<bool>{false, false, false, false, false}));
    }

    // A number column sorts by value however far apart the values are; the first click puts the
    // largest first (10 before 2), the next reverses; a text column's first click sorts A to Z.
    void sortByHeader()
    {
        auto w = openWindow();
        search(*w, All, 0, QString());
        const int amount = headerColumn(*w, QStringLiteral("总金额"));
        const int code = headerColumn(*w, QStringLiteral("单据编号"));
        QVERIFY(amount >= 0 && code >= 0);
        w->ListView1ColumnClick(amount);
        QCOMPARE(columnOf(*w, QStringLiteral("totalamt")).mid(0, 4), (QStringList{"3000000.5", "250000", "10", "2"}));
        QCOMPARE(columnOf(*w, QStringLiteral("totalamt")).last(), QStringLiteral("-400000"));
        w->ListView1ColumnClick(amount);
        QCOMPARE(columnOf(*w, QStringLiteral("totalamt")).first(), QStringLiteral("-400000"));
        QCOMPARE(columnOf(*w, QStringLiteral("totalamt")).mid(16), (QStringList{"2", "10", "250000", "3000000.5"}));
        w->ListView1ColumnClick(code);
        QCOMPARE(columnOf(*w, QStringLiteral("billcode")).first(), QStringLiteral("PO026"));
        QCOMPARE(columnOf(*w, QStringLiteral("billcode")).last(), QStringLiteral("PO045"));
        // The selected row's number follows the row shown.
        w->selectRow(4);
        QCOMPARE(panel(*w, 3), QStringLiteral("当前行：5"));
    }

    // Ticks belong to their rows: a sort keeps the count and the rows; Space on the selected
    // row and 反选 count right; 审核 sends one request per ticked pending order (the audited
    // one is not sent but named in the failure list) and every ticked row is read again, the
    // selected bill staying selected.
    void ticksFollowTheirRowsThroughSorts()
    {
        f->db().exec(QStringLiteral("update pp_order set billstate=1, empid=1 where billcode='PO042'"));
        auto w = openWindow();
        search(*w, All, 0, QString());
        const int amount = headerColumn(*w, QStringLiteral("总金额"));
        w->ListView1ColumnClick(amount); // 3000000.5, 250000, 10, 2, ...
        for (int r : {0, 1, 2})
            w->setTicked(r, true);
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：3"));
        w->ListView1ColumnClick(amount); // reversed: the ticked rows are now at the bottom
        QCOMPARE(w->TickedCount(), 3);
        QStringList ticked;
        for (int r : w->tickedRows())
            ticked << w->fieldText(r, QStringLiteral("billcode"));
        QCOMPARE(ticked, (QStringList{"PO044", "PO042", "PO043"}));
        // Space on the selected (first) row ticks it, Space again clears it.
        w->selectRow(0);
        w->ListView1->setFocus();
        QTest::keyClick(w->ListView1, Qt::Key_Space);
        QCOMPARE(panel(*w, 4), QStringLiteral("已勾选：4"));
        QTest::keyClick(w->ListView1, Qt::Key_Space);
        QCOMPARE(w->TickedCount(), 3);
        w->InvertTicksClick();
        QCOMPARE(w->TickedCount(), 17);
        w->InvertTicksClick();

        // The selected bill (not ticked, not the first row) stays the selected one afterwards.
        w->selectRow(5);
        const qint64 selected = w->keyAt(5);
        QList<QJsonArray> audits;
        f->dm.ShareConn().setCallObserver([&](const QString &method, const QJsonArray &params) {
            if (method == QLatin1String("AA_EditBill"))
                audits << params;
        });
        xh::test::Boxes boxes;
        QString listed;
        {
            xh::test::ModalWatch<TForm_AA_ShowBillInfo> watch([&listed](TForm_AA_ShowBillInfo *d) {
                listed = d->Memo1->toPlainText();
                d->reject();
            });
            QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn1")), Qt::LeftButton);
        }
        f->dm.ShareConn().setCallObserver({});
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定审核？")});
        QCOMPARE(listed, QStringLiteral("PO042：单据已审核，不能重复审核！"));
        QCOMPARE(audits.size(), 2);
        QCOMPARE(f->count(QStringLiteral("pp_order"), QStringLiteral("billstate=1 and billcode like 'PO%'")), 3);
        QCOMPARE(f->count(QStringLiteral("pp_order"), QStringLiteral("billstate=1 and billcode in ('PO044','PO043','PO042')")), 3);
        // Read again in place: still ticked, now audited.
        QCOMPARE(w->TickedCount(), 3);
        for (int r : w->tickedRows())
            QCOMPARE(w->stateAt(r), 1);
        QCOMPARE(w->keyAt(w->selectedRow()), selected);
        QCOMPARE(w->CurrentBillId, selected);
    }
};

QTEST_MAIN(TstBillList)
#include "tst_billlist.moc"
