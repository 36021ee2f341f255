#include "Barcode.h"

#include <zint.h>

#include <memory>

namespace xh::report {

namespace {

int symbology(BarcodeType t)
{
    switch (t) {
    case BarcodeType::Code128: return BARCODE_CODE128;
    case BarcodeType::Code39: return BARCODE_CODE39;
    case BarcodeType::Ean13: return BARCODE_EANX;
    case BarcodeType::QrCode: return BARCODE_QRCODE;
    case BarcodeType::DataMatrix: return BARCODE_DATAMATRIX;
    case BarcodeType::Pdf417: return BARCODE_PDF417;
    }
    return BARCODE_CODE128;
}

struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

BarcodeShape encodeBarcode(BarcodeType type, const QString &data, bool showText)
{
    BarcodeShape shape;
    shape.fixedRatio = type == BarcodeType::QrCode || type == BarcodeType::DataMatrix;
    if (data.isEmpty()) {
        shape.error = QStringLiteral("条码内容为空");
        return shape;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    if (!sym) {
        shape.error = QStringLiteral("条码库无法使用");
        return shape;
    }
    sym->symbology = symbology(type);
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = showText ? 1 : 0;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                     int(utf8.size()), 0);
    if (rc >= ZINT_ERROR || !sym->vector) {
        shape.error = QString::fromUtf8(sym->errtxt);
        if (shape.error.isEmpty())
            shape.error = QStringLiteral("条码无法生成");
        return shape;
    }
    const zint_vector *v = sym->vector;
    shape.size = QSizeF(v->width, v->height);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        shape.bars.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string *s = v->strings; s; s = s->next)
        shape.labels.push_back({QPointF(s->x, s->y), s->fsize, s->halign,
                                QString::fromUtf8(reinterpret_cast<const char *>(s->text))});
    return shape;
}

} // namespace xh::report
