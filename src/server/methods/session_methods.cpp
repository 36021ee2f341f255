// Connection and sign-in: the methods a client calls before and at login.
#include "serversetup.h"
#include "core/callcontext.h"
#include "core/database.h"
#include "staffpasswords.h"
#include "common/protocol.h"

#include <QJsonArray>

namespace xh::server {

void MarkSignedIn(Database &db, qint64 staffId, bool on)
{
    db.exec(QStringLiteral("update aa_staff set loginstate=?1 where staffid=?2"), {on ? 1 : 0, staffId});
}

namespace {

QJsonValue echoString(CallContext &ctx)
{
    return QJsonValue(ctx.text(0));
}

// [service started, code accepted, build number, "", "", state flag]
QJsonValue checkServerState(CallContext &ctx)
{
    const bool accepted = ctx.text(0) == ctx.config.verifyCode;
    return textReply({QStringLiteral("1"), accepted ? QStringLiteral("1") : QStringLiteral("0"),
                      QString::number(ctx.config.buildNumber ? ctx.config.buildNumber : protocol::BuildNumber), QString(), QString(),
                      QStringLiteral("1")});
}

QJsonValue userInfo(CallContext &ctx)
{
    return textReply(ctx.catalog.companyInfo());
}

QJsonValue accountSets(CallContext &ctx)
{
    return dataSetToJson(ctx.catalog.accountSets());
}

QJsonValue openAccountSet(CallContext &ctx)
{
    const qint64 id = ctx.integer(0);
    if (!ctx.catalog.hasAccountSet(int(id)))
        return textReply({QStringLiteral("帐套不存在或已停用！")});
    ctx.catalog.pool(int(id)); // opens it, so that a broken file is reported here
    if (ctx.session.accountSetId != id)
        ctx.session.signOut(); // operators belong to one account set
    ctx.session.accountSetId = int(id);
    return textReply({QString()});
}

QJsonArray loginRefusal(const QString &message)
{
    QStringList r(protocol::login::ReplySize, QStringLiteral("0"));
    r[0] = QStringLiteral("2");
    r[1] = message;
    r[2].clear();
    r[3].clear();
    r[5].clear();
    r[7].clear();
    r[9].clear();
    r[15].clear();
    return textReply(r);
}

QString flag(const QVariant &v)
{
    return v.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

// Fills the session and answers the 19 elements of the login reply. throttleKeys name the
// operator and the client's address for the count of failed password checks.
QJsonArray signIn(CallContext &ctx, qint64 staffId, const QString &password, const QStringList &throttleKeys)
{
    const DataSet staff = ctx.db().query(QStringLiteral(
        "select a.staffid, a.name, a.tablecode, a.departmentid, b.name, a.chargetypeid, c.name, a.invoiceid, d.name, "
        "a.idlemin, a.salesman, a.design, a.express, a.install, a.pwdhash, a.loginflag, a.useflag "
        "from aa_staff a left join aa_department b on a.departmentid=b.departmentid "
        "left join aa_chargetype c on a.chargetypeid=c.chargetypeid "
        "left join aa_invoice d on a.invoiceid=d.invoiceid where a.staffid=?1"),
        {staffId});
    if (staff.rows.isEmpty())
        return loginRefusal(QStringLiteral("操作员不存在，请重新选择！"));
    const QVariantList &s = staff.rows[0];
    if (s[15].toLongLong() == 0 || s[16].toLongLong() != 0)
        return loginRefusal(QStringLiteral("该操作员不允许登录系统！"));
    // The hash takes its time and memory without holding a connection, and a check that
    // could not run is never taken for a wrong password.
    ctx.releaseDb();
    switch (checkStaffPassword(s[14].toString(), password)) {
    case PasswordCheck::Match:
        if (ctx.logins)
            ctx.logins->succeeded(throttleKeys);
        break;
    case PasswordCheck::Mismatch:
        if (ctx.logins)
            ctx.logins->failed(throttleKeys);
        return loginRefusal(QStringLiteral("密码错误，请重新输入！"));
    case PasswordCheck::Failed:
        return loginRefusal(QStringLiteral("服务器暂时无法验证密码（资源不足），请稍后再试！"));
    }
    Database &db = ctx.db();
    // Signed in with an empty password: let the operator know (status 1 logs in with a notice).
    const bool emptyPassword = password.isEmpty();

    const DataSet groups = db.query(QStringLiteral(
        "select b.authorityid, b.name from aa_staffauthority a join xt_authority b on a.authorityid=b.authorityid "
        "where a.staffid=?1 order by b.authorityid"), {staffId});
    QStringList roleNames;
    bool admin = false;
    for (const QVariantList &g : groups.rows) {
        roleNames << g[1].toString();
        admin = admin || g[0].toLongLong() == 1;
    }
    // Codes are separated by commas so that a search for one seven-digit code
    // never matches across the boundary of two neighbours.
    const DataSet codes = db.query(QStringLiteral(
        "select distinct d.tablecode from aa_staffauthority a join xt_authoritydetail d on a.authorityid=d.authorityid "
        "where a.staffid=?1 order by d.tablecode"), {staffId});
    QStringList codeList;
    for (const QVariantList &c : codes.rows)
        codeList << c[0].toString();
    const QString rights = codeList.isEmpty() ? QString() : QLatin1Char(',') + codeList.join(QLatin1Char(',')) + QLatin1Char(',');

    Session &session = ctx.session;
    session.operatorId = staffId;
    session.operatorName = s[1].toString();
    session.operatorCode = s[2].toString();
    session.departmentId = s[3].toLongLong();
    session.roles = roleNames.join(QLatin1Char(','));
    session.admin = admin;
    session.provider.reset();

    auto num = [](const QVariant &v) { return QString::number(v.toLongLong()); };
    QStringList r;
    r << (emptyPassword ? QStringLiteral("1") : QStringLiteral("0"))
      << (emptyPassword ? QStringLiteral("您的登录密码为空，请尽快在“更改登陆密码”中设置密码！") : QString()) << session.roles << rights
      << num(s[3]) << s[4].toString() << num(s[5]) << s[6].toString() << num(s[7]) << s[8].toString()
      << num(s[9]) << QStringLiteral("0") << QStringLiteral("0")
      << flag(s[10]) << flag(s[11]) << session.operatorCode << QStringLiteral("0")
      << flag(s[12]) << flag(s[13]);
    return textReply(r);
}

QJsonValue loginUser(CallContext &ctx)
{
    using namespace protocol::login;
    const QStringList req = ctx.array(0);
    if (req.size() < 5)
        throw MethodError(400, QStringLiteral("登录请求格式不正确"));
    const qint64 mode = intAt(req, Mode, QStringLiteral("登录方式"));
    Session &session = ctx.session;

    if (mode == -1) {
        if (session.signedIn()) {
            ctx.requireSelf(req.value(OperatorId));
            writeSystemLog(ctx, QStringLiteral("退出系统"));
            MarkSignedIn(ctx.db(), session.operatorId, false);
        }
        session.signOut();
        QStringList r(ReplySize, QStringLiteral("0"));
        return textReply(r);
    }
    if (mode != 1 && mode != 2 && mode != 3)
        throw MethodError(400, QStringLiteral("不支持的登录方式：%1").arg(mode));
    const qint64 accountSet = intAt(req, AccountSetId, QStringLiteral("帐套"));
    if (mode == 3 && session.accountSetId <= 0 && !session.signedIn() && ctx.catalog.hasAccountSet(int(accountSet))) {
        // An unlock on a session the server no longer knows (it expired while the client
        // stood locked): its account set is opened for it again, as XT_LoginAccout would.
        ctx.catalog.pool(int(accountSet));
        session.accountSetId = int(accountSet);
    }
    if (session.accountSetId <= 0)
        return loginRefusal(QStringLiteral("请先选择帐套！"));
    if (accountSet != session.accountSetId)
        return loginRefusal(QStringLiteral("帐套与当前连接打开的帐套不符，请重新选择帐套！"));
    const qint64 chosen = intAt(req, StaffId, QStringLiteral("操作员"));
    if (chosen <= 0)
        return loginRefusal(QStringLiteral("操作员不能为空，请重新选择！"));

    if (session.signedIn()) {
        if (mode == 2) // change of operator: the request names the operator being replaced
            ctx.requireSelf(req.value(OperatorId));
        else if (mode == 3 && chosen != session.operatorId) // unlock: only the locked operator
            return loginRefusal(QStringLiteral("只能由当前操作员解除锁定！"));
    }
    const QStringList throttleKeys = LoginThrottle::keys(session.accountSetId, chosen, ctx.clientAddress);
    if (ctx.logins) {
        const qint64 wait = ctx.logins->waitMs(throttleKeys);
        if (wait > 0)
            return loginRefusal(QStringLiteral("登录失败次数过多，请在%1秒后再试！").arg((wait + 999) / 1000));
    }
    const qint64 replaced = session.signedIn() ? session.operatorId : 0;
    const QJsonArray reply = signIn(ctx, chosen, req.value(Password), throttleKeys);
    // A refused change of operator or unlock leaves the signed-in operator as he was.
    const QString status = reply.at(0).toString();
    if (status == QLatin1String("0") || status == QLatin1String("1")) {
        if (replaced != 0 && replaced != chosen)
            MarkSignedIn(ctx.db(), replaced, false);
        MarkSignedIn(ctx.db(), chosen, true);
    }
    if ((status == QLatin1String("0") || status == QLatin1String("1")) && mode != 3)
        writeSystemLog(ctx, mode == 2 ? QStringLiteral("更换操作员") : QStringLiteral("登录系统"));
    return reply;
}

} // namespace

void registerSessionMethods(MethodRegistry &r)
{
    r.add(QStringLiteral("EchoString"), echoString, true);
    r.add(QStringLiteral("XT_CheckSrvState"), checkServerState, true);
    r.add(QStringLiteral("XT_GetUserInfo"), userInfo, true);
    r.add(QStringLiteral("XT_GetAccout"), accountSets, true);
    r.add(QStringLiteral("XT_LoginAccout"), openAccountSet, true);
    r.add(QStringLiteral("XT_LoginUser"), loginUser, true);
}

} // namespace xh::server
