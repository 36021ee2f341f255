// 出入库查询 against a real server: the query fields through the window (the typed text with an
// apostrophe, the scope appended) and rows they find; 审核 of the ticked bills, also after a
// sort, posting their lines into the stock the total-stock view shows, and 反审核 taking it
// back exactly; the lines of the selected bill; the type column's colours; the print styles of
// both in/out kinds; a missing right.
#include "dictionaryfixture.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/stock/St_inout.h"
#include "client/stock/St_inout_query1.h"
#include "client/stock/StockKinds.h"
#include "client/stock/StockListKinds.h"
#include "platform/dataset/ClientDataSet.h"
#include "testday.h"

#include <QAction>
#include <QComboBox>
#include <array>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::whenModalOpens;

class TstStInoutQuery : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    QStringList sent;

    // A bill stored through 出入库开单 (pending): its type (其他入库 or 其他出库), the remark naming it, its lines
    // (goods, store, qty); gives its bill code.
    QString storeBill(int billType, const QString &remark, const QList<std::array<int, 3>> &lines)
    {
        TForm_ST_Inout form;
        form.show();
        QApplication::processEvents();
        form.BoxBillType->setCurrentIndex(billType);
        form.setLookupValue(form.BoxInouttype, billType == 0 ? 3 : 6, billType == 0 ? QStringLiteral("其他入库") : QStringLiteral("其他出库"));
        form.Edit2->setText(remark);
        for (const auto &l : lines)
            form.AddBasketRow({{QStringLiteral("goodsid"), l[0]}, {QStringLiteral("storeid"), l[1]},
                               {QStringLiteral("store"), l[1] == 1 ? QStringLiteral("主仓库") : QStringLiteral("材料仓")},
                               {QStringLiteral("qty"), l[2]}, {QStringLiteral("price"), 2}});
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        return f->scalar(QStringLiteral("select billcode from st_inout where remark=?1"), {remark}).toString();
    }
    double totalStock(int goods)
    {
        return f->scalar(QStringLiteral("select stock from v_st_totalstock where goodsid=?1"), {goods}).toDouble();
    }
    int stateOf(const QString &code)
    {
        return f->scalar(QStringLiteral("select billstate from st_inout where billcode=?1"), {code}).toInt();
    }
    std::unique_ptr<TForm_ST_Inout_Query1> openWindow()
    {
        auto w = std::make_unique<TForm_ST_Inout_Query1>();
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("the window was not shown");
        return w;
    }
    static int rowOf(const BillListWindow &w, const QString &code)
    {
        for (int r = 0; r < w.listRowCount(); ++r)
            if (w.fieldText(r, QStringLiteral("billcode")) == code)
                return r;
        return -1;
    }
    void search(BillListWindow &w, int field, const QString &text)
    {
        w.ComboBox1->setCurrentIndex(field);
        w.Edit1->setText(text);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        f->dm.ShareConn().setCallObserver([this](const QString &method, const QJsonArray &) {
            if (method == QLatin1String("AA_EditBill") || method == QLatin1String("AA_NoPassDelBill"))
                sent << method;
        });
    }
    void cleanupTestCase()
    {
        f->dm.ShareConn().setCallObserver({});
        f.reset();
    }
    void init()
    {
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        sent.clear();
    }

    // Each query field with a text holding an apostrophe: the condition the page is read with
    // (today's scope appended); the server reads it without a refusal.
    void queryFieldsGiveTheirConditions_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("where");
        const char *rows[] = {
            "a.billcode like '%o''k%'",
            "convert(nvarchar,a.billdate,23) like '%o''k%'",
            "(a.by_op like '%o''k%' or a.by_opcode like '%o''k%')",
            "(a.by_inouttype like '%o''k%' or a.by_inouttypecode like '%o''k%')",
            "(a.by_department like '%o''k%' or a.by_departmentcode like '%o''k%')",
            "(a.by_salesman like '%o''k%' or a.by_salesmancode like '%o''k%')",
            "convert(nvarchar,a.empdate,23) like '%o''k%'",
            "(a.by_emp like '%o''k%' or a.by_empcode like '%o''k%')",
            "a.remark like '%o''k%'",
            "exists (select 1 from st_inoutdetail x left join aa_store y on x.storeid=y.storeid where a.inoutid=x.inoutid and "
            "(y.name like '%o''k%' or y.namecode like '%o''k%'))",
            "exists (select 1 from st_inoutdetail x left join aa_goods y on x.goodsid=y.goodsid where a.inoutid=x.inoutid and "
            "y.tablecode like '%o''k%')",
            "exists (select 1 from st_inoutdetail x left join aa_goods y on x.goodsid=y.goodsid where a.inoutid=x.inoutid and "
            "(y.name like '%o''k%' or y.namecode like '%o''k%'))",
            "exists (select 1 from st_inoutdetail x left join aa_goods y on x.goodsid=y.goodsid where a.inoutid=x.inoutid and "
            "y.goodsmodal like '%o''k%')",
        };
        for (int i = 0; i < 13; ++i)
            QTest::newRow(qPrintable(InOutListKind().queryFields[i].caption)) << i << QString::fromUtf8(rows[i]);
    }
    void queryFieldsGiveTheirConditions()
    {
        QFETCH(int, field);
        QFETCH(QString, where);
        auto w = openWindow();
        QCOMPARE(w->ComboBox1->count(), 14);
        xh::test::Boxes boxes;
        search(*w, field, QStringLiteral("o'k"));
        QCOMPARE(w->ListCondition, where + QStringLiteral(" and convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)"));
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(w->listRowCount(), 0);
    }

    // What the searches find: today's bills by their day, by a warehouse of their lines, by
    // their in/out type; 显示全部 keeps the condition; an empty text every bill of the scope.
    void queryFieldsFindTheirBills()
    {
        const QString in = storeBill(0, QStringLiteral("查找入库"), {{12, 1, 1}});
        const QString out = storeBill(1, QStringLiteral("查找出库"), {{13, 2, 1}});
        auto w = openWindow();
        const auto found = [&] {
            QStringList codes;
            for (int r = 0; r < w->listRowCount(); ++r)
                codes << w->fieldText(r, QStringLiteral("billcode"));
            return codes;
        };
        search(*w, 1, xh::test::testDay().toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(found().contains(in) && found().contains(out));
        search(*w, 9, QStringLiteral("材料仓"));
        QVERIFY(!found().contains(in) && found().contains(out));
        search(*w, 3, QStringLiteral("入库"));
        QVERIFY(found().contains(in) && !found().contains(out));
        const QString before = w->ListCondition;
        search(*w, 13, QStringLiteral("x"));
        QCOMPARE(w->ListCondition, before);
        search(*w, 0, QString());
        QCOMPARE(w->ListCondition, QStringLiteral("1=1 and convert(nvarchar,billdate,23)=convert(nvarchar,getdate(),23)"));
        QVERIFY(found().contains(in) && found().contains(out));
        // The lines of the selected bill; the type column green for 入库单, purple for 出库单.
        w->selectRow(rowOf(*w, in));
        QCOMPARE(w->lineRows()->rowCount(), 1);
        const QModelIndex inType = w->ListView1->model()->index(rowOf(*w, in), 1);
        const QModelIndex outType = w->ListView1->model()->index(rowOf(*w, out), 1);
        QCOMPARE(inType.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(112, 175, 112));
        QCOMPARE(outType.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(109, 73, 129));
        QCOMPARE(w->ListView1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("单据类型"));
        // The pending bills' text is red, but not on the type's colour: there it reads white on
        // purple, black on green.
        const auto text = [&](int row, int column) {
            return w->ListView1->model()->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
        };
        QCOMPARE(text(rowOf(*w, out), 0), QColor(Qt::red));
        QCOMPARE(text(rowOf(*w, in), 0), QColor(Qt::red));
        QCOMPARE(text(rowOf(*w, out), 1), QColor(Qt::white));
        QCOMPARE(text(rowOf(*w, in), 1), QColor(Qt::black));
    }

    // The lines' costs and amounts show as stored, with at least the account's amount decimals
    // (金额保留小数位数), the quantities and prices as they are: a line of 7 at 1.2345 stored while
    // the account set kept four places comes to 8.6415, shown 8.6415 also once it keeps two (never
    // a figure unlike the one stored), and 7 as 7 beside it.
    void lineAmountsShowTheAccountsDecimals()
    {
        const int before = signIn().AmtPoint;
        const QString setting = f->scalar(QStringLiteral("select cfgvalues from xt_accountset where cfgkey='amtpoint'")).toString();
        const auto restore = qScopeGuard([this, before, setting] {
            signIn().AmtPoint = before;
            f->db().exec(QStringLiteral("update xt_accountset set cfgvalues=?1 where cfgkey='amtpoint'"), {setting});
        });
        f->db().exec(QStringLiteral("update xt_accountset set cfgvalues='4' where cfgkey='amtpoint'"));
        signIn().AmtPoint = 4;
        QStringList told;
        ScopedDialogAnswerer answer([&told](const DialogRequest &r) {
            told << r.text;
            return true;
        });
        TForm_ST_Inout form;
        form.show();
        QApplication::processEvents();
        form.BoxBillType->setCurrentIndex(0);
        form.setLookupValue(form.BoxInouttype, 3, QStringLiteral("其他入库"));
        form.Edit2->setText(QStringLiteral("四位单价"));
        form.AddBasketRow({{QStringLiteral("goodsid"), 12}, {QStringLiteral("storeid"), 1}, {QStringLiteral("store"), QStringLiteral("主仓库")},
                           {QStringLiteral("qty"), 7}, {QStringLiteral("price"), 1.2345}});
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('|'))));
        const QString code = f->scalar(QStringLiteral("select billcode from st_inout where remark='四位单价'")).toString();
        QVERIFY(!code.isEmpty());
        QCOMPARE(f->scalar(QStringLiteral("select d.amt from st_inoutdetail d join st_inout b on b.inoutid=d.inoutid where b.billcode=?1"), {code})
                     .toDouble(),
                 8.6415);
        for (const auto &[places, amount] : {std::pair{2, "8.6415"}, std::pair{4, "8.6415"}}) {
            signIn().AmtPoint = places;
            auto w = openWindow();
            search(*w, 0, QString());
            w->selectRow(rowOf(*w, code));
            ListRowsModel *lines = w->lineRows();
            QCOMPARE(lines->rowCount(), 1);
            const auto shown = [&](const char *field) {
                return lines->data(lines->index(0, lines->columns().indexOf(QLatin1String(field)))).toString();
            };
            QCOMPARE(shown("amt"), QLatin1String(amount));
            QCOMPARE(shown("price"), QStringLiteral("1.2345"));
            QCOMPARE(shown("qty"), QStringLiteral("7"));
        }
    }

    // 审核 of the ticked bills, after a sort of the list: each posts its lines (the total stock
    // of each product changes by them), a bill not ticked stays pending; 反审核 of the same
    // ticks takes exactly that back. The walk goes in the order of the audit's, so it meets the
    // stock-out first, which the server holds while the stock-in posted after it stands; the
    // stock-in taken back, the stock-out is sent again and goes: nothing is listed.
    void auditPostsAndUnauditRestores()
    {
        const QString a = storeBill(0, QStringLiteral("批量入库"), {{12, 1, 4}, {13, 2, 1}});
        const QString b = storeBill(1, QStringLiteral("批量出库"), {{13, 2, 2}});
        const QString c = storeBill(0, QStringLiteral("不勾选"), {{12, 2, 7}});
        const double goods12 = totalStock(12), goods13 = totalStock(13);
        sent.clear();
        auto w = openWindow();
        w->setTicked(rowOf(*w, a), true);
        w->setTicked(rowOf(*w, b), true);
        w->ListView1ColumnClick(0); // the rows move; the ticks go with their bills
        w->ListView1ColumnClick(0);
        QCOMPARE(w->TickedCount(), 2);
        {
            xh::test::Boxes boxes;
            QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn1")), Qt::LeftButton);
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定审核？")});
        }
        QCOMPARE(sent, (QStringList{"AA_EditBill", "AA_EditBill"}));
        QCOMPARE(stateOf(a), 1);
        QCOMPARE(stateOf(b), 1);
        QCOMPARE(stateOf(c), 0);
        QCOMPARE(totalStock(12), goods12 + 4);
        QCOMPARE(totalStock(13), goods13 + 1 - 2);
        QCOMPARE(w->stateAt(rowOf(*w, a)), 1);
        QCOMPARE(w->stateAt(rowOf(*w, c)), 0);
        const auto unaudit = [&] {
            QString memo;
            bool seen = false;
            whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
            xh::test::Boxes boxes;
            QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton);
            if (boxes.shown != QStringList{QStringLiteral("询问|是否确定反审核？")})
                return QStringLiteral("asked: ") + boxes.shown.join(QLatin1Char('|'));
            return seen ? memo : QString();
        };
        sent.clear();
        QCOMPARE(unaudit(), QString());
        QCOMPARE(sent, (QStringList{"AA_NoPassDelBill", "AA_NoPassDelBill", "AA_NoPassDelBill"}));
        QCOMPARE(stateOf(a), 0);
        QCOMPARE(stateOf(b), 0);
        QCOMPARE(totalStock(12), goods12);
        QCOMPARE(totalStock(13), goods13);
        QCOMPARE(f->count(QStringLiteral("st_move"), QStringLiteral("billtable='st_inout' and billid in (select inoutid from st_inout "
                                                                    "where remark in ('批量入库','批量出库'))")),
                 0);
    }

    // A bill the server made from another bill: 删除 (pending) and 反审核 (audited) from the
    // list are refused by the server, listed under its code, and the bill stays as it was.
    void serverMadeBillsStay()
    {
        const QString code = storeBill(0, QStringLiteral("采购生成"), {{12, 1, 1}});
        f->db().exec(QStringLiteral("update st_inout set referbilltype=1, referbillid=77 where billcode=?1"), {code});
        const struct {
            int state;
            const char *button;
            const char *refusal;
        } cases[] = {{0, "BitBtn3", "不能删除"}, {1, "BitBtn2", "不能反审核"}};
        for (const auto &c : cases) {
            f->db().exec(QStringLiteral("update st_inout set billstate=?2 where billcode=?1"), {code, c.state});
            auto w = openWindow();
            w->setTicked(rowOf(*w, code), true);
            xh::test::Boxes boxes;
            QString memo;
            bool seen = false;
            whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
            QTest::mouseClick(w->ActionButton(QString::fromLatin1(c.button)), Qt::LeftButton);
            QVERIFY(seen);
            QVERIFY2(memo.startsWith(code + QStringLiteral("：该出入库单由其它单据生成，")) && memo.contains(QString::fromUtf8(c.refusal)),
                     qPrintable(memo));
            QCOMPARE(stateOf(code), c.state);
            QVERIFY(rowOf(*w, code) >= 0);
        }
    }

    // 打印 offers the styles of both in/out kinds whichever bill is selected (a stock bill prints
    // under either kind's template), never another stock kind's.
    void printStylesOfTheSelectedKind()
    {
        QSqlQuery styles(ShareDM1->printDb());
        QVERIFY(styles.exec(QStringLiteral("delete from PrintConfig where flag1=2")));
        QVERIFY(styles.exec(QStringLiteral("insert into PrintConfig (stylename, PrintFile, curno, flag1, flag2) values "
                                           "('入库样式', 'in.fr3', 1, 2, 0), ('出库样式', 'out.fr3', 2, 2, 1), ('调拨样式', 'allot.fr3', 3, 2, 2)")));
        const QString in = storeBill(0, QStringLiteral("打印入库"), {{12, 1, 1}});
        const QString out = storeBill(1, QStringLiteral("打印出库"), {{13, 2, 1}});
        auto w = openWindow();
        const auto menu = [&](const QString &code) {
            w->selectRow(rowOf(*w, code));
            w->BuildPrintMenu();
            QStringList entries;
            for (const QAction *a : w->PM_Print->actions())
                entries << a->text();
            w->PM_Print->close();
            return entries;
        };
        const QStringList both{QStringLiteral("入库样式"), QStringLiteral("出库样式")};
        QCOMPARE(menu(out), both);
        QCOMPARE(menu(in), both);
    }

    // Without 审核 of 出入库查询 the refusal names the list's module and nothing is sent.
    void rightsOfTheList()
    {
        storeBill(0, QStringLiteral("无权审核"), {{12, 1, 1}});
        sent.clear();
        auto w = openWindow();
        w->selectRow(0);
        xh::test::DictionaryFixture::operatorWithRights(QStringLiteral("1500409 1500406"));
        xh::test::Boxes boxes;
        QTest::mouseClick(w->ActionButton(QStringLiteral("BitBtn1")), Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{InOutBillKind().list.refusal(QStringLiteral("审核"))});
        QCOMPARE(sent, QStringList());
    }
};

QTEST_MAIN(TstStInoutQuery)
#include "tst_stinoutquery.moc"
