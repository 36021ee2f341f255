// The client's style: scroll bars painted in bands look exactly as the platform style paints
// them, at any length, state and pixel density, and a tall one is painted without Qt's
// raster thread pool; a bar painted again as it was is laid over from its kept picture, and
// one that differs in anything the style paints from is painted anew; header sections of
// lists with equal palettes are drawn with one palette; the client's look installs the
// style once.
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/ClientStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyleFactory>
#include <QTest>
#include <memory>

using namespace xh::client;

namespace {

// Threads of Qt's pools in this process (the raster engine's fills run on such threads).
int pooledThreads()
{
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("Thread (pooled)"))
            ++n;
    }
    return n;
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

} // namespace

Q_DECLARE_METATYPE(BarCase)

class TstClientStyle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fusion_.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        client_ = std::make_unique<ClientStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
        QVERIFY(fusion_);
    }

    // A tall bar is painted by the GUI thread alone; the platform style's own painting of it
    // hands fills to Qt's pool, which shows that the test can tell.
    void tallScrollBarsPaintOnTheGuiThread()
    {
        const BarCase tall{Qt::Vertical, {16, 700}, 1000, 0, true, QStyle::SC_None};
        const int before = pooledThreads();
        QScrollBar banded;
        for (int i = 0; i < 3; ++i)
            painted(banded, client_.get(), tall, 1.0);
        QCOMPARE(pooledThreads(), before);
        QScrollBar plain;
        painted(plain, fusion_.get(), tall, 1.0);
        if (pooledThreads() == before)
            QSKIP("this Qt paints the platform style's scroll bar on one thread too");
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
        // A palette changed in place is a palette of other colours.
        QPalette changed = first;
        changed.setColor(QPalette::Button, Qt::darkCyan);
        QCOMPARE(client.sharedPalette(changed).color(QPalette::Button), QColor(Qt::darkCyan));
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

private:
    std::unique_ptr<QStyle> fusion_;
    std::unique_ptr<ClientStyle> client_;
};

QTEST_MAIN(TstClientStyle)
#include "tst_clientstyle.moc"
