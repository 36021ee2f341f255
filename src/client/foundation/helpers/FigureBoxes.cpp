/*
 * Turns plain line edits into boxes for typed figures, checked when the user leaves them and again
 * on demand for a whole form. MakeFigureBox attaches a keeper object as a child of the box; the
 * other functions find it through keeperOf, so a box without one counts as an ordinary edit. Both
 * checks first tidy the text with LeftFigureText, then show a refusal through RefuseAt, and share
 * the refusingAtBox flag so that one refusal does not set off another.
 */
#include "client/foundation/helpers/FigureBoxes.h"

#include "client/foundation/helpers/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>

namespace xh::client {

namespace {

// What a figure box is: its caption, rule and blank text, and its exit rule. A child of the
// box, so it lives and dies with it.
class FigureBoxKeeper : public QObject {
public:
    FigureBoxKeeper(QLineEdit *box, std::function<QString()> caption, FigureRule rule, QString blankText)
        : QObject(box), box_(box), caption(std::move(caption)), rule(rule), blankText(std::move(blankText))
    {
        // keeperOf finds the keeper by this name. The class has no Q_OBJECT, so findChild cannot
        // tell it from other QObject children by type: no other direct child of the box may bear
        // the name.
        setObjectName(QStringLiteral("FigureBoxKeeper"));
        box->installEventFilter(this);
    }

    QLineEdit *box_;
    std::function<QString()> caption;
    FigureRule rule;
    QString blankText;
    QPointer<QWidget> chooser;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event is only observed and still goes on to the box, which needs it for its own
        // focus handling.
        if (watched == box_ && event->type() == QEvent::FocusOut)
            left(static_cast<QFocusEvent *>(event)->reason());
        return QObject::eventFilter(watched, event);
    }

private:
    void left(Qt::FocusReason reason);
};

bool refusingAtBox = false; // a refusal taking the focus back: the boxes it passes are not left

FigureBoxKeeper *keeperOf(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    return widget->findChild<FigureBoxKeeper *>(QStringLiteral("FigureBoxKeeper"), Qt::FindDirectChildrenOnly);
}

void FigureBoxKeeper::left(Qt::FocusReason reason)
{
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || refusingAtBox)
        return;
    if (box_->isReadOnly() || !box_->isEnabled())
        return;
    // The text is tidied wherever the focus goes; the returns below only decide whether a refusal
    // may be shown.
    const QString kept = LeftFigureText(box_->text(), rule, blankText);
    if (kept != box_->text())
        box_->setText(kept);
    QWidget *next = QApplication::focusWidget();
    QWidget *form = FormOfWidget(box_);
    // Only a move to another field of the same visible form is refused. A command button gets
    // through, so a click on Cancel is not blocked; an action that needs valid figures has to call
    // FigureBoxesHoldFigures itself.
    if (!next || next == box_ || !form || !form->isAncestorOf(next) || !form->isVisible() || IsCommandButton(next))
        return;
    // The chooser set for this box may fill in the figure, so moving into it is no reason to
    // refuse yet.
    if (chooser && (next == chooser || chooser->isAncestorOf(next)))
        return;
    const QString refusal = TypedFigureRefusal(caption(), box_->text(), rule);
    if (refusal.isEmpty())
        return;
    // The message box and the returning focus cause further FocusOut events, which would open more
    // refusals without the flag. The rollback resets it on leaving the scope.
    const QScopedValueRollback<bool> refusing(refusingAtBox, true);
    RefuseAt(refusal, box_);
}

// Whether the box is shown within the widget, or would be on its tab or page.
bool shownWithin(const QWidget *box, const QWidget *within)
{
    // A page of a QStackedWidget that is not current is hidden, yet its boxes still count, as on a
    // back tab of a QTabWidget. A box or container hidden in any other way rules the box out.
    for (const QWidget *w = box; w && w != within; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    return true;
}

} // namespace

void MakeFigureBox(QLineEdit *box, const QString &caption, const FigureRule &rule, const QString &blankText)
{
    MakeFigureBox(box, [caption] { return caption; }, rule, blankText);
}

void MakeFigureBox(QLineEdit *box, std::function<QString()> caption, const FigureRule &rule, const QString &blankText)
{
    if (!box)
        return;
    // A second call updates the keeper in place, since a second event filter would check the box
    // twice. The chooser is kept.
    if (FigureBoxKeeper *k = keeperOf(box)) {
        k->caption = std::move(caption);
        k->rule = rule;
        k->blankText = blankText;
        return;
    }
    new FigureBoxKeeper(box, std::move(caption), rule, blankText);
}

void SetFigureCaption(QLineEdit *box, const QString &caption)
{
    if (FigureBoxKeeper *k = keeperOf(box))
        k->caption = [caption] { return caption; };
}

void DropFigureBox(QLineEdit *box)
{
    if (FigureBoxKeeper *k = keeperOf(box)) {
        box->removeEventFilter(k);
        delete k;
    }
}

void SetFigureChooser(QLineEdit *box, QWidget *chooser)
{
    if (FigureBoxKeeper *k = keeperOf(box))
        k->chooser = chooser;
}

bool IsFigureBox(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) && keeperOf(widget);
}

QString FigureCaptionOf(const QLineEdit *box)
{
    const FigureBoxKeeper *k = keeperOf(box);
    return k ? k->caption() : QString();
}

FigureRule FigureRuleOf(const QLineEdit *box)
{
    const FigureBoxKeeper *k = keeperOf(box);
    return k ? k->rule : FigureRule();
}

TypedFigure FigureIn(const QLineEdit *box)
{
    return box ? ReadTypedFigure(box->text(), FigureRuleOf(box)) : TypedFigure();
}

std::optional<xh::Money> FigureValue(const QLineEdit *box)
{
    const TypedFigure figure = FigureIn(box);
    if (!figure.fine())
        return std::nullopt;
    return figure.value;
}

QString FigureBoxRefusal(const QLineEdit *box)
{
    return box ? TypedFigureRefusal(FigureCaptionOf(box), FigureIn(box), FigureRuleOf(box)) : QString();
}

bool FigureBoxHoldsFigure(QLineEdit *box)
{
    const QString refusal = FigureBoxRefusal(box);
    if (refusal.isEmpty())
        return true;
    const QScopedValueRollback<bool> refusing(refusingAtBox, true);
    RefuseAt(refusal, box);
    return false;
}

bool FigureBoxesHoldFigures(QWidget *within)
{
    if (!within)
        return true;
    // The focus chain's order (the order the user walks the boxes), then any box outside it.
    QList<QLineEdit *> boxes;
    // The chain is a ring through the whole window, so it also passes widgets outside this one and
    // ends on coming back to it.
    for (QWidget *w = within->nextInFocusChain(); w && w != within; w = w->nextInFocusChain()) {
        if (!within->isAncestorOf(w))
            continue;
        if (auto *box = qobject_cast<QLineEdit *>(w); box && keeperOf(box) && !boxes.contains(box))
            boxes << box;
    }
    for (QLineEdit *box : within->findChildren<QLineEdit *>())
        if (keeperOf(box) && !boxes.contains(box))
            boxes << box;
    for (QLineEdit *box : std::as_const(boxes)) {
        if (box->isReadOnly() || !box->isEnabled() || !shownWithin(box, within))
            continue;
        const FigureBoxKeeper *k = keeperOf(box);
        // The focus may still be in the box, for instance after a shortcut key, so its exit
        // tidying may not have run yet.
        if (const QString kept = LeftFigureText(box->text(), k->rule, k->blankText); kept != box->text())
            box->setText(kept);
        // Stops at the first refusal, so the user gets one message and the focus stays at that
        // box.
        if (!FigureBoxHoldsFigure(box))
            return false;
    }
    return true;
}

void ShowFollowedFigure(QLineEdit *box, const std::optional<xh::Money> &figure)
{
    const QString text = figure ? figure->toString() : QString();
    // Setting the same text again would still move the cursor to the end and clear the selection
    // and undo history.
    if (box->text() != text)
        box->setText(text);
}

bool IsCommandButton(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QCheckBox *>(w) && !qobject_cast<const QRadioButton *>(w);
}

QWidget *FormOfWidget(QWidget *w)
{
    // Inside an MDI area the form is the widget held by the QMdiSubWindow, not the main window, so
    // two open subwindows count as separate forms. Null gives null.
    while (w && !w->isWindow()) {
        QWidget *parent = w->parentWidget();
        if (qobject_cast<QMdiSubWindow *>(parent))
            return w;
        w = parent;
    }
    return w;
}

} // namespace xh::client
