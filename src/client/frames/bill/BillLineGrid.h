// The line grid of the client: the rows of a client dataset (a bill's lines, a record's
// contact persons, a product's warehouses) edited in place, cell by cell, in one
// QTableView over the dataset's model. docs/LINE_GRIDS.md shows how a form sets one up.
//
// What every line grid does:
// - columns by field name, each editable or read-only (grey text for ReadOnlyGrey), with a
//   text, number (optionally ≥ 0) or fixed pick-list editor, and optionally an ellipsis
//   button in the current cell that calls the form (ellipsisClicked); the columns can come
//   from an operator's layout, whose alignment then is the column's edit mode
//   (LineColumnsOfLayout);
// - centred titles, every second row on the tooltip colour, the current cell aqua;
// - Enter walks to the next column, from the last column to the first of the next row (the
//   last row stays); Tab leaves the grid;
// - the row being edited is posted when the cell's column, its row or the grid is left
//   (focus or a click elsewhere in the window), and by postLine(), so that every typed
//   value is in the dataset's change log before a form saves;
// - only the program adds rows (appendLine, or a ProgrammaticInsertScope): the dataset
//   refuses every other insert, so neither Down in the last row nor the Insert key adds one;
// - a double click on a cell is reported (lineDoubleClicked) before it opens the editor of
//   an editable cell;
// - a column whose field carries a figure the server hides from the operator (the line set
//   says so of the field) shows blank, whatever its lines hold: never 0, nor a figure copied or
//   reckoned from the hidden one; only a figure the operator typed into a cell shows there.
#pragma once

#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/lists/GridTableView.h"
#include "client/frames/lists/ListColumnLayout.h"

#include <QColor>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace xh::data {
class ClientDataSet;
class ClientDataSetModel;
} // namespace xh::data

namespace xh::client {

// How a column is edited. In the layout of a line grid the alignment of a column is this
// mode (any other value: Editable).
enum class ColumnEditMode {
    Editable = 0,       // typed into
    ReadOnlyGrey = 1,   // not typed into, grey text
    EditableButton = 2, // typed into, with an ellipsis button
    ReadOnlyButton = 3, // changed only through its ellipsis button
    ReadOnly = 4,       // not typed into
};
ColumnEditMode ColumnEditModeOf(int alignment);

// The editor of a cell.
enum class LineEditorKind {
    Auto,     // PickList when the column has choices, Number for whole-number and number fields, else Text
    Text,     // a line edit
    Number,   // a line edit taking what is typed, read at commit by the column's figure rule
    PickList, // a drop-down of the fixed choices in pickList, nothing else can be entered
};

struct LineColumn {
    LineColumn() = default;
    LineColumn(QString field, QString title, int width = 80, ColumnEditMode mode = ColumnEditMode::Editable);
    // A fixed pick list: the cell takes one of these choices and nothing else.
    LineColumn &choices(QStringList items);
    // A number column whose figures are not below 0 (a sign typed is refused).
    LineColumn &notNegative();
    // A number column whose figures follow this rule (places kept, sign, bound, words) rather
    // than the one of its field's type (FigureRuleOfColumn).
    LineColumn &reading(const FigureRule &rule);
    // A number column keeping fewer places than four (a size or a count of two): a figure typed
    // with more, up to four, is rounded as typed.
    LineColumn &keeping(int decimals);
    // A number column whose figures stay below the bound in size (a quantity of stock, a price).
    LineColumn &below(xh::Money bound);
    // A column typed into only on the lines the test allows (an outsourcing price on a line given
    // to an outsourcer); on every other line its cells are read-only and grey.
    LineColumn &editableWhen(std::function<bool(const xh::data::ClientDataSet &lines, int row)> allowed);
    // A number column whose rule of what is typed depends on its line (本次结算 at most the
    // item's open amount): the rule of each cell's typing, in place of the column's; what a line
    // holds is held to the column's rule.
    LineColumn &readingAt(std::function<FigureRule(const xh::data::ClientDataSet &lines, int row)> rule);
    LineColumn &withEditor(LineEditorKind kind);
    // The colour of the column's text (a column the operator changes through its button, in
    // green); ReadOnlyGrey columns are grey without it.
    LineColumn &textColour(QColor colour);
    // The colour of the column's title (the amount the operator types, in red).
    LineColumn &titleIn(QColor colour);
    // The cells show nothing (a value the operator may not see); the column is read-only.
    LineColumn &blanked();
    // The cells show their numbers with at least these decimals (a cost or an amount with the
    // account's, AmountPlacesShown(); FigureText: as stored, 88.885 stays 88.885); the line keeps
    // its value, and an editor opens on it whole.
    LineColumn &shownWith(int decimals);

    QString field;                  // the dataset field the column shows
    QString title;                  // its title (centred)
    int width = 80;                 // pixels
    ColumnEditMode mode = ColumnEditMode::Editable;
    LineEditorKind editor = LineEditorKind::Auto;
    QStringList pickList;           // the choices of a PickList (Auto with choices is a PickList)
    bool nonNegative = false;       // Number: no figure below 0
    std::optional<FigureRule> rule; // Number: the rule its figures are read by, when not the field type's
    std::function<bool(const xh::data::ClientDataSet &, int)> editableOn;   // editableWhen
    std::function<FigureRule(const xh::data::ClientDataSet &, int)> ruleOn; // readingAt
    QColor colour;                  // the text colour; invalid: the grid's (grey for ReadOnlyGrey)
    QColor titleColour;             // the title's colour; invalid: the header's
    bool blank = false;             // the cells show no value
    int places = -1;                // decimals the numbers are shown with; -1 as held

    bool readOnly() const;
    bool hasButton() const;
};

// The columns of an operator's layout: field colname, title colcaption, width colwidth,
// edit mode from alignment.
QList<LineColumn> LineColumnsOfLayout(const ListColumnLayouts &layout);

class BillLineGrid : public GridTableView {
    Q_OBJECT
public:
    explicit BillLineGrid(QWidget *parent = nullptr);
    ~BillLineGrid() override;

    // The dataset shown (not owned; the grid makes its own model over it). From here on the
    // dataset takes rows only from the program.
    void setDataSet(xh::data::ClientDataSet *dataSet);
    xh::data::ClientDataSet *dataSet() const;
    xh::data::ClientDataSetModel *lineModel() const { return model_; }

    void setLineColumns(const QList<LineColumn> &columns);
    // The rule a shown column reads its figures by, typed and held alike (a bill type's price).
    void setColumnRule(const QString &field, const FigureRule &rule);
    const QList<LineColumn> &lineColumns() const { return columns_; }
    int columnOf(const QString &field) const; // case-insensitive; -1 when not shown
    QString fieldAt(int column) const;
    // The field of the current cell's column, "" when there is no current cell.
    QString currentField() const;
    // The text a cell shows (its column's decimals, nothing for a blank column).
    QString shownText(int row, int column) const;
    // Whether the column's field carries a figure the server hides from the operator: the line
    // set says so of the field (he reads it as null). Its cells show only a figure he typed into
    // them, for as long as the line holds it; whatever else a line holds there, a figure copied
    // or reckoned from a hidden one (a cost price a picker copied as 0, an amount), shows blank,
    // in the cell and in its editor, which he may type a figure of his own into where the
    // column takes typing.
    bool columnHidden(int column) const;
    // The text a cell's editor opens on: what the cell holds, nothing where it is hidden.
    QString editorText(const QModelIndex &index) const;
    // Whether a cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Makes the cell of the row and field current (the row becomes the dataset's current row).
    void selectCell(int row, const QString &field);

    // Adds a line at the end as the program does (新增, or a picker's choice): posts the line
    // being edited, appends a line under a ProgrammaticInsertScope, lets fill set its values
    // and makes its first column current. With post the line is posted at once (a line the
    // program filled); without, it stays being inserted until its cell or the grid is left
    // (a blank line the operator fills). False when the dataset refused.
    bool appendLine(const std::function<void(xh::data::ClientDataSet &)> &fill = {}, bool post = false);
    // Takes what the open cell editor holds into the row and posts the row being edited;
    // false when the dataset refused the post (the row stays being edited).
    bool postLine();
    // Deletes the current line (an open cell editor's text is dropped); false for none.
    bool deleteLine();
    // The rule the figures typed into a number column are read by: the column's own, else by
    // its field (a whole number for an integer field, any figure for a decimal one; not below 0
    // for a notNegative column), in number words.
    FigureRule FigureRuleOfColumn(int column) const;
    // Whether the cells of the column take figures typed (an editable column of a number field).
    bool takesFigures(int column) const;
    // Whether the cell takes typing: its column is editable and its line allows it (editableWhen).
    bool cellEditable(int row, int column) const;
    // Whether the cell takes figures typed: a column that takes them, on a line that allows it.
    bool takesFiguresAt(int row, int column) const;
    // The rule a cell reads its figures by: its line's (readingAt), else its column's.
    FigureRule FigureRuleOfCell(int row, int column) const;
    // The refusal of what the open cell editor holds, in its column's title ("数量不是有效的
    // 数字，请重新输入！"); empty when no editor is open or it holds a figure its column takes.
    QString openEditorRefusal() const;
    // The refusal of the first figure a line holds in a number column shown that its column's
    // rule does not take (a figure the program made: more than four places, beyond the column's
    // bound), in the column's title, that cell made current; empty when every figure is taken.
    // Every save runs it before anything is sent.
    QString refusedLineFigure();
    // The same, refused where it is (the grid's tab brought forward, the cell current, the focus
    // in the grid); false then.
    bool linesHoldFigures();
    // Refuses what the open cell editor holds where it is, when its column does not take it:
    // the words, then the focus back in the editor with its text; false then. True when it
    // holds a figure its column takes (or no editor is open).
    bool openEditorHoldsFigure();
    // Whether a refusal of the open editor is taking the focus back into it.
    bool refusingOpenEditor() const { return refusing_; }
    // The open editor, holding a text its column refuses, lost the focus to a press of the
    // mouse: what was pressed decides as the press is seen (a button that takes no focus acts
    // itself, the focus back in the editor; anything else has the text refused then).
    void refuseAtThePress();

    // The ellipsis button of the current cell (shown on columns with a button).
    QToolButton *ellipsisButton() const { return ellipsis_; }
    // What Enter does: the next column, or the first column of the next row.
    void walkToNextCell();

signals:
    // The ellipsis button of the current cell was pressed; an open editor's text is in the
    // row already (not posted).
    void ellipsisClicked(const QString &field, int row);
    // A cell was double-clicked.
    void lineDoubleClicked(const QString &field, int row);

protected:
    void commitData(QWidget *editor) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyColumns();
    void followDataSetRow(int row);
    void placeEllipsis();
    void EllipsisClick();
    void focusMoved(QWidget *from, QWidget *to);
    bool holds(const QWidget *w) const;
    bool hasPendingEdit() const;
    void commitOpenEditor();
    QLineEdit *openFigureEditor() const;

    QPointer<xh::data::ClientDataSet> ds_;
    xh::data::ClientDataSetModel *model_ = nullptr;
    QList<LineColumn> columns_;
    QToolButton *ellipsis_;
    QObject *clickWatcher_;
    bool syncing_ = false;
    bool watchingClicks_ = false;
    bool refusing_ = false; // a refusal of the open editor taking the focus back into it
    bool refusalAtPress_ = false; // the open editor's refusal waits for the press that took the focus
    // The cells of hidden columns the operator typed a figure into, with the figure.
    QList<std::pair<QPersistentModelIndex, QVariant>> typed_;

    bool typedByOperator(int row, int column) const;
};

} // namespace xh::client
