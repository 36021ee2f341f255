// For the order list tests: the customer lists' fixture (a real server on loopback, an
// application folder made from the shipped seeds with its print styles and column defaults,
// the shared forms, the demo administrator signed in, pages of 20 rows) with the demo's
// sample orders and two more orders waiting in 业务确认 (T0001, T0002, each with a line),
// and the combined conditions registered as 高级查询.
//
// The orders in 业务确认 after construction, newest first:
//   T0002  opid 2 张业务, 广告喷绘, KH0004 永辉超市晋安店, 吴店长, 0591-83216677, 福新中路99号,
//          source 老客户介绍, priority 普通, 业务部, salesman 张业务, remark "50%定金",
//          factamt 80.5; line "户外喷绘" designed by 王制作
//   T0001  opid 4 王制作, 标识标牌, KH0001 福州闽江饮料有限公司, O'Brien, 0591-87654321,
//          金山大道88号, source 网络推广, priority 特急, 设计部, salesman 李设计, auditor
//          赵会计, remark "周五前交货", factamt 1500; line "不锈钢字" designed by 李设计
//   YW<today>0001 (the demo's order 4): opid 1, 门头招牌, KH0005 王小明, 13905910001,
//          五四路210号, 业务部, salesman 张业务, remark "客户自带设计稿", factamt 720; lines
//          "门头灯箱LED模组" and "门头不锈钢板"
#pragma once

#include "customerfixture.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/conditions/ConditionDialog.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/common/OrderListWindow.h"
#include "client/orders/queries/OrderQueriesRegistration.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderStages.h"
#include "client/orders/stages/StageWindows.h"

#include "demo/demo.h"
#include "listticks.h"
#include "testday.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <memory>

namespace xh::test {

class OrderListFixture : public CustomerFixture {
public:
    OrderListFixture()
    {
        xh::server::addDemoSamples(srv.server().catalog(), srv.demo().accountSetId, testDay());
        db().execScript(QStringLiteral(
            "insert into ss_service (serviceid, billcode, billstate, billdate, opid, servicetypeid, customerid, linkman, phone, adr, "
            "sourceid, priorityid, departmentid, salesmanid, empid, remark, totalqty, totalamt, factamt, b_design, b_work, b_ex_is) values "
            "(101, 'T0001', 0, '2017-05-02 10:00:00', 4, 3, 1, 'O''Brien', '0591-87654321', '福州市仓山区金山大道88号', 2, 3, 2, 3, 5, "
            "'周五前交货', 1, 1500, 1500, 1, 1, 1),"
            "(102, 'T0002', 0, '2017-05-20 09:30:00', 2, 2, 4, '吴店长', '0591-83216677', '福州市晋安区福新中路99号', 1, 1, 1, 2, null, "
            "'50%定金', 1, 80.5, 80.5, 0, 0, 1);"
            "insert into ss_servicedetail (serviceid, goodsid, content, qty, price, amt, designid, myprocess) values "
            "(101, 14, '不锈钢字', 1, 1500, 1500, 3, 1), (102, 1, '户外喷绘', 1, 80.5, 80.5, 4, 1);"));
        client::signIn().RestrictToOwnDepartments = false;
        client::RegisterOrderQueryForms(client::Forms());
    }
    ~OrderListFixture()
    {
        client::Forms().remove(client::OrderConditionsForm);
        client::signIn().RestrictToOwnDepartments = false;
    }

    // More orders in the stage, numbered on from the last one: T1001, T1002, ...
    void addOrders(int count, int stage)
    {
        if (count <= 0)
            return;
        db().exec(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i < %1), "
                                 "m(v) as (select max(1000, coalesce(max(serviceid), 0)) from ss_service) "
                                 "insert into ss_service (serviceid, billcode, billstate, billdate, opid, customerid, departmentid, "
                                 "salesmanid, totalamt, factamt) "
                                 "select v + i, printf('T%2', v + i), %3, '2017-06-01 08:00:00', 1, 1 + i % 6, 1, 2, i, i from n, m")
                      .arg(count)
                      .arg(QStringLiteral("%04d"))
                      .arg(stage));
    }

    // As many orders in the stage as total, adding what is missing (addOrders).
    void ensureOrders(int stage, int total)
    {
        addOrders(total - db().scalar(QStringLiteral("select count(*) from ss_service where billstate=?1"), {stage}).toInt(), stage);
    }

    int stateOf(const QString &billCode)
    {
        return db().scalar(QStringLiteral("select billstate from ss_service where billcode=?1"), {billCode}).toInt();
    }

    // The operator's own columns of the grid: (field, caption, alignment) per column.
    void useLayout(const QString &grid, const QList<std::tuple<QString, QString, int>> &columns)
    {
        db().exec(QStringLiteral("delete from aa_stafflvcfg where gridname=?1"), {grid});
        int no = 0;
        for (const auto &[field, caption, alignment] : columns)
            db().exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, defaultcaption, colcaption, colwidth, "
                                     "colname, alignment) values (?1, ?2, ?3, ?4, ?4, 90, ?5, ?6)"),
                      {srv.demo().adminStaffId, grid, no++, caption, field, alignment});
    }

    // The 业务确认 window as these tests configure it: the stage's settings, its 项目 tab, and
    // 删除 and 通过 as its buttons.
    static client::OrderListDescriptor confirmationWindow()
    {
        using namespace client;
        OrderListDescriptor d = StageWindowDescriptor(OrderStage::Confirmation);
        d.lowerTabs << OrderLinesTab(OrderStage::Confirmation);
        d.actions << StageMove(SoAction::Delete, QStringLiteral("BitBtn3"), QStringLiteral("是否确定删除？"), QStringLiteral("删除失败！"))
                  << StageMove(SoAction::Confirm, QStringLiteral("BitBtn2"), QStringLiteral("是否确定确认通过？"),
                               QStringLiteral("确认通过失败！"));
        return d;
    }

    // A list over every stage, as the order query has it: each row in its stage's colour,
    // the legend under the list.
    static client::OrderListDescriptor allStagesWindow()
    {
        using namespace client;
        OrderListDescriptor d = confirmationWindow();
        d.caption = QStringLiteral("业务一览");
        d.showCondition = QStringLiteral("a.serviceid>0");
        d.showAllCondition = QStringLiteral(" a.serviceid>0");
        d.searchSuffix = QStringLiteral(" and a.serviceid>0");
        d.ownFields = QStringLiteral("serviceid,billcode,billtype,billstate,factamt,printqty1");
        d.stateField = QStringLiteral("billstate");
        d.stateColour = OrderStageColour;
        for (const OrderStageLegendEntry &e : OrderStageLegend())
            d.legend << std::make_pair(e.colour, e.caption);
        return d;
    }

    std::unique_ptr<client::OrderListWindow> openConfirmation()
    {
        auto w = std::make_unique<client::OrderListWindow>(confirmationWindow());
        w->show();
        return w;
    }

};

// The bill codes of the rows as shown.
inline QStringList shownOrderCodes(const client::OrderListWindow &w)
{
    QStringList out;
    for (int r = 0; r < w.listRowCount(); ++r)
        out << w.fieldText(r, QStringLiteral("billcode"));
    return out;
}

// The entries of a menu as it shows them (adjacent separators shown as one, "-").
inline QStringList shownMenuEntries(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        if (!a->isVisible() || (a->isSeparator() && !out.isEmpty() && out.last() == QLatin1String("-")))
            continue;
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    return out;
}

// The boxes the window would show, recorded and answered (questions with answer).
struct AnsweredBoxes {
    explicit AnsweredBoxes(bool answer = true)
        : answerer([this, answer](const client::DialogRequest &r) {
              shown << r.text;
              return answer;
          })
    {
    }
    QStringList shown;
    client::ScopedDialogAnswerer answerer;
};

} // namespace xh::test
