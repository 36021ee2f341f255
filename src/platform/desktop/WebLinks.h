// Web addresses inside plain text, found the way a rich edit control detects them:
// "http://", "https://", "ftp://", "mailto:" or a leading "www.", up to the first blank,
// quote, angle bracket or character outside printable ASCII (Chinese text and punctuation
// written right after an address); a trailing full stop, comma, semicolon, colon, question
// or exclamation mark and an unmatched closing bracket are not part of it.
#pragma once

#include <QList>
#include <QString>

namespace xh::desktop {

struct WebLink {
    int start = 0;
    int length = 0;
    QString text;
    bool operator==(const WebLink &) const = default;
};

QList<WebLink> findWebLinks(const QString &text);

} // namespace xh::desktop
