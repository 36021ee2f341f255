/*
 * Holds two constant tables, the actions the order windows can send and the rights they test, with
 * lookups over both and the call that sends a move. An action is found by kind, number and window
 * caption; its right can be tested and a refusal explained through OrderRefusal; SendSoMove builds
 * the header and returns the server's error text. The tables are built at first use and not
 * changed afterwards. Each right named in the action table also stands in the rights list, which
 * the refusal text depends on.
 */
#include "client/orders/stages/OrderActions.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/transport/ServerProxy.h"


namespace xh::client {

namespace {

// What happens to the order's row after the server accepted the action.
enum class AfterAction { Leaves, Stays };

// Builds a row for an order action; the quote rows are written out in full because the kind is
// fixed here. An empty right code becomes an empty string, which stands for no right to test, as
// with MakeStockOut. The after argument becomes rowStays.
SoActionSpec orderAction(int action, const char *window, const char *control, rights::Code right, bool move, AfterAction after)
{
    return SoActionSpec{SoKind::Order, action, QString::fromUtf8(window), QString::fromUtf8(control),
                        right.empty() ? QString() : right.text(), move, after == AfterAction::Stays};
}

// The move flag and the fate of the row are independent: Settle sends changes with its header yet
// the row leaves, while MakeStockOut is a plain move header and the row stays. A new row whose
// right is missing from kOrderRights would get a refusal text with an empty window and name.
QList<SoActionSpec> makeSoActionTable()
{
    using namespace SoAction;
    constexpr bool Move = true;
    constexpr bool Save = false; // sends a SET list or detail changes with it
    constexpr AfterAction Leaves = AfterAction::Leaves;
    constexpr AfterAction Stays = AfterAction::Stays;
    return {
        orderAction(Confirm, "业务确认", "通过", rights::right("业务确认", "确认通过"), Move, Leaves),
        orderAction(Delete, "业务确认", "删除", rights::right("业务确认", "删除"), Move, Leaves),
        orderAction(DesignDone, "设计样图", "设计完工", rights::right("设计样图", "设计完工"), Move, Leaves),
        orderAction(DesignToConfirmation, "设计样图", "返回业务确认", rights::right("设计样图", "返回确认"), Move, Leaves),
        orderAction(ProductionDone, "加工制作", "加工制作完工", rights::right("加工制作", "加工完工"), Move, Leaves),
        orderAction(ProductionToConfirmation, "加工制作", "返回业务确认", rights::right("加工制作", "返回确认"), Move, Leaves),
        orderAction(ProductionToDesign, "加工制作", "返回设计样图", rights::right("加工制作", "返回设计"), Move, Leaves),
        orderAction(MakeStockOut, "加工制作", "生成出库单", {}, Move, Stays),
        orderAction(SaveMaterials, "加工制作", "使用材料", rights::right("加工制作", "使用材料"), Save, Stays),
        orderAction(SaveProductionStaff, "加工制作", "制作员", rights::right("加工制作", "制作员"), Save, Stays),
        orderAction(DeliveryDone, "送货安装", "送货安装完工", rights::right("送货安装", "送货安装完工"), Move, Leaves),
        orderAction(DeliveryToConfirmation, "送货安装", "返回业务确认", rights::right("送货安装", "返回确认"), Move, Leaves),
        orderAction(DeliveryToDesign, "送货安装", "返回设计样图", rights::right("送货安装", "返回设计"), Move, Leaves),
        orderAction(DeliveryToProduction, "送货安装", "返回加工制作", rights::right("送货安装", "返回加工"), Move, Leaves),
        orderAction(SaveDispatch, "送货安装", "送货安装派工", rights::right("送货安装", "送货安装派工"), Save, Stays),
        orderAction(Settle, "业务结算", "结算收款", rights::right("业务结算", "结算收款"), Save, Leaves),
        orderAction(SettlementToConfirmation, "业务结算", "返回业务确认", rights::right("业务结算", "返回确认"), Move, Leaves),
        orderAction(SettlementToDesign, "业务结算", "返回设计样图", rights::right("业务结算", "返回设计"), Move, Leaves),
        orderAction(SettlementToProduction, "业务结算", "返回加工制作", rights::right("业务结算", "返回加工"), Move, Leaves),
        orderAction(SettlementToDelivery, "业务结算", "返回送货安装", rights::right("业务结算", "返回送货安装"), Move, Leaves),
        orderAction(AuditPassed, "业务审核", "审核通过", rights::right("业务审核", "审核通过"), Move, Leaves),
        orderAction(AuditToSettlement, "业务审核", "返回结算", rights::right("业务审核", "返回结算"), Move, Leaves),
        // The order query reads an unaudited row again instead of taking it out.
        orderAction(Unaudit, "业务查询", "反审核", rights::right("业务查询", "反审核"), Move, Stays),
        SoActionSpec{SoKind::Quote, QuoteToOrder, QStringLiteral("报价查询"), QStringLiteral("转确认"),
                     rights::right("报价查询", "转确认").text(), Move, true},
        SoActionSpec{SoKind::Quote, QuoteDelete, QStringLiteral("报价查询"), QStringLiteral("删除"),
                     rights::right("报价查询", "删除").text(), Move, false},
    };
}

// The rights the stage windows, the order query and the quote query test.
const rights::Code kOrderRights[] = {
    rights::right("报价查询", "修改"), rights::right("报价查询", "转确认"), rights::right("报价查询", "删除"),
    rights::right("报价查询", "导出"), rights::right("报价查询", "打印"), rights::right("业务确认", "修改单据"),
    rights::right("业务确认", "确认通过"), rights::right("业务确认", "删除"), rights::right("业务确认", "发送短信"),
    rights::right("业务确认", "打印"), rights::right("设计样图", "设计完工"), rights::right("设计样图", "返回确认"),
    rights::right("设计样图", "发送短信"), rights::right("设计样图", "编辑图文"), rights::right("设计样图", "下载图文"),
    rights::right("设计样图", "修改单据"), rights::right("设计样图", "打印"), rights::right("加工制作", "制作员"),
    rights::right("加工制作", "使用材料"), rights::right("加工制作", "加工完工"), rights::right("加工制作", "返回确认"),
    rights::right("加工制作", "返回设计"), rights::right("加工制作", "发送短信"), rights::right("加工制作", "下载图文"),
    rights::right("加工制作", "修改单据"), rights::right("加工制作", "打印"), rights::right("送货安装", "送货安装派工"),
    rights::right("送货安装", "送货安装完工"), rights::right("送货安装", "返回确认"), rights::right("送货安装", "返回设计"),
    rights::right("送货安装", "返回加工"), rights::right("送货安装", "发送短信"), rights::right("送货安装", "修改单据"),
    rights::right("送货安装", "打印"), rights::right("业务结算", "结算收款"), rights::right("业务结算", "返回确认"),
    rights::right("业务结算", "返回设计"), rights::right("业务结算", "返回加工"), rights::right("业务结算", "返回送货安装"),
    rights::right("业务结算", "发送短信"), rights::right("业务结算", "修改单据"), rights::right("业务结算", "打印"),
    rights::right("业务结算", "导出"), rights::right("业务审核", "审核通过"), rights::right("业务审核", "修改提成奖惩"),
    rights::right("业务审核", "返回结算"), rights::right("业务审核", "发送短信"), rights::right("业务审核", "导出"),
    rights::right("业务查询", "反审核"), rights::right("业务查询", "发送短信"), rights::right("业务查询", "打印"),
    rights::right("业务查询", "导出"),
};

} // namespace

const QList<SoActionSpec> &SoActionTable()
{
    static const QList<SoActionSpec> table = makeSoActionTable();
    return table;
}

// All three keys count. Action 1 is Confirm for kind 0 and QuoteToOrder for kind 2, so the number
// alone is ambiguous, and a known action asked for from another window gives nullptr. The pointer
// leads into the static table and stays valid; callers must not delete it.
const SoActionSpec *FindSoAction(int kind, int action, const QString &window)
{
    for (const SoActionSpec &s : SoActionTable())
        if (s.kind == kind && s.action == action && s.window == window)
            return &s;
    return nullptr;
}

// Each element goes as text, numbers included. Kind 0, action 4, order 123 and operator 7 give
// "0", "0", "", "", "4", "123", "0", "7"; the positions carry the meaning, so the fillers must
// stay.
QJsonArray SoMoveHeader(int kind, int action, qint64 id, int operatorId)
{
    return xh::transport::textArray({QString::number(kind), QStringLiteral("0"), QString(), QString(), QString::number(action),
                                     QString::number(id), QStringLiteral("0"), QString::number(operatorId)});
}

// Sends one order per call under the signed-in operator's id. No right is tested here; that
// belongs before the call, with the right from the action's row.
QString SendSoMove(int kind, int action, qint64 id)
{
    const QJsonArray ArgArray1 = SoMoveHeader(kind, action, id, signIn().CurrentOperatorId);
    // The six change arrays are not built: they go as null.
    const QJsonArray ReplyArray = ShareDM1->ServerProxy().SO_EditBill(ArgArray1, std::nullopt, std::nullopt, std::nullopt,
                                                                      std::nullopt, std::nullopt, std::nullopt);
    return xh::transport::replyText(ReplyArray, 0);
}

// Flattens kOrderRights once into pairs of code and name; the window a right belongs to is not
// kept, which is why OrderRightWindow goes back to the array.
const QList<OrderRight> &OrderRightTable()
{
    static const QList<OrderRight> table = [] {
        QList<OrderRight> t;
        for (const rights::Code &c : kOrderRights)
            t << OrderRight{c.text(), rights::actionOf(c)};
        return t;
    }();
    return table;
}

QString OrderRightName(const QString &code)
{
    for (const OrderRight &r : OrderRightTable())
        if (r.code == code)
            return r.name;
    return {};
}

// The search needs the code, not the name: a name such as 返回确认 occurs under several windows and
// could not tell which one is meant.
QString OrderRightWindow(const QString &code)
{
    for (const rights::Code &c : kOrderRights)
        if (c.view() == code)
            return rights::placeOf(c);
    return {};
}

// Window and name are looked up separately by the same code; a code outside the list leaves both
// empty in the text.
QString OrderRefusal(const QString &code)
{
    return RightToAddText(OrderRightWindow(code), OrderRightName(code));
}

} // namespace xh::client
