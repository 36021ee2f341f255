#include "EnterChain.h"

#include "client/frames/lookups/LookupBoxes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace xh::client {

EnterChain::EnterChain(QObject *parent) : QObject(parent) {}

void EnterChain::setLookups(LookupBoxes *lookups)
{
    lookups_ = lookups;
}

void EnterChain::link(QWidget *from, QWidget *to, std::function<void()> before)
{
    QPointer<QWidget> target(to);
    link(from, Target([target] { return target.data(); }), std::move(before));
}

void EnterChain::link(QWidget *from, Target to, std::function<void()> before)
{
    if (!from)
        return;
    if (!steps_.contains(from)) {
        // Installed after any lookup frame's filter, so that this one sees the key first.
        from->installEventFilter(this);
        connect(from, &QObject::destroyed, this, [this, from] { steps_.remove(from); });
    }
    steps_.insert(from, {std::move(to), std::move(before)});
}

void EnterChain::follow(const QList<QWidget *> &fields)
{
    for (int i = 0; i + 1 < fields.size(); ++i)
        link(fields[i], fields[i + 1]);
}

EnterChain::Target EnterChain::firstEnabled(const QList<QWidget *> &widgets, QWidget *fallback)
{
    QList<QPointer<QWidget>> ws;
    for (QWidget *w : widgets)
        ws << w;
    QPointer<QWidget> fb(fallback);
    return [ws, fb]() -> QWidget * {
        for (const QPointer<QWidget> &w : ws)
            if (w && w->isEnabled())
                return w;
        return fb;
    };
}

QWidget *EnterChain::nextOf(QWidget *from) const
{
    const auto it = steps_.constFind(from);
    return it == steps_.constEnd() || !it->to ? nullptr : it->to();
}

bool EnterChain::advance(QWidget *from)
{
    const auto it = steps_.constFind(from);
    if (it == steps_.constEnd())
        return false;
    const Step step = *it;
    if (step.before)
        step.before();
    QWidget *to = step.to ? step.to() : nullptr;
    // A box that cannot take the focus (locked, hidden) is passed over along its own step.
    for (int passed = 0; to && !(to->isEnabled() && to->isVisibleTo(to->window())) && passed < steps_.size(); ++passed) {
        const auto onward = steps_.constFind(to);
        if (onward == steps_.constEnd() || !onward->to)
            break;
        to = onward->to();
    }
    if (to) {
        to->setFocus(Qt::TabFocusReason);
        if (auto *edit = qobject_cast<QLineEdit *>(to))
            edit->selectAll();
    }
    return true;
}

bool EnterChain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (qobject_cast<QAbstractButton *>(watched))
        return false; // a button in the chain is pressed by Enter as usual
    // While its frame shows, a lookup box's Enter takes the frame's current row, or the tree's
    // current node, and the frame moves on after it. A tree with no node current has nothing to
    // take: the chain moves on, as with the tree hidden (a name typed stays for the save).
    if (auto *combo = qobject_cast<QComboBox *>(watched); combo && lookups_ && lookups_->has(combo) && lookups_->isOpen(combo)) {
        const LookupFrame *frame = lookups_->frameOf(combo);
        if (lookups_->kind(combo) != LookupKind::Tree || (frame && frame->currentChoice()))
            return false;
    }
    return advance(static_cast<QWidget *>(watched));
}

} // namespace xh::client
