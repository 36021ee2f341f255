// The cell painter of the lists and line grids: a plain cell comes out pixel for pixel as
// the style's own item painting draws it (texts, alignment, colours, stripes, selection,
// focus frame, elision), in a table and in a tree view; what the cell holds is where it
// belongs (a number at the right, a long text cut with its ellipsis inside the cell, the
// row's text and background colours); cells with an icon or several lines are left to the
// style. The texts laid out are kept: painted again (the same cell, selected or not,
// scrolled away and back) a cell is drawn from its kept layout, still pixel for pixel as the
// style draws it; a change of font, width, alignment or elision lays the text out anew.
#include "client/frames/lists/PlainCellDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace xh::client;

namespace {

const QColor kPaintMagenta(0xFF, 0x00, 0xFF);
const QColor kPaintAqua(0x00, 0xFF, 0xFF);
const QColor kPaintPaper(0xFF, 0xFF, 0xE1);

// The view's own option of a cell, as its paint hands it to the delegate.
class OptionTable : public QTableView {
public:
    using QTableView::initViewItemOption;
};

// The delegate, its option filling open to the test.
class OpenPlainDelegate : public PlainCellDelegate {
public:
    using PlainCellDelegate::initStyleOption;
};

// A cell's text, alignment and colours.
struct PaintCell {
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor foreground;
    QColor background;
};

QStandardItem *paintItem(const PaintCell &c)
{
    auto *item = new QStandardItem(c.text);
    item->setTextAlignment(c.alignment);
    if (c.foreground.isValid())
        item->setForeground(c.foreground);
    if (c.background.isValid())
        item->setBackground(c.background);
    return item;
}

// The cell painted into an image of its size by the delegate, with the option's states.
QImage paintedCell(QAbstractItemDelegate &delegate, OptionTable &view, const QModelIndex &index, QSize size,
                   QStyle::State extra)
{
    QStyleOptionViewItem option;
    view.initViewItemOption(&option);
    option.rect = QRect(QPoint(0, 0), size);
    option.state |= extra;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    delegate.paint(&p, option, index);
    return image;
}

// The bounding box of the pixels darker than the lightest background of a cell (its text).
QRect inkBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 140)
                box |= QRect(x, y, 1, 1);
    return box;
}

bool holdsColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 && qAbs(c.blue() - colour.blue()) < 40
                && c != Qt::white)
                return true;
        }
    return false;
}

// One cell of a table with both delegates beside it: the style's own and the plain one.
struct OneCell {
    explicit OneCell(QStandardItem *item) : cell(item)
    {
        model.setItem(0, 0, item);
        view.setModel(&model);
        view.setWordWrap(false);
    }
    QModelIndex index() const { return model.index(0, 0); }

    QStandardItemModel model{1, 1};
    QStandardItem *cell;
    OptionTable view;
    QStyledItemDelegate standard;
    OpenPlainDelegate plain;
};

} // namespace

class TstPlainCellPaint : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheStyle_data();
    void sameAsTheStyle();
    void whereTheCellHoldsIt();
    void otherCellsGoToTheStyle();
    void sameViewsAsTheStyle();
    void paintedAgainFromTheKeptLayout_data();
    void paintedAgainFromTheKeptLayout();
    void aChangeLaysTheTextOutAnew_data();
    void aChangeLaysTheTextOutAnew();
    void scrolledBackWithoutLayingOut();
};

void TstPlainCellPaint::sameAsTheStyle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("check"); // -1: no check box, else its Qt::CheckState

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int selected = int(QStyle::State_Selected);
    const int focused = int(QStyle::State_Selected | QStyle::State_HasFocus);
    const QString longText = QStringLiteral("福州市测试路1234号广告有限公司 Long Name Ltd.");
    QTest::newRow("text") << QStringLiteral("客户12广告有限公司") << left << QColor() << QColor() << 160 << 0 << -1;
    QTest::newRow("number at the right") << QStringLiteral("1,234.50") << right << QColor() << QColor() << 90 << 0 << -1;
    QTest::newRow("centred") << QStringLiteral("男") << int(Qt::AlignCenter) << QColor() << QColor() << 60 << 0 << -1;
    QTest::newRow("top aligned") << QStringLiteral("Top") << int(Qt::AlignLeft | Qt::AlignTop) << QColor() << QColor() << 60 << 0 << -1;
    QTest::newRow("elided") << longText << left << QColor() << QColor() << 120 << 0 << -1;
    QTest::newRow("elided number") << QStringLiteral("123456789012.25") << right << QColor() << QColor() << 50 << 0 << -1;
    QTest::newRow("stopped record") << QStringLiteral("停用客户") << left << kPaintMagenta << QColor() << 100 << 0 << -1;
    QTest::newRow("striped row") << QStringLiteral("KB000012") << left << QColor() << kPaintPaper << 100 << 0 << -1;
    QTest::newRow("ticked row") << QStringLiteral("-100.25") << right << QColor() << kPaintAqua << 80 << 0 << -1;
    QTest::newRow("selected") << QStringLiteral("联系人12") << left << QColor() << QColor() << 100 << selected << -1;
    QTest::newRow("selected, coloured") << QStringLiteral("停用") << left << kPaintMagenta << kPaintPaper << 100 << selected << -1;
    QTest::newRow("current cell") << QStringLiteral("13800001234") << right << QColor() << QColor() << 120 << focused << -1;
    QTest::newRow("current, elided") << longText << left << QColor() << QColor() << 90 << focused << -1;
    QTest::newRow("disabled") << QStringLiteral("灰") << left << QColor() << QColor() << 60 << -1 << -1;
    QTest::newRow("empty") << QString() << left << QColor() << kPaintPaper << 60 << focused << -1;
    QTest::newRow("ticked") << QStringLiteral("KB000001") << left << QColor() << QColor() << 120 << 0 << int(Qt::Checked);
    QTest::newRow("not ticked") << QStringLiteral("KB000002") << left << QColor() << kPaintPaper << 120 << 0 << int(Qt::Unchecked);
    QTest::newRow("ticked, current") << QStringLiteral("KB000003") << left << QColor() << kPaintAqua << 120 << focused << int(Qt::Checked);
    QTest::newRow("ticked, elided") << longText << left << kPaintMagenta << QColor() << 90 << selected << int(Qt::Checked);
    QTest::newRow("spaces and tab") << QStringLiteral("  a\tb  ") << left << QColor() << QColor() << 80 << 0 << -1;
}

void TstPlainCellPaint::sameAsTheStyle()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(int, width);
    QFETCH(int, state);
    QFETCH(int, check);

    QStandardItem *item = paintItem({text, Qt::Alignment(alignment), foreground, background});
    if (check >= 0) {
        item->setCheckable(true);
        item->setCheckState(Qt::CheckState(check));
    }
    OneCell one(item);
    OptionTable &view = one.view;
    QStyledItemDelegate &standard = one.standard;
    OpenPlainDelegate &plain = one.plain;
    QStyle::State extra = QStyle::State_Active;
    if (state < 0)
        view.setEnabled(false);
    else
        extra |= QStyle::State(state);
    const QModelIndex index = one.index();
    const QSize size(width, view.fontMetrics().height() + 6);

    QStyleOptionViewItem cellOption;
    view.initViewItemOption(&cellOption);
    cellOption.rect = QRect(QPoint(0, 0), size);
    cellOption.state |= extra;
    plain.initStyleOption(&cellOption, index);
    QVERIFY2(PlainCellDelegate::isPlainCell(cellOption), "the cell takes the plain way");

    const QImage byStyle = paintedCell(standard, view, index, size, extra);
    const QImage byPlain = paintedCell(plain, view, index, size, extra);
    if (byStyle != byPlain) {
        byStyle.save(QStringLiteral("plaincell-style.png"));
        byPlain.save(QStringLiteral("plaincell-plain.png"));
    }
    QVERIFY2(byStyle == byPlain, "the plain cell differs from the style's (plaincell-*.png in the test's folder)");
}

void TstPlainCellPaint::whereTheCellHoldsIt()
{
    QStandardItemModel model(1, 5);
    model.setItem(0, 0, paintItem({QStringLiteral("1,234.50"), Qt::AlignRight | Qt::AlignVCenter, {}, {}}));
    model.setItem(0, 1, paintItem({QStringLiteral("客户12"), Qt::AlignLeft | Qt::AlignVCenter, {}, {}}));
    model.setItem(0, 2, paintItem({QStringLiteral("停用客户停用客户"), Qt::AlignLeft | Qt::AlignVCenter, kPaintMagenta, {}}));
    model.setItem(0, 3, paintItem({QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), Qt::AlignLeft | Qt::AlignVCenter, {}, {}}));
    model.setItem(0, 4, paintItem({QStringLiteral("x"), Qt::AlignLeft | Qt::AlignVCenter, {}, kPaintAqua}));
    OptionTable view;
    view.setModel(&model);
    OpenPlainDelegate plain;
    const int h = view.fontMetrics().height() + 6;
    const QStyle::State active = QStyle::State_Active;

    // The number ends at the right margin; the text starts at the left one.
    const QImage number = paintedCell(plain, view, model.index(0, 0), QSize(160, h), active);
    const QRect numberInk = inkBox(number);
    QVERIFY(!numberInk.isEmpty());
    QVERIFY2(numberInk.left() > 80 && numberInk.right() >= 160 - 8 && numberInk.right() < 160,
             qPrintable(QStringLiteral("number ink at %1..%2").arg(numberInk.left()).arg(numberInk.right())));
    const QRect textInk = inkBox(paintedCell(plain, view, model.index(0, 1), QSize(160, h), active));
    QVERIFY(!textInk.isEmpty());
    QVERIFY2(textInk.left() <= 8 && textInk.right() < 80, qPrintable(QStringLiteral("text ink at %1..%2").arg(textInk.left()).arg(textInk.right())));
    QVERIFY(textInk.top() > 0 && textInk.bottom() < h - 1);

    // A row's text colour; selected, the cell is on the highlight and keeps a text.
    QVERIFY(holdsColour(paintedCell(plain, view, model.index(0, 2), QSize(160, h), active), kPaintMagenta));
    QVERIFY(!holdsColour(paintedCell(plain, view, model.index(0, 1), QSize(160, h), active), kPaintMagenta));
    QPalette pal = view.palette();
    pal.setColor(QPalette::Highlight, kPaintAqua);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    view.setPalette(pal);
    const QImage selected = paintedCell(plain, view, model.index(0, 1), QSize(160, h), active | QStyle::State_Selected);
    QCOMPARE(selected.pixelColor(150, h / 2), kPaintAqua);
    QVERIFY(!inkBox(selected).isEmpty());
    // The row's background brush fills the cell.
    const QImage ticked = paintedCell(plain, view, model.index(0, 4), QSize(60, h), active);
    QCOMPARE(ticked.pixelColor(55, 1), kPaintAqua);

    // A text wider than its cell is cut inside the cell's margin, its last glyph the
    // ellipsis: narrower than the whole text drawn in a wide cell.
    const QImage wide = paintedCell(plain, view, model.index(0, 3), QSize(600, h), active);
    const QImage cut = paintedCell(plain, view, model.index(0, 3), QSize(100, h), active);
    const QRect wideInk = inkBox(wide), cutInk = inkBox(cut);
    QVERIFY(wideInk.width() > 100);
    QVERIFY2(cutInk.right() <= 100 - 3, qPrintable(QStringLiteral("cut ink ends at %1").arg(cutInk.right())));
    QVERIFY(cutInk.width() > 50);
    // The ellipsis: low dots at the end, no glyph reaching the top there.
    const int endTop = [&] {
        for (int y = 0; y < h; ++y)
            for (int x = cutInk.right() - 2; x <= cutInk.right(); ++x)
                if (qGray(cut.pixel(x, y)) < 140)
                    return y;
        return h;
    }();
    QVERIFY2(endTop > cutInk.top() + 2, "the cut text ends in an ellipsis");
}

void TstPlainCellPaint::otherCellsGoToTheStyle()
{
    QStandardItemModel model(1, 3);
    auto *swatch = new QStandardItem(QStringLiteral("颜色"));
    swatch->setData(QColor(Qt::red), Qt::DecorationRole);
    model.setItem(0, 0, swatch);
    auto *icon = new QStandardItem(QStringLiteral("图标"));
    icon->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    model.setItem(0, 1, icon);
    model.setItem(0, 2, new QStandardItem(QStringLiteral("第一行\n第二行")));
    OptionTable view;
    view.setModel(&model);
    OpenPlainDelegate plain;
    QStyledItemDelegate standard;
    for (int c = 0; c < 3; ++c) {
        QStyleOptionViewItem option;
        view.initViewItemOption(&option);
        option.rect = QRect(0, 0, 120, 40);
        plain.initStyleOption(&option, model.index(0, c));
        QVERIFY2(!PlainCellDelegate::isPlainCell(option), qPrintable(QString::number(c)));
        QCOMPARE(paintedCell(plain, view, model.index(0, c), QSize(120, 40), QStyle::State_Active),
                 paintedCell(standard, view, model.index(0, c), QSize(120, 40), QStyle::State_Active));
    }
}

void TstPlainCellPaint::sameViewsAsTheStyle()
{
    // Whole views as shown: a table with grid lines and a tree with stripes, check boxes, a
    // selected row and the current cell, each painted by the style's delegate and by the plain one.
    QStandardItemModel model(12, 4);
    for (int r = 0; r < 12; ++r) {
        QStandardItem *code = paintItem({QStringLiteral("KB%1").arg(r, 6, 10, QLatin1Char('0')), Qt::AlignLeft | Qt::AlignVCenter, {}, {}});
        code->setCheckable(true);
        code->setCheckState(r % 3 == 0 ? Qt::Checked : Qt::Unchecked);
        model.setItem(r, 0, code);
        model.setItem(r, 1, paintItem({QStringLiteral("客户%1广告有限公司福州分公司").arg(r), Qt::AlignLeft | Qt::AlignVCenter,
                                       r == 3 ? kPaintMagenta : QColor(), {}}));
        model.setItem(r, 2, paintItem({QString::number(r * 977.5, 'f', 2), Qt::AlignRight | Qt::AlignVCenter, {}, r == 5 ? kPaintAqua : QColor()}));
        model.setItem(r, 3, paintItem({r % 4 == 0 ? QString() : QStringLiteral("1380000%1").arg(r, 4, 10, QLatin1Char('0')),
                                       Qt::AlignRight | Qt::AlignVCenter, {}, {}}));
    }
    auto render = [&model](QAbstractItemView &view, QAbstractItemDelegate *delegate) {
        view.setItemDelegate(delegate);
        view.setModel(&model);
        view.setAlternatingRowColors(true);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        if (auto *table = qobject_cast<QTableView *>(&view))
            table->setWordWrap(false); // as the list frame and the line grid show their cells
        view.resize(420, 280);
        view.show();
        view.setCurrentIndex(model.index(2, 1));
        view.setFocus();
        QApplication::processEvents();
        return view.grab().toImage();
    };
    QWidget holder;
    holder.resize(900, 600);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    for (int kind = 0; kind < 2; ++kind) {
        std::unique_ptr<QAbstractItemView> a, b;
        if (kind == 0) {
            a = std::make_unique<QTableView>(&holder);
            b = std::make_unique<QTableView>(&holder);
        } else {
            a = std::make_unique<QTreeView>(&holder);
            b = std::make_unique<QTreeView>(&holder);
        }
        const QImage byStyle = render(*a, new QStyledItemDelegate(a.get()));
        const QImage byPlain = render(*b, new PlainCellDelegate(b.get()));
        QVERIFY(!byStyle.isNull());
        if (byStyle != byPlain) {
            byStyle.save(QStringLiteral("plainview-style.png"));
            byPlain.save(QStringLiteral("plainview-plain.png"));
        }
        QVERIFY2(byStyle == byPlain, kind == 0 ? "table differs" : "tree differs");
    }
}

void TstPlainCellPaint::paintedAgainFromTheKeptLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("state");

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int selected = int(QStyle::State_Selected);
    const int focused = int(QStyle::State_Selected | QStyle::State_HasFocus);
    QTest::newRow("chinese") << QStringLiteral("客户12广告有限公司") << left << QColor() << 160 << 0;
    QTest::newRow("latin") << QStringLiteral("Sign & Display Co.") << left << QColor() << 160 << 0;
    QTest::newRow("chinese, elided") << QStringLiteral("福州市测试路1234号广告有限公司福州分公司") << left << QColor() << 110 << 0;
    QTest::newRow("latin, elided") << QStringLiteral("Fuzhou Advertising Materials Ltd.") << left << QColor() << 90 << 0;
    QTest::newRow("number at the right") << QStringLiteral("1,234.50") << right << QColor() << 90 << 0;
    QTest::newRow("number at the right, elided") << QStringLiteral("123456789012.25") << right << QColor() << 50 << 0;
    QTest::newRow("selected") << QStringLiteral("联系人12") << left << QColor() << 100 << selected;
    QTest::newRow("selected, coloured") << QStringLiteral("停用客户") << left << kPaintMagenta << 100 << selected;
    QTest::newRow("current, elided") << QStringLiteral("福州市测试路1234号 Long Name Ltd.") << left << QColor() << 90 << focused;
}

void TstPlainCellPaint::paintedAgainFromTheKeptLayout()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(QColor, foreground);
    QFETCH(int, width);
    QFETCH(int, state);

    OneCell one(paintItem({text, Qt::Alignment(alignment), foreground, {}}));
    OptionTable &view = one.view;
    QStyledItemDelegate &standard = one.standard;
    OpenPlainDelegate &plain = one.plain;
    const QModelIndex index = one.index();
    const QSize size(width, view.fontMetrics().height() + 6);
    const QStyle::State asGiven = QStyle::State_Active | QStyle::State(state);
    // The row the other way round: selected when it was not, and the reverse.
    const QStyle::State otherWay = asGiven ^ QStyle::State_Selected;

    PlainCellDelegate::clearTextCache();
    const QImage first = paintedCell(plain, view, index, size, asGiven);
    QCOMPARE(PlainCellDelegate::textCacheStats().layouts, 1);
    QCOMPARE(PlainCellDelegate::textCacheStats().hits, 0);
    QCOMPARE(PlainCellDelegate::textCacheStats().entries, 1);
    const QImage again = paintedCell(plain, view, index, size, asGiven);
    const QImage turned = paintedCell(plain, view, index, size, otherWay);
    QCOMPARE(PlainCellDelegate::textCacheStats().layouts, 1);
    QCOMPARE(PlainCellDelegate::textCacheStats().hits, 2);

    const QImage byStyle = paintedCell(standard, view, index, size, asGiven);
    const QImage turnedByStyle = paintedCell(standard, view, index, size, otherWay);
    QVERIFY2(first == byStyle, "laid out for the first time, the cell differs from the style's");
    if (again != byStyle || turned != turnedByStyle) {
        again.save(QStringLiteral("plaincell-kept.png"));
        turned.save(QStringLiteral("plaincell-kept-turned.png"));
        turnedByStyle.save(QStringLiteral("plaincell-kept-turned-style.png"));
    }
    QVERIFY2(again == byStyle, "drawn from its kept layout, the cell differs from the style's (plaincell-kept.png)");
    QVERIFY2(turned == turnedByStyle, "its selection turned, the cell differs from the style's (plaincell-kept-turned*.png)");
    QVERIFY(turned != again);
}

// What a cell's laid-out text depends on: each change gives a new layout, and the cell comes
// out as the style draws it after the change, not as its earlier layout would draw it.
void TstPlainCellPaint::aChangeLaysTheTextOutAnew_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("change");
    enum { Font, Width, Alignment, Elision };
    QTest::newRow("another font, chinese") << QStringLiteral("客户12广告有限公司") << int(Font);
    QTest::newRow("another font, latin") << QStringLiteral("Sign & Display") << int(Font);
    QTest::newRow("a narrower column") << QStringLiteral("福州市测试路1234号广告有限公司") << int(Width);
    QTest::newRow("aligned right") << QStringLiteral("1,234.50") << int(Alignment);
    QTest::newRow("cut at the left") << QStringLiteral("福州市测试路1234号 Long Name Ltd.") << int(Elision);
}

void TstPlainCellPaint::aChangeLaysTheTextOutAnew()
{
    QFETCH(QString, text);
    QFETCH(int, change);
    enum { Font, Width, Alignment, Elision };

    OneCell one(paintItem({text, Qt::AlignLeft | Qt::AlignVCenter, {}, {}}));
    QStandardItem *item = one.cell;
    OptionTable &view = one.view;
    QStyledItemDelegate &standard = one.standard;
    OpenPlainDelegate &plain = one.plain;
    const QModelIndex index = one.index();
    const QStyle::State active = QStyle::State_Active;
    const int height = 40; // room for the larger font too
    int width = change == Width || change == Elision ? 160 : 200;

    PlainCellDelegate::clearTextCache();
    const QImage before = paintedCell(plain, view, index, QSize(width, height), active);
    QCOMPARE(before, paintedCell(standard, view, index, QSize(width, height), active));
    QCOMPARE(PlainCellDelegate::textCacheStats().layouts, 1);

    switch (change) {
    case Font: {
        QFont font = view.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        font.setBold(true);
        view.setFont(font);
        break;
    }
    case Width:
        width = 100;
        break;
    case Alignment:
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Elision:
        view.setTextElideMode(Qt::ElideLeft);
        break;
    }
    const QImage after = paintedCell(plain, view, index, QSize(width, height), active);
    const QImage afterByStyle = paintedCell(standard, view, index, QSize(width, height), active);
    if (after != afterByStyle) {
        after.save(QStringLiteral("plaincell-changed.png"));
        afterByStyle.save(QStringLiteral("plaincell-changed-style.png"));
    }
    QVERIFY2(after == afterByStyle, "after the change the cell differs from the style's (plaincell-changed*.png)");
    if (change != Width)
        QVERIFY2(after != before, "the change shows in the cell");
    QCOMPARE(PlainCellDelegate::textCacheStats().layouts, 2);
    QCOMPARE(PlainCellDelegate::textCacheStats().hits, 0);

    // Back as it was: the first layout is still kept.
    const qint64 layouts = PlainCellDelegate::textCacheStats().layouts;
    if (change == Font)
        view.setFont(QFont());
    if (change == Alignment)
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (change == Elision)
        view.setTextElideMode(Qt::ElideRight);
    if (change != Width) {
        QCOMPARE(paintedCell(plain, view, index, QSize(width, height), active), before);
        QCOMPARE(PlainCellDelegate::textCacheStats().layouts, layouts);
    }
}

void TstPlainCellPaint::scrolledBackWithoutLayingOut()
{
    // A list of 300 rows, each cell a text of its own: the rows shown at first, scrolled to
    // the end and back, come out as they were and as the style draws them, and scrolling back
    // lays out nothing.
    constexpr int Rows = 300;
    QStandardItemModel model(Rows, 3);
    for (int r = 0; r < Rows; ++r) {
        model.setItem(r, 0, paintItem({QStringLiteral("KB%1").arg(r, 6, 10, QLatin1Char('0')), Qt::AlignLeft | Qt::AlignVCenter, {}, {}}));
        model.setItem(r, 1, paintItem({QStringLiteral("客户%1广告有限公司福州分公司").arg(r), Qt::AlignLeft | Qt::AlignVCenter, {}, {}}));
        model.setItem(r, 2, paintItem({QString::number(r * 977.5, 'f', 2), Qt::AlignRight | Qt::AlignVCenter, {}, {}}));
    }
    QWidget holder;
    holder.resize(900, 400);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    auto makeView = [&](QAbstractItemDelegate *delegate, QTableView &view) {
        view.setItemDelegate(delegate);
        view.setModel(&model);
        view.setWordWrap(false);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(420, 300);
        view.show();
        view.setCurrentIndex(model.index(3, 1));
        QApplication::processEvents();
    };
    QTableView byStyle(&holder), plain(&holder);
    makeView(new QStyledItemDelegate(&byStyle), byStyle);
    PlainCellDelegate::clearTextCache();
    makeView(new PlainCellDelegate(&plain), plain);
    const QImage top = plain.grab().toImage();
    QCOMPARE(top, byStyle.grab().toImage());
    const qint64 shownFirst = PlainCellDelegate::textCacheStats().layouts;
    QVERIFY(shownFirst > 0);

    plain.verticalScrollBar()->setValue(plain.verticalScrollBar()->maximum());
    const QImage end = plain.grab().toImage();
    const qint64 atTheEnd = PlainCellDelegate::textCacheStats().layouts;
    QVERIFY2(atTheEnd > shownFirst, "the last rows' texts are new");
    byStyle.verticalScrollBar()->setValue(byStyle.verticalScrollBar()->maximum());
    QCOMPARE(end, byStyle.grab().toImage());

    plain.verticalScrollBar()->setValue(0);
    QCOMPARE(plain.grab().toImage(), top);
    QCOMPARE(PlainCellDelegate::textCacheStats().layouts, atTheEnd);

    // Fonts installed or taken away: the kept texts go, their font engines with them.
    QVERIFY(PlainCellDelegate::textCacheStats().entries > 0);
    emit qGuiApp->fontDatabaseChanged();
    QCOMPARE(PlainCellDelegate::textCacheStats().entries, 0);
    QCOMPARE(plain.grab().toImage(), top);
}

QTEST_MAIN(TstPlainCellPaint)
#include "tst_plaincellpaint.moc"
