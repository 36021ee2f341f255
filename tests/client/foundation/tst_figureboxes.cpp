// A figure box as its user meets it: typed into, then left by Tab, by a click on another box or
// on a check box (a refused text said at once in the box's caption, the text kept, the focus back
// in the box, on its tab), or by a click on a button that acts (nothing said: the button
// decides); an emptied box shows its blank text, a grouped figure its plain form; and the check
// a save runs over every box of a window, in the order the focus walks them.
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace xh::client;

namespace {

struct FigureWindow {
    QWidget window;
    QTabWidget *tabs = new QTabWidget(&window);
    QWidget *first = new QWidget, *second = new QWidget;
    QLineEdit *fee = new QLineEdit(first);       // 送货费用: an amount, blank "0"
    QLineEdit *days = new QLineEdit(first);      // 信用天数: a whole number, field words
    QLineEdit *plain = new QLineEdit(first);     // a text box
    QCheckBox *print = new QCheckBox(QStringLiteral("打印单据"), first);
    QLineEdit *ratio = new QLineEdit(second);    // 调价比率 on the second tab: signed, two places
    QPushButton *save = new QPushButton(QStringLiteral("保存"), &window);
    QStringList shown;
    ScopedDialogAnswerer answers{DialogAnswerer([this](const DialogRequest &r) {
        shown << r.text;
        return true;
    })};

    FigureWindow()
    {
        auto *v1 = new QVBoxLayout(first);
        for (QWidget *w : {static_cast<QWidget *>(fee), static_cast<QWidget *>(days), static_cast<QWidget *>(plain),
                           static_cast<QWidget *>(print)})
            v1->addWidget(w);
        (new QVBoxLayout(second))->addWidget(ratio);
        tabs->addTab(first, QStringLiteral("一"));
        tabs->addTab(second, QStringLiteral("二"));
        auto *v = new QVBoxLayout(&window);
        v->addWidget(tabs);
        v->addWidget(save);
        MakeFigureBox(fee, QStringLiteral("送货费用"), FigureRule::amount(), QStringLiteral("0"));
        MakeFigureBox(days, QStringLiteral("信用天数"), FigureRule{}.whole().inWords(FigureWords::Field));
        MakeFigureBox(ratio, QStringLiteral("调价比率"), FigureRule::number().signedFigures().keeping(2));
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the window did not become active");
    }
};

void typeOver(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::keyClick(box, char(c.unicode()));
}

} // namespace

class TstFigureBoxes : public QObject {
    Q_OBJECT

private slots:
    void leavingABox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");    // the box's text once left
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("0.1") << "0.1" << "0.1" << "";
        QTest::newRow("2.675") << "2.675" << "2.675" << "";
        QTest::newRow("1,000") << "1,000" << "1000" << "";
        QTest::newRow("emptied") << "" << "0" << "";
        QTest::newRow("99999999999") << "99999999999" << "99999999999" << "";
        QTest::newRow("1,5") << "1,5" << "1,5" << "送货费用不是有效的金额，请重新输入！";
        QTest::newRow("-5") << "-5" << "-5" << "送货费用不能小于0，请重新输入！";
        QTest::newRow("95%") << "95%" << "95%" << "送货费用不是有效的金额，请重新输入！";
        QTest::newRow("1e3") << "1e3" << "1e3" << "送货费用不是有效的金额，请重新输入！";
        QTest::newRow("1.23456") << "1.23456" << "1.23456" << "送货费用最多保留4位小数，请重新输入！";
        QTest::newRow("100000000000") << "100000000000" << "100000000000" << "送货费用超出范围（须小于100000000000），请重新输入！";
    }
    void leavingABox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        for (const QString &how : {QStringLiteral("Tab"), QStringLiteral("a box"), QStringLiteral("a check box"), QStringLiteral("保存")}) {
            FigureWindow w;
            typeOver(w.fee, typed);
            if (how == QLatin1String("Tab"))
                QTest::keyClick(w.fee, Qt::Key_Tab);
            else if (how == QLatin1String("a box"))
                QTest::mouseClick(w.plain, Qt::LeftButton);
            else if (how == QLatin1String("a check box"))
                QTest::mouseClick(w.print, Qt::LeftButton);
            else
                QTest::mouseClick(w.save, Qt::LeftButton);
            QCOMPARE(w.fee->text(), kept);
            if (refusal.isEmpty() || how == QStringLiteral("保存")) {
                QVERIFY2(w.shown.isEmpty(), qPrintable(how));
                QVERIFY2(QApplication::focusWidget() != w.fee, qPrintable(how));
            } else {
                QVERIFY2(w.shown == QStringList{refusal}, qPrintable(how + QLatin1Char(' ') + w.shown.join(QLatin1Char('|'))));
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.fee));
            }
            // What a save reads: the figure, or the same refusal where the box is.
            const bool holds = FigureBoxesHoldFigures(&w.window);
            QCOMPARE(holds, refusal.isEmpty());
            if (!holds) {
                QCOMPARE(w.shown.last(), refusal);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.fee));
            } else {
                QCOMPARE(FigureValue(w.fee)->toString(), kept);
            }
        }
    }

    // The rule of each box decides: a whole number in a field's words, a signed ratio kept at two
    // places (rounded as typed); the save's check goes box by box in the focus's order and takes
    // the operator to the tab of the first refused.
    void eachBoxReadsByItsRule()
    {
        FigureWindow w;
        typeOver(w.days, QStringLiteral("2.5"));
        QTest::keyClick(w.days, Qt::Key_Tab);
        QCOMPARE(w.shown, QStringList{QStringLiteral("信用天数必须是不小于0的整数！")});
        typeOver(w.days, QStringLiteral("45"));
        w.tabs->setCurrentIndex(1);
        typeOver(w.ratio, QStringLiteral("-2.675"));
        QCOMPARE(FigureValue(w.ratio)->toString(), QStringLiteral("-2.68"));
        typeOver(w.ratio, QStringLiteral("95%"));
        w.tabs->setCurrentIndex(0);
        typeOver(w.fee, QStringLiteral("-5"));
        w.shown.clear();
        QVERIFY(!FigureBoxesHoldFigures(&w.window));
        QCOMPARE(w.shown, QStringList{QStringLiteral("送货费用不能小于0，请重新输入！")});
        typeOver(w.fee, QStringLiteral("5"));
        QVERIFY(!FigureBoxesHoldFigures(&w.window));
        QCOMPARE(w.shown.last(), QStringLiteral("调价比率不是有效的数字，请重新输入！"));
        QCOMPARE(w.tabs->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.ratio));
        QCOMPARE(w.ratio->text(), QStringLiteral("95%"));
        QVERIFY(IsFigureBox(w.ratio) && !IsFigureBox(w.plain));
        QCOMPARE(FigureCaptionOf(w.ratio), QStringLiteral("调价比率"));
    }
};

QTEST_MAIN(TstFigureBoxes)
#include "tst_figureboxes.moc"
