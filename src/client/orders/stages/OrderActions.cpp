#include "client/orders/stages/OrderActions.h"

#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include "platform/transport/ServerProxy.h"

#include <QHash>

namespace xh::client {

namespace {

// What happens to the order's row after the server accepted the action.
enum class AfterAction { Leaves, Stays };

SoActionSpec orderAction(int action, const char *window, const char *control, const char *right, bool move,
                         AfterAction after)
{
    return SoActionSpec{SoKind::Order, action, QString::fromUtf8(window), QString::fromUtf8(control),
                        QString::fromLatin1(right), move, after == AfterAction::Stays};
}

QList<SoActionSpec> makeSoActionTable()
{
    using namespace SoAction;
    constexpr bool Move = true;
    constexpr bool Save = false; // sends a SET list or detail changes with it
    constexpr AfterAction Leaves = AfterAction::Leaves;
    constexpr AfterAction Stays = AfterAction::Stays;
    return {
        orderAction(Confirm, "业务确认", "通过", "0500105", Move, Leaves),
        orderAction(Delete, "业务确认", "删除", "0500106", Move, Leaves),
        orderAction(DesignDone, "设计样图", "设计完工", "0600104", Move, Leaves),
        orderAction(DesignToConfirmation, "设计样图", "返回业务确认", "0600105", Move, Leaves),
        orderAction(ProductionDone, "加工制作", "加工制作完工", "0700106", Move, Leaves),
        orderAction(ProductionToConfirmation, "加工制作", "返回业务确认", "0700107", Move, Leaves),
        orderAction(ProductionToDesign, "加工制作", "返回设计样图", "0700108", Move, Leaves),
        orderAction(MakeStockOut, "加工制作", "生成出库单", "", Move, Stays),
        orderAction(SaveMaterials, "加工制作", "使用材料", "0700105", Save, Stays),
        orderAction(SaveProductionStaff, "加工制作", "制作员", "0700104", Save, Stays),
        orderAction(DeliveryDone, "送货安装", "送货安装完工", "0800105", Move, Leaves),
        orderAction(DeliveryToConfirmation, "送货安装", "返回业务确认", "0800106", Move, Leaves),
        orderAction(DeliveryToDesign, "送货安装", "返回设计样图", "0800107", Move, Leaves),
        orderAction(DeliveryToProduction, "送货安装", "返回加工制作", "0800108", Move, Leaves),
        orderAction(SaveDispatch, "送货安装", "送货安装派工", "0800104", Save, Stays),
        orderAction(Settle, "业务结算", "结算收款", "0900104", Save, Leaves),
        orderAction(SettlementToConfirmation, "业务结算", "返回业务确认", "0900105", Move, Leaves),
        orderAction(SettlementToDesign, "业务结算", "返回设计样图", "0900106", Move, Leaves),
        orderAction(SettlementToProduction, "业务结算", "返回加工制作", "0900107", Move, Leaves),
        orderAction(SettlementToDelivery, "业务结算", "返回送货安装", "0900108", Move, Leaves),
        orderAction(AuditPassed, "业务审核", "审核通过", "1000104", Move, Leaves),
        orderAction(AuditToSettlement, "业务审核", "返回结算", "1000106", Move, Leaves),
        // The order query reads an unaudited row again instead of taking it out.
        orderAction(Unaudit, "业务查询", "反审核", "1100104", Move, Stays),
        SoActionSpec{SoKind::Quote, QuoteToOrder, QStringLiteral("报价查询"), QStringLiteral("转确认"),
                     QStringLiteral("0300105"), Move, true},
        SoActionSpec{SoKind::Quote, QuoteDelete, QStringLiteral("报价查询"), QStringLiteral("删除"),
                     QStringLiteral("0300106"), Move, false},
    };
}

struct OrderRightRow {
    const char *code;
    const char *name;
};

const OrderRightRow kOrderRightRows[] = {
    {"0300104", "修改"},         {"0300105", "转确认"},       {"0300106", "删除"},         {"0300107", "导出"},
    {"0300108", "打印"},         {"0500104", "修改单据"},     {"0500105", "确认通过"},     {"0500106", "删除"},
    {"0500107", "发送短信"},     {"0500108", "打印"},         {"0600104", "设计完工"},     {"0600105", "返回确认"},
    {"0600106", "发送短信"},     {"0600107", "编辑图文"},     {"0600108", "下载图文"},     {"0600109", "修改单据"},
    {"0600110", "打印"},         {"0700104", "制作员"},       {"0700105", "使用材料"},     {"0700106", "加工完工"},
    {"0700107", "返回确认"},     {"0700108", "返回设计"},     {"0700109", "发送短信"},     {"0700110", "下载图文"},
    {"0700111", "修改单据"},     {"0700112", "打印"},         {"0800104", "送货安装派工"}, {"0800105", "送货安装完工"},
    {"0800106", "返回确认"},     {"0800107", "返回设计"},     {"0800108", "返回加工"},     {"0800109", "发送短信"},
    {"0800110", "修改单据"},     {"0800111", "打印"},         {"0900104", "结算收款"},     {"0900105", "返回确认"},
    {"0900106", "返回设计"},     {"0900107", "返回加工"},     {"0900108", "返回送货安装"}, {"0900109", "发送短信"},
    {"0900110", "修改单据"},     {"0900111", "打印"},         {"0900112", "导出"},         {"1000104", "审核通过"},
    {"1000105", "修改提成奖惩"}, {"1000106", "返回结算"},     {"1000107", "发送短信"},     {"1000108", "导出"},
    {"1100104", "反审核"},       {"1100105", "发送短信"},     {"1100106", "打印"},         {"1100107", "导出"},
};

} // namespace

const QList<SoActionSpec> &SoActionTable()
{
    static const QList<SoActionSpec> table = makeSoActionTable();
    return table;
}

const SoActionSpec *FindSoAction(int kind, int action, const QString &window)
{
    for (const SoActionSpec &s : SoActionTable())
        if (s.kind == kind && s.action == action && s.window == window)
            return &s;
    return nullptr;
}

QJsonArray SoMoveHeader(int kind, int action, qint64 id, int operatorId)
{
    return xh::transport::textArray({QString::number(kind), QStringLiteral("0"), QString(), QString(), QString::number(action),
                                     QString::number(id), QStringLiteral("0"), QString::number(operatorId)});
}

QString SendSoMove(int kind, int action, qint64 id)
{
    const QJsonArray ArgArray1 = SoMoveHeader(kind, action, id, signIn().CurrentOperatorId);
    // The six change arrays are not built: they go as null.
    const QJsonArray ReplyArray = ShareDM1->ServerProxy().SO_EditBill(ArgArray1, std::nullopt, std::nullopt, std::nullopt,
                                                                      std::nullopt, std::nullopt, std::nullopt);
    return xh::transport::replyText(ReplyArray, 0);
}

const QList<OrderRight> &OrderRightTable()
{
    static const QList<OrderRight> table = [] {
        QList<OrderRight> t;
        for (const OrderRightRow &r : kOrderRightRows)
            t << OrderRight{QString::fromLatin1(r.code), QString::fromUtf8(r.name)};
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

QString OrderRightWindow(const QString &code)
{
    static const QHash<QString, QString> windows = {
        {QStringLiteral("03"), QStringLiteral("报价查询")}, {QStringLiteral("05"), QStringLiteral("业务确认")},
        {QStringLiteral("06"), QStringLiteral("设计样图")}, {QStringLiteral("07"), QStringLiteral("加工制作")},
        {QStringLiteral("08"), QStringLiteral("送货安装")}, {QStringLiteral("09"), QStringLiteral("业务结算")},
        {QStringLiteral("10"), QStringLiteral("业务审核")}, {QStringLiteral("11"), QStringLiteral("业务查询")},
    };
    return windows.value(code.left(2));
}

QString OrderRefusal(const QString &code)
{
    return RightToAddText(OrderRightWindow(code), OrderRightName(code));
}

} // namespace xh::client
