/*
 * Lets the operator move tool bar commands between a list of available entries and a list of
 * chosen ones, then saves the chosen list. The two list models are the working state: each row
 * holds the caption, the picture number under ImageRole and, in a hidden second column, the menu
 * item's name. FormShow fills both lists from the stored rows and the menu, so ToolbarMenu and
 * ToolbarImages must be set before the dialog is first shown. Buttons and drags then change the
 * models through insertEntry and removeRow, and BitBtn1Click reads ListView2 back in order and
 * sends it. A picture number of -1 means no picture.
 */
#include "Xt_toolsbarconfig.h"

#include "Toolbar.h"
#include "Xt_toolsbarconfig_edit1.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/ServerCalls.h"
#include "platform/transport/ServerProxy.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

namespace xh::client {

namespace {

constexpr int ImageRole = Qt::UserRole + 1;
const QString EntryMime = QStringLiteral("application/x-xh-toolbar-entry");

// The item name and caption of a menu action; the caption without its accelerator mark.
QString captionOf(const QAction *a) { return a->text().remove(QLatin1Char('&')); }

// The item of the menu (three levels) with this component name.
QAction *findMenuItem(const QMenuBar *menu, const QString &name)
{
    if (!menu || name.isEmpty())
        return nullptr;
    // The search goes depth first and the first match wins. Unlike offeredItems it also matches
    // hidden items and items that open a submenu, so a stored command that is hidden at the moment
    // is still found.
    for (QAction *top : menu->actions()) {
        if (top->objectName() == name)
            return top;
        if (!top->menu())
            continue;
        for (QAction *second : top->menu()->actions()) {
            if (second->objectName() == name)
                return second;
            if (!second->menu())
                continue;
            for (QAction *third : second->menu()->actions())
                if (third->objectName() == name)
                    return third;
        }
    }
    return nullptr;
}

// Commands the tool bar can hold, in menu order: second-level items without sub-items
// and third-level items, visible, with a caption.
QList<QAction *> offeredItems(const QMenuBar *menu)
{
    QList<QAction *> items;
    if (!menu)
        return items;
    // An item without an object name is left out because the name is what gets stored and what
    // findMenuItem later looks for.
    const auto offer = [&items](QAction *a) {
        if (!a->isSeparator() && !a->objectName().isEmpty() && a->isVisible() && a->text() != QLatin1String("-"))
            items << a;
    };
    for (QAction *top : menu->actions()) {
        if (!top->menu())
            continue;
        for (QAction *second : top->menu()->actions()) {
            // An item that opens a submenu is not offered itself, only the items below it.
            if (second->menu()) {
                for (QAction *third : second->menu()->actions())
                    offer(third);
            } else {
                offer(second);
            }
        }
    }
    return items;
}

ToolbarEntry separatorEntry() { return ToolbarEntry{SeparatorCaption, SeparatorItem, -1}; }

} // namespace

// ---------------------------------------------------------------- ToolbarButtonList

ToolbarButtonList::ToolbarButtonList(TForm_XT_Toolsbarconfig *form, QWidget *parent) : QTreeView(parent), form_(form)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    // Odd rows clInfoBk, the selected row clAqua.
    setStyleSheet(QStringLiteral("QTreeView { alternate-background-color: #FFFFE1; }"
                                 "QTreeView::item:selected { background: #00FFFF; color: black; }"));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setIconSize(QSize(16, 16));
}

int ToolbarButtonList::DropRowAt(const QPoint &pos) const
{
    // A drop goes in front of the row under the pointer, whichever half of the row is hit. Below
    // the last row indexAt finds nothing and the row count is returned, which appends.
    const QModelIndex at = indexAt(pos);
    return at.isValid() ? at.row() : model()->rowCount();
}

// Replaces the base class's drag completely, so the view does not remove the dragged row by itself
// afterwards. The mime data is empty but must be there for the drag to run; the entry is read from
// the source list's selection at the drop.
void ToolbarButtonList::startDrag(Qt::DropActions)
{
    if (!form_->ButtonListStartDrag(this))
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(EntryMime, QByteArray());
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void ToolbarButtonList::dragEnterEvent(QDragEnterEvent *e)
{
    // source() is null for a drag from another application, and such a drag is refused.
    if (form_->ButtonListDragOver(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void ToolbarButtonList::dragMoveEvent(QDragMoveEvent *e)
{
    if (form_->ButtonListDragOver(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void ToolbarButtonList::dropEvent(QDropEvent *e)
{
    // The cast gives null for a missing source or one that is no tree view, and the check below
    // refuses null.
    auto *source = qobject_cast<QTreeView *>(e->source());
    if (!form_->ButtonListDragOver(source)) {
        e->ignore();
        return;
    }
    // The lists do the move themselves; the drag itself moves nothing.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    form_->ButtonListEndDrag(source, this, DropRowAt(e->position().toPoint()));
}

// ---------------------------------------------------------------- TForm_XT_Toolsbarconfig

TForm_XT_Toolsbarconfig::TForm_XT_Toolsbarconfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm_XT_Toolsbarconfig"));
    setWindowTitle(QStringLiteral("工具栏配置"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(569, 397);

    // Builds one list with its own two-column model. A captionWidth above 0 fixes the caption
    // column's width; 0 lets it stretch over the list.
    const auto makeList = [this](const char *name, int captionWidth) {
        auto *list = new ToolbarButtonList(this, this);
        list->setObjectName(QLatin1String(name));
        auto *m = new QStandardItemModel(0, 2, list);
        m->setHorizontalHeaderLabels({QStringLiteral("按钮"), QString()});
        list->setModel(m);
        list->setHeaderHidden(true);
        if (captionWidth > 0)
            list->setColumnWidth(0, captionWidth);
        else
            list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->setColumnHidden(1, true); // the item name
        // Connected after setModel, because that call creates the selection model the signal comes
        // from. The current row turns invalid when the list runs empty, and there is then nothing
        // to take over.
        connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, list](const QModelIndex &current) {
            if (current.isValid())
                selectionChanged(list);
        });
        return list;
    };
    ListView1 = makeList("ListView1", 145);
    ListView2 = makeList("ListView2", 0);

    const auto makeButton = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    SpeedButton1 = makeButton("SpeedButton1", QStringLiteral("添加(&A)"));
    SpeedButton2 = makeButton("SpeedButton2", QStringLiteral(" 删除(&R)"));
    SpeedButton3 = makeButton("SpeedButton3", QStringLiteral("上移(&U)"));
    SpeedButton4 = makeButton("SpeedButton4", QStringLiteral("下移(&D)"));
    SpeedButton5 = makeButton("SpeedButton5", QStringLiteral("修改图片"));
    BitBtn1 = makeButton("BitBtn1", QStringLiteral("保存(&S)"));
    BitBtn3 = makeButton("BitBtn3", QStringLiteral("退出(&C)"));
    disableEntryButtons();

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("可用工具栏按钮："), this));
    left->addWidget(ListView1);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        middle->addWidget(b);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    auto *rightTitle = new QHBoxLayout;
    rightTitle->addWidget(new QLabel(QStringLiteral("当前工具栏按钮："), this));
    auto *limit = new QLabel(QStringLiteral("(不能超过20个)"), this);
    limit->setObjectName(QStringLiteral("Label3"));
    rightTitle->addWidget(limit);
    rightTitle->addStretch();
    right->addLayout(rightTitle);
    right->addWidget(ListView2);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    connect(SpeedButton1, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig::SpeedButton3Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig::SpeedButton5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_XT_Toolsbarconfig::BitBtn3Click);
}

QStandardItemModel *TForm_XT_Toolsbarconfig::model(const QTreeView *list) const
{
    // The cast holds only for the two lists built by makeList, which gives each a
    // QStandardItemModel; another tree view must not be passed.
    return static_cast<QStandardItemModel *>(list->model());
}

void TForm_XT_Toolsbarconfig::insertEntry(QTreeView *list, int row, const ToolbarEntry &entry)
{
    auto *caption = new QStandardItem(entry.caption);
    caption->setData(entry.imageno, ImageRole);
    // Only the chosen list shows pictures. The range check covers -1 as well as a stored number
    // beyond the pictures at hand; the number is still kept under ImageRole, so saving does not
    // lose it.
    if (list == ListView2 && entry.imageno >= 0 && entry.imageno < ToolbarImages.size())
        caption->setIcon(ToolbarImages.at(entry.imageno));
    caption->setDragEnabled(true);
    caption->setDropEnabled(false);
    auto *name = new QStandardItem(entry.menuitem);
    QStandardItemModel *m = model(list);
    // Any row outside the list means append; appendEntry relies on this by passing -1. The model
    // takes ownership of both items.
    if (row < 0 || row > m->rowCount())
        row = m->rowCount();
    m->insertRow(row, {caption, name});
}

// The row must exist, since item() returns null for a missing one; callers check selectedRow or
// the row count first.
ToolbarEntry TForm_XT_Toolsbarconfig::entryAt(const QTreeView *list, int row) const
{
    const QStandardItemModel *m = model(list);
    return ToolbarEntry{m->item(row, 0)->text(), m->item(row, 1)->text(), m->item(row, 0)->data(ImageRole).toInt()};
}

QList<ToolbarEntry> TForm_XT_Toolsbarconfig::Entries(const QTreeView *list) const
{
    QList<ToolbarEntry> entries;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        entries << entryAt(list, i);
    return entries;
}

int TForm_XT_Toolsbarconfig::selectedRow(const QTreeView *list) const
{
    // The lists allow a single selection, so the first row is the only one.
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TForm_XT_Toolsbarconfig::SelectEntry(QTreeView *list, int row)
{
    list->setFocus();
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Called directly because setting a row that is already current sends no currentRowChanged,
    // and the buttons would stay as they were.
    selectionChanged(list);
}

// Copies the selected entry into the SelEntry fields and sets the buttons to match its list:
// adding for ListView1; removing, moving and changing the picture for ListView2.
void TForm_XT_Toolsbarconfig::selectionChanged(QTreeView *list)
{
    const int row = selectedRow(list);
    if (row < 0)
        return;
    const ToolbarEntry e = entryAt(list, row);
    SelEntryName = e.menuitem;
    SelEntryCaption = e.caption;
    SelEntryIndex = row;
    const bool chosen = list == ListView2;
    // Entries of the available list carry no picture, so selecting one leaves the last chosen
    // entry's number in place.
    if (chosen)
        SelEntryImage = e.imageno;
    SpeedButton1->setEnabled(!chosen);
    SpeedButton2->setEnabled(chosen);
    SpeedButton3->setEnabled(chosen);
    SpeedButton4->setEnabled(chosen);
    // A separator has no picture to change.
    SpeedButton5->setEnabled(chosen && !e.separator());
}

void TForm_XT_Toolsbarconfig::disableEntryButtons()
{
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5})
        b->setEnabled(false);
}

void TForm_XT_Toolsbarconfig::showEvent(QShowEvent *e)
{
    // FormShow appends without clearing the lists, so a second run, after hiding and showing the
    // dialog again, would double every entry.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(e);
}

void TForm_XT_Toolsbarconfig::FormShow()
{
    // The separator heads the available list and stays there for good, since adding it copies it
    // instead of moving it.
    appendEntry(ListView1, separatorEntry());
    QSet<QString> chosen;
    // When no rows come back, the chosen list stays empty and the whole menu is offered below.
    if (const auto rows = ReadToolbarRows(signIn().CurrentOperatorId)) {
        for (const StoredToolbarRow &r : *rows) {
            // A non-zero btnflag marks a separator; its menuitem is not looked up.
            if (r.btnflag != 0) {
                appendEntry(ListView2, separatorEntry());
                continue;
            }
            const QAction *item = findMenuItem(ToolbarMenu, r.menuitem);
            // A stored command the menu no longer has is passed over, and so it is also missing
            // from what the next save sends.
            if (!item)
                continue;
            appendEntry(ListView2, ToolbarEntry{captionOf(item), r.menuitem, r.imageno});
            chosen.insert(r.menuitem);
        }
    }
    // Names already chosen are skipped, so a command stands in just one of the two lists.
    for (const QAction *item : offeredItems(ToolbarMenu))
        if (!chosen.contains(item->objectName()))
            appendEntry(ListView1, ToolbarEntry{captionOf(item), item->objectName(), -1});
}

void TForm_XT_Toolsbarconfig::SpeedButton1Click()
{
    // Separators count towards the limit like commands do.
    if (ListView2->model()->rowCount() >= ToolbarEntryLimit) {
        ShowInfo(ToolbarLimitText);
        return;
    }
    const int row = selectedRow(ListView1);
    if (row < 0)
        return;
    ToolbarEntry e = entryAt(ListView1, row);
    if (e.separator()) {
        appendEntry(ListView2, separatorEntry());
    } else {
        // A newly added command starts with the first picture, number 0, instead of the -1 it had
        // in the available list.
        e.imageno = 0;
        appendEntry(ListView2, e);
        model(ListView1)->removeRow(row);
    }
    ListView1->clearSelection();
    ListView2->clearSelection();
    disableEntryButtons();
}

void TForm_XT_Toolsbarconfig::SpeedButton2Click()
{
    const int row = selectedRow(ListView2);
    if (row < 0)
        return;
    // The entry is read before its row is removed. A command goes to the end of the available
    // list, not to its place in menu order, and loses its picture number; a separator just
    // disappears, since the available list keeps its own.
    ToolbarEntry e = entryAt(ListView2, row);
    model(ListView2)->removeRow(row);
    if (!e.separator()) {
        e.imageno = -1;
        appendEntry(ListView1, e);
    }
    ListView1->clearSelection();
    ListView2->clearSelection();
    disableEntryButtons();
}

// Swaps the selected entry with its neighbour by rebuilding both rows. With A B C, row 1 and by 1:
// removing B and inserting C gives A C C, then removing row 2 and inserting B gives A C B. The
// selection follows the moved entry, so the button can be pressed again.
void TForm_XT_Toolsbarconfig::moveChosen(int by)
{
    const int row = selectedRow(ListView2);
    const int to = row + by;
    // row is tested on its own: with nothing selected it is -1, and moving down would make to a
    // valid 0.
    if (row < 0 || to < 0 || to >= ListView2->model()->rowCount())
        return;
    const ToolbarEntry moved = entryAt(ListView2, row);
    const ToolbarEntry other = entryAt(ListView2, to);
    model(ListView2)->removeRow(row);
    insertEntry(ListView2, row, other);
    model(ListView2)->removeRow(to);
    insertEntry(ListView2, to, moved);
    SelectEntry(ListView2, to);
    ListView2->scrollTo(ListView2->model()->index(to, 0));
}

void TForm_XT_Toolsbarconfig::SpeedButton3Click() { moveChosen(-1); }
void TForm_XT_Toolsbarconfig::SpeedButton4Click() { moveChosen(1); }

void TForm_XT_Toolsbarconfig::SpeedButton5Click()
{
    const int row = selectedRow(ListView2);
    if (row < 0)
        return;
    TForm_XT_Toolsbarconfig_Edit1 pick(this);
    pick.PickImages = ToolbarImages;
    pick.PickCurrent = SelEntryImage;
    pick.exec();
    // -2 stands for a picker closed without a choice, and the entry stays as it is.
    if (pick.PickResult == -2)
        return;
    ToolbarEntry e = entryAt(ListView2, row);
    if (e.separator())
        return;
    // The picker's first line is "no picture", so its result is one above the picture number: 0
    // becomes -1 and 3 becomes 2.
    e.imageno = pick.PickResult - 1;
    SelEntryImage = e.imageno;
    // The row is replaced so that insertEntry sets the new icon. Removing it drops the selection,
    // which SelectEntry then restores.
    model(ListView2)->removeRow(row);
    insertEntry(ListView2, row, e);
    SelectEntry(ListView2, row);
}

bool TForm_XT_Toolsbarconfig::ButtonListDragOver(QObject *source) const
{
    return source && (source == ListView1 || source == ListView2);
}

bool TForm_XT_Toolsbarconfig::ButtonListStartDrag(QTreeView *source)
{
    // The target is not known yet, so with a full chosen list no drag out of the available list
    // starts at all. Reordering the chosen list stays possible, as it adds nothing.
    if (source == ListView1 && ListView2->model()->rowCount() >= ToolbarEntryLimit) {
        ShowInfo(ToolbarLimitText);
        return false;
    }
    return selectedRow(source) >= 0;
}

// Carries out a drop in one of three ways: adding to the chosen list, reordering within a list, or
// returning to the available list. The entry is the one selected in source, so the selection must
// not change between the start of the drag and this call.
bool TForm_XT_Toolsbarconfig::ButtonListEndDrag(QTreeView *source, QTreeView *target, int row)
{
    if (!ButtonListDragOver(source) || !ButtonListDragOver(target))
        return false;
    if (source == ListView1 && target == ListView2 && ListView2->model()->rowCount() >= ToolbarEntryLimit) {
        ShowInfo(ToolbarLimitText);
        return false;
    }
    const int from = selectedRow(source);
    if (from < 0)
        return false;
    const int count = target->model()->rowCount();
    if (row < 0 || row > count)
        row = count;
    ToolbarEntry e = entryAt(source, from);
    if (source == ListView1 && target == ListView2) {
        e.imageno = e.separator() ? -1 : 0;
        insertEntry(ListView2, row, e);
        // The separator remains available and can be added again.
        if (!e.separator())
            model(ListView1)->removeRow(from);
    } else if (source == target) {
        if (source == ListView2)
            e.imageno = e.separator() ? -1 : SelEntryImage;
        insertEntry(target, row, e);
        // The copy goes in first, so the old row moves down by one when the copy lands at or above
        // it. In A B C, dragging C to 0 gives C A B C and row 3 is removed; dragging A to 2 gives
        // A B A C and row 0 is removed.
        model(target)->removeRow(row <= from ? from + 1 : from);
    } else { // back to the available list; separators never return there
        // row counts in the available list, so removing from the chosen list does not shift it.
        model(ListView2)->removeRow(from);
        if (!e.separator()) {
            e.imageno = -1;
            insertEntry(ListView1, row, e);
        }
    }
    ListView1->clearSelection();
    ListView2->clearSelection();
    disableEntryButtons();
    return true;
}

void TForm_XT_Toolsbarconfig::BitBtn1Click()
{
    const QList<ToolbarEntry> chosen = Entries(ListView2);
    // Checked again here because FormShow loads the stored rows without applying the limit.
    if (chosen.size() > ToolbarEntryLimit) {
        ShowInfo(ToolbarLimitText);
        return;
    }
    const ToolbarRequest request = ToolbarSaveRequest(signIn().CurrentOperatorId, chosen);
    // When the call fails the dialog stays open with both lists unchanged, so the operator can try
    // again.
    if (!CallDone(QStringLiteral("保存失败！"), [&](auto &proxy) {
            return proxy.XT_Toolbarcfg(request.ArgArray3, request.ArgArray7);
        }))
        return;
    // Set only after the server call has succeeded; leaving by BitBtn3 does not touch it.
    ToolbarSaved = 1;
    accept();
}

void TForm_XT_Toolsbarconfig::BitBtn3Click() { reject(); }

} // namespace xh::client
