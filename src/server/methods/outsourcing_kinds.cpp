// The outsourcing bill (SO_EditBill kind 1). The generic bill save writes its header and lines
// under the typed columns given here; the actions add what is theirs:
//
// - 0 save: header operation 1 a new bill (外协开单's 新增), 2 or 0 a change of a saved bill (the
//   editor of 外协查询, its 修改), only while it is not audited.
// - 1 audit: with a save (外协开单's 审核) the save first; alone (header operation 0, nothing to
//   save: 外协查询's 审核).
// - 2 unaudit (外协查询's 反审核), 5 delete (外协查询's 删除, only a bill not audited).
// - 3 确认收货 of an audited bill (the reminder of due receipts): state 2 收货, the receipt
//   date and who received it; 4 反收货 takes a received bill back to 1. Both under the right
//   收货 of 外协查询.
//
// The save rules (afterSave): an outsourcer that is one, at least one line, products that
// exist, a related business order the operator may see; 项目数量 and 项目金额 are the lines'
// sums whatever the request says; 本次现结 is never above 实际金额 and needs a settlement
// method that has an account (books/payment.h) and a date. 实际金额 is the operator's (he
// may type over it), never below 0.
//
// At audit the books post: a payable (ac_counteract billtype 1, chargetype 103) to the
// outsourcer of 实际金额, of which 本次现结 is settled at once by the cash leaving the
// settlement method's account; unaudit reverses both.
//
// Print data sets (PR_Print 4/0): the header, counting the print, and the lines of a bill the
// operator may see.
#include "outsourcing_kinds.h"
#include "common/rightcodes.h"

#include "bill_saves.h"
#include "kind_checks.h"
#include "bills/registries.h"
#include "books/payment.h"
#include "books/postingkind.h"
#include "core/database.h"
#include "order_scopes.h"

namespace xh::server {

namespace {

constexpr int outsourcingKind = 1;
constexpr int outsourcingLog = 11; // its own kind in the operation log (stocktaking keeps 4)

namespace action {
constexpr int Save = 0;
constexpr int Audit = 1;
constexpr int Unaudit = 2;
constexpr int Receive = 3;
constexpr int Unreceive = 4;
constexpr int Delete = 5;
} // namespace action

constexpr int Audited = 1;
constexpr int Received = 2;

using columns::col;

void checkBill(BillContext &bc)
{
    Database &db = bc.db;
    const qint64 id = bc.billId;
    const books::PostedHeader h = books::readBillHeader(
        db,
        QStringLiteral("select a.providerid, case when c.outflag <> 0 then c.companyid end as outsourcer, a.referbilltype, a.referbillid, "
                       "a.factamt, a.payamt, a.chargetypeid, a.chargedate "
                       "from ot_out a left join aa_company c on c.companyid = a.providerid where a.outid=?1"),
        id, QStringLiteral("外协单"));
    requireReference(h, "providerid", "outsourcer", QStringLiteral("外协厂商"), QStringLiteral("外协厂商"));
    if (h.id("referbilltype") != 0 || h.id("referbillid") != 0) {
        if (h.id("referbilltype") != 1 || !orderVisible(db, h.id("referbillid")))
            throw ruleRefusal(QStringLiteral("关联业务不存在，请重新选择！"));
    }
    requireLinesWithProducts(db, QStringLiteral("ot_outdetail"), QStringLiteral("outid"), QStringLiteral("outdetailid"), id);
    const Money fact = h.money("factamt");
    const Money paid = h.money("payamt");
    if (fact < Money())
        throw ruleRefusal(QStringLiteral("实际金额不能小于0！"));
    if (paid < Money())
        throw ruleRefusal(QStringLiteral("本次现结不能小于0！"));
    if (paid > fact)
        throw ruleRefusal(QStringLiteral("本次现结金额(%1)大于实际金额(%2)！").arg(paid.toString(), fact.toString()));
    books::settlementAccount(db, h.id("chargetypeid"), 0, paid);
    if (paid > Money() && h.value("chargedate").toString().isEmpty())
        throw ruleRefusal(QStringLiteral("结算日期不能为空！"));
}

// The outsourcer's payable of 实际金额, of which 本次现结 is settled at once by the cash paid
// from the settlement method's account.
const books::PostingKind &outsourcingPosting()
{
    static const books::PostingKind kind{
        QStringLiteral("外协单"), QStringLiteral("ot_out"), QStringLiteral("outid"),
        {QStringLiteral("providerid"), QStringLiteral("factamt"), QStringLiteral("payamt"), QStringLiteral("chargetypeid")},
        [](books::Posting &p, const books::PostedHeader &h) {
            const Money fact = h.money("factamt");
            qint64 item = 0;
            if (!fact.isZero())
                item = p.openItem({h.id("providerid"), int(books::Side::Payable), books::sourceOf(books::OpenItemSource::Outsourcing, books::Side::Payable), 0,
                                   fact, QString()});
            books::changeHands(p, {h.id("providerid"), int(books::Side::Payable), item, h.id("chargetypeid"), 0, h.money("payamt")});
        }};
    return kind;
}

BillKind outsourcingBill()
{
    using K = ValueKind;
    BillKind b;
    b.name = QStringLiteral("外协单");
    b.headerTable = QStringLiteral("ot_out");
    b.headerKey = QStringLiteral("outid");
    DetailSlot lines{QStringLiteral("ot_outdetail"), QStringLiteral("outdetailid"), QStringLiteral("outid")};
    // Sizes, counts, quantities and prices are not negative: a line takes from the outsourcer's
    // bill nothing it does not add to it.
    lines.columns = {col("goodsid", K::Id),      col("content", K::Text),       col("width", K::NonNegative),   col("height", K::NonNegative),
                     col("number", K::NonNegative), col("qty", K::NonNegative), col("price", K::NonNegative),   col("amt", K::NonNegative),
                     col("remark", K::Text),     col("calctype", K::Number),    col("acreage", K::Number),      col("textureheight", K::Text),
                     col("ck_condition", K::Text), col("bd_condition", K::Text), col("texture", K::Text)};
    lines.amounts = LineAmounts::Sized;
    b.details = {lines};
    // 项目数量 and 项目金额 are the lines'; 实际金额 is the operator's (he may type over it).
    b.lineSums = {{QStringLiteral("totalqty"), QStringLiteral("qty"), QStringLiteral("项目数量")},
                  {QStringLiteral("totalamt"), QStringLiteral("amt"), QStringLiteral("项目金额")}};
    b.codeSeries = 8;
    b.logFlag = outsourcingLog;
    b.refusalAnswersZero = false;
    b.tablesKeptBySaves = true;
    b.headerColumns = {col("servicetypeid", K::Id), col("billdate", K::Date),     col("providerid", K::Id),   col("opid", K::Id, true),
                       col("chargetypeid", K::Id),  col("chargedate", K::Date),   col("departmentid", K::Id), col("salesmanid", K::Id),
                       col("rv_orderdate", K::Date), col("remark", K::Text),      col("totalqty", K::Number), col("totalamt", K::Number),
                       col("examt", K::Number),     col("discamt", K::Number),    col("factamt", K::Number),  col("payamt", K::Number),
                       col("invoiceid", K::Id),     col("invoiceno", K::Text),    col("referbilltype", K::Id), col("referbillid", K::Id)};
    b.afterSave = checkBill;
    b.posting = books::postingOf(outsourcingPosting());
    return b;
}

bool carriesNothing(const QStringList &h, const ChangeArrays &changes)
{
    return h.value(1).trimmed() == QLatin1String("0") && h.value(2).trimmed().isEmpty() && h.value(3).trimmed().isEmpty() && changes.empty();
}

// A state action carries no change at all.
void requireMove(const QStringList &h, const ChangeArrays &changes, const QString &what)
{
    if (!carriesNothing(h, changes))
        throw MethodError(400, QStringLiteral("%1不修改单据内容，请求中不能带修改内容！").arg(what));
}

int headerOp(const QStringList &h)
{
    const qint64 op = intAt(h, 1, QStringLiteral("表头操作"));
    if (op < 0 || op > 2)
        throw MethodError(400, QStringLiteral("不支持的表头操作：%1").arg(op));
    return int(op);
}

void save(BillContext &bc, const QStringList &h, const ChangeArrays &changes, bool audit)
{
    const int op = headerOp(h);
    if (op == 1 && h.value(5).trimmed().toLongLong() != 0)
        throw MethodError(400, QStringLiteral("新增的外协单不能指定单据ID：%1").arg(h.value(5).trimmed()));
    if (audit && carriesNothing(h, changes))
        requireRight(bc.call, bc.db, windowRightRule({rights::right("外协查询", "审核")}, "外协查询", "审核"));
    else if (op == 1)
        requireRight(bc.call, bc.db, windowRightRule({audit ? rights::right("外协开单", "审核") : rights::right("外协开单", "新增")}, "外协开单", audit ? "审核" : "新增"));
    else
        requireRight(bc.call, bc.db, windowRightRule({rights::right("外协查询", "修改")}, "外协查询", "修改"));
    if (!(audit && carriesNothing(h, changes)))
        saveBill(bc, op, h.value(2), h.value(3), changes);
    if (audit)
        auditBill(bc);
}

// 确认收货 (receive) and 反收货: from 已审核 to 收货 with today's receipt date and the operator,
// or back, logged under the bill's kind.
void receiveBill(BillContext &bc, const QStringList &h, const ChangeArrays &changes, bool receive)
{
    requireMove(h, changes, receive ? QStringLiteral("收货") : QStringLiteral("反收货"));
    requireRight(bc.call, bc.db, windowRightRule({rights::right("外协查询", "收货")}, "外协查询", "收货"));
    const QVariant state = bc.db.scalar(QStringLiteral("select billstate from ot_out where outid=?1"), {bc.billId});
    if (state.isNull())
        throw MethodError(404, QStringLiteral("外协单不存在或已被删除！"));
    const int now = state.toInt();
    if (receive && now == Received)
        throw ruleRefusal(QStringLiteral("该外协单已收货，不能重复收货！"));
    if (receive && now != Audited)
        throw ruleRefusal(QStringLiteral("该外协单未审核，不能收货！"));
    if (!receive && now != Received)
        throw ruleRefusal(QStringLiteral("该外协单未收货，不能反收货！"));
    const qint64 me = bc.call.session.operatorId;
    if (receive)
        bc.db.exec(QStringLiteral("update ot_out set billstate=?1, rv_rvdate=?2, rv_opid=?3 where outid=?4"),
                   {Received, bc.call.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), me, bc.billId});
    else
        bc.db.exec(QStringLiteral("update ot_out set billstate=?1, rv_rvdate=null, rv_opid=null where outid=?2"), {Audited, bc.billId});
    const QString code = bc.db.scalar(QStringLiteral("select billcode from ot_out where outid=?1"), {bc.billId}).toString();
    writeOpLog(bc.db, outsourcingLog, bc.billId, me, bc.call.now(), (receive ? QStringLiteral("外协单收货：") : QStringLiteral("外协单反收货：")) + code);
}

// The bill a print job prints; 0 (no rows, nothing counted) for one the operator may not see:
// a bill made for a business order goes with the order.
qint64 printedOutBill(DatasetRequest &req)
{
    const qint64 id = req.args.value(3).trimmed().toLongLong();
    const DataSet rows = req.db.query(QStringLiteral("select referbilltype, referbillid from ot_out where outid=?1"), {id});
    if (rows.rows.isEmpty())
        return 0;
    const books::PostedHeader refer(rows, 0);
    if (refer.id("referbilltype") == 1 && !orderVisible(req.db, refer.id("referbillid")))
        return 0;
    return id;
}

// Print data sets of PR_Print 4/0: 0 the header (a print job asks for it first: it counts the
// print in printqty), 1 the lines.
void addOutPrints(DatasetRegistry &datasets)
{
    datasets.addPrint(4, 0, 0, [](DatasetRequest &req) {
        const qint64 id = printedOutBill(req);
        req.db.exec(QStringLiteral("update ot_out set printqty = printqty + 1 where outid=?1"), {id});
        return req.db.query(QStringLiteral("select * from v_ot_out where outid=?1"), {id});
    });
    datasets.addPrint(4, 0, 1, [](DatasetRequest &req) {
        return req.db.query(QStringLiteral("select * from v_ot_outdetail where outid=?1 order by outdetailid"), {printedOutBill(req)});
    });
}

} // namespace

void registerOutsourcingKinds(Registries &r)
{
    static const BillKind kind = outsourcingBill();
    r.bills.addSoBill(outsourcingKind, kind);
    r.bills.addSoAction(outsourcingKind, action::Save, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) { save(bc, h, c, false); });
    r.bills.addSoAction(outsourcingKind, action::Audit, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) { save(bc, h, c, true); });
    r.bills.addSoAction(outsourcingKind, action::Unaudit, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) {
        requireMove(h, c, QStringLiteral("反审核"));
        requireRight(bc.call, bc.db, windowRightRule({rights::right("外协查询", "反审核")}, "外协查询", "反审核"));
        unauditBill(bc);
    });
    r.bills.addSoAction(outsourcingKind, action::Receive,
                        [](BillContext &bc, const QStringList &h, const ChangeArrays &c) { receiveBill(bc, h, c, true); });
    r.bills.addSoAction(outsourcingKind, action::Unreceive,
                        [](BillContext &bc, const QStringList &h, const ChangeArrays &c) { receiveBill(bc, h, c, false); });
    r.bills.addSoAction(outsourcingKind, action::Delete, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) {
        requireMove(h, c, QStringLiteral("删除"));
        requireRight(bc.call, bc.db, windowRightRule({rights::right("外协查询", "删除")}, "外协查询", "删除"));
        deleteBill(bc);
    });
    addOutPrints(r.datasets);
    // 打印 of 外协开单 (after a save) or of 外协查询.
    r.rights.addPrint(4, 0, windowRightRule({rights::right("外协开单", "打印"), rights::right("外协查询", "打印")}, "外协查询", "打印"));
}

} // namespace xh::server
