#include "rights.h"

#include "access.h"
#include "guard.h"
#include "writerights.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <QSet>
#include <QStringList>
#include <sqlite3.h>

#include <stdexcept>

namespace xh::server::sql {

namespace {

// The non-administrator whose fragment this thread is running, 0 when none: the row rules
// hold only then (-1 for a writer whom no row belongs to).
thread_local qint64 restrictedWriter = 0;
// How many WriterScopes are open on this thread: a client fragment is running, whoever wrote it.
thread_local int fragmentDepth = 0;
// The call this thread serves.
thread_local CallerScope *currentCaller = nullptr;

void writerFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    if (restrictedWriter != 0)
        sqlite3_result_int64(ctx, restrictedWriter);
    else
        sqlite3_result_null(ctx);
}

void fragmentFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, fragmentDepth > 0 ? 1 : 0);
}

void hidesPricesFunction(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, fragmentDepth > 0
                                    && !callerHiddenColumns(sqlite3_context_db_handle(ctx))
                                            .writeRefusal(QStringLiteral("aa_goods"), QStringLiteral("outprice"))
                                            .isEmpty()
                                ? 1
                                : 0);
}

bool tableExists(sqlite3 *db, const char *table)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "select 1 from main.sqlite_master where type='table' and name=?1", -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "error";
        sqlite3_free(error);
        throw std::runtime_error("无法设置写入规则：" + text);
    }
}

// One temporary trigger that refuses the write when `when` holds for a restricted writer. It
// refuses with xh_refuse (the database layer's): the fragment fails as a refusal of the rules,
// in their own words.
QString rule(const QString &name, const QString &event, const QString &table, const QString &when)
{
    return QStringLiteral("create temp trigger if not exists xh_rights_%1 before %2 on main.%3 "
                          "when xh_writer() is not null and (%4) begin select xh_refuse('%5'); end;")
        .arg(name, event, table, when, rightsRefusal());
}

} // namespace

QString rightsRefusal()
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请使用系统管理员登录！");
}

QString ownerColumn(const QString &table)
{
    const TableWrites *t = tableWrites(table);
    return t ? t->owner : QString();
}

bool isAdminOnlyTable(const QString &table)
{
    const TableWrites *t = tableWrites(table);
    if (!t)
        return false;
    bool any = false;
    for (const std::vector<WriteRight> *rights : {&t->add, &t->change, &t->remove})
        for (const WriteRight &r : *rights) {
            if (r.who != WriteRight::Who::Administrator)
                return false;
            any = true;
        }
    return any;
}

namespace {
QString keptStockText()
{
    return QStringLiteral("库存由出入库单据维护，不能直接修改！");
}

QString keptCostText()
{
    return QStringLiteral("成本价由出入库单据维护，不能直接修改！");
}

QString keptBooksText()
{
    return QStringLiteral("库存和往来账款由单据审核记账，不能直接修改！");
}

} // namespace

QString viewCountRefusal()
{
    return QStringLiteral("浏览次数由查看公告计数，不能直接修改！");
}

QString keptColumnRefusal(const QString &table, const QString &column)
{
    // Of an open item the client changes the reminder date and the remark.
    static const QSet<QString> counteractKept = {
        QStringLiteral("counteractid"), QStringLiteral("companyid"), QStringLiteral("billtype"), QStringLiteral("chargetype"),
        QStringLiteral("referbillid"),  QStringLiteral("billcode"),  QStringLiteral("billdate"), QStringLiteral("totalamt"),
        QStringLiteral("referamt"),     QStringLiteral("opid"),      QStringLiteral("departmentid"), QStringLiteral("salesmanid"),
        QStringLiteral("billtable"),    QStringLiteral("billid"),    QStringLiteral("empdate")};
    const QString t = table.toLower();
    const QString c = column.toLower();
    if (t == QLatin1String("aa_partstore") && c == QLatin1String("stock"))
        return keptStockText();
    if (t == QLatin1String("aa_goods") && c == QLatin1String("costprice"))
        return keptCostText();
    if ((t == QLatin1String("aa_company") && (c == QLatin1String("ar") || c == QLatin1String("ap") || c == QLatin1String("balance")))
        || (t == QLatin1String("ac_counteract") && counteractKept.contains(c)))
        return keptBooksText();
    if (t == QLatin1String("ac_counteract") && c == QLatin1String("smsflag"))
        return QStringLiteral("短信提醒标记由发送短信催款设置，不能直接修改！");
    if (t == QLatin1String("oa_callboard") && c == QLatin1String("viewcnt"))
        return viewCountRefusal();
    return {};
}

QString priceRefusal()
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有查看外协价格的权限，不能修改外协价格！");
}

const std::vector<HiddenValue> &hiddenValues()
{
    static const std::vector<HiddenValue> list = [] {
        // The texts the entries point to, kept for the life of the program.
        static std::deque<QByteArray> texts;
        const auto kept = [](const QString &s) -> const char * {
            if (s.isEmpty())
                return nullptr;
            texts.push_back(s.toUtf8());
            return texts.back().constData();
        };
        std::vector<HiddenValue> v;
        for (const TableAccess &t : accessDeclarations())
            for (const FigureColumn &c : t.columns)
                for (size_t i = 0; i < c.figures.size(); ++i) {
                    const Figure f = c.figures[i];
                    // The write rule goes with the column's first figure, the one its restriction
                    // keeps its holders from writing.
                    const auto writes = i == 0 ? HiddenValue::Writes(int(c.writes)) : HiddenValue::Writes::Allowed;
                    if (const rights::Code r = rights::restrictionHiding(f); !r.empty())
                        v.push_back({kept(r.text()), kept(t.table), kept(c.column), kept(c.setting), writes, {}, kept(c.refusal)});
                    if (!figureShownTo(f).isEmpty())
                        v.push_back({nullptr, kept(t.table), kept(c.column), kept(c.setting), HiddenValue::Writes::Allowed,
                                     figureShownTo(f)});
                }
        return v;
    }();
    return list;
}

namespace {
QString hiddenKey(const QString &table, const QString &column)
{
    return table + QLatin1Char('.') + column;
}
} // namespace

bool HiddenColumns::hides(const QString &table, const QString &column) const
{
    if (!only_.isEmpty())
        if (const auto it = only_.constFind(table); it != only_.constEnd() && !it->contains(column))
            return true;
    return !reads_.isEmpty() && (reads_.contains(hiddenKey(table, column)) || reads_.contains(hiddenKey(QStringLiteral("*"), column)));
}

QString HiddenColumns::writeRefusal(const QString &table, const QString &column) const
{
    if (const auto t = tables_.constFind(table); t != tables_.constEnd())
        return *t;
    if (column.isEmpty() || writes_.isEmpty())
        return {};
    if (const auto c = writes_.constFind(hiddenKey(table, column)); c != writes_.constEnd())
        return *c;
    if (const auto c = writes_.constFind(hiddenKey(QStringLiteral("*"), column)); c != writes_.constEnd())
        return *c;
    return {};
}

bool HiddenColumns::hidesAnywhere(const QString &column) const
{
    const QString tail = QLatin1Char('.') + column;
    return std::any_of(reads_.cbegin(), reads_.cend(), [&](const QString &key) { return key.endsWith(tail); });
}

bool HiddenColumns::holdsAny(const QStringList &codes) const
{
    return std::any_of(codes.cbegin(), codes.cend(), [this](const QString &c) { return codes_.contains(c); });
}

void HiddenColumns::hide(const QString &table, const QString &column)
{
    reads_.insert(hiddenKey(table, column));
}

namespace {
bool granted(const ReadGrant &g, const HiddenColumns &rights)
{
    switch (g.who) {
    case ReadGrant::Who::Everyone:
        return true;
    case ReadGrant::Who::Holder:
        return rights.holdsAny(g.codes);
    case ReadGrant::Who::Unrestricted:
        return !rights.holdsAny(g.codes);
    }
    return false;
}
} // namespace

void HiddenColumns::decide(const std::function<bool(const QString &setting)> &settingOn)
{
    for (const Figure f : rights::everyFigure) {
        const QStringList &shownTo = figureShownTo(f);
        const rights::Code r = rights::restrictionHiding(f);
        if ((!r.empty() && holds(r.text())) || (!shownTo.isEmpty() && !holdsAny(shownTo)))
            figures_.insert(int(f));
    }
    QHash<QString, bool> settings;
    const auto on = [&](const QString &setting) {
        if (setting.isEmpty())
            return true;
        const auto it = settings.constFind(setting);
        return it != settings.constEnd() ? *it : *settings.insert(setting, settingOn(setting));
    };
    // The declarations that say anything of columns: those carrying figures, those some grant
    // opens in part (a few of the tables).
    const auto inPart = [](const ReadGrant &g) { return !g.columns.isEmpty() || !g.withheld.isEmpty(); };
    static const std::vector<const TableAccess *> ofColumns = [inPart] {
        std::vector<const TableAccess *> out;
        for (const TableAccess &t : accessDeclarations())
            if (!t.columns.empty() || std::any_of(t.readers.cbegin(), t.readers.cend(), inPart))
                out.push_back(&t);
        return out;
    }();
    for (const TableAccess *table : ofColumns) {
        const TableAccess &t = *table;
        for (const FigureColumn &c : t.columns) {
            const bool hidden = std::any_of(c.figures.cbegin(), c.figures.cend(), [this](Figure f) { return hidesFigure(f); });
            const bool inForce = hidden && on(c.setting);
            key_ += inForce ? u'1' : u'0';
            if (!inForce)
                continue;
            hide(t.table, c.column);
            const rights::Code r = rights::restrictionHiding(c.figures.front());
            if (c.writes == FigureWrites::Allowed || r.empty() || !holds(r.text()))
                continue;
            const QString refusal = c.refusal.isEmpty() ? rightsRefusal() : c.refusal;
            writes_.insert(hiddenKey(t.table, c.column), refusal);
            if (c.writes == FigureWrites::TableRefused)
                tables_.insert(t.table, refusal);
        }
        // A table some grant of his opens whole reads whole; one his grants open in part reads
        // those columns alone; one they open but for some columns reads those as null (when no
        // grant of his opens them).
        if (std::none_of(t.readers.cbegin(), t.readers.cend(), inPart))
            continue;
        bool whole = false;
        QSet<QString> some;
        std::optional<QSet<QString>> withheld;
        for (const ReadGrant &g : t.readers) {
            if (!granted(g, *this))
                continue;
            if (!g.withheld.isEmpty()) {
                const QSet<QString> these(g.withheld.cbegin(), g.withheld.cend());
                if (withheld)
                    withheld->intersect(these);
                else
                    withheld = these;
            } else if (g.columns.isEmpty()) {
                whole = true;
            } else {
                some.unite(QSet<QString>(g.columns.cbegin(), g.columns.cend()));
            }
        }
        if (whole)
            continue;
        if (withheld) {
            QStringList columns;
            for (const QString &c : std::as_const(*withheld))
                if (!some.contains(c)) {
                    hide(t.table, c);
                    columns << c;
                }
            // Two callers whose grants withhold different columns of it read it differently.
            columns.sort();
            if (!columns.isEmpty())
                key_ += u'|' + t.table + u'-' + columns.join(u',');
        } else if (!some.isEmpty()) {
            only_.insert(t.table, some);
            // Two callers whose grants open different columns of it read it differently.
            QStringList columns(some.cbegin(), some.cend());
            columns.sort();
            key_ += u'|' + t.table + u':' + columns.join(u',');
        }
    }
}

bool HiddenColumns::mayRead(const QString &table) const
{
    if (!restricted_)
        return true;
    if (const auto it = readable_.constFind(table); it != readable_.constEnd())
        return *it;
    bool read = false;
    if (const TableAccess *t = tableAccess(table))
        read = std::any_of(t->readers.cbegin(), t->readers.cend(), [this](const ReadGrant &g) { return granted(g, *this); });
    readable_.insert(table, read);
    return read;
}

CallerScope::CallerScope(qint64 operatorId, bool admin, const RowScopes *rowScopes)
    : operatorId(operatorId), admin(admin), rowScopes(rowScopes), previous_(currentCaller)
{
    currentCaller = this;
}

CallerScope::~CallerScope()
{
    currentCaller = previous_;
}

const CallerScope *threadCaller()
{
    return currentCaller;
}

namespace {
// The codes the operator holds through his permission groups, and what they hide from him;
// nothing when the database has no permission groups (the catalogue).
std::optional<HiddenColumns> lookUpHiddenColumns(sqlite3 *db, qint64 operatorId)
{
    static const char sql[] = "select distinct d.tablecode from main.aa_staffauthority a "
                              "join main.xt_authoritydetail d on d.authorityid = a.authorityid where a.staffid = ?1";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return std::nullopt;
    }
    sqlite3_bind_int64(st, 1, operatorId);
    HiddenColumns out;
    out.setRestricted();
    while (sqlite3_step(st) == SQLITE_ROW)
        if (const unsigned char *code = sqlite3_column_text(st, 0))
            out.addCode(QString::fromUtf8(reinterpret_cast<const char *>(code)));
    sqlite3_finalize(st);
    out.decide([db](const QString &key) {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, "select cast(cfgvalues as integer) from main.xt_accountset where cfgkey = ?1 limit 1", -1, &s,
                               nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(s);
            return false;
        }
        const QByteArray k = key.toUtf8();
        sqlite3_bind_text(s, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        const bool on = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int64(s, 0) != 0;
        sqlite3_finalize(s);
        return on;
    });
    return out;
}
} // namespace

const HiddenColumns &callerHiddenColumns(sqlite3 *db)
{
    static const HiddenColumns none;
    CallerScope *caller = currentCaller;
    if (!caller || caller->admin || caller->operatorId <= 0)
        return none;
    if (!caller->hidden) {
        // A database without permission groups tells nothing: asked again later. Its own
        // statements are the server's, whatever guard the thread has in place.
        const GuardSuspended unguarded;
        caller->hidden = lookUpHiddenColumns(db, caller->operatorId);
        if (!caller->hidden)
            return none;
    }
    return *caller->hidden;
}

void installWriteRules(sqlite3 *db)
{
    if (sqlite3_create_function_v2(db, "xh_writer", 0, SQLITE_UTF8, nullptr, writerFunction, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw std::runtime_error("无法注册函数xh_writer");
    if (sqlite3_create_function_v2(db, "xh_fragment", 0, SQLITE_UTF8, nullptr, fragmentFunction, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_create_function_v2(db, "xh_hideprices", 0, SQLITE_UTF8, nullptr, hidesPricesFunction, nullptr, nullptr, nullptr)
               != SQLITE_OK)
        throw std::runtime_error("无法注册语句片段规则的函数");
    // Columns the server keeps (keptColumnRefusal): a fragment's update naming one is refused by
    // the guard when the statement is prepared, so the books' own writes run no row rule. What
    // an insert or a delete carries shows only in its rows: those rules stay row rules here,
    // on writes the books make rarely (a warehouse's first stock, an open item).
    // A rule that refuses in its own words (ownWords: xh_refuse, the fragment fails with the
    // text as it stands) or as the reason a save failed (raise).
    auto kept = [db](const QString &name, const QString &event, const QString &table, const QString &when, const QString &text,
                     bool ownWords = false) {
        const QString stop = ownWords ? QStringLiteral("xh_refuse('%1')") : QStringLiteral("raise(abort, '%1')");
        exec(db, QStringLiteral("create temp trigger if not exists xh_kept_%1 before %2 on main.%3 "
                                "when xh_fragment() and (%4) begin select %5; end;")
                     .arg(name, event, table, when, stop.arg(text)));
    };
    if (tableExists(db, "aa_partstore")) {
        kept(QStringLiteral("partstore_insert"), QStringLiteral("insert"), QStringLiteral("aa_partstore"),
             QStringLiteral("coalesce(new.stock, 0) <> 0"), keptStockText());
        kept(QStringLiteral("partstore_delete"), QStringLiteral("delete"), QStringLiteral("aa_partstore"),
             QStringLiteral("coalesce(old.stock, 0) <> 0"), QStringLiteral("只有当库存为零时才能删除！"));
    }
    if (tableExists(db, "aa_goods")) {
        kept(QStringLiteral("goods_cost_insert"), QStringLiteral("insert"), QStringLiteral("aa_goods"),
             QStringLiteral("coalesce(new.costprice, 0) <> 0"), keptCostText());
        // An insert names its columns only as values: an outsourcer price in it is refused here.
        exec(db, QStringLiteral("create temp trigger if not exists xh_price_goods_insert before insert on main.aa_goods "
                                "when xh_hideprices() and coalesce(new.outprice, 0) <> 0 begin select raise(abort, '%1'); end;")
                     .arg(priceRefusal()));
    }
    // What the books post (docs/BOOKS.md) changes with the audits only. Their own tables are
    // out of every fragment's reach by the bill registry (the generic row writes refuse them);
    // an open item is neither made nor deleted by a fragment, and a partner's ar, ap and
    // balance (sums of its open items) are not written with a new partner.
    if (tableExists(db, "ac_counteract")) {
        kept(QStringLiteral("counteract_insert"), QStringLiteral("insert"), QStringLiteral("ac_counteract"), QStringLiteral("1"), keptBooksText());
        kept(QStringLiteral("counteract_delete"), QStringLiteral("delete"), QStringLiteral("ac_counteract"), QStringLiteral("1"), keptBooksText());
    }
    // An announcement's view count is the server's, raised when it shows the announcement: a
    // new announcement has none.
    if (tableExists(db, "oa_callboard"))
        kept(QStringLiteral("callboard_views_insert"), QStringLiteral("insert"), QStringLiteral("oa_callboard"),
             QStringLiteral("coalesce(new.viewcnt, 0) <> 0"), viewCountRefusal(), true);
    if (tableExists(db, "aa_company"))
        kept(QStringLiteral("company_balance_insert"), QStringLiteral("insert"), QStringLiteral("aa_company"),
             QStringLiteral("coalesce(new.ar, 0) <> 0 or coalesce(new.ap, 0) <> 0 or coalesce(new.balance, 0) <> 0"), keptBooksText());
    if (tableExists(db, "aa_staff")) {
        const QString canSignIn = QStringLiteral("coalesce(old.loginflag, 0) <> 0 or coalesce(old.loginflag_mobile, 0) <> 0");
        exec(db, rule(QStringLiteral("staff_insert"), QStringLiteral("insert"), QStringLiteral("aa_staff"),
                      QStringLiteral("coalesce(new.loginflag, 0) <> 0 or coalesce(new.loginflag_mobile, 0) <> 0")));
        exec(db, rule(QStringLiteral("staff_update"), QStringLiteral("update"), QStringLiteral("aa_staff"),
                      QStringLiteral("new.staffid is not old.staffid "
                                     "or (coalesce(new.loginflag, 0) <> 0) <> (coalesce(old.loginflag, 0) <> 0) "
                                     "or (coalesce(new.loginflag_mobile, 0) <> 0) <> (coalesce(old.loginflag_mobile, 0) <> 0) "
                                     "or ((coalesce(new.useflag, 0) <> 0) <> (coalesce(old.useflag, 0) <> 0) and (%1))")
                          .arg(canSignIn)));
        exec(db, rule(QStringLiteral("staff_delete"), QStringLiteral("delete"), QStringLiteral("aa_staff"),
                      QStringLiteral("old.staffid = 1 or ") + canSignIn));
    }
    for (const TableWrites &w : allTableWrites()) {
        if (w.owner.isEmpty() || !tableExists(db, w.table.toUtf8().constData()))
            continue;
        const QString &t = w.table;
        const QString &owner = w.owner;
        exec(db, rule(t + QStringLiteral("_insert"), QStringLiteral("insert"), t,
                      QStringLiteral("new.%1 is not xh_writer()").arg(owner)));
        exec(db, rule(t + QStringLiteral("_update"), QStringLiteral("update"), t,
                      QStringLiteral("old.%1 is not xh_writer() or new.%1 is not xh_writer()").arg(owner)));
        exec(db, rule(t + QStringLiteral("_delete"), QStringLiteral("delete"), t,
                      QStringLiteral("old.%1 is not xh_writer()").arg(owner)));
    }
}

WriterScope::WriterScope(const Writer &writer) : previous_(restrictedWriter), previousDepth_(fragmentDepth)
{
    restrictedWriter = writer.admin ? 0 : (writer.operatorId > 0 ? writer.operatorId : -1);
    ++fragmentDepth;
}

WriterScope::~WriterScope()
{
    restrictedWriter = previous_;
    fragmentDepth = previousDepth_;
}

} // namespace xh::server::sql
