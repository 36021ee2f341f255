// The report template: page settings, bands and the objects placed on them, as plain
// values. Lengths are millimetres; an object's position is relative to its band's top
// left corner. Loading and saving are TemplateIO's; laying out is Layout's.
#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

namespace xh::report {

enum class BandKind {
    ReportTitle, // once, at the start of the report
    PageHeader,  // at the top of every page
    MasterData,  // once per row of its data set
    DetailData,  // once per row of its data set, under each row of the master before it
    GroupHeader, // when its condition changes between two master rows (before the master)
    GroupFooter, // after the last row of a group
    PageFooter,  // at the bottom of every page
    Summary,     // once, after the last data row
};

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

struct FontSpec {
    QString family = QStringLiteral("Noto Sans CJK SC");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const FontSpec &) const = default;
};

struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2; // mm
    QColor color = Qt::black;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const Frame &) const = default;
};

struct Geometry {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Geometry &) const = default;
};

// Text with expressions in square brackets: "开单人：[frxDBDataset1."开单人"]".
struct MemoObject {
    QString name;
    Geometry geo;
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    Frame frame;
    QColor fill; // invalid: no fill
    bool wordWrap = true;
    bool stretch = false;          // grows downwards to fit its text, and its band with it
    bool visible = true;
    bool allowExpressions = true;  // false: the text is printed as it is
    QString format;                // for numbers "0.00", "#,##0.00"; for dates "yyyy-mm-dd hh:nn:ss"
    bool operator==(const MemoObject &) const = default;
};

// A straight line from (left, top) to (left + width, top + height).
struct LineObject {
    QString name;
    Geometry geo;
    double penWidth = 0.2; // mm
    QColor color = Qt::black;
    bool visible = true;
    bool operator==(const LineObject &) const = default;
};

// A picture from a file beside the template, or from a blob field.
struct PictureObject {
    QString name;
    Geometry geo;
    QString file;  // relative to the template's folder, no ".." and no absolute path
    QString field; // an expression giving the picture's bytes: frxDBDataset1."照片"
    bool keepAspect = true;
    bool center = true;
    Frame frame;
    bool visible = true;
    bool operator==(const PictureObject &) const = default;
};

enum class BarcodeType { Code128, Code39, Ean13, QrCode, DataMatrix, Pdf417 };

struct BarcodeObject {
    QString name;
    Geometry geo;
    BarcodeType type = BarcodeType::Code128;
    QString text; // with expressions, as a memo's
    bool showText = true;
    QColor color = Qt::black;
    bool visible = true;
    bool operator==(const BarcodeObject &) const = default;
};

enum class CheckStyle { Check, Cross };

struct CheckBoxObject {
    QString name;
    Geometry geo;
    QString checked = QStringLiteral("false"); // an expression; ticked when it is true or a non-zero number
    CheckStyle style = CheckStyle::Check;
    Frame frame;
    QColor color = Qt::black;
    bool visible = true;
    bool operator==(const CheckBoxObject &) const = default;
};

// Rich text: the HTML subset of Qt's text documents, with expressions as a memo's.
struct RichTextObject {
    QString name;
    Geometry geo;
    QString html;
    Frame frame;
    bool visible = true;
    bool operator==(const RichTextObject &) const = default;
};

using ReportObject = std::variant<MemoObject, LineObject, PictureObject, BarcodeObject, CheckBoxObject, RichTextObject>;

QString objectName(const ReportObject &o);
const Geometry &objectGeometry(const ReportObject &o);

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 10;     // mm
    QString dataSet;        // data bands: the report data set, e.g. frxDBDataset1
    QString condition;      // group headers: the expression whose value forms the groups
    QString link;           // detail bands: "detailfield=masterfield", empty for every row
    bool startNewPage = false;      // master data and group headers: new page before all but the first
    bool printOnFirstPage = true;   // page header and footer
    bool printOnLastPage = true;    // page footer
    std::vector<ReportObject> objects;
    bool operator==(const Band &) const = default;
};

// Paper names known to the engine; anything else must be "Custom" with its size.
struct PageSettings {
    QString paper = QStringLiteral("A4");
    double paperWidth = 210, paperHeight = 297; // portrait measures, mm
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString printer; // empty: the default printer
    int copies = 1;
    QSizeF size() const { return landscape ? QSizeF(paperHeight, paperWidth) : QSizeF(paperWidth, paperHeight); }
    bool operator==(const PageSettings &) const = default;
};

// The portrait size of a named paper, or an empty size for an unknown name.
QSizeF paperSize(const QString &paper);

struct ReportTemplate {
    QString name;
    bool doublePass = false; // a second pass is also run whenever the template uses TotalPages#
    PageSettings page;
    std::vector<Band> bands;

    ReportObject *findObject(const QString &name);
    const ReportObject *findObject(const QString &name) const;
    // The memo of that name, or nullptr when there is none or the object is no memo.
    MemoObject *findMemo(const QString &name);
    const Band *findBand(const QString &name) const;
    bool isEmpty() const { return bands.empty(); }
    bool operator==(const ReportTemplate &) const = default;
};

QString bandKindName(BandKind k);
bool bandKindFromName(const QString &name, BandKind *k);
QString barcodeTypeName(BarcodeType t);
bool barcodeTypeFromName(const QString &name, BarcodeType *t);
bool isDataBand(BandKind k);

} // namespace xh::report
