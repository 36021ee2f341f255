// The barcode module: libzint's vector output as the report engine's shapes.
#include "BarcodeModule.h"

#include <zint.h>

#include <memory>
#include <type_traits>

namespace {

int symbology(xh::report::BarcodeType t)
{
    using xh::report::BarcodeType;
    switch (t) {
    case BarcodeType::Code128: return BARCODE_CODE128;
    case BarcodeType::Code39: return BARCODE_CODE39;
    case BarcodeType::Ean13: return BARCODE_EANX;
    case BarcodeType::QrCode: return BARCODE_QRCODE;
    case BarcodeType::DataMatrix: return BARCODE_DATAMATRIX;
    case BarcodeType::Pdf417: return BARCODE_PDF417;
    }
    // Reached only by a value outside the enumerators; with no default case, the compiler can warn
    // when a new type is not handled above.
    return BARCODE_CODE128;
}

// Lets unique_ptr free the symbol, with its vector lists, on every return path.
struct SymbolDeleter {
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

} // namespace

// Fills *shape from libzint's vector output; on failure only shape->error is set. The bars and
// labels are appended, so the caller passes an empty shape.
extern "C" Q_DECL_EXPORT void xh_encode_barcode(xh::report::BarcodeType type, const QString &data, bool showText,
                                                xh::report::BarcodeShape *shape)
{
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    if (!sym) {
        shape->error = QStringLiteral("条码库无法使用");
        return;
    }
    sym->symbology = symbology(type);
    // Matches the toUtf8 conversion below: libzint reads the bytes as UTF-8.
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = showText ? 1 : 0;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol was still produced, so they are
    // accepted.
    if (rc >= ZINT_ERROR || !sym->vector) {
        shape->error = QString::fromUtf8(sym->errtxt);
        if (shape->error.isEmpty())
            shape->error = QStringLiteral("条码无法生成");
        return;
    }
    const zint_vector *v = sym->vector;
    shape->size = QSizeF(v->width, v->height);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next)
        shape->bars.emplace_back(r->x, r->y, r->width, r->height);
    // The list belongs to the symbol and is freed on return, so the text is copied into a QString.
    // Without showText libzint supplies no strings and the labels stay empty.
    for (const zint_vector_string *s = v->strings; s; s = s->next)
        shape->labels.push_back({QPointF(s->x, s->y), s->fsize, s->halign,
                                 QString::fromUtf8(reinterpret_cast<const char *>(s->text))});
}

// The entry's type as the report engine calls it.
static_assert(std::is_same_v<decltype(&xh_encode_barcode), xh::report::EncodeBarcode>);
