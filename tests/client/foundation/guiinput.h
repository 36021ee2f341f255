// Input as the window system delivers it, for widget tests: text typed key by key
// (Chinese characters arrive as key events carrying only their text), and a double click
// made of press, release, double click and release; a lookup box's text typed or pasted; a
// button pressed by a mouse click or by its accelerator.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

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

// What an operator puts into an editable box: its text cleared, then the new one typed key
// by key or pasted from the clipboard whole.
inline void enterText(QComboBox *box, const QString &text, bool pasted)
{
    box->clearEditText();
    if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        box->lineEdit()->paste();
    } else {
        typeText(box->lineEdit(), text);
    }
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

inline void doubleClick(QWidget *w, const QPoint &at)
{
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

} // namespace xh::test
