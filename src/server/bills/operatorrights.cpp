/*
 * Decides whether the session's operator may make a call. The rule builders pair right codes with
 * the words of a refusal; requireRight finds the rule for a call in the table, tests its codes in
 * turn and throws a 403 naming the rule's place and action when nothing lets the operator pass.
 * Nothing is cached here, so each test for an operator who is no administrator queries the
 * database again.
 */
#include "operatorrights.h"

#include "core/database.h"

namespace xh::server {

bool holdsRight(CallContext &ctx, Database &db, const QString &code)
{
    if (ctx.session.admin)
        return true;
    return !db.query(QStringLiteral("select 1 from aa_staffauthority a join xt_authoritydetail d on d.authorityid = a.authorityid "
                                    "where a.staffid = ?1 and d.tablecode = ?2 limit 1"),
                     {ctx.session.operatorId, code})
                .rows.isEmpty();
}

QString rightRefusalText(const QString &place, const QString &action)
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->%1中添加【%2】权限！").arg(place, action);
}

bool heldByRestriction(CallContext &ctx, Database &db, rights::Code restriction)
{
    // The administrator test must stay: holdsRight answers true for him on every code, which here
    // would put him under every restriction.
    return !ctx.session.admin && holdsRight(ctx, db, restriction.text());
}

QString restrictionRefusalText(const QString &place, const QString &action)
{
    return QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->%1中取消【%2】权限！").arg(place, action);
}

QString restrictionRefusalText(rights::Code restriction)
{
    return restrictionRefusalText(rights::placeOf(restriction), rights::actionOf(restriction));
}

RightRule windowRightRule(std::initializer_list<rights::Code> codes, const char *window, const char *action)
{
    RightRule r;
    for (const rights::Code &c : codes)
        r.codes << c.text();
    r.place = QString::fromUtf8(window);
    r.action = QString::fromUtf8(action);
    return r;
}

RightRule menuRightRule(const char *group, std::initializer_list<rights::Code> codes, const char *place, const char *action)
{
    RightRule r = windowRightRule(codes, place, action);
    r.place = QString::fromUtf8(group) + QStringLiteral("->") + r.place;
    return r;
}

RightRule rightRule(std::initializer_list<rights::Function> windows, const char *action)
{
    RightRule r;
    for (const rights::Function &w : windows)
        r.codes << w.action(action).text();
    // Reads the first window unconditionally, so the list must name at least one.
    r.place = windows.begin()->place();
    r.action = QString::fromUtf8(action);
    return r;
}

const RightRule *RightsTable::find(const QString &method, int module, int kind, int action) const
{
    // For module 2, kind 3, action 8 the keys tried are (2,3,8), (2,3,-1), (2,-1,8), (2,-1,-1): a
    // rule for the kind beats one for the action. Method and module are never widened.
    for (const auto &key : {std::tuple{method, module, kind, action}, std::tuple{method, module, kind, AnyRightKey},
                            std::tuple{method, module, AnyRightKey, action}, std::tuple{method, module, AnyRightKey, AnyRightKey}}) {
        auto it = rules_.find(key);
        if (it != rules_.end())
            return &it->second;
    }
    return nullptr;
}

void requireRight(CallContext &ctx, Database &db, const RightRule &rule)
{
    // Passes before unlessRestricted is looked at, so a restriction counts only in a rule that
    // also has codes.
    if (rule.codes.isEmpty())
        return;
    for (const QString &code : rule.codes)
        if (holdsRight(ctx, db, code))
            return;
    // An administrator has already returned from the loop above, so holdsRight here reads only
    // real group entries.
    if (!rule.unlessRestricted.isEmpty() && !holdsRight(ctx, db, rule.unlessRestricted))
        return;
    throw MethodError(403, rightRefusalText(rule.place, rule.action));
}

void requireRight(CallContext &ctx, Database &db, const RightsTable &table, const QString &method, int module, int kind, int action)
{
    if (const RightRule *rule = table.find(method, module, kind, action))
        requireRight(ctx, db, *rule);
}

} // namespace xh::server
