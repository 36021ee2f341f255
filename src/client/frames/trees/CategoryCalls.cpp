/*
 * Builds the argument arrays for the server calls of the category trees. The elements are read by
 * position, so their order and number are part of the contract with the server. Names and codes
 * placed in SQL texts are passed through QuoteSql or the shared helpers first.
 */
#include "CategoryCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/pinyin.h"
#include "platform/transport/ServerProxy.h"

namespace xh::client {

using xh::transport::textArray;

namespace {
// The code the server reads as "no code typed" or "code unchanged".
const QString NoCode = QStringLiteral("qav2016");
} // namespace

QJsonArray CategoryAddRequest(const QString &table, const QString &keyField, int parentId, const QString &name,
                              const QString &code)
{
    const QString parent = SqlNumber(qint64(parentId));
    // QuoteSql supplies only the inner text; the quote marks around it are written here. The
    // parent id is a number and stays unquoted.
    const QString values = QLatin1Char('\'') + QuoteSql(name) + QStringLiteral("','") + QuoteSql(xh::PinyinCode(name))
                           + QStringLiteral("',") + parent;
    // Code "A1" appears both in the condition and as the last element. Without a code the
    // condition holds NoCode while the last element stays empty.
    return textArray({table, values, EqualsText(QStringLiteral("tablecode"), code.isEmpty() ? NoCode : code), keyField, parent,
                      QuoteSql(code)});
}

QJsonArray CategoryChangeRequest(const QString &table, const QString &keyField, int nodeId, int parentId, const QString &name,
                                 const QString &code, const QString &loadedName, const QString &loadedCode)
{
    SetList set;
    // The pinyin code is derived from the name, so the two always change together.
    if (name != loadedName)
        set.text(QStringLiteral("name"), name).text(QStringLiteral("namecode"), xh::PinyinCode(name));
    // Written even when unchanged, so the SET text is never empty.
    set.text(QStringLiteral("tablecode"), code);
    // Changing "01" to "02" gives '02'; leaving "01" gives 'qav2016'.
    const QString codeValue = QLatin1Char('\'') + (code != loadedCode ? QuoteSql(code) : NoCode) + QLatin1Char('\'');
    return textArray({QStringLiteral("0"), table, set.text(), codeValue, keyField, SqlNumber(qint64(nodeId)), SqlNumber(qint64(parentId))});
}

QJsonArray CategoryDeleteRequest(const QString &table, const QString &keyField, int nodeId)
{
    return textArray({table, Equals(keyField, nodeId)});
}

QJsonArray CategoryDeleteAllRequest(const QString &table)
{
    return textArray({table});
}

} // namespace xh::client
