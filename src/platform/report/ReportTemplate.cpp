/*
 * Finds objects and bands in a template by name, and maps band kinds, barcode types and paper
 * names to and from the words used in template files. Each name table serves both directions, so
 * one entry covers reading and writing. A lookup that fails gives nullptr, false or an empty
 * value.
 */
#include "ReportTemplate.h"

#include <array>

namespace xh::report {

QString objectName(const ReportObject &o)
{
    return std::visit([](const auto &x) { return x.name; }, o);
}

const Geometry &objectGeometry(const ReportObject &o)
{
    // The explicit return type matters: plain auto would return a copy, and the caller would get a
    // reference to a dead temporary.
    return std::visit([](const auto &x) -> const Geometry & { return x.geo; }, o);
}

QSizeF paperSize(const QString &paper)
{
    struct Paper {
        const char *name;
        double w, h;
    };
    static const Paper papers[] = {
        {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"A6", 105, 148},
        {"B5", 176, 250}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6},
    };
    for (const Paper &p : papers)
        if (paper.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return QSizeF(p.w, p.h);
    // A default QSizeF counts as empty, which is how readPage() and writePage() tell "Custom" or
    // an unknown name from a known one.
    return {};
}

// Case is ignored and the first match in band order wins. The pointer goes into the bands'
// vectors, so adding or removing objects or bands can invalidate it.
ReportObject *ReportTemplate::findObject(const QString &name)
{
    for (Band &b : bands)
        for (ReportObject &o : b.objects)
            if (objectName(o).compare(name, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

const ReportObject *ReportTemplate::findObject(const QString &name) const
{
    return const_cast<ReportTemplate *>(this)->findObject(name);
}

MemoObject *ReportTemplate::findMemo(const QString &name)
{
    ReportObject *o = findObject(name);
    return o ? std::get_if<MemoObject>(o) : nullptr;
}

const Band *ReportTemplate::findBand(const QString &name) const
{
    for (const Band &b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

namespace {
// These words are stored in template files; changing one makes the templates that use it
// unreadable.
const std::array<std::pair<BandKind, const char *>, 8> BandNames{{
    {BandKind::ReportTitle, "reportTitle"},
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::MasterData, "masterData"},
    {BandKind::DetailData, "detailData"},
    {BandKind::GroupHeader, "groupHeader"},
    {BandKind::GroupFooter, "groupFooter"},
    {BandKind::PageFooter, "pageFooter"},
    {BandKind::Summary, "summary"},
}};
const std::array<std::pair<BarcodeType, const char *>, 6> BarcodeNames{{
    {BarcodeType::Code128, "code128"},
    {BarcodeType::Code39, "code39"},
    {BarcodeType::Ean13, "ean13"},
    {BarcodeType::QrCode, "qrcode"},
    {BarcodeType::DataMatrix, "datamatrix"},
    {BarcodeType::Pdf417, "pdf417"},
}};
} // namespace

QString bandKindName(BandKind k)
{
    for (const auto &[kind, name] : BandNames)
        if (kind == k)
            return QLatin1String(name);
    return {};
}

// Unlike barcodeTypeFromName() this is case-sensitive: "masterData" matches, "masterdata" does
// not. *k is left alone on failure.
bool bandKindFromName(const QString &name, BandKind *k)
{
    for (const auto &[kind, n] : BandNames)
        if (name == QLatin1String(n)) {
            *k = kind;
            return true;
        }
    return false;
}

QString barcodeTypeName(BarcodeType t)
{
    for (const auto &[type, name] : BarcodeNames)
        if (type == t)
            return QLatin1String(name);
    return {};
}

bool barcodeTypeFromName(const QString &name, BarcodeType *t)
{
    for (const auto &[type, n] : BarcodeNames)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            *t = type;
            return true;
        }
    return false;
}

bool isDataBand(BandKind k)
{
    return k == BandKind::MasterData || k == BandKind::DetailData;
}

} // namespace xh::report
