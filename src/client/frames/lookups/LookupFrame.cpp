/*
 * Puts a frame of looked-up rows under editable combo boxes, driven by event filters in place of
 * the combos' own popup. Arrow clicks, F4 and typing build a condition from the combo's
 * LookupSpec, and the derived frame loads its rows; takeCurrentRow and takeNamedRow bring a row's
 * id and name back to the combo and emit rowTaken. The id kept in bindings_ says whether the
 * combo's text stands for a record: typing zeroes it, taking a row sets it, and comboLeft reads it
 * when the focus goes. A combo must be attached before any of this works; one frame can serve
 * several, combo_ being the latest it showed under.
 */
#include "client/frames/lookups/LookupFrame.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ConditionBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace xh::client {

namespace {

// The property of a button that closes its window (MarkClosesWindow), and of a window that
// is closing (MarkWindowClosing).
constexpr char ClosesWindowProperty[] = "xhClosesWindow";
constexpr char WindowClosingProperty[] = "xhWindowClosing";

// The box goes with its window: the window closes or hides (Escape, a tab's close button), or
// the focus went to a button that closes it (退出). Leaving it so is no leaving.
bool boxGoesWithItsWindow(const QComboBox *combo)
{
    if (!combo->isVisible() || InClosingWindow(combo))
        return true;
    // Qt has already switched focusWidget() to the new widget when it delivers FocusOut, so this
    // is where the focus went, not where it came from.
    const QWidget *to = QApplication::focusWidget();
    return to && to != combo && to->property(ClosesWindowProperty).toBool();
}

// Joins the two as they stand, without brackets: "useflag=0" and "salesman=1" give "useflag=0 and
// salesman=1". An extra with an "or" at its top level must therefore bring its own brackets.
QString withExtra(const QString &condition, const QString &extra)
{
    if (extra.trimmed().isEmpty())
        return condition;
    return condition.isEmpty() ? extra : condition + QStringLiteral(" and ") + extra;
}

// The non-client types are in the list so that a press on a window's title bar or border dismisses
// the frame too.
bool isMouseButtonEvent(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// A combo that is not editable counts as arrow all over. For an editable one the style is asked,
// since the place and size of the arrow differ between styles.
bool onArrow(QComboBox *combo, const QPoint &pos)
{
    if (!combo->isEditable())
        return true;
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    return combo->style()->hitTestComplexControl(QStyle::CC_ComboBox, &opt, pos, combo) == QStyle::SC_ComboBoxArrow;
}

} // namespace

// With key areaid, id 7 and extra "salesman=1" the default base gives "useflag=0 and areaid=7 and
// salesman=1"; with id 0 the middle part drops out and the whole list is loaded.
QString LookupOpenCondition(const LookupSpec &spec, qint64 chosenId)
{
    QString c = spec.baseCondition;
    if (chosenId != 0 && !spec.keyColumn.isEmpty()) {
        const QString one = QStringLiteral("%1=%2").arg(spec.keyColumn).arg(chosenId);
        c = c.isEmpty() ? one : c + QStringLiteral(" and ") + one;
    }
    return withExtra(c, spec.extraCondition);
}

QString LookupSearchCondition(const LookupSpec &spec, const QString &typed)
{
    return withExtra(SearchCondition(spec.baseCondition, typed, spec.searchColumns), spec.extraCondition);
}

QString LookupOpeningOf(const LookupSpec &spec, qint64 chosenId)
{
    return spec.openCondition ? spec.openCondition(chosenId) : LookupOpenCondition(spec, chosenId);
}

QString LookupSearchOf(const LookupSpec &spec, const QString &typed)
{
    return spec.searchCondition ? spec.searchCondition(typed) : LookupSearchCondition(spec, typed);
}

// Watches every mouse button of the application while the frame shows.
class LookupFrame::Dismisser : public QObject {
public:
    explicit Dismisser(LookupFrame *frame) : QObject(frame), frame_(frame) {}

    // Returns false on every path: the press that hides the frame still reaches the widget under
    // the mouse.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Qt delivers a mouse event to the window object before the widget. That object is no
        // widget and lies outside the frame, so without this test a click on a row would hide the
        // frame first.
        if (!isMouseButtonEvent(e->type()) || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (w == frame_ || frame_->isAncestorOf(w))
            return false;
        // The focused combo handles its own presses in comboEvent. Hiding the frame here first
        // would make an arrow press find it hidden and open it again instead of closing it.
        QComboBox *combo = frame_->combo_;
        if (combo && (w == combo || combo->isAncestorOf(w)) && combo->hasFocus())
            return false;
        frame_->closeFrame();
        return false;
    }

private:
    LookupFrame *frame_;
};

LookupFrame::LookupFrame(QWidget *host, const QSize &designSize) : QFrame(host), dismisser_(new Dismisser(this))
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    // A click into the frame gives the focus to the first widget up the parents that takes
    // it by click; the frame is that widget, and passes it on to its combo (which has it),
    // so that the combo is never left by a click on the list.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    resize(designSize);
    hide();
}

LookupFrame::~LookupFrame()
{
    // A frame destroyed while it shows may not pass through hideEvent, so the application filter
    // is taken off here as well. The dismisser is a child object and still exists at this point.
    qApp->removeEventFilter(dismisser_);
    for (auto it = bindings_.begin(); it != bindings_.end(); ++it)
        if (it.key())
            it.key()->removeEventFilter(this);
}

void LookupFrame::attach(QComboBox *combo, const LookupSpec &spec)
{
    if (!combo)
        return;
    // Attaching a combo again just replaces its spec: the chosen id stays, and no second filter or
    // connection is made, which would run each search twice.
    if (!bindings_.contains(combo)) {
        combo->installEventFilter(this);
        if (QLineEdit *edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this, combo](const QString &text) { searchTyped(combo, text); });
        // When destroyed arrives the QComboBox part of the object is gone, so the pointer serves
        // as a key and for comparison, and no combo method may be called on it.
        connect(combo, &QObject::destroyed, this, [this, combo] {
            bindings_.remove(combo);
            if (focusProxy() == combo)
                setFocusProxy(nullptr);
        });
    }
    bindings_[combo].spec = spec;
}

void LookupFrame::detach(QComboBox *combo)
{
    // The binding goes first, and its absence ends the call for a combo that was not attached.
    // What follows undoes attach: the filter, the typing connection and the destroyed connection.
    if (!bindings_.remove(combo))
        return;
    combo->removeEventFilter(this);
    if (QLineEdit *edit = combo->lineEdit())
        disconnect(edit, nullptr, this, nullptr);
    disconnect(combo, nullptr, this, nullptr);
    if (combo_ == combo)
        closeFrame();
    if (focusProxy() == combo)
        setFocusProxy(nullptr);
}

LookupSpec LookupFrame::spec(QComboBox *combo) const
{
    return bindings_.value(combo).spec;
}

qint64 LookupFrame::chosenId(QComboBox *combo) const
{
    return bindings_.value(combo).chosenId;
}

// Emits no rowTaken. setEditText does not raise the line edit's textEdited, so searchTyped does
// not run and the id set here survives.
void LookupFrame::setChosen(QComboBox *combo, qint64 id, const QString &name)
{
    if (!bindings_.contains(combo))
        return;
    bindings_[combo].chosenId = id;
    combo->setEditText(name);
}

bool LookupFrame::isOpenFor(const QComboBox *combo) const
{
    return isVisible() && combo_ == combo;
}

void LookupFrame::placeUnder(QComboBox *combo)
{
    QWidget *host = parentWidget();
    // The frame overlaps the combo's edge by one pixel. A combo 24 high at y 250 puts it at 273;
    // if it is 200 high in a host of 300 it does not fit, and the place above, 250 + 1 - 200 = 51,
    // is used. At y 100 in the same host the place above would be -99, so it stays below.
    const QPoint below = host->mapFromGlobal(combo->mapToGlobal(QPoint(0, combo->height() - 1)));
    QPoint at = below;
    // Above the combo when the host has no room for it below and room above.
    if (below.y() + height() > host->height()) {
        const QPoint above = host->mapFromGlobal(combo->mapToGlobal(QPoint(0, 1 - height())));
        if (above.y() >= 0)
            at = above;
    }
    // With 300 pixels left to the host's right edge, a content width of 400 is cut to 300. The
    // combo's width plus one is the lower bound and wins even where the room is less.
    const int room = qMax(0, host->width() - at.x());
    setGeometry(at.x(), at.y(), qMax(combo->width() + 1, qMin(contentWidth(), room)), height());
    raise();
}

void LookupFrame::openWith(QComboBox *combo, const QString &condition)
{
    const LookupSpec spec = bindings_.value(combo).spec;
    showUnder(combo, [&] { loadFor(spec, condition); });
}

void LookupFrame::showUnder(QComboBox *combo, const std::function<void()> &load)
{
    if (combo_ != combo || !isVisible())
        placeUnder(combo);
    // Set before the load, so that currentCombo() already names this combo while the derived class
    // fills the frame.
    combo_ = combo;
    setFocusProxy(combo);
    load();
    // Placed again once loaded: the width follows what the frame holds.
    placeUnder(combo);
    show();
    raise();
}

void LookupFrame::dropDown(QComboBox *combo)
{
    if (!bindings_.contains(combo))
        return;
    if (isVisible()) {
        closeFrame();
        return;
    }
    const Binding &b = bindings_[combo];
    openWith(combo, LookupOpeningOf(b.spec, b.chosenId));
    // Drops the selection and puts the caret at the end, so that the next key adds to the text
    // instead of replacing it.
    if (QLineEdit *edit = combo->lineEdit())
        edit->end(false);
}

void LookupFrame::searchTyped(QComboBox *combo, const QString &text)
{
    if (!bindings_.contains(combo))
        return;
    Binding &b = bindings_[combo];
    // Even typing the same name again forgets the record; comboLeft can get it back by name when
    // the focus goes.
    b.chosenId = 0;
    openWith(combo, LookupSearchOf(b.spec, text));
}

bool LookupFrame::takeCurrentRow()
{
    QComboBox *combo = combo_;
    if (!combo || !bindings_.contains(combo))
        return false;
    const auto choice = currentChoice();
    // An empty list that moves on leaves the combo's text and id as they are and emits no
    // rowTaken. The focus is moved just when the combo still has it.
    if (!choice && bindings_[combo].spec.emptyMovesOn) {
        closeFrame();
        if (combo->hasFocus())
            moveOn(combo, bindings_[combo].spec.emptyFocus);
        return false;
    }
    if (!choice) {
        const QString missing = bindings_[combo].spec.missingText;
        // The message can take the focus from the combo. Without the flag that FocusOut would run
        // comboLeft, which hides the frame and may emit leftUnchosen in the middle of taking.
        taking_ = true;
        if (!missing.isEmpty())
            ShowInfo(missing);
        taking_ = false;
        combo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The order matters: the id and text are set and the frame is hidden before rowTaken, so a
    // handler finds the combo settled. The focus moves last, and not at all if a handler has
    // already moved it; the FocusOut then finds a nonzero id and comboLeft does nothing more.
    bindings_[combo].chosenId = choice->first;
    combo->setEditText(choice->second);
    closeFrame();
    emit rowTaken(combo, choice->first, choice->second);
    if (combo->hasFocus())
        moveOn(combo);
    return true;
}

QString LookupFrame::namedCondition(const LookupSpec &spec, const QString &name)
{
    // Built for id 0, so a record chosen earlier does not narrow the search to itself.
    return ConditionBuilder().andGrouped(LookupOpeningOf(spec, 0)).andClause(EqualsText(QStringLiteral("name"), name)).text();
}

LookupFrame::Named LookupFrame::takeNamedRow(QComboBox *combo)
{
    const auto binding = bindings_.constFind(combo);
    const QString text = combo->currentText();
    if (binding == bindings_.cend() || text.isEmpty())
        return Named::None;
    const LookupSpec spec = binding->spec;
    // loadNamed replaces the frame's rows, so a showing list is hidden first rather than changed
    // before the operator's eyes.
    if (isVisible())
        closeFrame();
    const int rows = loadNamed(spec, text);
    if (rows > 1)
        return Named::Several;
    const auto choice = currentChoice();
    // A row whose id is 0 or less counts as none, because 0 in a binding means that nothing is
    // chosen.
    if (rows < 1 || !choice || choice->first <= 0)
        return Named::None;
    bindings_[combo].chosenId = choice->first;
    combo->setEditText(choice->second);
    emit rowTaken(combo, choice->first, choice->second);
    return Named::One;
}

void LookupFrame::openOnNamed(QComboBox *combo)
{
    if (!bindings_.contains(combo))
        return;
    // The focus first: the frame hides when its combo loses it.
    if (!combo->hasFocus())
        combo->setFocus(Qt::OtherFocusReason);
    const LookupSpec spec = bindings_.value(combo).spec;
    const QString text = combo->currentText();
    showUnder(combo, [&] { loadNamed(spec, text); });
}

void LookupFrame::closeFrame()
{
    // combo_ is kept, so currentCombo() still answers after hiding; isOpenFor therefore checks
    // visibility as well.
    hide();
}

void LookupFrame::showEvent(QShowEvent *e)
{
    QFrame::showEvent(e);
    // The filter sees every event of the application, so it is installed just for the time the
    // frame shows; hideEvent takes it off.
    qApp->installEventFilter(dismisser_);
}

void LookupFrame::hideEvent(QHideEvent *e)
{
    qApp->removeEventFilter(dismisser_);
    QFrame::hideEvent(e);
}

bool LookupFrame::eventFilter(QObject *o, QEvent *e)
{
    if (auto *combo = qobject_cast<QComboBox *>(o); combo && bindings_.contains(combo))
        return comboEvent(combo, e);
    return QFrame::eventFilter(o, e);
}

bool LookupFrame::comboEvent(QComboBox *combo, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *me = static_cast<QMouseEvent *>(e);
        // The press is swallowed, which keeps the combo's own popup from opening. The second press
        // of a quick pair arrives as a double click and must toggle the frame like the first.
        if (me->button() == Qt::LeftButton && onArrow(combo, me->position().toPoint())) {
            if (!combo->hasFocus())
                combo->setFocus(Qt::MouseFocusReason);
            dropDown(combo);
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(e);
        const bool alt = ke->modifiers() & Qt::AltModifier;
        const bool open = isOpenFor(combo);
        switch (ke->key()) {
        case Qt::Key_F4:
            dropDown(combo);
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            if (alt) {
                dropDown(combo);
                return true;
            }
            if (!open)
                return false;
            moveCursorBy(ke->key() == Qt::Key_Down ? 1 : -1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is consumed in both cases, so it does not travel on to a dialog and press its
            // default button.
            if (open)
                takeCurrentRow();
            else
                moveOn(combo);
            return true;
        case Qt::Key_Escape:
            // With the frame hidden Escape is passed on, so that a dialog can still be closed by
            // it; the first Escape on an open list closes just the list.
            if (!open)
                return false;
            closeFrame();
            return true;
        default:
            return false;
        }
    }
    case QEvent::FocusOut: {
        // Switching to another window or opening a popup such as the context menu takes the focus
        // for a while. Neither counts as leaving, so a half-typed name is not looked up then.
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        if (!taking_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !boxGoesWithItsWindow(combo))
            comboLeft(combo);
        return false;
    }
    default:
        return false;
    }
}

void LookupFrame::comboLeft(QComboBox *combo)
{
    if (combo_ == combo)
        closeFrame();
    const QString text = combo->currentText();
    if (bindings_.value(combo).chosenId != 0 || text.isEmpty())
        return;
    // A name one row has is taken; the text stays as typed in every other case, for the host's
    // save to take or refuse.
    if (takeNamedRow(combo) == Named::None)
        emit leftUnchosen(combo, text);
}

void LookupFrame::moveOn(QComboBox *combo, QWidget *to)
{
    const auto binding = bindings_.constFind(combo);
    // Visibility is asked relative to the window, so a field on a hidden page is passed over,
    // while one in a window not yet shown still qualifies.
    const auto takes = [](const QWidget *w) { return w && w->isEnabled() && w->isVisibleTo(w->window()); };
    QWidget *next = to ? to : binding != bindings_.cend() ? binding->spec.nextFocus.data() : nullptr;
    // The second choice stands in for nextFocus alone. A widget given in the call that cannot take
    // the focus leads straight to the next field by Tab.
    if (!to && !takes(next) && binding != bindings_.cend())
        next = binding->spec.nextFocusOtherwise.data();
    if (takes(next))
        next->setFocus(Qt::OtherFocusReason);
    else
        FocusNextField(combo);
}

void MarkClosesWindow(QWidget *button)
{
    button->setProperty(ClosesWindowProperty, true);
}

void MarkWindowClosing(QWidget *window, bool closing)
{
    window->setProperty(WindowClosingProperty, closing);
}

bool InClosingWindow(const QWidget *w)
{
    // Starts with the widget itself and climbs its parents, so a mark on any of them counts; null
    // gives false.
    for (; w; w = w->parentWidget())
        if (w->property(WindowClosingProperty).toBool())
            return true;
    return false;
}

void FocusNextField(QWidget *from)
{
    QWidget *window = from->window();
    // The focus chain is a ring: coming back to the start means that no field qualified, and the
    // focus stays where it is.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (from->isAncestorOf(w) || w->window() != window)
            continue;
        // A widget with a focus proxy is skipped because it would hand the focus on to another
        // widget, perhaps the one being left.
        if (!w->isEnabled() || !w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

} // namespace xh::client
