// Business orders (SO_EditBill kind 0, ss_service with its lines ss_servicedetail) and
// quotes (kind 2, ss_quote with ss_quotedetail), saved through the bill machinery
// (bill_saves.h) as every kind is; what is theirs is declared here.
//
// Action 0 saves: header operation "1" inserts a new bill from a column and a value list
// (the server numbers it, series 7 "YW" for orders and 9 "BJ" for quotes, unless the client
// gave a code no other bill holds; it puts it in billstate 0 and makes the session's operator
// its writer); "2" applies a SET list to a saved bill and "0" leaves the header as it is; the
// line changes follow in both cases, without a change of stage. Action 1 of an order (确认,
// 通过) saves the same way and then moves the order out of 业务确认 into the first stage it
// passes: 设计样图 when b_design is set, else 加工制作 when b_work is, else 送货安装 when b_ex_is
// is, else 业务结算.
//
// Header lists and line statements carry only the kind's typed columns, each one literal, an id
// naming a row that is there; each line's area and amount are what its calculation type makes
// of its figures (LineAmounts::Sized, exactly); 总数量 and 项目金额 are the lines' sums and 实际
// 金额 项目金额 with the fees less the discount, whatever the request says; 预收金额 is never
// above it. An order is changed only before 业务审核 (stage 5), a quote only while it waits for
// confirmation (billstate 0). Every refusal leaves everything as it was and answers id 0. The
// four tables are written by these saves only: the generic row writes refuse them.
#include "order_kinds.h"
#include "common/rightcodes.h"

#include "bill_saves.h"
#include "bills/billcolumns.h"
#include "bills/registries.h"
#include "core/database.h"
#include "masterdata.h"
#include "order_scopes.h"
#include "order_stages.h"

#include <algorithm>

namespace xh::server::orderkinds {

using columns::col;
using columns::ref;
using K = ValueKind;

// What an entry form or an editor may write into a header; billstate, the print counters and
// the key are the server's; the totals are worked out from the lines.
TypedColumns headerColumns()
{
    return {col("billdate", K::Date),
            col("billcode", K::Text),
            col("opid", K::Id),
            ref("servicetypeid", "aa_servicetype", "servicetypeid", "业务类别"),
            ref("customerid", "aa_company", "companyid", "客户"),
            col("linkman", K::Text),
            col("phone", K::Text),
            col("adr", K::Text),
            ref("chargetypeid", "aa_chargetype", "chargetypeid", "结算方式"),
            col("ex_adr", K::Text),
            col("ex_orderdate", K::Date),
            col("is_adr", K::Text),
            col("is_orderdate", K::Date),
            ref("sourceid", "aa_source", "sourceid", "单据来源"),
            ref("priorityid", "aa_priority", "priorityid", "优先级"),
            ref("departmentid", "aa_department", "departmentid", "业务部门"),
            ref("salesmanid", "aa_staff", "staffid", "业务员"),
            col("remark", K::Text),
            col("totalqty", K::Number),
            col("totalamt", K::Number),
            col("examt", K::NonNegative),
            col("otheramt", K::NonNegative),
            col("discamt", K::NonNegative),
            col("factamt", K::Number),
            col("payamt2", K::NonNegative),
            col("taxamt", K::NonNegative),
            col("othercostamt", K::NonNegative),
            col("b_design", K::Flag),
            col("b_work", K::Flag),
            col("b_ex_is", K::Flag)};
}

// A line's quantity and amount may be negative (a returned piece lowers the bill's totals);
// its sizes, prices and costs may not.
TypedColumns lineColumns(bool order)
{
    TypedColumns c = {ref("goodsid", "aa_goods", "goodsid", "项目"),
                      col("content", K::Text),
                      col("width", K::NonNegative),
                      col("height", K::NonNegative),
                      col("number", K::NonNegative),
                      col("qty", K::Number),
                      col("price", K::NonNegative),
                      col("amt", K::Number),
                      ref("designid", "aa_staff", "staffid", "设计员"),
                      col("myprocess", K::Flag),
                      col("remark", K::Text),
                      col("costprice", K::NonNegative),
                      ref("providerid", "aa_company", "companyid", "外协单位"),
                      col("outprice", K::NonNegative),
                      col("calctype", K::Code),
                      col("acreage", K::NonNegative),
                      col("textureheight", K::Text),
                      col("ck_condition", K::Text),
                      col("bd_condition", K::Text),
                      col("installcostprice", K::NonNegative),
                      col("texture", K::Text),
                      col("dispatch_ds", K::Flag),
                      col("dispatch_wk", K::Flag),
                      col("dispatch_ex", K::Flag),
                      col("dispatch_is", K::Flag)};
    if (order)
        c << ref("expresserid", "aa_staff", "staffid", "送货员") << ref("installerid", "aa_staff", "staffid", "安装员");
    return c;
}

// Orders are changed before 业务审核 only.
constexpr int firstLockedStage = 5;

// The editor's right by the stage the order is in: the window of that stage opens it.
struct EditorRight {
    rights::Code code;
    const char *place;
};
constexpr EditorRight editorRights[firstLockedStage] = {
    {rights::right("业务确认", "修改单据"), "业务确认"}, {rights::right("设计样图", "修改单据"), "设计样图"}, {rights::right("加工制作", "修改单据"), "加工制作"}, {rights::right("送货安装", "修改单据"), "送货安装"}, {rights::right("业务结算", "修改单据"), "业务结算"},
};

// The rights the windows that send each save test. An editor's save of an order needs the
// right of the stage window the order is in (stage < firstLockedStage).
void requireRights(bool quote, CallContext &ctx, Database &db, int op, int action, int stage)
{
    RightRule rule;
    if (quote)
        rule = op == 1 ? windowRightRule({rights::right("报价开单", "新增")}, "报价开单", "新增") : windowRightRule({rights::right("报价查询", "修改")}, "报价查询", "修改");
    else if (op == 1)
        rule = windowRightRule({action == 1 ? rights::right("业务开单", "确认") : rights::right("业务开单", "新增")}, "业务开单", "新增");
    else if (action == 1)
        rule = windowRightRule({rights::right("业务确认", "确认通过")}, "业务确认", "确认通过");
    else {
        const EditorRight &r = editorRights[std::clamp(stage, 0, firstLockedStage - 1)];
        rule = windowRightRule({r.code}, r.place, "修改单据");
    }
    requireRight(ctx, db, rule);
}

// A saved order is changed before 业务审核, a quote while it waits for confirmation.
void requireChangeable(BillContext &bc, bool quote)
{
    const int state = billState(bc);
    if (quote && state != 0)
        throw MethodError(409, QStringLiteral("报价单已确认，不能修改！"));
    if (!quote && state >= firstLockedStage)
        throw MethodError(409, QStringLiteral("业务单已进入%1，不能修改！").arg(orderstages::stageName(state)));
}

// 实际金额 is 项目金额 with the fees less the discount, exactly, a stored value below the bound of
// one as every figure it is made of (refused at the save otherwise); 预收金额 is never above it.
void settlePayable(BillContext &bc)
{
    const QString units = QStringLiteral("cast(round(coalesce(%1, 0) * 10000) as integer)");
    const qint64 fact = bc.db.scalar(QStringLiteral("select %2 + %3 + %4 - %5 from %1 where %6=?1")
                                         .arg(bc.kind.headerTable, units.arg(QLatin1String("totalamt")), units.arg(QLatin1String("otheramt")),
                                              units.arg(QLatin1String("examt")), units.arg(QLatin1String("discamt")), bc.kind.headerKey),
                                     {bc.billId})
                            .toLongLong();
    if (!Money::fromUnits(fact).inRange())
        throw ruleRefusal(QStringLiteral("实际金额超出范围（绝对值须小于%1）！").arg(Money::kBound));
    bc.db.exec(QStringLiteral("update %1 set factamt = ?2 where %2=?1").arg(bc.kind.headerTable, bc.kind.headerKey),
               {bc.billId, Money::fromUnits(fact).stored()});
    if (bc.db.scalar(QStringLiteral("select %2 > %3 from %1 where %4=?1")
                         .arg(bc.kind.headerTable, units.arg(QLatin1String("payamt2")), units.arg(QLatin1String("factamt")), bc.kind.headerKey),
                     {bc.billId})
            .toInt()
        != 0)
        throw MethodError(400, QStringLiteral("预收金额不能大于实际金额，请修改预收金额！"));
}

// The writer of a saved bill stays: an editor sends him back unchanged or not at all. The SET
// list without him.
QString withoutWriter(BillContext &bc, const QString &set)
{
    QStringList kept;
    for (const QString &item : splitList(set)) {
        if (item.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("opid"), Qt::CaseInsensitive) != 0) {
            kept << item;
            continue;
        }
        const QVariant sent = typedLiteral(col("opid", K::Id), item.section(QLatin1Char('='), 1));
        const QVariant stored = bc.db.scalar(QStringLiteral("select opid from %1 where %2=?1").arg(bc.kind.headerTable, bc.kind.headerKey), {bc.billId});
        if (sent.isNull() || stored.isNull() || sent.toLongLong() != stored.toLongLong())
            throw MethodError(400, QStringLiteral("开单人不能修改！"));
    }
    return kept.join(QLatin1Char(','));
}

void save(bool quote, BillContext &bc, const QStringList &h, const ChangeArrays &changes, int action)
{
    CallContext &ctx = bc.call;
    Database &db = bc.db;
    const BillKind &kind = bc.kind;
    const int op = int(intAt(h, 1, QStringLiteral("表头操作")));
    const qint64 givenId = h.value(5).trimmed().toLongLong();
    if (op < 0 || op > 2)
        throw MethodError(400, QStringLiteral("不支持的表头操作：%1").arg(op));
    if (op == 1 && givenId != 0)
        throw MethodError(400, QStringLiteral("新增的%1不能指定单据ID：%2").arg(kind.name).arg(givenId));

    QString set = h.value(3);
    if (op == 1) {
        requireRights(quote, ctx, db, op, action, 0);
    } else {
        bc.billId = givenId;
        const int state = billState(bc);
        if (!(quote ? quoteVisible(db, bc.billId) : orderVisible(db, bc.billId)))
            throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(kind.name));
        requireChangeable(bc, quote);
        if (action == 1 && state != 0)
            throw MethodError(409, QStringLiteral("业务单不在业务确认中，不能确认！"));
        requireRights(quote, ctx, db, op, action, state);
        if (op == 2)
            set = withoutWriter(bc, set);
    }
    // An editor whose only change was the writer it sent back changes nothing of the header.
    saveBill(bc, op == 2 && set.trimmed().isEmpty() ? 0 : op, h.value(2), set, changes);
    // 业务确认 -> the first stage the order passes.
    if (action == 1)
        orderstages::performAction(bc, 0, 1, h, changes);
}

BillKind billKind(bool quote)
{
    BillKind k;
    k.name = quote ? QStringLiteral("报价单") : QStringLiteral("业务单");
    k.headerTable = quote ? QStringLiteral("ss_quote") : QStringLiteral("ss_service");
    k.headerKey = quote ? QStringLiteral("quoteid") : QStringLiteral("serviceid");
    DetailSlot lines{quote ? QStringLiteral("ss_quotedetail") : QStringLiteral("ss_servicedetail"),
                     quote ? QStringLiteral("quotedetailid") : QStringLiteral("servicedetailid"), k.headerKey};
    lines.columns = lineColumns(!quote);
    lines.amounts = LineAmounts::Sized;
    lines.caption = k.name + QStringLiteral("明细");
    k.details = {lines};
    k.headerColumns = headerColumns();
    k.lineSums = {{QStringLiteral("totalqty"), QStringLiteral("qty"), QStringLiteral("总数量")},
                  {QStringLiteral("totalamt"), QStringLiteral("amt"), QStringLiteral("项目金额")}};
    k.afterTotals = settlePayable;
    k.beforeChange = [quote](BillContext &bc) { requireChangeable(bc, quote); };
    k.codeSeries = quote ? 9 : 7;
    k.logFlag = quote ? 10 : 3;
    k.refusalAnswersZero = true;
    k.tablesKeptBySaves = true;
    k.departmentOfWriter = true;
    return k;
}

} // namespace xh::server::orderkinds

namespace xh::server {

void registerOrderKinds(Registries &r)
{
    using namespace orderkinds;
    r.bills.addSoBill(0, billKind(false));
    r.bills.addSoBill(2, billKind(true));
    orderstages::registerOrderStages(r);
    r.bills.addSoAction(0, 0, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) { save(false, bc, h, c, 0); });
    // 确认 saves and confirms from the entry form and the editor; the confirmation window sends
    // it as a move, with nothing to save.
    r.bills.addSoAction(0, 1, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) {
        if (h.value(1).trimmed() == QLatin1String("0") && c.empty())
            orderstages::runMove(bc, 0, 1, h, c);
        else
            save(false, bc, h, c, 1);
    });
    r.bills.addSoAction(2, 0, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) { save(true, bc, h, c, 0); });
    registerOrderPrints(r);
}

} // namespace xh::server
