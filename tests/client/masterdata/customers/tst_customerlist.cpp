// The customer list's own actions against the real server: deleting ticked customers with a
// refusal among them, the batch updates with their dialogs, the combined query, the rights,
// and the rows an editor asks the list to read again.
#include "customerfixture.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/batch/Aa_updateflag1.h"
#include "client/frames/batch/Aa_updateflag2.h"
#include "client/frames/trees/Aa_tree.h"
#include "client/masterdata/customers/Aa_customer.h"
#include "client/masterdata/customers/Aa_customer_history.h"
#include "client/pickers/Aa_customergroupcondition.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::CustomerFixture;
using xh::test::whenModalOpens;

namespace {

// Gives the bill codes in the order the rows stand on screen, so one comparison checks both which
// customers are listed and how they are sorted.
QStringList shownCodes(const ListFrame &list)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, QStringLiteral("tablecode"));
    return out;
}

// Finds a row by its code, because row numbers shift with sorting and deleting. It gives -1 for a
// code not listed, and callers hand the result straight to setTicked or selectRow, so ask only for
// codes the list is showing.
int rowOf(const ListFrame &list, const QString &code)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QStringLiteral("tablecode")) == code)
            return r;
    return -1;
}

// Records every box the facade would show and answers questions with answer.
struct Boxes {
    // The handler keeps a pointer to this object and a copy of answer. A Boxes must therefore stay
    // where it was built, as a local that outlives the actions it listens to, and must not be
    // copied or moved.
    explicit Boxes(bool answer = true)
        : scope([this, answer](const DialogRequest &r) {
              shown << r.text;
              return answer;
          })
    {
    }
    // Declared before scope on purpose: members are built in this order and destroyed in reverse,
    // so the list of texts exists for as long as the handler that writes to it.
    QStringList shown;
    ScopedDialogAnswerer scope;
};

} // namespace

// Drives the customer list window and then checks three places: the rows on screen, the boxes and
// dialogs that came up, and the stored aa_company rows. Qt Test runs init and cleanup around each
// test and each data row, so triggers, edits and sign-in changes start from a new fixture. The
// tests count on six customers, KH0001 to KH0006 with companyid 1 to 6, listed in that order at
// first. Handlers for modal dialogs are set up before the action that opens them, since that
// action does not return until the dialog is closed.
class TstCustomerList : public QObject {
    Q_OBJECT

private:
    // Has to outlive the list windows that read through it. Each test holds its list as a local,
    // which is gone before cleanup resets the fixture.
    std::unique_ptr<CustomerFixture> f;

    // Reads one stored value past the list, to tell what was saved from what is merely shown. The
    // column name is put into the SQL text because an identifier cannot be bound as a parameter;
    // the id is bound.
    QVariant column(int companyid, const QString &col)
    {
        return f->db().scalar(QStringLiteral("select %1 from aa_company where companyid=?1").arg(col), {companyid});
    }

private slots:
    void init() { f = std::make_unique<CustomerFixture>(); }
    void cleanup() { f.reset(); }

    void deleteTickedRowsWithOneRefused()
    {
        // The server itself refuses one of the three deletes: the trigger aborts for KH0004 and
        // lets the others through, which gives a partly failed batch.
        f->db().exec(QStringLiteral("create trigger tst_company_in_use before delete on aa_company when old.tablecode='KH0004' "
                                    "begin select raise(abort, '该客户已有业务往来，不能删除！'); end"));
        TForm_AA_Customer list;
        list.show();
        for (const char *code : {"KH0003", "KH0004", "KH0005"})
            list.setTicked(rowOf(list, QString::fromLatin1(code)), true);
        // Sorted Z to A first: the action still takes exactly the ticked rows.
        list.ListView1ColumnClick(0);
        // The selection rests on a row without a tick. KH0006 surviving the delete shows that
        // ticks, when there are some, win over the selected row.
        list.selectRow(rowOf(list, QStringLiteral("KH0006")));
        QCOMPARE(list.StatusBar1->panelText(4), QStringLiteral("已勾选：3"));

        Boxes boxes;
        bool seen = false;
        QString memo;
        // The text is copied out while the report window is open, because the window is no longer
        // there to ask once the click below returns.
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(list.SpBtDelete, Qt::LeftButton);

        // One question covers the three rows, and the refusal adds no box of its own: it goes to
        // the report window.
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除？")});
        QVERIFY(seen);
        // Empty parts are dropped so that a closing line break does not count as a second refusal.
        // The two customers that were deleted get no line.
        const QStringList lines = memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("KH0004：")) && lines[0].contains(QStringLiteral("该客户已有业务往来，不能删除！")),
                 qPrintable(lines[0]));
        // From 6, 5, 4, 3, 2, 1 the rows KH0005 and KH0003 are gone, and what is left keeps the Z
        // to A order.
        QCOMPARE(shownCodes(list), (QStringList{"KH0006", "KH0004", "KH0002", "KH0001"}));
        // Three ticks less two deleted rows leaves one. The refused customer stays ticked, so the
        // operator can see which one is left over.
        QCOMPARE(list.StatusBar1->panelText(4), QStringLiteral("已勾选：1"));
        QVERIFY(list.isTicked(rowOf(list, QStringLiteral("KH0004"))));
        QCOMPARE(list.selectedRow(), 0);
        // The inner select sorts before group_concat joins the codes, so the text compared does
        // not depend on the order in which the database happens to read the rows.
        QCOMPARE(f->db().scalar(QStringLiteral("select group_concat(tablecode) from (select tablecode from aa_company "
                                               "where customer=1 order by companyid)"))
                     .toString(),
                 QStringLiteral("KH0001,KH0002,KH0004,KH0006"));
        // The counts follow the deleted rows.
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：4"));
    }

    // Both answers start with KH0002 selected: yes removes that one row, no leaves the six as they
    // were.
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
        // Row 1 is KH0002 in the opening order. With no ticks, the delete falls back to this row.
        list.selectRow(1);
        Boxes boxes(answer);
        list.SpBtDeleteClick();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除？")});
        QCOMPARE(shownCodes(list), left);
        // Counted in the database as well, so a row that vanished from the screen alone, or was
        // deleted after a no, would show up.
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_company where customer=1")).toInt(), int(left.size()));
    }

    // Choosing the root of the category tree stands for no category: the ticked customers end with
    // a null customertypeid, not with the id of some root record.
    void batchCategoryToRootClearsTheCategory()
    {
        TForm_AA_Customer list;
        list.show();
        list.setTicked(0, true); // KH0001 制造业
        // Rows 0 and 2 are ticked and row 1 between them is not, so KH0002 serves as the control
        // that must keep its category.
        list.setTicked(2, true); // KH0003 商贸零售
        Boxes boxes;
        bool seen = false;
        QStringList offered;
        whenModalOpens<TForm_AA_Tree>(
            [&](TForm_AA_Tree *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("客户分类"));
                // Opened from the batch update the tree is there for choosing: the button that
                // confirms is visible, while the others checked here are hidden.
                QVERIFY(d->SpeedButton1->isVisible() && !d->SpBtAdd1->isVisible() && !d->SpBtDelete->isVisible());
                QVERIFY(!d->N4->isVisible());
                // The categories hang below a single root at row 0, so they are read as its
                // children, and the root itself is what gets chosen afterwards.
                const QModelIndex root = d->TreeView1->model()->index(0, 0);
                for (int r = 0; r < d->TreeView1->model()->rowCount(root); ++r)
                    offered << d->TreeView1->model()->index(r, 0, root).data().toString();
                d->TreeView1->setCurrentIndex(root);
                QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
            },
            &seen);
        list.N21Click();
        QVERIFY(seen);
        QCOMPARE(offered, (QStringList{"企业客户", "政府机关", "个人客户"}));
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("修改成功！")});
        // The update also stamps who changed the customer and when. The time is compared by its
        // date part, as the time of day is not known beforehand.
        for (int id : {1, 3}) {
            QVERIFY(column(id, QStringLiteral("customertypeid")).isNull());
            QCOMPARE(column(id, QStringLiteral("updateopid")).toInt(), f->srv.demo().adminStaffId);
            QVERIFY(column(id, QStringLiteral("updatetime")).toString().startsWith(QDate::currentDate().toString(Qt::ISODate)));
        }
        // KH0002 still has category 4, which the list shows as 政府机关 further down.
        QCOMPARE(column(2, QStringLiteral("customertypeid")).toInt(), 4);
        // The rows were read again: no category shown, ticks kept.
        QCOMPARE(list.fieldText(0, QStringLiteral("by_customertype")), QString());
        QCOMPARE(list.fieldText(2, QStringLiteral("by_customertype")), QString());
        QCOMPARE(list.fieldText(1, QStringLiteral("by_customertype")), QStringLiteral("政府机关"));
        QCOMPARE(list.TickedCount(), 2);
        QVERIFY(list.isTicked(0) && list.isTicked(2));
    }

    // entry names the menu action and choice what is picked in its dialog. column and stored are
    // the expected database side, field and shown the text the list has to show afterwards.
    void batchUpdates_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");

        // An empty QVariant stands for an expected SQL null: the blank salesman clears the column
        // and does not store 0 or an empty text.
        QTest::newRow("blank salesman") << "N3" << "" << "salesmanid" << QVariant() << "by_salesman" << "";
        QTest::newRow("another salesman") << "N3" << "系统管理员" << "salesmanid" << QVariant(1) << "by_salesman" << "系统管理员";
        QTest::newRow("discount") << "N9" << "0.85" << "disc" << QVariant(0.85) << "disc" << "0.85";
        QTest::newRow("stop flag") << "N22" << "停用标志" << "useflag" << QVariant(1) << "useflag" << "1";
        // The leading minus is this test's own sign for clearing a flag. Without it, as in the row
        // above, the flag is set.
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
        // Gives KH0002 a provider flag of 1, so the row that clears the flag has something to turn
        // into 0.
        f->db().exec(QStringLiteral("update aa_company set provider=1 where companyid=2"));
        // The second column here is name, the cell whose colour is read at the end. useflag has no
        // column in this layout, yet fieldText must still deliver it.
        f->useLayout({{"tablecode", "编号", 0}, {"name", "名称", 0}, {"by_salesman", "业务员", 0}, {"disc", "折扣", 1}, {"provider", "同为厂商", 0}});
        TForm_AA_Customer list;
        list.show();
        list.selectRow(1); // KH0002, nothing ticked
        Boxes boxes;
        bool seen = false;
        // N22 opens the flag dialog, while N9 and N3 share the other one. The handler has to be
        // set up for the type of dialog that the chosen entry opens.
        if (entry == QLatin1String("N22")) {
            whenModalOpens<TForm_AA_UpdateFlag1>(
                [&](TForm_AA_UpdateFlag1 *d) {
                    QCOMPARE(d->FlagRows->rowCount(), 3);
                    // "-同为厂商标志" gives set = false and the flag 同为厂商标志; "停用标志" gives set = true and
                    // is used whole. The flag is then looked up by its caption, so the order of
                    // the dialog's rows does not matter.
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
                    if (entry == QLatin1String("N9")) {
                        QCOMPARE(d->windowTitle(), QStringLiteral("更新优惠折扣"));
                        // The discount is typed into the box and need not be one of its entries.
                        d->BoxGoodsFlag->setEditText(choice);
                    } else {
                        QCOMPARE(d->windowTitle(), QStringLiteral("更新业务员"));
                        // The first entry is blank. The empty choice of the first data row finds
                        // it at index 0, which is how a salesman is taken away.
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
        // this-> is needed because the fetched text named column hides the method of the same
        // name.
        const QVariant v = this->column(2, column);
        if (stored.isNull())
            QVERIFY(v.isNull());
        else
            QCOMPARE(v.toDouble(), stored.toDouble());
        QCOMPARE(list.fieldText(1, field), shown);
        QCOMPARE(list.fieldText(1, QStringLiteral("tablecode")), QStringLiteral("KH0002"));
        // The other customers are untouched.
        QCOMPARE(this->column(1, QStringLiteral("salesmanid")).toInt(), 2);
        // A null updateopid on KH0001 shows that the row was not written at all, not even with the
        // values it already had.
        QVERIFY(this->column(1, QStringLiteral("updateopid")).isNull());
        if (column == QLatin1String("useflag")) // a stopped customer turns magenta at once
            QCOMPARE(list.shownModel()->index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 255));
    }

    // With each update refused, the operator gets one report with a line per ticked customer, and
    // the success message does not appear.
    void updateRefusedForEveryRowListsEachRow()
    {
        f->db().exec(QStringLiteral("create trigger tst_company_locked before update on aa_company "
                                    "begin select raise(abort, '客户资料已锁定'); end"));
        TForm_AA_Customer list;
        list.show();
        list.setTicked(3, true);
        list.setTicked(4, true);
        Boxes boxes;
        bool seen = false;
        QString memo;
        // Two dialogs follow each other in one N3Click: the salesman choice first, then the
        // report. The handlers are told apart by dialog type, so the report's can be set up first.
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        bool dialogSeen = false;
        whenModalOpens<TForm_AA_UpdateFlag2>(
            [&](TForm_AA_UpdateFlag2 *d) {
                d->BoxGoodsFlag->setCurrentIndex(0);
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &dialogSeen);
        list.N3Click();
        QVERIFY(dialogSeen && seen);
        // The lines carry the list's own 修改失败！ and not the trigger's text, unlike a refused
        // delete, whose line includes what the server said.
        QCOMPARE(memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList{"KH0004：修改失败！", "KH0005：修改失败！"}));
        QVERIFY(boxes.shown.isEmpty()); // no "修改成功！"
        // The blank salesman was chosen, so a write that got through would have left null here
        // instead of 2.
        QCOMPARE(column(4, QStringLiteral("salesmanid")).toInt(), 2);
    }

    void combinedQueryWithinACategory()
    {
        // Three customers get an amount inside the range asked for, but KH0002 belongs to 政府机关. It
        // meets the range and fails the category, which proves that both conditions apply
        // together.
        f->db().exec(QStringLiteral("update aa_company set ar=250 where companyid in (1, 2, 4)"));
        TForm_AA_Customer list;
        list.show();
        // The search begins at the root and goes down through the children, stopping at the first
        // hit.
        const QModelIndexList found = list.TreeView1->model()->match(list.TreeView1->model()->index(0, 0), Qt::DisplayRole,
                                                                     QStringLiteral("企业客户"), 1, Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        list.TreeView1->setCurrentIndex(found.first());
        bool seen = false;
        whenModalOpens<ConditionPanelDialog>(
            [&](ConditionPanelDialog *d) {
                // The ticked box and the two edits become one bracketed range, a.ar>=100 and
                // a.ar<=500, in the condition checked below.
                d->box("CheckBox13")->setChecked(true);
                d->edit("Edit10")->setText(QStringLiteral("100"));
                d->edit("Edit13")->setText(QStringLiteral("500"));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        QTest::mouseClick(list.SpeedButton4, Qt::LeftButton);
        QVERIFY(seen);
        // The category chosen in the tree is joined on behind the dialog's part, as a prefix of
        // levelcode. An amount of 250 lies within 100 to 500, which leaves KH0001 and KH0004.
        QCOMPARE(list.ListCondition, QStringLiteral("1=1 and (a.ar>=100 and a.ar<=500) and a.levelcode like '1.%'"));
        QCOMPARE(shownCodes(list), (QStringList{"KH0001", "KH0004"}));

        // Cancelled: condition, rows and ticks stay.
        list.setTicked(1, true);
        // Another box is ticked before cancelling, so a dialog that passed its state on regardless
        // would change the condition.
        whenModalOpens<ConditionPanelDialog>(
            [&](ConditionPanelDialog *d) {
                d->box("CheckBox21")->setChecked(true);
                QTest::mouseClick(d->BitBtn3, Qt::LeftButton);
            },
            &seen);
        list.SpeedButton4Click();
        QVERIFY(seen);
        QCOMPARE(list.ListCondition, QStringLiteral("1=1 and (a.ar>=100 and a.ar<=500) and a.levelcode like '1.%'"));
        QCOMPARE(list.TickedCount(), 1);
    }

    // word is the name of the right that the refusal asks for. Both batch updates come under 修改,
    // the same right as editing a customer.
    void missingRightsRefuse_data()
    {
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
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        // Neither code grants one of the actions tried here. The rights are set before the list is
        // built.
        signIn().CurrentOperatorRights = QStringLiteral("0101103,0101003");
        TForm_AA_Customer list;
        list.show();
        // A row is ticked so that each action has something to work on, and the lack of a right is
        // what stops it.
        list.setTicked(0, true);
        Boxes boxes;
        // The data names an object, which is either a tool button to click or a menu action to
        // trigger.
        if (auto *button = list.findChild<QToolButton *>(action))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            list.findChild<QAction *>(action)->trigger();
        // Only the refusal was shown: no question, no dialog, nothing sent.
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->客户目录中添加【%1】权限！").arg(word)});
        // One count covers several mishaps: an edited customer would have an updatetime and a
        // deleted one would be missing, and either brings the number below 6.
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_company where customer=1 and updatetime is null")).toInt(), 6);
        // A refused export must not have left a file in the Tmp folder either.
        QVERIFY(QDir(signIn().AppDir + QStringLiteral("/Tmp")).entryList(QDir::Files).isEmpty());
    }

    // 历史业务 opens the history of the selected customer.
    void historyOfTheSelectedCustomer()
    {
        TForm_AA_Customer list;
        list.show();
        QVERIFY(list.N5->isEnabled() && list.N5->isVisible());
        QVERIFY(!list.N11->isVisible()); // 发送短信 waits for the SMS window: not shown
        list.selectRow(rowOf(list, QStringLiteral("KH0002")));
        bool seen = false;
        int shownFor = 0;
        // The handler notes the customer and closes the window, which lets the trigger call below
        // return. shownFor starts at 0, so it can become 2 only through the window.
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
    void noticesOfOtherWindowsKeepTheListCurrent()
    {
        TForm_AA_Customer list;
        list.show();
        // Written straight to the database, so the list still holds the old name and can learn of
        // the new one through a notice alone.
        f->db().exec(QStringLiteral("update aa_company set name='改名广告' where companyid=3"));
        // Two notices that must do nothing: the same key 3 but of another table, and the right
        // table but with this list given as the sender.
        NotifyRecordChanged(QStringLiteral("aa_goods"), 3, RecordChange::Saved);
        NotifyRecordChanged(QStringLiteral("aa_company"), 3, RecordChange::Saved, &list);
        QVERIFY(list.fieldText(rowOf(list, QStringLiteral("KH0003")), QStringLiteral("name")) != QStringLiteral("改名广告"));
        // The same notice without a sender makes the list read the customer again.
        NotifyRecordChanged(QStringLiteral("aa_company"), 3, RecordChange::Saved);
        QCOMPARE(list.fieldText(rowOf(list, QStringLiteral("KH0003")), QStringLiteral("name")), QStringLiteral("改名广告"));

        f->db().exec(QStringLiteral("delete from aa_company where companyid=4"));
        NotifyRecordChanged(QStringLiteral("aa_company"), 4, RecordChange::Deleted);
        QCOMPARE(shownCodes(list), (QStringList{"KH0001", "KH0002", "KH0003", "KH0005", "KH0006"}));
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：5"));
        // A record the page does not show is not added by a notice.
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, customer) values (60, 'KH0060', '别处新增', 1)"));
        NotifyRecordChanged(QStringLiteral("aa_company"), 60, RecordChange::Saved);
        // Still 5, although KH0060 now exists. Compare listRefreshRecord, which does bring a
        // customer into the list that it was not showing.
        QCOMPARE(list.listRowCount(), 5);
    }

    // A condition the server refuses is reported with the server's text and leaves a trace
    // in the error log; the rows on screen stay.
    void refusedConditionIsReportedAndLogged()
    {
        TForm_AA_Customer list;
        list.show();
        QCOMPARE(list.listRowCount(), 6);
        // Whole requests are kept here, not just their texts as in Boxes, because the server's
        // message is in the details.
        QList<DialogRequest> shown;
        {
            ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
                shown << r;
                return true;
            });
            // The column does not exist, so the query fails at the server. The six rows read
            // before must survive the failed read.
            list.ApplyListCondition(QStringLiteral("a.nosuchcolumn=1"));
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, QStringLiteral("读取数据失败！"));
        QVERIFY2(shown[0].details.contains(QStringLiteral("nosuchcolumn")), qPrintable(shown[0].details));
        QCOMPARE(list.listRowCount(), 6);
        QFile log(ErrorLogFilePath(f->appDir.path(), QDate::currentDate()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray bytes = log.readAll();
        // The log is written as UTF-16, two bytes to a unit, hence the cast and half the byte
        // count as the length.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
        QVERIFY2(text.contains(QStringLiteral("\t错误代码：90103\t错误信息：读取数据失败！ ")) && text.contains(QStringLiteral("nosuchcolumn")),
                 qPrintable(text));
    }

    // Uses the list the way an editor does after saving: through the ListCaller interface, naming
    // the customer by key and leaving it to the list to find or add the row.
    void editorRefreshesItsRowThroughTheList()
    {
        TForm_AA_Customer list;
        list.show();
        list.ListView1ColumnClick(0); // KH0006 .. KH0001
        list.setTicked(1, true);      // KH0005
        ListCaller &caller = list;
        QCOMPARE(caller.listRowCount(), 6);
        // After the sort the top row holds key 6. Rows and keys run in opposite directions here,
        // so mixing them up would fail.
        QCOMPARE(caller.listKeyAt(0), 6);

        // A changed customer is rewritten in place; order and ticks stay.
        f->db().exec(QStringLiteral("update aa_company set name='王小明广告', customertypeid=1 where companyid=5"));
        // Key 5 stands at row 1. The row is read again in full, so the category caption follows
        // the new customertypeid, and the row becomes the current one.
        caller.listRefreshRecord(5);
        QCOMPARE(shownCodes(list), (QStringList{"KH0006", "KH0005", "KH0004", "KH0003", "KH0002", "KH0001"}));
        QCOMPARE(list.fieldText(1, QStringLiteral("name")), QStringLiteral("王小明广告"));
        QCOMPARE(list.fieldText(1, QStringLiteral("by_customertype")), QStringLiteral("企业客户"));
        QCOMPARE(caller.listCurrentRow(), 1);
        QVERIFY(list.isTicked(1));

        // A new customer is appended and selected.
        f->db().exec(QStringLiteral("insert into aa_company (companyid, tablecode, name, customer) values (50, 'KH0050', '新客户', 1)"));
        caller.listRefreshRecord(50);
        QCOMPARE(caller.listRowCount(), 7);
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：7"));
        // The new customer is looked up through the current row, so this check does not depend on
        // where in the list the row was put.
        QCOMPARE(caller.listKeyAt(caller.listCurrentRow()), 50);
        // The tick of KH0005 is kept and the new row comes without one.
        QCOMPARE(list.TickedCount(), 1);
        caller.setListCurrentRow(3);
        // KH0004 stood at row 2 before and is at row 3 now, so the new customer's row lies above
        // it in this Z to A order.
        QCOMPARE(list.fieldText(list.selectedRow(), QStringLiteral("tablecode")), QStringLiteral("KH0004"));
    }
};

// Supplies main with a QApplication, which the windows need, and runs the private slots. The class
// is declared in this .cpp, so its moc output is included below.
QTEST_MAIN(TstCustomerList)
#include "tst_customerlist.moc"
