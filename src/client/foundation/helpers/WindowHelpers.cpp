/*
 * Tab titles tie much of this together: a caption goes through NavTabTitle, and the result is
 * compared with the sub-window titles in the main window's area to select or close a tab. That
 * area is the one piece of shared state, held as a weak pointer and replaced by a search of the
 * top-level windows when unset. FocusField brings a field into view by working from the outermost
 * container inwards before it gives the focus. The rest builds or adjusts controls and places
 * windows; the controls made without a parent belong to whoever puts them in a layout.
 */
#include "client/foundation/helpers/WindowHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {
// The QPointer turns null by itself when the area is destroyed, so NavTabArea falls back to its
// search instead of returning a dangling pointer.
QPointer<QMdiArea> &registeredArea()
{
    static QPointer<QMdiArea> area;
    return area;
}
} // namespace

QString NavTabTitle(const QString &caption)
{
    // The blanks count in the comparison made by SelectOrCloseNavTab, so a sub-window titled with
    // the bare caption is not found.
    return caption == NavigatorCaption ? caption : caption + QStringLiteral("      ");
}

void SetNavTabArea(QMdiArea *area)
{
    registeredArea() = area;
}

QMdiArea *NavTabArea()
{
    if (registeredArea())
        return registeredArea();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *area = qobject_cast<QMdiArea *>(w))
            return area;
        if (auto *area = w->findChild<QMdiArea *>())
            return area;
    }
    return nullptr;
}

void SelectOrCloseNavTab(int selectFlag, const QString &caption)
{
    if (QMdiArea *area = NavTabArea())
        SelectOrCloseNavTab(area, selectFlag, caption);
}

void SelectOrCloseNavTab(QMdiArea *area, int selectFlag, const QString &caption)
{
    if (!area)
        return;
    const QString title = NavTabTitle(caption);
    // Creation order keeps the choice stable when two tabs have the same title: the older one is
    // taken, whichever was used last.
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->windowTitle() != title)
            continue;
        if (selectFlag == 1) {
            area->setActiveSubWindow(sub);
        } else {
            // removeSubWindow only detaches the sub-window, so it has to be hidden and freed here.
            // The child gets no close event on this path. deleteLater lets a slot of the child
            // itself ask for the closing, since the object lives until control is back in the
            // event loop.
            area->removeSubWindow(sub);
            sub->hide();
            sub->deleteLater();
        }
        return;
    }
}

void FocusField(QWidget *field)
{
    if (!field)
        return;
    // The chain runs from the field up to, but not including, its top-level window. Prepending
    // turns it round, so a page is switched only after the containers around it.
    QList<QWidget *> outward;
    for (QWidget *w = field; w && !w->isWindow(); w = w->parentWidget())
        outward.prepend(w);
    for (QWidget *w : std::as_const(outward)) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            if (QMdiArea *area = sub->mdiArea(); area && area->activeSubWindow() != sub)
                area->setActiveSubWindow(sub);
            continue;
        }
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (!stack)
            continue;
        // A tab widget's pages lie on its stack; its tab bar follows the tab widget only.
        if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()); tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
    // Scrolling waits until all the pages are switched, so it works on what is finally showing.
    for (QWidget *w : std::as_const(outward))
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            scroll->ensureWidgetVisible(field);
    // Its window asked to the front when it is not the active one (a message box over it has
    // just gone, and the window manager has not yet given it back), unless a modal window
    // stands over it.
    QWidget *window = field->window();
    if (window->isVisible() && !window->isActiveWindow()
        && (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == window))
        window->activateWindow();
    // In a window that is not yet active this records the focus widget, which gets the keyboard
    // once the window is activated.
    field->setFocus(Qt::OtherFocusReason);
}

void PopupMenuBelow(QWidget *control, QMenu *menu)
{
    // popup returns at once, unlike exec, so the menu must outlive this call.
    menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

void LimitTypedText(QPlainTextEdit *edit, int maxLength)
{
    // The signal comes after the change, so the excess is cut from the end of what was just put
    // in. With a limit of 10, pasting 5 characters at position 3 into a text of 8 gives 13: over
    // is 3, cut is 3, and positions 5 to 8 go. That removal signals again, finds the text within
    // the limit and returns.
    QObject::connect(edit->document(), &QTextDocument::contentsChange, edit, [edit, maxLength](int position, int, int added) {
        // The document counts one character more than its text (the last paragraph's end).
        const int over = edit->document()->characterCount() - 1 - maxLength;
        if (over <= 0 || added <= 0)
            return;
        // A text already too long loses no more than the new input: at 12 characters with a limit
        // of 10, typing one makes over 3 but cut 1.
        const int cut = qMin(over, added);
        QTextCursor c(edit->document());
        c.setPosition(position + added - cut);
        c.setPosition(position + added, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    });
}

void CenterOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is centred, title bar included, because move places a window by its frame's
    // corner.
    QRect r = window->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    window->move(r.topLeft());
}

void SetPanelCheckBoxes(QWidget *panel, bool checked)
{
    for (QCheckBox *box : panel->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly))
        box->setChecked(checked);
}

void FlattenDatePickers(QWidget *form)
{
    // The search by base class also finds QDateEdit and QTimeEdit.
    for (QDateTimeEdit *picker : form->findChildren<QDateTimeEdit *>()) {
        picker->setFrame(false);
        picker->update();
    }
}

QLineEdit *NamedLineEdit(const char *name, int maxLength, bool readOnly)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    // At 0 the box keeps Qt's own default limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QComboBox *NamedComboBox(const char *name, bool editable)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    return c;
}

QCheckBox *NamedCheckBox(const char *name, const QString &text)
{
    auto *b = new QCheckBox(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel *FieldCaption(const QString &text, bool required)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (required)
        PaintTextRed(l);
    return l;
}

QLabel *BoldLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

void PaintTextRed(QWidget *widget)
{
    QPalette p = widget->palette();
    // Without a colour group the colour is set for all of them, so a disabled widget's text is red
    // too.
    p.setColor(QPalette::WindowText, Qt::red);
    widget->setPalette(p);
}

QToolButton *TextToolButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

QVBoxLayout *LayOutOneLineDialog(QWidget *dialog, QWidget *label, QWidget *box, QWidget *okButton, QWidget *closeButton)
{
    auto *line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(box);
    // The dialog must not have a layout yet. Once installed, this one makes the dialog the parent
    // of the widgets added through it.
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(line);
    layout->addLayout(RightAlignedButtons({okButton, closeButton}));
    return layout;
}

QPushButton *DialogButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout *RightAlignedButtons(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

QPoint NoticePopupPlace(const QRect &available)
{
    // An area at 0,0 of 1920 by 1040 gives 1618,822. One only 300 wide would give -2, which is
    // raised to its left edge. Position plus size is used because QRect::right() is one less than
    // that.
    return {std::max(available.left(), available.x() + available.width() - 302), std::max(available.top(), available.y() + available.height() - 218)};
}

} // namespace xh::client
