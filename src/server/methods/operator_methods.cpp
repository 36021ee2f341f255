// The signed-in operator's own things: bill codes, remembered query fields, password,
// list column layouts.
#include "serversetup.h"
#include "bills/billcode.h"
#include "bills/operatorrights.h"
#include "core/callcontext.h"
#include "core/fragments.h"
#include "core/numberrule.h"
#include "core/passwords.h"
#include "staffpasswords.h"

#include <QJsonArray>

namespace xh::server {

namespace {

// [bill kind, "0", operator id] -> [next bill code]
QJsonValue createBill(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    ctx.requireSelf(a.value(2));
    const qint64 series = intAt(a, 0, QStringLiteral("单据类型"));
    return textReply({nextBillCode(ctx.db(), int(series), ctx.now().date(), ctx.session.departmentId)});
}

// [op 1 store / 0 read, operator id, form caption, index] -> [index]
QJsonValue rememberQuery(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    ctx.requireSelf(a.value(1));
    const qint64 op = intAt(a, 0, QStringLiteral("操作"));
    const QString caption = a.value(2);
    Database &db = ctx.db();
    if (op == 1) {
        const qint64 index = intAt(a, 3, QStringLiteral("查询字段序号"));
        db.exec(QStringLiteral("insert into xt_rememberquery (staffid, caption, queryidx) values (?1, ?2, ?3) "
                               "on conflict(staffid, caption) do update set queryidx=excluded.queryidx"),
                {ctx.session.operatorId, caption, index});
        return textReply({QString::number(index)});
    }
    const QVariant v = db.scalar(QStringLiteral("select queryidx from xt_rememberquery where staffid=?1 and caption=?2"),
                                 {ctx.session.operatorId, caption});
    return textReply({QString::number(v.isNull() ? 0 : v.toLongLong())});
}

// [op 2 change / 0 own password to empty / 1 reset another's to empty, old password, new password,
//  acting operator, target operator, acting name]
QJsonValue loginPassword(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    ctx.requireSelf(a.value(3));
    const qint64 op = intAt(a, 0, QStringLiteral("操作"));
    const qint64 target = intAt(a, 4, QStringLiteral("操作员"));
    Database &db = ctx.db();
    const DataSet staff = db.query(QStringLiteral("select pwdhash from aa_staff where staffid=?1"), {target});
    if (staff.rows.isEmpty())
        return textReply({QStringLiteral("操作员不存在！")});
    if (op == 2) {
        if (target != ctx.session.operatorId)
            return textReply({QStringLiteral("只能修改自己的登录密码！")});
        if (checkStaffPassword(staff.rows[0].value(0).toString(), a.value(1)) != PasswordCheck::Match)
            return textReply({QStringLiteral("旧密码不正确，请重新输入！")});
        db.exec(QStringLiteral("update aa_staff set pwdhash=?1 where staffid=?2"), {hashPassword(a.value(2)), target});
        return textReply({QString()});
    }
    if (op == 1) {
        // The staff list's reset: an administrator's alone.
        if (!ctx.session.admin)
            return textReply({QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：增加系统管理员权限！")});
        db.exec(QStringLiteral("update aa_staff set pwdhash=?1 where staffid=?2"), {hashPassword(QString()), target});
        writeSystemLog(ctx, QStringLiteral("重置登陆密码：%1")
                                .arg(db.scalar(QStringLiteral("select name from aa_staff where staffid=?1"), {target}).toString()));
        return textReply({QString()});
    }
    if (op == 0) {
        if (target != ctx.session.operatorId && !ctx.session.admin)
            return textReply({QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请使用系统管理员重置其他操作员的密码！")});
        db.exec(QStringLiteral("update aa_staff set pwdhash=?1 where staffid=?2"), {hashPassword(QString()), target});
        return textReply({QString()});
    }
    return textReply({QStringLiteral("不支持的操作：%1").arg(op)});
}

// The restriction 表格列配置 holds for the column dialog's save, copy and restore (the restore
// is a delete of his layout rows: sql/writerights.cpp); an empty text when it does not hold him.
QString layoutRestrictionRefusal(CallContext &ctx)
{
    constexpr rights::Code restriction = rights::restriction("表格列配置");
    return heldByRestriction(ctx, ctx.db(), restriction) ? restrictionRefusalText(restriction) : QString();
}

// [operator id, grid name, n, n rows "'defaultcaption','colcaption',colwidth,'colname',alignment,pos"]
// A layout is data: a column is kept as the bare name of a column of the list's view, never as
// an expression, since a list puts it into the field list of its read and a copy hands it to
// other operators (a list also takes only the columns its grid offers).
QJsonValue columnConfig(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    ctx.requireSelf(a.value(0));
    if (const QString refusal = layoutRestrictionRefusal(ctx); !refusal.isEmpty())
        return textReply({refusal});
    const QString grid = a.value(1);
    const qint64 n = intAt(a, 2, QStringLiteral("列数"));
    if (grid.trimmed().isEmpty())
        return textReply({QStringLiteral("表格名称不能为空！")});
    if (n < 1 || n > 150 || a.size() < 3 + n)
        return textReply({QStringLiteral("列配置的列数不正确！")});
    QList<QVariantList> rows;
    try {
        for (int i = 0; i < n; ++i) {
            // The width, alignment and place are whole numbers (core/numberrule.h).
            const QStringList items = splitList(a[3 + i]);
            if (items.size() == 6)
                for (const auto &[at, column] : {std::pair{2, "colwidth"}, std::pair{4, "alignment"}, std::pair{5, "colno"}})
                    wholeValue(QStringLiteral("第%1列的%2").arg(i + 1).arg(QLatin1String(column)), items[at]);
            const QVariantList v = parseValueList(a[3 + i]);
            if (v.size() != 6)
                return textReply({QStringLiteral("第%1列的配置格式不正确！").arg(i + 1)});
            if (!isPlainIdentifier(v[3].toString()))
                return textReply({QStringLiteral("第%1列的字段名不正确！").arg(i + 1)});
            rows << v;
        }
    } catch (const FragmentError &e) {
        return textReply({e.text()});
    } catch (const MethodError &e) {
        return textReply({e.text()});
    }
    Database &db = ctx.db();
    Transaction tx(db);
    db.exec(QStringLiteral("delete from aa_stafflvcfg where staffid=?1 and gridname=?2"), {ctx.session.operatorId, grid});
    for (const QVariantList &v : rows)
        db.exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, defaultcaption, colcaption, colwidth, colname, "
                               "alignment, colno) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                {ctx.session.operatorId, grid, v[0].toString(), v[1].toString(), v[2].toLongLong(), v[3].toString(),
                 v[4].toLongLong(), v[5].toLongLong()});
    tx.commit();
    return textReply({QString()});
}

// [source operator, target staffid, grid name]: the target's layout becomes a copy of the source's.
QJsonValue columnCopy(CallContext &ctx)
{
    const QStringList a = ctx.array(0);
    ctx.requireSelf(a.value(0));
    if (const QString refusal = layoutRestrictionRefusal(ctx); !refusal.isEmpty())
        return textReply({refusal});
    const qint64 target = intAt(a, 1, QStringLiteral("目标操作员"));
    const QString grid = a.value(2);
    Database &db = ctx.db();
    if (db.scalar(QStringLiteral("select count(*) from aa_staff where staffid=?1"), {target}).toInt() == 0)
        return textReply({QStringLiteral("目标操作员不存在！")});
    if (target == ctx.session.operatorId)
        return textReply({QString()});
    Transaction tx(db);
    // His columns as bare column names: a row kept before columns were held to them stays his
    // and goes to nobody.
    QList<QVariantList> columns;
    for (const QVariantList &r : db.query(QStringLiteral("select colno, defaultcaption, colcaption, colwidth, colname, alignment "
                                                         "from aa_stafflvcfg where staffid=?1 and gridname=?2 order by colno"),
                                          {ctx.session.operatorId, grid})
                                     .rows)
        if (isPlainIdentifier(r.value(4).toString()))
            columns << r;
    if (columns.isEmpty()) // copying nothing would only delete the target's layout
        return textReply({QStringLiteral("当前为系统默认列配置，不能复制！")});
    db.exec(QStringLiteral("delete from aa_stafflvcfg where staffid=?1 and gridname=?2"), {target, grid});
    for (const QVariantList &r : columns)
        db.exec(QStringLiteral("insert into aa_stafflvcfg (staffid, gridname, colno, defaultcaption, colcaption, colwidth, colname, alignment) "
                               "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
                {target, grid, r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5)});
    tx.commit();
    return textReply({QString()});
}

} // namespace

void registerOperatorMethods(MethodRegistry &r)
{
    r.add(QStringLiteral("XT_CreateBill"), createBill);
    r.add(QStringLiteral("XT_RemeberQuery"), rememberQuery);
    r.add(QStringLiteral("XT_LoginPWD"), loginPassword);
    r.add(QStringLiteral("XT_ColCfg"), columnConfig);
    r.add(QStringLiteral("XT_ColCopy"), columnCopy);
}

} // namespace xh::server
