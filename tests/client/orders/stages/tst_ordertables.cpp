// The code tables of the order stages: stage captions and colours, the actions with their
// rights and headers, the refusal texts, the scopes of restricted operators and the print
// kinds; and the settings of each stage window.
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderScopes.h"
#include "client/orders/stages/OrderStages.h"
#include "client/orders/stages/StageWindows.h"

#include <QJsonArray>
#include <QTest>

using namespace xh::client;

// Lets QList<OrderScope> travel through the QVariant-based test data, as a column in
// scopesOfTheOperator_data() and back out through QFETCH. It has to stand at global scope, outside
// any namespace, which is why the type is written with its full name.
Q_DECLARE_METATYPE(QList<xh::client::OrderScope>)

class TstOrderTables : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and after each data row. signIn() hands out
    // shared state that scopesOfTheOperator() fills, so without the reset the operator of one row
    // would still be signed in for whatever runs next.
    void cleanup()
    {
        SignInState &s = signIn();
        s.CurrentOperatorId = 0;
        s.CurrentOperatorRoles.clear();
        s.CurrentOperatorRights.clear();
        s.RestrictToOwnDepartments = false;
    }

    void stagesAndColours()
    {
        QCOMPARE(OrderStageCaptions(), (QStringList{"业务确认", "设计样图", "加工制作", "送货安装", "业务结算", "业务审核", "业务结束"}));
        // Stages run from 0 to 6. An index past either end gives an empty caption, so a caller may
        // pass an unchecked stage number.
        QCOMPARE(OrderStageCaption(7), QString());
        QCOMPARE(OrderStageCaption(-1), QString());
        const QList<QColor> colours = {QColor(234, 30, 13), QColor(128, 0, 255), QColor(244, 157, 11),
                                       QColor(0, 128, 255), QColor(31, 190, 90), QColor(211, 37, 207)};
        // The loop stops at 6 because only stages 0 to 5 have a colour of their own; the list
        // above holds exactly those six.
        for (int s = 0; s < 6; ++s)
            QCOMPARE(OrderStageColour(s), colours[s]);
        // 业务结束 and anything else keep the list's own colour.
        QVERIFY(!OrderStageColour(6).isValid());
        // An invalid QColor is the signal for "no own colour", both for the last stage and for an
        // index outside the table. Code that paints with the result has to test isValid() first.
        QVERIFY(!OrderStageColour(9).isValid());
        // The legend has one entry for each of the seven captions, the last stage included, though
        // that one carries an invalid colour. Entry 2 is checked against colours[2] to show that
        // the legend follows stage order.
        const QList<OrderStageLegendEntry> legend = OrderStageLegend();
        QCOMPARE(legend.size(), 7);
        QCOMPARE(legend[2].caption, QStringLiteral("加工制作"));
        QCOMPARE(legend[2].colour, colours[2]);
        QVERIFY(!legend[6].colour.isValid());
    }

    void printKinds()
    {
        // Indexed by print kind, not by stage: kinds 3 and 4 count in printqty5 and printqty6, the
        // pair the delivery window uses, and kind 5 counts in printqty7. Kind 6 shares printqty1
        // with kind 0.
        const QStringList counters = {"printqty1", "printqty2", "printqty3", "printqty5", "printqty6", "printqty7", "printqty1"};
        for (int kind = 0; kind <= 6; ++kind)
            QCOMPARE(OrderPrintCounter(kind), counters[kind]);
        // The condition is pasted unchanged after "flag1=5 and", so one containing "or" must bring
        // its own brackets. Without them SQL would read (flag1=5 and flag2=3) or flag2=4 and
        // return styles with any flag1.
        QCOMPARE(OrderPrintStylesQuery(QStringLiteral("(flag2=3 or flag2=4)")),
                 QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=5 and (flag2=3 or flag2=4) order by "
                                "defaultstyle asc,curno asc"));
        // The optional second argument replaces the default ordering entirely; it is not added to
        // it.
        QCOMPARE(OrderPrintStylesQuery(QStringLiteral("flag2<6"), QStringLiteral("flag2 asc,curno asc")),
                 QStringLiteral("select RecID,stylename,flag2 from PrintConfig where flag1=5 and flag2<6 order by flag2 asc,curno asc"));
    }

    void moveHeader()
    {
        // The header is positional and every element is a string, numbers too, so a bare 1 would
        // not compare equal to "1". The kind goes to index 0, the action to index 4, the 4711 to
        // index 5 and the 3 to index 7. The quote case below shows kind and action changing
        // independently.
        const QJsonArray h = SoMoveHeader(SoKind::Order, SoAction::Confirm, 4711, 3);
        QCOMPARE(h, (QJsonArray{"0", "0", "", "", "1", "4711", "0", "3"}));
        QCOMPARE(SoMoveHeader(SoKind::Quote, SoAction::QuoteDelete, 9, 1), (QJsonArray{"2", "0", "", "", "2", "9", "0", "1"}));
    }

    // One row for each entry of SoActionTable(), 25 in all, the number everyActionOnce() expects.
    // A new action therefore needs a row here and a new count there. Values are streamed in column
    // order and must have exactly the column's type.
    void actionsAndTheirRights_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("rowStays");

        QTest::newRow("通过") << 0 << 1 << "业务确认" << "通过" << "0500105" << false;
        QTest::newRow("删除") << 0 << 2 << "业务确认" << "删除" << "0500106" << false;
        QTest::newRow("设计完工") << 0 << 4 << "设计样图" << "设计完工" << "0600104" << false;
        QTest::newRow("design back") << 0 << 18 << "设计样图" << "返回业务确认" << "0600105" << false;
        QTest::newRow("加工制作完工") << 0 << 6 << "加工制作" << "加工制作完工" << "0700106" << false;
        QTest::newRow("production back") << 0 << 19 << "加工制作" << "返回业务确认" << "0700107" << false;
        QTest::newRow("production to design") << 0 << 106 << "加工制作" << "返回设计样图" << "0700108" << false;
        // The empty right is deliberate: the same row makes actionsAndTheirRights() expect an
        // empty refusal from StageMove() as well.
        QTest::newRow("生成出库单 tests no right, row stays") << 0 << 107 << "加工制作" << "生成出库单" << "" << true;
        QTest::newRow("使用材料") << 0 << 7 << "加工制作" << "使用材料" << "0700105" << true;
        QTest::newRow("制作员") << 0 << 25 << "加工制作" << "制作员" << "0700104" << true;
        QTest::newRow("送货安装完工") << 0 << 13 << "送货安装" << "送货安装完工" << "0800105" << false;
        QTest::newRow("delivery back") << 0 << 21 << "送货安装" << "返回业务确认" << "0800106" << false;
        QTest::newRow("delivery to design") << 0 << 105 << "送货安装" << "返回设计样图" << "0800107" << false;
        QTest::newRow("delivery to production") << 0 << 104 << "送货安装" << "返回加工制作" << "0800108" << false;
        QTest::newRow("派工") << 0 << 11 << "送货安装" << "送货安装派工" << "0800104" << true;
        QTest::newRow("结算收款") << 0 << 14 << "业务结算" << "结算收款" << "0900104" << false;
        QTest::newRow("settlement back") << 0 << 22 << "业务结算" << "返回业务确认" << "0900105" << false;
        QTest::newRow("settlement to design") << 0 << 101 << "业务结算" << "返回设计样图" << "0900106" << false;
        QTest::newRow("settlement to production") << 0 << 102 << "业务结算" << "返回加工制作" << "0900107" << false;
        QTest::newRow("settlement to delivery") << 0 << 103 << "业务结算" << "返回送货安装" << "0900108" << false;
        QTest::newRow("审核通过") << 0 << 23 << "业务审核" << "审核通过" << "1000104" << false;
        QTest::newRow("返回结算") << 0 << 24 << "业务审核" << "返回结算" << "1000106" << false;
        QTest::newRow("反审核 rereads the row") << 0 << 17 << "业务查询" << "反审核" << "1100104" << true;
        // Action codes 1 and 2 occur for orders and for quotes, and the kind tells them apart.
        // Code 1 also behaves differently: an order leaves the confirmation list, while the quote
        // stays in its own.
        QTest::newRow("转确认 keeps the quote") << 2 << 1 << "报价查询" << "转确认" << "0300105" << true;
        QTest::newRow("quote 删除") << 2 << 2 << "报价查询" << "删除" << "0300106" << false;
    }

    void actionsAndTheirRights()
    {
        QFETCH(int, kind);
        QFETCH(int, action);
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, right);
        QFETCH(bool, rowStays);
        const SoActionSpec *s = FindSoAction(kind, action, window);
        // A lookup without a match returns null, and QVERIFY leaves the function on failure, so
        // the dereferences below are reached only with a real entry.
        QVERIFY(s);
        QCOMPARE(s->control, control);
        QCOMPARE(s->right, right);
        QCOMPARE(s->rowStays, rowStays);
        // The same code from another window is another action.
        QVERIFY(!FindSoAction(kind, action, QStringLiteral("无此窗口")));
        // A stage window's move takes its caption, right and refusal from the table.
        if (kind == SoKind::Order) {
            // StageMove() gets the action code but no window, so it relies on a code being unique
            // among the orders, which everyActionOnce() checks. The button name, question and
            // failure text passed here are mere fillers.
            const OrderListAction a = StageMove(action, QStringLiteral("Btn"), QStringLiteral("问？"), QStringLiteral("失败！"));
            QCOMPARE(a.caption, control);
            QCOMPARE(a.right, right);
            // The two flags are opposites: the table records that the row stays, the list action
            // that it leaves.
            QCOMPARE(a.rowLeaves, !rowStays);
            QCOMPARE(a.refusal, right.isEmpty() ? QString() : OrderRefusal(right));
            QVERIFY(a.send);
        }
    }

    void everyActionOnce()
    {
        // The fixed total catches an entry added or dropped without a matching change to the rows
        // above.
        QCOMPARE(SoActionTable().size(), 25);
        // Each code of a kind names one action.
        QSet<QPair<int, int>> seen;
        for (const SoActionSpec &s : SoActionTable()) {
            // The key is the pair, since the bare code repeats across kinds: (0, 1) and (2, 1) are
            // two different actions.
            const QPair<int, int> key{s.kind, s.action};
            QVERIFY2(!seen.contains(key), qPrintable(QString::number(s.action)));
            seen.insert(key);
        }
    }

    void refusalTexts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        const QString prefix = QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->");
        QTest::newRow("修改单据") << "0500104" << prefix + "业务确认中添加【修改单据】权限！";
        // The name in 【】 is that of the right, not the button caption. The button for 0500105
        // reads 通过 in the action table, yet the refusal says 确认通过; likewise 0700106 has 加工制作完工
        // against 加工完工. The refusal text cannot be derived from the control name.
        QTest::newRow("确认通过") << "0500105" << prefix + "业务确认中添加【确认通过】权限！";
        QTest::newRow("删除") << "0500106" << prefix + "业务确认中添加【删除】权限！";
        QTest::newRow("发送短信") << "0500107" << prefix + "业务确认中添加【发送短信】权限！";
        QTest::newRow("打印") << "0500108" << prefix + "业务确认中添加【打印】权限！";
        QTest::newRow("design 打印") << "0600110" << prefix + "设计样图中添加【打印】权限！";
        QTest::newRow("加工完工") << "0700106" << prefix + "加工制作中添加【加工完工】权限！";
        QTest::newRow("返回加工") << "0800108" << prefix + "送货安装中添加【返回加工】权限！";
        QTest::newRow("settlement 导出") << "0900112" << prefix + "业务结算中添加【导出】权限！";
        QTest::newRow("修改提成奖惩") << "1000105" << prefix + "业务审核中添加【修改提成奖惩】权限！";
        QTest::newRow("反审核") << "1100104" << prefix + "业务查询中添加【反审核】权限！";
        QTest::newRow("转确认") << "0300105" << prefix + "报价查询中添加【转确认】权限！";
    }

    void refusalTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QCOMPARE(OrderRefusal(code), text);
    }

    void scopeFragments()
    {
        // Each fragment begins with " and ", so fragments can be appended to a condition and to
        // one another without separators. They refer to the order row as a, the alias that the
        // stage windows give their view.
        QCOMPARE(OrderScopeFragment(OrderScope::OwnDepartments, 7),
                 QStringLiteral(" and exists(select 1 from aa_staffdepartment aa where aa.departmentid=a.departmentid and aa.staffid=7)"));
        QCOMPARE(OrderScopeFragment(OrderScope::OwnSalesman, 7), QStringLiteral(" and (a.salesmanid=7)"));
        // The designer is recorded on the order's lines, not on the order. With exists, an order
        // that has several lines by the same designer still appears once, where a join would
        // repeat it.
        QCOMPARE(OrderScopeFragment(OrderScope::OwnDesigner, 7),
                 QStringLiteral(" and exists(select 1 from ss_servicedetail aa where aa.serviceid=a.serviceid and aa.designid=7)"));
        // 查看其他制作员业务 matches the production staff (2, and 3 read with it), 查看其他送货员/
        // 安装业务 the delivery staff and installers (0, 1).
        QCOMPARE(OrderScopeFragment(OrderScope::OwnMaker, 7),
                 QStringLiteral(" and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and aa.typeflag in (2,3) "
                                "and aa.staffid=7)"));
        QCOMPARE(OrderScopeFragment(OrderScope::OwnDeliverer, 7),
                 QStringLiteral(" and exists(select 1 from ss_staffdetail aa where aa.serviceid=a.serviceid and aa.typeflag in (0,1) "
                                "and aa.staffid=7)"));
    }

    void scopesOfTheOperator_data()
    {
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("ownDepartments");
        QTest::addColumn<QList<OrderScope>>("window");
        QTest::addColumn<QString>("condition");

        // The expected pieces are built for operator 9, the id that scopesOfTheOperator() signs
        // in; the two must change together. Their exact wording is already pinned by
        // scopeFragments(), so these rows test only which pieces are chosen and in what order.
        const QString dep = OrderScopeFragment(OrderScope::OwnDepartments, 9);
        const QString sal = OrderScopeFragment(OrderScope::OwnSalesman, 9);
        const QString des = OrderScopeFragment(OrderScope::OwnDesigner, 9);
        const QString mak = OrderScopeFragment(OrderScope::OwnMaker, 9);
        const QString del = OrderScopeFragment(OrderScope::OwnDeliverer, 9);
        // These codes work the other way round from ordinary rights: holding one narrows what the
        // operator sees. With none of them and no department restriction, as in the first row, the
        // condition is empty.
        const QString all = "2000102,2000202,2000302,2000402";
        QTest::newRow("unrestricted") << "业务员" << "0500103" << false << OrderScopes::OrderQuery() << "";
        // The administrator role outranks both the restricting codes and the department flag.
        QTest::newRow("administrator holding every code") << "系统管理员" << all << true << OrderScopes::OrderQuery() << "";
        QTest::newRow("order query: all five in order") << "业务员" << all << true << OrderScopes::OrderQuery() << dep + sal + des + mak + del;
        QTest::newRow("confirmation ignores production and delivery")
            << "业务员" << all << true << OrderScopes::ConfirmationAndDesign() << dep + sal + des;
        // The same codes as above but with the department flag off, so the department piece is
        // missing. It depends on that flag and not on a code.
        QTest::newRow("production") << "业务员" << all << false << OrderScopes::Production() << sal + mak;
        QTest::newRow("delivery") << "业务员" << "2000402" << false << OrderScopes::Delivery() << del;
        QTest::newRow("settlement: departments and salesman only") << "业务员" << all << true << OrderScopes::SettlementAndAudit()
                                                                   << dep + sal;
    }

    void scopesOfTheOperator()
    {
        QFETCH(QString, roles);
        QFETCH(QString, rights);
        QFETCH(bool, ownDepartments);
        QFETCH(QList<OrderScope>, window);
        QFETCH(QString, condition);
        SignInState &s = signIn();
        s.CurrentOperatorId = 9;
        s.CurrentOperatorRoles = roles;
        s.CurrentOperatorRights = rights;
        s.RestrictToOwnDepartments = ownDepartments;
        // Only the window's scopes are passed in; operator id, roles, rights and the department
        // flag are read from signIn(), so they must be set before this call.
        QCOMPARE(OrderScopeCondition(window), condition);
    }

    void stageWindowSettings_data()
    {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QStringList>("counters");
        QTest::addColumn<QString>("printRight");
        QTest::addColumn<QString>("linesExport");

        QTest::newRow("业务确认") << 0 << "serviceid,billcode,billtype,printqty1" << "业务确认主项" << "flag2=0" << QStringList{"printqty1"}
                              << "0500108" << "";
        QTest::newRow("设计样图") << 1 << "serviceid,billcode,billtype,printqty2" << "设计样图主项" << "flag2=1" << QStringList{"printqty2"}
                              << "0600110" << "";
        QTest::newRow("加工制作") << 2 << "serviceid,billcode,billtype,printqty3" << "加工制作主项" << "flag2=2" << QStringList{"printqty3"}
                              << "0700112" << "";
        // The one window that prints two kinds of document, hence two counters and a bracketed
        // "or", as OrderPrintStylesQuery() needs.
        QTest::newRow("送货安装") << 3
                              << "serviceid,billcode,billtype,ex_orderdate,ex_senddate,is_orderdate,is_installdate,printqty5,printqty6"
                              << "送货安装主项" << "(flag2=3 or flag2=4)" << QStringList{"printqty5", "printqty6"} << "0800111" << "";
        QTest::newRow("业务结算") << 4 << "serviceid,billcode,billtype,customerid,factamt,printqty7" << "业务结算主项" << "flag2=5"
                              << QStringList{"printqty7"} << "0900111" << "0900112";
        // Empty kinds, counters and print right together mean a window without printing. Exporting
        // the lines is separate and still has its own right here.
        QTest::newRow("业务审核 prints nothing") << 5 << "serviceid,billcode,billtype,commissionnote" << "业务审核主项" << "" << QStringList{} << ""
                                             << "1000108";
    }

    void stageWindowSettings()
    {
        QFETCH(int, stage);
        QFETCH(QString, fields);
        QFETCH(QString, grid);
        QFETCH(QString, kinds);
        QFETCH(QStringList, counters);
        QFETCH(QString, printRight);
        QFETCH(QString, linesExport);
        const OrderListDescriptor d = StageWindowDescriptor(OrderStage(stage));
        QCOMPARE(d.caption, OrderStageCaption(stage));
        // Three forms of the same stage filter, differing in how they join other SQL. For stage 3
        // they are "billstate=3", " a.billstate=3" with a leading space and alias, and " and
        // a.billstate=3" to follow an existing condition. The spaces are part of the values.
        QCOMPARE(d.showCondition, QStringLiteral("billstate=%1").arg(stage));
        QCOMPARE(d.showAllCondition, QStringLiteral(" a.billstate=%1").arg(stage));
        QCOMPARE(d.searchSuffix, QStringLiteral(" and a.billstate=%1").arg(stage));
        // The alias a belongs to the setting: the scope fragments and the two aliased filters
        // above name it and would be invalid SQL without it.
        QCOMPARE(d.view, QStringLiteral("v_ss_service a"));
        QCOMPARE(d.orderBy, QStringLiteral("serviceid desc"));
        QCOMPARE(d.countOrderBy, QStringLiteral("serviceid asc"));
        QCOMPARE(d.ownFields, fields);
        QCOMPARE(d.gridName, grid);
        // No print kinds must give an empty query, not one with a blank condition, which would end
        // in "and  order by".
        QCOMPARE(d.printStyles, kinds.isEmpty() ? QString() : OrderPrintStylesQuery(kinds));
        QCOMPARE(d.printCounters, counters);
        QCOMPARE(d.printRight, printRight);
        QCOMPARE(d.logFlag, 3);
        const OrderLowerTab lines = OrderLinesTab(OrderStage(stage));
        QCOMPARE(lines.gridName, OrderStageCaption(stage) + QStringLiteral("明细1"));
        QCOMPARE(lines.view, QStringLiteral("v_ss_servicedetail"));
        QCOMPARE(lines.ownFields, QStringLiteral("serviceid,servicedetailid"));
        QCOMPARE(lines.orderBy, QStringLiteral("servicedetailid asc"));
        // The condition is a template whose placeholder takes the order's id, here 42.
        QCOMPARE(lines.condition.arg(42), QStringLiteral("serviceid=42"));
        // The lines can be exported exactly where an export right is named, which holds for
        // settlement and audit; the other four windows have neither.
        QCOMPARE(lines.exportable, !linesExport.isEmpty());
        QCOMPARE(lines.exportRight, linesExport);
    }
};

// Runs the tests without creating an application object, so nothing tested here may depend on one,
// such as an event loop or widgets. The moc include after it is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_APPLESS_MAIN(TstOrderTables)
#include "tst_ordertables.moc"
