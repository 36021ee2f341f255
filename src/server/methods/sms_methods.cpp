// SMS: OA_Mysms places one message for its recipients in the send queue (oa_sms), one row per
// recipient, under the session's operator; the SMS gateway (sms/smsgateway.h) hands the queue
// to the SMS daemon. Each kind of message is sent from its own windows and needs one of their
// rights; the payment reminder about an open receivable (kind 10, 短信催款) needs 未结应收应付's
// 导出, the right its windows test before the dialog, reaches only a receivable one of those
// windows lists to the sender (any other answers as one that is none), and marks the item as
// reminded (smsflag);
// a typed number (kind 13) needs the right to send SMS itself. The sending rules queue theirs when a save or a
// stage action of SO_EditBill makes their occasion (registerSmsRules).
// A kind that names a record (an order, a staff member, an open receivable, a customer) sends
// to that record alone and to a number it holds, as its window lists them
// (common/smstext.h); only the typed number of 发送短信 (kind 13) is the operator's to
// choose.
#include "serversetup.h"
#include "common/rightcodes.h"

#include "bills/operatorrights.h"
#include "bills/registries.h"
#include "core/callcontext.h"
#include "core/database.h"
#include "core/fragments.h"
#include "common/smstext.h"
#include "common/sqltext.h"
#include "order_scopes.h"
#include "sms/smsrules.h"
#include "sql/readrights.h"
#include "sql/rowscope.h"

#include <QJsonArray>
#include <QLoggingCategory>

namespace xh::server {

namespace {

Q_LOGGING_CATEGORY(lcSmsRules, "xh.server.sms")

// Bounds on what one request may queue.
constexpr qsizetype MaxRecipients = 500;
constexpr qsizetype MaxContentLength = 1000;
constexpr qsizetype MaxFieldLength = 50; // a number or a name

constexpr int OrderCustomer = 5;
constexpr int OpenItemReminder = 10;
constexpr int HandTyped = 13;

// The rights of the windows that send a kind.
RightRule kindRight(int kind)
{
    switch (kind) {
    case OrderCustomer:
        return windowRightRule({rights::right("业务确认", "发送短信"), rights::right("设计样图", "发送短信"), rights::right("加工制作", "发送短信"), rights::right("送货安装", "发送短信"), rights::right("业务结算", "发送短信"), rights::right("业务审核", "发送短信"), rights::right("业务查询", "发送短信")}, "业务查询", "发送短信");
    case 6: // designers
    case 9: // production staff
        return windowRightRule({rights::right("业务确认", "发送短信"), rights::right("设计样图", "发送短信")}, "业务确认", "发送短信");
    case 7: // delivery staff
    case 8: // installers
        return windowRightRule({rights::right("送货安装", "发送短信")}, "送货安装", "发送短信");
    case 11:
        return menuRightRule("基础数据", {rights::right("客户目录", "导出")}, "客户目录", "导出");
    case 12:
        return menuRightRule("基础数据", {rights::right("员工目录", "导出")}, "员工目录", "导出");
    case OpenItemReminder: // 短信催款 of 未结应收应付 and of the due receivables reminder
        return menuRightRule("账款管理", {rights::right("未结应收应付", "导出")}, "未结应收应付", "导出");
    default: // a typed number: the right to send SMS itself
        return menuRightRule("办公管理", {rights::right("发送短信", "新增")}, "发送短信", "新增");
    }
}

// What a recipient record holds: whether the operator may send to it, and its numbers.
struct RecordNumbers {
    bool found = false;
    QStringList numbers;
};

RecordNumbers phoneNumbers(Database &db, const QString &sql, qint64 id, bool split)
{
    const QVariantList row = db.query(sql, {id}).rows.value(0);
    if (row.isEmpty())
        return {};
    const QString phone = row.value(0).toString();
    if (split)
        return {true, xh::mobileNumbersOf(phone)};
    const QString number = xh::filterMobileNumber(phone);
    return {true, number.isEmpty() ? QStringList() : QStringList{number}};
}

// Whether a window that sends 短信催款 lists the open receivable to the operator whose call this
// thread serves: 未结应收应付 (its view's row scope: no outsourcer's item under
// 查看未结应收应付中外协明细) or the due receivables reminder (to whom 查看应收款提醒 does not hold).
// Each is read as his read of the window's view, under its grants and row scope.
bool reminderItemListed(Database &db, qint64 id)
{
    for (const QString &view : {QStringLiteral("v_ac_counteract_query"), QStringLiteral("v_tx_counteract")}) {
        if (!sql::readRefusal(db.handle(), {view}).isEmpty())
            continue;
        if (runCount(db, translated(QStringLiteral("select counteractid from %1 where counteractid=%2 and billtype=0").arg(view).arg(id))) > 0)
            return true;
    }
    return false;
}

// The record a recipient of the kind names (kinds 5 to 12), as the window that sends the kind
// reads it.
RecordNumbers recipientRecord(Database &db, qint64 kind, qint64 id)
{
    switch (kind) {
    case OrderCustomer: // the order's phone field, of an order the operator may see
        if (!orderVisible(db, id))
            return {};
        return phoneNumbers(db, QStringLiteral("select phone from ss_service where serviceid=?1"), id, true);
    case 6: // designers, delivery staff and installers of an order: staff who receive SMS
    case 7:
    case 8:
        return phoneNumbers(db, QStringLiteral("select phone from aa_staff where staffid=?1 and rcvsms=1"), id, false);
    case 9: // production staff who receive SMS
        return phoneNumbers(db, QStringLiteral("select phone from aa_staff where staffid=?1 and make=1 and rcvsms=1"), id, false);
    case OpenItemReminder: // the company of an open receivable its windows list him
        if (!reminderItemListed(db, id))
            return {};
        return phoneNumbers(db,
                            QStringLiteral("select c.phone from ac_counteract a join aa_company c on c.companyid = a.companyid "
                                           "where a.counteractid=?1 and a.billtype=0"),
                            id, false);
    case 11: // a customer
        return phoneNumbers(db,
                            QStringLiteral("select phone from aa_company where companyid=?1 and (coalesce(customer, 0) <> 0 "
                                           "or (coalesce(provider, 0) = 0 and coalesce(outflag, 0) = 0))"),
                            id, false);
    case 12: // a staff member
        return phoneNumbers(db, QStringLiteral("select phone from aa_staff where staffid=?1"), id, false);
    default:
        return {};
    }
}

QString missingRecipient(qint64 kind)
{
    switch (kind) {
    case OrderCustomer:
        return QStringLiteral("业务单不存在！");
    case OpenItemReminder:
        return QStringLiteral("应收款明细不存在！");
    default:
        return QStringLiteral("接收人不存在或已被删除！");
    }
}

struct Recipient {
    qint64 id = 0;
    QString mobile;
    QString name;
};

// The request's recipients, or the refusal in the client's words.
QString readRecipients(const QStringList &flat, qint64 count, QList<Recipient> &out)
{
    if (count < 1 || flat.isEmpty())
        return QStringLiteral("没有接收短信的号码！");
    if (count > MaxRecipients)
        return QStringLiteral("一次最多发送%1条短信！").arg(MaxRecipients);
    if (flat.size() != count * 3)
        throw MethodError(400, QStringLiteral("接收人数量与号码不符！"));
    for (qsizetype i = 0; i < flat.size(); i += 3) {
        Recipient r;
        r.id = intAt(flat, int(i), QStringLiteral("接收人编号"));
        r.mobile = xh::unquoteSql(flat[i + 1]).trimmed();
        r.name = xh::unquoteSql(flat[i + 2]);
        if (r.mobile.isEmpty())
            return QStringLiteral("目标号码不能为空，请重新输入！");
        if (r.mobile.size() > MaxFieldLength || r.name.size() > MaxFieldLength)
            return QStringLiteral("接收号码或接收人过长（最多%1个字符）：%2").arg(MaxFieldLength).arg(r.mobile.left(MaxFieldLength));
        out << r;
    }
    return {};
}

// Header [0, 0, count, content, operator, 1, kind]; recipients [id, mobile, name, ...].
QJsonValue queueSms(CallContext &ctx)
{
    const QStringList header = ctx.array(0);
    if (header.size() != 7)
        throw MethodError(400, QStringLiteral("短信请求格式错误！"));
    ctx.requireSelf(header[4]);
    const qint64 kind = intAt(header, 6, QStringLiteral("短信类别"));
    if (kind < OrderCustomer || kind > HandTyped)
        throw MethodError(400, QStringLiteral("不支持的短信类别：%1").arg(kind));
    Database &db = ctx.db();
    requireRight(ctx, db, kindRight(int(kind)));

    QString content = xh::unquoteSql(header[3]);
    content.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    if (content.isEmpty())
        return textReply({QStringLiteral("发送内容不能为空，请重新输入！")});
    if (content.size() > MaxContentLength)
        return textReply({QStringLiteral("发送内容过长（最多%1个字符）！").arg(MaxContentLength)});
    QList<Recipient> recipients;
    if (const QString refusal = readRecipients(ctx.array(1), intAt(header, 2, QStringLiteral("接收人数量")), recipients);
        !refusal.isEmpty())
        return textReply({refusal});

    Transaction tx(db);
    for (const Recipient &r : recipients) {
        if (kind != HandTyped) {
            const RecordNumbers record = recipientRecord(db, kind, r.id);
            if (!record.found)
                return textReply({missingRecipient(kind)});
            if (!record.numbers.contains(r.mobile))
                return textReply({QStringLiteral("接收号码不是接收人的手机号码：%1").arg(r.mobile)});
        }
        if (kind == OpenItemReminder) {
            db.exec(QStringLiteral("update ac_counteract set smsflag = 1 where counteractid = ?1 and billtype = 0"), {r.id});
            if (db.changes() == 0)
                return textReply({QStringLiteral("应收款明细不存在！")});
        }
        db.exec(QStringLiteral("insert into oa_sms (content, mobile, linkman, recid, smskind, createdate, opid, state) "
                               "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)"),
                {content, r.mobile, r.name, r.id, kind, ctx.now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                 ctx.session.operatorId});
    }
    tx.commit();
    return textReply({QString()});
}

// The occasion's messages, queued inside the save's transaction; a rule that cannot be
// followed (its template or record unreadable) costs the save nothing: what it wrote is taken
// back and the server's log says why.
void followRule(BillContext &bc, sms::Occasion occasion)
{
    Database &db = bc.db;
    db.exec(QStringLiteral("savepoint xh_sms_rule"));
    try {
        sms::queueByRule(db, occasion, bc.billId, bc.call.session.operatorId, bc.call.now());
    } catch (const std::exception &e) {
        db.exec(QStringLiteral("rollback to xh_sms_rule"));
        qCWarning(lcSmsRules, "发送策略%s未执行：%s", qUtf8Printable(sms::occasionName(occasion)), e.what());
    }
    db.exec(QStringLiteral("release xh_sms_rule"));
}

constexpr int OrderKind = 0;
constexpr int OutsourcingKind = 1;
constexpr int QuoteKind = 2;
constexpr int Confirm = 1;     // an order's action 确认
constexpr int DesignStage = 1; // 设计样图

} // namespace

void registerSmsRules(Registries &r)
{
    r.bills.addSoFollower([](BillContext &bc, int soKind, int action) {
        if (bc.billId <= 0)
            return;
        if (bc.created) {
            if (soKind == OrderKind)
                followRule(bc, sms::Occasion::OrderEntered);
            else if (soKind == OutsourcingKind)
                followRule(bc, sms::Occasion::OutsourcingEntered);
            else if (soKind == QuoteKind)
                followRule(bc, sms::Occasion::QuoteEntered);
        }
        // 确认 leads from 业务确认 to the next stage passed: the design is dispatched when that
        // is 设计样图.
        if (soKind == OrderKind && action == Confirm
            && bc.db.scalar(QStringLiteral("select billstate from ss_service where serviceid = ?1"), {bc.billId}).toInt() == DesignStage)
            followRule(bc, sms::Occasion::DesignDispatched);
    });
}

void registerSmsMethods(MethodRegistry &r)
{
    r.add(QStringLiteral("OA_Mysms"), queueSms);
}

} // namespace xh::server
