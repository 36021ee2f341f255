// The actions an order list sends (SO_EditBill with a SoAction), the rights each window
// tests before it sends them, and the texts of a refusal.
//
// Every stage move is one request per order: the header "0" | "0" | "" | "" | action |
// serviceid | "0" | operator and no change arrays (they go as JSON null); the reply's
// element 0 is the server's error text, empty on success. The server checks the stage and
// the right again and picks the order's next stage itself.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>

namespace xh::client {

// Element 0 of the header: whose bill the action is for.
namespace SoKind {
inline constexpr int Order = 0; // ss_service
inline constexpr int Quote = 2; // ss_quote
} // namespace SoKind

// Element 4 of the header. Grouped by meaning: forward moves, returns, detail saves, others.
namespace SoAction {
inline constexpr int Confirm = 1;                  // 通过 (业务确认 → first stage the order passes)
inline constexpr int Delete = 2;                   // 删除 (业务确认)
inline constexpr int DesignDone = 4;               // 设计完工
inline constexpr int ProductionDone = 6;           // 加工制作完工
inline constexpr int SaveMaterials = 7;            // 使用材料 (no move)
inline constexpr int SaveDispatch = 11;            // 送货安装派工 (no move)
inline constexpr int DeliveryDone = 13;            // 送货安装完工
inline constexpr int Settle = 14;                  // 结算收款, 批量结算收款
inline constexpr int Unaudit = 17;                 // 反审核 (业务结束 → 业务审核)
inline constexpr int DesignToConfirmation = 18;    // 返回业务确认 from 设计样图
inline constexpr int ProductionToConfirmation = 19;
inline constexpr int DeliveryToConfirmation = 21;
inline constexpr int SettlementToConfirmation = 22;
inline constexpr int AuditPassed = 23;             // 审核通过 → 业务结束
inline constexpr int AuditToSettlement = 24;       // 返回结算
inline constexpr int SaveProductionStaff = 25;     // 制作员, 批量添加制作员 (no move)
inline constexpr int SettlementToDesign = 101;
inline constexpr int SettlementToProduction = 102;
inline constexpr int SettlementToDelivery = 103;
inline constexpr int DeliveryToProduction = 104;
inline constexpr int DeliveryToDesign = 105;
inline constexpr int ProductionToDesign = 106;
inline constexpr int MakeStockOut = 107;           // 生成出库单 (no move)
inline constexpr int QuoteToOrder = 1;             // 转确认 (kind 2)
inline constexpr int QuoteDelete = 2;              // 删除 (kind 2)
} // namespace SoAction

// One action as the windows send it.
struct SoActionSpec {
    int kind = SoKind::Order;
    int action = 0;
    QString window;  // caption of the window that sends it ("业务确认")
    QString control; // caption of its control ("通过")
    QString right;   // the right tested before it is sent; empty: none
    bool move = true; // header of a move, no change arrays
    bool rowStays = false; // the row stays in the window after success (detail saves, 生成出库单)
};

// Every action of the stage windows, the order query and the quote query.
const QList<SoActionSpec> &SoActionTable();
// The action of the kind sent from the window; nullptr when that window sends none such.
const SoActionSpec *FindSoAction(int kind, int action, const QString &window);

// The header of a move: kind | "0" | "" | "" | action | id | "0" | operator.
QJsonArray SoMoveHeader(int kind, int action, qint64 id, int operatorId);

// Sends the move and gives the server's error text ("" on success). A failed call raises
// (xh::transport::CallError) for the batch loop to report.
QString SendSoMove(int kind, int action, qint64 id);

// --- Rights -------------------------------------------------------------------------------

// A right of the order windows: its code and its name in the permission catalogue.
struct OrderRight {
    QString code; // 业务确认's 确认通过
    QString name; // "确认通过"
};
// The rights the stage windows, the order query and the quote query test (groups 03, 05 to 11).
const QList<OrderRight> &OrderRightTable();
// The catalogue name of a right of that table; empty for another code.
QString OrderRightName(const QString &code);
// The caption of the window whose group a right of that table belongs to (业务确认's 确认通过 →
// "业务确认"); empty for another code.
QString OrderRightWindow(const QString &code);
// What a refused control shows: "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在
// 权限组->" + window + "中添加【" + name + "】权限！", for a right of the table.
QString OrderRefusal(const QString &code);

} // namespace xh::client
