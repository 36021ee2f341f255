// The column header of the lists and line grids measures each caption once: its sizes stay
// those Qt's own header measures through every change that alters them (a longer caption, a
// caption of two lines, the font, a hidden section, the sort indicator, an icon), and a
// caption measured before is not measured again when the sections are made anew.
#include "client/frames/lists/ListHeaderView.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QTest>
#include <functional>

using namespace xh::client;

namespace {

// The style Qt measures a header section with, counting the measures.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override
    {
        if (type == CT_HeaderSection)
            ++measures;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    mutable int measures = 0;
};

QStandardItemModel *captionModel(QObject *parent, const QStringList &captions)
{
    auto *model = new QStandardItemModel(3, int(captions.size()), parent);
    model->setHorizontalHeaderLabels(captions);
    return model;
}

const QStringList kCaptions = {QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("联系人"),
                               QStringLiteral("电话"), QStringLiteral("应收款")};

} // namespace

class TstListHeaderView : public QObject {
    Q_OBJECT

private slots:
    void sizesAsQtMeasures_data();
    void sizesAsQtMeasures();
    void captionMeasuredOnce();
};

using HeaderChange = std::function<void(QHeaderView &, QStandardItemModel &)>;
Q_DECLARE_METATYPE(HeaderChange)

void TstListHeaderView::sizesAsQtMeasures_data()
{
    QTest::addColumn<HeaderChange>("change");
    QTest::newRow("as made") << HeaderChange([](QHeaderView &, QStandardItemModel &) {});
    QTest::newRow("a longer caption") << HeaderChange([](QHeaderView &, QStandardItemModel &m) {
        m.setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("客户名称（全称，含分公司）")));
    });
    QTest::newRow("a caption of two lines") << HeaderChange([](QHeaderView &, QStandardItemModel &m) {
        m.setHorizontalHeaderItem(2, new QStandardItem(QStringLiteral("联系人\n（主要）")));
    });
    QTest::newRow("a larger font") << HeaderChange([](QHeaderView &h, QStandardItemModel &) {
        QFont f = h.font();
        f.setPointSize(f.pointSize() + 6);
        h.setFont(f);
    });
    QTest::newRow("the widest section hidden") << HeaderChange([](QHeaderView &h, QStandardItemModel &m) {
        m.setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("客户名称（全称，含分公司）")));
        h.sizeHint();
        h.setSectionHidden(1, true);
    });
    QTest::newRow("the sort indicator") << HeaderChange([](QHeaderView &h, QStandardItemModel &) {
        h.sizeHint();
        h.setSortIndicatorShown(true);
        h.setSortIndicator(0, Qt::AscendingOrder);
    });
    QTest::newRow("an icon") << HeaderChange([](QHeaderView &h, QStandardItemModel &m) {
        h.sizeHint();
        QPixmap pixmap(40, 40);
        pixmap.fill(Qt::red);
        m.horizontalHeaderItem(0)->setIcon(QIcon(pixmap));
    });
    QTest::newRow("a caption back to one measured") << HeaderChange([](QHeaderView &h, QStandardItemModel &m) {
        m.setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("客户名称（全称，含分公司）")));
        h.sizeHint();
        m.setHorizontalHeaderItem(1, new QStandardItem(kCaptions.at(1)));
    });
}

void TstListHeaderView::sizesAsQtMeasures()
{
    QFETCH(HeaderChange, change);
    QObject owner;
    QStandardItemModel *mine = captionModel(&owner, kCaptions);
    QStandardItemModel *qts = captionModel(&owner, kCaptions);
    ListHeaderView header(Qt::Horizontal);
    QHeaderView plain(Qt::Horizontal);
    header.setModel(mine);
    plain.setModel(qts);
    // Measured once before the change, so that a size kept from before would show.
    QCOMPARE(header.sizeHint(), plain.sizeHint());
    change(header, *mine);
    change(plain, *qts);
    QCOMPARE(header.sizeHint(), plain.sizeHint());
    for (int i = 0; i < kCaptions.size(); ++i)
        QCOMPARE(header.sectionSizeHint(i), plain.sectionSizeHint(i));
}

void TstListHeaderView::captionMeasuredOnce()
{
    CountingStyle style;
    QObject owner;
    QStandardItemModel *model = captionModel(&owner, kCaptions);
    ListHeaderView header(Qt::Horizontal);
    header.setStyle(&style);
    header.setModel(model);
    const QSize first = header.sizeHint();
    QCOMPARE(style.measures, int(kCaptions.size()));

    // The sections made anew with the same captions (a list's new page of rows), and one
    // caption changed: only the new caption is measured.
    model->setColumnCount(0);
    model->setColumnCount(int(kCaptions.size()));
    model->setHorizontalHeaderLabels(kCaptions);
    QCOMPARE(header.sizeHint(), first);
    QCOMPARE(style.measures, int(kCaptions.size()));
    model->setHorizontalHeaderItem(4, new QStandardItem(QStringLiteral("应收款余额（元）")));
    header.sizeHint();
    QCOMPARE(style.measures, int(kCaptions.size()) + 1);

    // Qt's own header measures every caption again.
    CountingStyle plainStyle;
    QHeaderView plain(Qt::Horizontal);
    plain.setStyle(&plainStyle);
    plain.setModel(model);
    plain.sizeHint();
    model->setColumnCount(0);
    model->setColumnCount(int(kCaptions.size()));
    model->setHorizontalHeaderLabels(kCaptions);
    plain.sizeHint();
    QCOMPARE(plainStyle.measures, 2 * int(kCaptions.size()));
}

QTEST_MAIN(TstListHeaderView)
#include "tst_listheaderview.moc"
