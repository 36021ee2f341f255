#include "order_stages.h"
#include "common/rightcodes.h"

#include "bills/billcode.h"
#include "bills/registries.h"
#include "core/database.h"
#include "order_commissions.h"
#include "order_production.h"
#include "order_scopes.h"
#include "order_settlement.h"
#include "storedfiles.h"


namespace xh::server::orderstages {

namespace {

enum class Target {
    Fixed,   // to the row's stage
    Forward, // to the next stage the order passes (forwardStage)
    Stay,    // the stage stays; the effect is the action
    Deleted, // the bill is gone
};

// What an action does besides its move, inside the call's transaction, after every check.
using ActionEffect = void (*)(BillContext &bc, const QStringList &header, const ChangeArrays &changes);

struct StageAction {
    int kind;              // SoBillKind: 0 business order, 2 quote
    int action;            // SoAction
    int from;              // the stage the action is valid from
    Target target;
    int to;                // Target::Fixed
    const char *caption;   // the action in refusals and in the operation log
    rights::Code right;    // the right tested; empty: none
    const char *place;     // where under 权限组 the right is granted (the sending window)
    const char *rightName; // the right's name in the permission catalogue
    ActionEffect effect = nullptr;
    bool takesChanges = false; // the header carries a SET list or the change arrays carry rows
};

constexpr const char *stageCaptions[] = {"业务确认", "设计样图", "加工制作", "送货安装", "业务结算", "业务审核", "业务结束"};

void deleteOrder(BillContext &bc, const QStringList &, const ChangeArrays &)
{
    const qint64 id = bc.billId;
    // The stored files of its pictures and documents go once the deletion is committed.
    const DataSet files = bc.db.query(QStringLiteral("select filename from ss_docdetail where serviceid=?1"), {id});
    for (const QVariantList &row : files.rows)
        if (validStoredName(row.value(0).toString()))
            bc.filesToRemove << storedPath(bc.call, row.value(0).toString());
    for (const char *table : {"ss_docdetail", "ss_staffdetail", "ss_goodsdetail", "ss_servicedetail"})
        bc.db.exec(QStringLiteral("delete from %1 where serviceid=?1").arg(QLatin1String(table)), {id});
    bc.db.exec(QStringLiteral("delete from ac_dispatchdetail where referbilltype=0 and referbillid=?1"), {id});
    bc.db.exec(QStringLiteral("delete from ss_service where serviceid=?1"), {id});
}

// 审核人 and 审核日期 of an ended order.
void stampAuditor(BillContext &bc, const QStringList &, const ChangeArrays &)
{
    bc.db.exec(QStringLiteral("update ss_service set empid=?1, empdate=?2 where serviceid=?3"),
               {bc.call.session.operatorId, bc.call.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), bc.billId});
}

void clearAuditor(BillContext &bc, const QStringList &, const ChangeArrays &)
{
    bc.db.exec(QStringLiteral("update ss_service set empid=null, empdate=null where serviceid=?1"), {bc.billId});
}

// 结算收款: the settlement posted, then the commission lines of the staff's formulas made for
// the audit (order_commissions.h).
void settleAndReckonCommissions(BillContext &bc, const QStringList &header, const ChangeArrays &changes)
{
    settleOrder(bc, header, changes);
    makeCommissions(bc);
}

// 返回结算: the settlement reversed, the commission lines the server made and no one changed
// taken back with it.
void reverseSettlementAndCommissions(BillContext &bc, const QStringList &header, const ChangeArrays &changes)
{
    reverseSettlement(bc, header, changes);
    takeBackCommissions(bc);
}

// The header columns a quote hands to the business order made of it, and the line columns.
constexpr const char *quoteHeaderColumns =
    "servicetypeid,customerid,linkman,phone,adr,chargetypeid,ex_adr,ex_orderdate,is_adr,is_orderdate,sourceid,priorityid,"
    "departmentid,salesmanid,remark,totalqty,totalamt,examt,otheramt,discamt,factamt,payamt2,taxamt,othercostamt,b_design,b_work,"
    "b_ex_is";
constexpr const char *quoteLineColumns =
    "goodsid,content,width,height,number,qty,price,amt,designid,myprocess,remark,costprice,providerid,outprice,calctype,acreage,"
    "textureheight,ck_condition,bd_condition,installcostprice,texture,dispatch_ds,dispatch_wk,dispatch_ex,dispatch_is";

// 转确认: a business order in 业务确认 made of the quote, its header and its lines, written
// by the operator who confirms, numbered in the orders' series; the quote records who
// confirmed it and when. Its move to 已确认 follows in the same transaction.
void quoteToOrder(BillContext &bc, const QStringList &, const ChangeArrays &)
{
    const QString now = bc.call.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const qint64 me = bc.call.session.operatorId;
    const QString code = takeBillCode(bc.db, 7, bc.call.now().date(), bc.call.session.departmentId);
    const QString header = QString::fromLatin1(quoteHeaderColumns);
    bc.db.exec(QStringLiteral("insert into ss_service (billcode, billstate, billdate, opid, %1) select ?1, 0, ?2, ?3, %1 from ss_quote "
                              "where quoteid=?4")
                   .arg(header),
               {code, now, me, bc.billId});
    const qint64 serviceId = bc.db.lastInsertId();
    const QString lines = QString::fromLatin1(quoteLineColumns);
    bc.db.exec(QStringLiteral("insert into ss_servicedetail (serviceid, %1) select ?1, %1 from ss_quotedetail where quoteid=?2 "
                              "order by quotedetailid")
                   .arg(lines),
               {serviceId, bc.billId});
    bc.db.exec(QStringLiteral("update ss_quote set empid=?1, empdate=?2 where quoteid=?3"), {me, now, bc.billId});
    writeOpLog(bc.db, 3, serviceId, me, bc.call.now(), QStringLiteral("报价单转确认：%1，生成%2").arg(billCodeOf(bc), code));
}

void deleteQuote(BillContext &bc, const QStringList &, const ChangeArrays &)
{
    bc.db.exec(QStringLiteral("delete from ss_quotedetail where quoteid=?1"), {bc.billId});
    bc.db.exec(QStringLiteral("delete from ss_quote where quoteid=?1"), {bc.billId});
}

// Every action of the stage windows, the order query and the quote query. Actions whose
// effects are not built yet have no row: SO_EditBill refuses them as unknown.
const StageAction stageActions[] = {
    {0, 1, 0, Target::Forward, 0, "确认", rights::right("业务确认", "确认通过"), "业务确认", "确认通过"},
    {0, 2, 0, Target::Deleted, 0, "删除", rights::right("业务确认", "删除"), "业务确认", "删除", deleteOrder},
    {0, 4, 1, Target::Forward, 0, "设计完工", rights::right("设计样图", "设计完工"), "设计样图", "设计完工"},
    {0, 18, 1, Target::Fixed, 0, "返回业务确认", rights::right("设计样图", "返回确认"), "设计样图", "返回确认"},
    {0, 6, 2, Target::Forward, 0, "加工制作完工", rights::right("加工制作", "加工完工"), "加工制作", "加工完工"},
    {0, 19, 2, Target::Fixed, 0, "返回业务确认", rights::right("加工制作", "返回确认"), "加工制作", "返回确认"},
    {0, 106, 2, Target::Fixed, 1, "返回设计样图", rights::right("加工制作", "返回设计"), "加工制作", "返回设计"},
    {0, 7, 2, Target::Stay, 0, "使用材料", rights::right("加工制作", "使用材料"), "加工制作", "使用材料", orderproduction::saveMaterials, true},
    {0, 25, 2, Target::Stay, 0, "制作员", rights::right("加工制作", "制作员"), "加工制作", "制作员", orderproduction::saveProductionStaff, true},
    // The window sends it without a right of its own; the stock-out is made from the materials,
    // so it asks for the right that records them.
    {0, 107, 2, Target::Stay, 0, "生成出库单", rights::right("加工制作", "使用材料"), "加工制作", "使用材料", orderproduction::makeStockOut},
    {0, 11, 3, Target::Stay, 0, "送货安装派工", rights::right("送货安装", "送货安装派工"), "送货安装", "送货安装派工", saveDispatch, true},
    {0, 13, 3, Target::Fixed, 4, "送货安装完工", rights::right("送货安装", "送货安装完工"), "送货安装", "送货安装完工"},
    {0, 21, 3, Target::Fixed, 0, "返回业务确认", rights::right("送货安装", "返回确认"), "送货安装", "返回确认"},
    {0, 105, 3, Target::Fixed, 1, "返回设计样图", rights::right("送货安装", "返回设计"), "送货安装", "返回设计"},
    {0, 104, 3, Target::Fixed, 2, "返回加工制作", rights::right("送货安装", "返回加工"), "送货安装", "返回加工"},
    {0, 22, 4, Target::Fixed, 0, "返回业务确认", rights::right("业务结算", "返回确认"), "业务结算", "返回确认"},
    {0, 101, 4, Target::Fixed, 1, "返回设计样图", rights::right("业务结算", "返回设计"), "业务结算", "返回设计"},
    {0, 102, 4, Target::Fixed, 2, "返回加工制作", rights::right("业务结算", "返回加工"), "业务结算", "返回加工"},
    {0, 103, 4, Target::Fixed, 3, "返回送货安装", rights::right("业务结算", "返回送货安装"), "业务结算", "返回送货安装"},
    {0, 14, 4, Target::Fixed, 5, "结算收款", rights::right("业务结算", "结算收款"), "业务结算", "结算收款", settleAndReckonCommissions, true},
    {0, 23, 5, Target::Fixed, 6, "审核通过", rights::right("业务审核", "审核通过"), "业务审核", "审核通过", stampAuditor},
    // The settlement's postings and its receipt reversed, the server's commission lines taken back.
    {0, 24, 5, Target::Fixed, 4, "返回结算", rights::right("业务审核", "返回结算"), "业务审核", "返回结算", reverseSettlementAndCommissions},
    {0, 17, 6, Target::Fixed, 5, "反审核", rights::right("业务查询", "反审核"), "业务查询", "反审核", clearAuditor},
    // A quote is turned into an order or deleted only while it waits (待确认): a confirmed
    // quote stays, the source of its order.
    {2, 1, 0, Target::Fixed, 1, "转确认", rights::right("报价查询", "转确认"), "报价查询", "转确认", quoteToOrder},
    {2, 2, 0, Target::Deleted, 0, "删除", rights::right("报价查询", "删除"), "报价查询", "删除", deleteQuote},
};

const StageAction *findAction(int kind, int action)
{
    for (const StageAction &a : stageActions)
        if (a.kind == kind && a.action == action)
            return &a;
    return nullptr;
}

QString stateName(const BillContext &bc, int state)
{
    if (bc.kind.headerTable == QLatin1String("ss_quote"))
        return state == 0 ? QStringLiteral("待确认") : state == 1 ? QStringLiteral("已确认") : QString::number(state);
    const QString name = stageName(state);
    return name.isEmpty() ? QString::number(state) : name;
}

} // namespace

QString stageName(int billstate)
{
    return billstate >= 0 && billstate < int(std::size(stageCaptions)) ? QString::fromUtf8(stageCaptions[billstate]) : QString();
}

int forwardStage(Database &db, qint64 serviceId, int from)
{
    const DataSet ds = db.query(QStringLiteral("select b_design, b_work, b_ex_is from ss_service where serviceid=?1"), {serviceId});
    for (int stage = std::max(from + 1, 1); stage <= 3; ++stage)
        if (ds.rows.value(0).value(stage - 1).toLongLong() != 0)
            return stage;
    return 4;
}

int performAction(BillContext &bc, int soKind, int action, const QStringList &header, const ChangeArrays &changes)
{
    const StageAction *a = findAction(soKind, action);
    if (!a)
        throw MethodError(400, QStringLiteral("服务器尚未提供此操作：%1").arg(action));
    const QString code = billCodeOf(bc);
    auto log = [&](const QString &text) {
        writeOpLog(bc.db, bc.kind.logFlag, bc.billId, bc.call.session.operatorId, bc.call.now(), text);
    };
    if (a->effect)
        a->effect(bc, header, changes);
    int stage = -1;
    switch (a->target) {
    case Target::Deleted:
        log(QStringLiteral("删除单据：%1").arg(code));
        return -1;
    case Target::Stay:
        log(QStringLiteral("%1：%2").arg(QString::fromUtf8(a->caption), code));
        return billState(bc);
    case Target::Fixed:
        stage = a->to;
        break;
    case Target::Forward:
        stage = forwardStage(bc.db, bc.billId, a->from);
        break;
    }
    bc.db.exec(QStringLiteral("update %1 set %2=?1 where %3=?2").arg(bc.kind.headerTable, bc.kind.stateColumn, bc.kind.headerKey),
               {stage, bc.billId});
    log(QStringLiteral("%1：%2，转入%3").arg(QString::fromUtf8(a->caption), code, stateName(bc, stage)));
    return stage;
}

void runMove(BillContext &bc, int soKind, int action, const QStringList &header, const ChangeArrays &changes)
{
    const StageAction *a = findAction(soKind, action);
    if (!a)
        throw MethodError(400, QStringLiteral("服务器尚未提供此操作：%1").arg(action));
    if (!a->takesChanges
        && (header.value(1).trimmed() != QLatin1String("0") || !header.value(2).trimmed().isEmpty() || !header.value(3).trimmed().isEmpty()
            || !changes.empty()))
        throw MethodError(400, QStringLiteral("%1不修改单据内容，请求中不能带修改内容！").arg(QString::fromUtf8(a->caption)));
    requireRight(bc.call, bc.db, bc.call.registries.rights, QStringLiteral("SO_EditBill"), soKind, AnyRightKey, action);
    const bool visible = soKind == 2 ? quoteVisible(bc.db, bc.billId) : orderVisible(bc.db, bc.billId);
    if (!visible)
        throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(bc.kind.name));
    const int state = billState(bc);
    if (state != a->from)
        throw MethodError(409, QStringLiteral("%1不在%2中，不能%3！").arg(bc.kind.name, stateName(bc, a->from), QString::fromUtf8(a->caption)));
    performAction(bc, soKind, action, header, changes);
}

void registerOrderStages(Registries &r)
{
    // The receipts of settlements are made and audited by the server; the receipt and payment
    // kinds (charge_kinds.cpp) keep ac_charge and its lines to their own saves.
    for (const StageAction &a : stageActions) {
        const int kind = a.kind;
        const int action = a.action;
        r.bills.addSoAction(kind, action, [kind, action](BillContext &bc, const QStringList &h, const ChangeArrays &c) {
            runMove(bc, kind, action, h, c);
        });
        if (!a.right.empty())
            r.rights.add(QStringLiteral("SO_EditBill"), kind, AnyRightKey, action, windowRightRule({a.right}, a.place, a.rightName));
    }
}

} // namespace xh::server::orderstages
