#include "WebLinks.h"

#include <QRegularExpression>

namespace xh::desktop {

namespace {

// Characters that end an address: anything but printable ASCII (so Chinese text written
// right after an address is not part of it), blanks, quotes and angle brackets.
bool endsAddress(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == QLatin1Char('"') || c == QLatin1Char('\'')
        || c == QLatin1Char('<') || c == QLatin1Char('>');
}

// Trailing punctuation that belongs to the sentence rather than to the address.
int trimmedLength(const QString &text, int start, int length)
{
    int n = length;
    while (n > 0) {
        const QChar c = text.at(start + n - 1);
        if (QStringLiteral(".,;:!?").contains(c)) {
            --n;
            continue;
        }
        if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            const QChar open = c == QLatin1Char(')') ? QLatin1Char('(') : QLatin1Char('[');
            const QStringView part = QStringView(text).mid(start, n);
            if (part.count(open) < part.count(c)) {
                --n;
                continue;
            }
        }
        break;
    }
    return n;
}

} // namespace

QList<WebLink> findWebLinks(const QString &text)
{
    static const QRegularExpression head(QStringLiteral("(?<![A-Za-z0-9.@/])(https?://|ftp://|mailto:|www\\.)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<WebLink> links;
    int from = 0;
    while (from < text.size()) {
        const QRegularExpressionMatch m = head.match(text, from);
        if (!m.hasMatch())
            break;
        const int start = int(m.capturedStart());
        int end = int(m.capturedEnd());
        while (end < text.size() && !endsAddress(text.at(end)))
            ++end;
        const int length = trimmedLength(text, start, end - start);
        if (length > m.capturedLength()) // a scheme alone is no address
            links.append({start, length, text.mid(start, length)});
        from = end;
    }
    return links;
}

} // namespace xh::desktop
