// What the barcode module (xh_barcode) and the report engine that loads it agree on.
#pragma once

#include "platform/report/Barcode.h"

namespace xh::report {

// Encodes non-empty data into *shape (its size, bars and labels), or sets shape->error.
using EncodeBarcode = void (*)(BarcodeType type, const QString &data, bool showText, BarcodeShape *shape);
inline constexpr char EncodeBarcodeSymbol[] = "xh_encode_barcode";

} // namespace xh::report
