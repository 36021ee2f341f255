/*
 * Turns a laid-out document into plain text and translates the report's own font and alignment
 * settings into Qt's. The dump writes a header line, then visits the primitives of each page in
 * stored order, and small formatters give every value one fixed spelling so that equal documents
 * give equal text. The font and alignment functions stand apart from the dump and read no
 * document. The only state kept between calls is the font cache in makeFont.
 */
#include "PageDocument.h"

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QHash>

namespace xh::report {

namespace {

// Fixes one decimal, so differences below that do not show: 12.34 gives "12.3". A tiny negative
// such as -0.04 would round to "-0.0" and is written as "0.0", so that rounding noise around zero
// does not alter the dump.
QString num(double v)
{
    QString s = QString::number(v, 'f', 1);
    return s == QLatin1String("-0.0") ? QStringLiteral("0.0") : s;
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
}

QString quote(const QString &s)
{
    QString out = s;
    // Backslashes must be doubled first. Done later, this step would also double the ones added
    // below, and a newline would come out as two backslashes and an n. Escaping line breaks keeps
    // each primitive on one line.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString colorText(const QColor &c)
{
    return c.isValid() ? c.name() : QStringLiteral("none");
}

QString fontText(const FontSpec &f)
{
    QString s = QStringLiteral("%1/%2").arg(f.family, QString::number(f.size));
    if (f.bold)
        s += QStringLiteral("/b");
    if (f.italic)
        s += QStringLiteral("/i");
    if (f.underline)
        s += QStringLiteral("/u");
    // Black is left out as the normal case: a bold 10 point Arial gives "Arial/10/b", and the same
    // in red adds "/#ff0000".
    if (f.color != QColor(Qt::black))
        s += QLatin1Char('/') + f.color.name();
    return s;
}

QString alignText(HAlign h, VAlign v)
{
    // Both tables are indexed by the enum values, so their order must follow HAlign and VAlign; a
    // new enumerator needs an entry here.
    static const char *const hs[] = {"left", "center", "right", "justify"};
    static const char *const vs[] = {"top", "center", "bottom"};
    return QStringLiteral("%1/%2").arg(QLatin1String(hs[int(h)]), QLatin1String(vs[int(v)]));
}

QString frameText(const Frame &f)
{
    QString sides;
    if (f.left)
        sides += QLatin1Char('l');
    if (f.top)
        sides += QLatin1Char('t');
    if (f.right)
        sides += QLatin1Char('r');
    if (f.bottom)
        sides += QLatin1Char('b');
    // Without a side there is nothing to draw, so width and colour are dropped. Left and bottom at
    // 0.5 in black give "lb/0.5/#000000".
    if (sides.isEmpty())
        return QStringLiteral("none");
    return QStringLiteral("%1/%2/%3").arg(sides, num(f.width), f.color.name());
}

// Visitor for std::visit that appends one line per primitive to the caller's string. A new kind of
// Primitive needs an overload here, or dump() does not compile.
struct Dumper {
    QString &out;
    void operator()(const TextPrim &p) const
    {
        // All strings go into one arg() call, which fills the places in a single pass; a "%1"
        // inside the report's text is therefore kept as it is. Chained calls would replace it.
        out += QStringLiteral("  text %1 %2 %3 %4%5 %6\n")
                   .arg(p.object.isEmpty() ? QStringLiteral("-") : p.object, rectText(p.rect), fontText(p.font),
                        alignText(p.hAlign, p.vAlign), p.wordWrap ? QStringLiteral(" wrap") : QString(), quote(p.text));
    }
    void operator()(const BoxPrim &p) const
    {
        out += QStringLiteral("  box %1 fill=%2 frame=%3\n").arg(rectText(p.rect), colorText(p.fill), frameText(p.frame));
    }
    void operator()(const LinePrim &p) const
    {
        out += QStringLiteral("  line %1,%2-%3,%4 width=%5 %6\n")
                   .arg(num(p.line.x1()), num(p.line.y1()), num(p.line.x2()), num(p.line.y2()), num(p.width), p.color.name());
    }
    void operator()(const ImagePrim &p) const
    {
        // The picture by its size and a short hash of its pixels.
        const QByteArray hash = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char *>(p.image.constBits()), p.image.sizeInBytes()), QCryptographicHash::Md5);
        // The hash covers the bytes as they lie in memory, so the same picture in another pixel
        // format gives another hash. Eight hex digits keep the line short.
        out += QStringLiteral("  image %1 %2 %3x%4 %5%6\n")
                   .arg(p.object, rectText(p.rect), QString::number(p.image.width()), QString::number(p.image.height()),
                        QString::fromLatin1(hash.toHex().left(8)), p.keepAspect ? QStringLiteral(" aspect") : QString());
    }
    void operator()(const BarcodePrim &p) const
    {
        // A failed barcode shows its error in place of the bar count and size; the labels follow
        // in both cases.
        QString shape = p.shape.ok() ? QStringLiteral("bars=%1 size=%2x%3")
                                           .arg(p.shape.bars.size())
                                           .arg(num(p.shape.size.width()), num(p.shape.size.height()))
                                     : QStringLiteral("error=") + quote(p.shape.error);
        for (const BarcodeShape::Label &l : p.shape.labels)
            shape += QStringLiteral(" label=") + quote(l.text);
        out += QStringLiteral("  barcode %1 %2 %3 %4 %5\n")
                   .arg(p.object, rectText(p.rect), barcodeTypeName(p.type), quote(p.data), shape);
    }
    void operator()(const CheckPrim &p) const
    {
        out += QStringLiteral("  check %1 %2 %3\n")
                   .arg(rectText(p.rect), p.checked ? QStringLiteral("on") : QStringLiteral("off"),
                        p.style == CheckStyle::Check ? QStringLiteral("check") : QStringLiteral("cross"));
    }
    void operator()(const RichTextPrim &p) const
    {
        out += QStringLiteral("  rich %1 %2 %3\n").arg(p.object, rectText(p.rect), quote(p.html));
    }
};

} // namespace

QFont makeFont(const FontSpec &spec)
{
    // Qt 6.4 writes digits and letters that it shapes with a CJK font into a PDF
    // without their character codes, so that copying or searching "YW2017" in the PDF
    // finds only "YW". Latin text therefore takes a Latin font first; Chinese text
    // falls through to the family the template names, as before.
    static QHash<QString, bool> cjk;
    // Asking the font database is done once per family and the answer is kept until the program
    // ends. A font must therefore be registered before its family is first used here, or the
    // earlier answer stays.
    auto it = cjk.find(spec.family);
    if (it == cjk.end())
        it = cjk.insert(spec.family, QFontDatabase::writingSystems(spec.family).contains(QFontDatabase::SimplifiedChinese));
    QFont f;
    if (*it)
        f.setFamilies({QStringLiteral("DejaVu Sans"), spec.family});
    else
        f.setFamily(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

int textFlags(HAlign h, VAlign v, bool wordWrap)
{
    int flags = 0;
    switch (h) {
    case HAlign::Left: flags |= Qt::AlignLeft; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Right: flags |= Qt::AlignRight; break;
    case HAlign::Justify: flags |= Qt::AlignJustify; break;
    }
    switch (v) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Center: flags |= Qt::AlignVCenter; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

QTextOption textOption(HAlign h, VAlign v, bool wordWrap)
{
    // Wrapping is passed as false because Qt::TextWordWrap is a text flag and not an alignment;
    // QTextOption takes the wrap mode separately. That mode also breaks inside a word too long for
    // the line, which Qt::TextWordWrap does not.
    QTextOption option(Qt::Alignment(textFlags(h, v, false)));
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    return option;
}

QString PageDocument::dump() const
{
    const QSizeF size = pageSize();
    // An unnamed printer gives a bare default, while a named one is quoted, so a printer really
    // called "default" can be told apart.
    QString out = QStringLiteral("document %1x%2 pages=%3 printer=%4 copies=%5\n")
                      .arg(num(size.width()), num(size.height()))
                      .arg(pages.size())
                      .arg(settings.printer.isEmpty() ? QStringLiteral("default") : quote(settings.printer))
                      .arg(settings.copies);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Pages count from 1 here but from 0 in pageText(): "page 1" is pageText(0).
        out += QStringLiteral("page %1\n").arg(i + 1);
        for (const Primitive &p : pages[i].items)
            std::visit(Dumper{out}, p);
    }
    return out;
}

QString PageDocument::pageText(int page) const
{
    QStringList texts;
    // The range is checked before the cast to size_t, which would turn -1 into a huge index. A
    // page outside the document gives an empty string.
    if (page < 0 || page >= pageCount())
        return {};
    // Only plain text primitives count, in stored order; rich text, barcode data and labels are
    // left out.
    for (const Primitive &p : pages[size_t(page)].items)
        if (const TextPrim *t = std::get_if<TextPrim>(&p))
            texts << t->text;
    return texts.join(QLatin1Char('\n'));
}

} // namespace xh::report
