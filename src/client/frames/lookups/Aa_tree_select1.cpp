/*
 * Shows a category table as a tree and turns its selected node into an id and a name for the
 * combo. LoadCategoryTree fills the tree and records the table in TableName, by which loadFor
 * tells whether a load is needed. loadNamed looks up a typed name in the loaded nodes,
 * moveCursorBy moves through them with key events, and currentChoice reports the selected one.
 */
#include "client/frames/lookups/Aa_tree_select1.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <QStyle>
#include <QVBoxLayout>
#include <functional>

namespace xh::client {

namespace {

void setIcons(QStandardItem *item, const QIcon &icon)
{
    item->setIcon(icon);
    for (int r = 0; r < item->rowCount(); ++r)
        setIcons(item->child(r), icon);
}

} // namespace

TForm_AA_Tree_Select1::TForm_AA_Tree_Select1(QWidget *host) : LookupFrame(host, QSize(180, 120))
{
    setObjectName(QStringLiteral("Form_AA_Tree_Select11"));
    TreeView1 = new QTreeView;
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // The view takes no keyboard focus, so typing stays in the combo; moveCursorBy brings the
    // arrow keys here.
    TreeView1->setFocusPolicy(Qt::NoFocus);
    TreeView1->setFrameShape(QFrame::NoFrame);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TreeView1->setIndentation(19);
    TreeView1->setToolTip(QStringLiteral("提示：双击选择。选择全部则类别为空。"));
    // The selected node keeps its active colours when the view is drawn with the inactive palette
    // group.
    QPalette pal = TreeView1->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(TreeView1);

    // A click selects a node, a double click takes it (a click on an expander does not reach
    // here): a click that misses the node meant can be put right before anything is taken.
    connect(TreeView1, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            takeCurrentRow();
    });
}

void TForm_AA_Tree_Select1::LoadCategoryTree(const QString &table, const QString &idColumn)
{
    TableName = table;
    LoadTreeTable(1, TreeView1, table, idColumn);
    // The shared form may be absent; the nodes then keep the icons they have. Icons are set after
    // each load because they belong to the items.
    if (Form_XT_ShareControl)
        if (auto *model = qobject_cast<QStandardItemModel *>(TreeView1->model())) {
            const QIcon icon = Form_XT_ShareControl->treeNodeIcon();
            for (int r = 0; r < model->rowCount(); ++r)
                setIcons(model->item(r), icon);
        }
}

// Loads only if the table differs, ignoring case, or the view has no model yet: after
// aa_goodstype, AA_GOODSTYPE loads nothing. The condition is not used, as the tree holds the whole
// table.
void TForm_AA_Tree_Select1::loadFor(const LookupSpec &spec, const QString &)
{
    if (TableName.compare(spec.table, Qt::CaseInsensitive) != 0 || !TreeView1->model())
        LoadCategoryTree(spec.table, spec.keyColumn);
}

int TForm_AA_Tree_Select1::loadNamed(const LookupSpec &spec, const QString &name)
{
    loadFor(spec, QString());
    // Cleared before the search, so that a name that is not found leaves no earlier node current.
    TreeView1->setCurrentIndex(QModelIndex());
    const QAbstractItemModel *m = TreeView1->model();
    if (!m)
        return 0;
    int found = 0;
    std::function<void(const QModelIndex &)> find = [&](const QModelIndex &parent) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            const std::optional<NODEDATA> node = NodeDataOf(i);
            // found++ is reached only when id and name fit, so it counts each match, while the
            // comparison with 0 lets only the first become current: two nodes of one name return 2
            // with the upper one chosen. The id test leaves out the root.
            if (node && node->id > 0 && node->name == name && found++ == 0)
                TreeView1->setCurrentIndex(i);
            find(i);
        }
    };
    find(QModelIndex());
    return found;
}

int TForm_AA_Tree_Select1::contentWidth() const
{
    const QAbstractItemModel *m = TreeView1->model();
    if (!m)
        return 0;
    const QFontMetrics fm(TreeView1->font());
    // iconSize() is invalid until someone sets it; the style's small icon size stands in.
    const int icon = TreeView1->iconSize().isValid() ? TreeView1->iconSize().width()
                                                     : TreeView1->style()->pixelMetric(QStyle::PM_SmallIconSize);
    int widest = 0;
    // Every node at every level, indented by its depth (the expander's room included).
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            // With an indentation of 19, a 16 pixel icon and a 40 pixel text, a top node needs 19
            // + 16 + 8 + 40 = 83 and its child 102. Collapsed nodes count too, so opening one
            // needs no wider frame.
            widest = qMax(widest, (depth + 1) * TreeView1->indentation() + icon + 8 + fm.horizontalAdvance(i.data().toString()));
            walk(i, depth + 1);
        }
    };
    walk(QModelIndex(), 0);
    // Room for the scroll bar is added whether or not one is shown.
    return widest + 2 * frameWidth() + TreeView1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
}

// Only the sign of delta counts: 3 sends one Down key, just as 1 does. The view handles the key
// itself and so passes over the children of collapsed nodes. sendEvent returns after the handling,
// so the event may live on the stack.
void TForm_AA_Tree_Select1::moveCursorBy(int delta)
{
    QKeyEvent key(QEvent::KeyPress, delta > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(TreeView1, &key);
}

// Nothing selected gives nullopt, while the root, whose id is negative, gives 0 and an empty name;
// a caller can thus tell "no category" from "no choice".
std::optional<std::pair<qint64, QString>> TForm_AA_Tree_Select1::currentChoice() const
{
    const std::optional<NODEDATA> node = SelectedNode(TreeView1);
    if (!node)
        return std::nullopt;
    if (node->id < 0)
        return std::make_pair(qint64(0), QString());
    return std::make_pair(qint64(node->id), node->name);
}

} // namespace xh::client
