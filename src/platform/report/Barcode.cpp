/*
 * Checks the input, then lets the barcode module fill the shape; failures come back in error.
 */
#include "Barcode.h"

#include "platform/modules/Modules.h"
#include "platform/modules/barcode/BarcodeModule.h"

namespace xh::report {

BarcodeShape encodeBarcode(BarcodeType type, const QString &data, bool showText)
{
    BarcodeShape shape;
    shape.fixedRatio = type == BarcodeType::QrCode || type == BarcodeType::DataMatrix;
    if (data.isEmpty()) {
        shape.error = QStringLiteral("条码内容为空");
        return shape;
    }
    // libzint comes with the barcode module, loaded with the first barcode drawn.
    static const auto encode = xh::platform::ModuleEntryAs<EncodeBarcode>(XH_BARCODE_MODULE, EncodeBarcodeSymbol);
    if (!encode) {
        shape.error = QStringLiteral("条码库无法使用");
        return shape;
    }
    encode(type, data, showText, &shape);
    return shape;
}

} // namespace xh::report
