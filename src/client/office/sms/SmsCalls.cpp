/*
 * Builds the texts of the SMS requests from plain values, without touching a window or the server.
 * A message is cleaned and quoted inside SmsQueueHeader, while SmsRecipientArray flattens the
 * recipients into a second array whose length has to be three times the count in the header.
 * Template filling walks the table of SmsPlaceholders, whose slot numbers are indexes into the
 * caller's list of values. The two condition builders return SQL text for a query that calls the
 * staff table a.
 */
#include "client/office/sms/SmsCalls.h"

#include "client/foundation/helpers/SqlValues.h"

namespace xh::client {

int SmsKindOf(int target, int subKind)
{
    if (target == 0)
        return subKind == 0 ? SmsKind::OrderCustomer : 0;
    if (target != 1)
        return 0;
    // Sub-kinds 1 and 2 have no kind and fall to 0, the value with which an SmsListDialog sends
    // nothing.
    switch (subKind) {
    case 0:
        return SmsKind::OrderDesigners;
    case 3:
        return SmsKind::OpenItemReminder;
    case 4:
        return SmsKind::OrderDelivery;
    case 5:
        return SmsKind::OrderInstallers;
    case 6:
        return SmsKind::Production;
    default:
        return 0;
    }
}

QString CleanSmsContent(const QString &text)
{
    QString r = text;
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    return r;
}

QJsonArray SmsQueueHeader(int recipientCount, const QString &content, int operatorId, int kind)
{
    // The count is taken as passed, so the caller has to give the size of the same list it hands
    // to SmsRecipientArray. Cleaning comes before quoting. Two recipients and kind 5 give "0",
    // "0", "2", the content, the operator, "1", "5".
    return {QStringLiteral("0"), QStringLiteral("0"), QString::number(recipientCount), QuoteSql(CleanSmsContent(content)),
            QString::number(operatorId), QStringLiteral("1"), QString::number(kind)};
}

QJsonArray SmsRecipientArray(const QList<SmsRecipient> &recipients)
{
    QJsonArray a;
    for (const SmsRecipient &r : recipients) {
        // The array is flat: recipient n, counted from 0, starts at index 3n, so the second one's
        // id stands at index 3.
        a.append(QuoteSql(QString::number(r.id)));
        a.append(QuoteSql(r.mobile));
        a.append(QuoteSql(r.name));
    }
    return a;
}

const QList<SmsPlaceholder> &SmsPlaceholders()
{
    // The list is built once and stays in place, so FillSmsTemplate can keep a pointer to an
    // entry. No text is the beginning of another, since each ends at its own closing bracket, so
    // the order does not change which one matches.
    static const QList<SmsPlaceholder> list{
        {QStringLiteral("<客户名称>"), 0},    {QStringLiteral("<联系人>"), 1},      {QStringLiteral("<联系电话>"), 2},
        {QStringLiteral("<联系地址>"), 3},    {QStringLiteral("<送货地址>"), 4},    {QStringLiteral("<预计送货>"), 5},
        {QStringLiteral("<安装地址>"), 7},    {QStringLiteral("<预计安装>"), 8},    {QStringLiteral("<单据编号>"), 10},
        {QStringLiteral("<单据日期>"), 12},   {QStringLiteral("<总金额>"), 11},     {QStringLiteral("<未结金额>"), 13},
        {QStringLiteral("<提醒日期>"), 14},   {QStringLiteral("<备注>"), 15},       {QStringLiteral("<设计员姓名>"), 18},
        {QStringLiteral("<设计员电话>"), 19}, {QStringLiteral("<制作员姓名>"), 20}, {QStringLiteral("<制作员电话>"), 21},
        {QStringLiteral("<送货员姓名>"), 16}, {QStringLiteral("<送货员电话>"), 17}};
    return list;
}

const QList<QStringList> &SmsPlaceholderRows()
{
    // A caption has to equal a text in SmsPlaceholders, or FillSmsTemplate would leave it standing
    // in the message.
    static const QList<QStringList> rows{
        {QStringLiteral("<客户名称>"), QStringLiteral("<联系人>"), QStringLiteral("<联系电话>")},
        {QStringLiteral("<联系地址>"), QStringLiteral("<送货地址>"), QStringLiteral("<预计送货>")},
        {QStringLiteral("<安装地址>"), QStringLiteral("<预计安装>"), QStringLiteral("<单据编号>")},
        {QStringLiteral("<单据日期>"), QStringLiteral("<总金额>"), QStringLiteral("<未结金额>")},
        {QStringLiteral("<提醒日期>"), QStringLiteral("<备注>")},
        {QStringLiteral("<设计员姓名>"), QStringLiteral("<设计员电话>")},
        {QStringLiteral("<制作员姓名>"), QStringLiteral("<制作员电话>")},
        {QStringLiteral("<送货员姓名>"), QStringLiteral("<送货员电话>")}};
    return rows;
}

QString FillSmsTemplate(const QString &text, const QStringList &values)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const SmsPlaceholder *found = nullptr;
        if (text[at] == QLatin1Char('<'))
            for (const SmsPlaceholder &p : SmsPlaceholders())
                if (QStringView(text).mid(at).startsWith(p.text)) {
                    found = &p;
                    break;
                }
        if (found) {
            // A list too short for the slot gives an empty text, so the placeholder simply
            // disappears. With "A" in slot 1, "<联系人>您好" becomes "A您好": five characters are skipped
            // and one is put in.
            out += values.value(found->slot);
            at += found->text.size();
        } else {
            // A "<" that starts no placeholder is copied like any other character, so the position
            // moves on in every round.
            out += text[at++];
        }
    }
    return out;
}

QString SmsStaffCondition(int subKind, qint64 serviceId)
{
    const QString id = QString::number(serviceId);
    switch (subKind) {
    case 0:
        return QStringLiteral("exists(select 1 from ss_servicedetail b where a.staffid=b.designid and serviceid=%1) and a.rcvsms=1").arg(id);
    case 4:
    case 5:
        return QStringLiteral("exists(select 1 from ss_staffdetail b where a.staffid=b.staffid and typeflag=%1 and serviceid=%2) and a.rcvsms=1")
            .arg(subKind == 4 ? 0 : 1)
            .arg(id);
    case 6:
        // Production staff are chosen by their own flag, not by the order, so serviceId plays no
        // part here.
        return QStringLiteral("a.make=1 and a.rcvsms=1");
    default:
        return {};
    }
}

QString SmsStandInCondition(SmsStandIn role, qint64 serviceId)
{
    const QString id = QString::number(serviceId);
    if (role == SmsStandIn::Designer)
        return QStringLiteral("exists(select 1 from ss_servicedetail b where a.staffid=b.designid and serviceid=%1 and a.replacesms=1)").arg(id);
    // Unlike sub-kind 6 above, production staff are tied to the order here, through typeflag 2.
    // Several people can meet the condition; it does not pick one.
    return QStringLiteral("exists(select 1 from ss_staffdetail b where a.staffid=b.staffid and typeflag=%1 and serviceid=%2 and a.replacesms=1)")
        .arg(role == SmsStandIn::Production ? 2 : 0)
        .arg(id);
}

} // namespace xh::client
