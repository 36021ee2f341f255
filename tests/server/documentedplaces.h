// The places docs/RIGHTS.md names in its table of values equal to a hidden figure: where a window
// shows a figure to an operator from whom a restriction hides it elsewhere, with the reason. A
// place is "<relation>.<column>", "report <family>/<code>.<column>" or
// "print <module>/<kind>/<data set>.<column>" ("*": any). The walks over what an operator reads
// take these places as the documentation gives them, so that a place is shown on purpose only
// where the table says why.
#pragma once

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace xh::test {

struct DocumentedPlaces {
    QString who;    // 无权限, or the caption of a restriction
    QString figure; // its name (成本价, 往来余款, ...)
    QList<QRegularExpression> places;
};

// The rows of the table, read from the file (docs/RIGHTS.md) given.
inline QList<DocumentedPlaces> documentedPlaces(const QString &path)
{
    QFile doc(path);
    if (!doc.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    const QStringList lines = QString::fromUtf8(doc.readAll()).split(QLatin1Char('\n'));
    QList<DocumentedPlaces> out;
    bool inTable = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("## ")))
            inTable = line.contains(QStringLiteral("equal to a hidden figure"));
        if (!inTable || !line.startsWith(QLatin1Char('|')) || line.startsWith(QLatin1String("|---")))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 5 || cells.at(1).trimmed() == QLatin1String("who"))
            continue;
        DocumentedPlaces e{cells.at(1).trimmed(), cells.at(2).trimmed(), {}};
        static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
        for (auto it = quoted.globalMatch(cells.at(3)); it.hasNext();) {
            QString pattern = QRegularExpression::escape(it.next().captured(1));
            pattern.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
            e.places << QRegularExpression(QRegularExpression::anchoredPattern(pattern));
        }
        out << e;
    }
    if (out.isEmpty())
        qFatal("%s lists no places", qPrintable(path));
    return out;
}

// Whether the place is one the table names for him.
inline bool documentedFor(const QList<DocumentedPlaces> &table, const QString &who, const QString &place)
{
    for (const DocumentedPlaces &e : table)
        if (e.who == who)
            for (const QRegularExpression &p : e.places)
                if (p.match(place).hasMatch())
                    return true;
    return false;
}

} // namespace xh::test
