// The partner lists of both kinds against the real server: the customer list (客户目录) and the
// supplier list (厂商/外协目录), one table over the kind where they act alike (a batch update of
// the category to the root; a refused update listed row by row), and each list's own: the
// customers' deletes with a refusal among them, batch updates with their dialogs, the combined
// query, the rights, the history, the notices, a refused condition and the rows an editor asks
// the list to read again; the suppliers' first load, flag columns, flags and salesman, the
// delete of a partner in use, the rights, the editor and the menu commands that open it.
#include "supplierfixture.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/batch/Aa_updateflag1.h"
#include "client/frames/batch/Aa_updateflag2.h"
#include "client/frames/trees/Aa_tree.h"
#include "client/masterdata/customers/Aa_customer.h"
#include "client/masterdata/customers/Aa_customer_history.h"
#include "client/masterdata/customers/Aa_provider.h"
#include "client/masterdata/customers/Aa_provider_edit1.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/masterdata/customers/SuppliersRegistration.h"
#include "client/pickers/Aa_customergroupcondition.h"
#include "client/shell/MenuTable.h"
#include "testday.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::CustomerFixture;
using xh::test::SupplierFixture;
using xh::test::whenModalOpens;

namespace {

// The codes come back in row order, so a comparison with a fixed list checks the sort order as
// well as which partners are listed.
QStringList shownCodes(const ListFrame &list)
{
    // Reads through fieldText, by row and field name, so the result does not depend on where the
    // layout puts the code column.
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, QStringLiteral("tablecode"));
    return out;
}

// Gives the first row with this code, or -1 when the list does not show it. Row numbers shift when
// the list is sorted or loses a row, so the tests call this again after such a step instead of
// keeping a number.
int rowOf(const ListFrame &list, const QString &code)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QStringLiteral("tablecode")) == code)
            return r;
    return -1;
}

// Records every box the facade would show and answers questions with answer.
struct Boxes {
    // The answerer's lambda holds this, so a Boxes object has to stay where it was built: a copy
    // or a move would leave the lambda writing into the old object. Every request gets the same
    // answer, and only its text is kept, without title or details.
    explicit Boxes(bool answer = true)
        : scope([this, answer](const DialogRequest &r) {
              shown << r.text;
              return answer;
          })
    {
    }
    // Declared before scope on purpose: members are built in this order and destroyed in reverse,
    // so the list exists for as long as the lambda in scope can append to it.
    QStringList shown;
    ScopedDialogAnswerer scope;
};

// The list of a kind: 客户目录, or 厂商/外协目录.
std::unique_ptr<ListFrame> partnerList(const QString &kind)
{
    // Only the exact word "supplier" gives the supplier list; any other kind, a misspelt one
    // included, gives the customer list.
    if (kind == QLatin1String("supplier"))
        return std::make_unique<TForm_AA_Provider>();
    return std::make_unique<TForm_AA_Customer>();
}

} // namespace

// Each test function, and each row of a data table, runs between its own init and cleanup, so a
// test leaves its triggers, deletes and inserts behind without undoing them. The tests name a
// partner by code in the list and by companyid in the database: KH0001 to KH0006 are 1 to 6,
// GY0001, GY0002 and GY0003 are 7, 8 and 10, GY0006 is 13 and GY0007 is 14.
class TstPartnerList : public QObject {
    Q_OBJECT

private:
    // The suppliers' cases (named supplier..., or a table's rows tagged so) run over the demo's
    // samples; the customers' over the demo customers alone.
    std::unique_ptr<CustomerFixture> customers;
    // Filled only in the suppliers' cases and null in all others, so only tests that init sends to
    // this fixture may call its own helpers, such as signInAsOperator.
    std::unique_ptr<SupplierFixture> suppliers;
    // Points at whichever of the two fixtures init built and owns nothing. The tests that run for
    // both kinds reach the database through it.
    CustomerFixture *f = nullptr;

    // Reads one stored value past the list, so a test can tell what was saved from what is shown.
    // The column name is put into the SQL text because a name cannot be bound as a parameter; the
    // id is bound. A database NULL comes back as a null QVariant, which the tests check apart from
    // 0.
    QVariant column(int companyid, const QString &col)
    {
        return f->db().scalar(QStringLiteral("select %1 from aa_company where companyid=?1").arg(col), {companyid});
    }

private slots:
    // Runs before each row of a data table too, so one function can change fixtures between rows:
    // categoryToTheRootClearsIt gets the customers for its row "customer" and the suppliers for
    // its row "supplier". A new supplier test has to carry the prefix in its function name or its
    // row tag, or it runs over the customers.
    void init()
    {
        const QString function = QString::fromLatin1(QTest::currentTestFunction());
        // A test without a data table has no tag: currentDataTag is then null, fromLatin1 makes an
        // empty string of it, and the function name alone decides.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (function.startsWith(QLatin1String("supplier")) || tag.startsWith(QLatin1String("supplier"))) {
            suppliers = std::make_unique<SupplierFixture>();
            f = suppliers.get();
        } else {
            customers = std::make_unique<CustomerFixture>();
            f = customers.get();
        }
    }
    void cleanup()
    {
        // The borrowed pointer is cleared before its owner goes, so f never points at a destroyed
        // fixture. The list forms are locals of the test functions and are already gone when this
        // runs.
        f = nullptr;
        customers.reset();
        suppliers.reset();
    }

    // --- both kinds

    // The ticked partners' category set to the root: cleared, with the update's stamp; the
    // others keep theirs; the rows read again show none, ticks kept. The tree offers picking
    // only.
    void categoryToTheRootClearsIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("offered"); // empty: not looked at
        QTest::addColumn<QList<int>>("cleared");
        QTest::addColumn<QString>("typeColumn");
        QTest::addColumn<int>("untouched");
        QTest::addColumn<int>("untouchedType");
        QTest::addColumn<QString>("typeField");
        QTest::addColumn<QStringList>("shown"); // code=category as the rows show them
        // Customers 1 and 3 lose their category while customer 2, not ticked, keeps category 4,
        // which its row shows as 政府机关. In the last column the text before "=" is the code and the
        // text after it the category, so "KH0001=" expects an empty one.
        QTest::newRow("customer") << "customer" << "N21" << QStringList{"KH0001", "KH0003"} << "客户分类"
                                  << QStringList{"企业客户", "政府机关", "个人客户"} << QList<int>{1, 3} << "customertypeid" << 2 << 4
                                  << "by_customertype" << QStringList{"KH0001=", "KH0003=", "KH0002=政府机关"};
        // Companies 7 and 8 are the ticked GY0001 and GY0002; company 10 is not ticked and keeps
        // category 2. The empty list of offered categories makes the test skip that comparison.
        QTest::newRow("supplier") << "supplier" << "N17" << QStringList{"GY0001", "GY0002"} << "厂商/商场/物流分类" << QStringList{}
                                  << QList<int>{7, 8} << "providertypeid" << 10 << 2 << "by_providertype" << QStringList{"GY0001="};
    }
    void categoryToTheRootClearsIt()
    {
        QFETCH(QString, kind);
        QFETCH(QString, entry);
        QFETCH(QStringList, ticked);
        QFETCH(QString, title);
        QFETCH(QStringList, offered);
        QFETCH(QList<int>, cleared);
        QFETCH(QString, typeColumn);
        QFETCH(int, untouched);
        QFETCH(int, untouchedType);
        QFETCH(QString, typeField);
        QFETCH(QStringList, shown);
        const std::unique_ptr<ListFrame> list = partnerList(kind);
        list->show();
        for (const QString &code : ticked)
            list->setTicked(rowOf(*list, code), true);
        Boxes boxes;
        bool seen = false;
        QStringList offers;
        // The callback has to be set up before the action is triggered, because the trigger comes
        // back only after the modal dialog is closed. The flag seen, checked afterwards, proves
        // that the dialog opened at all.
        whenModalOpens<TForm_AA_Tree>(
            [&](TForm_AA_Tree *d) {
                QCOMPARE(d->windowTitle(), title);
                QVERIFY(d->SpeedButton1->isVisible() && !d->SpBtAdd1->isVisible() && !d->SpBtDelete->isVisible());
                QVERIFY(!d->N4->isVisible());
                // The root is the single top row; only its direct children are collected as the
                // offered categories. Making the root itself current and taking it is what stands
                // for "no category".
                const QModelIndex root = d->TreeView1->model()->index(0, 0);
                for (int r = 0; r < d->TreeView1->model()->rowCount(root); ++r)
                    offers << d->TreeView1->model()->index(r, 0, root).data().toString();
                d->TreeView1->setCurrentIndex(root);
                QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
            },
            &seen);
        // The entry is found by object name because the two lists name it differently: N21 on the
        // customer list, N17 on the supplier list.
        list->findChild<QAction *>(entry)->trigger();
        QVERIFY(seen);
        if (!offered.isEmpty())
            QCOMPARE(offers, offered);
        // One message for the whole batch, although two rows were updated.
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("修改成功！")});
        for (int id : cleared) {
            // The category must be NULL and not 0: toInt would give 0 for both, so the null check
            // is what tells them apart.
            QVERIFY(column(id, typeColumn).isNull());
            QCOMPARE(column(id, QStringLiteral("updateopid")).toInt(), f->srv.demo().adminStaffId);
            // Only the date part is compared, against the tests' own day, since the time of day is
            // not fixed.
            QVERIFY(column(id, QStringLiteral("updatetime")).toString().startsWith(xh::test::testDay().toString(Qt::ISODate)));
        }
        QCOMPARE(column(untouched, typeColumn).toInt(), untouchedType);
        // The rows were read again: no category shown, ticks kept.
        for (const QString &row : shown)
            QCOMPARE(list->fieldText(rowOf(*list, row.section(QLatin1Char('='), 0, 0)), typeField), row.section(QLatin1Char('='), 1));
        QCOMPARE(list->TickedCount(), 2);
        for (const QString &code : ticked)
            QVERIFY(list->isTicked(rowOf(*list, code)));
        // What went to the server for each row.
        const QDateTime at(QDate(2017, 8, 1), QTime(10, 20, 30));
        // Builds the request on its own with a fixed time, so that the whole text can be compared.
        // The id -1 turns into null, and element 1 of the request is the list of assignments: for
        // customers customertypeid=null, followed by the time and the operator.
        QCOMPARE(CustomerUpdateRequest(cleared.first(), SetList().idOrNull(typeColumn, -1), at, 1).at(1).toString(),
                 typeColumn + QStringLiteral("=null,updatetime='2017-08-01 10:20:30',updateopid=1"));
    }

    // A batch update the server refuses for some rows: each refused row listed by code with the
    // words of the failure, no "修改成功！", the refused rows as they were.
    void refusedUpdatesAreListedByCode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("salesman");  // the entry chosen in 更新业务员
        QTest::addColumn<QStringList>("refused"); // the codes listed, in order
        QTest::addColumn<QString>("words");       // what each line says after the code
        QTest::addColumn<bool>("exact");          // the line is the code and the words alone
        QTest::addColumn<int>("company");         // a row afterwards and its salesman
        QTest::addColumn<int>("salesmanId");
        // Every update refused: the customer list lists each row with its own words.
        QTest::newRow("customer") << "customer"
                                  << "create trigger tst_company_locked before update on aa_company begin select raise(abort, '客户资料已锁定'); end"
                                  << QStringList{"KH0004", "KH0005"} << "" << QStringList{"KH0004", "KH0005"} << "修改失败！" << true << 4 << 2;
        // Two of three refused: the supplier list lists them in the server's words; the third
        // took the salesman.
        QTest::newRow("supplier") << "supplier"
                                  << "create trigger tst_provider_locked before update on aa_company when old.companyid in (7, 8) "
                                     "begin select raise(abort, '厂商资料已锁定，请联系财务'); end"
                                  << QStringList{"GY0001", "GY0002", "GY0003"} << "系统管理员" << QStringList{"GY0001", "GY0002"}
                                  << "厂商资料已锁定，请联系财务" << false << 10 << 1;
    }
    // The refusal comes from a trigger in the database, so the update passes through the list and
    // the server as usual and fails only when the row is written.
    void refusedUpdatesAreListedByCode()
    {
        QFETCH(QString, kind);
        QFETCH(QString, trigger);
        QFETCH(QStringList, ticked);
        QFETCH(QString, salesman);
        QFETCH(QStringList, refused);
        QFETCH(QString, words);
        QFETCH(bool, exact);
        QFETCH(int, company);
        QFETCH(int, salesmanId);
        f->db().exec(trigger);
        const std::unique_ptr<ListFrame> list = partnerList(kind);
        list->show();
        for (const QString &code : ticked)
            list->setTicked(rowOf(*list, code), true);
        Boxes boxes;
        bool seen = false, dialogSeen = false;
        QString memo;
        // Both callbacks are set up before the trigger, as the choice of the salesman and the list
        // of failures open one after the other within that single call.
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        whenModalOpens<TForm_AA_UpdateFlag2>(
            [&](TForm_AA_UpdateFlag2 *d) {
                // An empty salesman finds the blank entry, which stands for "no salesman"; a name
                // finds its own entry.
                d->BoxGoodsFlag->setCurrentIndex(d->BoxGoodsFlag->findText(salesman));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &dialogSeen);
        list->findChild<QAction *>(QStringLiteral("N3"))->trigger();
        QVERIFY(dialogSeen && seen);
        const QStringList lines = memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // This check has to come before the loop: on a mismatch it ends the test, so refused[i]
        // below stays within range.
        QCOMPARE(lines.size(), refused.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QString prefix = refused[i] + QStringLiteral("：");
            // The supplier list's lines need only contain the server's words after the code, so
            // more text around them is allowed. The customer list's lines are compared whole
            // further down, for example "KH0004：修改失败！".
            QVERIFY2(lines[i].startsWith(prefix) && lines[i].contains(words), qPrintable(lines[i]));
            if (exact)
                QCOMPARE(lines[i], prefix + words);
        }
        QVERIFY(boxes.shown.isEmpty()); // no "修改成功！"
        // Customer 4 keeps salesman 2 because every update was refused. Supplier 10 is the ticked
        // row that the trigger lets through, so it now has salesman 1, the chosen 系统管理员.
        QCOMPARE(column(company, QStringLiteral("salesmanid")).toInt(), salesmanId);
    }

    // --- customers

    void deleteTickedRowsWithOneRefused()
    {
        // The trigger refuses KH0004 alone, so one batch holds both outcomes: two rows deleted and
        // one kept.
        f->db().exec(QStringLiteral("create trigger tst_company_in_use before delete on aa_company when old.tablecode='KH0004' "
                                    "begin select raise(abort, '该客户已有业务往来，不能删除！'); end"));
        TForm_AA_Customer list;
        list.show();
        for (const char *code : {"KH0003", "KH0004", "KH0005"})
            list.setTicked(rowOf(list, QString::fromLatin1(code)), true);
        // Sorted Z to A first: the action still takes exactly the ticked rows.
        list.ListView1ColumnClick(0);
        // After the sort KH0006 is row 0. It is selected but not ticked, so its survival below
        // shows that the ticks decide and the selection is ignored once something is ticked.
        list.selectRow(rowOf(list, QStringLiteral("KH0006")));
        QCOMPARE(list.StatusBar1->panelText(4), QStringLiteral("已勾选：3"));

        Boxes boxes;
        bool seen = false;
        QString memo;
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(list.SpBtDelete, Qt::LeftButton);

        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除？")});
        QVERIFY(seen);
        const QStringList lines = memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("KH0004：")) && lines[0].contains(QStringLiteral("该客户已有业务往来，不能删除！")),
                 qPrintable(lines[0]));
        // Of six rows two are gone. The rest keep the order Z to A, so the deletes neither
        // reloaded the list in its first order nor dropped the refused row.
        QCOMPARE(shownCodes(list), (QStringList{"KH0006", "KH0004", "KH0002", "KH0001"}));
        QCOMPARE(list.StatusBar1->panelText(4), QStringLiteral("已勾选：1"));
        QVERIFY(list.isTicked(rowOf(list, QStringLiteral("KH0004"))));
        // Row 0 is still KH0006: the selection stays on its customer although rows below it went.
        QCOMPARE(list.selectedRow(), 0);
        // The inner select fixes the order before group_concat joins the codes, which makes the
        // text comparable. It confirms in the database what the list shows.
        QCOMPARE(f->db().scalar(QStringLiteral("select group_concat(tablecode) from (select tablecode from aa_company "
                                               "where customer=1 order by companyid)"))
                     .toString(),
                 QStringLiteral("KH0001,KH0002,KH0004,KH0006"));
        // The counts follow the deleted rows.
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：4"));
    }

    // The selected row is row 1, KH0002, so it is the one missing after "yes"; after "no" all six
    // remain.
    void deleteSelectedRowWhenNothingIsTicked_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << true << QStringList{"KH0001", "KH0003", "KH0004", "KH0005", "KH0006"};
        QTest::newRow("no") << false << QStringList{"KH0001", "KH0002", "KH0003", "KH0004", "KH0005", "KH0006"};
    }

    void deleteSelectedRowWhenNothingIsTicked()
    {
        QFETCH(bool, answer);
        QFETCH(QStringList, left);
        TForm_AA_Customer list;
        list.show();
        list.selectRow(1);
        Boxes boxes(answer);
        // With no tick the selected row is the one to delete. The question is the same as for
        // ticked rows, and a "no" must leave both the list and the table alone.
        list.SpBtDeleteClick();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除？")});
        QCOMPARE(shownCodes(list), left);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_company where customer=1")).toInt(), int(left.size()));
    }

    void batchUpdates_data()
    {
        // For the flag entry N22 a choice with a leading "-" means clear this flag, without it set
        // this flag. A null in stored expects NULL in the database, and shown is the text the row
        // has after it was read again.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");

        QTest::newRow("blank salesman") << "N3" << "" << "salesmanid" << QVariant() << "by_salesman" << "";
        QTest::newRow("another salesman") << "N3" << "系统管理员" << "salesmanid" << QVariant(1) << "by_salesman" << "系统管理员";
        QTest::newRow("discount") << "N9" << "0.85" << "disc" << QVariant(0.85) << "disc" << "0.85";
        QTest::newRow("stop flag") << "N22" << "停用标志" << "useflag" << QVariant(1) << "useflag" << "1";
        QTest::newRow("clear provider flag") << "N22" << "-同为厂商标志" << "provider" << QVariant(0) << "provider" << "0";
    }

    void batchUpdates()
    {
        QFETCH(QString, entry);
        QFETCH(QString, choice);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        // Gives KH0002 the flag beforehand, so that the row "clear provider flag" has something to
        // clear.
        f->db().exec(QStringLiteral("update aa_company set provider=1 where companyid=2"));
        f->useLayout({{"tablecode", "编号", 0}, {"name", "名称", 0}, {"by_salesman", "业务员", 0}, {"disc", "折扣", 1}, {"provider", "同为厂商", 0}});
        TForm_AA_Customer list;
        list.show();
        list.selectRow(1); // KH0002, nothing ticked
        Boxes boxes;
        bool seen = false;
        if (entry == QLatin1String("N22")) {
            whenModalOpens<TForm_AA_UpdateFlag1>(
                [&](TForm_AA_UpdateFlag1 *d) {
                    QCOMPARE(d->FlagRows->rowCount(), 3);
                    // For "-同为厂商标志" set becomes false and mid(1) cuts the sign off, leaving the
                    // caption to look for; "停用标志" is used whole with set true. The value to store
                    // is the third argument of setFlag; the second is true in both cases.
                    const bool set = !choice.startsWith(QLatin1Char('-'));
                    const QString flag = set ? choice : choice.mid(1);
                    for (int r = 0; r < d->FlagRows->rowCount(); ++r)
                        if (d->FlagRows->item(r, 0)->text() == flag)
                            d->setFlag(r, true, set);
                    QTest::mouseClick(d->BitBtn4, Qt::LeftButton);
                },
                &seen);
            list.N22Click();
        } else {
            whenModalOpens<TForm_AA_UpdateFlag2>(
                [&](TForm_AA_UpdateFlag2 *d) {
                    // The discount is typed into the box, as 0.85 need not be among its entries; a
                    // salesman is picked from the entries, the first of which is blank.
                    if (entry == QLatin1String("N9")) {
                        QCOMPARE(d->windowTitle(), QStringLiteral("更新优惠折扣"));
                        d->BoxGoodsFlag->setEditText(choice);
                    } else {
                        QCOMPARE(d->windowTitle(), QStringLiteral("更新业务员"));
                        QCOMPARE(d->BoxGoodsFlag->itemText(0), QString());
                        d->BoxGoodsFlag->setCurrentIndex(d->BoxGoodsFlag->findText(choice));
                    }
                    QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
                },
                &seen);
            if (entry == QLatin1String("N9"))
                list.N9Click();
            else
                list.N3Click();
        }
        QVERIFY(seen);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("修改成功！")});
        // Written with this-> because the local QString column hides the method of the same name.
        // Comparing as doubles serves the discount 0.85 as well as the ids and flags.
        const QVariant v = this->column(2, column);
        if (stored.isNull())
            QVERIFY(v.isNull());
        else
            QCOMPARE(v.toDouble(), stored.toDouble());
        // Row 1 is still KH0002 and shows the new value, so the row was read again in its place
        // without a call from the test.
        QCOMPARE(list.fieldText(1, field), shown);
        QCOMPARE(list.fieldText(1, QStringLiteral("tablecode")), QStringLiteral("KH0002"));
        // The other customers are untouched.
        QCOMPARE(this->column(1, QStringLiteral("salesmanid")).toInt(), 2);
        // No operator stamp on customer 1 means that no update reached this row, not even one
        // writing the same values.
        QVERIFY(this->column(1, QStringLiteral("updateopid")).isNull());
        if (column == QLatin1String("useflag")) // a stopped customer turns magenta at once
            QCOMPARE(list.shownModel()->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 255));
    }

    void combinedQueryWithinACategory()
    {
        // Three customers get the same receivable, so it cannot tell them apart: 250 lies between
        // 100 and 500 for 1, 2 and 4. Only the category can then keep KH0002 out of the result.
        f->db().exec(QStringLiteral("update aa_company set ar=250 where companyid in (1, 2, 4)"));
        TForm_AA_Customer list;
        list.show();
        // The category sits below the root, so the match has to be recursive; it stops at the
        // first hit.
        const QModelIndexList found = list.TreeView1->model()->match(list.TreeView1->model()->index(0, 0), Qt::DisplayRole,
                                                                     QStringLiteral("企业客户"), 1, Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        // Making the node current is enough: the query reads the category from the tree when it
        // builds its condition, which is where the part with levelcode '1.%' comes from.
        list.TreeView1->setCurrentIndex(found.first());
        bool seen = false;
        whenModalOpens<ConditionPanelDialog>(
            [&](ConditionPanelDialog *d) {
                // The check box turns the range on, and the two edits are its lower and upper
                // bound. As the condition below shows, both bounds are inclusive.
                d->box("CheckBox13")->setChecked(true);
                d->edit("Edit10")->setText(QStringLiteral("100"));
                d->edit("Edit13")->setText(QStringLiteral("500"));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(list.SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(list.ListCondition, QStringLiteral("1=1 and (a.ar>=100 and a.ar<=500) and a.levelcode like '1.%'"));
        QCOMPARE(shownCodes(list), (QStringList{"KH0001", "KH0004"}));

        // Cancelled: condition, rows and ticks stay.
        list.setTicked(1, true);
        whenModalOpens<ConditionPanelDialog>(
            [&](ConditionPanelDialog *d) {
                // A further box is ticked before cancelling, so the unchanged condition shows that
                // the dialog's state is dropped and not merely that nothing was entered.
                d->box("CheckBox21")->setChecked(true);
                QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
            },
            &seen);
        list.SpeedButton4Click();
        QVERIFY(seen);
        QCOMPARE(list.ListCondition, QStringLiteral("1=1 and (a.ar>=100 and a.ar<=500) and a.levelcode like '1.%'"));
        QCOMPARE(list.TickedCount(), 1);
    }

    void missingRightsRefuse_data()
    {
        // Each action is an object name, of a tool button or of a menu entry. The word is the
        // right that the refusal has to name; both batch updates ask for 修改, the right of the
        // editor.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("word");
        QTest::newRow("add") << "SpBtAdd" << "新增";
        QTest::newRow("edit") << "SpBtEdit" << "修改";
        QTest::newRow("delete") << "SpBtDelete" << "删除";
        QTest::newRow("category update") << "N21" << "修改";
        QTest::newRow("flag update") << "N22" << "修改";
        QTest::newRow("export") << "N8" << "导出";
    }

    void missingRightsRefuse()
    {
        QFETCH(QString, action);
        QFETCH(QString, word);
        // Signs in an operator who is held to his list of rights. The list opens with the two
        // rights given here, but neither covers an action of the table.
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = QStringLiteral("0101103,0101003");
        TForm_AA_Customer list;
        list.show();
        // A ticked row gives every action something to work on, so the only reason left to stop is
        // the missing right.
        list.setTicked(0, true);
        Boxes boxes;
        // findChild is asked for a tool button first and gives null when the name belongs to a
        // menu entry, which is then triggered as an action.
        if (auto *button = list.findChild<QToolButton *>(action))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            list.findChild<QAction *>(action)->trigger();
        // Only the refusal was shown: no question, no dialog, nothing sent.
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->客户目录中添加【%1】权限！").arg(word)});
        // One count covers three outcomes: a customer added without the right would make it 7, and
        // a deleted or an updated one would make it 5.
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_company where customer=1 and updatetime is null")).toInt(), 6);
        // An export would leave its file in this folder, so an empty folder shows that none was
        // written.
        QVERIFY(QDir(signIn().AppDir + QStringLiteral("/Tmp")).entryList(QDir::Files).isEmpty());
    }

    // 历史业务 opens the history of the selected customer.
    // 历史业务 opens the history of the selected customer.
    void historyOfTheSelectedCustomer()
    {
        TForm_AA_Customer list;
        list.show();
        QVERIFY(list.N5->isEnabled() && list.N5->isVisible());
        QVERIFY(!list.N11->isVisible()); // 发送短信 waits for the SMS window: not shown
        // Selected by code and compared by id: KH0002 is company 2, the number the history window
        // must have been given.
        list.selectRow(rowOf(list, QStringLiteral("KH0002")));
        bool seen = false;
        int shownFor = 0;
        whenModalOpens<TForm_AA_Customer_History>(
            [&shownFor](TForm_AA_Customer_History *d) {
                shownFor = d->CustomerId;
                QVERIFY(d->isMaximized());
                QTest::mouseClick(d->SpBtClose, Qt::LeftButton);
            },
            &seen);
        list.N5->trigger();
        QVERIFY(seen);
        QCOMPARE(shownFor, 2);
    }

    // What another window saves or deletes shows in the open list at once; the list's own
    // notices and those of other kinds change nothing.
    // What another window saves or deletes shows in the open list at once; the list's own
    // notices and those of other kinds change nothing.
    void noticesOfOtherWindowsKeepTheListCurrent()
    {
        TForm_AA_Customer list;
        list.show();
        // The name is changed behind the list's back, so the list can learn of it only through a
        // notice.
        f->db().exec(QStringLiteral("update aa_company set name='改名广告' where companyid=3"));
        // Two notices that must do nothing: the same id 3 in another table, and the right table
        // with the list itself as sender. The old name checked next shows that neither made it
        // read the row again.
        NotifyRecordChanged(QStringLiteral("aa_goods"), 3, RecordChange::Saved);
        NotifyRecordChanged(QStringLiteral("aa_company"), 3, RecordChange::Saved, &list);
        QVERIFY(list.fieldText(rowOf(list, QStringLiteral("KH0003")), QStringLiteral("name")) != QStringLiteral("改名广告"));
        // Without a sender the same notice counts as another window's, and now the row is read
        // again.
        NotifyRecordChanged(QStringLiteral("aa_company"), 3, RecordChange::Saved);
        QCOMPARE(list.fieldText(rowOf(list, QStringLiteral("KH0003")), QStringLiteral("name")), QStringLiteral("改名广告"));

        f->db().exec(QStringLiteral("delete from aa_company where companyid=4"));
        NotifyRecordChanged(QStringLiteral("aa_company"), 4, RecordChange::Deleted);
        QCOMPARE(shownCodes(list), (QStringList{"KH0001", "KH0002", "KH0003", "KH0005", "KH0006"}));
        // The total goes from 6 to 5 together with the row.
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：5"));
        // A record the page does not show is not added by a notice.
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, customer) values (60, 'KH0060', '别处新增', 1)"));
        NotifyRecordChanged(QStringLiteral("aa_company"), 60, RecordChange::Saved);
        QCOMPARE(list.listRowCount(), 5);
    }

    // A condition the server refuses is reported with the server's text and leaves a trace
    // in the error log; the rows on screen stay.
    // A condition the server refuses is reported with the server's text and leaves a trace
    // in the error log; the rows on screen stay.
    void refusedConditionIsReportedAndLogged()
    {
        TForm_AA_Customer list;
        list.show();
        QCOMPARE(list.listRowCount(), 6);
        QList<DialogRequest> shown;
        {
            // Keeps the whole request where Boxes keeps only the text, because the server's words
            // are in the details. The block ends the answerer right after the one call it is meant
            // for.
            ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
                shown << r;
                return true;
            });
            list.ApplyListCondition(QStringLiteral("a.nosuchcolumn=1"));
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("读取数据失败！"));
        QVERIFY2(shown[0].details.contains(QStringLiteral("nosuchcolumn")), qPrintable(shown[0].details));
        // The refused condition must not empty the list: the six rows loaded before are still
        // there.
        QCOMPARE(list.listRowCount(), 6);
        QFile log(ErrorLogFilePath(f->appDir.path(), xh::test::testDay()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        // The log holds UTF-16, two bytes to a unit, so the byte count is halved to get the
        // length. Read as UTF-8 the text would not match.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
        QVERIFY2(text.contains(QStringLiteral("\t错误代码：90103\t错误信息：读取数据失败！ ")) && text.contains(QStringLiteral("nosuchcolumn")),
                 qPrintable(text));
    }

    void editorRefreshesItsRowThroughTheList()
    {
        TForm_AA_Customer list;
        list.show();
        // Sorting Z to A puts KH0006, with key 6, in row 0 and KH0005 in row 1. Anything that
        // reloaded the list in its first order would show up in the checks below.
        list.ListView1ColumnClick(0); // KH0006 .. KH0001
        list.setTicked(1, true);      // KH0005
        // Works through the ListCaller base, the interface by which an editor asks the list for
        // keys, the current row and a fresh read of one record.
        ListCaller &caller = list;
        QCOMPARE(caller.listRowCount(), 6);
        QCOMPARE(caller.listKeyAt(0), 6);

        // A changed customer is rewritten in place; order and ticks stay.
        f->db().exec(QStringLiteral("update aa_company set name='王小明广告', customertypeid=1 where companyid=5"));
        // The category was changed by id alone, so the name 企业客户 shown below must come from
        // reading the record again. The refreshed row also becomes the current one.
        caller.listRefreshRecord(5);
        QCOMPARE(shownCodes(list), (QStringList{"KH0006", "KH0005", "KH0004", "KH0003", "KH0002", "KH0001"}));
        QCOMPARE(list.fieldText(1, QStringLiteral("name")), QStringLiteral("王小明广告"));
        QCOMPARE(list.fieldText(1, QStringLiteral("by_customertype")), QStringLiteral("企业客户"));
        QCOMPARE(caller.listCurrentRow(), 1);
        QVERIFY(list.isTicked(1));

        // A new customer is appended and selected.
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, customer) values (50, 'KH0050', '新客户', 1)"));
        // Here an unknown record joins the list, 6 rows becoming 7, whereas a notice about a
        // record that is not shown adds nothing.
        caller.listRefreshRecord(50);
        QCOMPARE(caller.listRowCount(), 7);
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：7"));
        // Looks up the key of the current row instead of assuming a position for the new one.
        QCOMPARE(caller.listKeyAt(caller.listCurrentRow()), 50);
        QCOMPARE(list.TickedCount(), 1);
        // KH0004 was row 2 before the new customer came and is row 3 now, so KH0050 stands above
        // it. A caller must not take the new record to be in the last row.
        caller.setListCurrentRow(3);
        QCOMPARE(list.fieldText(list.selectedRow(), QStringLiteral("tablecode")), QStringLiteral("KH0004"));
    }

    // --- suppliers

    void supplierListShowsEveryPartnerStoppedInFuchsia()
    {
        TForm_AA_Provider list;
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("厂商/外协目录"));
        // The first load has no condition at all; the search further down gives one that is true
        // for every row, and both show the same seven partners.
        QCOMPARE(list.ListCondition, QString());
        QCOMPARE(shownCodes(list), (QStringList{"GY0001", "GY0002", "GY0003", "GY0004", "GY0005", "GY0006", "GY0007"}));
        const int stopped = rowOf(list, QStringLiteral("GY0005"));
        QCOMPARE(list.shownModel()->index(stopped, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 255));
        // An ordinary row has no colour of its own: the model gives an invalid value and the view
        // uses its default.
        QVERIFY(!list.shownModel()->index(0, 1).data(Qt::ForegroundRole).isValid());
        // The tree: 全部 and the supplier categories.
        const QModelIndex root = list.TreeView1->model()->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("全部"));
        QCOMPARE(list.TreeView1->model()->rowCount(root), 3);
        // A search with an empty text and no node: " 1=1".
        list.ComboBox1->setCurrentIndex(1);
        list.SpeedButton3->click();
        QCOMPARE(list.ListCondition, QStringLiteral(" 1=1"));
        QCOMPARE(list.listRowCount(), 7);
    }

    // The yes/no columns 厂商 and 外协 of the shipped layout show a tick or nothing, each row as
    // its partner is.
    // The yes/no columns 厂商 and 外协 of the shipped layout show a tick or nothing, each row as
    // its partner is.
    void supplierFlagColumnsShowTicks()
    {
        TForm_AA_Provider list;
        list.show();
        // ColumnSlots maps a field to its column in the shown model, so the test does not depend
        // on the layout's order. indexOf gives -1 for a field without a column, hence the check
        // before the loop.
        const int providerColumn = list.ColumnSlots.indexOf(QStringLiteral("provider"));
        const int outColumn = list.ColumnSlots.indexOf(QStringLiteral("outflag"));
        QVERIFY(providerColumn >= 0 && outColumn >= 0);
        QVERIFY(list.listRowCount() > 0);
        QSet<QString> seen;
        for (int r = 0; r < list.listRowCount(); ++r) {
            const QString code = list.fieldText(r, QStringLiteral("tablecode"));
            // Each flag is read from the database by the row's code and compared with the text of
            // the cell, so a tick in the neighbouring column or row would be noticed.
            for (const auto &[column, field] : {std::pair{providerColumn, "provider"}, std::pair{outColumn, "outflag"}}) {
                const bool set = f->db().scalar(QStringLiteral("select %1 from aa_company where tablecode=?1").arg(QLatin1String(field)), {code}).toInt() != 0;
                const QString shown = list.shownModel()->index(r, column).data().toString();
                QCOMPARE(shown, set ? QStringLiteral("√") : QString());
                seen << shown;
            }
        }
        // Both a tick and an empty cell must have turned up somewhere; with only one of them among
        // the samples the loop would prove half of the rule.
        QCOMPARE(seen, (QSet<QString>{QStringLiteral("√"), QString()}));
    }

    void supplierFlagsAndSalesman_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        // All rows work on GY0006, company 13. As on the customer list, a leading "-" clears the
        // flag, and a null QVariant expects the salesman to become NULL.
        QTest::newRow("also a customer") << "N18" << "同为客户标志" << "customer" << QVariant(1);
        QTest::newRow("outsourcer cleared") << "N18" << "-外协厂商" << "outflag" << QVariant(0);
        QTest::newRow("salesman") << "N3" << "系统管理员" << "salesmanid" << QVariant(1);
        QTest::newRow("no salesman") << "N3" << "" << "salesmanid" << QVariant();
    }

    void supplierFlagsAndSalesman()
    {
        QFETCH(QString, entry);
        QFETCH(QString, choice);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        // Starts from salesman 2, so that both the change to 1 and the change to none are real
        // changes.
        f->db().exec(QStringLiteral("update aa_company set salesmanid=2 where companyid=13"));
        TForm_AA_Provider list;
        list.show();
        list.selectRow(rowOf(list, QStringLiteral("GY0006")));
        Boxes boxes;
        bool seen = false;
        QStringList offered;
        if (entry == QLatin1String("N18")) {
            whenModalOpens<TForm_AA_UpdateFlag1>(
                [&](TForm_AA_UpdateFlag1 *d) {
                    for (int r = 0; r < d->FlagRows->rowCount(); ++r)
                        offered << d->FlagRows->item(r, 0)->text();
                    const bool set = !choice.startsWith(QLatin1Char('-'));
                    const QString flag = set ? choice : choice.mid(1);
                    for (int r = 0; r < d->FlagRows->rowCount(); ++r)
                        if (d->FlagRows->item(r, 0)->text() == flag)
                            d->setFlag(r, true, set);
                    QTest::mouseClick(d->BitBtn4, Qt::LeftButton);
                },
                &seen);
            list.N18Click();
            // The supplier list offers four flags, in this order, where the customer list offers
            // three.
            QCOMPARE(offered, (QStringList{"厂商/供应商", "外协厂商", "同为客户标志", "停用标志"}));
        } else {
            whenModalOpens<TForm_AA_UpdateFlag2>(
                [&](TForm_AA_UpdateFlag2 *d) {
                    QCOMPARE(d->windowTitle(), QStringLiteral("更新业务员"));
                    d->BoxGoodsFlag->setCurrentIndex(d->BoxGoodsFlag->findText(choice));
                    QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
                },
                &seen);
            list.N3Click();
        }
        QVERIFY(seen);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("修改成功！")});
        const QVariant v = this->column(13, column);
        if (stored.isNull())
            QVERIFY(v.isNull());
        else
            QCOMPARE(v.toInt(), stored.toInt());
        // Company 7 has no operator stamp, so the update went to the selected row only.
        QVERIFY(this->column(7, QStringLiteral("updateopid")).isNull());
    }

    void supplierDeleteRefusesAPartnerInUse()
    {
        TForm_AA_Provider list;
        list.show();
        list.setTicked(rowOf(list, QStringLiteral("GY0001")), true); // named by purchases
        list.setTicked(rowOf(list, QStringLiteral("GY0007")), true); // never used
        Boxes boxes;
        bool seen = false;
        QString memo;
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(list.SpBtDelete, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除？")});
        QVERIFY(seen);
        QCOMPARE(memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList{QStringLiteral("GY0001：该往来单位已有业务往来，不能删除！")});
        // Of companies 7 and 14 exactly one is left; the checks on the list show that it is 7,
        // GY0001.
        QCOMPARE(suppliers->scalar(QStringLiteral("select count(*) from aa_company where companyid in (7, 14)")).toInt(), 1);
        // The refused partner keeps both contacts: a delete that removed them before being refused
        // would have left him without any.
        QCOMPARE(suppliers->scalar(QStringLiteral("select count(*) from aa_linkman where companyid=7")).toInt(), 2);
        QVERIFY(rowOf(list, QStringLiteral("GY0001")) >= 0);
        QCOMPARE(rowOf(list, QStringLiteral("GY0007")), -1);
        // The refused row keeps its tick, while the tick of the deleted row no longer counts.
        QCOMPARE(list.TickedCount(), 1);
    }

    void supplierRightsNameTheList_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("word");
        QTest::newRow("新增") << "add" << "新增";
        QTest::newRow("修改") << "edit" << "修改";
        QTest::newRow("删除") << "delete" << "删除";
        QTest::newRow("更新类别") << "N17" << "修改";
        QTest::newRow("导出Excel") << "export" << "导出";
    }

    void supplierRightsNameTheList()
    {
        QFETCH(QString, action);
        QFETCH(QString, word);
        // The one right given opens the list with its seven rows but allows none of the actions
        // below.
        suppliers->signInAsOperator({QStringLiteral("0100903")});
        TForm_AA_Provider list;
        list.show();
        QCOMPARE(list.listRowCount(), 7);
        // Without a current row, edit and delete would have nothing to act on, and a missing
        // refusal could not be told from that.
        list.selectRow(0);
        Boxes boxes;
        // Any action not named here falls through to the export, so a new row in the table needs
        // its own branch.
        if (action == QLatin1String("add"))
            list.SpBtAdd->click();
        else if (action == QLatin1String("edit"))
            list.ListView1DblClick();
        else if (action == QLatin1String("delete"))
            list.SpBtDelete->click();
        else if (action == QLatin1String("N17"))
            list.N17->trigger();
        else
            list.ExportAction->trigger();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->厂商目录中添加【%1】权限！").arg(word)});
        // The table holds 14 partners, customers included; an add or a delete that slipped past
        // the refusal would change the count.
        QCOMPARE(suppliers->scalar(QStringLiteral("select count(*) from aa_company")).toInt(), 14);
    }

    void supplierAddOpensANewOneInTheCategory()
    {
        TForm_AA_Provider list;
        list.show();
        const QModelIndexList found = list.TreeView1->model()->match(list.TreeView1->model()->index(0, 0), Qt::DisplayRole,
                                                                     QStringLiteral("外协加工厂"), 1, Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        list.TreeView1->setCurrentIndex(found.first());
        // Setting the current index in code is not a click, so the click's handler is called by
        // hand for the list to follow the chosen category.
        list.TreeView1Click();
        Boxes boxes;
        bool seen = false;
        QString category;
        bool provider = false;
        int mode = -1;
        whenModalOpens<TForm_AA_Provider_Edit1>(
            [&](TForm_AA_Provider_Edit1 *ed) {
                category = ed->BoxType->currentText();
                provider = ed->CheckBox11->isChecked();
                mode = ed->EditMode;
                // Closing without a change must raise no question; the empty boxes.shown at the
                // end checks that.
                ed->close(); // unchanged: nothing to ask
            },
            &seen);
        QTest::mouseClick(list.SpBtAdd, Qt::LeftButton);
        QVERIFY(seen);
        // Mode 0 is a new record. It starts with the category chosen in the tree and with the
        // supplier flag ticked.
        QCOMPARE(mode, 0);
        QCOMPARE(category, QStringLiteral("外协加工厂"));
        QVERIFY(provider);
        QVERIFY(boxes.shown.isEmpty());
    }

    void supplierEditorOpensOnTheSelectedRow()
    {
        TForm_AA_Provider list;
        list.show();
        list.selectRow(rowOf(list, QStringLiteral("GY0006")));
        bool seen = false;
        QString name, updateLog;
        bool customer = false;
        whenModalOpens<TForm_AA_Provider_Edit1>(
            [&](TForm_AA_Provider_Edit1 *ed) {
                name = ed->Edit1->text();
                customer = ed->CheckBox1->isChecked();
                ed->Edit4->setText(QStringLiteral("0591-87000000"));
                ed->BitBtn2->click();
            },
            &seen);
        list.SpBtEditClick();
        QVERIFY(seen);
        QCOMPARE(name, QStringLiteral("福州宏达灯箱制作部"));
        QVERIFY(customer);
        // The test never asks for a refresh: the saved phone number reaches the selected row
        // through the editor and the list alone.
        QCOMPARE(list.fieldText(list.selectedRow(), QStringLiteral("phone")), QStringLiteral("0591-87000000"));
    }

    void supplierMenuCommandOpensTheList()
    {
        // A registry of its own, filled by the suppliers' registration alone, so what is found
        // below was put there by that one call.
        FormRegistry r;
        RegisterSupplierForms(r);
        const MenuCommand *row = FindMenuCommand(QStringLiteral("N313"));
        QVERIFY(row);
        QCOMPARE(row->captionText(), QStringLiteral("厂商/外协目录"));
        QCOMPARE(QString::fromLatin1(row->target), QStringLiteral("TForm_AA_Provider"));
        const FormEntry *entry = r.find(QStringLiteral("N313"));
        QVERIFY(entry && entry->create);
        // Created without a parent, so nobody else deletes the window; the unique_ptr does so at
        // the end of the test.
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *list = qobject_cast<TForm_AA_Provider *>(made.get());
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("厂商/外协目录"));

        // The registration registers the supplier editor as the window of a supplier.
        QVERIFY(r.opens(Openable::Supplier, OpenMode::New));
        QVERIFY(r.opens(Openable::Supplier, OpenMode::Edit));
        // The request carries a mode but no category, which is why the editor's category is empty
        // here, unlike when it is opened from a node of the list's tree.
        OpenRequest fresh;
        fresh.mode = OpenMode::New;
        bool seen = false;
        int mode = -1;
        QString category;
        whenModalOpens<TForm_AA_Provider_Edit1>(
            [&](TForm_AA_Provider_Edit1 *ed) {
                mode = ed->EditMode;
                category = ed->BoxType->currentText();
                ed->BitBtn3->click();
            },
            &seen);
        r.open(Openable::Supplier, fresh);
        QVERIFY(seen);
        QCOMPARE(mode, 0);
        QCOMPARE(category, QString());
        r.remove(Openable::Supplier);
        QVERIFY(!r.opens(Openable::Supplier, OpenMode::New));
        // Set back to false, as the first opening left it true; only then does it show that no
        // editor appears once the window is removed. Opening it then gives 0 instead of failing.
        seen = false;
        QCOMPARE(r.open(Openable::Supplier, fresh), 0);
        QVERIFY(!seen);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the generated .moc has to be included after
// it; without that include the slots could not be found and the program would not link.
QTEST_MAIN(TstPartnerList)
#include "tst_partnerlist.moc"
