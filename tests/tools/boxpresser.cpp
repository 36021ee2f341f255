#include "boxpresser.h"
#include "modal.h"

#include "client/foundation/helpers/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace xh::test {

namespace {

AnsweredBy answeredBy = AnsweredBy::Key;
int patienceMs = 10'000;
int answered = 0;
int unanswered = 0;

bool offscreen()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The box as a person sees it: shown, the active window and the active modal one, the focus in
// it; under a window manager, its active window too.
bool shownAndActive(QMessageBox &box)
{
    const QWidget *focus = QApplication::focusWidget();
    return box.isVisible() && QApplication::activeModalWidget() == &box && QApplication::activeWindow() == &box && focus
        && (focus == &box || box.isAncestorOf(focus)) && activeForTheWindowManager(box);
}

// What is in the way of a box: the active modal widget, the active window, the focus.
QString whereTheFocusIs(QMessageBox &box)
{
    const auto name = [&box](const QWidget *w) {
        if (!w)
            return QStringLiteral("none");
        if (w == &box)
            return QStringLiteral("the box");
        return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle());
    };
    return QStringLiteral("shown %1, the active modal widget %2, the active window %3, the focus in %4")
        .arg(box.isVisible() ? QStringLiteral("yes") : QStringLiteral("no"), name(QApplication::activeModalWidget()),
             name(QApplication::activeWindow()), name(QApplication::focusWidget()));
}

void fail(QMessageBox &box, const QString &why)
{
    ++unanswered;
    QTest::qFail(qPrintable(QStringLiteral("the box \"%1\" %2").arg(box.text(), why)), __FILE__, __LINE__);
}

// The button Escape presses on a box: its Cancel, its only button, the only one that rejects,
// else its only No (a Yes/No box's No).
QAbstractButton *escapedBy(QMessageBox &box)
{
    if (QAbstractButton *b = box.escapeButton())
        return b;
    if (QAbstractButton *b = box.button(QMessageBox::Cancel))
        return b;
    const QList<QAbstractButton *> buttons = box.buttons();
    if (buttons.size() == 1)
        return buttons.constFirst();
    for (const QMessageBox::ButtonRole role : {QMessageBox::RejectRole, QMessageBox::NoRole}) {
        QList<QAbstractButton *> of;
        for (QAbstractButton *b : buttons)
            if (box.buttonRole(b) == role)
                of << b;
        if (of.size() == 1)
            return of.constFirst();
    }
    return nullptr;
}

// The button pressed with the keys a person presses: Return for the default button (where the
// focus is on it), Escape for the one Escape presses, else the button's own key; with neither,
// Tab to it and Space.
void pressByKey(QMessageBox &box, QAbstractButton *button)
{
    QWidget *focus = QApplication::focusWidget();
    if (button == box.defaultButton() && focus == button) {
        QTest::keyClick(focus, Qt::Key_Return);
        return;
    }
    if (button == escapedBy(box)) {
        QTest::keyClick(focus, Qt::Key_Escape);
        return;
    }
    if (const QKeySequence key = button->shortcut(); !key.isEmpty()) {
        QTest::keyClick(focus, key[0].key());
        return;
    }
    for (int tabs = 0; QApplication::focusWidget() != button && tabs < box.buttons().size() + 2; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == button)
        QTest::keyClick(button, Qt::Key_Space);
}

// Once the box has gone, the window it was over is the active one again: a window manager
// hands the activation back so (openbox gives it to the window the box was over), the offscreen
// platform has none to do it (tst_modalfocus shows both); there it is done here, as the box goes,
// and for the box itself when a window over it went.
void giveTheWindowBack(const QPointer<QWidget> &under)
{
    if (!offscreen())
        return;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return;
    // A modal window still shown (a box the gone one came over) is on top: it gets it.
    QWidget *next = QApplication::activeModalWidget();
    if (!next || !next->isVisible())
        next = under;
    if (next && next->isVisible())
        QApplication::setActiveWindow(next);
}

// Asks for the answer once the box is shown and active, and presses it on the box.
void pressTheAnswer(QMessageBox &box, const std::function<QAbstractButton *()> &answer)
{
    box.setProperty(AnsweredBoxProperty, true); // no watch of a test's (modal.h) takes it
    const QPointer<QWidget> under = QApplication::activeWindow();
    QObject::connect(&box, &QDialog::finished, qApp, [under] { giveTheWindowBack(under); });
    auto *poll = new QTimer(&box); // goes with the box
    poll->setInterval(1);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    const int patience = patienceMs;
    const AnsweredBy by = answeredBy;
    QPointer<QMessageBox> alive(&box);
    QObject::connect(poll, &QTimer::timeout, &box, [alive, poll, waited, patience, by, answer] {
        QMessageBox &b = *alive;
        // A window that came over the box and went (a sign-in the box's wait let in) leaves no
        // window active offscreen, where a window manager activates the one on top: the box.
        if (offscreen() && b.isVisible() && QApplication::activeModalWidget() == &b && !QApplication::activeWindow())
            b.activateWindow();
        if (!shownAndActive(b)) {
            if (waited->elapsed() < patience)
                return;
            poll->stop();
            fail(b, QStringLiteral("was not shown as the active window with the focus within %1 ms (%2): left unanswered")
                        .arg(patience)
                        .arg(whereTheFocusIs(b)));
            b.reject();
            return;
        }
        poll->stop();
        QAbstractButton *button = answer();
        if (!button) {
            fail(b, QStringLiteral("got no answer while shown"));
            b.reject();
            return;
        }
        QPointer<QAbstractButton> pressed(button);
        QObject::connect(&b, &QMessageBox::finished, &b, [alive, pressed] {
            if (alive && alive->clickedButton() == pressed.data())
                ++answered;
            else if (alive)
                fail(*alive, QStringLiteral("closed by another button than the one pressed"));
        });
        if (by == AnsweredBy::Click)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            pressByKey(b, button);
    });
    poll->start();
}

// Installed as the program starts: every test program of the client's code links this file.
[[maybe_unused]] const bool installed = [] {
    xh::client::setDialogPresser(pressTheAnswer);
    return true;
}();

} // namespace

AnswerBoxesBy::AnswerBoxesBy(AnsweredBy by) : previous_(answeredBy)
{
    answeredBy = by;
}

AnswerBoxesBy::~AnswerBoxesBy()
{
    answeredBy = previous_;
}

BoxPatience::BoxPatience(int ms) : previous_(patienceMs)
{
    patienceMs = ms;
}

BoxPatience::~BoxPatience()
{
    patienceMs = previous_;
}

bool activeForTheWindowManager(const QWidget &window)
{
    if (offscreen())
        return true;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t *c = x11->connection();
    static xcb_atom_t activeAtom = [c] {
        const QByteArray name("_NET_ACTIVE_WINDOW");
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr);
        const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return atom;
    }();
    if (activeAtom == XCB_ATOM_NONE)
        return true;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, xcb_get_property(c, 0, root, activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    if (!r)
        return true;
    const bool kept = r->type != XCB_ATOM_NONE;
    const bool isTheBox = kept && xcb_get_property_value_length(r) >= int(sizeof(xcb_window_t))
        && *static_cast<const xcb_window_t *>(xcb_get_property_value(r)) == xcb_window_t(window.winId());
    free(r);
    return !kept || isTheBox;
}

int BoxesAnswered()
{
    return answered;
}

int BoxesUnanswered()
{
    return unanswered;
}

} // namespace xh::test
