#include "order_commissions.h"

#include "bills/bills.h"
#include "common/formula.h"
#include "common/reckoning.h"
#include "core/accountsettings.h"
#include "core/database.h"

#include <QHash>
#include <map>
#include <optional>

namespace xh::server::orderstages {

namespace {

// The commission roles, as aa_roletype numbers them (the schema's own rows) and as the ranges
// of 区间提成设置 name them (roletype).
enum CommissionRole { RoleSalesman = 1, RoleDesigner = 2, RoleWriter = 3, RoleDeliverer = 4, RoleInstaller = 5, RoleMaker = 6 };

struct CommissionRoleOperand {
    int role;
    const char *operand;
};

// The role operands in the order the formula editor shows them; a staff member's line names the
// first of his roles whose operand his formula uses (else the first of his roles).
constexpr CommissionRoleOperand commissionRoleOperands[] = {{RoleWriter, "开单员"},   {RoleSalesman, "业务员"},  {RoleDesigner, "设计员"},
                                                            {RoleMaker, "制作员"},    {RoleDeliverer, "送货员"}, {RoleInstaller, "安装员"}};

using CommissionRoles = unsigned;

bool commissionHasRole(CommissionRoles roles, int role)
{
    return (roles & (1u << role)) != 0;
}

// A stored figure as an exact number; nothing when it is no number.
std::optional<FormulaNumber> commissionFigure(const QVariant &v)
{
    const std::optional<Money> m = Money::fromStored(v);
    return m ? std::optional<FormulaNumber>(FormulaNumber::of(*m)) : std::nullopt;
}

// Steps of exact numbers that carry a failure (nothing) on.
std::optional<FormulaNumber> commissionTimes(const std::optional<FormulaNumber> &a, const std::optional<FormulaNumber> &b)
{
    return a && b ? a->times(*b) : std::nullopt;
}
std::optional<FormulaNumber> commissionPlus(const std::optional<FormulaNumber> &a, const std::optional<FormulaNumber> &b)
{
    return a && b ? a->plus(*b) : std::nullopt;
}
std::optional<FormulaNumber> commissionMinus(const std::optional<FormulaNumber> &a, const std::optional<FormulaNumber> &b)
{
    return a && b ? a->minus(*b) : std::nullopt;
}

// One range line of a product's 区间提成设置.
struct CommissionRange {
    int typeflag = 0; // 0 a fixed amount, 1 a rate of the line's amount
    std::optional<FormulaNumber> start, end, amount, rate;
    int roletype = 0; // 0 any role
    bool useqty = false;
};

// One line of the order with its product's commission settings.
struct CommissionLine {
    qint64 goodsId = 0;
    int calcType = 0;
    qint64 designer = 0;
    bool markDesigner = false, markMaker = false, markDeliverer = false, markInstaller = false;
    bool outsourced = false;
    std::optional<FormulaNumber> width, height, acreage, number, qty, price, amt, costPrice, outPrice;
    int method = 0;
    std::optional<FormulaNumber> methodAmount, methodRate, deliverAmount, installAmount;

    // The long side (the greater of width and height, as the line keeps them).
    std::optional<FormulaNumber> longSide() const
    {
        if (!width || !height)
            return std::nullopt;
        return *width < *height ? height : width;
    }
    // What the line is reckoned by: its quantity, copies, area × quantity or long side ×
    // quantity, by its way of reckoning (calctype).
    std::optional<FormulaNumber> reckonedBy() const
    {
        switch (calcType) {
        case 1:
            return number;
        case 2:
            return commissionTimes(acreage, qty);
        case 3:
            return commissionTimes(longSide(), qty);
        default:
            return qty;
        }
    }
    // 毛利 of the line: its amount less what it costs at its cost price (made outside: at its
    // outsourcing price), by its way of reckoning.
    std::optional<FormulaNumber> margin() const { return commissionMinus(amt, commissionTimes(reckonedBy(), outsourced ? outPrice : costPrice)); }
};

// Everything the formulas of one order read.
struct CommissionOrder {
    std::map<qint64, CommissionRoles> staff; // who acts on it, in which roles
    QHash<QString, std::optional<FormulaNumber>> figures; // the order's named values
    QList<CommissionLine> lines;
    QHash<qint64, QList<CommissionRange>> ranges; // by product
};

CommissionOrder readCommissionOrder(Database &db, qint64 serviceId)
{
    CommissionOrder o;
    const DataSet header = db.query(QStringLiteral("select opid, salesmanid, factamt, profitamt, otheramt, examt, taxamt, goodscostamt, othercostamt, "
                                                   "outcostamt from v_ss_service where serviceid=?1"),
                                    {serviceId});
    const QVariantList h = header.rows.value(0);
    const auto act = [&o](const QVariant &staff, int role) {
        if (!staff.isNull() && staff.toLongLong() > 0)
            o.staff[staff.toLongLong()] |= 1u << role;
    };
    act(h.value(0), RoleWriter);
    act(h.value(1), RoleSalesman);
    const char *named[] = {"业务总额", "业务毛利", "其它费用", "货运金额", "应交税额", "材料成本", "额外成本", "外协成本"};
    for (int i = 0; i < int(std::size(named)); ++i)
        o.figures.insert(QString::fromUtf8(named[i]), commissionFigure(h.value(i + 2)));

    const DataSet staffRows = db.query(QStringLiteral("select typeflag, staffid from ss_staffdetail where serviceid=?1 and typeflag in (0, 1, 2, 3)"), {serviceId});
    for (const QVariantList &r : staffRows.rows) {
        const int type = int(r.value(0).toLongLong());
        act(r.value(1), type == 0 ? RoleDeliverer : type == 1 ? RoleInstaller : RoleMaker);
    }

    const DataSet lines = db.query(
        QStringLiteral("select d.goodsid, coalesce(d.calctype, 0), d.designid, d.dispatch_ds, d.dispatch_wk, d.dispatch_ex, d.dispatch_is, d.myprocess, "
                       "d.width, d.height, d.acreage, d.number, d.qty, d.price, d.amt, d.costprice, d.outprice, coalesce(g.dispatchflag, 0), "
                       "g.dispatchamount, g.dispatchrate, g.deliveramt, g.installamt "
                       "from ss_servicedetail d left join aa_goods g on g.goodsid = d.goodsid where d.serviceid=?1 order by d.servicedetailid"),
        {serviceId});
    std::optional<FormulaNumber> delivery = FormulaNumber(), installation = FormulaNumber();
    for (const QVariantList &r : lines.rows) {
        CommissionLine l;
        l.goodsId = r.value(0).toLongLong();
        l.calcType = int(r.value(1).toLongLong());
        l.designer = r.value(2).toLongLong();
        l.markDesigner = r.value(3).toLongLong() != 0;
        l.markMaker = r.value(4).toLongLong() != 0;
        l.markDeliverer = r.value(5).toLongLong() != 0;
        l.markInstaller = r.value(6).toLongLong() != 0;
        l.outsourced = r.value(7).toLongLong() == 0;
        std::optional<FormulaNumber> *figures[] = {&l.width, &l.height, &l.acreage, &l.number, &l.qty, &l.price, &l.amt, &l.costPrice, &l.outPrice};
        for (int i = 0; i < int(std::size(figures)); ++i)
            *figures[i] = commissionFigure(r.value(8 + i));
        l.method = int(r.value(17).toLongLong());
        l.methodAmount = commissionFigure(r.value(18));
        l.methodRate = commissionFigure(r.value(19));
        l.deliverAmount = commissionFigure(r.value(20));
        l.installAmount = commissionFigure(r.value(21));
        if (l.designer > 0)
            act(r.value(2), RoleDesigner);
        // What the lines' products give their delivery staff and installers, a piece each.
        if (l.markDeliverer)
            delivery = commissionPlus(delivery, commissionTimes(l.deliverAmount, l.qty));
        if (l.markInstaller)
            installation = commissionPlus(installation, commissionTimes(l.installAmount, l.qty));
        if (l.method >= 11 && !o.ranges.contains(l.goodsId)) {
            QList<CommissionRange> &ranges = o.ranges[l.goodsId];
            const DataSet rs = db.query(QStringLiteral("select typeflag, startamt, endamt, dispatchamt, dispatchrate, roletype, useqty "
                                                       "from aa_goodsdispatchcfg where goodsid=?1 order by goodsdispatchcfgid"),
                                        {l.goodsId});
            for (const QVariantList &x : rs.rows)
                ranges << CommissionRange{int(x.value(0).toLongLong()), commissionFigure(x.value(1)), commissionFigure(x.value(2)),
                                          commissionFigure(x.value(3)), commissionFigure(x.value(4)), int(x.value(5).toLongLong()),
                                          x.value(6).toLongLong() != 0};
        }
        o.lines << l;
    }
    o.figures.insert(QStringLiteral("送货提成"), delivery);
    o.figures.insert(QStringLiteral("安装提成"), installation);
    return o;
}

// The roles of the staff member a line lets earn by its product: 开单员 and 业务员 on every line,
// the others where the line's commission mark of the role is set (设计员: the line's own designer).
CommissionRoles commissionLineRoles(const CommissionLine &l, qint64 staffId, CommissionRoles roles)
{
    CommissionRoles out = roles & ((1u << RoleWriter) | (1u << RoleSalesman));
    if (commissionHasRole(roles, RoleDesigner) && l.designer == staffId && l.markDesigner)
        out |= 1u << RoleDesigner;
    if (commissionHasRole(roles, RoleMaker) && l.markMaker)
        out |= 1u << RoleMaker;
    if (commissionHasRole(roles, RoleDeliverer) && l.markDeliverer)
        out |= 1u << RoleDeliverer;
    if (commissionHasRole(roles, RoleInstaller) && l.markInstaller)
        out |= 1u << RoleInstaller;
    return out;
}

// What the ranges of the line's product give the roles at the measure: each range of any of the
// roles (or of every role) that holds the measure (from its start up to, not including, its
// end), a fixed amount or a rate of the line's amount. useqty: the measure of one piece times
// the line's quantity (area and long side).
std::optional<FormulaNumber> commissionRanges(const QList<CommissionRange> &ranges, const CommissionLine &l, CommissionRoles roles,
                                              const std::optional<FormulaNumber> &measure, bool byPiece)
{
    std::optional<FormulaNumber> sum = FormulaNumber();
    for (const CommissionRange &r : ranges) {
        if (r.roletype != 0 && (r.roletype < 1 || r.roletype > 6 || !commissionHasRole(roles, r.roletype)))
            continue;
        const std::optional<FormulaNumber> x = byPiece && r.useqty ? commissionTimes(measure, l.qty) : measure;
        if (!x || !r.start || !r.end)
            return std::nullopt;
        if (*x < *r.start || !(*x < *r.end))
            continue;
        sum = commissionPlus(sum, r.typeflag == 0 ? r.amount : commissionTimes(r.rate, l.amt));
    }
    return sum;
}

// What a line's product gives the staff member in the roles the line lets him earn, by its
// commission method (提成方式, aa_goods.dispatchflag 0 to 20).
std::optional<FormulaNumber> commissionOfLine(const CommissionOrder &o, const CommissionLine &l, CommissionRoles roles)
{
    if (roles == 0 || l.method <= 0 || l.method > 20)
        return FormulaNumber();
    const std::optional<FormulaNumber> area = commissionTimes(l.acreage, l.qty), longSides = commissionTimes(l.longSide(), l.qty);
    const QList<CommissionRange> ranges = o.ranges.value(l.goodsId);
    switch (l.method) {
    case 1:
        return commissionTimes(l.methodAmount, l.qty);
    case 2:
        return commissionTimes(l.methodAmount, l.number);
    case 3:
        return commissionTimes(l.methodAmount, area);
    case 4:
        return commissionTimes(l.methodAmount, longSides);
    case 5:
        return commissionTimes(l.methodRate, l.amt);
    case 6:
        return commissionTimes(l.methodRate, l.qty);
    case 7:
        return commissionTimes(l.methodRate, l.number);
    case 8:
        return commissionTimes(l.methodRate, area);
    case 9:
        return commissionTimes(l.methodRate, longSides);
    case 10:
        return commissionTimes(l.methodRate, l.margin());
    case 11:
        return commissionRanges(ranges, l, roles, l.price, false);
    case 12:
    case 17:
    case 13:
    case 18:
    case 14:
    case 19:
    case 15:
    case 20: {
        const int by = l.method <= 15 ? l.method : l.method - 5;
        const std::optional<FormulaNumber> measure = by == 12 ? l.qty : by == 13 ? l.number : by == 14 ? l.acreage : l.longSide();
        const std::optional<FormulaNumber> ranged = commissionRanges(ranges, l, roles, measure, by == 14 || by == 15);
        return l.method >= 17 ? commissionPlus(l.methodAmount, ranged) : ranged;
    }
    case 16:
        return commissionRanges(ranges, l, roles, l.margin(), false);
    default:
        return FormulaNumber();
    }
}

// 产品明细 of the staff member: what the products of the order's lines give him.
std::optional<FormulaNumber> commissionOfProducts(const CommissionOrder &o, qint64 staffId, CommissionRoles roles)
{
    std::optional<FormulaNumber> sum = FormulaNumber();
    for (const CommissionLine &l : o.lines)
        sum = commissionPlus(sum, commissionOfLine(o, l, commissionLineRoles(l, staffId, roles)));
    return sum;
}

// The note of the formulas that could not be reckoned, a line each, cut at its length: what is cut
// away is told by "…", and a character outside the Basic Multilingual Plane is not cut in two.
QString commissionNote(const QStringList &lines)
{
    QString note = lines.join(QLatin1Char('\n'));
    if (note.size() <= kCommissionNoteLength)
        return note;
    note.truncate(kCommissionNoteLength - 1);
    if (note.back().isHighSurrogate())
        note.chop(1);
    return note + QChar(0x2026);
}

// The amount places of the account set (amtpoint; -1 keeps four).
int commissionPlaces(Database &db)
{
    bool ok = false;
    const int setting = accountSetting(db, QStringLiteral("amtpoint")).toString().trimmed().toInt(&ok);
    return xh::money::settingPlaces(ok ? setting : 2);
}

} // namespace

void takeBackCommissions(BillContext &bc)
{
    bc.db.exec(QStringLiteral("delete from ac_dispatchdetail where referbilltype=0 and referbillid=?1 and billtype=0 and autoflag=1"), {bc.billId});
    bc.db.exec(QStringLiteral("update ss_service set commissionnote=null where serviceid=?1"), {bc.billId});
}

void makeCommissions(BillContext &bc)
{
    takeBackCommissions(bc);
    Database &db = bc.db;
    const CommissionOrder order = readCommissionOrder(db, bc.billId);
    const int places = commissionPlaces(db);
    const QString today = bc.call.now().toString(QStringLiteral("yyyy-MM-dd"));
    QStringList notes;
    for (const auto &[staffId, roles] : order.staff) {
        const DataSet who = db.query(QStringLiteral("select s.name, s.ssformula, s.dispatchgradeid, g.dispatchrate from aa_staff s "
                                                    "left join aa_dispatchgrade g on g.dispatchgradeid = s.dispatchgradeid where s.staffid=?1"),
                                     {staffId});
        if (who.rows.isEmpty())
            continue;
        const QVariantList &s = who.rows.first();
        const QString formula = s.value(1).toString().trimmed();
        if (formula.isEmpty())
            continue;
        // A line of his that the server made and someone changed stands for his commission.
        if (db.scalar(QStringLiteral("select count(*) from ac_dispatchdetail where referbilltype=0 and referbillid=?1 and billtype=0 "
                                     "and autoflag=0 and autostaffid=?2"),
                      {bc.billId, staffId})
                .toInt()
            > 0)
            continue;
        QHash<QString, std::optional<FormulaNumber>> values = order.figures;
        for (const CommissionRoleOperand &r : commissionRoleOperands)
            values.insert(QString::fromUtf8(r.operand), FormulaNumber::whole(commissionHasRole(roles, r.role) ? 1 : 0));
        // His grade's rate; 1 without a grade.
        values.insert(QStringLiteral("技术等级"), s.value(2).isNull() || s.value(3).isNull() ? FormulaNumber::whole(1) : commissionFigure(s.value(3)));
        values.insert(QStringLiteral("产品明细"), commissionOfProducts(order, staffId, roles));
        QHash<QString, FormulaNumber> operands;
        QString unreadable;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (it.value())
                operands.insert(it.key(), *it.value());
            else if (formula.contains(QLatin1Char('<') + it.key() + QLatin1Char('>')))
                unreadable = it.key();
        }
        const QString name = s.value(0).toString();
        const auto note = [&](const QString &why) { notes << QStringLiteral("员工【%1】的提成公式无法计算：%2！").arg(name, why); };
        if (!unreadable.isEmpty()) {
            note(QStringLiteral("%1超出范围").arg(unreadable));
            continue;
        }
        const FormulaOutcome outcome = EvaluateFormula(formula, operands);
        if (!outcome.error.isEmpty()) {
            note(outcome.error);
            continue;
        }
        if (!outcome.value)
            continue;
        const std::optional<Money> amount = outcome.value->rounded(places);
        if (!amount) {
            note(QStringLiteral("计算结果超出范围"));
            continue;
        }
        if (amount->isZero())
            continue;
        int role = 0;
        for (const CommissionRoleOperand &r : commissionRoleOperands)
            if (role == 0 && commissionHasRole(roles, r.role) && formula.contains(QLatin1Char('<') + QString::fromUtf8(r.operand) + QLatin1Char('>')))
                role = r.role;
        for (const CommissionRoleOperand &r : commissionRoleOperands)
            if (role == 0 && commissionHasRole(roles, r.role))
                role = r.role;
        db.exec(QStringLiteral("insert into ac_dispatchdetail (referbilltype, referbillid, billtype, billdate, staffid, roletypeid, amt, remark, opid, "
                               "billstate, autoflag, autostaffid) values (0, ?1, 0, ?2, ?3, ?4, ?5, '按提成公式计算', ?6, 0, 1, ?3)"),
                {bc.billId, today, staffId, role, amount->stored(), bc.call.session.operatorId});
    }
    if (!notes.isEmpty())
        db.exec(QStringLiteral("update ss_service set commissionnote=?2 where serviceid=?1"), {bc.billId, commissionNote(notes)});
}

} // namespace xh::server::orderstages
