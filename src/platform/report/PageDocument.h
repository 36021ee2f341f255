// A laid-out report: pages of positioned primitives in millimetres from the paper's top
// left corner. What the layout produces and the painter draws; preview, print, PDF and
// picture export all start from it. dump() writes it as text for golden tests.
#pragma once

#include "Barcode.h"
#include "ReportTemplate.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QTextOption>
#include <variant>
#include <vector>

namespace xh::report {

// Text is inset by this much from its rectangle's left and right edges (mm).
inline constexpr double TextPaddingX = 0.5;
// ... and from its top and bottom edges.
inline constexpr double TextPaddingY = 0.3;

// The font of a spec, sized in points.
QFont makeFont(const FontSpec &spec);

// Text flags of an alignment.
int textFlags(HAlign h, VAlign v, bool wordWrap);
// How a memo's text is laid out, for painting and measuring alike: the alignment, and where
// it wraps, lines broken between words, and a word too long for a line broken where the line
// ends (a long code or model number stays inside its cell).
QTextOption textOption(HAlign h, VAlign v, bool wordWrap);

struct TextPrim {
    QString object; // the template object it comes from
    QRectF rect;
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
};

// A fill and/or frame lines of an object's rectangle.
struct BoxPrim {
    QRectF rect;
    QColor fill; // invalid: none
    Frame frame;
};

struct LinePrim {
    QLineF line;
    double width = 0.2;
    QColor color = Qt::black;
};

struct ImagePrim {
    QString object;
    QRectF rect;
    QImage image;
    bool keepAspect = true;
    bool center = true;
};

struct BarcodePrim {
    QString object;
    QRectF rect;
    BarcodeType type = BarcodeType::Code128;
    QString data;
    BarcodeShape shape;
    QColor color = Qt::black;
};

struct CheckPrim {
    QRectF rect;
    bool checked = false;
    CheckStyle style = CheckStyle::Check;
    QColor color = Qt::black;
};

struct RichTextPrim {
    QString object;
    QRectF rect;
    QString html;
};

using Primitive = std::variant<TextPrim, BoxPrim, LinePrim, ImagePrim, BarcodePrim, CheckPrim, RichTextPrim>;

struct Page {
    std::vector<Primitive> items;
};

struct PageDocument {
    PageSettings settings; // paper, orientation, margins, printer and copies of the template
    std::vector<Page> pages;

    QSizeF pageSize() const { return settings.size(); }
    int pageCount() const { return int(pages.size()); }
    // Every primitive, one line each, page by page; numbers with one decimal.
    QString dump() const;
    // Every text of a page joined by newlines, in drawing order.
    QString pageText(int page) const;
};

} // namespace xh::report
