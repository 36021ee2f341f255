// Offset bills of the money windows (AA_EditBill module 3, kind 7 应收应付对冲单; header
// ac_income, lines ac_incomedetail): for one partner, open receivables settled against open
// payables without money changing hands. Each line settles part of one open item: typeflag 0 a
// receivable of the partner (the entry form's upper grid), 1 a payable of his (the lower grid);
// both sides settle the bill's amt (对冲金额). The generic bill save writes header and lines
// under the typed columns given here; the hooks add:
//
// - afterSave, and afterAudit again before the posting (another bill may have settled the
//   items meanwhile): a partner that is there, 对冲金额 above 0 (an offset of nothing settles
//   nothing and is refused), each line's open item (there, of the partner and of the line's
//   side, once, an amount of the item's sign within what is still open of it, the line named
//   by its grid), each side with lines and settling 对冲金额 exactly.
// - the posting (offsetPosting(), the kind's posting slot: posted at audit, reversed exactly at
//   unaudit by the machinery): every line settles its item, so the partner's ar and ap fall by
//   the same amount.
//
// Saved, nothing moves: an offset changes no open item and no ar/ap until it is audited
// (docs/BOOKS.md).
#include "offset_kinds.h"
#include "charge_kinds.h"
#include "kind_checks.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "books/postingkind.h"
#include "core/database.h"

#include <QSet>

namespace xh::server {

namespace {

using columns::col;

const QString &sideName(qint64 side)
{
    static const QString receivable = QStringLiteral("应收");
    static const QString payable = QStringLiteral("应付");
    return side == 0 ? receivable : payable;
}

// The posting of an audited offset: the receivable lines settle the partner's receivables, the
// payable lines his payables, each item by its line's amount.
const books::PostingKind &offsetPosting()
{
    static const books::PostingKind kind{
        QStringLiteral("应收应付对冲单"), QStringLiteral("ac_income"), QStringLiteral("incomeid"), {QStringLiteral("companyid")},
        [](books::Posting &p, const books::PostedHeader &h) {
            QList<books::Settlement> sides[2];
            const KeptStatement st = p.database().kept(QStringLiteral("select incomedetailid, counteractid, amt, typeflag from ac_incomedetail "
                                                                      "where incomeid=?1 order by incomedetailid"));
            st->bind(1, p.bill().id);
            while (st->step())
                sides[st->value(3).toLongLong() == 0 ? 0 : 1].append(
                    {st->value(1).toLongLong(), books::storedMoney(st->value(2), QStringLiteral("本次结算")), st->value(0).toLongLong()});
            p.settle(sides[0], h.id("companyid"), 0);
            p.settle(sides[1], h.id("companyid"), 1);
        }};
    return kind;
}

// The lines' rules, in one read of the lines with their items; gives what each side settles and
// whether it has lines.
struct SideSums {
    Money sum[2];
    int lines[2] = {0, 0};
};

SideSums checkOffsetLines(Database &db, qint64 id, qint64 company)
{
    const KeptStatement st = db.kept(QStringLiteral(
        "select d.counteractid as asked, x.counteractid as item, x.companyid, x.billtype, x.billcode, x.totalamt, x.referamt, d.amt, "
        "d.typeflag from ac_incomedetail d left join ac_counteract x on x.counteractid = d.counteractid "
        "where d.incomeid = ?1 order by d.incomedetailid"));
    st->bind(1, id);
    SideSums s;
    QSet<qint64> items;
    while (st->step()) {
        const books::PostedHeader l(*st);
        const qint64 side = l.id("typeflag");
        if (side != 0 && side != 1)
            throw ruleRefusal(QStringLiteral("明细的类别不正确（应为0应收或1应付），请重新选择！"));
        const int n = ++s.lines[side];
        const QString &w = sideName(side);
        s.sum[side] += checkSettlingLine(l, QStringLiteral("%1明细第%2行").arg(w).arg(n), w + QStringLiteral("款"), company, side, items);
    }
    return s;
}

// The bill's rules as it stands (every save, and the audit again), in the entry form's order.
void checkOffsetBill(Database &db, qint64 id)
{
    const books::PostedHeader h = books::readBillHeader(db,
                                                        QStringLiteral("select a.companyid, c.companyid as company, a.amt from ac_income a "
                                                                       "left join aa_company c on c.companyid = a.companyid where a.incomeid=?1"),
                                                        id, QStringLiteral("应收应付对冲单"));
    requireReference(h, "companyid", "company", QStringLiteral("往来单位"), QStringLiteral("往来单位"));
    const Money amount = h.money("amt");
    if (amount <= Money())
        throw ruleRefusal(QStringLiteral("对冲金额不能小于等于零！"));
    const SideSums s = checkOffsetLines(db, id, h.id("companyid"));
    for (const int side : {0, 1}) {
        if (s.lines[side] == 0)
            throw ruleRefusal(QStringLiteral("%1明细不能为空，请新增！").arg(sideName(side)));
        if (s.sum[side] != amount)
            throw ruleRefusal(QStringLiteral("对冲金额与单据明细不符，请修改%1明细中的本次结算！").arg(sideName(side)));
    }
}

BillKind offsetKind()
{
    using K = ValueKind;
    DetailSlot lines{QStringLiteral("ac_incomedetail"), QStringLiteral("incomedetailid"), QStringLiteral("incomeid")};
    lines.columns = {col("counteractid", K::Id), col("amt", K::Number), col("typeflag", K::Id), col("remark", K::Text)};
    BillKind b = moneyBillKind(QStringLiteral("应收应付对冲单"), QStringLiteral("ac_income"), QStringLiteral("incomeid"), {lines}, 33, 30, checkOffsetBill);
    b.headerColumns = {col("billdate", K::Date),  col("opid", K::Id, true),     col("amt", K::Number),        col("companyid", K::Id),
                       col("docno", K::Text),     col("departmentid", K::Id),   col("salesmanid", K::Id),     col("remark", K::Text)};
    b.posting = books::postingOf(offsetPosting());
    return b;
}

// 应收应付对冲开单 sends the new bill and its 审核; its editor, opened by 应收应付对冲查询, sends
// changes (修改 of the entry window) and 审核; the query's list actions are its own.
void addOffsetRights(RightsTable &table)
{
    const QString edit = QStringLiteral("AA_EditBill");
    const QString noPass = QStringLiteral("AA_NoPassDelBill");
    constexpr rights::Function entry = rights::function("应收应付对冲开单"), query = rights::function("应收应付对冲查询");
    table.add(edit, 3, 7, billaction::Add, rightRule({entry}, "新增"));
    table.add(edit, 3, 7, billaction::Modify, rightRule({entry}, "修改"));
    table.add(edit, 3, 7, billaction::Audit, rightRule({entry, query}, "审核"));
    table.add(edit, 3, 7, billaction::ListAudit, rightRule({query}, "审核"));
    table.add(noPass, 3, 7, 0, rightRule({query}, "反审核"));
    table.add(noPass, 3, 7, 1, rightRule({query}, "删除"));
    // 打印 after a save (the entry form's 打印单据) or of 应收应付对冲查询.
    table.addPrint(3, 7, rightRule({query, entry}, "打印"));
}

// Print data sets of PR_Print 3/7: 0 the header (asked for first by a print job: it counts the
// print in printqty), 1 the receivable lines, 2 the payable lines.
void addOffsetPrints(DatasetRegistry &datasets)
{
    datasets.addPrint(3, 7, 0, [](DatasetRequest &req) {
        const qint64 id = req.args.value(3).trimmed().toLongLong();
        req.db.exec(QStringLiteral("update ac_income set printqty = printqty + 1 where incomeid=?1"), {id});
        return req.db.query(QStringLiteral("select * from v_ac_income where incomeid=?1"), {id});
    });
    for (const int side : {0, 1})
        datasets.addPrint(3, 7, side + 1, [side](DatasetRequest &req) {
            return req.db.query(QStringLiteral("select ") +
                                    SettledBeforeBillColumns(QStringLiteral("incomedetailid, counteractid, incomeid, amt, typeflag, remark"),
                                                             QStringLiteral("ac_income"), QStringLiteral("incomeid")) +
                                    QStringLiteral(" from v_ac_incomedetail d where d.incomeid=?1 and d.typeflag=?2 order by d.incomedetailid"),
                                {req.args.value(3).trimmed().toLongLong(), side});
        });
}

} // namespace

void registerOffsetKinds(Registries &r)
{
    r.bills.addEditBill(3, 7, offsetKind());
    addOffsetRights(r.rights);
    addOffsetPrints(r.datasets);
}

} // namespace xh::server
