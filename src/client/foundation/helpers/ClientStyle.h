#pragma once
// The client's widget style: the platform's own, with scroll bars painted in bands. Qt's
// raster engine hands every fill of 96 or more scan lines that is not a plain colour (a
// gradient, a translucent line) to a thread pool and waits for it; a scroll bar's groove is
// such a fill along its whole length, a few microseconds of work against a hand-off to other
// threads and a wait that cost hundreds. A list window has up to four scroll bars, and they
// were a third of its first paint. Painted in bands of at most 32 scan lines, each into an
// image of its own copied into the bar's picture, which is laid over the device, every fill
// stays on the GUI thread and the pixels are the same. The picture of a bar is kept, keyed by
// everything of its option the style paints from, so that a bar painted again as it was (a
// list opened at a size seen before, a repaint of the window around it) is laid over without
// asking the style again. A kept picture is laid over a band at a time too: laid over at
// once through a clip of more than one rectangle (a bar partly covered), it is again one fill
// of a span on each line. The frame of a tab widget (a whole list window's height, its outline
// and inner line a span on every line) is drawn by the platform style through the clip of one
// band at a time.
//
// And the panels of list cells and of their rows (background, alternate rows, selection) drawn
// by the common style the platform style leaves them to, without the colours the platform
// style works out on every call.
//
// And the texts the style draws (labels, captions of buttons, tabs, header sections, combo
// boxes) laid over from a picture of each, kept: a window's captions are the same texts each
// time it opens (a bill form has some forty), and each was laid out, shaped and blended
// glyph by glyph at every paint. The picture is the style's own drawing of the text on a
// clear image of the text's rectangle, so the pixels are the style's but for one level of
// rounding where a glyph's edge partly covers what lies under it.
//
// On a device whose pixel ratio is not a whole number (a picture laid over would fall between
// device pixels and be resampled) bars, panels and texts are painted by the platform style.
//
// And header sections drawn with one palette for all equal ones: the platform style keeps a
// section's picture under a key that holds the palette's cache key, and every list view with
// a palette of its own (the lists' look) has a key of its own though its colours are the
// same, so each list opened drew all its sections anew.
//
// And the title bars of child windows (a list maximised in the main window shows its own) laid
// over from a picture kept for each caption, state and size: the fusion style's gradient,
// lines, caption and buttons drawn anew at every paint.
//
// And the standard icons asked for without an option kept, one for each icon and direction:
// the platform style makes its title bar icons anew from images in its source at every call,
// and each child window of the main window asks for four of them for its system menu.
// (Asked without an option, the style takes the application's direction, not the widget's.)
//
// And the panels of line edits drawn once for each size, state and palette, then laid over
// the device from that picture: the platform style strokes each one's rounded outline and
// its inner shadow antialiased, every time, and a bill form shows some twenty of them; its
// first paint spent a fifth of its time there. The picture is the panel painted on a clear
// image, so the pixels laid over are those the style would have painted, but for one level
// of rounding of a channel where the outline's antialiased corners partly cover what lies
// under them. So are the check boxes of list cells and of check box buttons (the fusion
// style's gradient box, a few hundred microseconds for the thirty rows of a list page).
#include <QCache>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

namespace xh::client {

// Whether this is the application's thread. What the client's painting keeps (the style's
// pictures, the cells' laid-out texts and places) is kept for it alone: a picture may be
// painted on a worker, which draws without them.
bool OnApplicationThread();

class ClientStyle : public QProxyStyle
{
public:
    // The scan lines of one band: a fill of fewer than 96 spans (a line across the band for
    // each edge, the band's width for a top or bottom one) stays on the painting thread.
    static constexpr int BandLines = 32;
    // The pictures of scroll bars kept (all dropped when more come): 30 KB for a bar along a
    // maximised list.
    static constexpr int KeptScrollBars = 64;

    // Over base (taken), or over the application's default style.
    explicit ClientStyle(QStyle *base = nullptr);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled, const QString &text,
                      QPalette::ColorRole textRole = QPalette::NoRole) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // The pictures of texts kept, in KB of their pixels: 6 MB (some seven hundred captions).
    static constexpr int KeptTextKB = 6 * 1024;
    qsizetype keptTextCount() const { return texts_.count(); }

    // The pictures of child windows' title bars kept (a few captions and states).
    static constexpr int KeptTitleBars = 32;
    qsizetype keptTitleBarCount() const { return titleBars_.size(); }

    // The pictures of line edit panels and cells' check boxes kept (a window's are a handful
    // of sizes and states).
    static constexpr int KeptPanels = 64;
    qsizetype keptPanelCount() const { return panels_.size(); }

    // The first palette seen with the colours of palette (itself when new).
    const QPalette &sharedPalette(const QPalette &palette) const;

private:
    QByteArray scrollBarKey(const QStyleOptionSlider &option, qreal ratio, QPainter::RenderHints hints) const;

    // Whether the platform style under this one is the fusion style, whose drawing of some
    // parts is known to follow from their option alone.
    bool baseIsFusion() const;

    mutable QList<QPalette> palettes_;      // the distinct palettes seen, a few
    mutable QHash<qint64, qsizetype> seen_; // a palette's cache key → its entry in palettes_
    // A line edit panel's or a cell's check box's picture, by what the platform style paints it from.
    struct PanelKey {
        int element = 0;
        QSize size;
        int ratio = 100; // the device pixel ratio in hundredths
        int state = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        int direction = 0;
        int colourGroup = 0;
        int hints = 0; // the painter's render hints
        qint64 palette = 0; // sharedPalette's cache key
        bool operator==(const PanelKey &) const = default;
        friend size_t qHash(const PanelKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.element, k.size.width(), k.size.height(), k.ratio, k.state, k.lineWidth, k.midLineWidth, k.features,
                              k.direction, k.colourGroup, k.hints, k.palette);
        }
    };
    bool drawKeptPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    // A text's picture, by everything the style draws it from.
    struct TextKey {
        QString text;
        QFont font;
        QSize size;
        int flags = 0;
        int ratio = 100; // the device pixel ratio in hundredths
        int dpiX = 0;
        int dpiY = 0;
        bool enabled = true;
        int role = 0;
        qint64 palette = 0; // sharedPalette's cache key
        int colourGroup = 0;
        QRgb pen = 0;
        QRgb background = 0; // a style may dither disabled text with it
        int direction = 0;
        int hints = 0;
        bool operator==(const TextKey &) const = default;
        friend size_t qHash(const TextKey &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.font, k.size.width(), k.size.height(), k.flags, k.ratio, k.dpiX, k.dpiY, k.enabled, k.role,
                              k.palette, k.colourGroup, k.pen, k.background, k.direction, k.hints);
        }
    };
    bool drawKeptText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled, const QString &text,
                      QPalette::ColorRole textRole) const;
    mutable QCache<TextKey, QImage> texts_{KeptTextKB};
    bool drawTabFrameInBands(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    mutable QHash<PanelKey, QImage> panels_;
    mutable QHash<QByteArray, QImage> scrollBars_; // a bar's key → its picture
    bool drawKeptTitleBar(const QStyleOptionComplex *option, QPainter *painter, const QWidget *widget) const;
    mutable QHash<QByteArray, QImage> titleBars_; // a title bar's key → its picture
    mutable QHash<QPair<int, int>, QIcon> icons_;   // (icon, the application's direction) → the icon
};

} // namespace xh::client
