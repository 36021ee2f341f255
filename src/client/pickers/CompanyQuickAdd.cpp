/*
 * Composes the texts that insert a new trading partner and reads the answer; sending them is left
 * to the caller. Column names and values grow in two parallel lists that are joined with commas at
 * the end, so every append must touch both in the same order, tablecode being the one exception.
 */
#include "client/pickers/CompanyQuickAdd.h"

#include "client/foundation/helpers/SqlValues.h"
#include "common/pinyin.h"
#include "platform/transport/ServerProxy.h"
#include "common/sqltext.h"

#include <QStringList>

namespace xh::client {

QJsonArray CompanyQuickAddRequest(const CompanyQuickAddValues &v, const QDateTime &now, int operatorId)
{
    QStringList columns{QStringLiteral("name"), QStringLiteral("namecode"), QStringLiteral("startdate"), QStringLiteral("updatetime"),
                        QStringLiteral("updateopid")};
    // Both the start date and the update time come from the one now passed in, so they cannot fall
    // on different days.
    QStringList values{xh::sqlLiteral(v.name), xh::sqlLiteral(xh::PinyinCode(v.name)),
                       xh::sqlLiteral(now.date().toString(QStringLiteral("yyyy-MM-dd"))),
                       xh::sqlLiteral(now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))), SqlNumber(qint64(operatorId))};
    const auto addText = [&](const char *column, const QString &text) {
        // An empty text leaves its column out of the insert altogether; a text of blanks is still
        // written.
        if (text.isEmpty())
            return;
        columns << QString::fromLatin1(column);
        values << xh::sqlLiteral(text);
    };
    addText("linkman", v.linkman);
    addText("phone", v.phone);
    addText("adr", v.address);
    const auto addFlag = [&](const char *column, bool ticked) {
        if (!ticked)
            return;
        columns << QString::fromLatin1(column);
        values << QStringLiteral("1");
    };
    addFlag("customer", v.customer);
    addFlag("provider", v.provider);
    addFlag("outflag", v.outsourcer);
    if (v.categoryId > 0) {
        // The customer flag alone decides the column: with customer and provider both ticked and
        // category 7, customertypeid gets 7 and providertypeid is not sent.
        columns << (v.customer ? QStringLiteral("customertypeid") : QStringLiteral("providertypeid"));
        values << SqlNumber(v.categoryId);
    }
    // This must stay the last column, because the value appended by the server has to line up with
    // it.
    columns << QStringLiteral("tablecode");
    return xh::transport::textArray({QStringLiteral("aa_company"), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')),
                                     QStringLiteral("companyid<0"), QStringLiteral("编号"), QStringLiteral("companyid"),
                                     QStringLiteral("1"), v.customer ? QStringLiteral("1") : QStringLiteral("2"),
                                     SqlNumber(qint64(operatorId))});
}

CompanyQuickAddReply ReadCompanyQuickAddReply(const QJsonArray &reply)
{
    CompanyQuickAddReply r;
    r.error = xh::transport::replyText(reply, 0);
    // On a refusal element 1 is not read and companyId stays 0.
    if (r.error.isEmpty())
        r.companyId = xh::transport::replyInteger(reply, 1);
    return r;
}

} // namespace xh::client
