/*
 * Lets an operator choose which columns a grid shows, in what order, under which captions and how
 * wide. Two drag-and-drop lists share one model class, the available columns on the left and the
 * chosen ones on the right; buttons, double clicks and drags all end in edits of the chosen model.
 * Selecting a chosen column fills the caption and width boxes, and typing there writes back to
 * that column. The edits are handed to SaveColumnLayout only by the save button, whereas restoring
 * the defaults and copying to other operators act once confirmed. OpenGridConfig runs the dialog
 * and returns its saved flag.
 */
#include "client/frames/lists/Xt_gridconfig.h"
#include "common/rightcodes.h"

#include "client/foundation/forms/Aa_showbillinfo.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/Rights.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace xh::client {

namespace {

// Also serves as a state value: SpeedButton6Click compares Label1's text with it to tell whether
// there is a custom layout to copy, so the label must be set from these two constants.
const QString kStateDefault = QStringLiteral("(配置状态：系统默认)");
const QString kStateCustom = QStringLiteral("(配置状态：自定义)");
const QString kDefaultWidthText = QStringLiteral("80");
constexpr qint64 kMaxColumnWidth = 10000; // pixels: every width is below it
constexpr int kRowHeight = 20;
const QColor kOddRowColour(0xFF, 0xFF, 0xE1); // clInfoBk
const QColor kSelectedColour(0x00, 0xFF, 0xFF); // clAqua

} // namespace

// --- GridColumnListModel ----------------------------------------------------------------

const QString GridColumnListModel::MimeType = QStringLiteral("application/x-xh-gridcolumn");

// With centreWidth set, both the header and the cells of column 2, the width, are centred.
GridColumnListModel::GridColumnListModel(const QStringList &headers, bool centreWidth, QObject *parent)
    : QAbstractTableModel(parent), headers_(headers), centreWidth_(centreWidth)
{
}

void GridColumnListModel::setEntries(const ListColumnLayouts &entries)
{
    // A reset makes the view drop its selection, so callers select a row again afterwards. It also
    // refreshes the counts, through modelReset.
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

// Finds a column by colname, which identifies it; captions can be edited and may repeat. Returns
// -1 when the column is absent.
int GridColumnListModel::indexOfColname(const QString &colname) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].colname == colname)
            return i;
    return -1;
}

void GridColumnListModel::insertEntry(int row, const ListColumnLayout &entry)
{
    // Bounded before the insertion is announced, because the announced row must be the one really
    // filled. In a list of 3, row 7 becomes 3 and the entry goes to the end.
    row = qBound(0, row, int(entries_.size()));
    beginInsertRows({}, row, row);
    entries_.insert(row, entry);
    endInsertRows();
}

void GridColumnListModel::removeEntry(int row)
{
    // The -1 that selectedRow gives for no selection ends here, so callers may pass it on
    // unchecked.
    if (row < 0 || row >= entries_.size())
        return;
    beginRemoveRows({}, row, row);
    entries_.removeAt(row);
    endRemoveRows();
}

// Exchanges two entries and reports changed data, not moved rows. The selection therefore stays on
// its row number and does not follow the column; the callers move it themselves.
void GridColumnListModel::swapEntries(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= entries_.size() || b >= entries_.size())
        return;
    entries_.swapItemsAt(a, b);
    emit dataChanged(index(qMin(a, b), 0), index(qMax(a, b), columnCount() - 1));
}

void GridColumnListModel::setEntryCaption(int row, const QString &caption)
{
    // An unchanged caption sends no signal. That is the usual case when a selection fills the
    // caption box, whose change handler writes the same text back.
    if (row < 0 || row >= entries_.size() || entries_[row].colcaption == caption)
        return;
    entries_[row].colcaption = caption;
    emit dataChanged(index(row, 1), index(row, 1));
}

void GridColumnListModel::setEntryWidth(int row, int width)
{
    if (row < 0 || row >= entries_.size() || entries_[row].colwidth == width)
        return;
    entries_[row].colwidth = width;
    emit dataChanged(index(row, 2), index(row, 2));
}

int GridColumnListModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a tree view also asks for the children of a row, and there are none.
    return parent.isValid() ? 0 : int(entries_.size());
}

int GridColumnListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant GridColumnListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const ListColumnLayout &e = entries_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0: return e.defaultcaption;
        case 1: return e.colcaption;
        default: return QString::number(e.colwidth);
        }
    case Qt::TextAlignmentRole:
        if (index.column() == 2 && centreWidth_)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Rows count from 0, so the second, fourth and sixth lines shown are the coloured ones.
        if (index.row() % 2 == 1)
            return kOddRowColour;
        return {};
    case Qt::SizeHintRole:
        // The view has uniform row heights and takes this height for all its rows, which
        // DropIndexAt relies on when it divides by the height of one row.
        return QSize(40, kRowHeight);
    default:
        return {};
    }
}

QVariant GridColumnListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
        return headers_[section];
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section == 2 && centreWidth_)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridColumnListModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the empty space around the rows. For real rows the drag flag is
    // what lets the view start a drag.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
        | Qt::ItemNeverHasChildren;
}

QStringList GridColumnListModel::mimeTypes() const
{
    return {MimeType};
}

// Packs a dragged row as the model's address and the row number in decimal, parted by a space, for
// example "140200 3". The address only tells the receiver which list the drag came from. A
// selected row arrives as one index per column, all with the same row, so the first one is enough.
// The caller owns the returned object.
QMimeData *GridColumnListModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(MimeType, QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(indexes.first().row()));
    return data;
}

// Reads back what mimeData wrote: "140200 3" gives the pair (140200, 3). The row is not checked
// against a list here, as the list is not known yet; addChosen, moveChosen and removeEntry check
// it.
std::optional<std::pair<quintptr, int>> GridColumnListModel::dragSource(const QMimeData *data)
{
    if (!data || !data->hasFormat(MimeType))
        return std::nullopt;
    const QList<QByteArray> parts = data->data(MimeType).split(' ');
    bool okModel = false, okRow = false;
    const quintptr model = parts.value(0).toULongLong(&okModel);
    const int row = parts.value(1).toInt(&okRow);
    // value() gives an empty array for a missing part, which fails the number parse, and the size
    // test refuses surplus parts such as "1 2 3".
    if (parts.size() != 2 || !okModel || !okRow)
        return std::nullopt;
    return std::make_pair(model, row);
}

Qt::DropActions GridColumnListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions GridColumnListModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

// --- GridColumnListView -----------------------------------------------------------------

GridColumnListView::GridColumnListView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Qt places its drop indicator in the base dragMoveEvent, which the override below does not
    // call.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    QPalette p = palette();
    p.setColor(QPalette::Highlight, kSelectedColour);
    p.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(p);
}

// Turns a point in the viewport into an insertion position from 0 to the row count, counting row
// heights from the topmost visible row. With row 5 at the top at y 0 and rows 20 high, y 47 gives
// 5 + 47 / 20 = 7, so the column lands before row 7. In a list of 3 rows, y 130 gives 6, which is
// bounded to 3, the end.
int GridColumnListView::DropIndexAt(const QPoint &viewportPos) const
{
    const int count = model() ? model()->rowCount() : 0;
    if (count == 0)
        return 0;
    // The row at the top edge is the starting point, so the result also holds when the list is
    // scrolled.
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid())
        return count;
    const QRect topRect = visualRect(top);
    if (topRect.height() <= 0)
        return count;
    const int at = top.row() + (viewportPos.y() - topRect.top()) / topRect.height();
    return qBound(0, at, count);
}

void GridColumnListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the data format counts here, so a drag from another dialog's list is accepted too;
    // whether its source is known is settled when columnDropped is handled.
    if (GridColumnListModel::dragSource(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void GridColumnListView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class is left out, and with it its check of the model's drop flags for the index
    // under the pointer.
    if (GridColumnListModel::dragSource(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void GridColumnListView::dropEvent(QDropEvent *event)
{
    const auto source = GridColumnListModel::dragSource(event->mimeData());
    if (!source) {
        event->ignore();
        return;
    }
    // A copy: the drag's source is never cleared by the view; the dialog decides.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The event's position is in viewport coordinates, as DropIndexAt expects. The model's own
    // drop handling is not used; the signal carries all that the dialog needs.
    emit columnDropped(source->first, source->second, DropIndexAt(event->position().toPoint()));
}

// --- TForm_XT_GridConfig ----------------------------------------------------------------

TForm_XT_GridConfig::TForm_XT_GridConfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_XT_GridConfig"));
    setWindowTitle(QStringLiteral("表格列配置"));
    picker_ = PickOperators;
    buildForm();
}

void TForm_XT_GridConfig::buildForm()
{
    auto toolButton = [this](const char *name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(84);
        return b;
    };
    auto list = [this](const char *name, const QStringList &headers, bool centreWidth, GridColumnListModel **model) {
        auto *view = new GridColumnListView(this);
        view->setObjectName(QString::fromLatin1(name));
        *model = new GridColumnListModel(headers, centreWidth, this);
        view->setModel(*model);
        view->header()->resizeSection(0, 115);
        view->header()->resizeSection(1, 115);
        view->header()->resizeSection(2, 40);
        // updateCounts uses both models and both count labels, which are not all made yet at this
        // point. The models must therefore stay empty until buildForm is done.
        connect(*model, &QAbstractItemModel::rowsInserted, this, &TForm_XT_GridConfig::updateCounts);
        connect(*model, &QAbstractItemModel::rowsRemoved, this, &TForm_XT_GridConfig::updateCounts);
        connect(*model, &QAbstractItemModel::modelReset, this, &TForm_XT_GridConfig::updateCounts);
        connect(view, &GridColumnListView::columnDropped, this, [this, view](quintptr source, int row, int at) {
            // The source is compared as a number with the addresses of this dialog's two models
            // and is never turned back into a pointer. A source that matches neither is ignored.
            GridColumnListView *from = source == quintptr(available_) ? ListView1
                : source == quintptr(chosen_)                     ? ListView2
                                                                  : nullptr;
            if (from)
                ColumnListEndDrag(from, view, row, at);
        });
        return view;
    };

    ListView1 = list("ListView1", {QStringLiteral("系统列名"), QStringLiteral("系统列名"), QStringLiteral("列宽")}, true,
                     &available_);
    ListView1->setToolTip(QStringLiteral("双击或鼠标直接拖动到已选列"));
    ListView2 = list("ListView2", {QStringLiteral("系统列名"), QStringLiteral("自定义列名"), QStringLiteral("列宽")}, false,
                     &chosen_);

    Label4 = new QLabel(QStringLiteral("备选列(0)："), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label7 = new QLabel(QStringLiteral("已选列(0)："), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label1 = new QLabel(kStateDefault, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: grey;"));

    SpeedButton1 = toolButton("SpeedButton1", QStringLiteral("添加(&A)"));
    SpeedButton2 = toolButton("SpeedButton2", QStringLiteral(" 删除(&R)"));
    SpeedButton3 = toolButton("SpeedButton3", QStringLiteral("上移(&U)"));
    SpeedButton4 = toolButton("SpeedButton4", QStringLiteral("下移(&D)"));
    SpeedButton6 = toolButton("SpeedButton6", QStringLiteral("复制操作员列配置>>"));
    SpeedButton7 = toolButton("SpeedButton7", QStringLiteral("恢复系统默认列配置>>"));
    for (QToolButton *b : {SpeedButton6, SpeedButton7}) {
        b->setAutoRaise(true);
        b->setStyleSheet(QStringLiteral("QToolButton { color: green; }"));
    }

    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("输入已选列宽度"));
    Edit1->setMaximumWidth(80);
    // A width in whole pixels; an emptied box is the width a column has by default.
    MakeFigureBox(Edit1, QStringLiteral("列宽"), FigureRule::wholeNumber().below(xh::Money::whole(kMaxColumnWidth)), kDefaultWidthText);

    BitBtn1 = new QPushButton(QStringLiteral("保存(&S)"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn3 = new QPushButton(QStringLiteral("退出(&C)"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    // Enter in the caption box moves on to the width box; it never presses a button.
    for (QPushButton *b : {BitBtn1, BitBtn3}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(Label4);
    left->addWidget(ListView1);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        middle->addWidget(b);
    middle->addStretch();
    auto *rightTop = new QHBoxLayout;
    rightTop->addWidget(Label7);
    rightTop->addWidget(Label1);
    rightTop->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(rightTop);
    right->addWidget(ListView2);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 1);

    auto *edits = new QHBoxLayout;
    edits->addWidget(new QLabel(QStringLiteral("自定义列名："), this));
    edits->addWidget(Edit2);
    edits->addWidget(new QLabel(QStringLiteral("列宽："), this));
    edits->addWidget(Edit1);
    edits->addStretch();
    edits->addWidget(SpeedButton6);
    edits->addWidget(SpeedButton7);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);

    auto *all = new QVBoxLayout(this);
    all->addLayout(lists, 1);
    all->addLayout(edits);
    all->addLayout(buttons);
    setFixedSize(829, 468);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_XT_GridConfig::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_XT_GridConfig::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm_XT_GridConfig::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_XT_GridConfig::SpeedButton4Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm_XT_GridConfig::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm_XT_GridConfig::SpeedButton7Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_GridConfig::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // The slots take no index: the press has already selected the row, and they work from the
    // selection.
    connect(ListView1, &QAbstractItemView::doubleClicked, this, &TForm_XT_GridConfig::SpeedButton1Click);
    connect(ListView2, &QAbstractItemView::doubleClicked, this, &TForm_XT_GridConfig::SpeedButton2Click);
    // Has to follow setModel, which gives the view a new selection model; a connection made
    // earlier would listen to the wrong one.
    connect(ListView2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TForm_XT_GridConfig::ListView2SelectItem);
    // textChanged also fires when ListView2SelectItem fills the boxes, so both handlers run then
    // as well and write back the values the column already has.
    connect(Edit2, &QLineEdit::textChanged, this, &TForm_XT_GridConfig::Edit2Change);
    connect(Edit1, &QLineEdit::textChanged, this, &TForm_XT_GridConfig::Edit1Change);
    connect(Edit2, &QLineEdit::returnPressed, Edit1, [this] { Edit1->setFocus(); });
}

void TForm_XT_GridConfig::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading waits for the first show because GridName is set only after construction. Later
    // shows, such as after minimising, must not load again, or the edits made so far would be
    // lost.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

int TForm_XT_GridConfig::selectedRow(const QTreeView *list)
{
    const QModelIndexList rows = list->selectionModel() ? list->selectionModel()->selectedRows() : QModelIndexList{};
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TForm_XT_GridConfig::selectRow(QTreeView *list, int row, bool focus)
{
    // A row out of range is passed over, so callers may ask for row 0 of an empty list.
    if (row < 0 || row >= list->model()->rowCount())
        return;
    const QModelIndex index = list->model()->index(row, 0);
    // The Rows flag selects the whole row, which selectedRows() requires before it reports one.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(index);
    if (focus)
        list->setFocus();
}

void TForm_XT_GridConfig::updateCounts()
{
    Label4->setText(QStringLiteral("备选列(%1)：").arg(available_->rowCount()));
    Label7->setText(QStringLiteral("已选列(%1)：").arg(chosen_->rowCount()));
}

void TForm_XT_GridConfig::showDefaults()
{
    // The entries are replaced first, since the reset clears the selection that is made again
    // below.
    chosen_->setEntries(ReadDefaultColumnLayout(GridName));
    Label1->setText(kStateDefault);
    selectRow(ListView2, 0, false);
}

void TForm_XT_GridConfig::FormShow()
{
    available_->setEntries(ReadAvailableColumns(GridName));
    selectRow(ListView1, 0, false);
    // The saved columns the grid offers, as its lists show them.
    const std::optional<ListColumnLayouts> own = ReadOperatorColumnLayout(GridName);
    const ListColumnLayouts offered = own ? OfferedColumnsOf(GridName, *own) : ListColumnLayouts();
    // Having no saved layout and having one of which no column is offered end alike: the defaults
    // are shown and the label says so.
    if (!offered.isEmpty()) {
        chosen_->setEntries(offered);
        Label1->setText(kStateCustom);
        selectRow(ListView2, 0, false);
    } else {
        showDefaults();
    }
}

// Copies an available column into the chosen list and selects it. Returns false for a row out of
// range, including the -1 of no selection, and for a column already chosen.
bool TForm_XT_GridConfig::addChosen(int availableRow, int at)
{
    if (availableRow < 0 || availableRow >= available_->rowCount())
        return false;
    const ListColumnLayout &column = available_->entry(availableRow);
    // This test keeps each colname at most once among the chosen columns when adding. moveChosen
    // inserts without it, as its column is there twice for a moment.
    if (chosen_->indexOfColname(column.colname) >= 0)
        return false;
    // insertEntry bounds the position as well, but selectRow below needs the real row: 9 in a list
    // of 4 becomes 4, the new last row.
    at = qBound(0, at, chosen_->rowCount());
    chosen_->insertEntry(at, column);
    selectRow(ListView2, at, true);
    return true;
}

// The column is copied to the position, then the original is deleted.
void TForm_XT_GridConfig::moveChosen(int from, int to)
{
    if (from < 0 || from >= chosen_->rowCount())
        return;
    to = qBound(0, to, chosen_->rowCount());
    // Held by value, because the insertion shifts the list's entries and could leave a reference
    // pointing at another one.
    const ListColumnLayout column = chosen_->entry(from);
    chosen_->insertEntry(to, column);
    // An insertion at or above the original pushes it down by one. In A B C D, moving 0 to 2 gives
    // A B A C D; row 0 is removed, leaving B A C D with row 1 selected. Moving 3 to 1 gives A D B
    // C D; row 4 is removed, leaving A D B C, again with row 1 selected. Dropping a column on
    // itself leaves the order as it was.
    chosen_->removeEntry(from < to ? from : from + 1);
    selectRow(ListView2, from < to ? to - 1 : to, true);
}

void TForm_XT_GridConfig::SpeedButton1Click()
{
    addChosen(selectedRow(ListView1), chosen_->rowCount());
}

void TForm_XT_GridConfig::SpeedButton2Click()
{
    // The available list keeps its columns throughout, so a column removed here can be added
    // again.
    chosen_->removeEntry(selectedRow(ListView2));
}

void TForm_XT_GridConfig::SpeedButton3Click()
{
    const int row = selectedRow(ListView2);
    // Covers both no selection (-1) and the first row (0), which has nowhere to go.
    if (row <= 0)
        return;
    chosen_->swapEntries(row, row - 1);
    // Selecting the new row keeps the moved column selected, so that repeated clicks carry it
    // further and the edit boxes go on writing to it.
    selectRow(ListView2, row - 1, true);
}

void TForm_XT_GridConfig::SpeedButton4Click()
{
    const int row = selectedRow(ListView2);
    // The last row cannot move down; in a list of 3 that is row 2.
    if (row < 0 || row >= chosen_->rowCount() - 1)
        return;
    chosen_->swapEntries(row, row + 1);
    selectRow(ListView2, row + 1, true);
}

// Left to right adds, right to right reorders, and right to left removes wherever the column is
// dropped. A drag within the left list does nothing, so the available columns keep their order.
void TForm_XT_GridConfig::ColumnListEndDrag(GridColumnListView *source, GridColumnListView *target, int sourceRow,
                                            int dropIndex)
{
    if (source == ListView1 && target == ListView2)
        addChosen(sourceRow, dropIndex);
    else if (source == ListView2 && target == ListView2)
        moveChosen(sourceRow, dropIndex);
    else if (source == ListView2 && target == ListView1)
        chosen_->removeEntry(sourceRow);
}

void TForm_XT_GridConfig::ListView2SelectItem()
{
    const int row = selectedRow(ListView2);
    // When the selection is cleared the boxes keep their text; typing then changes no column,
    // because both change handlers look up the selected row.
    if (row < 0)
        return;
    const ListColumnLayout column = chosen_->entry(row);
    // Must be set before Edit1 is filled: setText runs Edit1Change at once, which falls back on
    // this width and would otherwise use that of the column selected before.
    chosenWidth_ = column.colwidth;
    Edit2->setText(column.colcaption);
    Edit1->setText(QString::number(column.colwidth));
}

void TForm_XT_GridConfig::Edit2Change()
{
    const int row = selectedRow(ListView2);
    // An empty box is not written, so the column keeps the last caption that was not empty.
    // Erasing "AB" letter by letter leaves "A".
    if (row >= 0 && !Edit2->text().isEmpty())
        chosen_->setEntryCaption(row, Edit2->text());
}

void TForm_XT_GridConfig::Edit1Change()
{
    // The selected column takes each width typed as it stands; while the box holds no width it
    // has the width it had when it was chosen (the text is refused when the box is left and at
    // 保存), and so while the box is empty, until it shows the default width.
    const TypedFigure width = FigureIn(Edit1);
    const int row = selectedRow(ListView2);
    // For a column selected at width 120, typing 95 into the emptied box sets 9 and then 95, while
    // a text that is no width sets 120 again. The box's rule keeps widths below kMaxColumnWidth,
    // well within an int.
    if (row >= 0)
        chosen_->setEntryWidth(row, width.taken() ? int(width.whole()) : chosenWidth_);
}

void TForm_XT_GridConfig::BitBtn1Click()
{
    // Comes before the save because, while the box holds no figure, the model holds the earlier
    // width, and that would be stored in place of what the box shows.
    if (!FigureBoxesHoldFigures(this))
        return;
    if (chosen_->rowCount() == 0) {
        ShowInfo(QStringLiteral("已选列不能为空，请添加！"));
        return;
    }
    const QString text = SaveColumnLayout(GridName, chosen_->entries());
    // An empty text means success. Otherwise the text is shown and the dialog stays open with its
    // edits.
    if (!text.isEmpty()) {
        ShowInfo(text);
        return;
    }
    // Set only after a successful save; OpenGridConfig reads it once exec has returned.
    GridConfigSaved = 1;
    accept();
}

void TForm_XT_GridConfig::SpeedButton7Click()
{
    if (!AskQuestion(QStringLiteral("是否确定恢复系统默认列配置？")))
        return;
    // Here too a text means failure, but a fixed message is shown in its place, and the chosen
    // list stays as it is.
    if (!DeleteColumnLayout(GridName).isEmpty()) {
        ShowInfo(QStringLiteral("恢复系统默认列配置失败！"));
        return;
    }
    showDefaults();
}

void TForm_XT_GridConfig::SpeedButton6Click()
{
    // The label stands at the default state when no custom layout was loaded or the defaults have
    // been restored, and then there is nothing of the operator's own to copy.
    if (Label1->text() == kStateDefault) {
        ShowInfo(QStringLiteral("当前为系统默认列配置，不能复制！"));
        return;
    }
    if (!AskQuestion(QStringLiteral("复制操作员列配置将删除原有操作员的列配置，是否继续？")))
        return;
    // No value means the choice was cancelled, or that there is no picker to ask; an empty list
    // means it was confirmed with nobody ticked. The two get different messages.
    const std::optional<QList<PickedStaff>> targets = picker_ ? picker_(this) : std::nullopt;
    if (!targets) {
        ShowInfo(QStringLiteral("已取消，未复制列配置！"));
        return;
    }
    if (targets->isEmpty()) {
        ShowInfo(QStringLiteral("未勾选任何操作员，未复制列配置！"));
        return;
    }
    // The failures in the failure list of the batch actions, one line per operator.
    BatchFailures failures;
    for (const PickedStaff &staff : *targets) {
        // Only the grid's name and the operator are passed, not the list on screen. No value is a
        // failure without a reason, an empty text is success, and any other text is the reason
        // shown. A failure does not stop the loop, so the remaining operators still get their
        // copy.
        const std::optional<QString> text = CopyColumnLayout(GridName, staff.staffid);
        if (!text)
            failures.add(staff.name, QStringLiteral("复制失败！"));
        else if (!text->isEmpty())
            failures.add(staff.name, *text);
    }
    if (!failures.show(QApplication::activeWindow()))
        ShowInfo(QStringLiteral("复制成功！"));
}

int OpenGridConfig(const QString &gridName)
{
    // This right restricts: holding it blocks the dialog, except for an administrator.
    if (HasRight(rights::restriction("表格列配置").text()) && !IsAdministrator()) {
        ShowInfo(RestrictionToLiftText(QStringLiteral("其它->表格列配置")));
        return 0;
    }
    TForm_XT_GridConfig dialog(QApplication::activeWindow());
    // Has to be set before exec, because the first show loads both lists by this name.
    dialog.GridName = gridName;
    dialog.exec();
    return dialog.GridConfigSaved;
}

} // namespace xh::client
