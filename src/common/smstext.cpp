/*
 * Prepares text messages: picks mobile numbers out of a phone field, and fills a template's
 * placeholders from a list of values. The slot number joins the two halves of the filling:
 * smsBillSlots and smsOpenItemSlots put values from a data set's first row at fixed slots, and
 * fillSmsTemplate looks up each placeholder's slot in that list. A slot number changed in
 * smsPlaceholders must change in both of those functions as well.
 */
#include "smstext.h"

#include "money.h"

#include <QDateTime>

namespace xh {

namespace {

constexpr int MobileLength = 11;

// QChar::isDigit would also accept the digits of other scripts, such as full-width ones.
bool isDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Without rows the result is an invalid QVariant, which text turns into an empty string and
// dateTime into an invalid date.
QVariant first(const DataSet &ds, const char *column)
{
    return ds.rows.isEmpty() ? QVariant() : ds.value(0, QLatin1String(column));
}

QString text(const DataSet &ds, const char *column)
{
    return first(ds, column).toString();
}

// A date of a row: a date value as the client's data sets hold it, or the text the server's
// statements read ("yyyy-mm-dd hh:mm:ss" or "yyyy-mm-dd").
QDateTime dateTime(const DataSet &ds, const char *column)
{
    const QVariant v = first(ds, column);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    // Midnight stands for a date without a time, which dayAndTime relies on.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    // The whole text has to match a format, so each length of time needs its own entry; the last
    // one gives midnight.
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime t = QDateTime::fromString(s, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return {};
}

// "yyyy-mm-dd"; empty for no date.
QString day(const DataSet &ds, const char *column)
{
    const QDateTime t = dateTime(ds, column);
    return t.isValid() ? t.date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// A planned date as the lists show it: the day, with the time when it has one.
QString dayAndTime(const DataSet &ds, const char *column)
{
    const QDateTime t = dateTime(ds, column);
    if (!t.isValid())
        return {};
    // A plan for exactly midnight cannot be told from one without a time, so it shows the day
    // alone.
    return t.time() == QTime(0, 0) ? t.date().toString(QStringLiteral("yyyy-MM-dd")) : t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// No rows, or a value Money::fromStored gives nothing for, counts as an empty Money, so the sums
// below need no checks.
Money amount(const DataSet &ds, const char *column)
{
    return ds.rows.isEmpty() ? Money() : Money::fromStored(first(ds, column)).value_or(Money());
}

// The list has its full length from the start, because the callers assign to slots by index.
QStringList emptySlots()
{
    QStringList fills;
    for (int i = 0; i < SmsSlotCount; ++i)
        fills << QString();
    return fills;
}

} // namespace

// Judges the first 11 characters and cuts off what follows; a text that fails gives an empty
// string. The prefix check has already settled the first two characters, so the digit check starts
// at the third.
QString filterMobileNumber(const QString &text)
{
    if (text.size() < MobileLength)
        return {};
    static const QStringList prefixes{QStringLiteral("13"), QStringLiteral("15"), QStringLiteral("17"), QStringLiteral("18")};
    if (!prefixes.contains(text.left(2)))
        return {};
    // Digits only: no sign, no blank, no hexadecimal prefix.
    for (int i = 2; i < MobileLength; ++i)
        if (!isDecimalDigit(text[i]))
            return {};
    return text.left(MobileLength);
}

// Numbers are expected back to back once the blanks are out. The text is cut every 11 characters
// from its start: 25 characters give two pieces and the last 3 are ignored. A piece that is no
// mobile number is left out without moving the bounds of the next.
QStringList mobileNumbersOf(const QString &phone)
{
    QString digits = phone.trimmed();
    digits.remove(QLatin1Char(' '));
    QStringList numbers;
    for (qsizetype at = 0; at + MobileLength <= digits.size(); at += MobileLength)
        if (const QString n = filterMobileNumber(digits.mid(at, MobileLength)); !n.isEmpty())
            numbers << n;
    return numbers;
}

// Slots 6 and 9 have no placeholder, though smsBillSlots fills them.
const QList<SmsPlaceholder> &smsPlaceholders()
{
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

// Goes through the template once and never rereads what it inserted, so a remark that itself
// contains "<备注>" is sent as written. A '<' that starts no known placeholder is copied like any
// other character.
QString fillSmsTemplate(const QString &text, const QStringList &values)
{
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const SmsPlaceholder *found = nullptr;
        if (text[at] == QLatin1Char('<'))
            for (const SmsPlaceholder &p : smsPlaceholders())
                if (QStringView(text).mid(at).startsWith(p.text)) {
                    // The first match is the only possible one: each placeholder has its single
                    // '>' at the end, so none is the beginning of another.
                    found = &p;
                    break;
                }
        if (found) {
            // QStringList::value gives an empty string for a slot past the end, so a short list
            // makes the placeholder vanish.
            out += values.value(found->slot);
            at += found->text.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

QStringList smsBillSlots(const DataSet &o)
{
    QStringList fills = emptySlots();
    if (o.rows.isEmpty())
        return fills;
    // The state decides which column holds the paid amount. A missing or unreadable state converts
    // to 0 and so takes payamt2. With factamt 500 and 200 paid, slot 13 gets 300.
    const Money paid = first(o, "billstate").toInt() == 0 ? amount(o, "payamt2") : amount(o, "by_referpayamt");
    // The position in this list is the slot number, so the empty string at 14 has to stay to keep
    // the remark at 15. Slots from 16 on remain empty.
    const QStringList values{text(o, "by_customer"), text(o, "linkman"),   text(o, "phone"),      text(o, "adr"),
                             text(o, "ex_adr"),      dayAndTime(o, "ex_orderdate"), text(o, "ex_condition"), text(o, "is_adr"),
                             dayAndTime(o, "is_orderdate"), text(o, "is_condition"), text(o, "billcode"),
                             amount(o, "factamt").toString(), day(o, "billdate"), (amount(o, "factamt") - paid).toString(),
                             QString(), text(o, "remark")};
    for (int slot = 0; slot < values.size(); ++slot)
        fills[slot] = values[slot];
    return fills;
}

// The two data sets are independent, and either may have no rows: the first fills slots 10 to 15,
// the second 0 to 3. All other slots stay empty, so their placeholders disappear from the message.
QStringList smsOpenItemSlots(const DataSet &i, const DataSet &p)
{
    QStringList fills = emptySlots();
    if (!i.rows.isEmpty()) {
        fills[10] = text(i, "billcode");
        fills[11] = amount(i, "totalamt").toString();
        fills[12] = day(i, "billdate");
        // What is still open: a totalamt of 1000 with a referamt of 400 gives 600.
        fills[13] = (amount(i, "totalamt") - amount(i, "referamt")).toString();
        fills[14] = day(i, "warndate");
        fills[15] = text(i, "remark");
    }
    if (!p.rows.isEmpty()) {
        fills[0] = text(p, "name");
        fills[1] = text(p, "linkman");
        fills[2] = text(p, "phone");
        fills[3] = text(p, "adr");
    }
    return fills;
}

} // namespace xh
