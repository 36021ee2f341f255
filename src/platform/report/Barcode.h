// Barcodes and 2D barcodes through libzint (in the barcode module, loaded with the first
// barcode), as vector shapes: bars (and modules) as rectangles and the human-readable text as
// labels, in zint's own units. The painter scales them into the object's rectangle, so a
// barcode stays sharp in PDF and print.
#pragma once

#include "ReportTemplate.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace xh::report {

struct BarcodeShape {
    struct Label {
        QPointF baseline; // left end, centre or right end of the baseline, as halign says
        double fontSize = 0;
        int halign = 0;   // 0 centre, 1 left, 2 right
        QString text;
    };
    QSizeF size;
    std::vector<QRectF> bars;
    std::vector<Label> labels;
    bool fixedRatio = false; // 2D symbols keep their aspect ratio
    QString error;           // not empty: the data cannot be encoded in this symbology
    bool ok() const { return error.isEmpty(); }
};

BarcodeShape encodeBarcode(BarcodeType type, const QString &data, bool showText);

} // namespace xh::report
