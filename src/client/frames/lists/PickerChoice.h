// What a picker's 确定 takes: what the operator did last, of typing into the keyword box and
// choosing a row of the list. Every picker with a keyword box keeps one (the list frame for its
// pickers, ListFrame::TakeChoice and TakeTicks; the small pickers over a SortedListView for
// themselves: 选择提成角色, 选择地址), so the rule is one in all of them:
//
// - a row clicked or moved to with the keys is the choice, whether something was typed before
//   it or not (the row selected);
// - a keyword typed or pasted since the last search, with no row chosen or ticked since (rows
//   ticked before it included), is searched first, as 查询 searches it: the one row found is the
//   choice (ticked, in a picker that ticks), and so is the one row found whose name is the
//   keyword exactly; none found is said in the picker's own words, the rows shown as before (with
//   their ticks), the keyword in its box and the focus there; several are listed for the
//   operator's pick (the row of that very name selected where there is one, the focus in the
//   list), and the picker waits;
// - in a picker that ticks, rows ticked after any typing are the choice.
//
// The picker tells it when its keyword was searched (searched) and when its rows were read
// otherwise (rowsReplaced); at 确定 it hands searchPending how it searches and chooses (Rows).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAbstractItemView;
class QLineEdit;

namespace xh::client {

class SortedListView;

class PickerChoice : public QObject {
    Q_OBJECT
public:
    // What the operator did last: nothing since the rows were read (opened, searched, paged),
    // typed into the keyword box, chose a row (a click, the arrow and page keys, a row an editor
    // added for him), ticked or unticked rows.
    enum class Act { None, Typed, Row, Ticks };
    // What searching a pending keyword came to: nothing was pending (or the list cannot search
    // it), one row is chosen, none was found (said), several are listed (the picker waits).
    enum class Outcome { NothingPending, One, None, Several };

    // Watches the keyword box (typing, pasting, cutting: its edits) and the list (a row clicked,
    // the keys that move in it, the ticks of its model).
    PickerChoice(QLineEdit *keyword, QAbstractItemView *list, QObject *parent);

    Act last() const { return last_; }
    // The keyword typed since the last search with no row chosen since; empty when there is none
    // (a box of blanks holds none).
    QString pendingKeyword() const;

    // The keyword in the box was searched (查询, Enter): the rows shown are its.
    void searched();
    // The rows were read again otherwise (a page, a node of the tree, 显示全部): a row chosen
    // among the former rows is no choice any more; a keyword typed stays pending.
    void rowsReplaced();
    // A row was made the operator's choice for him (a record his editor added).
    void rowChosen();

    // How a list searches its keyword and chooses among the rows found.
    struct Rows {
        // Searches the keyword in the box as 查询 does (the list tells searched()); false when
        // the list has no search for it.
        std::function<bool()> search;
        // How many rows the search found: 0, 1, or 2 for two or more (over every page).
        std::function<int()> found;
        // The rows shown whose name is the keyword exactly.
        std::function<QList<int>(const QString &keyword)> named;
        // Makes a row shown the selected one.
        std::function<void(int row)> select;
        // Shows the rows shown before the search again.
        std::function<void()> undo;
    };
    // The rows of a SortedListView, searched by search and shown as before by undo; a row's name
    // is its first column.
    static Rows rowsOf(SortedListView *list, std::function<void()> search, std::function<void()> undo);

    // At 确定: the keyword pending, if any, searched as the rule says. One: the row is selected;
    // None: missingText was said, the rows are as before and the focus is in the keyword box;
    // Several: the rows found are shown and the focus is in the list.
    Outcome searchPending(const Rows &rows, const QString &missingText);
    // The same, true where 确定 goes on with the row selected (nothing was pending, or one row
    // was found); false where the picker waits (none said, several listed).
    bool takesSelected(const Rows &rows, const QString &missingText)
    {
        const Outcome outcome = searchPending(rows, missingText);
        return outcome == Outcome::NothingPending || outcome == Outcome::One;
    }

private:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QLineEdit> keyword_;
    QPointer<QAbstractItemView> list_;
    Act last_ = Act::None;
    QString searched_; // the keyword the rows shown were last searched by
};

} // namespace xh::client
