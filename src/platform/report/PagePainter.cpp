/*
 * Draws laid-out pages onto a paint device and builds picture, PDF and printer output on that one
 * routine. paintPage works out the device's pixels per millimetre and sends the page's primitives,
 * in stored order, to a visitor that converts their rectangles and draws them. The exporters
 * differ in how they prepare the device and step from page to page. Resolution and page layout
 * have to be set before painting begins, since the scale is read from the device itself.
 */
#include "PagePainter.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace xh::report {

namespace {

// Rich text never loads anything from outside the template: no files, no network.
class SealedDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// The axes are kept apart because a device may have different resolutions across and down. At 600
// dpi the factor is 600 / 25.4 = 23.6, so 10 mm become about 236 pixels.
struct Scale {
    double x, y; // device pixels per mm
    QRectF rect(const QRectF &r) const { return QRectF(r.x() * x, r.y() * y, r.width() * x, r.height() * y); }
    QPointF point(const QPointF &p) const { return QPointF(p.x() * x, p.y() * y); }
    // A pen width has no direction, so it takes the mean of the two factors.
    double len(double mm) const { return mm * (x + y) / 2; }
};

// The width never drops below one device pixel: 0.1 mm at 96 dpi would be 0.38 pixels and is drawn
// as 1. Square caps run half a width past the line's ends, which closes the corners where frame
// lines meet.
QPen mmPen(const Scale &s, double widthMm, const QColor &color)
{
    QPen pen(color);
    pen.setWidthF(std::max(1.0, s.len(widthMm)));
    pen.setCapStyle(Qt::SquareCap);
    return pen;
}

// Visitor for Primitive: std::visit needs an overload for every alternative, so a new primitive
// type does not compile until it gets one here. It holds references, so painter and scale must
// outlive it. Most overloads leave their pen or font set on the painter, and a new one should set
// what it relies on.
class PrimitivePainter {
public:
    PrimitivePainter(QPainter &p, const Scale &s) : p_(p), s_(s) {}

    void operator()(const TextPrim &t) const
    {
        if (t.text.isEmpty())
            return;
        // The padding comes off in millimetres, before scaling, so it looks the same on every
        // device: a 30 x 6 mm rectangle leaves 29 x 5.4 mm for text.
        const QRectF r = s_.rect(t.rect.adjusted(TextPaddingX, TextPaddingY, -TextPaddingX, -TextPaddingY));
        p_.setFont(makeFont(t.font));
        p_.setPen(t.font.color);
        p_.drawText(r, t.text, textOption(t.hAlign, t.vAlign, t.wordWrap));
    }

    void operator()(const BoxPrim &b) const
    {
        const QRectF r = s_.rect(b.rect);
        // The fill goes first so that the frame lines lie on top of it.
        if (b.fill.isValid())
            p_.fillRect(r, b.fill);
        const Frame &f = b.frame;
        if (!f.any())
            return;
        // Lines are centred on the rectangle's edges, so half their width falls outside it and
        // neighbouring boxes share one line.
        p_.setPen(mmPen(s_, f.width, f.color));
        if (f.left)
            p_.drawLine(r.topLeft(), r.bottomLeft());
        if (f.top)
            p_.drawLine(r.topLeft(), r.topRight());
        if (f.right)
            p_.drawLine(r.topRight(), r.bottomRight());
        if (f.bottom)
            p_.drawLine(r.bottomLeft(), r.bottomRight());
    }

    void operator()(const LinePrim &l) const
    {
        p_.setPen(mmPen(s_, l.width, l.color));
        p_.drawLine(s_.point(l.line.p1()), s_.point(l.line.p2()));
    }

    void operator()(const ImagePrim &i) const
    {
        const QRectF box = s_.rect(i.rect);
        QRectF target = box;
        // A 400 x 200 image in a 100 x 100 box shrinks to 100 x 50; centring then moves it down by
        // 25. Without keepAspect the image is stretched to the whole box.
        if (i.keepAspect && !i.image.isNull()) {
            QSizeF size = QSizeF(i.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            target = QRectF(box.topLeft(), size);
            if (i.center)
                target.moveCenter(box.center());
        }
        p_.save();
        p_.setRenderHint(QPainter::SmoothPixmapTransform);
        p_.drawImage(target, i.image);
        p_.restore();
    }

    void operator()(const BarcodePrim &b) const
    {
        const QRectF box = s_.rect(b.rect);
        const BarcodeShape &shape = b.shape;
        // The reason is printed in red where the symbol would stand. Returning here also keeps an
        // empty size out of the divisions below.
        if (!shape.ok() || shape.size.isEmpty()) {
            QFont f = makeFont(FontSpec{});
            f.setPointSizeF(7);
            p_.setFont(f);
            p_.setPen(Qt::red);
            p_.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, shape.error);
            return;
        }
        if (shape.fixedRatio) {
            // 2D symbols keep their square modules, centred in the rectangle.
            const double k = std::min(box.width() / shape.size.width(), box.height() / shape.size.height());
            // For a 100 x 60 box and a 20 x 20 symbol k is min(5, 3) = 3, and the 60 x 60 result
            // starts 20 in from the left and 0 from the top.
            const QPointF origin = box.topLeft()
                + QPointF((box.width() - shape.size.width() * k) / 2, (box.height() - shape.size.height() * k) / 2);
            QPainterPath bars;
            for (const QRectF &r : shape.bars)
                bars.addRect(QRectF(origin.x() + r.x() * k, origin.y() + r.y() * k, r.width() * k, r.height() * k));
            p_.fillPath(bars, b.color);
            return;
        }
        // Linear symbols: the bars fill the width and the height left above the text line;
        // the text keeps its proportion to the bars' width, as on a scanned label.
        const double kx = box.width() / shape.size.width();
        // The limits start reversed so that the bars themselves set both. With no bars they stay
        // that way, and ky falls back to 1.
        double top = shape.size.height(), bottom = 0;
        for (const QRectF &r : shape.bars) {
            top = std::min(top, r.top());
            bottom = std::max(bottom, r.bottom());
        }
        double fontPx = 0;
        for (const BarcodeShape::Label &l : shape.labels)
            fontPx = std::max(fontPx, l.fontSize * kx);
        // Text takes at most a third of the height plus a fifth for spacing: in a box 90 pixels
        // high the font is capped at 30, the text area is 36 and the bars get 54.
        fontPx = std::min(fontPx, box.height() / 3);
        const double textArea = shape.labels.empty() ? 0 : fontPx * 1.2;
        const double ky = bottom > top ? (box.height() - textArea) / (bottom - top) : 1;
        QPainterPath bars;
        for (const QRectF &r : shape.bars)
            bars.addRect(QRectF(box.left() + r.x() * kx, box.top() + (r.y() - top) * ky, r.width() * kx, r.height() * ky));
        p_.fillPath(bars, b.color);
        if (shape.labels.empty() || fontPx < 1)
            return;
        QFont f = makeFont(FontSpec{});
        // Pixels become points through the device's resolution, 72 points to the inch: 25 pixels
        // at 600 dpi are 3 points.
        f.setPointSizeF(fontPx * 72.0 / p_.device()->logicalDpiY());
        p_.setFont(f);
        p_.setPen(b.color);
        const QFontMetricsF fm(f, p_.device());
        // The labels share one baseline near the bottom edge; of their own baseline just the x
        // position is used.
        const double baseline = box.bottom() - fm.descent() * 0.5;
        for (const BarcodeShape::Label &l : shape.labels) {
            const double w = fm.horizontalAdvance(l.text);
            // x is the label's anchor: halign 0 centres the text on it, 2 ends the text there, and
            // other values start it there.
            double x = box.left() + l.baseline.x() * kx;
            if (l.halign == 0)
                x -= w / 2;
            else if (l.halign == 2)
                x -= w;
            p_.drawText(QPointF(x, baseline), l.text);
        }
    }

    void operator()(const CheckPrim &c) const
    {
        const QRectF box = s_.rect(c.rect);
        // The mark stays square and centred, sized by the rectangle's shorter side.
        const double side = std::min(box.width(), box.height());
        QRectF sq(0, 0, side, side);
        sq.moveCenter(box.center());
        p_.setPen(mmPen(s_, 0.2, c.color));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(sq);
        if (!c.checked)
            return;
        const QRectF in = sq.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
        p_.setPen(mmPen(s_, 0.4, c.color));
        if (c.style == CheckStyle::Cross) {
            p_.drawLine(in.topLeft(), in.bottomRight());
            p_.drawLine(in.topRight(), in.bottomLeft());
        } else {
            // The tick runs from the left edge, 55% down, to the bottom at 40% across, then to the
            // top right. With a side of 10 the inner square is 6 wide and the points are (0, 3.3),
            // (2.4, 6) and (6, 0) from its corner.
            const QPointF pts[3] = {QPointF(in.left(), in.top() + in.height() * 0.55),
                                    QPointF(in.left() + in.width() * 0.4, in.bottom()), in.topRight()};
            p_.drawPolyline(pts, 3);
        }
    }

    void operator()(const RichTextPrim &r) const
    {
        const QRectF box = s_.rect(r.rect);
        SealedDocument doc;
        // The layout must measure fonts for the target device before the text is set out, or its
        // sizes would be those of the screen and not of a 600 dpi page.
        doc.documentLayout()->setPaintDevice(p_.device());
        doc.setDefaultFont(makeFont(FontSpec{}));
        doc.setDocumentMargin(s_.len(TextPaddingX));
        doc.setHtml(r.html);
        doc.setTextWidth(box.width());
        p_.save();
        // The document draws from its own origin, so the painter is moved to the box; the
        // rectangle passed on cuts off text that runs past it.
        p_.translate(box.topLeft());
        doc.drawContents(&p_, QRectF(0, 0, box.width(), box.height()));
        p_.restore();
    }

private:
    QPainter &p_;
    const Scale &s_;
};

// ExactMatch keeps a custom paper size from being replaced by a similar standard one, and zero
// margins put the origin at the paper's corner, where the primitives are measured from.
QPageLayout pageLayoutOf(const PageSettings &s)
{
    return QPageLayout(QPageSize(QSizeF(s.paperWidth, s.paperHeight), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter &painter, const PageDocument &doc, int index, const PaintOptions &options)
{
    if (index < 0 || index >= doc.pageCount())
        return;
    const QPaintDevice *dev = painter.device();
    const Scale s{dev->logicalDpiX() / 25.4, dev->logicalDpiY() / 25.4};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Highlights are painted before the primitives, so text stays readable on top of them.
    for (const QRectF &h : options.highlights)
        painter.fillRect(s.rect(h), QColor(255, 230, 0, 150));
    const PrimitivePainter draw(painter, s);
    for (const Primitive &p : doc.pages[size_t(index)].items)
        std::visit(draw, p);
    painter.restore();
}

QImage renderPage(const PageDocument &doc, int index, double dpi, const PaintOptions &options)
{
    const QSizeF mm = doc.pageSize();
    // Rounded to whole pixels and at least 1: A4 at 150 dpi gives 1240 x 1754.
    const QSize px(qMax(1, int(mm.width() / 25.4 * dpi + 0.5)), qMax(1, int(mm.height() / 25.4 * dpi + 0.5)));
    QImage img(px, QImage::Format_RGB32);
    // paintPage reads the image's resolution back to get its scale, so it must be set before the
    // painter starts. 300 dpi is 11811 dots per metre.
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, doc, index, options);
    p.end();
    return img;
}

bool exportPdf(const PageDocument &doc, const QString &path, const QString &title, QString *error)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("QAV"));
    writer.setPageLayout(pageLayoutOf(doc.settings));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    for (int i = 0; i < doc.pageCount(); ++i) {
        // begin() has already opened the first page, so a new one is started just between pages.
        if (i > 0)
            writer.newPage();
        paintPage(p, doc, i);
    }
    p.end();
    // The file is looked for once the painter has finished, so a target that did not end up as a
    // regular file is reported as a failure.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

QStringList exportImages(const PageDocument &doc, const QString &path, const QByteArray &format, int dpi, int quality,
                         QString *error, int page)
{
    QStringList files;
    if (doc.pageCount() == 0) {
        if (error)
            *error = QStringLiteral("报表没有页面可以导出");
        return files;
    }
    // page counts from 0, while messages and file names count from 1.
    if (page >= doc.pageCount()) {
        if (error)
            *error = QStringLiteral("报表没有第%1页").arg(page + 1);
        return files;
    }
    const QFileInfo fi(path);
    const int first = page < 0 ? 0 : page, last = page < 0 ? doc.pageCount() - 1 : page;
    for (int i = first; i <= last; ++i) {
        QString file = path;
        // Three pages to "out.png" become "out_1.png", "out_2.png" and "out_3.png" in the same
        // folder.
        if (first != last)
            file = fi.dir().filePath(QStringLiteral("%1_%2.%3").arg(fi.completeBaseName()).arg(i + 1).arg(fi.suffix()));
        const QImage img = renderPage(doc, i, dpi);
        // The first failed page ends the export with an empty list; pictures already written stay
        // on disk.
        if (!img.save(file, format.constData(), quality)) {
            if (error)
                *error = QStringLiteral("无法写入文件：%1").arg(file);
            return {};
        }
        files << file;
    }
    return files;
}

void configurePrinter(QPrinter &printer, const PageSettings &settings)
{
    // A blank name, either of the two words for the default, or a printer unknown on this computer
    // leaves the printer as it was.
    const QString name = settings.printer.trimmed();
    if (!name.isEmpty() && name != QLatin1String("预设") && name != QLatin1String("默认")
        && !QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
    // Full page mode puts the origin at the paper's corner instead of the printable area's, as
    // paintPage expects.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(settings));
    printer.setCopyCount(qMax(1, settings.copies));
    printer.setCollateCopies(true);
}

bool printDocument(const PageDocument &doc, QPrinter &printer, QString *error)
{
    // A printer that cannot make copies itself gets every copy from us.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    QPainter p;
    if (!p.begin(&printer)) {
        if (error)
            *error = QStringLiteral("无法使用打印机%1").arg(printer.printerName().isEmpty() ? QString() : QStringLiteral("“%1”").arg(printer.printerName()));
        return false;
    }
    bool first = true;
    // Copies come out collated, the whole document at a time. first spans the copies too, so 2
    // copies of 3 pages need 5 page breaks.
    for (int c = 0; c < copies; ++c)
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (!first && !printer.newPage()) {
                if (error)
                    *error = QStringLiteral("打印中断");
                p.end();
                return false;
            }
            first = false;
            paintPage(p, doc, i);
        }
    p.end();
    return true;
}

} // namespace xh::report
