/*
 * Remembers the operator's last act in a picker and uses it on confirmation to decide whether the
 * typed keyword must be searched first. Edits, mouse presses, movement keys and tick changes each
 * overwrite the same state, so the latest one wins. searchPending works through the callbacks in
 * Rows, which rowsOf builds for a SortedListView; the picker reports its searches through
 * searched.
 */
#include "client/frames/lists/PickerChoice.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lists/SortedListView.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace xh::client {

PickerChoice::PickerChoice(QLineEdit *keyword, QAbstractItemView *list, QObject *parent)
    : QObject(parent), keyword_(keyword), list_(list)
{
    // textEdited is emitted for the user's edits but not for setText, so filling the box from code
    // leaves nothing pending.
    connect(keyword, &QLineEdit::textEdited, this, [this] { last_ = Act::Typed; });
    list->installEventFilter(this);
    // Key presses reach the view itself and mouse presses its viewport, so both need the filter.
    list->viewport()->installEventFilter(this);
    // The model is taken once, here, so it has to be set on the list before this object is made.
    if (QAbstractItemModel *model = list->model())
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                    if (roles.contains(Qt::CheckStateRole))
                        last_ = Act::Ticks;
                });
}

QString PickerChoice::pendingKeyword() const
{
    if (last_ != Act::Typed || !keyword_)
        return {};
    const QString text = keyword_->text();
    // The keyword is returned untrimmed; blanks alone, or the very text last searched, count as
    // nothing pending.
    return text.trimmed().isEmpty() || text == searched_ ? QString() : text;
}

void PickerChoice::searched()
{
    searched_ = keyword_ ? keyword_->text() : QString();
    last_ = Act::None;
}

void PickerChoice::rowsReplaced()
{
    // Typed is left alone, so a keyword survives paging.
    if (last_ == Act::Row || last_ == Act::Ticks)
        last_ = Act::None;
}

void PickerChoice::rowChosen()
{
    last_ = Act::Row;
}

bool PickerChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (list_ && watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press on a row chooses it (its check box, if it has one, then ticks it).
        const auto *press = static_cast<QMouseEvent *>(event);
        // The filter runs before the view handles the press, so a tick made by the same click
        // comes later and leaves Ticks as the last act.
        if (list_->indexAt(press->position().toPoint()).isValid())
            last_ = Act::Row;
    } else if (list_ && watched == list_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            if (list_->model() && list_->model()->rowCount() > 0)
                last_ = Act::Row;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// The callbacks hold the list as a plain pointer, so the result must not be used after the list is
// gone.
PickerChoice::Rows PickerChoice::rowsOf(SortedListView *list, std::function<void()> search, std::function<void()> undo)
{
    Rows rows;
    rows.search = [search = std::move(search)] {
        search();
        return true;
    };
    // Capped, as callers only tell none, one and several apart: 57 rows give 2.
    rows.found = [list] { return qMin(list->rowCountShown(), 2); };
    rows.named = [list](const QString &keyword) {
        QList<int> out;
        for (int r = 0; r < list->rowCountShown(); ++r)
            if (list->textAt(r, 0) == keyword)
                out << r;
        return out;
    };
    rows.select = [list](int row) { list->setCurrentIndex(list->model()->index(row, 0)); };
    rows.undo = std::move(undo);
    return rows;
}

PickerChoice::Outcome PickerChoice::searchPending(const Rows &rows, const QString &missingText)
{
    // Copied before the search, since searched() clears the pending state.
    const QString keyword = pendingKeyword();
    if (keyword.isEmpty())
        return Outcome::NothingPending;
    const QString before = searched_;
    if (!rows.search())
        return Outcome::NothingPending;
    const int found = rows.found();
    if (found == 0) {
        // The rows as they were; the keyword stays in its box, still not searched.
        rows.undo();
        // Restored after undo, so whatever the search and undo recorded is overwritten and the
        // next confirmation searches this keyword again.
        searched_ = before;
        last_ = Act::Typed;
        ShowInfo(missingText);
        if (keyword_)
            keyword_->setFocus(Qt::OtherFocusReason);
        return Outcome::None;
    }
    const QList<int> named = rows.named(keyword);
    // With 30 rows found and only row 4 named exactly so, row 4 is chosen; with two such rows the
    // first is merely selected and the outcome is Several.
    if (found == 1 || named.size() == 1) {
        rows.select(found == 1 ? 0 : named.first());
        return Outcome::One;
    }
    rows.select(named.isEmpty() ? 0 : named.first());
    if (list_)
        list_->setFocus(Qt::OtherFocusReason);
    return Outcome::Several;
}

} // namespace xh::client
