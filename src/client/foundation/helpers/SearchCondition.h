// The WHERE text of a search by typed text over a master table's name and pinyin
// initials: the base condition, then " and (name like '%text%' or namecode like '%text%')"
// with the text quoted. Lookups and pickers build their conditions with it.
#pragma once

#include <QString>
#include <QStringList>

namespace xh::client {

// The base alone for an empty text (unless evenWhenEmpty); the columns are searched in
// the order given.
QString SearchCondition(const QString &base, const QString &typed,
                        const QStringList &columns = {QStringLiteral("name"), QStringLiteral("namecode")},
                        bool evenWhenEmpty = false);

} // namespace xh::client
