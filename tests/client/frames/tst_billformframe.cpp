// The bill form frame offscreen: the layout rule at several widths (columns, spans, labels,
// the button beside its field, the print style box), the minimum size, Tab hiding an open
// lookup list, the tab order of the declared fields, and Escape closing the window.
#include "client/frames/bill/BillFormFrame.h"

#include "client/frames/lookups/Aa_two_select1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace xh::client;

namespace {

// A form of four header columns, a field across two, a title strip field, an amount and a
// button beside the first field.
class FrameTestForm : public BillFormFrame {
public:
    FrameTestForm() : BillFormFrame(QStringLiteral("测试单据"))
    {
        for (int c = 1; c <= 4; ++c)
            row1 << put(QStringLiteral("R1C%1").arg(c), QStringLiteral("字段%1：").arg(c), Area::Header, 1, c, 1);
        wide = put(QStringLiteral("Wide"), QStringLiteral("联系地址："), Area::Header, 2, 1, 2);
        right = put(QStringLiteral("Right"), QStringLiteral("结算方式："), Area::Header, 2, 4, 1);
        strip = put(QStringLiteral("Strip"), QStringLiteral("开单人："), Area::TitleStrip, 0, 4, 1);
        money = put(QStringLiteral("Money"), QStringLiteral("项目金额："), Area::Money, 1, 1, 1);
        button = new QToolButton;
        button->setText(QStringLiteral("..."));
        attachButton(row1[0], button);
    }
    QLineEdit *put(const QString &name, const QString &caption, Area area, int row, int column, int span)
    {
        auto *e = new QLineEdit;
        e->setObjectName(name);
        Placement at;
        at.area = area;
        at.row = row;
        at.column = column;
        at.span = span;
        addField(caption, e, at);
        return e;
    }
    QLabel *labelOf(QWidget *field) const { return findChild<QLabel *>(QStringLiteral("Label_") + field->objectName()); }

    QList<QLineEdit *> row1;
    QLineEdit *wide, *right, *strip, *money;
    QToolButton *button;
};

} // namespace

class TstBillFormFrame : public QObject {
    Q_OBJECT

private slots:
    void fieldsFollowTheLayoutRule_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("w");
        QTest::addColumn<QList<int>>("lefts");
        // Header width = window width - 16; W = (header width - 388) div 4.
        QTest::newRow("designed 845") << 845 << 110 << QList<int>{72, 284, 496, 708};
        QTest::newRow("1000, truncated") << 1000 << 149 << QList<int>{72, 323, 574, 825};
        QTest::newRow("1245") << 1245 << 210 << QList<int>{72, 384, 696, 1008};
    }
    void fieldsFollowTheLayoutRule()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, w);
        QFETCH(QList<int>, lefts);
        FrameTestForm form;
        form.resize(windowWidth, 600);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.Panel6->width(), windowWidth - 16);
        QCOMPARE(form.columnWidth(), w);
        for (int c = 0; c < 4; ++c) {
            QLineEdit *f = form.row1[c];
            QCOMPARE(f->x(), lefts[c]);
            QCOMPARE(f->width(), w);
            // The label ends 2 px left of its field, on its row.
            QLabel *label = form.labelOf(f);
            QVERIFY(label);
            QCOMPARE(label->geometry().right() + 1, f->x() - 2);
            QCOMPARE(label->text(), QStringLiteral("字段%1：").arg(c + 1));
        }
        QCOMPARE(form.wide->x(), lefts[0]);
        QCOMPARE(form.wide->width(), 2 * w + 102);
        QCOMPARE(form.right->x(), lefts[3]);
        QVERIFY(form.wide->y() > form.row1[0]->y());
        QCOMPARE(form.wide->y(), form.right->y());
        QCOMPARE(form.strip->x(), lefts[3]);
        QCOMPARE(form.money->x(), lefts[0]);
        QCOMPARE(form.money->width(), w);
        // The button stands 1 px right of its field; the print style box is W wide.
        QCOMPARE(form.button->x(), form.row1[0]->geometry().right() + 2);
        QCOMPARE(form.BoxPrintStyle->width(), w);
        QCOMPARE(form.LB_Title1->text(), QStringLiteral("测试单据"));
    }

    void aSmallerWindowSnapsBack_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("got");
        QTest::newRow("both smaller") << QSize(600, 400) << QSize(845, 520);
        QTest::newRow("narrower") << QSize(844, 700) << QSize(845, 700);
        QTest::newRow("lower") << QSize(900, 519) << QSize(900, 520);
        QTest::newRow("larger stays") << QSize(1100, 640) << QSize(1100, 640);
    }
    void aSmallerWindowSnapsBack()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, got);
        FrameTestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.resize(asked);
        QApplication::processEvents();
        QCOMPARE(form.size(), got);
        QCOMPARE(form.columnWidth(), (got.width() - 16 - 388) / 4);
        QCOMPARE(form.row1[1]->x(), 72 + form.columnWidth() + 102);
    }

    void tabHidesAnOpenLookupAndFollowsTheRows()
    {
        FrameTestForm form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.row1[0]->setFocus();
        form.twoColumnLookup()->show();
        QTest::keyClick(form.row1[0], Qt::Key_Tab);
        QVERIFY(!form.twoColumnLookup()->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.row1[1]);
        // Row 1 left to right, then row 2.
        QTest::keyClick(form.row1[1], Qt::Key_Tab);
        QTest::keyClick(form.row1[2], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.row1[3]);
        QTest::keyClick(form.row1[3], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.wide);
    }

    void escapeClosesTheWindow()
    {
        FrameTestForm form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.row1[2]->setFocus();
        QTest::keyClick(form.row1[2], Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(TstBillFormFrame)
#include "tst_billformframe.moc"
