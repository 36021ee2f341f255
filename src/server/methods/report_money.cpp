#include "report_money.h"
#include "common/rightcodes.h"

#include "bills/registries.h"
#include "core/callcontext.h"
#include "core/fragments.h"
#include "sql/dialect.h"
#include "sql/dialect_lexer.h"

#include <QRegularExpression>
#include <optional>

namespace xh::server {

namespace {

// What a kind of bill puts into the columns of the row source.
struct MovementArm {
    MoneyBill kind;
    const char *table;
    const char *key;
    const char *billTypeText; // by_billtype, the words of the kind
    const char *billType;     // billtype
    const char *chargeType;   // chargetypeid
    const char *company;      // companyid
    const char *docno;
    bool charge = false;      // a receipt or payment: 应收/应付 and 优惠 from its header
};

const QList<MovementArm> &movementArms()
{
    static const QList<MovementArm> arms{
        {MoneyBill::Charge, "ac_charge", "chargeid", "case h.billtype when 0 then '收款单' else '付款单' end", "h.billtype", "h.chargetypeid",
         "h.companyid", "h.docno", true},
        {MoneyBill::Cash, "ac_cash", "cashid", "case h.billtype when 0 then '其它收入单' else '费用开支单' end", "h.billtype", "h.chargetypeid",
         "h.companyid", "h.docno"},
        // A transfer's two movements: billtype 0 the side the money enters, 1 the side it leaves.
        {MoneyBill::Transfer, "ac_bankmove", "bankmoveid", "'账户转账单'", "case when m.amt>0 then 0 else 1 end", "null", "null", "h.docno"},
        {MoneyBill::Loan, "ac_loan", "loanid", "case h.billtype when 1 then '员工借款单' else '员工还款单' end", "h.billtype", "h.chargetypeid", "null",
         "h.docno"},
        {MoneyBill::Purchase, "pp_purchase", "purchaseid", "case h.billtype when 0 then '采购入库' else '采购退货' end", "h.billtype",
         "h.chargetypeid", "h.providerid", "null"},
        {MoneyBill::Outsourcing, "ot_out", "outid", "'外协单'", "h.billtype", "h.chargetypeid", "h.providerid", "null"},
    };
    return arms;
}

// The columns a count of the rows leaves out (null) unless a condition names them: those
// reckoned row by row. Any other column is a plain read of a table.
const QStringList &reckonedColumns()
{
    static const QStringList names{"amtu", "inu", "indiscu", "outu", "outdiscu", "by_billtype", "billtype"};
    return names;
}

// The columns of one arm after its account and amount: the kind's own, then the amounts.
// counting: the rows are only counted under that condition (the columns it does not name are
// null).
QString armColumns(const MovementArm &a, const QString &moveId, const QString &account, const QString &amount,
                   const std::optional<QString> &counting = std::nullopt, bool namedOnly = false)
{
    const QString amt = reportUnits(amount);
    QString in, inDisc, out, outDisc;
    if (a.charge) {
        in = QStringLiteral("case when h.billtype=0 then %1 else 0 end").arg(reportUnits(QStringLiteral("h.aramt")));
        inDisc = QStringLiteral("case when h.billtype=0 then %1 else 0 end").arg(reportUnits(QStringLiteral("h.discamt")));
        out = QStringLiteral("case when h.billtype=1 then %1 else 0 end").arg(reportUnits(QStringLiteral("h.apamt")));
        outDisc = QStringLiteral("case when h.billtype=1 then %1 else 0 end").arg(reportUnits(QStringLiteral("h.discamt")));
    } else {
        in = QStringLiteral("case when %1>0 then %2 else 0 end").arg(amount, amt);
        out = QStringLiteral("case when %1<0 then -%2 else 0 end").arg(amount, amt);
        inDisc = outDisc = QStringLiteral("0");
    }
    QString billTypeText = QString::fromUtf8(a.billTypeText), billType = QLatin1String(a.billType), amtu = amt;
    if (counting) {
        QString *reckoned[] = {&amtu, &in, &inDisc, &out, &outDisc, &billTypeText, &billType};
        for (int i = 0; i < reckonedColumns().size(); ++i)
            if (!counting->contains(reckonedColumns()[i], Qt::CaseInsensitive))
                *reckoned[i] = QStringLiteral("null");
    }
    const std::pair<QString, const char *> columns[] = {
        {moveId, "moveid"},
        {QStringLiteral("'%1'").arg(int(a.kind)), "by_billtyp"},
        {QStringLiteral("h.") + QLatin1String(a.key), "by_id"},
        {QStringLiteral("h.billcode"), "billcode"},
        {billTypeText, "by_billtype"},
        {billType, "billtype"},
        {QStringLiteral("h.billdate"), "billdate"},
        {QStringLiteral("h.empdate"), "empdate"},
        {account, "chargeaccountid"},
        {QLatin1String(a.chargeType), "chargetypeid"},
        {QStringLiteral("h.departmentid"), "departmentid"},
        {QStringLiteral("h.salesmanid"), "salesmanid"},
        {QStringLiteral("h.opid"), "opid"},
        {QStringLiteral("h.empid"), "empid"},
        {QLatin1String(a.company), "companyid"},
        {QLatin1String(a.docno), "docno"},
        {amtu, "amtu"},
        {in, "inu"},
        {inDisc, "indiscu"},
        {out, "outu"},
        {outDisc, "outdiscu"},
    };
    QStringList selected;
    for (const auto &[expression, name] : columns)
        selected << (namedOnly && counting && !counting->contains(QLatin1String(name), Qt::CaseInsensitive) ? QStringLiteral("null") : expression)
                        + QStringLiteral(" as ") + QLatin1String(name);
    return selected.join(QStringLiteral(", "));
}

QString armSelects(const MovementArm &a, const std::optional<QString> &counting = std::nullopt, bool namedOnly = false)
{
    if (a.charge) {
        // A receipt or payment with its movements, and one posted without money changing
        // hands (settled wholly by 优惠): no movement, but its 应收/应付 and 优惠 belong to the
        // reports. One read of the bills for both.
        return QStringLiteral("select %1 from ac_charge h left join ac_accountmove m on m.billtable='ac_charge' and m.billid=h.chargeid "
                              "where m.accountmoveid is not null or exists (select 1 from xt_posting xp where xp.billtable='ac_charge' "
                              "and xp.billid=h.chargeid)")
            .arg(armColumns(a, QStringLiteral("isnull(m.accountmoveid,-h.chargeid)"), QStringLiteral("isnull(m.chargeaccountid,h.chargeaccountid)"),
                            QStringLiteral("isnull(m.amt,0)"), counting, namedOnly));
    }
    return QStringLiteral("select %1 from ac_accountmove m join %2 h on h.%3=m.billid where m.billtable='%2'")
        .arg(armColumns(a, QStringLiteral("m.accountmoveid"), QStringLiteral("m.chargeaccountid"), QStringLiteral("m.amt"), counting, namedOnly),
             QLatin1String(a.table), QLatin1String(a.key));
}

// The seven amounts of 收支日报表, 收支月报表 and 收支分布表: 收-应收, 收-优惠, 收-实收,
// 支-应付, 支-优惠, 支-实付, 净收入.
QString cashSums()
{
    return QStringLiteral("sum(a.inu)/10000.0 as inamt, sum(a.indiscu)/10000.0 as indiscamt, "
                          "sum(case when a.amtu>0 then a.amtu else 0 end)/10000.0 as infactamt, sum(a.outu)/10000.0 as outamt, "
                          "sum(a.outdiscu)/10000.0 as outdiscamt, sum(case when a.amtu<0 then -a.amtu else 0 end)/10000.0 as outfactamt, "
                          "sum(a.amtu)/10000.0 as netamt");
}

// The names a list shows beside the ids of a movement (aliases of the report's own: the
// client's fragments name a, aa, b, c, d, f, p and z).
const QString movementNames = QStringLiteral(
    " left join aa_chargeaccount rk on rk.chargeaccountid=a.chargeaccountid left join aa_chargetype rt on rt.chargetypeid=a.chargetypeid"
    " left join aa_department rd on rd.departmentid=a.departmentid left join aa_staff rs on rs.staffid=a.salesmanid"
    " left join aa_staff ro on ro.staffid=a.opid left join aa_staff re on re.staffid=a.empid");
const QString movementNameColumns = QStringLiteral(
    "rk.name as by_chargeaccount, rt.name as by_chargetype, rd.name as by_department, rs.name as by_salesman, ro.name as by_op, "
    "re.name as by_emp");

// Adds the conjuncts of tokens [from, to) to out as normalised texts (words in lower case, alias
// "aa" of a column written as "a" when ofCounted); a conjunct in parentheses that is a
// conjunction itself gives its own. False when the tokens are not a plain conjunction (an OR,
// BETWEEN or CASE outside parentheses).
bool addConjuncts(const std::vector<sql::dialect::Token> &tokens, size_t from, size_t to, bool ofCounted, QStringList &out)
{
    namespace d = sql::dialect;
    size_t start = from;
    int depth = 0;
    for (size_t i = from; i <= to; ++i) {
        const bool end = i == to;
        if (!end) {
            const d::Token &t = tokens[i];
            if (t.type == d::TokenType::LeftParen)
                ++depth;
            else if (t.type == d::TokenType::RightParen)
                --depth;
            else if (t.type == d::TokenType::Semicolon)
                return false;
            const bool word = t.type == d::TokenType::Word;
            if (depth == 0 && word && (t.lower == u"or" || t.lower == u"between" || t.lower == u"case"))
                return false;
            if (!(depth == 0 && word && t.lower == u"and"))
                continue;
        }
        if (start == i)
            return false;
        // (p and q) as a conjunct: p and q.
        bool enclosed = tokens[start].type == d::TokenType::LeftParen && tokens[i - 1].type == d::TokenType::RightParen;
        int level = 0;
        for (size_t k = start; enclosed && k < i - 1; ++k) {
            level += tokens[k].type == d::TokenType::LeftParen ? 1 : tokens[k].type == d::TokenType::RightParen ? -1 : 0;
            enclosed = level > 0;
        }
        // Not a conjunction within (an OR of ticked entries, say): one conjunct, taken whole.
        QStringList inner;
        if (enclosed && addConjuncts(tokens, start + 1, i - 1, ofCounted, inner)) {
            out << inner;
        } else {
            QStringList piece;
            for (size_t k = start; k < i; ++k) {
                const d::Token &t = tokens[k];
                QString text = t.type == d::TokenType::Word ? t.lower : t.type == d::TokenType::String ? u'\'' + t.text + u'\'' : t.text;
                if (ofCounted && text == u"aa" && t.type == d::TokenType::Word && k + 1 < i && tokens[k + 1].type == d::TokenType::Dot)
                    text = QStringLiteral("a");
                piece << text;
            }
            out << piece.join(QLatin1Char(' '));
        }
        start = i + 1;
    }
    return true;
}

// The conjuncts of a condition " and x and y ..." (addConjuncts); nothing when it is not one.
std::optional<QStringList> conjuncts(const QString &condition, bool ofCounted)
{
    namespace d = sql::dialect;
    std::vector<d::Token> tokens;
    try {
        tokens = d::tokenize(condition);
    } catch (const sql::DialectError &) {
        return std::nullopt;
    }
    tokens.pop_back(); // End
    QStringList out;
    if (tokens.empty())
        return out;
    if (tokens.front().type != d::TokenType::Word || tokens.front().lower != u"and" || !addConjuncts(tokens, 1, tokens.size(), ofCounted, out))
        return std::nullopt;
    return out;
}

// Whether every movement WHERE1 lists is one WHERE2 counts: each conjunct of WHERE2 a plain
// comparison of a column of aa, or of its day text (convert(nvarchar,aa.billdate,23), as the
// windows bound a range of days), with a value (or the engine's 1=1), which WHERE1 has among
// its own conjuncts on a.
bool listedAreCounted(const QString &where1, const QString &where2)
{
    static const QRegularExpression plain(QStringLiteral("^1 = 1$|^(a \\. [a-z_][a-z0-9_]*|convert \\( nvarchar , a \\. [a-z_][a-z0-9_]* , 23 \\)) "
                                                         "(<=|<|=|>=|>) (-\\s)?('([^']|'')*'|[0-9.]+)$"));
    const auto counted = conjuncts(where2, true);
    if (!counted)
        return false;
    const auto listed = conjuncts(where1, false);
    if (!listed)
        return false;
    for (const QString &c : *counted)
        if (!plain.match(c).hasMatch() || !listed->contains(c))
            return false;
    return true;
}

// 账户流水表: the movements WHERE1 lists, each with its account's balance after it over the
// movements WHERE2 bounds, in the order of bill date and movement (a counted movement counts
// in the balance of every listed movement of its account from itself on). The two reads are
// statements of the client's dialect; SQLite's window sum runs over both at once. The counted
// movements read only what the sum needs (and what WHERE2 names); the names are joined to the
// listed rows after the sum, unless WHERE1 names one of them. When WHERE1 only narrows WHERE2
// (as the window sends them: the same bounds and more), the movements are read once.
QString ledgerStatement(const ReportQuery &q)
{
    static const QRegularExpression nameAliases(QStringLiteral("\\b(rk|rt|rd|rs|ro|re)\\b"), QRegularExpression::CaseInsensitiveOption);
    const bool namesAfter = !q.where1.contains(nameAliases);
    QStringList shown{"a.by_id as by_id", "a.by_billtyp as by_billtyp", "a.billcode as billcode", "a.by_billtype as by_billtype",
                      "a.billdate as billdate", "a.empdate as empdate", "a.docno as docno", "a.amtu/10000.0 as amt"};
    if (namesAfter)
        shown << "a.chargetypeid as xh_ct" << "a.departmentid as xh_dp" << "a.salesmanid as xh_sm" << "a.opid as xh_op" << "a.empid as xh_emp";
    else
        shown << "rk.name as by_chargeaccount" << "rt.name as by_chargetype" << "rd.name as by_department" << "rs.name as by_salesman"
              << "ro.name as by_op" << "re.name as by_emp";
    // The dates answered as the texts they are stored as (no declared type), as the ledger has
    // always answered them.
    QStringList names, nulls;
    for (const QString &c : shown)
        names << c.section(QLatin1Char(' '), -1), nulls << QStringLiteral("null as ") + names.last();
    QStringList answered = names;
    answered.replaceInStrings(QRegularExpression(QStringLiteral("^(billdate|empdate)$")), QStringLiteral("+\\1 as \\1"));
    QString balances;
    if (listedAreCounted(q.where1, q.where2)) {
        // Every listed movement is counted: one read of the counted ones, those WHERE1 lists
        // marked (counted 0) among them.
        const QString movements = translated(QStringLiteral("select case when 1=1%1 then 0 else 1 end as counted, a.moveid as moveid, "
                                                            "a.chargeaccountid as chargeaccountid, a.amtu as amtu, a.billdate as sortdate, %2 "
                                                            "from (select * from (%3) aa where 1=1%4) a%5")
                                                 .arg(q.where1, shown.join(QStringLiteral(", ")),
                                                      moneyMovementsCounted(q.where1 + q.where2 + QStringLiteral(" amtu by_billtype")), q.where2,
                                                      namesAfter ? QString() : movementNames))
                                      .sql;
        balances = QStringLiteral("select u.*, sum(u.amtu) over (partition by u.chargeaccountid order by u.sortdate, u.moveid "
                                  "rows unbounded preceding) as balanceu from (%1) u")
                       .arg(movements);
    } else {
        const QString listed = translated(QStringLiteral("select 0 as counted, a.moveid as moveid, a.chargeaccountid as chargeaccountid, "
                                                         "a.amtu as amtu, a.billdate as sortdate, %1 from (%2) a%3 where 1=1%4")
                                              .arg(shown.join(QStringLiteral(", ")), moneyMovements(), namesAfter ? QString() : movementNames, q.where1))
                                   .sql;
        const QString counted = translated(QStringLiteral("select 1 as counted, aa.moveid as moveid, aa.chargeaccountid as chargeaccountid, "
                                                          "aa.amtu as amtu, aa.billdate as sortdate, %1 from (%2) aa where 1=1%3")
                                               .arg(nulls.join(QStringLiteral(", ")), moneyMovementsCounted(q.where2 + QStringLiteral(" amtu")), q.where2))
                                    .sql;
        balances = QStringLiteral("select u.*, sum(u.counted*u.amtu) over (partition by u.chargeaccountid order by u.sortdate, u.moveid, "
                                  "u.counted desc rows unbounded preceding) as balanceu from (select * from (%1) union all select * from (%2)) u")
                       .arg(listed, counted);
    }
    if (!namesAfter)
        return QStringLiteral("select %1, balanceu/10000.0 as balance from (%2) where counted=0 order by sortdate, moveid")
            .arg(answered.join(QStringLiteral(", ")), balances);
    return QStringLiteral("select w.by_id, w.by_billtyp, w.billcode, w.by_billtype, +w.billdate as billdate, +w.empdate as empdate, w.docno, w.amt, rk.name as by_chargeaccount, "
                          "rt.name as by_chargetype, rd.name as by_department, rs.name as by_salesman, ro.name as by_op, re.name as by_emp, "
                          "w.balanceu/10000.0 as balance from (%1) w left join aa_chargeaccount rk on rk.chargeaccountid=w.chargeaccountid "
                          "left join aa_chargetype rt on rt.chargetypeid=w.xh_ct left join aa_department rd on rd.departmentid=w.xh_dp "
                          "left join aa_staff rs on rs.staffid=w.xh_sm left join aa_staff ro on ro.staffid=w.xh_op left join aa_staff re on re.staffid=w.xh_emp "
                          "where w.counted=0 order by w.sortdate, w.moveid")
        .arg(balances);
}

} // namespace

QString moneyMovements(const QList<MoneyBill> &kinds)
{
    QStringList arms;
    for (const MovementArm &a : movementArms())
        if (kinds.isEmpty() || kinds.contains(a.kind))
            arms << armSelects(a);
    return arms.join(QStringLiteral(" union all "));
}

QString moneyMovementsCounted(const QString &condition, const QList<MoneyBill> &kinds)
{
    QStringList arms;
    for (const MovementArm &a : movementArms())
        if (kinds.isEmpty() || kinds.contains(a.kind))
            arms << armSelects(a, condition);
    return arms.join(QStringLiteral(" union all "));
}

namespace {

// The movements' rows for a count of those a condition keeps: every column the condition does
// not name is null, so that SQLite reads no more of a bill and its movement than the condition
// needs (the indexes of their dates and bills hold it all for a range of dates).
QString moneyMovementRows(const QString &condition)
{
    QStringList arms;
    for (const MovementArm &a : movementArms())
        arms << armSelects(a, condition, true);
    return arms.join(QStringLiteral(" union all "));
}

} // namespace

QList<ReportDef> moneyReports()
{
    const QString all = QStringLiteral("(%1) a").arg(moneyMovements());
    QList<ReportDef> defs;

    // 收支日报表: the movements per day of the time point.
    ReportDef day;
    day.family = 3;
    day.code = 0;
    day.right = reportRight({rights::right("收支日报表", "浏览")}, "收支日报表");
    day.period = ReportPeriod::Days;
    day.statement = [all](const ReportQuery &q) {
        const QString d = QStringLiteral("convert(nvarchar(10),%1,23)").arg(q.timeColumn);
        return QStringLiteral("select %1 as by_curdate, %1 as curdate, %2 from %3 where %4%5 group by %1 order by %1")
            .arg(d, cashSums(), all, periodOf(q), q.where1);
    };
    defs << day;

    // 收支月报表: per month (the key the year followed by the month number, "20178").
    ReportDef month = day;
    month.code = 1;
    month.right = reportRight({rights::right("收支月报表", "浏览")}, "收支月报表");
    month.period = ReportPeriod::Months;
    month.statement = [all](const ReportQuery &q) {
        const QString m = QStringLiteral("convert(nvarchar(7),%1,120)").arg(q.timeColumn);
        return QStringLiteral("select cast(year(%1) as nvarchar)+cast(month(%1) as nvarchar) as by_curmonth, %2 as curmonth, %3 from %4 "
                              "where %5%6 group by %2 order by %2")
            .arg(q.timeColumn, m, cashSums(), all, periodOf(q), q.where1);
    };
    defs << month;

    // 收入费用汇总表 and 收入费用明细表: the lines of the income and expense bills whose
    // movement the books wrote; d the trading partner.
    const QString cash = QStringLiteral("ac_cashdetail b join (%1) a on a.by_id=b.cashid left join aa_company d on d.companyid=a.companyid "
                                        "left join aa_chargeitem ri on ri.chargeitemid=b.chargeitemid")
                             .arg(moneyMovements({MoneyBill::Cash}));
    const QString line = reportUnits(QStringLiteral("b.amt"));
    ReportDef cashTotal;
    cashTotal.family = 3;
    cashTotal.code = 2;
    cashTotal.right = reportRight({rights::right("收入费用汇总表", "浏览")}, "收入费用汇总表");
    cashTotal.statement = [cash, line](const ReportQuery &q) {
        return QStringLiteral("select b.chargeitemid as by_id, max(ri.tablecode) as code, max(ri.name) as name, "
                              "sum(case when a.billtype=0 then %1 else 0 end)/10000.0 as inamt, "
                              "sum(case when a.billtype=1 then %1 else 0 end)/10000.0 as outamt, "
                              "sum(case when a.billtype=0 then %1 else -%1 end)/10000.0 as netamt "
                              "from %2 where 1=1%3 group by b.chargeitemid order by max(ri.tablecode)")
            .arg(line, cash, q.where1);
    };
    defs << cashTotal;

    ReportDef cashDetail = cashTotal;
    cashDetail.code = 3;
    cashDetail.right = reportRight({rights::right("收入费用明细表", "浏览")}, "收入费用明细表");
    cashDetail.statement = [cash, line](const ReportQuery &q) {
        return QStringLiteral("select a.by_id, a.billdate, a.by_billtype, a.billcode, ri.name as by_chargeitem, %1/10000.0 as amt, "
                              "d.name as by_company, %2, a.empdate, a.docno, b.remark from %3%4 where 1=1%5 "
                              "order by a.billdate, a.moveid, b.cashdetailid")
            .arg(line, movementNameColumns, cash, movementNames, q.where1);
    };
    cashDetail.rows = [](const ReportQuery &q) {
        return QStringLiteral("select 1 from ac_cashdetail b join (%1) a on a.by_id=b.cashid left join aa_company d on d.companyid=a.companyid "
                              "left join aa_chargeitem ri on ri.chargeitemid=b.chargeitemid where 1=1%2")
            .arg(moneyMovementsCounted(q.where1, {MoneyBill::Cash}), q.where1);
    };
    defs << cashDetail;

    // 账户流水表: WHERE1 the movements listed (a), WHERE2 those the balance counts (aa).
    ReportDef ledger;
    ledger.family = 3;
    ledger.code = 11;
    ledger.right = reportRight({rights::right("账户流水表", "浏览")}, "账户流水表");
    ledger.where2Element = 5;
    ledger.sqliteStatement = ledgerStatement;
    ledger.rows = [](const ReportQuery &q) { return QStringLiteral("select 1 from (%1) a where 1=1%2").arg(moneyMovementRows(q.where1), q.where1); };
    defs << ledger;

    // 收支分布表 per settlement method (12) and per settlement account (13): the condition comes
    // in element 5, the dates inside it. The movements without one (a transfer has no
    // settlement method) are a row of their own, named as such.
    for (const auto &[code, column, names, none] : {std::tuple{12, "chargetypeid", "aa_chargetype", "未指定结算方式"},
                                                    std::tuple{13, "chargeaccountid", "aa_chargeaccount", "未指定结算账户"}}) {
        ReportDef spread;
        spread.family = 3;
        spread.code = code;
        spread.right = reportRight({rights::right("收支分布表", "浏览")}, "收支分布表");
        spread.whereElement = 5;
        spread.statement = [all, column = QLatin1String(column), names = QLatin1String(names), none = QString::fromUtf8(none)](const ReportQuery &q) {
            return QStringLiteral("select a.%1 as by_id, case when a.%1 is null then N'%6' else max(rn.name) end as name, %2 from %3 "
                                  "left join %4 rn on rn.%1=a.%1 where 1=1%5 group by a.%1 order by max(rn.tablecode)")
                .arg(column, cashSums(), all, names, q.where1, none);
        };
        defs << spread;
    }

    // 收支明细表: the movements behind a row of the daily, monthly or distribution report.
    ReportDef detail;
    detail.family = 3;
    detail.code = 15;
    detail.right = reportRight({rights::right("收支日报表", "浏览"), rights::right("收支月报表", "浏览"), rights::right("收支分布表", "浏览")}, "收支日报表");
    detail.statement = [all](const ReportQuery &q) {
        return QStringLiteral("select a.by_id, a.by_billtyp, a.billcode, a.by_billtype, a.billdate, a.empdate, %1, rc.name as by_company, "
                              "a.docno, a.inu/10000.0 as inamt, a.indiscu/10000.0 as indiscamt, "
                              "(case when a.amtu>0 then a.amtu else 0 end)/10000.0 as infactamt, a.outu/10000.0 as outamt, "
                              "a.outdiscu/10000.0 as outdiscamt, (case when a.amtu<0 then -a.amtu else 0 end)/10000.0 as outfactamt, "
                              "a.amtu/10000.0 as netamt from %2%3 left join aa_company rc on rc.companyid=a.companyid where 1=1%4 "
                              "order by a.billdate, a.moveid")
            .arg(movementNameColumns, all, movementNames, q.where1);
    };
    detail.rows = [](const ReportQuery &q) { return QStringLiteral("select 1 from (%1) a where 1=1%2").arg(moneyMovementRows(q.where1), q.where1); };
    defs << detail;

    // The years the monthly report lists: from the first year of the movements (this year when
    // there are none) to next year.
    ReportDef years;
    years.family = 3;
    years.code = 16;
    years.right = reportRight({rights::right("收支月报表", "浏览")}, "收支月报表");
    years.whereElement = -1;
    years.statement = [all](const ReportQuery &) {
        return QStringLiteral("select isnull(min(year(a.billdate)),year(getdate())) as firstyear, year(getdate())+1 as lastyear, "
                              "year(getdate()) as thisyear from %1")
            .arg(all);
    };
    defs << years;
    return defs;
}

void registerMoneyReports(Registries &r)
{
    for (ReportDef &def : moneyReports())
        registerReport(r, std::move(def));
}

} // namespace xh::server
