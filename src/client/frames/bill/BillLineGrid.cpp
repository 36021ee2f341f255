#include "client/frames/bill/BillLineGrid.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/TypedFigures.h"
#include "client/frames/lists/ListHeaderView.h"
#include "client/frames/lists/PlainCellDelegate.h"
#include "client/frames/lookups/LookupFrame.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/ClientDataSetModel.h"
#include "common/sqltext.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QToolButton>
#include <optional>

namespace xh::client {

using xh::data::ClientDataSet;
using xh::data::DataSetState;

ColumnEditMode ColumnEditModeOf(int alignment)
{
    switch (alignment) {
    case 1:
        return ColumnEditMode::ReadOnlyGrey;
    case 2:
        return ColumnEditMode::EditableButton;
    case 3:
        return ColumnEditMode::ReadOnlyButton;
    case 4:
        return ColumnEditMode::ReadOnly;
    default:
        return ColumnEditMode::Editable;
    }
}

LineColumn::LineColumn(QString field_, QString title_, int width_, ColumnEditMode mode_)
    : field(std::move(field_)), title(std::move(title_)), width(width_), mode(mode_)
{
}

LineColumn &LineColumn::choices(QStringList items)
{
    pickList = std::move(items);
    return *this;
}

LineColumn &LineColumn::notNegative()
{
    nonNegative = true;
    if (rule)
        rule->sign = false;
    return *this;
}

LineColumn &LineColumn::reading(const FigureRule &r)
{
    rule = r;
    nonNegative = !r.sign;
    return *this;
}

// A column's own rule starts from the number rule of its sign (a notNegative column takes none).
static FigureRule lineColumnRule(const LineColumn &c)
{
    return c.rule.value_or(c.nonNegative ? FigureRule::number() : FigureRule::number().signedFigures());
}

LineColumn &LineColumn::keeping(int decimals)
{
    rule = lineColumnRule(*this).keeping(decimals);
    return *this;
}

LineColumn &LineColumn::below(xh::Money bound)
{
    rule = lineColumnRule(*this).below(bound);
    return *this;
}

LineColumn &LineColumn::editableWhen(std::function<bool(const xh::data::ClientDataSet &, int)> allowed)
{
    editableOn = std::move(allowed);
    return *this;
}

LineColumn &LineColumn::readingAt(std::function<FigureRule(const xh::data::ClientDataSet &, int)> r)
{
    ruleOn = std::move(r);
    return *this;
}

LineColumn &LineColumn::withEditor(LineEditorKind kind)
{
    editor = kind;
    return *this;
}

LineColumn &LineColumn::textColour(QColor c)
{
    colour = c;
    return *this;
}

LineColumn &LineColumn::titleIn(QColor c)
{
    titleColour = c;
    return *this;
}

LineColumn &LineColumn::blanked()
{
    blank = true;
    return *this;
}

LineColumn &LineColumn::shownWith(int decimals)
{
    places = decimals;
    return *this;
}

bool LineColumn::readOnly() const
{
    return blank || mode == ColumnEditMode::ReadOnlyGrey || mode == ColumnEditMode::ReadOnlyButton || mode == ColumnEditMode::ReadOnly;
}

bool LineColumn::hasButton() const
{
    return mode == ColumnEditMode::EditableButton || mode == ColumnEditMode::ReadOnlyButton;
}

QList<LineColumn> LineColumnsOfLayout(const ListColumnLayouts &layout)
{
    QList<LineColumn> out;
    for (const ListColumnLayout &c : layout) {
        out << LineColumn(c.colname, c.colcaption, c.colwidth, ColumnEditModeOf(c.alignment));
    }
    return out;
}

namespace {

constexpr int kLineEllipsisWidth = 20;
const QColor kLineCurrentCellColour(0x00, 0xFF, 0xFF); // clAqua
// A figure's editor that selects its whole text at the next click into it.
constexpr char SelectsOnClickProperty[] = "xhSelectsOnClick";

// The cells of a line grid: the editor of each column's kind, the grey text of grey
// columns, room for the ellipsis button beside an editor, and Enter taken from the editor
// to walk on.
class BillLineDelegate : public PlainCellDelegate {
public:
    explicit BillLineDelegate(BillLineGrid *grid) : PlainCellDelegate(grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const LineColumn *col = column(index);
        if (!col || !grid_->cellEditable(index.row(), index.column()))
            return nullptr;
        QWidget *editor = nullptr;
        switch (kindOf(*col)) {
        case LineEditorKind::PickList: {
            auto *box = new QComboBox(parent);
            box->setEditable(false);
            box->addItems(col->pickList);
            editor = box;
            break;
        }
        case LineEditorKind::Number: {
            // Anything may be typed: the column's rule reads it at commit (openEditorRefusal).
            auto *edit = new QLineEdit(parent);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Opened by the mouse, the figure stays whole selected at the next click into it
            // (where the cell was clicked), so that what is typed replaces it; once a key is
            // typed into it, or opened by F2 (BillLineGrid::edit), it takes clicks as any box does.
            edit->setProperty(SelectsOnClickProperty, true);
            editor = edit;
            break;
        }
        case LineEditorKind::Text:
        case LineEditorKind::Auto:
            editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (!qobject_cast<QLineEdit *>(editor)) {
                delete editor;
                editor = new QLineEdit(parent);
            }
            break;
        }
        editor->setObjectName(QStringLiteral("LineEditor"));
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = grid_->editorText(index);
        if (auto *box = qobject_cast<QComboBox *>(editor))
            box->setCurrentIndex(box->findText(text));
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const LineColumn *col = column(index);
        if (!col)
            return;
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            if (box->currentIndex() >= 0 && box->currentText() != index.data(Qt::DisplayRole).toString())
                model->setData(index, box->currentText());
            return;
        }
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit)
            return;
        const QString text = edit->text();
        // An untouched cell leaves its row as it was (no edit begun, nothing to post).
        if (text == grid_->editorText(index))
            return;
        if (kindOf(*col) != LineEditorKind::Number) {
            model->setData(index, text);
            return;
        }
        // The figure as the column reads it (a text it refuses never reaches the row: the
        // editor stays open with it, openEditorHoldsFigure).
        const TypedFigure figure = ReadTypedFigure(text, grid_->FigureRuleOfCell(index.row(), index.column()));
        if (figure.verdict == TypedFigure::Verdict::Empty)
            model->setData(index, QVariant());
        else if (figure.taken() && fieldType(*col) == xh::ColumnType::Int)
            model->setData(index, figure.whole());
        else if (figure.taken())
            model->setData(index, figure.value.toDouble());
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QRect r = option.rect;
        const LineColumn *col = column(index);
        if (col && col->hasButton())
            r.setRight(r.right() - kLineEllipsisWidth);
        editor->setGeometry(r);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        PlainCellDelegate::initStyleOption(option, index);
        // The stripes and the current cell come from the grid's palette, not from the model.
        option->backgroundBrush = QBrush();
        const LineColumn *col = column(index);
        if (col && col->colour.isValid())
            option->palette = tinted(option->palette, col->colour);
        else if (col && (col->mode == ColumnEditMode::ReadOnlyGrey || (col->editableOn && !grid_->cellEditable(index.row(), index.column()))))
            option->palette = tinted(option->palette, Qt::gray);
        if (col && (col->blank || grid_->columnHidden(index.column()) || col->places >= 0))
            option->text = grid_->shownText(index.row(), index.column());
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && editor->property(SelectsOnClickProperty).toBool()) {
            if (event->type() == QEvent::KeyPress) {
                editor->setProperty(SelectsOnClickProperty, false);
            } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
                editor->setProperty(SelectsOnClickProperty, false);
                if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
                    edit->selectAll();
                    return true;
                }
            }
        }
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Every key that takes the text into the row, or leaves the cell for another, has
            // a text the column refuses refused first, the editor kept open with it.
            switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                if (!grid_->openEditorHoldsFigure())
                    return true;
                break;
            default:
                break;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                grid_->walkToNextCell();
                return true;
            }
        }
        if (editor && event->type() == QEvent::FocusOut) {
            // The window only lost its activation (a message box over it, another window): the
            // edit stays open as it is, and the focus comes back to it with the window.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
                return false;
            if (leftWithRefusedText(static_cast<QFocusEvent *>(event)))
                return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // The editor left (for another cell, another box, a check box of the window) holding a text
    // its column refuses: refused at once, the editor kept open with it and the focus back in it.
    // A command button of the window decides itself (a save refuses in the same words, 退出
    // closes asking nothing), so for it the editor only stays open with its text; so it does,
    // without a word, when its window closes or the grid goes.
    bool leftWithRefusedText(const QFocusEvent *event) const
    {
        if (event->reason() == Qt::PopupFocusReason || grid_->refusingOpenEditor())
            return false;
        if (grid_->openEditorRefusal().isEmpty())
            return false;
        if (!grid_->isVisible() || InClosingWindow(grid_))
            return true;
        QWidget *next = QApplication::focusWidget();
        if (!next || next->window() != grid_->window())
            return false;
        if (IsCommandButton(next))
            return true;
        // Taken by a press of the mouse: what was pressed decides, once the press is seen (a
        // button that takes no focus, though what holds it took the focus, acts itself).
        if (event->reason() == Qt::MouseFocusReason) {
            grid_->refuseAtThePress();
            return true;
        }
        grid_->openEditorHoldsFigure();
        return true;
    }

private:
    // The grid's palette with another text colour, made once for each colour (a coloured
    // column's cells share it) rather than copied and changed for every cell painted.
    const QPalette &tinted(const QPalette &palette, const QColor &text) const
    {
        if (palette.cacheKey() != tintedFrom_) {
            tinted_.clear();
            tintedFrom_ = palette.cacheKey();
        }
        auto it = tinted_.constFind(text.rgba());
        if (it == tinted_.cend()) {
            QPalette changed = palette;
            changed.setColor(QPalette::Text, text);
            it = tinted_.insert(text.rgba(), changed);
        }
        return *it;
    }

    const LineColumn *column(const QModelIndex &index) const
    {
        const QList<LineColumn> &cols = grid_->lineColumns();
        if (!index.isValid() || index.column() < 0 || index.column() >= cols.size())
            return nullptr;
        return &cols[index.column()];
    }

    xh::ColumnType fieldType(const LineColumn &col) const
    {
        const ClientDataSet *ds = grid_->dataSet();
        const int f = ds ? ds->fieldIndex(col.field) : -1;
        return f >= 0 ? ds->fieldDef(f).type : xh::ColumnType::Text;
    }

    LineEditorKind kindOf(const LineColumn &col) const
    {
        if (col.editor != LineEditorKind::Auto)
            return col.editor;
        if (!col.pickList.isEmpty())
            return LineEditorKind::PickList;
        const xh::ColumnType t = fieldType(col);
        return t == xh::ColumnType::Int || t == xh::ColumnType::Float ? LineEditorKind::Number : LineEditorKind::Text;
    }

    BillLineGrid *grid_;
    mutable qint64 tintedFrom_ = 0;        // the palette the tinted ones were made from
    mutable QHash<QRgb, QPalette> tinted_; // text colour → that palette with it
};

// Sees every mouse press of the application while a grid is shown.
class BillLineClickWatcher : public QObject {
public:
    BillLineClickWatcher(QObject *parent, std::function<void(QWidget *)> pressed)
        : QObject(parent), pressed_(std::move(pressed))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            pressed_(static_cast<QWidget *>(watched));
        return false;
    }

private:
    std::function<void(QWidget *)> pressed_;
};

} // namespace

BillLineGrid::BillLineGrid(QWidget *parent) : GridTableView(parent)
{
    // Clickable as the table's own header is.
    auto *header = new ListHeaderView(Qt::Horizontal, this);
    header->setSectionsClickable(true);
    setHorizontalHeader(header);
    setItemDelegate(new BillLineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::AlternateBase, pal.color(group, QPalette::ToolTipBase));
        pal.setColor(group, QPalette::Highlight, kLineCurrentCellColour);
        pal.setColor(group, QPalette::HighlightedText, pal.color(group, QPalette::WindowText));
    }
    setPalette(pal);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    ellipsis_ = new QToolButton(viewport());
    ellipsis_->setObjectName(QStringLiteral("EllipsisButton"));
    ellipsis_->setText(QStringLiteral("..."));
    ellipsis_->setFocusPolicy(Qt::NoFocus);
    ellipsis_->hide();
    connect(ellipsis_, &QToolButton::clicked, this, &BillLineGrid::EllipsisClick);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &BillLineGrid::placeEllipsis);
    connect(qApp, &QApplication::focusChanged, this, &BillLineGrid::focusMoved);
    // A click elsewhere in the window leaves the grid, also on a button that takes no focus
    // (新增, 删除, 前一记录): the row being edited is posted before the button acts.
    clickWatcher_ = new BillLineClickWatcher(this, [this](QWidget *pressed) {
        if (refusalAtPress_) {
            refusalAtPress_ = false;
            // A button that takes no focus decides what the editor holds (its own post refuses
            // the text in the same words, 退出 closes): the focus, taken by what holds the
            // button, goes back to the editor. Anything else pressed has the text refused now.
            const bool noFocusButton = pressed == ellipsis_
                                       || (pressed->window() == window() && IsCommandButton(pressed) && !(pressed->focusPolicy() & Qt::ClickFocus));
            if (QLineEdit *editor = openFigureEditor(); editor && noFocusButton)
                editor->setFocus(Qt::OtherFocusReason);
            else
                openEditorHoldsFigure();
            return;
        }
        if (holds(pressed) || pressed->window() != window() || !hasPendingEdit())
            return;
        // An editor holding a text its column refuses stays open with it: refused as it lost
        // the focus to what was pressed, or left for a button that acts to decide (its own post
        // refuses it, 退出 closes).
        if (!openEditorRefusal().isEmpty())
            return;
        postLine();
    });
}

BillLineGrid::~BillLineGrid()
{
    if (watchingClicks_)
        qApp->removeEventFilter(clickWatcher_);
}

void BillLineGrid::setDataSet(ClientDataSet *dataSet)
{
    if (model_) {
        setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    if (ds_)
        disconnect(ds_, nullptr, this, nullptr);
    ds_ = dataSet;
    if (!ds_)
        return;
    ds_->setProgrammaticInsertOnly(true);
    model_ = new xh::data::ClientDataSetModel(ds_, this);
    model_->setObjectName(QStringLiteral("LineModel"));
    setModel(model_);
    applyColumns();
    connect(ds_, &ClientDataSet::currentRowChanged, this, &BillLineGrid::followDataSetRow);
    // A reopened dataset brings a new model layout: widths again, the cursor's row current.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < columns_.size(); ++c)
            setColumnWidth(c, columns_[c].width);
        followDataSetRow(ds_ ? ds_->currentRow() : -1);
    });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &BillLineGrid::placeEllipsis);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &BillLineGrid::placeEllipsis);
}

ClientDataSet *BillLineGrid::dataSet() const
{
    return ds_;
}

void BillLineGrid::setLineColumns(const QList<LineColumn> &columns)
{
    columns_ = columns;
    applyColumns();
}

void BillLineGrid::setColumnRule(const QString &field, const FigureRule &rule)
{
    if (const int c = columnOf(field); c >= 0)
        columns_[c].reading(rule);
}

void BillLineGrid::applyColumns()
{
    if (!model_)
        return;
    QList<xh::data::ModelColumn> cols;
    for (const LineColumn &c : columns_)
        cols.append({c.field, c.title, c.readOnly(), c.titleColour});
    model_->setColumns(cols);
}

int BillLineGrid::columnOf(const QString &field) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString BillLineGrid::fieldAt(int column) const
{
    return column >= 0 && column < columns_.size() ? columns_[column].field : QString();
}

QString BillLineGrid::shownText(int row, int column) const
{
    if (!model_ || column < 0 || column >= columns_.size())
        return {};
    const LineColumn &col = columns_[column];
    if (col.blank || (columnHidden(column) && !typedByOperator(row, column)))
        return {};
    const QModelIndex index = model_->index(row, column);
    if (col.places >= 0) {
        const QVariant value = index.data(Qt::EditRole);
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!value.isNull() && ok && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
                                      value.typeId() == QMetaType::LongLong))
            return FigureText(number, col.places);
    }
    return index.data(Qt::DisplayRole).toString();
}

QString BillLineGrid::currentField() const
{
    return fieldAt(currentIndex().column());
}

void BillLineGrid::selectCell(int row, const QString &field)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    const int col = qMax(0, columnOf(field));
    setCurrentIndex(model_->index(row, col));
}

bool BillLineGrid::hasPendingEdit() const
{
    if (isEditing())
        return true;
    return ds_ && (ds_->state() == DataSetState::Edit || ds_->state() == DataSetState::Insert);
}

void BillLineGrid::commitOpenEditor()
{
    if (!isEditing())
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool BillLineGrid::postLine()
{
    if (!openEditorHoldsFigure())
        return false;
    commitOpenEditor();
    if (!ds_ || !ds_->isActive())
        return true;
    if (ds_->state() == DataSetState::Edit || ds_->state() == DataSetState::Insert)
        return ds_->post();
    return true;
}

FigureRule BillLineGrid::FigureRuleOfColumn(int column) const
{
    if (column < 0 || column >= columns_.size())
        return FigureRule::number();
    const LineColumn &col = columns_[column];
    if (col.rule)
        return *col.rule;
    const int f = ds_ ? ds_->fieldIndex(col.field) : -1;
    const bool whole = f >= 0 && ds_->fieldDef(f).type == xh::ColumnType::Int;
    const FigureRule rule = whole ? FigureRule::wholeNumber() : FigureRule::number();
    return col.nonNegative ? rule : rule.signedFigures();
}

bool BillLineGrid::columnHidden(int column) const
{
    if (column < 0 || column >= columns_.size())
        return false;
    return ds_ && ds_->fieldHidden(columns_[column].field);
}

bool BillLineGrid::typedByOperator(int row, int column) const
{
    if (!model_)
        return false;
    const QModelIndex index = model_->index(row, column);
    for (const auto &[cell, value] : typed_)
        if (cell == index)
            return index.data(Qt::EditRole) == value;
    return false;
}

QString BillLineGrid::editorText(const QModelIndex &index) const
{
    if (columnHidden(index.column()) && !typedByOperator(index.row(), index.column()))
        return {};
    return index.data(Qt::DisplayRole).toString();
}

void BillLineGrid::commitData(QWidget *editor)
{
    GridTableView::commitData(editor);
    // A figure the operator typed into a column hidden from him is his: the cell shows it for
    // as long as the line holds it. The editor's cell is found by the editor, no longer the
    // current one where another cell was clicked.
    QModelIndex index;
    for (int c = 0; c < columns_.size() && !index.isValid() && model_; ++c)
        for (int r = 0; columnHidden(c) && r < model_->rowCount(); ++r)
            if (indexWidget(model_->index(r, c)) == editor) {
                index = model_->index(r, c);
                break;
            }
    if (!index.isValid())
        return;
    typed_.removeIf([&index](const auto &t) { return !t.first.isValid() || t.first == index; });
    const QVariant value = index.data(Qt::EditRole);
    if (!value.isNull())
        typed_.append({QPersistentModelIndex(index), value});
}

bool BillLineGrid::takesFigures(int column) const
{
    if (column < 0 || column >= columns_.size() || columns_[column].readOnly() || !ds_)
        return false;
    const LineColumn &col = columns_[column];
    if (col.editor == LineEditorKind::Number)
        return true;
    if (col.editor != LineEditorKind::Auto || !col.pickList.isEmpty())
        return false;
    const int f = ds_->fieldIndex(col.field);
    if (f < 0)
        return false;
    const xh::ColumnType t = ds_->fieldDef(f).type;
    return t == xh::ColumnType::Int || t == xh::ColumnType::Float;
}

bool BillLineGrid::cellEditable(int row, int column) const
{
    if (column < 0 || column >= columns_.size() || columns_[column].readOnly())
        return false;
    const LineColumn &col = columns_[column];
    return !col.editableOn || (ds_ && row >= 0 && row < ds_->recordCount() && col.editableOn(*ds_, row));
}

bool BillLineGrid::takesFiguresAt(int row, int column) const
{
    return takesFigures(column) && cellEditable(row, column);
}

FigureRule BillLineGrid::FigureRuleOfCell(int row, int column) const
{
    if (column >= 0 && column < columns_.size() && columns_[column].ruleOn && ds_ && row >= 0 && row < ds_->recordCount())
        return columns_[column].ruleOn(*ds_, row);
    return FigureRuleOfColumn(column);
}

QLineEdit *BillLineGrid::openFigureEditor() const
{
    if (!isEditing() || !takesFigures(currentIndex().column()))
        return nullptr;
    return qobject_cast<QLineEdit *>(indexWidget(currentIndex()));
}

QString BillLineGrid::openEditorRefusal() const
{
    const QLineEdit *editor = openFigureEditor();
    if (!editor)
        return {};
    const int column = currentIndex().column();
    return TypedFigureRefusal(columns_[column].title, editor->text(), FigureRuleOfCell(currentIndex().row(), column));
}

void BillLineGrid::refuseAtThePress()
{
    refusalAtPress_ = true;
    // Should the press not reach the watcher (a filter of its own took it), the text is
    // refused once the press has run.
    QTimer::singleShot(0, this, [this] {
        if (!refusalAtPress_)
            return;
        refusalAtPress_ = false;
        openEditorHoldsFigure();
    });
}

bool BillLineGrid::openEditorHoldsFigure()
{
    const QString refusal = openEditorRefusal();
    if (refusal.isEmpty())
        return true;
    // The box runs events meanwhile: the grid and its editor may go (the window closed).
    const QPointer<BillLineGrid> self(this);
    refusing_ = true;
    RefuseAt(refusal, openFigureEditor());
    if (self)
        refusing_ = false;
    return false;
}

QString BillLineGrid::refusedLineFigure()
{
    if (!ds_ || !ds_->isActive())
        return {};
    for (int r = 0; r < ds_->recordCount(); ++r) {
        for (int c = 0; c < columns_.size(); ++c) {
            const LineColumn &col = columns_[c];
            const int f = ds_->fieldIndex(col.field);
            // A value hidden from the operator is none of his to be refused (its words would
            // tell of it); one he typed was read as he typed it.
            if (col.blank || (columnHidden(c) && !typedByOperator(r, c)) || f < 0 || ds_->fieldDef(f).calculated)
                continue;
            const xh::ColumnType type = ds_->fieldDef(f).type;
            if (type != xh::ColumnType::Float && type != xh::ColumnType::Int)
                continue;
            const QVariant value = ds_->valueAt(r, f);
            if (value.isNull())
                continue;
            // The figure the line holds, judged as its column judges one typed (a rule of the
            // line's own, readingAt, bounds what is typed, not what the line was loaded with).
            const FigureRule rule = FigureRuleOfColumn(c);
            const TypedFigure figure = HeldFigure(value.toDouble(), rule);
            if (figure.fine())
                continue;
            selectCell(r, col.field);
            return TypedFigureRefusal(col.title, figure, rule);
        }
    }
    return {};
}

bool BillLineGrid::linesHoldFigures()
{
    const QString refusal = refusedLineFigure();
    if (refusal.isEmpty())
        return true;
    RefuseAt(refusal, this);
    return false;
}

bool BillLineGrid::appendLine(const std::function<void(ClientDataSet &)> &fill, bool post)
{
    if (!ds_ || !ds_->isActive() || !postLine())
        return false;
    {
        xh::data::ProgrammaticInsertScope programmatic;
        if (!ds_->append())
            return false;
    }
    if (fill)
        fill(*ds_);
    if (post && !ds_->post())
        return false;
    if (model_->columnCount() > 0) {
        // The new line's first column: no column of it was left yet.
        syncing_ = true;
        setCurrentIndex(model_->index(ds_->currentRow(), 0));
        syncing_ = false;
    }
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool BillLineGrid::deleteLine()
{
    if (!ds_ || !ds_->isActive() || ds_->isEmpty())
        return false;
    if (isEditing()) {
        if (QWidget *editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    const int row = currentIndex().isValid() ? currentIndex().row() : ds_->currentRow();
    if (row != ds_->currentRow() && !ds_->moveTo(row))
        return false;
    return ds_->deleteRecord();
}

void BillLineGrid::walkToNextCell()
{
    if (!model_ || model_->rowCount() == 0 || model_->columnCount() == 0)
        return;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid()) {
        setCurrentIndex(model_->index(qMax(0, ds_ ? ds_->currentRow() : 0), 0));
        return;
    }
    if (cur.column() + 1 < model_->columnCount()) {
        setCurrentIndex(model_->index(cur.row(), cur.column() + 1));
        return;
    }
    const int row = cur.row() + 1 < model_->rowCount() ? cur.row() + 1 : cur.row();
    setCurrentIndex(model_->index(row, 0));
}

void BillLineGrid::followDataSetRow(int row)
{
    if (syncing_ || !model_)
        return;
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        placeEllipsis();
        return;
    }
    if (currentIndex().row() == row)
        return;
    const int col = currentIndex().isValid() ? currentIndex().column() : 0;
    syncing_ = true;
    setCurrentIndex(model_->index(row, col));
    syncing_ = false;
    placeEllipsis();
}

void BillLineGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!syncing_ && ds_ && ds_->isActive()) {
        if (current.isValid() && current.row() != ds_->currentRow()) {
            // Another row: the dataset posts the row left as its cursor moves.
            if (!ds_->moveTo(current.row())) {
                syncing_ = true;
                setCurrentIndex(model_->index(ds_->currentRow(), previous.isValid() ? previous.column() : 0));
                syncing_ = false;
            }
        } else if (previous.isValid() && current.isValid() && current.row() == previous.row()
                   && current.column() != previous.column()) {
            // The column left: its row is posted.
            if (ds_->state() == DataSetState::Edit || ds_->state() == DataSetState::Insert)
                ds_->post();
        }
    }
    placeEllipsis();
}

void BillLineGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        walkToNextCell();
        event->accept();
        return;
    case Qt::Key_Insert:
        // Rows come only from the program.
        event->accept();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

void BillLineGrid::mousePressEvent(QMouseEvent *event)
{
    // A click on another cell while the editor holds a text its column refuses: the refusal
    // was said as the editor lost the focus; the editor stays where it is, with its text.
    if (!openEditorRefusal().isEmpty()) {
        event->accept();
        if (QLineEdit *editor = openFigureEditor())
            editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    GridTableView::mousePressEvent(event);
}

bool BillLineGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool wasEditing = isEditing();
    const bool opened = GridTableView::edit(index, trigger, event);
    // An editor F2 opened takes clicks as any box does: only one the mouse opened keeps its
    // figure selected at the next click into it.
    if (opened && !wasEditing && trigger == EditKeyPressed)
        if (QWidget *editor = indexWidget(index))
            editor->setProperty(SelectsOnClickProperty, false);
    return opened;
}

void BillLineGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        emit lineDoubleClicked(fieldAt(index.column()), index.row());
    QTableView::mouseDoubleClickEvent(event);
}

void BillLineGrid::updateGeometries()
{
    QTableView::updateGeometries();
    placeEllipsis();
}

void BillLineGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    placeEllipsis();
}

void BillLineGrid::placeEllipsis()
{
    const QModelIndex cur = currentIndex();
    const bool show = model_ && cur.isValid() && cur.row() < model_->rowCount() && cur.column() < columns_.size()
                      && columns_[cur.column()].hasButton() && !isColumnHidden(cur.column());
    if (!show) {
        ellipsis_->hide();
        return;
    }
    const QRect cell = visualRect(cur);
    if (!cell.isValid() || !viewport()->rect().intersects(cell)) {
        ellipsis_->hide();
        return;
    }
    ellipsis_->setGeometry(cell.right() - kLineEllipsisWidth + 1, cell.top(), kLineEllipsisWidth, cell.height());
    ellipsis_->show();
    ellipsis_->raise();
}

void BillLineGrid::EllipsisClick()
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || !openEditorHoldsFigure())
        return;
    commitOpenEditor();
    emit ellipsisClicked(fieldAt(cur.column()), cur.row());
}

bool BillLineGrid::holds(const QWidget *w) const
{
    return w && (w == this || isAncestorOf(w));
}

void BillLineGrid::focusMoved(QWidget *from, QWidget *to)
{
    // Leaving the grid posts the row being edited (the cell editor has handed over its text
    // as it lost the focus). An editor holding a text its column refuses stays open with it:
    // refused as it lost the focus, or kept for the command button the focus went to.
    // The focus gone to another window (a message box, a picker) leaves the edit as it is.
    if (holds(from) && to && !holds(to) && to->window() == window() && hasPendingEdit() && openEditorRefusal().isEmpty())
        postLine();
}

void BillLineGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (!watchingClicks_) {
        qApp->installEventFilter(clickWatcher_);
        watchingClicks_ = true;
    }
    placeEllipsis();
}

void BillLineGrid::hideEvent(QHideEvent *event)
{
    if (watchingClicks_) {
        qApp->removeEventFilter(clickWatcher_);
        watchingClicks_ = false;
    }
    QTableView::hideEvent(event);
}

} // namespace xh::client
