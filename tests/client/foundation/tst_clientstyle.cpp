// The client's style: scroll bars painted in bands look exactly as the platform style paints
// them, at any length, state and pixel density, and a tall one is painted (and laid over
// through a clip of several rectangles) without Qt's raster thread pool, as is a list
// window's tab frame, which looks as the platform style draws it; a list cell's panel and its
// row's look as the platform style draws them in every state; a bar painted again as it was
// is laid over from its kept picture, and one that differs in anything the style paints from
// is painted anew; header sections of lists with equal palettes are drawn with one palette;
// line edit panels laid over from their kept pictures look as the platform style paints them
// (to one level of rounding at their antialiased corners), for each size, state, palette and
// density, and whole line edits the same; texts laid over from their kept pictures look as
// the platform style draws them (to one level of rounding) in each alignment, state, colour,
// font and density; at a density between whole pixels scroll bars, panels and texts are
// painted by the platform style itself; the client's look installs the style once, and with
// it Chinese text (a font of PostScript outlines) is blended as Latin text is.
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/ClientStyle.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QPixmap>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

using namespace xh::client;

namespace {

// The work Qt's pools in this process have done (the raster engine's fills run on such
// threads): their context switches, which grow with every task a pool thread takes, whether
// the thread is new or was made by an earlier fill, and the times they were given a processor
// (schedstat), which grow before the task runs; nothing while a pool thread is not asleep.
std::optional<qint64> pooledWorkWhenAsleep()
{
    qint64 n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || !comm.readAll().startsWith("Thread (pooled)"))
            continue;
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("State:") && !line.contains("(sleeping)"))
                return std::nullopt;
            if (line.contains("ctxt_switches:"))
                n += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            n += schedstat.readAll().trimmed().split(' ').value(2).toLongLong();
    }
    return n;
}

// The pools' work once they are still: every pool thread asleep in its wait again (one that
// has just handed back a task goes back to it a moment later, a switch of its own that no
// painting of the test caused, and on a busy machine that moment can be long). Waited for,
// not guessed from two readings a moment apart.
qint64 settledPooledWork()
{
    const QDeadlineTimer deadline(std::chrono::minutes(1));
    for (;;) {
        if (const std::optional<qint64> n = pooledWorkWhenAsleep())
            return *n;
        if (deadline.hasExpired())
            qFatal("a pool thread did not go back to its wait within a minute");
        QThread::msleep(1);
    }
}

struct BarCase {
    Qt::Orientation orientation;
    QSize size;
    int maximum;
    int value;
    bool enabled;
    QStyle::SubControl pressed;
};

void setUp(QScrollBar &bar, const BarCase &c)
{
    bar.setOrientation(c.orientation);
    bar.setRange(0, c.maximum);
    bar.setPageStep(20);
    bar.setValue(c.value);
    bar.setEnabled(c.enabled);
    bar.resize(c.size);
}

// The bar as its style paints it, at the given pixel density.
QImage painted(QScrollBar &bar, QStyle *style, const BarCase &c, qreal density)
{
    bar.setStyle(style);
    setUp(bar, c);
    QImage image(c.size * density, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(Qt::magenta);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.activeSubControls = c.pressed;
    if (c.pressed != QStyle::SC_None)
        option.state |= QStyle::State_Sunken;
    option.orientation = c.orientation;
    if (c.orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    QPainter p(&image);
    style->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &bar);
    return image;
}

struct PanelCase {
    QSize size;
    QStyle::State state;
    int lineWidth;
    QPalette::ColorGroup group;
    Qt::LayoutDirection direction;
};

QStyleOptionFrame panelOption(const PanelCase &c, const QPalette &palette)
{
    QStyleOptionFrame o;
    o.rect = QRect(QPoint(0, 0), c.size);
    o.state = c.state;
    o.lineWidth = c.lineWidth;
    o.midLineWidth = 0;
    o.direction = c.direction;
    o.palette = palette;
    o.palette.setCurrentColorGroup(c.group);
    return o;
}

// A line edit panel as the style paints it, at (5, 3) of an image filled with the
// background, at the given pixel density.
// How two images of the same size differ: the pixels that do, and the largest difference of
// a channel among them.
struct ImageDifference {
    int pixels = 0;
    int largest = 0;
    QString first; // the first pixel that differs, both colours
};

ImageDifference imageDifference(const QImage &actual, const QImage &expected)
{
    ImageDifference d;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            if (a == e)
                continue;
            if (d.pixels++ == 0)
                d.first = QStringLiteral("(%1, %2): %3 against %4")
                              .arg(x)
                              .arg(y)
                              .arg(QColor::fromRgba(a).name(QColor::HexArgb), QColor::fromRgba(e).name(QColor::HexArgb));
            for (int shift : {0, 8, 16, 24})
                d.largest = qMax(d.largest, qAbs(int((a >> shift) & 0xff) - int((e >> shift) & 0xff)));
        }
    return d;
}

// A picture laid over against the style's own drawing: each partly covered pixel rounded twice
// (into the picture, then onto the device) where the style rounds once, so at most one level
// of a channel off, on at most so many pixels. Empty when it is; else what differs, for `what`.
QString laidOverDifference(const QImage &actual, const QImage &expected, double mostPixels, const QString &what)
{
    const ImageDifference d = imageDifference(actual, expected);
    if (actual.size() == expected.size() && d.largest <= 1 && d.pixels <= mostPixels)
        return {};
    return QStringLiteral("%1: %2 pixels differ, up to %3, first at %4").arg(what).arg(d.pixels).arg(d.largest).arg(d.first);
}

QImage panelPainted(const QStyle *style, const QStyleOptionFrame &option, QColor background, qreal density)
{
    const QSize size = option.rect.size() + QSize(10, 6);
    QImage image(size * density, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(density);
    image.fill(background);
    QPainter p(&image);
    p.translate(5, 3);
    style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &p, nullptr);
    return image;
}

} // namespace

Q_DECLARE_METATYPE(BarCase)
Q_DECLARE_METATYPE(PanelCase)

class TstClientStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The client's look before any text is drawn, as the client starts.
        Application::InstallClientLook();
        fusion_.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        client_ = std::make_unique<ClientStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion_);
    }

    // A tall bar is painted by the GUI thread alone; the platform style's own painting of it
    // hands fills to Qt's pool, which shows that the test can tell.
    void tallScrollBarsPaintOnTheGuiThread()
    {
        const BarCase tall{Qt::Vertical, {16, 700}, 1000, 0, true, QStyle::SC_None};
        const qint64 before = settledPooledWork();
        QScrollBar banded;
        for (int i = 0; i < 3; ++i)
            painted(banded, client_.get(), tall, 1.0);
        QCOMPARE(settledPooledWork(), before);
        // Laid over again from its kept picture through a clip of two rectangles (the bar
        // partly covered): still on this thread, and the same pixels where the clip lets.
        const QImage whole = painted(banded, client_.get(), tall, 1.0);
        const QRegion partly = QRegion(0, 0, 16, 300) + QRegion(0, 400, 16, 300);
        QImage clipped(tall.size, QImage::Format_ARGB32_Premultiplied);
        clipped.fill(Qt::magenta);
        for (const QRect &r : partly)
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::memcpy(clipped.scanLine(y) + r.left() * 4, whole.constScanLine(y) + r.left() * 4, size_t(r.width()) * 4);
        QImage viaStyle(tall.size, QImage::Format_ARGB32_Premultiplied);
        viaStyle.fill(Qt::magenta);
        {
            QStyleOptionSlider option;
            option.initFrom(&banded);
            option.subControls = QStyle::SC_All;
            option.orientation = Qt::Vertical;
            option.minimum = banded.minimum();
            option.maximum = banded.maximum();
            option.sliderPosition = option.sliderValue = banded.value();
            option.singleStep = banded.singleStep();
            option.pageStep = banded.pageStep();
            QPainter p(&viaStyle);
            p.setClipRegion(partly);
            client_->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, &banded);
        }
        QCOMPARE(settledPooledWork(), before);
        QVERIFY(viaStyle == clipped);
        QScrollBar plain;
        painted(plain, fusion_.get(), tall, 1.0);
        if (settledPooledWork() == before)
            QSKIP("this Qt paints the platform style's scroll bar on one thread too");
    }

    // A list window's tab frame (its whole height) drawn by the client's style: the platform
    // style's pixels, with or without a clip of several rectangles, at whole and fractional
    // densities, and none of its fills handed to Qt's pool; the platform style's own drawing
    // of it is.
    void tallTabFramesLookTheSameOnTheGuiThread()
    {
        QTabWidget tabs;
        tabs.addTab(new QWidget, QStringLiteral("客户目录"));
        tabs.resize(1200, 654);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(&tabs);
        option.rect = QRect(0, 22, 1200, 632);
        option.shape = QTabBar::RoundedNorth;
        option.lineWidth = 1;
        const auto frame = [&](QStyle *style, const QRegion &clip, qreal density) {
            QImage image(QSize(1200, 654) * density, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(density);
            image.fill(Qt::magenta);
            QPainter p(&image);
            if (!clip.isEmpty())
                p.setClipRegion(clip);
            style->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p, &tabs);
            return image;
        };
        const QRegion partly = QRegion(0, 0, 1200, 300) + QRegion(0, 350, 600, 304);
        const qint64 before = settledPooledWork();
        QList<QImage> drawn;
        for (const qreal density : {1.0, 2.0, 1.25})
            for (const QRegion &clip : {QRegion(), partly})
                drawn << frame(client_.get(), clip, density);
        QCOMPARE(settledPooledWork(), before);
        int at = 0;
        for (const qreal density : {1.0, 2.0, 1.25})
            for (const QRegion &clip : {QRegion(), partly})
                QVERIFY(drawn.at(at++) == frame(fusion_.get(), clip, density));
        // As a window paints it: the page covering all but the frame's edges, the tab widget
        // away from its parent's corner.
        const auto window = [](QStyle *style) {
            QWidget parent;
            parent.resize(1220, 680);
            auto *inside = new QTabWidget(&parent);
            inside->setStyle(style);
            auto *page = new QWidget;
            page->setAutoFillBackground(true);
            inside->addTab(page, QStringLiteral("客户目录"));
            inside->setGeometry(10, 13, 1200, 654);
            return parent.grab().toImage();
        };
        const qint64 beforeWindows = settledPooledWork();
        const QImage clientWindow = window(client_.get());
        QCOMPARE(settledPooledWork(), beforeWindows);
        QVERIFY(clientWindow == window(fusion_.get()));
        if (settledPooledWork() == before)
            QSKIP("this Qt draws the platform style's tab frame on one thread too");
    }

    // A list cell's panel (background, selection) in each state: the platform style's pixels.
    // The standard icons asked for without an option are kept for each direction of the
    // application: the same pictures as the platform style's, made once.
    void standardIconsAreKept()
    {
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        QWidget widget;
        const auto pixels = [](const QIcon &icon) { return icon.pixmap(QSize(16, 16)).toImage(); };
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        QHash<Qt::LayoutDirection, QImage> back;
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QGuiApplication::setLayoutDirection(direction);
            for (const QStyle::StandardPixmap icon : {QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarMinButton,
                                                      QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton, QStyle::SP_ArrowBack}) {
                const QIcon first = client.standardIcon(icon, nullptr, &widget);
                QVERIFY(!first.isNull());
                QCOMPARE(pixels(first), pixels(fusion_->standardIcon(icon, nullptr, &widget)));
                QCOMPARE(client.standardIcon(icon, nullptr, &widget).cacheKey(), first.cacheKey());
            }
            back[direction] = pixels(client.standardIcon(QStyle::SP_ArrowBack));
        }
        // A direction gets its own: the arrow back points the other way right to left.
        QVERIFY(back[Qt::LeftToRight] != back[Qt::RightToLeft]);
        // Asked with an option, the icon is the platform style's own, made for the call.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        QStyleOption option;
        option.initFrom(&widget);
        const QIcon withOption = client.standardIcon(QStyle::SP_TitleBarCloseButton, &option, &widget);
        QCOMPARE(pixels(withOption), pixels(fusion_->standardIcon(QStyle::SP_TitleBarCloseButton, &option, &widget)));
        QVERIFY(withOption.cacheKey() != client.standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, &widget).cacheKey());
    }

    void itemPanelsLookTheSame_data()
    {
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("state");
        QTest::addColumn<QBrush>("background");
        QTest::addColumn<bool>("decorationSelected");
        QTest::addColumn<bool>("alternate");
        const int normal = int(QStyle::State_Enabled | QStyle::State_Active);
        for (const auto &[element, name] : {std::pair{QStyle::PE_PanelItemViewItem, "cell"}, std::pair{QStyle::PE_PanelItemViewRow, "row"}}) {
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), QLatin1String(what)))) << int(element);
            };
            row("plain") << normal << QBrush() << true << false;
            row("alternate row") << normal << QBrush(QColor(245, 245, 220)) << true << true;
            row("a pattern of its own") << normal << QBrush(Qt::red, Qt::Dense4Pattern) << true << false;
            row("selected") << (normal | int(QStyle::State_Selected)) << QBrush() << true << false;
            row("selected, text alone") << (normal | int(QStyle::State_Selected)) << QBrush(Qt::yellow) << false << true;
            row("selected, window inactive") << int(QStyle::State_Enabled | QStyle::State_Selected) << QBrush() << true << true;
            row("selected, disabled") << int(QStyle::State_Active | QStyle::State_Selected) << QBrush(Qt::cyan) << true << false;
            row("current, focused") << (normal | int(QStyle::State_HasFocus | QStyle::State_Selected)) << QBrush() << true << false;
        }
    }
    void itemPanelsLookTheSame()
    {
        QFETCH(int, element);
        QFETCH(int, state);
        QFETCH(QBrush, background);
        QFETCH(bool, decorationSelected);
        QFETCH(bool, alternate);
        QTableView view;
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = QRect(3, 2, 180, 22);
        option.state = QStyle::State(state);
        option.backgroundBrush = background;
        option.showDecorationSelected = decorationSelected;
        option.features = QStyleOptionViewItem::HasDisplay;
        if (alternate)
            option.features |= QStyleOptionViewItem::Alternate;
        const auto panel = [&](QStyle *style) {
            QImage image(190, 26, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::magenta);
            QPainter p(&image);
            style->drawPrimitive(QStyle::PrimitiveElement(element), &option, &p, &view);
            return image;
        };
        const QImage drawn = panel(client_.get());
        QImage untouched(190, 26, QImage::Format_ARGB32_Premultiplied);
        untouched.fill(Qt::magenta);
        // A cell draws its background or selection; a row its selection or alternate colour.
        const bool selected = state & QStyle::State_Selected;
        const bool something = element == QStyle::PE_PanelItemViewItem ? background.style() != Qt::NoBrush || selected
                                                                        : (selected && decorationSelected) || alternate;
        QCOMPARE(drawn != untouched, something);
        QVERIFY(drawn == panel(fusion_.get()));
    }

    // A check box (a cell's, a check box button's) laid over from its kept picture: the
    // platform style's pixels to one level of rounding at its antialiased edges, on any
    // background, in every state; each state and colouring a picture of its own.
    void checkBoxesLookTheSame_data()
    {
        QTest::addColumn<int>("element");
        QTest::newRow("a cell's") << int(QStyle::PE_IndicatorItemViewItemCheck);
        QTest::newRow("a check box button's") << int(QStyle::PE_IndicatorCheckBox);
    }
    void checkBoxesLookTheSame()
    {
        QFETCH(int, element);
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        QTableView view;
        using S = QStyle;
        QPalette ticked = view.palette();
        ticked.setColor(QPalette::Base, QColor(0xff, 0xee, 0xcc));
        ticked.setColor(QPalette::Text, QColor(0x20, 0x40, 0xa0));
        int cases = 0;
        for (const S::State state : std::initializer_list<S::State>{S::State_Enabled | S::State_Off, S::State_Enabled | S::State_On, S::State_Enabled | S::State_NoChange,
                                     S::State(S::State_On), S::State_Enabled | S::State_On | S::State_Selected | S::State_Active,
                                     S::State_Enabled | S::State_Off | S::State_Sunken}) {
            for (const QPalette &palette : {view.palette(), ticked}) {
                QStyleOptionViewItem cell;
                QStyleOptionButton button;
                QStyleOption &option = element == S::PE_IndicatorCheckBox ? static_cast<QStyleOption &>(button) : cell;
                option.initFrom(&view);
                option.palette = palette;
                option.rect = QRect(4, 3, 13, 13);
                option.state = state;
                for (const QColor background : {QColor(Qt::magenta), QColor(Qt::white), QColor(40, 90, 160)}) {
                    const auto drawn = [&](const QStyle *style) {
                        QImage image(22, 20, QImage::Format_ARGB32_Premultiplied);
                        image.fill(background);
                        QPainter p(&image);
                        style->drawPrimitive(S::PrimitiveElement(element), &option, &p, &view);
                        return image;
                    };
                    const QImage expected = drawn(fusion_.get());
                    QImage untouched(22, 20, QImage::Format_ARGB32_Premultiplied);
                    untouched.fill(background);
                    QVERIFY(expected != untouched);
                    for (int time = 1; time <= 2; ++time) { // made, then the kept one
                        const QString why = laidOverDifference(
                            drawn(&client), expected, 12,
                            QStringLiteral("state %1, background %2, time %3").arg(int(state)).arg(background.name()).arg(time));
                        QVERIFY2(why.isEmpty(), qPrintable(why));
                    }
                }
                ++cases;
            }
        }
        QCOMPARE(client.keptPanelCount(), cases);
    }

    // Painted on a worker (a picture made off the application's thread, such as a list's cells
    // drawn for a report), a check box and a line edit panel are the style's own drawing and
    // nothing is kept: the kept pictures are the application thread's alone.
    void aWorkerKeepsNoPictures()
    {
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        QLineEdit edit;
        QStyleOptionButton check;
        check.initFrom(&edit);
        check.rect = QRect(4, 3, 13, 13);
        check.state = QStyle::State_Enabled | QStyle::State_On;
        QStyleOptionFrame panel;
        panel.initFrom(&edit);
        panel.rect = QRect(2, 2, 120, 22);
        panel.lineWidth = 1;
        const auto drawn = [](const QStyle *style, QStyle::PrimitiveElement element, const QStyleOption &option) {
            QImage image(130, 30, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            style->drawPrimitive(element, &option, &p, nullptr);
            return image;
        };
        QImage checkOnWorker, panelOnWorker;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            checkOnWorker = drawn(&client, QStyle::PE_IndicatorCheckBox, check);
            panelOnWorker = drawn(&client, QStyle::PE_PanelLineEdit, panel);
        }));
        worker->start();
        QVERIFY(worker->wait()); // until it has drawn, however busy the machine
        QCOMPARE(client.keptPanelCount(), 0);
        QCOMPARE(checkOnWorker, drawn(fusion_.get(), QStyle::PE_IndicatorCheckBox, check));
        QCOMPARE(panelOnWorker, drawn(fusion_.get(), QStyle::PE_PanelLineEdit, panel));
        // On the application's thread the same drawing is kept.
        drawn(&client, QStyle::PE_IndicatorCheckBox, check);
        QCOMPARE(client.keptPanelCount(), 1);
    }

    // A child window's title bar laid over from its kept picture: the platform style's pixels
    // to one level of rounding, active or not, for each caption; each a picture of its own.
    void titleBarsLookTheSame()
    {
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        QWidget window;
        QPixmap iconPicture(16, 16);
        iconPicture.fill(QColor(30, 120, 200));
        const QIcon icon(iconPicture);
        QFont bold = QApplication::font();
        bold.setBold(true);
        int cases = 0;
        for (const QString &caption : {QStringLiteral("客户目录"), QStringLiteral("业务开单 - SO20261216-0001")}) {
            for (const bool active : {true, false}) {
                QStyleOptionTitleBar bar;
                bar.initFrom(&window);
                bar.rect = QRect(0, 0, 600, 22);
                bar.text = caption;
                bar.icon = icon;
                bar.state = QStyle::State_Enabled | (active ? QStyle::State_Active : QStyle::State_None);
                bar.titleBarState = Qt::WindowMaximized;
                bar.titleBarFlags = Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                    | Qt::WindowCloseButtonHint;
                bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu | QStyle::SC_TitleBarMinButton
                    | QStyle::SC_TitleBarNormalButton | QStyle::SC_TitleBarCloseButton;
                if (!active)
                    bar.palette.setCurrentColorGroup(QPalette::Inactive);
                for (const QColor background : {QColor(Qt::magenta), QColor(40, 90, 160)}) {
                    const auto drawn = [&](const QStyle *style) {
                        QImage image(610, 28, QImage::Format_ARGB32_Premultiplied);
                        image.fill(background);
                        QPainter p(&image);
                        p.setFont(bold);
                        p.translate(5, 3);
                        style->drawComplexControl(QStyle::CC_TitleBar, &bar, &p, &window);
                        return image;
                    };
                    const QImage expected = drawn(fusion_.get());
                    for (int time = 1; time <= 2; ++time) {
                        const QString why = laidOverDifference(
                            drawn(&client), expected, 200,
                            QStringLiteral("%1, %2, time %3").arg(caption, active ? QStringLiteral("active") : QStringLiteral("inactive")).arg(time));
                        QVERIFY2(why.isEmpty(), qPrintable(why));
                    }
                }
                ++cases;
            }
        }
        QCOMPARE(client.keptTitleBarCount(), cases);
    }

    // A text the style draws (a label, a caption) laid over from its kept picture: the
    // platform style's pixels to one level of rounding, the same again when kept, in any
    // alignment, state and density; a text in other colours or another font is a picture of
    // its own.
    void keptTextsLookAsTheStyleDrawsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qreal>("density");
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("a label") << QStringLiteral("客户名称：") << left << QSize(80, 21) << true << 1.0;
        QTest::newRow("right aligned") << QStringLiteral("应收金额") << int(Qt::AlignRight | Qt::AlignVCenter) << QSize(90, 21) << true << 1.0;
        QTest::newRow("centred, mixed") << QStringLiteral("KB000123 福州") << int(Qt::AlignCenter) << QSize(120, 24) << true << 1.0;
        QTest::newRow("disabled") << QStringLiteral("开单人") << left << QSize(60, 21) << false << 1.0;
        QTest::newRow("wider than its box") << QStringLiteral("福州市鼓楼区五四路广告有限公司") << left << QSize(70, 21) << true << 1.0;
        QTest::newRow("two lines") << QStringLiteral("送货\n安装") << int(Qt::AlignLeft | Qt::AlignTop) << QSize(60, 40) << true << 1.0;
        QTest::newRow("double density") << QStringLiteral("联系电话") << left << QSize(70, 21) << true << 2.0;
        QTest::newRow("a density between") << QStringLiteral("联系电话") << left << QSize(70, 21) << true << 1.25;
    }
    void keptTextsLookAsTheStyleDrawsThem()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(QSize, size);
        QFETCH(bool, enabled);
        QFETCH(qreal, density);
        QLabel label;
        const QRect box(QPoint(5, 3), size);
        const auto drawn = [&](QStyle *style, const QPalette &palette) {
            QImage image((size + QSize(10, 6)) * density, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(density);
            image.fill(QColor(240, 240, 240));
            QPainter p(&image);
            p.setFont(label.font());
            style->drawItemText(&p, box, flags, palette, enabled, text, QPalette::WindowText);
            return image;
        };
        const auto levelsOff = [](const QImage &a, const QImage &b) {
            int worst = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
                }
            return worst;
        };
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        const QPalette palette = label.palette();
        const QImage first = drawn(&client, palette), plain = drawn(fusion_.get(), palette);
        if (density != qRound(density)) {
            // Between device pixels the style draws the text itself: nothing is kept.
            QCOMPARE(client.keptTextCount(), 0);
            QVERIFY(first == plain);
            return;
        }
        QCOMPARE(client.keptTextCount(), 1);
        QImage blank(first.size(), QImage::Format_ARGB32_Premultiplied);
        blank.setDevicePixelRatio(density);
        blank.fill(QColor(240, 240, 240));
        QVERIFY(first != blank);
        QVERIFY2(levelsOff(first, plain) <= 1, qPrintable(QString::number(levelsOff(first, plain))));
        QVERIFY(drawn(&client, palette) == first);
        QCOMPARE(client.keptTextCount(), 1);
        // Red text: a picture of its own, red.
        QPalette red = palette;
        red.setColor(QPalette::WindowText, Qt::red);
        red.setColor(QPalette::Disabled, QPalette::WindowText, Qt::red);
        const QImage reddened = drawn(&client, red);
        QCOMPARE(client.keptTextCount(), 2);
        QVERIFY(levelsOff(reddened, drawn(fusion_.get(), red)) <= 1);
        QVERIFY(reddened != first);
        // Another font: a picture of its own.
        QFont heavier = label.font();
        heavier.setBold(true);
        label.setFont(heavier);
        QVERIFY(levelsOff(drawn(&client, palette), drawn(fusion_.get(), palette)) <= 1);
        QCOMPARE(client.keptTextCount(), 3);
    }

    // A font installed while the program runs lets every kept text go (a kept text's font
    // may be drawn otherwise now).
    void keptTextsGoWhenTheFontsChange()
    {
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        QImage image(100, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            client.drawItemText(&p, QRect(0, 0, 100, 30), Qt::AlignCenter, QLabel().palette(), true, QStringLiteral("客户名称"),
                                QPalette::WindowText);
        }
        QCOMPARE(client.keptTextCount(), 1);
        const QString source = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!QFile::exists(source))
            QSKIP("no font file to install on this machine");
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("extra.ttf"));
        QVERIFY(QFile::copy(source, copy));
        const int id = QFontDatabase::addApplicationFont(copy);
        QVERIFY(id >= 0);
        QCOMPARE(client.keptTextCount(), 0);
        QFontDatabase::removeApplicationFont(id);
    }

    void scrollBarsLookTheSame_data()
    {
        QTest::addColumn<BarCase>("bar");
        QTest::addColumn<qreal>("density");
        QTest::newRow("tall, at the top") << BarCase{Qt::Vertical, {16, 700}, 100000, 0, true, QStyle::SC_None} << 1.0;
        QTest::newRow("tall, half way") << BarCase{Qt::Vertical, {16, 700}, 1000, 500, true, QStyle::SC_None} << 1.0;
        QTest::newRow("tall, not a band's multiple") << BarCase{Qt::Vertical, {17, 333}, 50, 49, true, QStyle::SC_None} << 1.0;
        QTest::newRow("tall, handle pressed") << BarCase{Qt::Vertical, {16, 500}, 200, 100, true, QStyle::SC_ScrollBarSlider}
                                              << 1.0;
        QTest::newRow("tall, arrow pressed") << BarCase{Qt::Vertical, {16, 500}, 200, 0, true, QStyle::SC_ScrollBarAddLine}
                                             << 1.0;
        QTest::newRow("tall, disabled") << BarCase{Qt::Vertical, {16, 400}, 200, 0, false, QStyle::SC_None} << 1.0;
        QTest::newRow("short, within one band") << BarCase{Qt::Vertical, {16, 40}, 10, 3, true, QStyle::SC_None} << 1.0;
        QTest::newRow("long, across") << BarCase{Qt::Horizontal, {1180, 16}, 5000, 1200, true, QStyle::SC_None} << 1.0;
        QTest::newRow("tall, double density") << BarCase{Qt::Vertical, {16, 300}, 1000, 250, true, QStyle::SC_None} << 2.0;
        QTest::newRow("long, double density") << BarCase{Qt::Horizontal, {600, 16}, 1000, 250, true, QStyle::SC_None} << 2.0;
        QTest::newRow("tall, a density between") << BarCase{Qt::Vertical, {16, 300}, 1000, 250, true, QStyle::SC_None} << 1.25;
    }

    void scrollBarsLookTheSame()
    {
        QFETCH(BarCase, bar);
        QFETCH(qreal, density);
        QScrollBar plain, banded;
        const QImage expected = painted(plain, fusion_.get(), bar, density);
        const QImage actual = painted(banded, client_.get(), bar, density);
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);
        // Painted at all (not the background left as it was).
        QVERIFY(actual.pixelColor(actual.width() / 2, actual.height() / 2) != QColor(Qt::magenta));
    }

    void keptScrollBarsArePaintedAnewWhenTheyDiffer_data()
    {
        QTest::addColumn<BarCase>("bar");
        QTest::addColumn<qreal>("density");
        QTest::addColumn<bool>("otherColours");
        const BarCase kept{Qt::Vertical, {16, 528}, 200, 0, true, QStyle::SC_None};
        QTest::newRow("moved") << BarCase{Qt::Vertical, {16, 528}, 200, 1, true, QStyle::SC_None} << 1.0 << false;
        QTest::newRow("another range") << BarCase{Qt::Vertical, {16, 528}, 20, 0, true, QStyle::SC_None} << 1.0 << false;
        QTest::newRow("another length") << BarCase{Qt::Vertical, {16, 529}, 200, 0, true, QStyle::SC_None} << 1.0 << false;
        QTest::newRow("another width") << BarCase{Qt::Vertical, {17, 528}, 200, 0, true, QStyle::SC_None} << 1.0 << false;
        QTest::newRow("handle pressed") << BarCase{Qt::Vertical, {16, 528}, 200, 0, true, QStyle::SC_ScrollBarSlider} << 1.0
                                        << false;
        QTest::newRow("disabled") << BarCase{Qt::Vertical, {16, 528}, 200, 0, false, QStyle::SC_None} << 1.0 << false;
        QTest::newRow("across") << BarCase{Qt::Horizontal, {528, 16}, 200, 0, true, QStyle::SC_None} << 1.0 << false;
        QTest::newRow("double density") << kept << 2.0 << false;
        QTest::newRow("other colours") << kept << 1.0 << true;
    }

    void keptScrollBarsArePaintedAnewWhenTheyDiffer()
    {
        QFETCH(BarCase, bar);
        QFETCH(qreal, density);
        QFETCH(bool, otherColours);
        // How often the platform style is asked to paint a bar.
        struct Counting : QProxyStyle {
            using QProxyStyle::QProxyStyle;
            mutable int bars = 0;
            void drawComplexControl(ComplexControl c, const QStyleOptionComplex *o, QPainter *p, const QWidget *w) const override
            {
                if (c == CC_ScrollBar)
                    ++bars;
                QProxyStyle::drawComplexControl(c, o, p, w);
            }
        };
        auto *counting = new Counting(QStyleFactory::create(QStringLiteral("Fusion")));
        ClientStyle client(counting);
        const BarCase kept{Qt::Vertical, {16, 528}, 200, 0, true, QStyle::SC_None};
        QScrollBar first, again, other, plain;
        const QImage firstImage = painted(first, &client, kept, 1.0);
        const int bands = counting->bars;
        QVERIFY(bands > 1);
        // Painted again as it was, by another bar of an equal palette: from the kept picture.
        QVERIFY(painted(again, &client, kept, 1.0) == firstImage);
        QCOMPARE(counting->bars, bands);
        QVERIFY(firstImage == painted(plain, fusion_.get(), kept, 1.0));

        QPalette palette = other.palette();
        if (otherColours) {
            palette.setColor(QPalette::Button, Qt::darkCyan);
            other.setPalette(palette);
            plain.setPalette(palette);
        }
        const QImage actual = painted(other, &client, bar, density);
        QVERIFY(counting->bars > bands);
        QVERIFY(actual == painted(plain, fusion_.get(), bar, density));
        QVERIFY(actual != firstImage);
    }

    // Header sections of lists whose palettes are equal but their own are drawn with one
    // palette (so the platform style's pictures of them serve every list), and look as the
    // platform style draws them; a palette with other colours keeps its own.
    void headerSectionsShareEqualPalettes()
    {
        // What the platform style is handed.
        struct Recording : QProxyStyle {
            using QProxyStyle::QProxyStyle;
            mutable QList<qint64> keys;
            void drawControl(ControlElement e, const QStyleOption *o, QPainter *p, const QWidget *w) const override
            {
                if (e == CE_HeaderSection)
                    keys << o->palette.cacheKey();
                QProxyStyle::drawControl(e, o, p, w);
            }
        };
        auto *recording = new Recording(QStyleFactory::create(QStringLiteral("Fusion")));
        ClientStyle client(recording);
        const auto listPalette = [] {
            QPalette p = QApplication::palette();
            p.setColor(QPalette::Highlight, QColor(0x99, 0xcc, 0xff));
            return p;
        };
        const QPalette first = listPalette(), second = listPalette();
        QPalette other = listPalette();
        other.setColor(QPalette::Button, Qt::darkCyan);
        QVERIFY(first.cacheKey() != second.cacheKey());

        const auto section = [](const QPalette &palette) {
            QStyleOptionHeaderV2 o;
            o.rect = QRect(0, 0, 120, 24);
            o.palette = palette;
            o.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Raised;
            // As a widget's option has it: active with the active colours, else inactive.
            if (palette.currentColorGroup() == QPalette::Active)
                o.state |= QStyle::State_Active;
            o.orientation = Qt::Horizontal;
            o.position = QStyleOptionHeader::Middle;
            o.text = QStringLiteral("客户名称");
            return o;
        };
        const auto drawn = [&](QStyle *style, const QPalette &palette) {
            QImage image(120, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::magenta);
            QPainter p(&image);
            const QStyleOptionHeaderV2 o = section(palette);
            style->drawControl(QStyle::CE_HeaderSection, &o, &p, nullptr);
            return image;
        };
        const QImage one = drawn(&client, first), two = drawn(&client, second), three = drawn(&client, other);
        QCOMPARE(recording->keys.size(), 3);
        QCOMPARE(recording->keys.at(0), first.cacheKey());
        QCOMPARE(recording->keys.at(1), first.cacheKey()); // the second list drawn with the first's
        QCOMPARE(recording->keys.at(2), other.cacheKey());
        QVERIFY(one == drawn(fusion_.get(), first));
        QVERIFY(two == drawn(fusion_.get(), second));
        QVERIFY(three == drawn(fusion_.get(), other));
        QVERIFY(one != three);
        // A section of an inactive window keeps its colour group with the shared palette.
        QPalette inactive = listPalette();
        inactive.setColor(QPalette::Inactive, QPalette::Button, Qt::darkYellow);
        QPalette inactiveFirst = inactive;
        drawn(&client, inactiveFirst);
        QPalette inactiveSecond = listPalette();
        inactiveSecond.setColor(QPalette::Inactive, QPalette::Button, Qt::darkYellow);
        inactiveSecond.setCurrentColorGroup(QPalette::Inactive);
        const QImage asInactive = drawn(&client, inactiveSecond);
        QVERIFY(asInactive == drawn(fusion_.get(), inactiveSecond));
        QVERIFY(asInactive != drawn(fusion_.get(), inactiveFirst));
        // A palette changed in place is a palette of other colours.
        QPalette changed = first;
        changed.setColor(QPalette::Button, Qt::darkCyan);
        QCOMPARE(client.sharedPalette(changed).color(QPalette::Button), QColor(Qt::darkCyan));
    }

    void lineEditPanelsLookTheSame_data()
    {
        using S = QStyle;
        QTest::addColumn<PanelCase>("panel");
        QTest::addColumn<qreal>("density");
        const S::State plain = S::State_Enabled | S::State_Sunken;
        QTest::newRow("a field") << PanelCase{{183, 24}, plain, 1, QPalette::Active, Qt::LeftToRight} << 1.0;
        QTest::newRow("focused") << PanelCase{{183, 24}, plain | S::State_HasFocus, 1, QPalette::Active, Qt::LeftToRight} << 1.0;
        QTest::newRow("read-only") << PanelCase{{120, 24}, plain | S::State_ReadOnly, 1, QPalette::Active, Qt::LeftToRight} << 1.0;
        QTest::newRow("disabled") << PanelCase{{183, 24}, S::State_Sunken, 1, QPalette::Disabled, Qt::LeftToRight} << 1.0;
        QTest::newRow("inactive window") << PanelCase{{183, 24}, plain, 1, QPalette::Inactive, Qt::LeftToRight} << 1.0;
        QTest::newRow("no frame") << PanelCase{{183, 24}, plain, 0, QPalette::Active, Qt::LeftToRight} << 1.0;
        QTest::newRow("odd size") << PanelCase{{31, 17}, plain, 1, QPalette::Active, Qt::LeftToRight} << 1.0;
        QTest::newRow("right to left") << PanelCase{{150, 24}, plain, 1, QPalette::Active, Qt::RightToLeft} << 1.0;
        QTest::newRow("double density") << PanelCase{{183, 24}, plain | S::State_HasFocus, 1, QPalette::Active, Qt::LeftToRight}
                                        << 2.0;
        QTest::newRow("a density between") << PanelCase{{183, 24}, plain, 1, QPalette::Active, Qt::LeftToRight} << 1.25;
    }

    void lineEditPanelsLookTheSame()
    {
        QFETCH(PanelCase, panel);
        QFETCH(qreal, density);
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        const QStyleOptionFrame option = panelOption(panel, QApplication::palette());
        for (const QColor background : {QColor(Qt::magenta), QColor(Qt::white), QColor(40, 90, 160)}) {
            const QImage expected = panelPainted(fusion_.get(), option, background, density);
            // Painted from the picture the first time and from the one kept the second.
            for (int i = 0; i < 2; ++i) {
                const QImage actual = panelPainted(&client, option, background, density);
                QCOMPARE(actual.size(), expected.size());
                // Laid over from the picture, a partly covered pixel is rounded twice (into the
                // picture, then onto the device) where the style rounds once: the antialiased
                // corners of the outline may be one level of a channel off, nothing else.
                const QString why = laidOverDifference(actual, expected, 8 * density * density,
                                                       QStringLiteral("background %1, time %2").arg(background.name()).arg(i + 1));
                QVERIFY2(why.isEmpty(), qPrintable(why));
            }
        }
        // Painted at all (not the background left as it was).
        QVERIFY(panelPainted(&client, option, Qt::magenta, density).pixelColor(5 + panel.size.width() / 2, 3 + panel.size.height() / 2)
                != QColor(Qt::magenta));
        // Between device pixels the style paints the panel itself: nothing is kept.
        QCOMPARE(client.keptPanelCount(), density == qRound(density) ? 1 : 0);
    }

    // The kept pictures follow what the panel is painted from: other colours, another
    // state, another size each get theirs; a full store starts again.
    void lineEditPanelPicturesFollowTheirPanel()
    {
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        const PanelCase field{{183, 24}, QStyle::State_Enabled | QStyle::State_Sunken, 1, QPalette::Active, Qt::LeftToRight};
        QPalette palette = QApplication::palette();
        // Over a background where the two roundings agree: the same pixels.
        const auto same = [&](const QStyleOptionFrame &o) {
            return panelPainted(&client, o, Qt::magenta, 1.0) == panelPainted(fusion_.get(), o, Qt::magenta, 1.0);
        };
        QVERIFY(same(panelOption(field, palette)));
        palette.setColor(QPalette::Base, QColor(0xff, 0xff, 0xcc)); // changed in place
        QVERIFY(same(panelOption(field, palette)));
        palette.setColor(QPalette::Window, QColor(0x30, 0x60, 0x30)); // the outline's colour
        QVERIFY(same(panelOption(field, palette)));
        PanelCase focused = field;
        focused.state |= QStyle::State_HasFocus;
        QVERIFY(same(panelOption(focused, palette)));
        QCOMPARE(client.keptPanelCount(), 4);
        QVERIFY(panelPainted(&client, panelOption(focused, palette), Qt::magenta, 1.0)
                != panelPainted(&client, panelOption(field, palette), Qt::magenta, 1.0));
        for (int w = 0; w < ClientStyle::KeptPanels; ++w) {
            PanelCase sized = field;
            sized.size.setWidth(40 + w);
            QVERIFY(same(panelOption(sized, palette)));
        }
        QVERIFY(client.keptPanelCount() <= ClientStyle::KeptPanels);
        // A brush that is no plain colour is painted by the platform style itself.
        QPalette textured = palette;
        textured.setBrush(QPalette::Base, QBrush(QColor(0xcc, 0xff, 0xff), Qt::Dense4Pattern));
        const qsizetype kept = client.keptPanelCount();
        QVERIFY(same(panelOption(field, textured)));
        QCOMPARE(client.keptPanelCount(), kept);
        // So is a panel half a pixel off: the same pixels exactly, nothing kept.
        const auto halfOff = [&](const QStyle *style) {
            QImage image(200, 30, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(40, 90, 160));
            QPainter p(&image);
            p.translate(5.5, 3);
            PanelCase unseen = field;
            unseen.size = QSize(177, 23);
            const QStyleOptionFrame o = panelOption(unseen, palette);
            style->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, nullptr);
            return image;
        };
        QVERIFY(halfOff(&client) == halfOff(fusion_.get()));
        QCOMPARE(client.keptPanelCount(), kept);
        // And a panel recorded for another device than pixels (a picture, a printer).
        QPicture recorded;
        {
            QPainter p(&recorded);
            PanelCase unseen = field;
            unseen.size = QSize(333, 21);
            const QStyleOptionFrame o = panelOption(unseen, palette);
            client.drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, nullptr);
        }
        QCOMPARE(client.keptPanelCount(), kept);
        QVERIFY(recorded.size() > 0);
    }

    // Whole line edits, with their text, drawn by the two styles are the same pixels.
    void lineEditsLookTheSame()
    {
        ClientStyle client(QStyleFactory::create(QStringLiteral("Fusion")));
        for (const QString &text : {QString(), QStringLiteral("0591-87654321"), QStringLiteral("福州市鼓楼区五四路")}) {
            QLineEdit plain(text), drawn(text);
            plain.setStyle(fusion_.get());
            drawn.setStyle(&client);
            for (QLineEdit *e : {&plain, &drawn})
                e->resize(183, 24);
            QVERIFY(drawn.grab().toImage() == plain.grab().toImage());
            plain.setReadOnly(true);
            drawn.setReadOnly(true);
            QVERIFY(drawn.grab().toImage() == plain.grab().toImage());
        }
    }

    void theClientLookInstallsTheStyleOnce()
    {
        Application::InstallClientLook();
        QStyle *installed = QApplication::style();
        QVERIFY(dynamic_cast<ClientStyle *>(installed));
        Application::InstallClientLook();
        QCOMPARE(QApplication::style(), installed);
        // Over the platform's own style: everything but the scroll bars is its.
        QCOMPARE(installed->name(), QApplication::style()->name());
        QScrollBar bar(Qt::Vertical);
        QCOMPARE(bar.style(), installed);
    }

    // Chinese text in a font of PostScript outlines is blended into what lies under it
    // linearly, as Latin text is: drawn straight onto white it has the pixels of the same
    // text drawn onto a clear picture laid over white (to one level of rounding). Blended
    // gamma-corrected, its edges came out up to a third lighter, and cost four times as much.
    void chineseTextIsBlendedAsLatinTextIs()
    {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(13);
        if (!QFontInfo(font).family().contains(QStringLiteral("CJK")))
            QSKIP("no Chinese font of PostScript outlines on this machine");
        const QString text = QStringLiteral("福州市鼓楼区五四路广告有限公司 KB000123");
        const QSize size(320, 24);
        QImage onWhite(size, QImage::Format_ARGB32_Premultiplied), clear(size, QImage::Format_ARGB32_Premultiplied);
        onWhite.fill(Qt::white);
        clear.fill(Qt::transparent);
        for (QImage *image : {&onWhite, &clear}) {
            QPainter p(image);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        QImage laid(size, QImage::Format_ARGB32_Premultiplied);
        laid.fill(Qt::white);
        QPainter(&laid).drawImage(0, 0, clear);
        int inked = 0, worst = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = onWhite.pixel(x, y), b = laid.pixel(x, y);
                inked += qGray(b) < 255;
                worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
            }
        QVERIFY(inked > 200);
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("a pixel %1 levels off").arg(worst)));
    }

private:
    std::unique_ptr<QStyle> fusion_;
    std::unique_ptr<ClientStyle> client_;
};

QTEST_MAIN(TstClientStyle)
#include "tst_clientstyle.moc"
