// Layout: template + data + user functions -> pages of primitives. A pure step with no
// widgets and no database: it reads rows only through ReportDataSource.
//
// Page order: the report title first, then the page header (each later page starts
// with the page header), group headers, master rows each followed by their detail rows,
// group footers, and the summary after the last row; the page footer sits at the bottom
// of every page. A band that does not fit below the last one goes to a new page. When
// the template uses TotalPages# (or asks for it with doublePass) the report is laid
// out twice and the second pass knows the page count.
#pragma once

#include "DataSource.h"
#include "PageDocument.h"
#include "ReportTemplate.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace xh::report {

// A user function of the engine: known false when no function of that name exists.
using UserFunctionCall = std::function<QVariant(const QString &name, const QVariantList &args, bool *known)>;

struct LayoutInput {
    const ReportTemplate *report = nullptr;
    // The data set of a user name (case-insensitive), or nullptr.
    std::function<const ReportDataSource *(const QString &name)> dataSource;
    UserFunctionCall userFunction;
    QString baseFolder; // pictures named by file are read from here
    QDateTime now;      // Date, Time and Now
    int maxPages = 20000;
};

struct LayoutResult {
    bool ok = false;
    QString error;        // why the report could not be laid out (in the user's words)
    QStringList warnings; // unknown data sets and fields, pictures and barcodes that failed
    PageDocument document;
};

LayoutResult layoutReport(const LayoutInput &input);

// Width and height in mm that a text needs in a rectangle of the given width, padding
// included, laid out as the page painter lays it out: wrapped at that width where it wraps
// (the width is then its widest line's), on one line where it does not.
QSizeF measureText(const FontSpec &font, double widthMm, const QString &text, bool wordWrap);
// Height in mm that a text needs in a rectangle of the given width, padding included.
double measureTextHeight(const FontSpec &font, double widthMm, const QString &text, bool wordWrap);
// Whether a laid-out text shows whole in its rectangle: no line wider and no more lines than
// the rectangle holds. A text that does not is clipped or runs over its neighbours.
bool textFits(const TextPrim &text);
// Width in mm that a text needs on one line, padding included.
double measureTextWidth(const FontSpec &font, const QString &text);

} // namespace xh::report
