// Who may send which call. The client tests a right before it sends; the server tests it
// again here, because every method is reachable by anyone who can reach the port. One table
// holds, for every bill call, the right codes of the windows that send it: method +
// module (or order kind) + bill kind + action → codes, the place in the permission groups
// where the right is granted and the action's caption for the refusal.
#pragma once

#include "common/rightcodes.h"
#include "core/callcontext.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <tuple>

namespace xh::server {

class Database;

// True when the session's operator holds the permission code: an administrator holds every
// right, anyone else through one of his permission groups (aa_staffauthority → xt_authoritydetail).
bool holdsRight(CallContext &ctx, Database &db, const QString &code);

// The refusal the client shows for a missing right: place is the path under 权限组
// ("基础数据->客户目录", "库存管理->出入库查询"), action the right's caption ("审核").
QString rightRefusalText(const QString &place, const QString &action);

// True when the restriction (a code of group 20, 其它) holds the session's operator: one of his
// permission groups holds it and he is no administrator (an administrator holds every right,
// and no restriction holds him).
bool heldByRestriction(CallContext &ctx, Database &db, rights::Code restriction);
// The refusal the client shows under a restriction: "…请联系管理员在权限组->其它->表格列配置中取消
// 【限制】权限！" (place "其它->表格列配置", action "限制").
QString restrictionRefusalText(const QString &place, const QString &action);
QString restrictionRefusalText(rights::Code restriction);

struct RightRule {
    QStringList codes; // any one of them passes; empty: no right needed
    QString place;
    QString action;
    // A restriction: an operator it does not hold passes as well (what the navigation page
    // opens for everyone its restriction does not hold).
    QString unlessRestricted = {};
};

// A rule of a menu group's window: any one of codes passes; a refusal names the place as
// "<group>-><place>" (as "采购管理->采购订单").
RightRule menuRightRule(const char *group, std::initializer_list<rights::Code> codes, const char *place, const char *action);
// The same for a window that is a permission group of its own (外协开单, 业务确认): a refusal
// names the window alone.
RightRule windowRightRule(std::initializer_list<rights::Code> codes, const char *window, const char *action);

// The rule of an action of windows (their functions in the catalogue of rights): the right of
// that action on any one of them passes; a refusal names the first one's place and the action
// ("仓库管理->出入库开单", "新增").
RightRule rightRule(std::initializer_list<rights::Function> windows, const char *action);

// Any module, kind or action: a rule registered with this value matches every one.
constexpr int AnyRightKey = -1;

// The actions of the generic bill methods as the table knows them. AA_EditBill: a new bill
// (save mode 1), a change of a saved bill (its header or lines), 审核 of the entry form or the
// editor (which saves what the form holds first: the window tests its 审核 right alone) and
// 审核 of a list (no line datasets, nothing changed). AA_NoPassDelBill: its own op codes (0
// 反审核, 1 删除, or a module's further ops).
namespace billaction {
constexpr int Add = 4;
constexpr int Modify = 5;
constexpr int Audit = 8;
constexpr int ListAudit = 108;
} // namespace billaction

// PR_Print: a request for a bill's data sets (a bill id other than 0) and the others (bill 0:
// a list print under its condition, or the designer's data of no bill).
namespace printaction {
constexpr int NoBill = 0;
constexpr int Bill = 1;
} // namespace printaction

class RightsTable {
public:
    // method: "AA_EditBill", "AA_NoPassDelBill", "SO_EditBill", ...; module: the bill module
    // (SO_EditBill: the order kind); kind: the bill kind; action: the method's action code.
    void add(const QString &method, int module, int kind, int action, RightRule rule)
    {
        rules_[{method, module, kind, action}] = std::move(rule);
    }
    // The print right of a print kind (PR_Print flag1/flag2; the kind AnyRightKey for every
    // kind of the module without a rule of its own): any of the codes of the windows that print
    // it. A bill kind's rule holds for the data sets of a bill (a request of bill 0 holds no
    // bill's data: the print-style designer's); a list print's (list) for every request.
    void addPrint(int flag1, int flag2, RightRule rule, bool list = false)
    {
        add(QStringLiteral("PR_Print"), flag1, flag2, list ? AnyRightKey : printaction::Bill, std::move(rule));
    }
    // The most specific rule: exact, then any action, then any kind, then both; nullptr none.
    const RightRule *find(const QString &method, int module, int kind, int action) const;

private:
    std::map<std::tuple<QString, int, int, int>, RightRule> rules_;
};

// Throws MethodError(403, the refusal) unless the operator holds one of the rule's codes.
void requireRight(CallContext &ctx, Database &db, const RightRule &rule);
// The same through the table; a call with no rule registered passes (the table says which
// calls need a right).
void requireRight(CallContext &ctx, Database &db, const RightsTable &table, const QString &method, int module, int kind,
                  int action);

} // namespace xh::server
