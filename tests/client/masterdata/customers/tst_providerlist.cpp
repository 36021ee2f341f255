// The supplier list (厂商/外协目录) against the real server: what it shows first, the
// batch updates with their dialogs (the server's refusal listed by code), the delete of a
// partner still in use, the rights, and the menu commands that open it.
#include "supplierfixture.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/batch/Aa_updateflag1.h"
#include "client/frames/batch/Aa_updateflag2.h"
#include "client/frames/trees/Aa_tree.h"
#include "client/masterdata/customers/Aa_provider.h"
#include "client/masterdata/customers/Aa_provider_edit1.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/masterdata/customers/SuppliersRegistration.h"
#include "client/shell/MenuTable.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace xh::client;
using xh::test::SupplierFixture;
using xh::test::whenModalOpens;

namespace {

// Codes in the order the rows are shown, so a compare checks the sorting as well as the content.
QStringList codesShown(const ListFrame &list)
{
    QStringList out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.fieldText(r, QStringLiteral("tablecode"));
    return out;
}

// Gives -1 when no shown row has the code, which the delete test uses as proof that a row is gone.
// The other callers pass the result on as a row number, so they need a code that is in the list.
int rowOfCode(const ListFrame &list, const QString &code)
{
    for (int r = 0; r < list.listRowCount(); ++r)
        if (list.fieldText(r, QStringLiteral("tablecode")) == code)
            return r;
    return -1;
}

// Records every box the facade would show and answers questions with answer.
struct ShownBoxes {
    // The answer is copied into the callback and stays the same for the life of the object. Boxes
    // are recorded from construction until the object leaves its scope, so it is created just
    // before the action under test.
    explicit ShownBoxes(bool answer = true)
        : scope([this, answer](const DialogRequest &r) {
              texts << r.text;
              return answer;
          })
    {
    }
    // Declared before scope, so it exists before the callback can run and is destroyed after the
    // callback is gone.
    QStringList texts;
    ScopedDialogAnswerer scope;
};

} // namespace

// Each test gets its own fixture, opens a local list on it and drives the list's commands. Rows
// are found by partner code, while the database is checked by company id: GY0001 is 7, GY0002 is
// 8, GY0003 is 10, GY0006 is 13 and GY0007 is 14. For a modal dialog the test arms whenModalOpens
// first and then gives the command, since the callback has to work the dialog while the command is
// still running.
class TstProviderList : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SupplierFixture> f;

    // A column name cannot be bound as an SQL parameter, so it is put into the text; the id is
    // bound.
    QVariant column(int companyid, const QString &col)
    {
        return f->scalar(QStringLiteral("select %1 from aa_company where companyid=?1").arg(col), {companyid});
    }

private slots:
    // Also runs before each data row, so changes made by one row are not seen by the next.
    void init() { f = std::make_unique<SupplierFixture>(); }
    void cleanup() { f.reset(); }

    void firstLoadShowsEveryPartnerStoppedInFuchsia()
    {
        TForm_AA_Provider list;
        list.show();
        QCOMPARE(list.windowTitle(), QStringLiteral("厂商/外协目录"));
        // The condition stays empty until the first search; the search further down turns it into
        // " 1=1".
        QCOMPARE(list.ListCondition, QString());
        QCOMPARE(codesShown(list), (QStringList{"GY0001", "GY0002", "GY0003", "GY0004", "GY0005", "GY0006", "GY0007"}));
        // GY0005 is the stopped partner of the demo. Row 0 is the counterpart: its cell gives no
        // foreground value, so it keeps the view's default colour.
        const int stopped = rowOfCode(list, QStringLiteral("GY0005"));
        QCOMPARE(list.shownModel()->index(stopped, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 255));
        QVERIFY(!list.shownModel()->index(0, 1).data(Qt::ForegroundRole).isValid());
        // The tree: 全部 and the supplier categories.
        const QModelIndex root = list.TreeView1->model()->index(0, 0);
        QCOMPARE(root.data().toString(), QStringLiteral("全部"));
        QCOMPARE(list.TreeView1->model()->rowCount(root), 3);
        // A search with an empty text and no node: " 1=1".
        list.ComboBox1->setCurrentIndex(1);
        // The empty text and the missing tree node add nothing to the condition, and 1=1 holds for
        // each row, so the same seven remain.
        list.SpeedButton3->click();
        QCOMPARE(list.ListCondition, QStringLiteral(" 1=1"));
        QCOMPARE(list.listRowCount(), 7);
    }

    // The yes/no columns 厂商 and 外协 of the shipped layout show a tick or nothing, each row as
    // its partner is.
    void flagColumnsShowTicks()
    {
        TForm_AA_Provider list;
        list.show();
        // The position in ColumnSlots is used as the model column below. indexOf gives -1 for a
        // field that the layout lacks, hence the check before the loop.
        const int providerColumn = list.ColumnSlots.indexOf(QStringLiteral("provider"));
        const int outColumn = list.ColumnSlots.indexOf(QStringLiteral("outflag"));
        QVERIFY(providerColumn >= 0 && outColumn >= 0);
        QVERIFY(list.listRowCount() > 0);
        // Collects what the cells showed. The compare at the end requires both a tick and a blank,
        // so the test cannot pass on data where all flags are alike.
        QSet<QString> seen;
        for (int r = 0; r < list.listRowCount(); ++r) {
            const QString code = list.fieldText(r, QStringLiteral("tablecode"));
            for (const auto &[column, field] : {std::pair{providerColumn, "provider"}, std::pair{outColumn, "outflag"}}) {
                // The expected value is read by the code shown in the same row, so flags that
                // landed in the wrong row would be noticed.
                const bool set = f->db().scalar(QStringLiteral("select %1 from aa_company where tablecode=?1").arg(QLatin1String(field)), {code}).toInt() != 0;
                const QString shown = list.shownModel()->index(r, column).data().toString();
                QCOMPARE(shown, set ? QStringLiteral("√") : QString());
                seen << shown;
            }
        }
        QCOMPARE(seen, (QSet<QString>{QStringLiteral("√"), QString()}));
    }

    void categoryToTheRootClearsIt()
    {
        TForm_AA_Provider list;
        list.show();
        // Two rows are ticked and GY0003 is not; its category has to survive the update.
        list.setTicked(rowOfCode(list, QStringLiteral("GY0001")), true);
        list.setTicked(rowOfCode(list, QStringLiteral("GY0002")), true);
        ShownBoxes boxes;
        bool seen = false;
        // Armed before N17Click, which does not return until the dialog is finished. seen proves
        // that the callback ran, since its checks would otherwise be skipped unnoticed.
        whenModalOpens<TForm_AA_Tree>(
            [&](TForm_AA_Tree *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("厂商/商场/物流分类"));
                // Here the tree serves for picking a category, so its pick button is visible and
                // the buttons for adding and deleting are hidden.
                QVERIFY(d->SpeedButton1->isVisible() && !d->SpBtAdd1->isVisible() && !d->SpBtDelete->isVisible());
                // The root is 全部 and no category of its own, so picking it stores null.
                d->TreeView1->setCurrentIndex(d->TreeView1->model()->index(0, 0));
                QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
            },
            &seen);
        list.N17Click();
        QVERIFY(seen);
        // One message for the whole batch, not one per row.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("修改成功！")});
        for (int id : {7, 8}) {
            QVERIFY(column(id, QStringLiteral("providertypeid")).isNull());
            QCOMPARE(column(id, QStringLiteral("updateopid")).toInt(), f->srv.demo().adminStaffId);
        }
        // Supplier 10 was not ticked and keeps category 2.
        QCOMPARE(column(10, QStringLiteral("providertypeid")).toInt(), 2);
        // The list shows the cleared category after the command, and both ticks are still set.
        QCOMPARE(list.fieldText(rowOfCode(list, QStringLiteral("GY0001")), QStringLiteral("by_providertype")), QString());
        QCOMPARE(list.TickedCount(), 2);
        // What went to the server for each row.
        const QDateTime at(QDate(2017, 8, 1), QTime(10, 20, 30));
        // An id of -1 is written as null, not as a number. Element 1 of the request holds the
        // assignments, with the stamp time and the operator's id, here 1, added after the field.
        QCOMPARE(CustomerUpdateRequest(7, SetList().idOrNull(QStringLiteral("providertypeid"), -1), at, 1).at(1).toString(),
                 QStringLiteral("providertypeid=null,updatetime='2017-08-01 10:20:30',updateopid=1"));
    }

    void flagsAndSalesman_data()
    {
        QTest::addColumn<QString>("entry");
        // For the flags a leading "-" means the flag is to be cleared. For the salesman an empty
        // choice picks the blank entry.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("column");
        // An empty QVariant stands for a column expected to be null.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("also a customer") << "N18" << "同为客户标志" << "customer" << QVariant(1);
        QTest::newRow("outsourcer cleared") << "N18" << "-外协厂商" << "outflag" << QVariant(0);
        QTest::newRow("salesman") << "N3" << "系统管理员" << "salesmanid" << QVariant(1);
        QTest::newRow("no salesman") << "N3" << "" << "salesmanid" << QVariant();
    }

    void flagsAndSalesman()
    {
        QFETCH(QString, entry);
        QFETCH(QString, choice);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        // Gives GY0006 a salesman first, so that storing 1 and storing null are both real changes.
        // It runs before the list is created, so the list loads this state.
        f->db().exec(QStringLiteral("update aa_company set salesmanid=2 where companyid=13"));
        TForm_AA_Provider list;
        list.show();
        // Nothing is ticked in this test, so the update has to work on the selected row.
        list.selectRow(rowOfCode(list, QStringLiteral("GY0006")));
        ShownBoxes boxes;
        bool seen = false;
        QStringList offered;
        if (entry == QLatin1String("N18")) {
            whenModalOpens<TForm_AA_UpdateFlag1>(
                [&](TForm_AA_UpdateFlag1 *d) {
                    // Collected here and compared after the command has returned, so that a
                    // difference cannot leave the callback before the dialog is closed.
                    for (int r = 0; r < d->FlagRows->rowCount(); ++r)
                        offered << d->FlagRows->item(r, 0)->text();
                    // "-外协厂商" gives set = false and the flag 外协厂商; "同为客户标志" gives set = true and
                    // is used whole.
                    const bool set = !choice.startsWith(QLatin1Char('-'));
                    const QString flag = set ? choice : choice.mid(1);
                    for (int r = 0; r < d->FlagRows->rowCount(); ++r)
                        if (d->FlagRows->item(r, 0)->text() == flag)
                            d->setFlag(r, true, set);
                    QTest::mouseClick(d->BitBtn4, Qt::LeftButton);
                },
                &seen);
            list.N18Click();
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
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("修改成功！")});
        // this-> is needed because the fetched test column named column hides the method of that
        // name.
        const QVariant v = this->column(13, column);
        if (stored.isNull())
            QVERIFY(v.isNull());
        else
            QCOMPARE(v.toInt(), stored.toInt());
        // Supplier 7 was not selected, and its missing operator stamp shows that the update did
        // not touch it.
        QVERIFY(this->column(7, QStringLiteral("updateopid")).isNull());
    }

    void refusedUpdateListsTheServersText()
    {
        // The trigger makes the server refuse updates of GY0001 and GY0002 but not of GY0003, so
        // one batch contains refusals and a success.
        f->db().exec(QStringLiteral("create trigger tst_provider_locked before update on aa_company when old.companyid in (7, 8) "
                                    "begin select raise(abort, '厂商资料已锁定，请联系财务'); end"));
        TForm_AA_Provider list;
        list.show();
        for (const char *code : {"GY0001", "GY0002", "GY0003"})
            list.setTicked(rowOfCode(list, QString::fromLatin1(code)), true);
        ShownBoxes boxes;
        bool seen = false, dialogSeen = false;
        QString memo;
        // Both callbacks are armed before the command, each waiting for its own dialog type: the
        // salesman dialog comes first, and the box with the refusals follows from within the same
        // call.
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        whenModalOpens<TForm_AA_UpdateFlag2>(
            [&](TForm_AA_UpdateFlag2 *d) {
                d->BoxGoodsFlag->setCurrentIndex(d->BoxGoodsFlag->findText(QStringLiteral("系统管理员")));
                QTest::mouseClick(d->BitBtn2, Qt::LeftButton);
            },
            &dialogSeen);
        list.N3Click();
        QVERIFY(dialogSeen && seen);
        const QStringList lines = memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One line for each refused partner; GY0003 must not appear.
        QCOMPARE(lines.size(), 2);
        for (const QString &line : lines)
            QVERIFY2(line.contains(QStringLiteral("厂商资料已锁定，请联系财务")), qPrintable(line));
        // Each line begins with the partner's code and a full-width colon, in the order of the
        // rows.
        QVERIFY(lines[0].startsWith(QStringLiteral("GY0001：")));
        QVERIFY(lines[1].startsWith(QStringLiteral("GY0002：")));
        QVERIFY(boxes.texts.isEmpty()); // no "修改成功！"
        // GY0003 has the new salesman although the rows before it were refused, so a refusal does
        // not stop the rest of the batch.
        QCOMPARE(column(10, QStringLiteral("salesmanid")).toInt(), 1);
    }

    void deleteRefusesAPartnerInUse()
    {
        TForm_AA_Provider list;
        list.show();
        list.setTicked(rowOfCode(list, QStringLiteral("GY0001")), true); // named by purchases
        list.setTicked(rowOfCode(list, QStringLiteral("GY0007")), true); // never used
        ShownBoxes boxes;
        bool seen = false;
        QString memo;
        // Takes the text while the box is open, because the dialog cannot be relied on after the
        // command has returned.
        whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(list.SpBtDelete, Qt::LeftButton);
        // One question covers both ticked rows, and ShownBoxes answers it with yes.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("是否确定删除？")});
        QVERIFY(seen);
        QCOMPARE(memo.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList{QStringLiteral("GY0001：该往来单位已有业务往来，不能删除！")});
        // One of the two is left; the rows checked below show that it is GY0001.
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from aa_company where companyid in (7, 14)")).toInt(), 1);
        // The refused delete must leave the contact persons in place too, not just the partner.
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from aa_linkman where companyid=7")).toInt(), 2);
        QVERIFY(rowOfCode(list, QStringLiteral("GY0001")) >= 0);
        QCOMPARE(rowOfCode(list, QStringLiteral("GY0007")), -1);
        // The refused partner keeps its tick, while the tick of the deleted one went with its row.
        QCOMPARE(list.TickedCount(), 1);
    }

    void rightsNameTheSupplierList_data()
    {
        QTest::addColumn<QString>("action");
        // The word the refusal must name. Updating the category falls under 修改, the same right as
        // editing.
        QTest::addColumn<QString>("word");
        QTest::newRow("新增") << "add" << "新增";
        QTest::newRow("修改") << "edit" << "修改";
        QTest::newRow("删除") << "delete" << "删除";
        QTest::newRow("更新类别") << "N17" << "修改";
        QTest::newRow("导出Excel") << "export" << "导出";
    }

    void rightsNameTheSupplierList()
    {
        QFETCH(QString, action);
        QFETCH(QString, word);
        // Signed in before the list is created. This operator can load the list, but each command
        // tried below has to be refused.
        f->signInAsOperator({QStringLiteral("0100903")});
        TForm_AA_Provider list;
        list.show();
        QCOMPARE(list.listRowCount(), 7);
        // Gives the edit, delete and update commands a row to work on, so that the refusal comes
        // from the missing right and not from a missing row.
        list.selectRow(0);
        ShownBoxes boxes;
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
        // Exactly one box: for the delete this also shows that the right is checked before the
        // question is asked.
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->厂商目录中添加【%1】权限！").arg(word)});
        // Counts all partners, not just the seven in this list, so neither an added nor a deleted
        // one would be missed.
        QCOMPARE(f->scalar(QStringLiteral("select count(*) from aa_company")).toInt(), 14);
    }

    void addOpensANewSupplierInTheCategory()
    {
        TForm_AA_Provider list;
        list.show();
        // Searches all levels below the root and stops at the first hit.
        const QModelIndexList found = list.TreeView1->model()->match(list.TreeView1->model()->index(0, 0), Qt::DisplayRole,
                                                                     QStringLiteral("外协加工厂"), 1, Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        list.TreeView1->setCurrentIndex(found.first());
        // Setting the current index does not stand in for the click, so the handler is called as
        // well.
        list.TreeView1Click();
        ShownBoxes boxes;
        bool seen = false;
        QString category;
        bool provider = false;
        // Neither 0 nor 1, so a callback that never ran cannot look like a valid mode.
        int mode = -1;
        whenModalOpens<TForm_AA_Provider_Edit1>(
            [&](TForm_AA_Provider_Edit1 *ed) {
                // The values are copied out while the editor is open and compared after the
                // command has returned.
                category = ed->BoxType->currentText();
                provider = ed->CheckBox11->isChecked();
                mode = ed->EditMode;
                ed->close(); // unchanged: nothing to ask
            },
            &seen);
        QTest::mouseClick(list.SpBtAdd, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(mode, 0);
        QCOMPARE(category, QStringLiteral("外协加工厂"));
        QVERIFY(provider);
        QVERIFY(boxes.texts.isEmpty());
    }

    void editorOpensOnTheSelectedRow()
    {
        TForm_AA_Provider list;
        list.show();
        // GY0006 is also a customer, so the tick read in the editor shows that the stored flags
        // were loaded.
        list.selectRow(rowOfCode(list, QStringLiteral("GY0006")));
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
        // The new phone is read from the row still selected, so the save has updated the list
        // without a search in between.
        QCOMPARE(list.fieldText(list.selectedRow(), QStringLiteral("phone")), QStringLiteral("0591-87000000"));
    }

    void menuCommandOpensTheList()
    {
        // A registry of its own, so the test sees only what RegisterSupplierForms puts in and can
        // remove an entry freely.
        FormRegistry r;
        RegisterSupplierForms(r);
        const MenuCommand *row = FindMenuCommand(QStringLiteral("N313"));
        // The menu table and the registry are joined by the command name N313: the first gives
        // caption and target class, the second the function that creates the window.
        QVERIFY(row);
        QCOMPARE(row->captionText(), QStringLiteral("厂商/外协目录"));
        QCOMPARE(QString::fromLatin1(row->target), QStringLiteral("TForm_AA_Provider"));
        const FormEntry *entry = r.find(QStringLiteral("N313"));
        QVERIFY(entry && entry->create);
        // Created without a parent, so the unique_ptr is the only owner and deletes the window.
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *list = qobject_cast<TForm_AA_Provider *>(made.get());
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("厂商/外协目录"));

        // The registration registers the supplier editor as the window of a supplier.
        QVERIFY(r.opens(Openable::Supplier, OpenMode::New));
        QVERIFY(r.opens(Openable::Supplier, OpenMode::Edit));
        OpenRequest fresh;
        // The request names no category, so the editor has to open with an empty one.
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
        seen = false;
        // Without an entry the call returns 0.
        QCOMPARE(r.open(Openable::Supplier, fresh), 0);
        QVERIFY(!seen);
    }
};

QTEST_MAIN(TstProviderList)
#include "tst_providerlist.moc"
