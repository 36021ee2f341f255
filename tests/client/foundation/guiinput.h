// Input as the window system delivers it, for widget tests: text typed key by key
// (Chinese characters arrive as key events carrying only their text), and a double click
// made of press, release, double click and release; a box clicked into, a line edit's text
// typed over, a tick box clicked on its indicator, a lookup box's text typed or pasted, an
// item of a drop-down box chosen; a button pressed by a mouse click or by its accelerator; an
// entry of a button's menu clicked.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace xh::test {

inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// An editable box clicked into, as an operator does before typing: the focus moves to it
// from where it was (whose leave rules run). The window must be the active one.
inline void clickInto(QComboBox *box)
{
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(box->hasFocus());
}

// A line edit's text replaced as an operator replaces it: the box clicked, its text selected
// (Ctrl+A) and the new one typed key by key; then the box left with Tab, unless leave is false.
inline void typeOver(QLineEdit *edit, const QString &text, bool leave = true)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    typeText(edit, text);
    if (leave)
        QTest::keyClick(edit, Qt::Key_Tab);
}

// A tick box clicked where a click ticks it: on its indicator (a box laid out wider than its
// caption takes a click on its blank part for none). The focus moves to it, as a click moves it.
inline void clickTickBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

// What an operator puts into an editable box that has the focus: its text selected (Ctrl+A),
// then the new one typed over it key by key or pasted from the clipboard whole (Ctrl+V).
inline void enterText(QComboBox *box, const QString &text, bool pasted)
{
    QLineEdit *edit = box->lineEdit();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(edit, text);
    }
}

// An item of a drop-down box that takes no typing chosen as an operator chooses it: the box
// clicked (its list drops down), the item reached with the arrow keys, Enter.
inline void chooseItem(QComboBox *box, const QString &item)
{
    const int index = box->findText(item);
    QVERIFY2(index >= 0, qPrintable(item));
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    for (int at = list->currentIndex().row(); at != index; at += at < index ? 1 : -1)
        QTest::keyClick(list, at < index ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentIndex(), index);
}

// How an operator sets a button off: a click of the mouse on it, or its accelerator (Alt and
// the underlined letter) typed where the focus is. The window must be the active one; under the
// client's own application object the accelerator moves the focus to the button first, as a
// click does.
enum class PressedBy { Mouse, Key };

inline void press(QAbstractButton *button, PressedBy by)
{
    if (by == PressedBy::Mouse) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    const QKeyCombination key = button->shortcut()[0];
    QWidget *at = QApplication::focusWidget();
    QTest::keyClick(at ? at : button->window(), key.key(), key.keyboardModifiers());
}

// An entry of the menu a button drops down chosen with the mouse: the button clicked, and in
// the menu that pops up (a menu the button runs holds the click until it closes) the entry
// clicked; what the entry opens runs meanwhile. Fails when no menu came up or the entry is
// not an enabled one of it.
inline void chooseFromMenu(QToolButton *button, const QString &entry)
{
    QString outcome;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        for (QAction *a : menu->actions())
            if (a->text() == entry && a->isVisible() && a->isEnabled()) {
                outcome = QStringLiteral("chosen");
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        outcome = QStringLiteral("no enabled entry %1").arg(entry);
        menu->close();
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY2(!outcome.isEmpty(), "no menu came up");
    QCOMPARE(outcome, QStringLiteral("chosen"));
}

// A text typed into a cell of a line grid and refused there, in the words refusal (the only box
// that Recorder boxes saw): the cell's editor keeps the text with the focus; a click on save
// refuses it again in the same words, the text still in the cell. Whether anything was sent is
// the caller's to check.
template <class Recorder>
void refusedInItsCellAndBySave(QWidget *grid, QAbstractButton *save, Recorder &boxes, const QString &typed, const QString &refusal)
{
    QCOMPARE(boxes.shown, QStringList{refusal});
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(cell && grid->isAncestorOf(cell));
    QCOMPARE(cell->text(), typed);
    boxes.shown.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(boxes.shown, QStringList{refusal});
    QCOMPARE(cell->text(), typed);
}

inline void doubleClick(QWidget *w, const QPoint &at)
{
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

} // namespace xh::test
