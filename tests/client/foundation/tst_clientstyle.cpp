// The client's style: scroll bars painted in bands look exactly as the platform style paints
// them, at any length, state and pixel density, and a tall one is painted without Qt's
// raster thread pool; the client's look installs the style once.
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/ClientStyle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScrollBar>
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
