// The list dialog of the dictionary family against the real server, offscreen: every
// member's rows, the stop colour, the number sort, deleting one row and every row with the
// server's refusals (rows in use, the system's roles), the system dictionary's entries and
// directions, the rights, and the menu commands.
#include "dictionaryfixture.h"
#include "modal.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/lists/ListSort.h"
#include "client/masterdata/dictionaries/DictionariesRegistration.h"
#include "client/masterdata/dictionaries/DictionaryList.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <memory>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::DictionaryFixture;
using xh::test::fieldsOf;
using xh::test::rowNamed;

namespace {

// A host for menu commands that only lends its window.
class TestHost : public FormHost {
public:
    // The window lent is null, so a command run with this host has no owner window to open on;
    // theMenuCommandsOpenTheLists finds the dialog through QApplication instead.
    QWidget *HostWindow() override { return nullptr; }
    bool RunCommand(const QString &) override { return false; }
    bool CommandAvailable(const QString &) const override { return true; }
    QMdiSubWindow *OpenChild(QWidget *, const QString &) override { return nullptr; }
    bool ActivateChild(const QString &) override { return false; }
};

// Reads the captions in the order of the shown model's columns, so comparing them with a member's
// columns checks order and number as well as wording.
QStringList headers(const ListFrame &list)
{
    QStringList out;
    for (int c = 0; c < list.shownModel()->columnCount(); ++c)
        out << list.shownModel()->headerData(c, Qt::Horizontal).toString();
    return out;
}

} // namespace

class TstDictionaryLists : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DictionaryFixture> f;

private slots:
    // Qt Test calls this before each test function and again for each data row, so the "no" row of
    // the delete test still starts with the 招待费 that its "yes" row deleted.
    void init() { f = std::make_unique<DictionaryFixture>(); }
    void cleanup() { f.reset(); }

    // Every member (each entry of the system dictionary too) reads its rows on the server:
    // its columns, its condition, the stop mark as the record dialog writes it.
    void everyMemberShowsItsRows()
    {
        TForm_AA_BaseInfo baseInfo;
        baseInfo.show();
        for (const DictionaryMember &m : DictionaryMembers()) {
            const QString what = m.nodeText.isEmpty() ? m.listCaption : m.nodeText;
            std::unique_ptr<DictionaryListDialog> own;
            // The entries of the system dictionary share the one baseInfo dialog and are switched
            // by ShowEntry; another member gets a dialog of its own, which `own` destroys at the
            // end of the pass.
            DictionaryListDialog *list = &baseInfo;
            if (m.kind == DictionaryKind::BaseInfo) {
                QVERIFY(baseInfo.ShowEntry(m.nodeText));
            } else {
                own = std::make_unique<DictionaryListDialog>(m, nullptr);
                own->show();
                list = own.get();
            }
            QCOMPARE(list->windowTitle(), m.listCaption);
            QCOMPARE(list->objectName(), m.listName);
            // The expected number comes straight from the table under the member's own filter; 1=1
            // stands in where it has none, so stopped rows count too.
            const int rows = f->count(m.table, m.listFilter.isEmpty() ? QStringLiteral("1=1") : m.listFilter);
            // With an empty table the row comparison and the mark loop below would pass without
            // checking a single row.
            QVERIFY2(rows > 0, qPrintable(what));
            QVERIFY2(list->listRowCount() == rows, qPrintable(what));
            QStringList captions;
            for (const ListColumnLayout &c : m.columns)
                captions << c.colcaption;
            QCOMPARE(headers(*list), captions);
            // The mark must follow the flag of the same row: useflag 1 (stopped) gives √, 0 gives
            // an empty text.
            for (int r = 0; r < list->listRowCount(); ++r)
                QVERIFY2(list->fieldText(r, QStringLiteral("by_useflag"))
                             == (list->fieldValue(r, QStringLiteral("useflag")).toBool() ? QStringLiteral("√") : QString()),
                         qPrintable(what));
        }
    }

    void stoppedRowsInTheStopColour()
    {
        TForm_AA_Store list;
        list.show();
        // The order matters below: 旧仓库, the stopped one, has to be row 1 and an active one row 0.
        QCOMPARE(fieldsOf(list), (QStringList{"主仓库", "旧仓库", "材料仓"}));
        const QAbstractItemModel *shown = list.shownModel();
        QCOMPARE(shown->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), ListStoppedColour);
        // An active row gives no colour at all, which leaves the view to draw it in its normal
        // text colour.
        QVERIFY(!shown->index(0, 0).data(Qt::ForegroundRole).isValid());
        QCOMPARE(list.fieldText(1, QStringLiteral("by_useflag")), QStringLiteral("√"));
    }

    void theRateSortsAsANumber()
    {
        // The fixture's own rates, 0.8 to 1.5, sort alike as text and as numbers. Only with 9 and
        // 10 do the two differ: as text "10" would come before "9".
        f->db().exec(QStringLiteral("insert into aa_dispatchgrade (name, namecode, dispatchrate) values ('九级', 'JJ', 9), ('十级', 'SJ', 10)"));
        TForm_AA_DispatchGrade list;
        list.show();
        list.ListView1ColumnClick(2); // 提成比例, right-aligned: smallest first on the first click
        QCOMPARE(fieldsOf(list, QStringLiteral("dispatchrate")), (QStringList{"0.8", "1", "1.2", "1.5", "9", "10"}));
        list.ListView1ColumnClick(0); // the next click, on a text column, sorts A to Z
        QCOMPARE(fieldsOf(list).first(), QStringLiteral("中级技工"));
    }

    void deletingOneRowAsksAboutThatRow_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deletingOneRowAsksAboutThatRow()
    {
        QFETCH(bool, yes);
        TForm_AA_Chargeitem list;
        list.show();
        list.selectRow(rowNamed(list, QStringLiteral("招待费")));
        // Has to exist before the click: it answers the question and keeps the text of each box
        // shown, in order.
        Boxes boxes(yes ? DialogAnswer::Yes : DialogAnswer::No);
        list.SpBtDeleteClick();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定删除数据？")});
        QCOMPARE(fieldsOf(list).contains(QStringLiteral("招待费")), !yes);
        // Six items at the start, five after a Yes. The table is counted as well, so a row merely
        // taken out of the view would not pass.
        QCOMPARE(list.listRowCount(), yes ? 5 : 6);
        QCOMPARE(f->count(QStringLiteral("aa_chargeitem"), QStringLiteral("name='招待费'")), yes ? 0 : 1);
    }

    void aWarehouseInUseStays()
    {
        TForm_AA_Store list;
        list.show();
        list.selectRow(rowNamed(list, QStringLiteral("主仓库")));
        Boxes boxes;
        list.SpBtDeleteClick();
        // The question comes first and the refusal only after it was answered with Yes, the answer
        // Boxes gives when none is named.
        QCOMPARE(boxes.shown, (QStringList{"询问|是否确定删除数据？", "该仓库已有产品库存记录，不能删除！"}));
        QCOMPARE(fieldsOf(list), (QStringList{"主仓库", "旧仓库", "材料仓"}));
        QCOMPARE(f->count(QStringLiteral("aa_store")), 3);
    }

    void aRefusedDeleteOfEveryRowDeletesNone()
    {
        TForm_AA_Department list;
        list.show();
        const QStringList before = fieldsOf(list);
        Boxes boxes;
        list.N4Click();
        QCOMPARE(boxes.shown, (QStringList{"询问|是否确定删除所有数据？", "该部门下还有员工，不能删除！"}));
        // One department with staff refuses the whole command: those without staff stay as well,
        // in the list and in the table.
        QCOMPARE(fieldsOf(list), before);
        QCOMPARE(f->count(QStringLiteral("aa_department")), int(before.size()));
    }

    void theSystemsRolesAreNeitherDeletedNorAsked()
    {
        TForm_AA_BaseInfo list;
        list.show();
        QVERIFY(list.ShowEntry(QStringLiteral("提成角色")));
        list.selectRow(rowNamed(list, QStringLiteral("业务员")));
        Boxes boxes;
        list.SpBtDeleteClick();
        // A single box: the refusal comes at once, with no question before it. The seven roles are
        // the system's six and 质检员.
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("系统默认数据，不能删除！")});
        QCOMPARE(list.listRowCount(), 7);
        QCOMPARE(f->count(QStringLiteral("aa_roletype")), 7);
    }

    void deletingEveryRoleKeepsTheSystemsRoles()
    {
        // A second ordinary role beside 质检员 makes eight rows, so the command has to delete two and
        // keep six.
        f->db().exec(QStringLiteral("insert into aa_roletype (name, namecode) values ('测量员', 'CLY')"));
        TForm_AA_BaseInfo list;
        list.show();
        QVERIFY(list.ShowEntry(QStringLiteral("提成角色")));
        QStringList system;
        // Collected in the order of the list, so the rows left after the delete can be compared
        // with it directly.
        for (const QString &name : fieldsOf(list))
            if (name != QStringLiteral("质检员") && name != QStringLiteral("测量员"))
                system << name;
        QCOMPARE(system.size(), 6);
        Boxes boxes;
        list.N4Click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("询问|是否确定删除所有数据？")});
        QCOMPARE(fieldsOf(list), system);
        QCOMPARE(f->count(QStringLiteral("aa_roletype")), 6);
        // Six rows in all and six with sysflag=1: what is left is exactly the system's roles.
        QCOMPARE(f->count(QStringLiteral("aa_roletype"), QStringLiteral("sysflag=1")), 6);
    }

    void theInAndOutTypesAreApart()
    {
        TForm_AA_BaseInfo list;
        list.show();
        QCOMPARE(list.NodeText(), QStringLiteral("计量单位"));
        QCOMPARE(list.listRowCount(), f->count(QStringLiteral("aa_unit")));
        // Both directions are kept in aa_inouttype, told apart by typeflag (0 in, 1 out). The out
        // types are read now to be compared again after the in types are deleted.
        QVERIFY(list.ShowEntry(QStringLiteral("出库类型")));
        const QStringList outs = fieldsOf(list);
        QVERIFY(list.ShowEntry(QStringLiteral("入库类型")));
        QCOMPARE(fieldsOf(list), (QStringList{"其他入库", "期初入库", "盘盈入库"}));
        QCOMPARE(outs, (QStringList{"其他出库", "报损出库", "领料出库"}));
        Boxes boxes;
        // Deleting every row must stay within the entry shown: without its typeflag condition the
        // three out types would go too.
        list.N4Click();
        QCOMPARE(list.listRowCount(), 0);
        QCOMPARE(f->count(QStringLiteral("aa_inouttype"), QStringLiteral("typeflag=0")), 0);
        QCOMPARE(f->count(QStringLiteral("aa_inouttype"), QStringLiteral("typeflag=1")), 3);
        // An entry clicked in the tree.
        list.TreeView1->setCurrentIndex(list.TreeView1->model()->index(4, 0));
        // Setting the current index in code emits no click, so the handler is called by hand,
        // after the index is set. Row 4 is the fifth node, 出库类型.
        list.TreeView1Click();
        QCOMPARE(list.NodeText(), QStringLiteral("出库类型"));
        QCOMPARE(fieldsOf(list), outs);
    }

    // An operator who may only look: each action shows its own refusal and does nothing else.
    void rightsRefuseBeforeAnythingElse()
    {
        TForm_AA_BaseInfo list;
        list.show();
        // The rights are cut down only after the list is shown, so its rows are loaded and the
        // refusals must come from a check made when an action is used.
        DictionaryFixture::operatorWithRights(QStringLiteral("0100103"));
        const QString prefix = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->系统字典中添加");
        // The buttons and menu actions themselves are used, not their handlers. Clicking or
        // triggering a disabled one does nothing, so a refusal also shows that the control is
        // still enabled.
        const QList<std::pair<std::function<void()>, QString>> actions{
            {[&] { list.SpBtAdd->click(); }, prefix + QStringLiteral("【新增】权限！")},
            {[&] { list.SpBtEdit->click(); }, prefix + QStringLiteral("【修改】权限！")},
            {[&] { list.SpBtDelete->click(); }, prefix + QStringLiteral("【删除】权限！")},
            {[&] { list.N4->trigger(); }, prefix + QStringLiteral("该权限！")},
            {[&] { list.N8->trigger(); }, prefix + QStringLiteral("【导出】权限！")},
        };
        for (const auto &[act, refusal] : actions) {
            // New for each action, so the comparison below proves exactly one box for it and no
            // question beside the refusal.
            Boxes boxes;
            act();
            QCOMPARE(boxes.shown, QStringList{refusal});
        }
        QCOMPARE(f->count(QStringLiteral("aa_unit")), list.listRowCount());
        QCOMPARE(list.listRowCount(), 8);
    }

    // Each command opens its list modally (its first row shown); closing ends the command.
    void theMenuCommandsOpenTheLists()
    {
        const struct {
            const char *item, *caption, *firstName; // empty: rows in no fixed order
        } commands[] = {
            {"N140", "结算账户", "现金"}, {"N139", "结算项目", ""},   {"N141", "结算方式", "微信支付"}, {"N7", "系统字典", "个"},
            {"N31", "部门目录", "业务部"}, {"N197", "技术等级", "中级技工"}, {"N28", "仓库目录", "主仓库"},
        };
        FormRegistry registry;
        RegisterDictionaryForms(registry);
        TestHost host;
        for (const auto &c : commands) {
            const FormEntry *entry = registry.find(QString::fromLatin1(c.item));
            QVERIFY2(entry && entry->run, c.item);
            bool seen = false;
            QString shownCaption, shownFirst;
            // The command blocks in the dialog's own event loop, so the look for the dialog has to
            // be scheduled before it runs. Each look that fails schedules the next 5 ms later;
            // starting from 400 that makes 401 looks, about two seconds.
            std::function<void(int)> poll = [&](int tries) {
                // tries is copied because this call of poll has returned by the time the timer
                // fires; the rest is captured by reference and outlives the blocking run.
                QTimer::singleShot(5, [&, tries] {
                    auto *list = qobject_cast<DictionaryListDialog *>(QApplication::activeModalWidget());
                    if (!list || !list->isVisible()) {
                        if (tries > 0)
                            poll(tries - 1);
                        return;
                    }
                    seen = true;
                    // Caption and first name are copied while the dialog is open, since the checks
                    // come after the command has ended.
                    shownCaption = list->windowTitle();
                    shownFirst = list->fieldText(0, QStringLiteral("name"));
                    // Closing the dialog ends its modal loop; until then run does not return.
                    list->SpBtClose->click();
                });
            };
            poll(400);
            entry->run(host);
            QVERIFY2(seen, c.item);
            QCOMPARE(shownCaption, QString::fromUtf8(c.caption));
            QVERIFY(!shownFirst.isEmpty());
            // Only N139 has an empty name here; its first row must merely have some name.
            if (*c.firstName)
                QCOMPARE(shownFirst, QString::fromUtf8(c.firstName));
        }
    }
};

// Supplies main with the QApplication that widgets need. The moc file is included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstDictionaryLists)
#include "tst_dictionarylists.moc"
