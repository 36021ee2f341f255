/*
 * Shows one category table as a tree, either to edit it or to pick a node from it. The opener sets
 * TreeMode, TableName and KeyField on the new dialog. Showing it then runs FormShow, which loads
 * the tree from those three values. Each edit first asks allowed for the right of the table, then
 * runs TForm_AA_Tree_Edit1 or calls the server, and finally reloads the tree or takes the rows out
 * of the model. In picker mode SpeedButton1Click sets Accepted, and PickCategory reads the
 * selected node once exec has returned.
 */
#include "Aa_tree.h"
#include "common/rightcodes.h"

#include "Aa_tree_edit1.h"
#include "CategoryCalls.h"

#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/helpers/ServerCalls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace xh::client {

namespace {

using xh::transport::replyText;

// The node's parent id: -1 at the top level and under the root 全部.
int parentIdOf(const QModelIndex &index)
{
    // No selection and a top-level node both end here, so a sibling added from either goes to the
    // top level.
    if (!index.isValid() || !index.parent().isValid())
        return -1;
    const std::optional<NODEDATA> parent = NodeDataOf(index.parent());
    // Only a positive id is a real category. A node under category 12 gives 12; one under the root
    // gives -1, because the root's own id is not positive.
    return parent && parent->id > 0 ? parent->id : -1;
}

} // namespace

// Finds the entry by table name without regard to case, so "AA_GoodsType" finds aa_goodstype. The
// caller gets a copy and must handle the empty result for other tables.
std::optional<CategoryTableInfo> CategoryTable(const QString &table)
{
    // Built once, at the first call, with the right codes already looked up as text. The last text
    // of an entry is only wording for the refusal message and takes no part in the right check.
    static const QList<CategoryTableInfo> tables = {
        {QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"), rights::right("产品分类", "浏览").text(), rights::right("产品分类", "新增").text(),
         rights::right("产品分类", "修改").text(), rights::right("产品分类", "删除").text(), QStringLiteral("样品分类")},
        {QStringLiteral("aa_providertype"), QStringLiteral("providertypeid"), rights::right("厂商分类", "浏览").text(), rights::right("厂商分类", "新增").text(),
         rights::right("厂商分类", "修改").text(), rights::right("厂商分类", "删除").text(), QStringLiteral("厂商分类")},
        {QStringLiteral("aa_customertype"), QStringLiteral("customertypeid"), rights::right("客户分类", "浏览").text(), rights::right("客户分类", "新增").text(),
         rights::right("客户分类", "修改").text(), rights::right("客户分类", "删除").text(), QStringLiteral("客户分类")},
    };
    for (const CategoryTableInfo &t : tables)
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

QString CategoryRefusalText(const QString &word, const QString &action)
{
    return RightToAddText(QStringLiteral("基础数据->") + word, action);
}

// Builds the widgets only. TableName and KeyField are still empty here, so loading has to wait for
// FormShow.
TForm_AA_Tree::TForm_AA_Tree(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_AA_Tree"));
    setMinimumSize(470, 500);
    auto *root = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    SpBtAdd1 = TextToolButton(QStringLiteral("SpBtAdd1"), QStringLiteral("新增同级"), this);
    SpBtAdd2 = TextToolButton(QStringLiteral("SpBtAdd2"), QStringLiteral("新增下级"), this);
    SpBtEdit = TextToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("修改"), this);
    SpBtDelete = TextToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"), this);
    SpeedButton1 = TextToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("开始更新"), this);
    SpBtClose = TextToolButton(QStringLiteral("SpBtClose"), QStringLiteral("退出"), this);
    SpeedButton1->hide();
    for (QToolButton *b : {SpBtAdd1, SpBtAdd2, SpBtEdit, SpBtDelete, SpeedButton1, SpBtClose})
        bar->addWidget(b);
    bar->addStretch(1);
    root->addLayout(bar);

    TreeView1 = new QTreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setToolTip(QStringLiteral("单击右键操作"));
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        // The selection keeps its active colours when the focus is elsewhere, so the node an
        // action will work on stays easy to see.
        QPalette pal = TreeView1->palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
        TreeView1->setPalette(pal);
    }
    root->addWidget(TreeView1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N6 = PopupMenu1->addAction(QStringLiteral("刷新"));
    N6->setObjectName(QStringLiteral("N6"));
    N6->setShortcut(QKeySequence(Qt::Key_F5));
    // Together with addAction below, this lets F5 work wherever the focus is inside the dialog,
    // not just while the popup menu is open.
    N6->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(N6);
    N4 = PopupMenu1->addAction(QStringLiteral("全部删除"));
    N4->setObjectName(QStringLiteral("N4"));
    PopupMenu1->addSeparator();
    N8 = PopupMenu1->addAction(QStringLiteral("展开全部"));
    N8->setObjectName(QStringLiteral("N8"));
    N9 = PopupMenu1->addAction(QStringLiteral("只显示第一级"));
    N9->setObjectName(QStringLiteral("N9"));

    connect(SpBtAdd1, &QToolButton::clicked, this, &TForm_AA_Tree::SpBtAdd1Click);
    connect(SpBtAdd2, &QToolButton::clicked, this, &TForm_AA_Tree::SpBtAdd2Click);
    connect(SpBtEdit, &QToolButton::clicked, this, &TForm_AA_Tree::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &TForm_AA_Tree::SpBtDeleteClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_AA_Tree::SpeedButton1Click);
    connect(SpBtClose, &QToolButton::clicked, this, &QDialog::reject);
    connect(N4, &QAction::triggered, this, &TForm_AA_Tree::N4Click);
    connect(N6, &QAction::triggered, this, &TForm_AA_Tree::N6Click);
    connect(N8, &QAction::triggered, this, &TForm_AA_Tree::N8Click);
    connect(N9, &QAction::triggered, this, &TForm_AA_Tree::N9Click);
    connect(TreeView1, &QTreeView::doubleClicked, this, &TForm_AA_Tree::TreeView1DblClick);
    // A scroll area reports this position in the coordinates of its viewport, so the viewport has
    // to map it; mapping through the tree itself could shift the menu.
    connect(TreeView1, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(pos)); });
}

void TForm_AA_Tree::UsePickerButtons()
{
    for (QToolButton *b : {SpBtAdd1, SpBtAdd2, SpBtEdit, SpBtDelete})
        b->hide();
    // Only 全部删除 leaves the menu; refreshing, expanding and collapsing stay available to the
    // picker.
    N4->setVisible(false);
    SpeedButton1->show();
}

std::optional<NODEDATA> TForm_AA_Tree::ChosenNode() const
{
    return SelectedNode(TreeView1);
}

void TForm_AA_Tree::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. It must not load the tree again.
    if (!event->spontaneous())
        FormShow();
}

void TForm_AA_Tree::FormShow()
{
    // Only TreeMode 1 asks for the picker's tree; every other value loads the tree as the editor
    // does.
    LoadTreeTable(TreeMode == 1 ? 1 : 0, TreeView1, TableName, KeyField);
}

// Shows the refusal itself when the right is missing, so a caller only has to return on false.
bool TForm_AA_Tree::allowed(const QString &action) const
{
    const std::optional<CategoryTableInfo> info = CategoryTable(TableName);
    QString code;
    // Whatever is neither 新增 nor 修改 is checked against the delete right. A new action needs its
    // own case here.
    if (info)
        code = action == QLatin1String("新增") ? info->addRight : action == QLatin1String("修改") ? info->editRight : info->deleteRight;
    if (HasRight(code))
        return true;
    ShowInfo(CategoryRefusalText(info ? info->word : QString(), action));
    return false;
}

// Mode 0 adds beside the selected node, mode 1 below it. With node 7 selected under node 3, mode 0
// sends parent 3 and mode 1 sends parent 7. Without a selection, or on the root, both send -1.
void TForm_AA_Tree::addNode(int mode)
{
    if (!allowed(QStringLiteral("新增")))
        return;
    const QModelIndex current = TreeView1->currentIndex();
    int parent = -1;
    if (mode == 0) {
        parent = parentIdOf(current);
    } else if (const std::optional<NODEDATA> node = NodeDataOf(current); node && node->id > 0) {
        parent = node->id;
    }
    TForm_AA_Tree_Edit1 dialog(this);
    dialog.NodeEditMode = mode;
    dialog.ParentNodeId = parent;
    dialog.TableName = TableName;
    dialog.KeyField = KeyField;
    dialog.exec();
    // Saved is asked instead of the dialog's result: the dialog stays open after 保存新增, so
    // categories may have been stored even when it is left by cancelling.
    if (dialog.Saved)
        LoadTreeTable(0, TreeView1, TableName, KeyField);
}

void TForm_AA_Tree::SpBtAdd1Click()
{
    addNode(0);
}

void TForm_AA_Tree::SpBtAdd2Click()
{
    addNode(1);
}

void TForm_AA_Tree::SpBtEditClick()
{
    const QModelIndex current = TreeView1->currentIndex();
    const std::optional<NODEDATA> node = NodeDataOf(current);
    if (!node)
        return;
    if (!allowed(QStringLiteral("修改")))
        return;
    TForm_AA_Tree_Edit1 dialog(this);
    dialog.NodeEditMode = 2;
    dialog.ParentNodeId = parentIdOf(current);
    dialog.NodeId = node->id;
    // The texts and the mode must be in place before exec: the dialog's FormShow takes them as the
    // loaded values and later detects changes against them.
    dialog.Edit1->setText(node->name);
    dialog.Edit2->setText(node->tablecode);
    dialog.TableName = TableName;
    dialog.KeyField = KeyField;
    dialog.exec();
    if (dialog.Saved)
        LoadTreeTable(0, TreeView1, TableName, KeyField);
}

void TForm_AA_Tree::SpBtDeleteClick()
{
    const QModelIndex current = TreeView1->currentIndex();
    const std::optional<NODEDATA> node = NodeDataOf(current);
    if (!node)
        return;
    if (!allowed(QStringLiteral("删除")))
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    // A category with children is refused here, before any request is sent.
    if (TreeView1->model()->rowCount(current) > 0) {
        ShowInfo(QStringLiteral("该类别包含下级分类，请先删除下级分类！"));
        return;
    }
    // When the call fails the row stays in the tree, as the category was not reported deleted.
    if (!CallDone(QStringLiteral("删除失败！"), [&](auto &proxy) {
            return proxy.AA_Delete1(CategoryDeleteRequest(TableName, KeyField, node->id));
        })) {
        return;
    }
    // Taking out the one row is enough and spares a reload of the whole tree.
    TreeView1->model()->removeRow(current.row(), current.parent());
}

void TForm_AA_Tree::N4Click()
{
    if (!allowed(QStringLiteral("删除")))
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除所有数据？")))
        return;
    const std::optional<QJsonArray> reply =
        CallReply(QStringLiteral("删除失败！"), [&](auto &proxy) { return proxy.AA_Tree1(2, CategoryDeleteAllRequest(TableName)); });
    if (!reply) {
        // The tree as the server has it now.
        LoadTreeTable(0, TreeView1, TableName, KeyField);
        return;
    }
    // The call can succeed and still carry a refusal: the first text of the reply is the error,
    // and an empty one means the table was cleared.
    if (const QString error = replyText(*reply, 0); !error.isEmpty()) {
        ShowInfo(error);
        return;
    }
    // Removing the top-level rows takes all their descendants along.
    if (auto *model = qobject_cast<QStandardItemModel *>(TreeView1->model()))
        model->removeRows(0, model->rowCount());
}

void TForm_AA_Tree::N6Click()
{
    LoadTreeTable(0, TreeView1, TableName, KeyField);
}

void TForm_AA_Tree::N8Click()
{
    TreeView1->expandAll();
}

void TForm_AA_Tree::N9Click()
{
    TreeView1->collapseAll();
}

// Does the same as 开始更新. In the editor that slot returns at once, so a double click changes no
// data there.
void TForm_AA_Tree::TreeView1DblClick()
{
    SpeedButton1Click();
}

void TForm_AA_Tree::SpeedButton1Click()
{
    if (TreeMode != 1)
        return;
    // The root 全部 counts as a choice too; only a missing selection is turned away.
    if (!ChosenNode()) {
        ShowInfo(QStringLiteral("请先选择类别！"));
        return;
    }
    // PickCategory tests this flag and not the result of exec, so it must be set before the dialog
    // closes.
    Accepted = true;
    accept();
}

// Everything is set before exec because FormShow reads it while the dialog is being shown.
std::optional<int> PickCategory(QWidget *owner, const QString &table, const QString &keyField, const QString &caption)
{
    TForm_AA_Tree dialog(owner);
    dialog.TreeMode = 1;
    dialog.TableName = table;
    dialog.KeyField = keyField;
    dialog.setWindowTitle(caption);
    dialog.UsePickerButtons();
    dialog.exec();
    if (!dialog.Accepted)
        return std::nullopt;
    // The dialog is closed by now but still alive, so its selection can be read. The root gives
    // -1, which is a choice and differs from the empty result.
    const std::optional<NODEDATA> node = dialog.ChosenNode();
    return node ? std::optional<int>(node->id) : std::nullopt;
}

// Returns the dialog unshown; the caller shows it. It lives until its owner is destroyed or the
// caller deletes it, since closing it only hides it.
TForm_AA_Tree *NewCategoryEditor(QWidget *owner, const QString &table, const QString &keyField, const QString &caption)
{
    auto *dialog = new TForm_AA_Tree(owner);
    dialog->TreeMode = 0;
    dialog->TableName = table;
    dialog->KeyField = keyField;
    dialog->setWindowTitle(caption);
    return dialog;
}

} // namespace xh::client
