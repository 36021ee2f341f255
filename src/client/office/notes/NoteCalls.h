// The requests of the notebook (记事本: the window, its note editor, the style of a note) as pure
// functions of what the windows hold, and the colours of a note: Windows COLORREF values
// (0x00BBGGRR) or system colour constants (0xFF0000nn, negative as stored), shown through the
// palette of the system they run on.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>

class QFont;

namespace xh::client {

// The notes an operator sees: all his own and the shared notes of everybody else.
QString NotesCondition(int me);

// The texts the note editor writes; flag 0 私有, 1 共享.
struct NoteTexts {
    QString title;
    int flag = 0;
    QString content;
    bool operator==(const NoteTexts &) const = default;
};
inline constexpr int NoteTitleMax = 50;

// AA_BigFld of a new note: ["0", "0", "title,flag,content,opdate,opid", values, "0"].
QJsonArray NoteInsertRequest(const NoteTexts &texts, int me, const QDateTime &now);
// The SET list of a change: the changed items in the order title, flag, content; empty when
// nothing changed.
QString NoteChangeSet(const NoteTexts &loaded, const NoteTexts &shown);
// AA_BigFld of a change: ["1", "0", "", set, id].
QJsonArray NoteUpdateRequest(const QString &set, qint64 id);

// --- Colours -------------------------------------------------------------------------------
// A system colour constant: clWindowText is 0xFF000008, stored as -16777208.
inline constexpr qint64 SystemColour(int index) { return qint64(qint32(0xFF000000u | quint32(index))); }
inline constexpr qint64 clWindowText = SystemColour(8);
// The notebook's background when a note has none: RGB(236,233,216).
inline constexpr qint64 NoteDefaultBackground = 14215660;
// True for a system colour constant this client knows.
bool IsSystemColour(qint64 stored);
// The colour a stored value shows: a system constant through the application's palette, any
// other value as its COLORREF (red the low byte).
QColor ShownColour(qint64 stored);
// The COLORREF of a colour picked (no system constant).
qint64 ColourRef(const QColor &colour);

// A colour the notebook's colour boxes offer: the system colours first, then the basic ones.
struct NamedColour {
    qint64 value;
    QString caption;
};
const QList<NamedColour> &NoteColourChoices();

// --- Style ---------------------------------------------------------------------------------
// A note's display as stored (0 and an empty font: the default) or as shown (defaults filled in).
struct NoteStyle {
    QString font;
    qint64 color = 0;
    int fontsize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    qint64 background = 0;
    bool operator==(const NoteStyle &) const = default;
};
// The style a note shows: "Tahoma", clWindowText, 9 and NoteDefaultBackground where it has none.
NoteStyle ShownStyle(const NoteStyle &stored);
// The font of a shown style.
QFont StyleFont(const NoteStyle &shown);
// 字体样式: the SET list of what the chosen font differs in from the stored note, in the
// order font, color, fontsize, bold, italic, underline, strickout (flags -1 or 0); empty when
// nothing differs. The background stays out.
QString NoteFontSet(const NoteStyle &stored, const NoteStyle &chosen);
// 背景颜色: "background=" + the colour; empty when it equals the stored one.
QString NoteBackgroundSet(const NoteStyle &stored, qint64 chosen);
// AA_Update1 of a style: ["oa_note", set, "noteid=" id, "noteid<0", "noteid=" id].
QJsonArray NoteStyleRequest(const QString &set, qint64 id);

} // namespace xh::client
