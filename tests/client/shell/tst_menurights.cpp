// Menu rights over the command table: which items an operator does not see, and the
// exact refusal of a command, for administrators and for operators with given rights.
#include "client/foundation/helpers/SignInState.h"
#include "client/shell/MenuRights.h"
#include "client/shell/MenuTable.h"

#include <QTest>

using namespace xh::client;

namespace {
// Roles are given as one comma-separated string. The administrator below also holds the plain
// operator's role, so these rows show that the administrator role prevails when both are present.
const QString Operator = QStringLiteral("业务员");
const QString Administrator = QStringLiteral("系统管理员,业务员");
// Hidden from every operator who is no administrator.
const QStringList AdminOnly = {QStringLiteral("N3"), QStringLiteral("N8"), QStringLiteral("N11")};

// Takes its list by value, so the caller's list keeps its order.
QStringList sorted(QStringList items)
{
    items.sort();
    return items;
}
} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row; the last
// slot has no table and runs once over the whole command table.
class TstMenuRights : public QObject {
    Q_OBJECT

private slots:
    void hiddenItems_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QStringList>("hidden");
        // Rights are seven-digit codes with a comma before and after each one. The codes given
        // here would hide items from a plain operator, yet the expected list is empty.
        QTest::newRow("administrator sees everything") << Administrator << QStringLiteral(",1900202,0100102,2001902,") << QStringList();
        QTest::newRow("no rights: the administrator's items only") << Operator << QString() << AdminOnly;
        QTest::newRow("browse codes hide nothing") << Operator << QStringLiteral(",0100103,0400103,") << AdminOnly;
        QTest::newRow("group 19 hides 基础数据") << Operator << QStringLiteral(",1900202,") << AdminOnly + QStringList{"N6"};
        // AdminOnly is left out here on purpose: once N1 itself is hidden, the result names N1
        // alone and not the items beneath it.
        QTest::newRow("group 19 hides 系统 with its items") << Operator << QStringLiteral(",1900102,") << QStringList{"N1"};
        // Read this with the next row: without 0100402 only N31 and N197 go, and adding it takes
        // away two items, N32 and N33, because the submenu disappears with its last visible entry.
        QTest::newRow("all of 部门员工 hidden hides it")
            << Operator << QStringLiteral(",0100202,0100302,0100402,") << AdminOnly + QStringList{"N31", "N197", "N32", "N33"};
        QTest::newRow("two of three keep 部门员工") << Operator << QStringLiteral(",0100202,0100302,") << AdminOnly + QStringList{"N31", "N197"};
        // Four codes hide four items and no fifth, so a top menu stays even with nothing left in
        // it, unlike the submenu in the next row, where six codes hide seven items.
        QTest::newRow("all of 采购 hidden leaves the empty top menu")
            << Operator << QStringLiteral(",1400102,1400202,1400302,1400402,") << AdminOnly + QStringList{"N68", "N71", "N73", "N74"};
        QTest::newRow("all of 账款业务报表 hidden hides it")
            << Operator << QStringLiteral(",1802002,1802102,1802202,1802302,1802402,1802502,")
            << AdminOnly + QStringList{"N174", "N175", "N176", "N178", "N183", "N184", "N173"};
        QTest::newRow("restriction hides 打印配置") << Operator << QStringLiteral(",2001902,") << AdminOnly + QStringList{"N160"};
        QTest::newRow("restriction hides 数据导入") << Operator << QStringLiteral(",2001802,") << AdminOnly + QStringList{"N128"};
        // The same code does refuse the command N92 in refusals_data, so a restriction can block
        // an item that stays visible.
        QTest::newRow("restriction of 价格查询 hides nothing") << Operator << QStringLiteral(",2002202,") << AdminOnly;
        // Code 2001902 alone hides N160, as above. With 1900902 the menu N105 is hidden first, and
        // N160 is no longer listed separately.
        QTest::newRow("group 19 hides 工具 before its restriction")
            << Operator << QStringLiteral(",1900902,2001902,") << AdminOnly + QStringList{"N105"};
        QTest::newRow("员工工资汇总 by 1701002") << Operator << QStringLiteral(",1701002,") << AdminOnly + QStringList{"N122"};
        QTest::newRow("员工提成奖惩 by 1700902") << Operator << QStringLiteral(",1700902,") << AdminOnly + QStringList{"N123"};
        QTest::newRow("客户业务对账表 and 库存汇总表")
            << Operator << QStringLiteral(",1800602,1801502,") << AdminOnly + QStringList{"N202", "N162"};
        QTest::newRow("收款 and 付款 stay apart") << Operator << QStringLiteral(",1600102,") << AdminOnly + QStringList{"N75"};
    }
    void hiddenItems()
    {
        QFETCH(QString, roles);
        QFETCH(QString, rights);
        QFETCH(QStringList, hidden);
        // HiddenMenuItems takes no arguments and gets the operator through signIn(). That state
        // outlives a row, so both fields are set every time, before the call.
        signIn().CurrentOperatorRoles = roles;
        signIn().CurrentOperatorRights = rights;
        // Lists compare element by element, so both sides are sorted to make the order in the
        // tables irrelevant.
        QCOMPARE(sorted(HiddenMenuItems().values()), sorted(hidden));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("refusal");
        const QString head = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：");
        QTest::newRow("browse missing, one function") << Operator << QString() << QStringLiteral("N53")
            << QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->业务开单中添加【浏览】权限！");
        QTest::newRow("browse missing, group and function") << Operator << QStringLiteral(",0100102,") << QStringLiteral("N7")
            << QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->系统字典中添加【浏览】权限！");
        // The message uses the names stored in the row rather than its caption; N312 is one of the
        // two rows exempted from the caption check in rowsFollowTheCodeNumbering.
        QTest::newRow("the row's own names") << Operator << QString() << QStringLiteral("N312")
            << head + QStringLiteral("请联系管理员在权限组->基础数据->厂商分类中添加【浏览】权限！");
        QTest::newRow("browse held") << Operator << QStringLiteral(",0400103,") << QStringLiteral("N53") << QString();
        // The neighbouring code 1700903 must not open N122; only 1701003 does, in step with
        // 1701002 hiding the same item above.
        QTest::newRow("工资汇总 needs 1701003") << Operator << QStringLiteral(",1700903,") << QStringLiteral("N122")
            << head + QStringLiteral("请联系管理员在权限组->办公管理->员工工资汇总中添加【浏览】权限！");
        QTest::newRow("工资汇总 with 1701003") << Operator << QStringLiteral(",1701003,") << QStringLiteral("N122") << QString();
        // Restrictions work the opposite way to browse codes: holding the code causes the refusal,
        // and lacking it lets the command through.
        QTest::newRow("restriction in force") << Operator << QStringLiteral(",2001902,") << QStringLiteral("N160")
            << QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->其它->打印配置中取消【限制】权限！");
        QTest::newRow("价格查询 restricted") << Operator << QStringLiteral(",2002202,") << QStringLiteral("N92")
            << head + QStringLiteral("请联系管理员在权限组->其它->查看价格查询中取消【限制】权限！");
        QTest::newRow("no restriction") << Operator << QString() << QStringLiteral("N92") << QString();
        QTest::newRow("administrator only") << Operator << QStringLiteral(",2001902,") << QStringLiteral("N3")
            << QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：增加系统管理员权限！");
        QTest::newRow("renumbering for administrators") << Operator << QString() << QStringLiteral("N97")
            << head + QStringLiteral("增加系统管理员权限！");
        QTest::newRow("administrator is never restricted") << Administrator << QStringLiteral(",2001902,") << QStringLiteral("N160") << QString();
        QTest::newRow("administrator opens without browse codes") << Administrator << QString() << QStringLiteral("N53") << QString();
        QTest::newRow("administrator's own command") << Administrator << QString() << QStringLiteral("N11") << QString();
        QTest::newRow("untested command") << Operator << QString() << QStringLiteral("N182") << QString();
        QTest::newRow("pop-up item as 工具栏配置") << Operator << QString() << QStringLiteral("N40") << QString();
    }
    void refusals()
    {
        QFETCH(QString, roles);
        QFETCH(QString, rights);
        QFETCH(QString, item);
        QFETCH(QString, refusal);
        signIn().CurrentOperatorRoles = roles;
        signIn().CurrentOperatorRights = rights;
        const MenuCommand *row = FindMenuCommand(item);
        // Stops this row on an unknown item name, before the pointer is dereferenced below.
        QVERIFY(row);
        // An empty refusal means the command may run. Otherwise the text must match exactly,
        // including the \r\n breaks.
        QCOMPARE(CommandRefusal(*row), refusal);
    }

    // A typo in one of the 163 rows would hide or refuse the wrong thing.
    void rowsFollowTheCodeNumbering()
    {
        QSet<QString> names;
        int commands = 0;
        for (const MenuCommand &row : MenuCommands()) {
            const QString item = row.itemName();
            // Checked before the insert, because a set silently drops a duplicate and the failure
            // would then show only as a wrong total, without the item's name.
            QVERIFY2(!names.contains(item), qPrintable(item));
            names.insert(item);
            if (row.open != MenuOpen::None)
                ++commands;
            if (row.test == MenuTest::Browse) {
                const QString hide = row.hideCode.text();
                const QString browse = row.testCode.text();
                QVERIFY2(hide.size() == 7 && hide.endsWith(QLatin1String("02")), qPrintable(item));
                // Hide and browse codes share their first five digits: 0100102 gives 01001, and
                // with 03 appended the browse code must be 0100103. The length check above ensures
                // there are five digits to take.
                QCOMPARE(browse, hide.left(5) + QStringLiteral("03"));
                QVERIFY2(QString::fromUtf8(row.refusalNames).contains(QString::fromUtf8(row.caption))
                             || item == QLatin1String("N312") || item == QLatin1String("N313"),
                         qPrintable(item));
            }
            if (row.test == MenuTest::Restriction)
                QVERIFY2(row.testCode.text().startsWith(QLatin1String("20")), qPrintable(item));
            if (row.level > 1) {
                // A row below the top level needs a parent that only groups others and opens
                // nothing itself. The null test comes first, so a missing parent fails the check
                // instead of crashing.
                const MenuCommand *parent = ParentMenuCommand(row);
                QVERIFY2(parent && parent->open == MenuOpen::None, qPrintable(item));
            }
        }
        // Both totals are fixed, so adding or removing a row means updating them here. The 31 rows
        // between 163 and 132 open nothing.
        QCOMPARE(names.size(), 163);
        QCOMPARE(commands, 132);
    }
};

// Runs on a QCoreApplication without a GUI, so the tests need no display and must not create
// widgets.
QTEST_GUILESS_MAIN(TstMenuRights)
#include "tst_menurights.moc"
