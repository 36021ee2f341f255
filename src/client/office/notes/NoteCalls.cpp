/*
 * Builds the condition, SET lists and JSON requests of notes, and translates stored colour numbers
 * into screen colours and back. Text edits go from NoteChangeSet to NoteUpdateRequest, style edits
 * from NoteFontSet or NoteBackgroundSet to NoteStyleRequest. One table of system colours serves
 * both the lookup of stored values and the list of choices, which keeps the two in step.
 */
#include "client/office/notes/NoteCalls.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/SetList.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/sqltext.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QPalette>

namespace xh::client {

namespace {

// The system colours by their index, with the palette entry that stands for each here.
struct SystemEntry {
    // The low byte of the stored constant: 15 gives 0xFF00000F, held as -16777201.
    int index;
    const char *caption;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
// The order here is the order in the colour boxes. Some indices share a palette entry (8 and 7, 16
// and 12) but stay different stored values, so a shown colour cannot be traced back to its index.
constexpr SystemEntry SystemColours[] = {
    {8, "窗口文字", QPalette::Active, QPalette::WindowText},
    {5, "窗口背景", QPalette::Active, QPalette::Base},
    {15, "按钮表面", QPalette::Active, QPalette::Button},
    {18, "按钮文字", QPalette::Active, QPalette::ButtonText},
    {13, "选中背景", QPalette::Active, QPalette::Highlight},
    {14, "选中文字", QPalette::Active, QPalette::HighlightedText},
    {17, "灰色文字", QPalette::Disabled, QPalette::Text},
    {24, "提示背景", QPalette::Active, QPalette::ToolTipBase},
    {23, "提示文字", QPalette::Active, QPalette::ToolTipText},
    {16, "按钮阴影", QPalette::Active, QPalette::Dark},
    {20, "按钮高光", QPalette::Active, QPalette::Light},
    {21, "立体阴影", QPalette::Active, QPalette::Shadow},
    {22, "立体亮边", QPalette::Active, QPalette::Midlight},
    {7, "菜单文字", QPalette::Active, QPalette::WindowText},
    {4, "菜单背景", QPalette::Active, QPalette::Window},
    {12, "工作区", QPalette::Active, QPalette::Dark},
    {26, "超链接", QPalette::Active, QPalette::Link},
};

// Null means that the value is no known system constant and is to be read as a plain colour.
const SystemEntry *systemEntry(qint64 stored)
{
    for (const SystemEntry &e : SystemColours)
        if (SystemColour(e.index) == stored)
            return &e;
    return nullptr;
}

} // namespace

QString NotesCondition(int me)
{
    // For operator 7 this gives "(opid=7) or (opid<>7 and flag=1)". The "or" stands outside the
    // brackets, so the whole text needs brackets of its own before another condition is joined
    // with "and".
    return QStringLiteral("(%1) or (opid<>%2 and flag=1)").arg(Equals(QStringLiteral("opid"), me), SqlNumber(qint64(me)));
}

QJsonArray NoteInsertRequest(const NoteTexts &t, int me, const QDateTime &now)
{
    // Five values in the order of the five columns named below; change both lists together.
    const QString values = QStringList{xh::sqlLiteral(t.title), SqlNumber(qint64(t.flag)), xh::sqlLiteral(t.content),
                                       xh::sqlLiteral(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))), SqlNumber(qint64(me))}
                               .join(QLatin1Char(','));
    return QJsonArray{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("title,flag,content,opdate,opid"), values, QStringLiteral("0")};
}

// No time or operator is stamped here, unlike in an announcement's change, so an unchanged note
// needs no early return to give an empty set.
QString NoteChangeSet(const NoteTexts &loaded, const NoteTexts &shown)
{
    SetList set;
    if (shown.title != loaded.title)
        set.text(QStringLiteral("title"), shown.title);
    if (shown.flag != loaded.flag)
        set.number(QStringLiteral("flag"), shown.flag);
    if (shown.content != loaded.content)
        set.text(QStringLiteral("content"), shown.content);
    return set.text();
}

QJsonArray NoteUpdateRequest(const QString &set, qint64 id)
{
    return QJsonArray{QStringLiteral("1"), QStringLiteral("0"), QString(), set, SqlNumber(id)};
}

bool IsSystemColour(qint64 stored)
{
    return systemEntry(stored) != nullptr;
}

QColor ShownColour(qint64 stored)
{
    if (const SystemEntry *e = systemEntry(stored))
        return QApplication::palette().color(e->group, e->role);
    // The lowest byte is red, then green, then blue: 14215660 is 0xD8E9EC, which gives red 236,
    // green 233 and blue 216.
    const quint32 ref = quint32(stored) & 0xFFFFFFu;
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// Packs the bytes as ShownColour unpacks them and drops the alpha. For a valid colour the result
// is never negative, so it cannot be mistaken for a system constant.
qint64 ColourRef(const QColor &colour)
{
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

const QList<NamedColour> &NoteColourChoices()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. It holds values and captions but no resolved colours, so a change of palette does not
    // make it stale.
    static const QList<NamedColour> choices = [] {
        QList<NamedColour> list;
        for (const SystemEntry &e : SystemColours)
            list.append({SystemColour(e.index), QString::fromUtf8(e.caption)});
        // The last row packs to NoteDefaultBackground, so a note without a background of its own
        // finds a ready entry in the colour box.
        const struct {
            int r, g, b;
            const char *caption;
        } basic[] = {{0, 0, 0, "黑色"},       {128, 0, 0, "褐红色"},   {0, 128, 0, "绿色"},   {128, 128, 0, "橄榄色"},
                     {0, 0, 128, "深蓝色"},   {128, 0, 128, "紫色"},   {0, 128, 128, "蓝绿色"}, {128, 128, 128, "灰色"},
                     {192, 192, 192, "银色"}, {255, 0, 0, "红色"},     {0, 255, 0, "亮绿色"}, {255, 255, 0, "黄色"},
                     {0, 0, 255, "蓝色"},     {255, 0, 255, "紫红色"}, {0, 255, 255, "浅绿色"}, {255, 255, 255, "白色"},
                     {236, 233, 216, "记事本底色"}};
        for (const auto &c : basic)
            list.append({ColourRef(QColor(c.r, c.g, c.b)), QString::fromUtf8(c.caption)});
        return list;
    }();
    return choices;
}

NoteStyle ShownStyle(const NoteStyle &stored)
{
    // Each default is filled in by itself on a copy: a note that stores only a size of 12 keeps it
    // and takes the other defaults.
    NoteStyle s = stored;
    if (s.font.isEmpty())
        s.font = QStringLiteral("Tahoma");
    if (s.color == 0)
        s.color = clWindowText;
    if (s.fontsize == 0)
        s.fontsize = 9;
    if (s.background == 0)
        s.background = NoteDefaultBackground;
    return s;
}

QFont StyleFont(const NoteStyle &shown)
{
    QFont f(shown.font);
    // QFont takes no point size of 0 or less, and ShownStyle replaces only 0, so a negative size
    // is caught here.
    f.setPointSize(shown.fontsize > 0 ? shown.fontsize : 9);
    f.setBold(shown.bold);
    f.setItalic(shown.italic);
    f.setUnderline(shown.underline);
    f.setStrikeOut(shown.strikeout);
    return f;
}

// The comparison is with the stored style, not the shown one: a stored size of 0 against a chosen
// 9 writes the size, although the note looks the same.
QString NoteFontSet(const NoteStyle &stored, const NoteStyle &chosen)
{
    SetList set;
    if (chosen.font != stored.font)
        set.text(QStringLiteral("font"), chosen.font);
    if (chosen.color != stored.color)
        set.number(QStringLiteral("color"), chosen.color);
    if (chosen.fontsize != stored.fontsize)
        set.number(QStringLiteral("fontsize"), chosen.fontsize);
    // Pairs each column with its field, so that one loop compares all four flags. The column is
    // spelled "strickout", the field strikeout.
    const struct {
        const char *column;
        bool NoteStyle::*flag;
    } flags[] = {{"bold", &NoteStyle::bold}, {"italic", &NoteStyle::italic}, {"underline", &NoteStyle::underline}, {"strickout", &NoteStyle::strikeout}};
    for (const auto &f : flags)
        if (chosen.*(f.flag) != stored.*(f.flag))
            set.number(QLatin1String(f.column), chosen.*(f.flag) ? -1 : 0);
    return set.text();
}

QString NoteBackgroundSet(const NoteStyle &stored, qint64 chosen)
{
    // Here too the stored value counts: picking the default background for a note that stores 0
    // still gives "background=14215660".
    if (chosen == stored.background)
        return {};
    return SetList().number(QStringLiteral("background"), chosen).text();
}

QJsonArray NoteStyleRequest(const QString &set, qint64 id)
{
    // The key is built once for both places, so they name the same note.
    const QString key = Equals(QStringLiteral("noteid"), id);
    return QJsonArray{QStringLiteral("oa_note"), set, key, QStringLiteral("noteid<0"), key};
}

} // namespace xh::client
