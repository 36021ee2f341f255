/*
 * Builds the settings that turn the common order list window into the window of one stage. A
 * static table holds what differs by stage, and the descriptor and the lines tab both read their
 * row from it, while captions, counters and the print style query come from OrderStages. Moves are
 * looked up in the shared action table instead, so their right and row behaviour are not repeated
 * here. The results are plain settings with closures that run later, when the window needs a scope
 * condition, a search or a send.
 */
#include "client/orders/stages/StageWindows.h"
#include "common/rightcodes.h"

#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderScopes.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/conditions/ConditionDialog.h"

#include <memory>

namespace xh::client {

namespace {

// What the six stage windows differ in.
struct StageWindowRow {
    const char *ownFields;
    const char *printKinds;  // filter over flag2; empty: no 打印
    // Used only when printKinds is not empty.
    rights::Code printRight;
    QList<int> counterKinds; // the kinds whose counters mark a printed row
    rights::Code linesExportRight; // 导出Excel of the 项目 list; empty: none
};

// The rows stand in the order of the OrderStage values and are found by position, so a row moved
// or inserted gives every later stage the wrong fields and rights.
const StageWindowRow &stageWindowRow(OrderStage stage)
{
    static const StageWindowRow rows[] = {
        {"serviceid,billcode,billtype,printqty1", "flag2=0", rights::right("业务确认", "打印"), {OrderPrintKind::Order}, {}},
        {"serviceid,billcode,billtype,printqty2", "flag2=1", rights::right("设计样图", "打印"), {OrderPrintKind::Design}, {}},
        {"serviceid,billcode,billtype,printqty3", "flag2=2", rights::right("加工制作", "打印"), {OrderPrintKind::Production}, {}},
        {"serviceid,billcode,billtype,ex_orderdate,ex_senddate,is_orderdate,is_installdate,printqty5,printqty6",
         "(flag2=3 or flag2=4)", rights::right("送货安装", "打印"), {OrderPrintKind::Delivery, OrderPrintKind::Install}, {}},
        {"serviceid,billcode,billtype,customerid,factamt,printqty7", "flag2=5", rights::right("业务结算", "打印"), {OrderPrintKind::Settlement}, rights::right("业务结算", "导出")},
        // 业务审核 reads the server's note of the commission formulas it could not reckon.
        {"serviceid,billcode,billtype,commissionnote", "", {}, {}, rights::right("业务审核", "导出")},
    };
    // The clamp keeps the index within the six rows: Ended (6) gets the row of Audit (5).
    return rows[qBound(0, int(stage), 5)];
}

// Neighbouring stages share a scope set; the default takes Settlement and Audit, and would take
// Ended as well.
QList<OrderScope> stageScopes(OrderStage stage)
{
    switch (stage) {
    case OrderStage::Confirmation:
    case OrderStage::Design:
        return OrderScopes::ConfirmationAndDesign();
    case OrderStage::Production:
        return OrderScopes::Production();
    case OrderStage::Delivery:
        return OrderScopes::Delivery();
    default:
        return OrderScopes::SettlementAndAudit();
    }
}

} // namespace

QString StageGridName(OrderStage stage, int list)
{
    const QString caption = OrderStageCaption(int(stage));
    return list == 0 ? caption + QStringLiteral("主项") : caption + QStringLiteral("明细") + QString::number(list);
}

OrderListDescriptor StageWindowDescriptor(OrderStage stage)
{
    const int code = int(stage);
    const StageWindowRow &row = stageWindowRow(stage);
    const QString state = QString::number(code);
    OrderListDescriptor d;
    d.caption = OrderStageCaption(code);
    // One stage test in three forms: on the bare column, on the alias a, and with a leading "and"
    // to follow another condition. For Production they end in billstate=2.
    d.showCondition = QStringLiteral("billstate=") + state;
    d.showAllCondition = QStringLiteral(" a.billstate=") + state;
    d.searchSuffix = QStringLiteral(" and a.billstate=") + state;
    d.ownFields = QString::fromLatin1(row.ownFields);
    d.gridName = StageGridName(stage, 0);
    for (int kind : row.counterKinds)
        d.printCounters << OrderPrintCounter(kind);
    // For 业务审核 the filter is an empty string, so print styles, print right and refusal all keep
    // their defaults.
    if (*row.printKinds) {
        d.printStyles = OrderPrintStylesQuery(QString::fromLatin1(row.printKinds));
        d.printRight = row.printRight.text();
        d.printRefusal = OrderRefusal(d.printRight);
    }
    const QList<OrderScope> scopes = stageScopes(stage);
    // The scopes are captured by value because the local list is gone when the closure runs; the
    // condition text is built anew at each call.
    d.scope = [scopes] { return OrderScopeCondition(scopes); };
    d.readAhead = true;
    // Asked once, while the descriptor is built: if the conditions dialog is not available by
    // then, advancedSearch stays unset for this window.
    if (OrderConditionsAvailable())
        d.advancedSearch = [code](QWidget *owner) { return OpenOrderConditions(owner, code, false); };
    d.logFlag = 3;
    return d;
}

OrderLowerTab OrderLinesTab(OrderStage stage)
{
    OrderLowerTab t;
    t.pageName = QStringLiteral("TabSheet2");
    t.caption = QStringLiteral("项目");
    t.listName = QStringLiteral("ListView2");
    t.gridName = StageGridName(stage, 1);
    t.view = QStringLiteral("v_ss_servicedetail");
    t.ownFields = QStringLiteral("serviceid,servicedetailid");
    t.orderBy = QStringLiteral("servicedetailid asc");
    // The %1 stays in the text as the place for the order's id.
    t.condition = QStringLiteral("serviceid=%1");
    const rights::Code right = stageWindowRow(stage).linesExportRight;
    // Only the rows of 业务结算 and 业务审核 name an export right; for the other stages the tab keeps its
    // export defaults.
    if (!right.empty()) {
        t.exportable = true;
        t.exportRight = right;
        t.exportRefusal = OrderRefusal(right);
    }
    return t;
}

OrderListAction StageMove(int action, const QString &controlName, const QString &question, const QString &failedCallText)
{
    OrderListAction a;
    a.name = controlName;
    a.question = question;
    a.failedCallText = failedCallText;
    // The table is searched by kind and action together, since an action number alone does not say
    // that the entry is for a business order. The first match is taken. Without one, the caption,
    // right and send stay unset and only the name and texts passed in are filled.
    for (const SoActionSpec &spec : SoActionTable()) {
        if (spec.kind != SoKind::Order || spec.action != action)
            continue;
        a.caption = spec.control;
        a.right = spec.right;
        if (!spec.right.isEmpty())
            a.refusal = OrderRefusal(spec.right);
        // The table states the opposite sense: a row that does not stay is one that leaves.
        a.rowLeaves = !spec.rowStays;
        // Captures the action by value, as the closure outlives this call; the key arrives when
        // the move is sent.
        a.send = [action](qint64 key) { return SendSoMove(SoKind::Order, action, key); };
        break;
    }
    return a;
}

} // namespace xh::client
