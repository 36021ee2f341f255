// Output: the one routine that draws a page of a laid-out report, and on top of it
// printing, PDF export and picture export. Preview, print and export look the same
// because they all go through paintPage.
#pragma once

#include "PageDocument.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <vector>

class QPrinter;

namespace xh::report {

struct PaintOptions {
    std::vector<QRectF> highlights; // mm, drawn under the page's content (search hits)
};

// Draws page index on a painter whose origin is the paper's top left corner; the scale
// comes from the device's resolution.
void paintPage(QPainter &painter, const PageDocument &doc, int index, const PaintOptions &options = {});

// The page as a picture at the resolution given, on white.
QImage renderPage(const PageDocument &doc, int index, double dpi, const PaintOptions &options = {});

// The whole document as one PDF file. False with a reason when it cannot be written.
bool exportPdf(const PageDocument &doc, const QString &path, const QString &title, QString *error);

// Pictures ("PNG", "JPEG", "BMP"), one file per page: a single page goes to path itself,
// page k of several to "<name>_<k>.<ext>". Returns the files written; empty with a reason
// on failure. page -1 exports every page, otherwise only that one (to path itself).
QStringList exportImages(const PageDocument &doc, const QString &path, const QByteArray &format, int dpi, int quality,
                         QString *error, int page = -1);

// Paper, orientation, printer (empty or "预设" for the default) and copies of the document.
void configurePrinter(QPrinter &printer, const PageSettings &settings);
// Prints every page, copies times unless the printer makes the copies itself.
bool printDocument(const PageDocument &doc, QPrinter &printer, QString *error);

} // namespace xh::report
