// The product list's actions against the real server with the demo products: the editor's
// opener, deleting ticked products with a goodsRefusalText among them, the five batch updates, the
// storage warehouses, the picture manager's entry, label printing and the rights.
#include "goodsfixture.h"

#include "client/masterdata/products/Aa_goods.h"
#include "client/pickers/GoodsEditorOpener.h"

#include "client/frames/trees/Aa_tree.h"
#include "client/frames/batch/Aa_updateflag1.h"
#include "client/frames/batch/Aa_updateflag2.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "bills/registries.h"
#include "platform/report/ReportPreview.h"
#include "testday.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::GoodsFixture;
using xh::test::whenModalOpens;

namespace {

// Drives the product list form, TForm_AA_Goods, against a server and database held by a
// GoodsFixture, then compares what the form shows with what the tables hold. Message boxes land in
// GoodsBoxes, which records their text and answers them. Modal dialogs block the call that opens
// them, so a test registers its whenModalOpens handler first and clicks afterwards. Openers
// likewise go into Forms() before the list is built, because the list enables its entries by them.
// Rows are found by product code, not by a fixed position, since deletes and reloads move them.
int goodsActionRow(const ListFrame &list, const QString &code)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QStringLiteral("tablecode")) == code)
            return r;
    // -1 is also the expected answer in the delete tests, where it shows that the row has gone.
    // Callers that pass the result straight on rely on the demo data holding that code.
    return -1;
}

QModelIndex goodsActionCategory(const QTreeView *tree, const QString &name)
{
    // The search starts at the first top-level item and descends through the children, so a
    // category is found at whatever level it sits. It stops at the first hit.
    const QModelIndexList found =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    // value(0) gives an invalid index when nothing matched, where indexing an empty list would be
    // out of range.
    return found.value(0);
}

// Records every box the facade would show and answers questions with answer.
struct GoodsBoxes {
    // The lambda keeps this, so an object must stay where it was built: a copy or a move would
    // leave the recorder writing into the old one.
    explicit GoodsBoxes(bool answer = true)
        : scope([this, answer](const DialogRequest &r) {
              // Notices and questions go into the same list in the order they appear, so comparing
              // shown with a full list also proves that no further box came up.
              shown << r.text;
              return answer;
          })
    {
    }
    // Declared before scope on purpose: members are destroyed in reverse order, so the answerer is
    // uninstalled while this list still exists.
    QStringList shown;
    ScopedDialogAnswerer scope;
};

// Builds the whole refusal, line breaks included, because the tests compare it exactly. The action
// is read as UTF-8, so a caller holding a QString has to pass toUtf8().
QString goodsRefusalText(const char *action)
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->产品目录中添加【%1】权限！")
        .arg(QString::fromUtf8(action));
}

QStringList goodsFailureLines(const QString &memo)
{
    // Empty parts are dropped, so a line break at the end of the memo does not count as one more
    // failure.
    return memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The main window as the print menu sees it: the style settings' command is there, and what was
// run is recorded.
struct StyleSettingsHost : FormHost {
    // The host registers itself for its own lifetime. The destructor sets the current host to null
    // and does not restore an earlier one, so two of these must not overlap.
    StyleSettingsHost() { SetCurrentFormHost(this); }
    ~StyleSettingsHost() override { SetCurrentFormHost(nullptr); }
    QWidget *HostWindow() override { return nullptr; }
    bool RunCommand(const QString &item) override
    {
        // Recording the command is all that happens. A test reads run to see whether the form
        // asked for the settings, and no window opens.
        run << item;
        return true;
    }
    // Only N160 is reported as available. That is what turns the plain notice about a missing
    // print style into a question offering the settings.
    bool CommandAvailable(const QString &item) const override { return item == QLatin1String("N160"); }
    QMdiSubWindow *OpenChild(QWidget *, const QString &) override { return nullptr; }
    bool ActivateChild(const QString &) override { return false; }
    QStringList run;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each test or data row. The helpers that are no tests stand in the plain private section;
// changesNothing can sit among the slots because Qt Test skips a slot that returns a value.
class TstGoodsActions : public QObject {
    Q_OBJECT

private:
    // Null between tests, except after a row of missingRightsRefuse: the next row, and the first
    // test after the last row, carry on with the same fixture. Those rows must therefore leave the
    // data as they found it.
    std::unique_ptr<GoodsFixture> f;
    // Guards labelRequests, which the server's builder fills and the test empties, possibly on
    // different threads.
    QMutex labelLock;
    QList<QStringList> labelRequests; // every label request the server answered, in order

    QList<QStringList> takeLabelRequests()
    {
        QMutexLocker locked(&labelLock);
        // Hands the list over and leaves it empty in one step under the lock, so a check sees only
        // the requests made since the previous call.
        return std::exchange(labelRequests, {});
    }

    // Records the label requests (data set 0 of 7/0) on their way to the server's own builder.
    void recordLabelRequests()
    {
        auto &reg = f->srv.server().registries().datasets;
        // A failed QVERIFY leaves only this helper, and the calling test runs on.
        QVERIFY(reg.print(7, 0, 0));
        // Copied by value because addPrint below replaces the registered entry. Going through the
        // registry inside the new builder would find the recorder itself and call it without end.
        const xh::server::DatasetBuilder labels = *reg.print(7, 0, 0);
        // A second call on the same fixture would wrap the recorder in another one and list each
        // request twice. The two tests that use it each start with a fixture of their own.
        reg.addPrint(7, 0, 0, [this, labels](xh::server::DatasetRequest &req) {
            {
                // The lock covers the append alone and is released before the real builder runs,
                // so building the data set does not hold up takeLabelRequests.
                QMutexLocker locked(&labelLock);
                labelRequests << req.args;
            }
            return labels(req);
        });
    }

    // A preview that should not have opened is closed again, so that the test fails on the
    // requests it made instead of waiting for a person.
    static void closeStrayPreviewSoon(QObject *context)
    {
        // Has to be armed before the call that might open a preview: that call would block in the
        // preview's own event loop, and the timer fires there. With context as its receiver, the
        // timer lapses if the list is destroyed within the 500 ms.
        QTimer::singleShot(500, context, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<xh::report::ReportPreview *>(w); p && p->isVisible())
                    p->reject();
        });
    }

    QVariant column(const QString &code, const QString &col)
    {
        // A column name cannot be bound as a parameter, so col is put into the SQL text and has to
        // be a literal from the tests. The product code is bound as ?1.
        return f->db().scalar(QStringLiteral("select %1 from aa_goods where tablecode=?1").arg(col), {code});
    }

private slots:
    // Each test gets a fresh server, but the rows of the refusals, which change nothing,
    // share one.
    static bool changesNothing() { return QByteArray(QTest::currentTestFunction()) == "missingRightsRefuse"; }
    void init()
    {
        if (!f)
            f = std::make_unique<GoodsFixture>();
        // signIn() is not part of the fixture, so whatever rights and roles the previous test left
        // are put back to the administrator's here.
        signIn().CurrentOperatorRoles = QStringLiteral("系统管理员");
        signIn().CurrentOperatorRights.clear();
        // The label tests switch the preview on and put it back in their last line, which a failed
        // check skips. Setting it here keeps such a failure from spreading.
        signIn().PrintPreview = false;
    }
    void cleanup()
    {
        // The registered openers capture variables of the finished test by reference. Left in
        // place, they would be called after those variables are gone, and
        // editorEntriesWaitForTheEditor would find its buttons enabled.
        Forms().remove(Openable::Product);
        Forms().remove(Openable::ProductPictures);
        if (!changesNothing())
            f.reset();
    }
    // Drops the fixture that cleanup keeps when a row of missingRightsRefuse was the last thing
    // run, for example when that test is started alone.
    void cleanupTestCase() { f.reset(); }

    // --- The editor ---------------------------------------------------------------------------

    void editorEntriesWaitForTheEditor()
    {
        TForm_AA_Goods list;
        list.show();
        QVERIFY(!list.SpBtAdd->isEnabled() && !list.SpBtEdit->isEnabled() && !list.N10->isEnabled());
        list.selectRow(0);
        // The handlers are called directly because a disabled button ignores mouse clicks. This
        // checks that they also hold back by themselves when no opener is registered.
        list.SpBtAddClick();
        list.SpBtEditClick();
        list.ListView1DblClick(); // nothing to open, nothing happens
    }

    void theEditorOpensThroughItsOpener()
    {
        QList<GoodsEditorRequest> opened;
        Forms().addOpener(Openable::Product, {OpenMode::New, OpenMode::Edit}, [&](const OpenRequest &q) {
            // The opener receives the general request. GoodsEditorRequestOf turns it back into the
            // product editor's own fields, which the checks below read.
            opened << GoodsEditorRequestOf(q);
            return 0;
        });
        TForm_AA_Goods list;
        list.show();
        QVERIFY(list.SpBtAdd->isEnabled() && list.SpBtEdit->isEnabled() && list.N10->isEnabled());

        // 新增 in a category presets it.
        const QModelIndex node = goodsActionCategory(list.TreeView1, QStringLiteral("发光字"));
        list.TreeView1->setCurrentIndex(node);
        // Setting the current index from code emits no clicked signal, so the handler that takes
        // over the category is called by hand.
        list.TreeView1Click();
        QTest::mouseClick(list.SpBtAdd, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].editMode, 0);
        QCOMPARE(opened[0].callerKind, 0);
        // 6 is the key of 发光字 in the demo data. The 产品类别 row of batchUpdates expects the same
        // number in goodstypeid.
        QCOMPARE(opened[0].defaultTypeId, 6);
        QCOMPARE(opened[0].defaultTypeName, QStringLiteral("发光字"));
        // Both sides are compared as ListCaller pointers: QCOMPARE wants equal types, and a base
        // class pointer may differ in address from the form's own.
        QCOMPARE(opened[0].caller, static_cast<ListCaller *>(&list));
        QCOMPARE(opened[0].columnSlots.count(), list.ColumnSlots.count());
        // At the root: no category.
        list.TreeView1->setCurrentIndex(list.TreeView1->model()->index(0, 0));
        list.TreeView1Click();
        list.SpBtAddClick();
        QCOMPARE(opened.size(), 2);
        // The root stands for all products, so the request carries 0 and an empty name instead of
        // the root's own text.
        QCOMPARE(opened[1].defaultTypeId, 0);
        QCOMPARE(opened[1].defaultTypeName, QString());

        // 修改, a double click and 复制产品 open the selected product.
        list.selectRow(goodsActionRow(list, QStringLiteral("CP0005")));
        QTest::mouseClick(list.SpBtEdit, Qt::LeftButton);
        const QRect cell = list.ListView1->visualRect(list.ListView1->model()->index(list.selectedRow(), 1));
        // A single click must open nothing. If it did, the count of 5 below would be exceeded.
        QTest::mouseClick(list.ListView1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list.ListView1->viewport(), Qt::LeftButton, {}, cell.center());
        list.N10->trigger();
        // Two requests came from 新增, and SpBtEdit, the double click and N10 add one each: 2 + 3 =
        // 5.
        QCOMPARE(opened.size(), 5);
        for (int i = 2; i < 5; ++i) {
            // Copying asks for the same mode as editing: the request from N10 cannot be told from
            // the other two.
            QCOMPARE(opened[i].editMode, 1);
            QCOMPARE(opened[i].goodsId, 5);
            QCOMPARE(opened[i].caller, static_cast<ListCaller *>(&list));
        }
        // 修改 without a selected row does nothing.
        list.ListView1->selectionModel()->clearSelection();
        list.SpBtEditClick();
        QCOMPARE(opened.size(), 5);
    }

    void missingRightsRefuse_data()
    {
        // action is the object name that findChild looks up, and word is the right named in the
        // refusal. Ten of the twelve entries are refused under 修改, copying a product included.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("word");
        QTest::newRow("新增") << "SpBtAdd" << "新增";
        QTest::newRow("修改") << "SpBtEdit" << "修改";
        QTest::newRow("复制产品") << "N10" << "修改";
        QTest::newRow("删除") << "SpBtDelete" << "删除";
        QTest::newRow("更新产品类别") << "N20" << "修改";
        QTest::newRow("更新产品属性") << "N22" << "修改";
        QTest::newRow("更新产品品牌") << "N23" << "修改";
        QTest::newRow("更新默认仓库") << "N14" << "修改";
        QTest::newRow("更新产品标志") << "N21" << "修改";
        QTest::newRow("添加存放仓库") << "N4" << "修改";
        QTest::newRow("删除存放仓库") << "N15" << "修改";
        QTest::newRow("图片管理") << "N9" << "修改";
    }
    void missingRightsRefuse()
    {
        QFETCH(QString, action);
        QFETCH(QString, word);
        int opened = 0;
        // The comma expression counts the call and then returns 0, the result the openers of the
        // other tests give too.
        const auto count = [&](const OpenRequest &) { return ++opened, 0; };
        // The openers are there so that the entries are enabled. Without them a click would be
        // ignored, no refusal would appear, and the rights check would not be reached.
        Forms().addOpener(Openable::Product, {OpenMode::New, OpenMode::Edit}, count);
        Forms().addOpener(Openable::ProductPictures, {OpenMode::Edit}, count);
        // This single right lets the list load its rows, while each entry in the table above is
        // still refused.
        f->clientRights(QStringLiteral("0100703"));
        TForm_AA_Goods list;
        list.show();
        list.selectRow(1);
        GoodsBoxes boxes;
        // The lookup by type decides how the entry is used: tool buttons are clicked with the
        // mouse, and a name that is no tool button is taken as a menu action and triggered.
        if (auto *button = list.findChild<QToolButton *>(action))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            list.findChild<QAction *>(action)->trigger();
        // The box must name the missing right, and it must be the only one: no confirmation or
        // dialog text may come before it.
        QCOMPARE(boxes.shown, QStringList{goodsRefusalText(word.toUtf8().constData())});
        QCOMPARE(opened, 0);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_goods")).toInt(), 22);
        // A batch update writes updateopid, as batchUpdates checks. With the column still null in
        // all 22 products, nothing was changed behind the refusal.
        QVERIFY(f->db().scalar(QStringLiteral("select count(*) from aa_goods where updateopid is not null")).toInt() == 0);
    }

    // --- Delete -------------------------------------------------------------------------------

    void deleteThreeTickedRowsOneRefused()
    {
        // CP0003 is named by an order line: the server keeps it.
        f->db().exec(QStringLiteral("insert into ss_servicedetail (serviceid, goodsid, qty) values (1, 3, 1)"));
        TForm_AA_Goods list;
        list.show();
        for (const char *code : {"CP0002", "CP0003", "CP0008"})
            list.setTicked(goodsActionRow(list, QString::fromLatin1(code)), true);
        // The selected row is deliberately not one of the ticked ones. CP0010 has to survive,
        // because ticks take precedence over the selection.
        list.selectRow(goodsActionRow(list, QStringLiteral("CP0010")));
        GoodsBoxes boxes;
        bool seen = false;
        QString memo;
        // The memo is copied into a local while the dialog is open, since d is not to be used once
        // the click has returned.
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(list.SpBtDelete, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除？")});
        // Without this check a dialog that did not open would show up only as an empty memo.
        QVERIFY(seen);
        QCOMPARE(goodsFailureLines(memo), QStringList{QStringLiteral("CP0003：该产品已有业务往来，不能删除！")});
        QCOMPARE(goodsActionRow(list, QStringLiteral("CP0002")), -1);
        QCOMPARE(goodsActionRow(list, QStringLiteral("CP0008")), -1);
        // The refused product keeps its tick, so the operator can see which one is left. The ticks
        // of the two deleted rows go with them, which leaves a count of 1.
        QVERIFY(list.isTicked(goodsActionRow(list, QStringLiteral("CP0003"))));
        QCOMPARE(list.TickedCount(), 1);
        QCOMPARE(list.StatusBar1->panelText(4), QStringLiteral("已勾选：1"));
        // 22 demo products less CP0002 and CP0008 make 20. CP0010 is still among them.
        QCOMPARE(list.StatusBar1->panelText(0), QStringLiteral("总记录：20"));
        // The inner select fixes the order, which group_concat alone does not promise. Of the keys
        // 2, 3 and 8 only 3 is left.
        QCOMPARE(f->db().scalar(QStringLiteral("select group_concat(goodsid) from (select goodsid from aa_goods where goodsid in (2,3,8) "
                                               "order by goodsid)"))
                     .toString(),
                 QStringLiteral("3"));
    }

    void deleteAsksFirstAndActsOnTheSelectedRowAlone()
    {
        TForm_AA_Goods list;
        list.show();
        {
            // This recorder lives in a block of its own, so the one answering No is uninstalled
            // before the next one, answering Yes, takes over.
            GoodsBoxes no(false);
            list.selectRow(goodsActionRow(list, QStringLiteral("CP0011")));
            list.SpBtDeleteClick();
            QCOMPARE(no.shown, QStringList{QStringLiteral("是否确定删除？")});
        }
        QVERIFY(goodsActionRow(list, QStringLiteral("CP0011")) >= 0);
        GoodsBoxes yes;
        // The row is not selected again: a declined question has to leave the selection on CP0011,
        // or this second call would have nothing to delete.
        list.SpBtDeleteClick();
        QCOMPARE(goodsActionRow(list, QStringLiteral("CP0011")), -1);
        QCOMPARE(f->db().scalar(QStringLiteral("select count(*) from aa_goods where tablecode='CP0011'")).toInt(), 0);
        // With no row at all selected or ticked nothing is asked.
        list.ListView1->selectionModel()->clearSelection();
        // A new recorder is needed because yes already holds the question from the deletion.
        GoodsBoxes none;
        list.SpBtDeleteClick();
        QVERIFY(none.shown.isEmpty());
    }

    // --- Batch updates ------------------------------------------------------------------------

    void batchUpdates_data()
    {
        QTest::addColumn<QString>("entry");
        // The text to pick in the dialog. For the flags of N21 a leading minus means that the flag
        // is to be cleared.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("col");
        // An invalid QVariant stands for NULL in the column, which is what the empty choices and
        // the root category 全部 have to store.
        QTest::addColumn<QVariant>("stored");
        // The list field that must show the new value after the update. Rows that leave it empty
        // check the database only.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("产品属性 项目") << "N22" << "项目" << "goodsflag" << QVariant(1) << "" << "";
        QTest::newRow("产品属性 材料") << "N22" << "材料" << "goodsflag" << QVariant(2) << "" << "";
        QTest::newRow("产品类别 全部") << "N20" << "全部" << "goodstypeid" << QVariant() << "by_goodstype" << "";
        QTest::newRow("产品类别 发光字") << "N20" << "发光字" << "goodstypeid" << QVariant(6) << "by_goodstype" << "发光字";
        QTest::newRow("产品品牌 none") << "N23" << "" << "brandid" << QVariant() << "by_goodsbrand" << "";
        QTest::newRow("产品品牌 三星") << "N23" << "三星" << "brandid" << QVariant(4) << "by_goodsbrand" << "三星";
        QTest::newRow("默认仓库 none") << "N14" << "" << "storeid" << QVariant() << "by_store" << "";
        QTest::newRow("默认仓库 材料仓") << "N14" << "材料仓" << "storeid" << QVariant(2) << "by_store" << "材料仓";
        QTest::newRow("产品标志 停用") << "N21" << "停用标志" << "useflag" << QVariant(1) << "useflag" << "1";
        QTest::newRow("产品标志 自加工 cleared") << "N21" << "-自加工标志" << "myprocess" << QVariant(0) << "" << "";
    }
    void batchUpdates()
    {
        QFETCH(QString, entry);
        QFETCH(QString, choice);
        QFETCH(QString, col);
        QFETCH(QVariant, stored);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        TForm_AA_Goods list;
        list.show();
        list.setTicked(goodsActionRow(list, QStringLiteral("CP0017")), true);
        list.setTicked(goodsActionRow(list, QStringLiteral("CP0019")), true);
        GoodsBoxes boxes;
        bool seen = false;
        if (entry == QLatin1String("N20")) {
            whenModalOpens<TForm_AA_Tree>(
                [&](TForm_AA_Tree *d) {
                    QCOMPARE(d->windowTitle(), QStringLiteral("产品分类"));
                    QCOMPARE(d->TableName, QStringLiteral("aa_goodstype"));
                    // Opened for choosing, the category tree offers only its confirm button;
                    // adding, editing and deleting categories are hidden.
                    QVERIFY(d->SpeedButton1->isVisible() && !d->SpBtAdd1->isVisible() && !d->SpBtAdd2->isVisible());
                    QVERIFY(!d->SpBtEdit->isVisible() && !d->SpBtDelete->isVisible() && !d->N4->isVisible());
                    d->TreeView1->setCurrentIndex(goodsActionCategory(d->TreeView1, choice));
                    QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
                },
                &seen);
            list.N20->trigger();
        } else if (entry == QLatin1String("N21")) {
            whenModalOpens<TForm_AA_UpdateFlag1>(
                [&](TForm_AA_UpdateFlag1 *d) {
                    QCOMPARE(d->FlagRows->rowCount(), 7);
                    // For "-自加工标志" set becomes false and mid(1) leaves "自加工标志", the text the rows
                    // are compared with. For "停用标志" set is true and the text is used whole.
                    const bool set = !choice.startsWith(QLatin1Char('-'));
                    const QString flag = set ? choice : choice.mid(1);
                    for (int r = 0; r < d->FlagRows->rowCount(); ++r)
                        if (d->FlagRows->item(r, 0)->text() == flag)
                            d->setFlag(r, true, set);
                    QTest::mouseClick(d->BitBtn4, Qt::LeftButton);
                },
                &seen);
            list.N21->trigger();
        } else {
            whenModalOpens<TForm_AA_UpdateFlag2>(
                [&](TForm_AA_UpdateFlag2 *d) {
                    // N22, N23 and N14 share one dialog class, so the title shows that it was
                    // opened for the right column.
                    const QString title = entry == QLatin1String("N22")   ? QStringLiteral("更新产品属性")
                                          : entry == QLatin1String("N23") ? QStringLiteral("更新产品品牌")
                                                                          : QStringLiteral("更新默认仓库");
                    QCOMPARE(d->windowTitle(), title);
                    // The rows with an empty choice look for the box's empty item, so that item
                    // has to exist for a brand or warehouse to be removed.
                    const int index = d->BoxGoodsFlag->findText(choice);
                    QVERIFY(index >= 0);
                    d->BoxGoodsFlag->setCurrentIndex(index);
                    QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
                },
                &seen);
            // The trigger returns only after the dialog has closed and the update has run, so the
            // checks below need no waiting.
            list.findChild<QAction *>(entry)->trigger();
        }
        QVERIFY(seen);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("修改成功！")});
        for (const char *code : {"CP0017", "CP0019"}) {
            const QVariant v = column(QString::fromLatin1(code), col);
            // NULL is tested separately because toInt() would turn it into 0 and hide the
            // difference between an emptied reference and a stored 0.
            if (stored.isNull())
                QVERIFY2(v.isNull(), code);
            else
                QCOMPARE(v.toInt(), stored.toInt());
            QCOMPARE(column(QString::fromLatin1(code), QStringLiteral("updateopid")).toInt(), f->srv.demo().adminStaffId);
            // Only the date is compared, because the time of day depends on when the test runs.
            QVERIFY(column(QString::fromLatin1(code), QStringLiteral("updatetime")).toString().startsWith(xh::test::testDay().toString(Qt::ISODate)));
            if (!field.isEmpty())
                QCOMPARE(list.fieldText(goodsActionRow(list, QString::fromLatin1(code)), field), shown);
        }
        // The rows were read again in place, their ticks kept; the others are untouched.
        QCOMPARE(list.TickedCount(), 2);
        // CP0018 lies between the two ticked codes, so an update over a range of rows instead of
        // the ticked ones would show here.
        QVERIFY(column(QStringLiteral("CP0018"), QStringLiteral("updateopid")).isNull());
    }

    void aRefusedUpdateListsTheServersReason()
    {
        // The trigger makes the database itself refuse CP0003. raise(abort) undoes only the
        // statement that failed, so CP0002, updated on its own, can keep its new value.
        f->db().exec(QStringLiteral("create trigger tst_goods_counting before update on aa_goods when old.tablecode='CP0003' "
                                    "begin select raise(abort, '该产品正在盘点，不能修改！'); end"));
        TForm_AA_Goods list;
        list.show();
        for (const char *code : {"CP0002", "CP0003"})
            list.setTicked(goodsActionRow(list, QString::fromLatin1(code)), true);
        GoodsBoxes boxes;
        bool seen = false, dialogSeen = false;
        QString memo;
        // Two handlers wait at once, each for its own dialog class. The choice dialog opens first
        // and the list of failures after it, both within the one call of N22Click.
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        whenModalOpens<TForm_AA_UpdateFlag2>(
            [&](TForm_AA_UpdateFlag2 *d) {
                d->BoxGoodsFlag->setCurrentIndex(d->BoxGoodsFlag->findText(QStringLiteral("配件")));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &dialogSeen);
        list.N22Click();
        QVERIFY(dialogSeen && seen);
        const QStringList lines = goodsFailureLines(memo);
        QCOMPARE(lines.size(), 1);
        // The line is checked by its start and by the reason it contains, not as a whole, so other
        // text around the trigger's message does not matter.
        QVERIFY2(lines[0].startsWith(QStringLiteral("CP0003：")) && lines[0].contains(QStringLiteral("该产品正在盘点，不能修改！")),
                 qPrintable(lines[0]));
        QVERIFY(boxes.shown.isEmpty()); // no "修改成功！"
        // 配件 is stored as 0. CP0002 has it, while CP0003 keeps its 1, so one refused product does
        // not take the others back.
        QCOMPARE(column(QStringLiteral("CP0002"), QStringLiteral("goodsflag")).toInt(), 0);
        QCOMPARE(column(QStringLiteral("CP0003"), QStringLiteral("goodsflag")).toInt(), 1);
    }

    // --- Storage warehouses -------------------------------------------------------------------

    void addingAWarehouseRefusesTheEmptyItem()
    {
        TForm_AA_Goods list;
        list.show();
        for (const char *code : {"CP0002", "CP0003"})
            list.setTicked(goodsActionRow(list, QString::fromLatin1(code)), true);
        GoodsBoxes boxes;
        bool seen = false, stayedOpen = false;
        whenModalOpens<TForm_AA_UpdateFlag2>(
            [&](TForm_AA_UpdateFlag2 *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("存放仓库"));
                QCOMPARE(d->BoxGoodsFlag->currentIndex(), 0);
                QCOMPARE(d->BoxGoodsFlag->currentText(), QString());
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
                // The click returns once the refusal has been shown and answered, so visibility
                // read here tells whether the dialog survived it. The second click, with 材料仓
                // chosen, completes the same dialog.
                stayedOpen = d->isVisible();
                d->BoxGoodsFlag->setCurrentIndex(d->BoxGoodsFlag->findText(QStringLiteral("材料仓")));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &seen);
        list.N4->trigger();
        QVERIFY(seen && stayedOpen);
        // The order matters: the refusal of the empty item comes first, then a single success
        // message for both products.
        QCOMPARE(boxes.shown, (QStringList{QStringLiteral("产品仓库不能为空！"), QStringLiteral("添加成功！")}));
        // Each entry reads product/warehouse/stock. "2/2/0,3/2/0" means that products 2 and 3 are
        // now kept in warehouse 2 with a stock of 0, and in no other.
        QCOMPARE(f->db().scalar(QStringLiteral("select group_concat(goodsid || '/' || storeid || '/' || stock) from "
                                               "(select * from aa_partstore where goodsid in (2, 3) order by goodsid)"))
                     .toString(),
                 QStringLiteral("2/2/0,3/2/0"));
    }

    void removingAWarehouseHoldingStockIsListed()
    {
        // Both products get warehouse 1, product 2 with a stock of 0 and product 3 with 5. Only
        // the first link may be removed.
        f->db().exec(QStringLiteral("insert into aa_partstore (goodsid, storeid, stock) values (2, 1, 0), (3, 1, 5)"));
        TForm_AA_Goods list;
        list.show();
        for (const char *code : {"CP0002", "CP0003"})
            list.setTicked(goodsActionRow(list, QString::fromLatin1(code)), true);
        GoodsBoxes boxes;
        bool seen = false, dialogSeen = false;
        QString memo;
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        whenModalOpens<TForm_AA_UpdateFlag2>(
            [&](TForm_AA_UpdateFlag2 *d) {
                d->BoxGoodsFlag->setCurrentIndex(d->BoxGoodsFlag->findText(QStringLiteral("主仓库")));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &dialogSeen);
        list.N15Click();
        QVERIFY(dialogSeen && seen);
        QCOMPARE(goodsFailureLines(memo), QStringList{QStringLiteral("CP0003：只有当库存为零时才能删除！")});
        QVERIFY(boxes.shown.isEmpty()); // no "删除成功！"
        // The link of product 2 is gone, and that of product 3 remains with its stock of 5
        // untouched.
        QCOMPARE(f->db().scalar(QStringLiteral("select group_concat(goodsid || '/' || stock) from aa_partstore where storeid=1 and goodsid in (2, 3)"))
                     .toString(),
                 QStringLiteral("3/5"));
        // The rows are not read again: ticks and rows stay.
        QCOMPARE(list.TickedCount(), 2);
    }

    // --- Pictures -----------------------------------------------------------------------------

    void thePictureManagerDecidesTheIcon()
    {
        {
            // This list is built before an opener exists and is destroyed again before one is
            // registered, so the two states of N9 are seen on separate forms.
            TForm_AA_Goods list;
            list.show();
            QVERIFY(!list.N9->isEnabled());
        }
        QList<std::pair<PictureOwnerKind, int>> calls;
        Forms().addOpener(Openable::ProductPictures, {OpenMode::Edit}, [&](const OpenRequest &q) {
            calls << std::make_pair(PictureOwnerKind::Goods, int(q.id));
            // What the manager does: the product's last picture deleted.
            f->db().exec(QStringLiteral("delete from aa_goodspic where goodsid=?1"), {q.id});
            return 0;
        });
        TForm_AA_Goods list;
        list.show();
        QVERIFY(list.N9->isEnabled());
        const int row = goodsActionRow(list, QStringLiteral("CP0004"));
        // The icon has to be there at the start, otherwise its absence at the end would prove
        // nothing.
        QVERIFY(list.ListView1->model()->index(row, 0).data(Qt::DecorationRole).isValid());
        list.selectRow(row);
        list.N9->trigger();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].first, PictureOwnerKind::Goods);
        QCOMPARE(calls[0].second, 4);
        QCOMPARE(list.fieldText(goodsActionRow(list, QStringLiteral("CP0004")), QStringLiteral("by_goodspic")), QStringLiteral("0"));
        // The row is looked up again instead of reusing row, since reading the product again may
        // have moved it.
        QVERIFY(!list.ListView1->model()->index(goodsActionRow(list, QStringLiteral("CP0004")), 0).data(Qt::DecorationRole).isValid());
    }

    // --- Labels -------------------------------------------------------------------------------

    void labelsPrintTheListsCondition()
    {
        QVERIFY(InstallDefaultPrintTemplates(f->appDir.path()).isEmpty());
        {
            QSqlQuery q(f->dm.printDb());
            // The menu is filled by flag1 and flag2. 小标签 with 7 and 0 belongs to the labels and
            // must appear, 业务单 with 5 and 0 is of another kind and must not, even though it is
            // marked as a default.
            QVERIFY(q.exec(QStringLiteral("insert into PrintConfig (stylename, defaultstyle, DefaultName, MydefineName, PrintFile, "
                                          "curno, flag1, flag2, qty) values ('小标签', 0, '产品标签', '', 'aa_goodsbarcode1.fr3', 2, 7, 0, 1),"
                                          "('业务单', -1, '业务单', '', 'ss_service1.fr3', 1, 5, 0, 1)")));
        }
        recordLabelRequests();
        // Discards whatever was recorded so far, so that the exact comparison further down starts
        // from an empty list.
        takeLabelRequests();
        signIn().PrintPreview = true;

        TForm_AA_Goods list;
        list.show();
        list.ComboBox1->setCurrentIndex(0);
        // "CP001" matches CP0010 to CP0019, hence the ten rows expected below. With the first
        // entry of the combo box the search runs on the product code.
        list.Edit1->setText(QStringLiteral("CP001"));
        list.SpeedButton3Click();
        QCOMPARE(list.listRowCount(), 10);
        // With one row ticked there must still be ten labels: printing follows the search
        // condition, while deleting and updating go by the ticks.
        list.setTicked(0, true); // ticks play no part

        QTest::mouseClick(list.SpdPrint1, Qt::LeftButton);
        QVERIFY(list.PM_Print);
        QStringList styles, names;
        for (QAction *a : list.PM_Print->actions()) {
            styles << a->text();
            names << a->objectName();
        }
        QCOMPARE(styles, (QStringList{"产品标签", "小标签"}));
        QVERIFY(names[0].startsWith(QStringLiteral("MyItemName")));
        // The open popup is closed before going on. Its actions still exist, and one of them is
        // triggered directly below.
        list.PM_Print->close();

        int pages = 0;
        QStringList barcodes;
        bool previewed = false;
        whenModalOpens<xh::report::ReportPreview>(
            [&](xh::report::ReportPreview *p) {
                // The page count and the barcodes are copied out here, because the preview is not
                // to be read after it has closed.
                pages = p->pageCount();
                for (const auto &page : p->document().pages)
                    for (const auto &item : page.items)
                        if (const auto *b = std::get_if<xh::report::BarcodePrim>(&item))
                            barcodes << b->data;
            },
            &previewed);
        list.PM_Print->actions().first()->trigger();
        QVERIFY(previewed);
        // Exactly one request is expected. It carries the list's condition as text and the
        // operator's key, so the server selects the products itself and no list of rows is sent.
        QCOMPARE(takeLabelRequests(),
                 (QList<QStringList>{{"7", "0", "0", "0", list.ListCondition, QString::number(f->srv.demo().adminStaffId)}}));
        QCOMPARE(list.ListCondition, QStringLiteral(" a.tablecode like '%CP001%'"));
        QVERIFY(pages >= 1);
        // One barcode per product: its own barcode, else its code.
        QCOMPARE(barcodes, (QStringList{"CP0010", "CP0011", "6901234567908", "CP0013", "CP0014", "CP0015", "CP0016", "CP0017", "CP0018",
                                        "CP0019"}));

        // An empty list prints nothing.
        list.Edit1->setText(QStringLiteral("无此编号"));
        list.SpeedButton3Click();
        QCOMPARE(list.listRowCount(), 0);
        QTest::mouseClick(list.SpdPrint1, Qt::LeftButton);
        list.PM_Print->close();
        // Armed before the trigger below: should the empty list open a preview after all, it is
        // closed and the test goes on to its check.
        closeStrayPreviewSoon(&list);
        list.PM_Print->actions().first()->trigger();
        QVERIFY(takeLabelRequests().isEmpty());
        signIn().PrintPreview = false;
    }

    // A kind with no print style pops up no empty menu (which would swallow the next click): it
    // says so, and offers the style settings when the main window has them.
    void aKindWithoutAStyleSaysSoAndOffersTheStyleSettings()
    {
        QVERIFY(InstallDefaultPrintTemplates(f->appDir.path()).isEmpty());
        // Must follow the installation of the templates, which provides the label style that is
        // deleted here.
        QVERIFY(QSqlQuery(f->dm.printDb()).exec(QStringLiteral("delete from PrintConfig where flag1=7 and flag2=0")));
        TForm_AA_Goods list;
        list.show();
        {
            // No host is registered in this block, so the box can only advise adding a style. The
            // recorder ends with the block, before the loop installs others.
            GoodsBoxes boxes;
            QTest::mouseClick(list.SpdPrint1, Qt::LeftButton);
            QCOMPARE(boxes.shown, (QStringList{QStringLiteral("没有可用的打印样式！\r\n请在打印配置中添加样式。")}));
            // Either outcome is accepted: the menu was not created at all, or it exists but is not
            // shown.
            QVERIFY(!list.PM_Print || !list.PM_Print->isVisible());
        }
        for (const bool answer : {false, true}) {
            StyleSettingsHost host;
            GoodsBoxes boxes(answer);
            QTest::mouseClick(list.SpdPrint1, Qt::LeftButton);
            QCOMPARE(boxes.shown, (QStringList{QStringLiteral("没有可用的打印样式！\r\n是否现在打开打印配置添加样式？")}));
            // The settings command runs only after a Yes. With No the question is asked just the
            // same, but run stays empty.
            QCOMPARE(host.run, answer ? QStringList{QStringLiteral("N160")} : QStringList());
            QVERIFY(!list.PM_Print || !list.PM_Print->isVisible());
        }
    }

    void labelsNeedTheExportRight()
    {
        QVERIFY(InstallDefaultPrintTemplates(f->appDir.path()).isEmpty());
        QSqlQuery q(f->dm.printDb());
        QVERIFY(q.exec(QStringLiteral("select RecID from PrintConfig where flag1=7 and flag2=0")) && q.next());
        // The key of the label style is read from the table, because PrintProductLabels takes the
        // style directly and the menu is bypassed.
        const int recId = q.value(0).toInt();
        recordLabelRequests();
        signIn().PrintPreview = true;
        // 0100707 is missing from this set and granted further down, so it is the right that makes
        // the difference.
        f->clientRights(QStringLiteral("0100703,0100704,0100705,0100706"));
        TForm_AA_Goods list;
        list.show();
        {
            GoodsBoxes boxes;
            closeStrayPreviewSoon(&list);
            list.PrintProductLabels(recId);
            QCOMPARE(boxes.shown, QStringList{goodsRefusalText("导出")});
            // The refusal has to come before anything is fetched: no label request may have
            // reached the server.
            QVERIFY(takeLabelRequests().isEmpty());
        }
        // The export right lets the labels through.
        f->clientRights(QStringLiteral("0100703,0100707"));
        GoodsBoxes boxes;
        bool previewed = false;
        whenModalOpens<xh::report::ReportPreview>([](xh::report::ReportPreview *) {}, &previewed);
        list.PrintProductLabels(recId);
        QVERIFY(previewed);
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(takeLabelRequests().size(), 1);
        signIn().PrintPreview = false;
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// below it. Without that line the test's slots would have no meta-object code to link against.
QTEST_MAIN(TstGoodsActions)
#include "tst_goodsactions.moc"
