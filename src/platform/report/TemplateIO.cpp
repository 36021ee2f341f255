/*
 * Reads report templates from XML into ReportTemplate values and writes them back. parseTemplate()
 * runs one Reader over the token stream, which goes down from the report to its page and bands and
 * on to their objects. Each level takes its attributes through an Attrs, calls finish() to refuse
 * leftovers, and then consumes its content up to the end tag. Reading is strict: unknown elements
 * or attributes, script, bad values, faulty expressions and repeated names throw TemplateError.
 * Writer leaves out many attributes that equal their defaults, so its defaults and the Reader's
 * must stay the same.
 */
#include "TemplateIO.h"

#include "Expression.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace xh::report {

namespace {

// The root's format attribute must match this exactly. Writer puts the same constant there, so
// changing it makes existing templates unreadable.
const QString FormatName = QStringLiteral("xh-report");
// Bounds Attrs::number() in both directions unless the caller gives its own range: a left of 10001
// or -10001 is refused.
constexpr double MaxLength = 10000; // mm

// Because this helper and the two after it are [[noreturn]], functions such as flag() and choice()
// can end in a call to one without returning a value.
[[noreturn]] void unknownContent(const QString &what, qint64 line)
{
    throw TemplateError(QStringLiteral("报表模板含有无法识别的内容：%1（第%2行），不能使用此模板。").arg(what).arg(line));
}

[[noreturn]] void scriptFound(const QString &what, qint64 line)
{
    throw TemplateError(
        QStringLiteral("报表模板含有脚本（%1，第%2行）。本系统不执行报表模板中的脚本，不能使用此模板。").arg(what).arg(line));
}

[[noreturn]] void badValue(const QString &attr, const QString &value, qint64 line)
{
    throw TemplateError(QStringLiteral("报表模板的属性 %1 的值“%2”无效（第%3行）。").arg(attr, value).arg(line));
}

// Judges by the name alone: OnBeforePrint and ScriptText count as script, while Online passes
// because its third letter is lower case. The On test is case-sensitive, the script tests are not.
bool looksLikeScript(const QString &name)
{
    // Event handlers (OnBeforePrint ...) and the script of other report formats.
    if (name.size() > 2 && name.startsWith(QLatin1String("On")) && name[2].isUpper())
        return true;
    return name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
        || name.startsWith(QLatin1String("Script"), Qt::CaseInsensitive);
}

// The attributes of one element: each is read at most once, and whatever is left over
// when the element is done is unknown.
class Attrs {
public:
    // Must be built while the reader stands on the start tag, since attributes() belongs to the
    // current token. The copy and the line number stay usable after the reader has moved on.
    // Script-like names are looked for first, so they get the script message and not finish()'s
    // message about an unknown attribute.
    Attrs(const QXmlStreamReader &r) : a_(r.attributes()), line_(r.lineNumber())
    {
        for (const QXmlStreamAttribute &x : a_) {
            const QString n = x.qualifiedName().toString();
            if (looksLikeScript(n))
                scriptFound(n, line_);
        }
    }
    // Does not mark the attribute as used; the reading methods do that.
    bool has(const char *name) const { return a_.hasAttribute(QLatin1String(name)); }
    // Returns the value untrimmed. def stands in only for a missing attribute; one that is present
    // but empty gives an empty string.
    QString text(const char *name, const QString &def = QString())
    {
        used_.insert(QLatin1String(name));
        return has(name) ? a_.value(QLatin1String(name)).toString() : def;
    }
    // def comes back unchecked when the attribute is missing. A value that is present must lie
    // from min to max, both included.
    double number(const char *name, double def, double min = -MaxLength, double max = MaxLength)
    {
        if (!has(name)) {
            used_.insert(QLatin1String(name));
            return def;
        }
        const QString s = text(name);
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < min || v > max)
            badValue(QLatin1String(name), s, line_);
        return v;
    }
    // Works as number() does, but toInt() also refuses fractions: copies="2.0" is an error, not 2.
    int integer(const char *name, int def, int min, int max)
    {
        if (!has(name)) {
            used_.insert(QLatin1String(name));
            return def;
        }
        const QString s = text(name);
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        if (!ok || v < min || v > max)
            badValue(QLatin1String(name), s, line_);
        return v;
    }
    // Takes true, false, 1 and 0, whatever the letter case and with blanks around them. Other
    // values, such as yes or an empty string, are errors and do not fall back to def.
    bool flag(const char *name, bool def)
    {
        if (!has(name)) {
            used_.insert(QLatin1String(name));
            return def;
        }
        const QString s = text(name).trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
        badValue(QLatin1String(name), s, line_);
    }
    QColor color(const char *name, const QColor &def)
    {
        if (!has(name)) {
            used_.insert(QLatin1String(name));
            return def;
        }
        const QString s = text(name).trimmed();
        // An invalid QColor is a legal result here: a memo's fill uses it for no fill.
        if (s == QLatin1String("none"))
            return QColor();
        // Takes colour names as well as #RRGGBB and #AARRGGBB, the two hex forms Writer::color()
        // produces.
        const QColor c = QColor::fromString(s);
        if (!c.isValid())
            badValue(QLatin1String(name), s, line_);
        return c;
    }
    // Looks the value up in one of the option tables below, ignoring case. N is deduced from the
    // table, so entries can be added there without touching this code.
    template <typename E, size_t N>
    E choice(const char *name, E def, const std::pair<E, const char *> (&options)[N])
    {
        if (!has(name)) {
            used_.insert(QLatin1String(name));
            return def;
        }
        const QString s = text(name).trimmed();
        for (const auto &[value, n] : options)
            if (s.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return value;
        badValue(QLatin1String(name), s, line_);
    }
    // Call it after the last attribute has been read: one that is present but was not asked for
    // ends the load. A misspelt "heigth" is thus reported, where it would otherwise silently leave
    // the default height in force.
    void finish() const
    {
        for (const QXmlStreamAttribute &x : a_) {
            const QString n = x.qualifiedName().toString();
            if (!used_.contains(n))
                unknownContent(QStringLiteral("属性 %1").arg(n), line_);
        }
    }
    qint64 line() const { return line_; }

private:
    QXmlStreamAttributes a_;
    // Kept for messages raised after the reader has gone on into the element's content.
    qint64 line_;
    // Names asked for so far, present or not; finish() looks the present ones up here.
    QSet<QString> used_;
};

// These tables serve both Attrs::choice() and Writer::choice(), so a word that is written can also
// be read. A new enum value needs an entry here: the writer would leave it out without an error,
// and it would come back as the default.
const std::pair<HAlign, const char *> HAligns[] = {
    {HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}, {HAlign::Justify, "justify"}};
const std::pair<VAlign, const char *> VAligns[] = {{VAlign::Top, "top"}, {VAlign::Center, "center"}, {VAlign::Bottom, "bottom"}};
const std::pair<CheckStyle, const char *> CheckStyles[] = {{CheckStyle::Check, "check"}, {CheckStyle::Cross, "cross"}};
// The key is PageSettings::landscape, so false stands for portrait.
const std::pair<bool, const char *> Orientations[] = {{false, "portrait"}, {true, "landscape"}};

// Parses the text only to find mistakes and drops the result; the template keeps the text itself.
// A faulty expression thus stops the load.
void checkText(const QString &text, bool allowExpressions, const QString &where, qint64 line)
{
    TextTemplate t;
    QString error;
    if (!parseTextTemplate(text, allowExpressions, &t, &error))
        throw TemplateError(QStringLiteral("报表模板中%1的表达式有误（第%2行）：%3").arg(where).arg(line).arg(error));
}

// For attributes that are one whole expression, such as a group's condition, where checkText() is
// for text with expressions in brackets.
void checkExpression(const QString &text, const QString &where, qint64 line)
{
    ExprNode n;
    QString error;
    if (!parseExpression(text, &n, &error))
        throw TemplateError(QStringLiteral("报表模板中%1的表达式有误（第%2行）：%3").arg(where).arg(line).arg(error));
}

Geometry readGeometry(Attrs &a)
{
    Geometry g;
    g.left = a.number("left", 0);
    g.top = a.number("top", 0);
    // Negative sizes are allowed, as a line may run up or to the left: left 50 with width -20 ends
    // at 30.
    g.width = a.number("width", 0, -MaxLength, MaxLength);
    g.height = a.number("height", 0, -MaxLength, MaxLength);
    return g;
}

Frame readFrame(Attrs &a)
{
    Frame f;
    const QString sides = a.text("frame", QStringLiteral("none")).trimmed();
    // The words all and none have to be tested before the loop, which would refuse their first
    // letters. The loop takes the sides in whatever order they come: "lb" and "bl" both give left
    // and bottom, and a repeated letter changes nothing.
    if (sides == QLatin1String("all")) {
        f.left = f.top = f.right = f.bottom = true;
    } else if (sides != QLatin1String("none")) {
        for (QChar c : sides) {
            if (c == QLatin1Char('l'))
                f.left = true;
            else if (c == QLatin1Char('t'))
                f.top = true;
            else if (c == QLatin1Char('r'))
                f.right = true;
            else if (c == QLatin1Char('b'))
                f.bottom = true;
            else
                badValue(QStringLiteral("frame"), sides, a.line());
        }
    }
    f.width = a.number("frameWidth", f.width, 0, 50);
    f.color = a.color("frameColor", f.color);
    return f;
}

// Starts from a default FontSpec, so a missing attribute keeps the struct's value: without size
// the font has 10 points.
FontSpec readFont(Attrs &a)
{
    FontSpec f;
    f.family = a.text("font", f.family);
    f.size = a.number("size", f.size, 1, 500);
    f.bold = a.flag("bold", false);
    f.italic = a.flag("italic", false);
    f.underline = a.flag("underline", false);
    f.color = a.color("color", f.color);
    return f;
}

// Recursive descent over one document. Each method that reads an element is entered with the
// reader on the start tag and must leave it on the matching end tag. A method that stopped short
// would leave its own end tag for children(), which would take it for the parent's and end too
// early.
class Reader {
public:
    explicit Reader(const QByteArray &xml) : r_(xml) {}

    ReportTemplate read()
    {
        ReportTemplate t;
        bool sawRoot = false;
        while (!r_.atEnd()) {
            const auto token = r_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QString name = r_.name().toString();
                if (name != QLatin1String("report")) {
                    // Another engine's template (their root names the report class).
                    throw TemplateError(QStringLiteral("此文件不是本系统格式的报表模板（根元素为 %1），不能使用。"
                                                       "请在打印配置中恢复默认样式，或导入本系统格式的模板。")
                                            .arg(name));
                }
                // This consumes the root through its end tag, so the loop itself sees only what
                // stands before and after the root.
                readReport(t);
                sawRoot = true;
            } else if (token == QXmlStreamReader::DTD) {
                // A DTD can declare entities, so none is accepted. The XML declaration arrives as
                // StartDocument and comments as Comment; both pass through this chain untouched.
                unknownContent(QStringLiteral("文档类型声明"), r_.lineNumber());
            } else if (token == QXmlStreamReader::ProcessingInstruction) {
                unknownContent(QStringLiteral("处理指令 %1").arg(r_.processingInstructionTarget()), r_.lineNumber());
            } else if (token == QXmlStreamReader::EntityReference) {
                unknownContent(QStringLiteral("实体引用 %1").arg(r_.name()), r_.lineNumber());
            }
        }
        // After a syntax error atEnd() is true, so the nested loops simply run out and the error
        // is reported here, unless a check on the incomplete content has thrown first. It has to
        // come before the test for a root, or a broken file could be called empty.
        if (r_.hasError())
            throw TemplateError(QStringLiteral("报表模板格式错误（第%1行）：%2").arg(r_.lineNumber()).arg(r_.errorString()));
        if (!sawRoot)
            throw TemplateError(QStringLiteral("报表模板是空的。"));
        // Needs the finished template, since object names must be unique across all bands.
        checkNames(t);
        return t;
    }

private:
    // Takes the name from the element the reader stands on, so it must be called before the next
    // readNext().
    [[noreturn]] void rejectChildElement()
    {
        const QString name = r_.name().toString();
        if (looksLikeScript(name))
            scriptFound(name, r_.lineNumber());
        unknownContent(QStringLiteral("元素 %1").arg(name), r_.lineNumber());
    }

    // Text of an element that may hold nothing but text.
    QString elementText()
    {
        // Text can arrive in several Characters tokens, for instance around a comment, so it is
        // collected until the end tag. Blanks and line breaks are kept, and escapes such as &lt;
        // are already decoded.
        QString text;
        while (!r_.atEnd()) {
            const auto token = r_.readNext();
            if (token == QXmlStreamReader::Characters)
                text += r_.text();
            else if (token == QXmlStreamReader::EndElement)
                return text;
            else if (token == QXmlStreamReader::StartElement)
                rejectChildElement();
            else if (token == QXmlStreamReader::EntityReference || token == QXmlStreamReader::ProcessingInstruction
                     || token == QXmlStreamReader::DTD)
                unknownContent(QStringLiteral("元素内容"), r_.lineNumber());
        }
        return text;
    }

    // An element with attributes only.
    void emptyElement()
    {
        const QString text = elementText();
        // Blanks and line breaks between the tags are accepted. The message quotes at most 20
        // characters of other text.
        if (!text.trimmed().isEmpty())
            unknownContent(QStringLiteral("文字“%1”").arg(text.trimmed().left(20)), r_.lineNumber());
    }

    // Walks the children of the current element; f gets each child element's name.
    template <typename F>
    void children(F &&f)
    {
        // For a band with two memos, f is called at the first memo's start tag and returns at its
        // end tag, then the same for the second; the next EndElement is the band's own and ends
        // the loop. White space from indentation is skipped, while other text is refused.
        while (!r_.atEnd()) {
            const auto token = r_.readNext();
            if (token == QXmlStreamReader::StartElement)
                f(r_.name().toString());
            else if (token == QXmlStreamReader::EndElement)
                return;
            else if (token == QXmlStreamReader::Characters && !r_.isWhitespace())
                unknownContent(QStringLiteral("文字“%1”").arg(r_.text().trimmed().left(20)), r_.lineNumber());
            else if (token == QXmlStreamReader::EntityReference || token == QXmlStreamReader::ProcessingInstruction
                     || token == QXmlStreamReader::DTD)
                unknownContent(QStringLiteral("元素内容"), r_.lineNumber());
        }
    }

    void readReport(ReportTemplate &t)
    {
        Attrs a(r_);
        const QString format = a.text("format");
        // Tested before finish(), so a foreign file that also has a report root gets this message
        // and not one about an unknown attribute.
        if (format != FormatName)
            throw TemplateError(QStringLiteral("此文件不是本系统格式的报表模板，不能使用。"));
        // A missing version counts as 1. Versions 2 to 1000 lead to the request to update the
        // client; 0 or 1001 is a bad value. As finish() comes later, a newer file gets the version
        // message even when it carries attributes unknown here.
        const int version = a.integer("version", 1, 1, 1000);
        if (version > 1)
            throw TemplateError(QStringLiteral("报表模板的版本（%1）高于本程序能读的版本，请升级客户端。").arg(version));
        t.name = a.text("name");
        t.doublePass = a.flag("doublePass", false);
        a.finish();
        // The page element may stand before, between or after the bands, but only once: a second
        // one falls through to rejectChildElement(). Without one, t.page keeps its A4 defaults.
        bool sawPage = false;
        children([&](const QString &name) {
            if (name == QLatin1String("page") && !sawPage) {
                readPage(t.page);
                sawPage = true;
            } else if (name == QLatin1String("band")) {
                t.bands.push_back(readBand());
            } else {
                rejectChildElement();
            }
        });
    }

    void readPage(PageSettings &p)
    {
        Attrs a(r_);
        p.paper = a.text("paper", p.paper);
        const QSizeF known = paperSize(p.paper);
        if (known.isEmpty() && p.paper.compare(QLatin1String("Custom"), Qt::CaseInsensitive) != 0)
            badValue(QStringLiteral("paper"), p.paper, a.line());
        // The named size becomes the default for the width and height attributes. For Custom the
        // default is the A4 size the struct starts with.
        if (!known.isEmpty()) {
            p.paperWidth = known.width();
            p.paperHeight = known.height();
        }
        p.paperWidth = a.number("width", p.paperWidth, 10, 5000);
        p.paperHeight = a.number("height", p.paperHeight, 10, 5000);
        p.landscape = a.choice("orientation", false, Orientations);
        p.marginLeft = a.number("marginLeft", p.marginLeft, 0, 1000);
        p.marginTop = a.number("marginTop", p.marginTop, 0, 1000);
        p.marginRight = a.number("marginRight", p.marginRight, 0, 1000);
        p.marginBottom = a.number("marginBottom", p.marginBottom, 0, 1000);
        p.printer = a.text("printer");
        p.copies = a.integer("copies", 1, 1, 999);
        a.finish();
        // Orientation and margins must be read before this. size() swaps the sides for landscape,
        // so the margins are tested against the sheet as it is turned: top 105 and bottom 105 fit
        // A4 portrait, 297 high, but are refused in landscape, where 105 + 105 reaches the full
        // 210.
        const QSizeF size = p.size();
        if (p.marginLeft + p.marginRight >= size.width() || p.marginTop + p.marginBottom >= size.height())
            throw TemplateError(QStringLiteral("报表模板的页边距超过了纸张大小（第%1行）。").arg(a.line()));
        emptyElement();
    }

    Band readBand()
    {
        Band b;
        Attrs a(r_);
        const QString kind = a.text("kind");
        // There is no default kind: a missing attribute gives an empty name, which matches no
        // entry and is refused.
        if (!bandKindFromName(kind, &b.kind))
            badValue(QStringLiteral("kind"), kind, a.line());
        b.name = a.text("name");
        b.height = a.number("height", b.height, 0, 5000);
        b.dataSet = a.text("dataSet");
        b.condition = a.text("condition");
        b.link = a.text("link");
        b.startNewPage = a.flag("startNewPage", false);
        b.printOnFirstPage = a.flag("printOnFirstPage", true);
        b.printOnLastPage = a.flag("printOnLastPage", true);
        a.finish();
        // A data band is printed once per row of its data set, so without one it would have
        // nothing to repeat over.
        if (isDataBand(b.kind) && b.dataSet.isEmpty())
            throw TemplateError(QStringLiteral("报表模板的数据带 %1 没有指定数据集（第%2行）。").arg(b.name).arg(a.line()));
        // The condition's value forms the groups, so it must be there and must parse. On other
        // kinds of band a condition is stored without being parsed.
        if (b.kind == BandKind::GroupHeader) {
            if (b.condition.isEmpty())
                throw TemplateError(QStringLiteral("报表模板的分组带 %1 没有分组条件（第%2行）。").arg(b.name).arg(a.line()));
            checkExpression(b.condition, QStringLiteral("分组带 %1 ").arg(b.name), a.line());
        }
        // A link belongs to detail bands only and needs exactly one equals sign, the detail field
        // before it and the master field after it: "orderId=id" passes, "a=b=c" does not.
        if (!b.link.isEmpty() && (b.kind != BandKind::DetailData || b.link.count(QLatin1Char('=')) != 1))
            badValue(QStringLiteral("link"), b.link, a.line());
        children([&](const QString &name) { b.objects.push_back(readObject(name)); });
        return b;
    }

    // The element name picks the type. Each branch reads the attributes, calls finish() and only
    // then reads the content, which moves the reader on to the end tag. An unknown element reaches
    // rejectChildElement() with the reader still on its start tag, as that method needs.
    ReportObject readObject(const QString &element)
    {
        Attrs a(r_);
        if (element == QLatin1String("memo")) {
            MemoObject m;
            m.name = a.text("name");
            m.geo = readGeometry(a);
            m.font = readFont(a);
            m.hAlign = a.choice("align", HAlign::Left, HAligns);
            m.vAlign = a.choice("valign", VAlign::Top, VAligns);
            m.frame = readFrame(a);
            m.fill = a.color("fill", QColor());
            m.wordWrap = a.flag("wordWrap", true);
            m.stretch = a.flag("stretch", false);
            m.visible = a.flag("visible", true);
            m.allowExpressions = a.flag("expressions", true);
            m.format = a.text("format");
            a.finish();
            // The text is element content and not an attribute, where XML would turn its line
            // breaks into spaces.
            m.text = elementText();
            // Needs both the text and the expressions flag. The message gives the line of the
            // start tag, even when the mistake is further down in a long text.
            checkText(m.text, m.allowExpressions, QStringLiteral("文本 %1 ").arg(m.name), a.line());
            return m;
        }
        if (element == QLatin1String("line")) {
            LineObject l;
            l.name = a.text("name");
            l.geo = readGeometry(a);
            l.penWidth = a.number("penWidth", l.penWidth, 0, 50);
            l.color = a.color("color", l.color);
            l.visible = a.flag("visible", true);
            a.finish();
            emptyElement();
            return l;
        }
        if (element == QLatin1String("picture")) {
            PictureObject p;
            p.name = a.text("name");
            p.geo = readGeometry(a);
            p.file = a.text("file");
            p.field = a.text("field");
            p.keepAspect = a.flag("keepAspect", true);
            p.center = a.flag("center", true);
            p.frame = readFrame(a);
            p.visible = a.flag("visible", true);
            a.finish();
            if (!p.file.isEmpty()) {
                // The test uses a copy with forward slashes so that both separators count; p.file
                // keeps its own spelling.
                const QString f = QString(p.file).replace(QLatin1Char('\\'), QLatin1Char('/'));
                // Refuses rooted paths, a colon as in a drive letter, and ".." as a whole part of
                // the path: "a/../b.png" is refused, "a..b.png" passes because only whole parts
                // are compared.
                if (f.startsWith(QLatin1Char('/')) || f.contains(QLatin1Char(':')) || f.split(QLatin1Char('/')).contains(QLatin1String("..")))
                    throw TemplateError(QStringLiteral("报表模板的图片 %1 只能引用模板所在文件夹中的文件（第%2行）。").arg(p.name).arg(a.line()));
            }
            // The field is optional, and an empty one is not given to the parser.
            if (!p.field.isEmpty())
                checkExpression(p.field, QStringLiteral("图片 %1 ").arg(p.name), a.line());
            emptyElement();
            return p;
        }
        if (element == QLatin1String("barcode")) {
            BarcodeObject b;
            b.name = a.text("name");
            b.geo = readGeometry(a);
            // The default is a word because it goes through the same name lookup as a value from
            // the file. An empty type is therefore an error and does not mean code128.
            const QString type = a.text("type", QStringLiteral("code128"));
            if (!barcodeTypeFromName(type, &b.type))
                badValue(QStringLiteral("type"), type, a.line());
            b.showText = a.flag("showText", true);
            b.color = a.color("color", b.color);
            b.visible = a.flag("visible", true);
            a.finish();
            b.text = elementText();
            // Barcodes have no expressions attribute, so their text is parsed with expressions
            // allowed.
            checkText(b.text, true, QStringLiteral("条码 %1 ").arg(b.name), a.line());
            return b;
        }
        if (element == QLatin1String("checkbox")) {
            CheckBoxObject c;
            c.name = a.text("name");
            c.geo = readGeometry(a);
            c.checked = a.text("checked", c.checked);
            c.style = a.choice("style", CheckStyle::Check, CheckStyles);
            c.frame = readFrame(a);
            c.color = a.color("color", c.color);
            c.visible = a.flag("visible", true);
            a.finish();
            // When the attribute is missing, the struct's default "false" goes through the parser
            // like a value from the file.
            checkExpression(c.checked, QStringLiteral("复选框 %1 ").arg(c.name), a.line());
            emptyElement();
            return c;
        }
        if (element == QLatin1String("richtext")) {
            RichTextObject t;
            t.name = a.text("name");
            t.geo = readGeometry(a);
            t.frame = readFrame(a);
            t.visible = a.flag("visible", true);
            a.finish();
            // elementText() refuses child elements, so the HTML must stand in the file escaped or
            // as CDATA. It is decoded by now, and the test below looks for the tag as the HTML has
            // it, ignoring case.
            t.html = elementText();
            if (t.html.contains(QLatin1String("<script"), Qt::CaseInsensitive))
                scriptFound(QStringLiteral("richtext %1").arg(t.name), a.line());
            checkText(t.html, true, QStringLiteral("富文本 %1 ").arg(t.name), a.line());
            return t;
        }
        rejectChildElement();
    }

    void checkNames(const ReportTemplate &t)
    {
        // Names are compared in lower case because findObject() and findBand() ignore case and
        // return the first match: of Memo1 and memo1, the second could not be found by name. Bands
        // and objects have separate sets, so a band and an object may share a name. Unnamed ones
        // may repeat.
        QSet<QString> objects, bands;
        for (const Band &b : t.bands) {
            if (!b.name.isEmpty()) {
                if (bands.contains(b.name.toLower()))
                    throw TemplateError(QStringLiteral("报表模板中的数据带名称重复：%1").arg(b.name));
                bands.insert(b.name.toLower());
            }
            for (const ReportObject &o : b.objects) {
                const QString n = objectName(o).toLower();
                if (n.isEmpty())
                    continue;
                if (objects.contains(n))
                    throw TemplateError(QStringLiteral("报表模板中的对象名称重复：%1").arg(objectName(o)));
                objects.insert(n);
            }
        }
    }

    QXmlStreamReader r_;
};

// Writing: only what differs from the defaults, so that hand-written templates stay short.
class Writer {
public:
    // The XML goes straight into out, which must outlive this object.
    explicit Writer(QByteArray *out) : w_(out) { w_.setAutoFormatting(true); w_.setAutoFormattingIndent(2); }

    void write(const ReportTemplate &t)
    {
        w_.writeStartDocument();
        w_.writeStartElement(QStringLiteral("report"));
        // Written even though it is fixed, because readReport() refuses a root without it.
        w_.writeAttribute(QStringLiteral("format"), FormatName);
        w_.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
        text("name", t.name, {});
        flag("doublePass", t.doublePass, false);
        writePage(t.page);
        for (const Band &b : t.bands)
            writeBand(b);
        w_.writeEndElement();
        w_.writeEndDocument();
    }

private:
    // Ten significant digits hide rounding tails, so 0.1 + 0.2 is written as 0.3. Further digits
    // are lost: 12.3456789012 becomes 12.3456789.
    static QString num(double v) { return QString::number(v, 'g', 10); }
    // A null and an empty QString compare equal, so {} as def leaves out both.
    void text(const char *name, const QString &v, const QString &def)
    {
        if (v != def)
            w_.writeAttribute(QLatin1String(name), v);
    }
    // An exact comparison is enough: an untouched value is a copy of the default, and one that
    // differs by a rounding error is merely written out.
    void number(const char *name, double v, double def)
    {
        if (v != def)
            w_.writeAttribute(QLatin1String(name), num(v));
    }
    void flag(const char *name, bool v, bool def)
    {
        if (v != def)
            w_.writeAttribute(QLatin1String(name), v ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // Alpha is written only when it is not 255: opaque red becomes #ff0000, red with alpha 128
    // becomes #80ff0000. An invalid colour becomes none, the word Attrs::color() turns back into
    // one.
    void color(const char *name, const QColor &v, const QColor &def)
    {
        if (v != def)
            w_.writeAttribute(QLatin1String(name), v.isValid() ? v.name(v.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QStringLiteral("none"));
    }
    template <typename E, size_t N>
    void choice(const char *name, E v, E def, const std::pair<E, const char *> (&options)[N])
    {
        if (v == def)
            return;
        for (const auto &[value, n] : options)
            if (value == v)
                w_.writeAttribute(QLatin1String(name), QLatin1String(n));
    }
    // All four are written even when they are 0, although readGeometry() would supply the 0
    // itself.
    void geometry(const Geometry &g)
    {
        w_.writeAttribute(QStringLiteral("left"), num(g.left));
        w_.writeAttribute(QStringLiteral("top"), num(g.top));
        w_.writeAttribute(QStringLiteral("width"), num(g.width));
        w_.writeAttribute(QStringLiteral("height"), num(g.height));
    }
    void frame(const Frame &f)
    {
        const Frame def;
        QString sides;
        if (f.left && f.top && f.right && f.bottom)
            sides = QStringLiteral("all");
        else {
            if (f.left)
                sides += QLatin1Char('l');
            if (f.top)
                sides += QLatin1Char('t');
            if (f.right)
                sides += QLatin1Char('r');
            if (f.bottom)
                sides += QLatin1Char('b');
        }
        // With no side set the string is empty and the attribute is left out, which readFrame()
        // takes as none. Width and colour are written independently of the sides, so changed
        // values survive on a frame that is switched off.
        text("frame", sides, {});
        number("frameWidth", f.width, def.width);
        color("frameColor", f.color, def.color);
    }
    void font(const FontSpec &f)
    {
        // The same defaults readFont() starts from. Changing one in the struct also changes the
        // meaning of saved templates that leave the attribute out.
        const FontSpec def;
        text("font", f.family, def.family);
        number("size", f.size, def.size);
        flag("bold", f.bold, false);
        flag("italic", f.italic, false);
        flag("underline", f.underline, false);
        color("color", f.color, def.color);
    }

    void writePage(const PageSettings &p)
    {
        const PageSettings def;
        w_.writeStartElement(QStringLiteral("page"));
        w_.writeAttribute(QStringLiteral("paper"), p.paper);
        if (paperSize(p.paper).isEmpty()) {
            w_.writeAttribute(QStringLiteral("width"), num(p.paperWidth));
            w_.writeAttribute(QStringLiteral("height"), num(p.paperHeight));
        }
        choice("orientation", p.landscape, false, Orientations);
        number("marginLeft", p.marginLeft, def.marginLeft);
        number("marginTop", p.marginTop, def.marginTop);
        number("marginRight", p.marginRight, def.marginRight);
        number("marginBottom", p.marginBottom, def.marginBottom);
        text("printer", p.printer, {});
        // The int goes through the double version, but 2 is still written as "2", which matters
        // because Attrs::integer() refuses "2.0".
        number("copies", p.copies, 1);
        w_.writeEndElement();
    }

    void writeBand(const Band &b)
    {
        w_.writeStartElement(QStringLiteral("band"));
        // The kind is written for every band, as readBand() has no default for it.
        w_.writeAttribute(QStringLiteral("kind"), bandKindName(b.kind));
        text("name", b.name, {});
        w_.writeAttribute(QStringLiteral("height"), num(b.height));
        text("dataSet", b.dataSet, {});
        text("condition", b.condition, {});
        text("link", b.link, {});
        flag("startNewPage", b.startNewPage, false);
        // This flag and the next are true by default, so only false appears in the file.
        flag("printOnFirstPage", b.printOnFirstPage, true);
        flag("printOnLastPage", b.printOnLastPage, true);
        // The overload is chosen by the type held in the variant. A new type in ReportObject does
        // not compile until it has a writeObject(); the branch it needs in readObject() is not
        // enforced by the compiler.
        for (const ReportObject &o : b.objects)
            std::visit([this](const auto &x) { writeObject(x); }, o);
        w_.writeEndElement();
    }

    void writeObject(const MemoObject &m)
    {
        w_.writeStartElement(QStringLiteral("memo"));
        text("name", m.name, {});
        geometry(m.geo);
        font(m.font);
        choice("align", m.hAlign, HAlign::Left, HAligns);
        choice("valign", m.vAlign, VAlign::Top, VAligns);
        frame(m.frame);
        color("fill", m.fill, QColor());
        flag("wordWrap", m.wordWrap, true);
        flag("stretch", m.stretch, false);
        flag("visible", m.visible, true);
        flag("expressions", m.allowExpressions, true);
        text("format", m.format, {});
        // Closes the start tag, so all attributes must be written before it. It escapes markup
        // characters, so a text such as a<b does not turn into an element.
        w_.writeCharacters(m.text);
        w_.writeEndElement();
    }
    void writeObject(const LineObject &l)
    {
        const LineObject def;
        w_.writeStartElement(QStringLiteral("line"));
        text("name", l.name, {});
        geometry(l.geo);
        number("penWidth", l.penWidth, def.penWidth);
        color("color", l.color, def.color);
        flag("visible", l.visible, true);
        // A line has no content, and emptyElement() would refuse text here on reading.
        w_.writeEndElement();
    }
    void writeObject(const PictureObject &p)
    {
        w_.writeStartElement(QStringLiteral("picture"));
        text("name", p.name, {});
        geometry(p.geo);
        // An empty file or field is left out, which reads back as empty.
        text("file", p.file, {});
        text("field", p.field, {});
        flag("keepAspect", p.keepAspect, true);
        flag("center", p.center, true);
        frame(p.frame);
        flag("visible", p.visible, true);
        w_.writeEndElement();
    }
    void writeObject(const BarcodeObject &b)
    {
        const BarcodeObject def;
        w_.writeStartElement(QStringLiteral("barcode"));
        text("name", b.name, {});
        geometry(b.geo);
        // Written even for code128, although the reader would assume that type.
        w_.writeAttribute(QStringLiteral("type"), barcodeTypeName(b.type));
        flag("showText", b.showText, true);
        color("color", b.color, def.color);
        flag("visible", b.visible, true);
        w_.writeCharacters(b.text);
        w_.writeEndElement();
    }
    void writeObject(const CheckBoxObject &c)
    {
        const CheckBoxObject def;
        w_.writeStartElement(QStringLiteral("checkbox"));
        text("name", c.name, {});
        geometry(c.geo);
        // Left out when it equals the struct's "false", the value readObject() starts from.
        text("checked", c.checked, def.checked);
        choice("style", c.style, CheckStyle::Check, CheckStyles);
        frame(c.frame);
        color("color", c.color, def.color);
        flag("visible", c.visible, true);
        w_.writeEndElement();
    }
    void writeObject(const RichTextObject &t)
    {
        w_.writeStartElement(QStringLiteral("richtext"));
        text("name", t.name, {});
        geometry(t.geo);
        frame(t.frame);
        flag("visible", t.visible, true);
        // The HTML goes out escaped, as elementText() needs it: real tags here would be refused as
        // child elements on reading.
        w_.writeCharacters(t.html);
        w_.writeEndElement();
    }

    QXmlStreamWriter w_;
};

} // namespace

ReportTemplate parseTemplate(const QByteArray &xml)
{
    // Without this test, empty input would surface from read() as an XML syntax error.
    if (xml.trimmed().isEmpty())
        throw TemplateError(QStringLiteral("报表模板是空的。"));
    return Reader(xml).read();
}

ReportTemplate loadTemplateFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("无法读取报表模板文件：%1").arg(path));
    // Tested before readAll(), so an oversized file is not brought into memory. The limit holds
    // for files only; parseTemplate() itself sets none.
    if (f.size() > MaxTemplateBytes)
        throw TemplateError(QStringLiteral("报表模板文件太大：%1").arg(path));
    return parseTemplate(f.readAll());
}

QByteArray serializeTemplate(const ReportTemplate &t)
{
    QByteArray out;
    // The temporary Writer is destroyed at the end of this statement, so it is finished with out
    // before out is returned.
    Writer(&out).write(t);
    return out;
}

void saveTemplateFile(const ReportTemplate &t, const QString &path)
{
    // QSaveFile writes to a temporary file and puts it in place of path at commit(), so a failure
    // on the way leaves an existing template as it was.
    QSaveFile f(path);
    // The steps run in this order and stop at the first failure: nothing is serialised when the
    // file cannot be opened, and nothing is committed after a failed write.
    if (!f.open(QIODevice::WriteOnly) || f.write(serializeTemplate(t)) < 0 || !f.commit())
        throw TemplateError(QStringLiteral("无法保存报表模板文件：%1").arg(path));
}

} // namespace xh::report
