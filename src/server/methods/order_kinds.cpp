// Business orders (SO_EditBill kind 0, ss_service with its lines ss_servicedetail) and
// quotes (kind 2, ss_quote with ss_quotedetail).
//
// Action 0 saves: header operation "1" inserts a new bill from a column and a value list
// (the server numbers it, series 7 "YW" for orders and 9 "BJ" for quotes, puts it in
// billstate 0 and makes the session's operator its writer); "2" applies a SET list to a
// saved bill and "0" leaves the header as it is; the line changes follow in both cases,
// without a change of stage. Action 1 of an order (确认, 通过) saves the same way and then
// moves the order out of 业务确认 into the first stage it passes: 设计样图 when b_design is
// set, else 加工制作 when b_work is, else 送货安装 when b_ex_is is, else 业务结算.
//
// Header lists carry only the kind's own columns, each with one literal value; line
// statements only the line table's columns with literal values, and each line the area and
// amount its calculation type gives (order_lines.h). An order is changed only
// before 业务审核 (stage 5), a quote only while it waits for confirmation (billstate 0); a
// bill code belongs to one bill. Every refusal leaves everything as it was and answers id 0.
// The four tables are written by these saves only: the generic row writes refuse them.
#include "order_kinds.h"
#include "order_lines.h"

#include "common/sqltext.h"
#include "core/fragments.h"
#include "bills/billcolumns.h"
#include "bills/registries.h"
#include "masterdata.h"
#include "order_scopes.h"
#include "order_stages.h"

#include <algorithm>

namespace xh::server::orderkinds {

enum class ValueType {
    Id,           // an integer naming a row of its table, or null
    Date,         // 'yyyy-mm-dd' with an optional time, or null
    Text,         // a text (a number is kept as the text written), or null
    Amount,       // a number of the books' rule (billcolumns.h), 0 or more
    SignedAmount, // such a number of either sign
    Code,         // an integer (a line's way of reckoning)
    Flag,         // a tick: any number, 0 clear, else set
};

struct Column {
    const char *name;
    ValueType type;
    // Id: the row it names, and what the refusal calls it.
    const char *table = nullptr;
    const char *key = nullptr;
    const char *caption = nullptr;
};

// What an entry form or an editor may write into a header; billstate, the print counters and
// the key are the server's; the totals are worked out from the lines.
const Column headerColumns[] = {
    {"billdate", ValueType::Date},
    {"billcode", ValueType::Text},
    {"opid", ValueType::Id, "aa_staff", "staffid", "开单人"},
    {"servicetypeid", ValueType::Id, "aa_servicetype", "servicetypeid", "业务类别"},
    {"customerid", ValueType::Id, "aa_company", "companyid", "客户"},
    {"linkman", ValueType::Text},
    {"phone", ValueType::Text},
    {"adr", ValueType::Text},
    {"chargetypeid", ValueType::Id, "aa_chargetype", "chargetypeid", "结算方式"},
    {"ex_adr", ValueType::Text},
    {"ex_orderdate", ValueType::Date},
    {"is_adr", ValueType::Text},
    {"is_orderdate", ValueType::Date},
    {"sourceid", ValueType::Id, "aa_source", "sourceid", "单据来源"},
    {"priorityid", ValueType::Id, "aa_priority", "priorityid", "优先级"},
    {"departmentid", ValueType::Id, "aa_department", "departmentid", "业务部门"},
    {"salesmanid", ValueType::Id, "aa_staff", "staffid", "业务员"},
    {"remark", ValueType::Text},
    {"totalqty", ValueType::SignedAmount},
    {"totalamt", ValueType::SignedAmount},
    {"examt", ValueType::Amount},
    {"otheramt", ValueType::Amount},
    {"discamt", ValueType::Amount},
    {"factamt", ValueType::SignedAmount},
    {"payamt2", ValueType::Amount},
    {"taxamt", ValueType::Amount},
    {"othercostamt", ValueType::Amount},
    {"b_design", ValueType::Flag},
    {"b_work", ValueType::Flag},
    {"b_ex_is", ValueType::Flag},
};

// A line's quantity and amount may be negative (a returned piece lowers the bill's totals);
// its sizes, prices and costs may not.
const Column quoteLineColumns[] = {
    {"goodsid", ValueType::Id, "aa_goods", "goodsid", "项目"},
    {"content", ValueType::Text},
    {"width", ValueType::Amount},
    {"height", ValueType::Amount},
    {"number", ValueType::Amount},
    {"qty", ValueType::SignedAmount},
    {"price", ValueType::Amount},
    {"amt", ValueType::SignedAmount},
    {"designid", ValueType::Id, "aa_staff", "staffid", "设计员"},
    {"myprocess", ValueType::Flag},
    {"remark", ValueType::Text},
    {"costprice", ValueType::Amount},
    {"providerid", ValueType::Id, "aa_company", "companyid", "外协单位"},
    {"outprice", ValueType::Amount},
    {"calctype", ValueType::Code},
    {"acreage", ValueType::Amount},
    {"textureheight", ValueType::Text},
    {"ck_condition", ValueType::Text},
    {"bd_condition", ValueType::Text},
    {"installcostprice", ValueType::Amount},
    {"texture", ValueType::Text},
    {"dispatch_ds", ValueType::Flag},
    {"dispatch_wk", ValueType::Flag},
    {"dispatch_ex", ValueType::Flag},
    {"dispatch_is", ValueType::Flag},
};
const Column orderLineExtraColumns[] = {
    {"expresserid", ValueType::Id, "aa_staff", "staffid", "送货员"},
    {"installerid", ValueType::Id, "aa_staff", "staffid", "安装员"},
};

// Orders are changed before 业务审核 only.
constexpr int firstLockedStage = 5;

// The editor's right by the stage the order is in: the window of that stage opens it.
struct EditorRight {
    const char *code;
    const char *place;
};
constexpr EditorRight editorRights[firstLockedStage] = {
    {"0500104", "业务确认"}, {"0600109", "设计样图"}, {"0700111", "加工制作"}, {"0800110", "送货安装"}, {"0900110", "业务结算"},
};

struct Family {
    bool quote = false;
    BillKind kind;
    QList<const Column *> lineColumns;
};

struct Assignment {
    QString column;
    QVariant value;
};

const Column *findColumn(const QList<const Column *> &columns, const QString &name)
{
    for (const Column *c : columns)
        if (name.compare(QLatin1String(c->name), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

const QList<const Column *> &headerColumnList()
{
    static const QList<const Column *> list = [] {
        QList<const Column *> out;
        for (const Column &c : headerColumns)
            out << &c;
        return out;
    }();
    return list;
}

MethodError badValue(const QString &column, const QString &text)
{
    return MethodError(400, QStringLiteral("%1的值不正确：%2").arg(column, text.trimmed()));
}

MethodError foreignColumn(const QString &where, const QString &column)
{
    return MethodError(400, QStringLiteral("%1不能写入列：%2").arg(where, column.trimmed()));
}

// The value of a column as its one literal, typed by the bill columns' rules (billcolumns.h);
// amounts and codes within their ranges besides.
QVariant typedValue(const Column &c, const QString &column, const QString &text)
{
    switch (c.type) {
    case ValueType::Id:
        return typedLiteral({column, ValueKind::Id}, text);
    case ValueType::Date:
        return typedLiteral({column, ValueKind::Date}, text);
    case ValueType::Text:
        return typedLiteral({column, ValueKind::Text}, text);
    case ValueType::Flag:
        // Ticked boxes arrive as -1 or 1: any number but 0 stands for set.
        return typedLiteral({column, ValueKind::Flag}, text);
    case ValueType::Amount:
        return typedLiteral({column, ValueKind::NonNegative}, text);
    case ValueType::SignedAmount:
        return typedLiteral({column, ValueKind::Number}, text);
    case ValueType::Code: {
        const QVariant v = typedLiteral({column, ValueKind::Id}, text);
        if (!v.isNull() && v.toLongLong() >= 0 && v.toLongLong() <= 1000)
            return v;
        break;
    }
    }
    throw badValue(column, text);
}

// An id that names no row is refused in the words of the pickers.
void requireRowExists(Database &db, const Column &c, const QVariant &value)
{
    if (c.type != ValueType::Id || value.isNull())
        return;
    if (db.scalar(QStringLiteral("select count(*) from %1 where %2=?1").arg(QLatin1String(c.table), QLatin1String(c.key)), {value}).toInt() == 0)
        throw MethodError(400, QStringLiteral("%1不存在，请重新选择！").arg(QString::fromUtf8(c.caption)));
}

// The value as a literal of the statement the server runs.
QString literalOf(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    if (v.typeId() == QMetaType::LongLong)
        return sqlNumber(v.toLongLong());
    if (v.typeId() == QMetaType::Double)
        return sqlNumber(v.toDouble());
    return sqlLiteral(v.toString());
}

QList<Assignment> checkedAssignment(QList<Assignment> list, const QString &where, const QString &column, const QVariant &value)
{
    for (const Assignment &a : list)
        if (a.column == column)
            throw MethodError(400, QStringLiteral("%1的列重复：%2").arg(where, column));
    list.append({column, value});
    return list;
}

// The header of a new bill from its column and value lists.
QList<Assignment> headerValues(Database &db, const BillKind &kind, const QString &columns, const QString &values)
{
    const QStringList cols = splitList(columns);
    const QStringList vals = splitList(values);
    if (cols.size() != vals.size())
        throw MethodError(400, QStringLiteral("%1的列数与值的个数不符").arg(kind.name));
    QList<Assignment> out;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const QString name = cols[i].trimmed().toLower();
        const Column *c = findColumn(headerColumnList(), name);
        if (!c)
            throw foreignColumn(kind.name, cols[i]);
        out = checkedAssignment(out, kind.name, name, typedValue(*c, name, vals[i]));
    }
    for (const Assignment &a : out)
        if (a.column != QLatin1String("opid")) // a new bill is the session operator's whatever it says
            requireRowExists(db, *findColumn(headerColumnList(), a.column), a.value);
    return out;
}

// "column=literal" items of a SET list, split at the first '='.
QList<std::pair<QString, QString>> setItems(const QString &set)
{
    QList<std::pair<QString, QString>> out;
    for (const QString &item : splitList(set)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq <= 0)
            throw MethodError(400, QStringLiteral("修改内容格式不正确：%1").arg(item.trimmed()));
        out.append({item.left(eq).trimmed().toLower(), item.mid(eq + 1)});
    }
    return out;
}

QList<Assignment> headerSet(Database &db, const BillKind &kind, const QString &set)
{
    QList<Assignment> out;
    for (const auto &[name, text] : setItems(set)) {
        const Column *c = findColumn(headerColumnList(), name);
        if (!c)
            throw foreignColumn(kind.name, name);
        out = checkedAssignment(out, kind.name, name, typedValue(*c, name, text));
    }
    for (const Assignment &a : out)
        requireRowExists(db, *findColumn(headerColumnList(), a.column), a.value);
    return out;
}

// The line statements with every value typed and checked, written again from the values
// (what runs is what was checked). Lines name only the line table's own columns; what ties a
// line to its bill is the server's (an inserted line may name it: it gets the bill's id).
ChangeArrays typedLines(const Family &f, Database &db, const ChangeArrays &c)
{
    const DetailSlot &slot = f.kind.details.first();
    const QString where = QStringLiteral("%1明细").arg(f.kind.name);
    auto column = [&](const QString &name) {
        const Column *col = findColumn(f.lineColumns, name.trimmed());
        if (!col)
            throw foreignColumn(where, name);
        return col;
    };
    ChangeArrays out = c;
    for (qsizetype i = 0; i + 1 < c.inserts.size(); i += 5) {
        const QStringList cols = splitList(c.inserts[i]);
        const QStringList vals = splitList(c.inserts[i + 1]);
        if (cols.size() != vals.size())
            throw MethodError(400, QStringLiteral("明细的列数与值的个数不符"));
        QStringList names, literals;
        for (qsizetype k = 0; k < cols.size(); ++k) {
            if (cols[k].trimmed().compare(slot.parentKey, Qt::CaseInsensitive) == 0)
                continue; // the server ties the line to its bill
            const Column *col = column(cols[k]);
            const QVariant v = typedValue(*col, cols[k].trimmed(), vals[k]);
            requireRowExists(db, *col, v);
            names << QString::fromLatin1(col->name);
            literals << literalOf(v);
        }
        out.inserts[i] = names.join(QLatin1Char(','));
        out.inserts[i + 1] = literals.join(QLatin1Char(','));
    }
    for (qsizetype i = 0; i < c.updates.size(); i += 4) {
        QStringList items;
        for (const auto &[name, text] : setItems(c.updates[i])) {
            const Column *col = column(name);
            const QVariant v = typedValue(*col, name, text);
            requireRowExists(db, *col, v);
            items << QStringLiteral("%1=%2").arg(QLatin1String(col->name), literalOf(v));
        }
        out.updates[i] = items.join(QLatin1Char(','));
    }
    return out;
}

void requireCodeFree(BillContext &bc, const QVariant &code)
{
    const QString text = code.toString().trimmed();
    if (text.isEmpty())
        throw MethodError(400, QStringLiteral("单据编号不能为空！"));
    if (bc.db.scalar(QStringLiteral("select count(*) from %1 where %2=?1 and %3<>?2").arg(bc.kind.headerTable, bc.kind.codeColumn, bc.kind.headerKey),
                     {text, bc.billId})
            .toInt()
        > 0)
        throw MethodError(409, QStringLiteral("单据编号已存在，请重新输入！"));
}

// The rights the windows that send each save test. An editor's save of an order needs the
// right of the stage window the order is in (stage < firstLockedStage).
void requireRights(const Family &f, CallContext &ctx, Database &db, int op, int action, int stage)
{
    RightRule rule;
    if (f.quote)
        rule = op == 1 ? windowRightRule({"0200104"}, "报价开单", "新增") : windowRightRule({"0300104"}, "报价查询", "修改");
    else if (op == 1)
        rule = windowRightRule({action == 1 ? "0400105" : "0400104"}, "业务开单", "新增");
    else if (action == 1)
        rule = windowRightRule({"0500105"}, "业务确认", "确认通过");
    else {
        const EditorRight &r = editorRights[std::clamp(stage, 0, firstLockedStage - 1)];
        rule = windowRightRule({r.code}, r.place, "修改单据");
    }
    requireRight(ctx, db, rule);
}

void insertBill(BillContext &bc, QList<Assignment> values)
{
    QStringList names, marks;
    QVariantList params;
    for (const Assignment &a : values) {
        if (a.column == QLatin1String("opid") || a.column == QLatin1String("billcode"))
            continue;
        names << a.column;
        params << a.value;
        marks << QStringLiteral("?%1").arg(params.size());
    }
    // The bill is the session operator's, in the first stage, numbered by the server unless
    // the client chose a free code.
    names << QStringLiteral("opid") << QStringLiteral("billstate");
    params << bc.call.session.operatorId << 0;
    marks << QStringLiteral("?%1").arg(params.size() - 1) << QStringLiteral("?%1").arg(params.size());
    for (const Assignment &a : values)
        if (a.column == QLatin1String("billcode") && !a.value.toString().trimmed().isEmpty()) {
            requireCodeFree(bc, a.value);
            names << a.column;
            params << a.value.toString().trimmed();
            marks << QStringLiteral("?%1").arg(params.size());
        }
    bc.db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(bc.kind.headerTable, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
               params);
    bc.billId = bc.db.lastInsertId();
    bc.created = true;
    settleBillCode(bc);
}

void updateBill(BillContext &bc, const QList<Assignment> &set)
{
    if (set.isEmpty())
        return;
    QStringList items;
    QVariantList params;
    for (const Assignment &a : set) {
        if (a.column == QLatin1String("billcode"))
            requireCodeFree(bc, a.value);
        params << (a.column == QLatin1String("billcode") ? QVariant(a.value.toString().trimmed()) : a.value);
        items << QStringLiteral("%1=?%2").arg(a.column).arg(params.size());
    }
    params << bc.billId;
    if (bc.db.exec(QStringLiteral("update %1 set %2 where %3=?%4").arg(bc.kind.headerTable, items.join(QLatin1Char(',')), bc.kind.headerKey)
                       .arg(params.size()),
                   params)
        == 0)
        throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(bc.kind.name));
}

// The header totals from the lines: 总数量 and 项目金额 their sums, 实际金额 项目金额 with
// the fees less the discount. 预收金额 is never above 实际金额.
void settleTotals(BillContext &bc)
{
    const DetailSlot &lines = bc.kind.details.first();
    bc.db.exec(QStringLiteral("update %1 set totalqty=round(coalesce((select sum(qty) from %2 where %3=?1), 0), 6), "
                              "totalamt=round(coalesce((select sum(amt) from %2 where %3=?1), 0), 6) where %4=?1")
                   .arg(bc.kind.headerTable, lines.table, lines.parentKey, bc.kind.headerKey),
               {bc.billId});
    bc.db.exec(QStringLiteral("update %1 set factamt=round(totalamt + otheramt + examt - discamt, 6) where %2=?1").arg(bc.kind.headerTable, bc.kind.headerKey),
               {bc.billId});
    if (bc.db.scalar(QStringLiteral("select payamt2 > factamt from %1 where %2=?1").arg(bc.kind.headerTable, bc.kind.headerKey), {bc.billId}).toInt() != 0)
        throw MethodError(400, QStringLiteral("预收金额不能大于实际金额，请修改预收金额！"));
}

void save(const Family &f, BillContext &bc, const QStringList &h, const ChangeArrays &changes, int action)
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

    if (op == 1) {
        requireRights(f, ctx, db, op, action, 0);
        const ChangeArrays lines = typedLines(f, db, changes);
        insertBill(bc, headerValues(db, kind, h.value(2), h.value(3)));
        applyDetailChanges(ctx, db, kind.details, lines, bc.billId);
    } else {
        bc.billId = givenId;
        const int state = billState(bc);
        if (!(f.quote ? quoteVisible(db, bc.billId) : orderVisible(db, bc.billId)))
            throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(kind.name));
        if (f.quote && state != 0)
            throw MethodError(409, QStringLiteral("报价单已确认，不能修改！"));
        if (!f.quote && state >= firstLockedStage)
            throw MethodError(409, QStringLiteral("业务单已进入%1，不能修改！").arg(orderstages::stageName(state)));
        if (action == 1 && state != 0)
            throw MethodError(409, QStringLiteral("业务单不在业务确认中，不能确认！"));
        requireRights(f, ctx, db, op, action, state);
        const ChangeArrays lines = typedLines(f, db, changes);
        if (op == 2) {
            QList<Assignment> set = headerSet(db, kind, h.value(3));
            // The writer of a saved bill stays: an editor sends him back unchanged or not at all.
            for (qsizetype i = 0; i < set.size(); ++i)
                if (set[i].column == QLatin1String("opid")) {
                    const QVariant stored =
                        db.scalar(QStringLiteral("select opid from %1 where %2=?1").arg(kind.headerTable, kind.headerKey), {bc.billId});
                    if (set[i].value.isNull() || stored.isNull() || set[i].value.toLongLong() != stored.toLongLong())
                        throw MethodError(400, QStringLiteral("开单人不能修改！"));
                    set.removeAt(i--);
                }
            updateBill(bc, set);
        }
        applyDetailChanges(ctx, db, kind.details, lines, bc.billId);
    }
    settleTotals(bc);

    const QString code = billCodeOf(bc);
    if (op == 1 || op == 2 || !changes.empty())
        writeOpLog(db, kind.logFlag, bc.billId, ctx.session.operatorId, ctx.now(),
                   QStringLiteral("%1：%2").arg(op == 1 ? QStringLiteral("新增单据") : QStringLiteral("修改单据"), code));
    // 业务确认 -> the first stage the order passes.
    if (action == 1)
        orderstages::performAction(bc, 0, 1, h, changes);
}

QList<const Column *> lineColumnList(bool order)
{
    QList<const Column *> out;
    for (const Column &c : quoteLineColumns)
        out << &c;
    if (order)
        for (const Column &c : orderLineExtraColumns)
            out << &c;
    return out;
}

Family orderFamily()
{
    Family f;
    f.kind.name = QStringLiteral("业务单");
    f.kind.headerTable = QStringLiteral("ss_service");
    f.kind.headerKey = QStringLiteral("serviceid");
    f.kind.details = {{QStringLiteral("ss_servicedetail"), QStringLiteral("servicedetailid"), QStringLiteral("serviceid")}};
    f.kind.details.first().stamp = lineAmountCheck(QStringLiteral("ss_servicedetail"), QStringLiteral("servicedetailid"), QStringLiteral("serviceid"));
    f.kind.codeSeries = 7;
    f.kind.logFlag = 3;
    f.kind.refusalAnswersZero = true;
    f.kind.tablesKeptBySaves = true;
    f.lineColumns = lineColumnList(true);
    return f;
}

Family quoteFamily()
{
    Family f;
    f.quote = true;
    f.kind.name = QStringLiteral("报价单");
    f.kind.headerTable = QStringLiteral("ss_quote");
    f.kind.headerKey = QStringLiteral("quoteid");
    f.kind.details = {{QStringLiteral("ss_quotedetail"), QStringLiteral("quotedetailid"), QStringLiteral("quoteid")}};
    f.kind.details.first().stamp = lineAmountCheck(QStringLiteral("ss_quotedetail"), QStringLiteral("quotedetailid"), QStringLiteral("quoteid"));
    f.kind.codeSeries = 9;
    f.kind.logFlag = 10;
    f.kind.refusalAnswersZero = true;
    f.kind.tablesKeptBySaves = true;
    f.lineColumns = lineColumnList(false);
    return f;
}

} // namespace xh::server::orderkinds

namespace xh::server {

void registerOrderKinds(Registries &r)
{
    using namespace orderkinds;
    static const Family order = orderFamily();
    static const Family quote = quoteFamily();
    r.bills.addSoBill(0, order.kind);
    r.bills.addSoBill(2, quote.kind);
    registerOrderScopes(r.rowScopes);
    orderstages::registerOrderStages(r);
    r.bills.addSoAction(0, 0, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) { save(order, bc, h, c, 0); });
    // 确认 saves and confirms from the entry form and the editor; the confirmation window sends
    // it as a move, with nothing to save.
    r.bills.addSoAction(0, 1, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) {
        if (h.value(1).trimmed() == QLatin1String("0") && c.empty())
            orderstages::runMove(bc, 0, 1, h, c);
        else
            save(order, bc, h, c, 1);
    });
    r.bills.addSoAction(2, 0, [](BillContext &bc, const QStringList &h, const ChangeArrays &c) { save(quote, bc, h, c, 0); });
    registerOrderPrints(r);
}

} // namespace xh::server
