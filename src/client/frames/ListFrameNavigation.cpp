// How the operator moves through a list frame's rows: paging, the search line and the tree (a
// category table's levels, or a fixed tree of nodes each with its own condition,
// ListFrameConfig::fixedTree); what a picker's 确定 takes of the search line and the rows.
#include "client/frames/ListFrame.h"

#include "client/frames/lists/PickerChoice.h"

#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/forms/Xt_sharecontrol.h"
#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/RowFetching.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

namespace xh::client {

namespace {

// FillFixedTree gives its root these two marks, and its other nodes an id from 1 and an empty
// levelcode. SelectedCategory uses the test to leave the root out.
bool isRootNode(const NODEDATA &node)
{
    return node.id == -1 && node.levelcode == QLatin1String("-1");
}

} // namespace

// ------------------------------------------------------------------------ paging

void ListFrame::SpBtFirstClick()
{
    CurrentPage = 1;
    PagingMode = 1;
    SpBtFirst->setEnabled(false);
    SpBtPrior->setEnabled(false);
    // With one page or none there is nowhere to go forward, so the two buttons stay as they are.
    // The load sets them again from the count it reads.
    if (1 < PageCount) {
        SpBtNext->setEnabled(true);
        SpBtLast->setEnabled(true);
    }
    LoadListPage();
}

void ListFrame::SpBtPriorClick()
{
    stepPage(-1);
}

void ListFrame::SpBtNextClick()
{
    stepPage(1);
}

// The step is taken first and put right afterwards. With PageCount 5, a step on from 4 gives 5:
// Next and Last go off, First and Prior come on, and page 5 is loaded. A further step gives 6,
// which is set back to 5 and returns without a load.
void ListFrame::stepPage(int delta)
{
    PagingMode = 1;
    CurrentPage += delta;
    const bool back = delta < 0;
    // The buttons toward the end reached, and those the other way.
    QToolButton *const toward[] = {back ? SpBtFirst : SpBtNext, back ? SpBtPrior : SpBtLast};
    QToolButton *const away[] = {back ? SpBtNext : SpBtFirst, back ? SpBtLast : SpBtPrior};
    // PageCount is 0 while no counts are known. The lower bound keeps CurrentPage from being set
    // back to 0, since pages count from 1.
    const int end = back ? 1 : qMax(1, PageCount);
    if (back ? CurrentPage <= 1 : CurrentPage >= PageCount) {
        for (QToolButton *b : toward)
            b->setEnabled(false);
        // Beyond the first or last page: back to it, nothing loaded.
        if (back ? CurrentPage < 1 : CurrentPage > PageCount) {
            CurrentPage = end;
            return;
        }
    }
    // The way back opens only if there are pages on that side: stepping back to 1 of 1 leaves Next
    // and Last alone.
    if (back ? CurrentPage < PageCount : CurrentPage > 1)
        for (QToolButton *b : away)
            b->setEnabled(true);
    LoadListPage();
}

void ListFrame::SpBtLastClick()
{
    PagingMode = 1;
    // Without a page count this falls back to page 1, and First and Prior are then not enabled
    // below.
    CurrentPage = qMax(1, PageCount);
    SpBtNext->setEnabled(false);
    SpBtLast->setEnabled(false);
    if (CurrentPage > 1) {
        SpBtFirst->setEnabled(true);
        SpBtPrior->setEnabled(true);
    }
    LoadListPage();
}

void ListFrame::SpBtAllClick()
{
    // PagingMode 0 makes LoadListPage read without counts and set PageCount to 0. The mode and
    // page must be set before the load, which reads both.
    CurrentPage = 1;
    PagingMode = 0;
    LoadListPage();
    for (QToolButton *b : {SpBtFirst, SpBtPrior, SpBtNext, SpBtLast})
        b->setEnabled(false);
}

// ------------------------------------------------------------------------ search line and tree

void ListFrame::FillFixedTree()
{
    // The view is the model's parent because setModel does not take ownership; the model is freed
    // with the view.
    auto *model = new QStandardItemModel(TreeView1);
    const QIcon icon = Form_XT_ShareControl ? Form_XT_ShareControl->treeNodeIcon() : QIcon();
    const auto item = [&icon](const NODEDATA &node) {
        auto *it = new QStandardItem(icon, node.name);
        it->setEditable(false);
        it->setData(QVariant::fromValue(node), NodeDataRole);
        return it;
    };
    // The id -1 and the last "-1" are what isRootNode looks for. With other values the root would
    // pass for a category.
    QStandardItem *root = item({-1, -1, TreeRootCaption, QStringLiteral("-1"), QStringLiteral("-1")});
    // A node's id is its place among the fixed nodes, from 1.
    for (int i = 0; i < config_.fixedTree.size(); ++i)
        root->appendRow(item({i + 1, -1, config_.fixedTree[i].caption, QString(), QString()}));
    model->appendRow(root);
    TreeView1->setModel(model);
    TreeView1->expandAll();
}

// Ids start at 1 and the list at 0, so id 3 reads fixedTree[2]. The root, no selection or an id
// outside the list gives rootCondition.
QString ListFrame::FixedTreeCondition() const
{
    const std::optional<NODEDATA> node = SelectedCategory();
    if (!node || node->id < 1 || node->id > config_.fixedTree.size())
        return config_.rootCondition;
    return config_.fixedTree[node->id - 1].condition;
}

// Empty for a frame with no tree configured, for no selection and for the root alike; callers take
// all three as no category chosen.
std::optional<NODEDATA> ListFrame::SelectedCategory() const
{
    if (config_.categoryTable.isEmpty() && config_.fixedTree.isEmpty())
        return std::nullopt;
    std::optional<NODEDATA> node = SelectedNode(TreeView1);
    if (!node || isRootNode(*node))
        return std::nullopt;
    return node;
}

// The root is settled first, then a fixed node by its id, and what remains is a category matched
// by its levelcode. The parentheses keep that condition one term when readCondition appends
// ScopeCondition to it.
QString ListFrame::TreeCondition(const NODEDATA &node, bool root) const
{
    if (root)
        return config_.rootCondition;
    if (!config_.fixedTree.isEmpty())
        return node.id >= 1 && node.id <= config_.fixedTree.size() ? config_.fixedTree[node.id - 1].condition : config_.rootCondition;
    return QStringLiteral(" (") + StartsWith(QStringLiteral("levelcode"), node.levelcode) + QLatin1Char(')');
}

void ListFrame::TreeView1Click()
{
    const std::optional<NODEDATA> node = SelectedNode(TreeView1);
    if (!node)
        return;
    // A node is known to be selected here, so an empty category means the root, or a frame without
    // a configured tree. Both read under rootCondition. The new condition replaces that of an
    // earlier search.
    const std::optional<NODEDATA> category = SelectedCategory();
    ApplyListCondition(TreeCondition(*node, !category));
}

// Nothing returned means the box holds no valid figure and no search may run; an empty string
// means a blank figure box, which may be searched. Other fields give their text as typed,
// untrimmed.
std::optional<QString> ListFrame::SearchedText() const
{
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= config_.searchFields.size() || !config_.searchFields[index].figure)
        return Edit1->text();
    if (!FigureBoxHoldsFigure(Edit1))
        return std::nullopt;
    if (Edit1->text().trimmed().isEmpty())
        return QString();
    // The value is dereferenced unchecked, so this must stay after both tests above: the box holds
    // a figure and is not blank.
    return FigureValue(Edit1)->toString();
}

void ListFrame::followSearchField()
{
    const int index = ComboBox1->currentIndex();
    // An index outside the search fields, such as -1 for no choice, counts as a field without a
    // figure and makes Edit1 a plain box again.
    const std::optional<SearchFigure> figure =
        index >= 0 && index < config_.searchFields.size() ? config_.searchFields[index].figure : std::nullopt;
    if (!figure) {
        DropFigureBox(Edit1);
        return;
    }
    MakeFigureBox(Edit1, figure->caption, figure->rule);
    SetFigureChooser(Edit1, ComboBox1);
}

// Empty when the chosen field has no condition of its own or its figure is not valid.
// SpeedButton3Click then leaves the list alone, and the picker's search answers false.
std::optional<QString> ListFrame::QueryCondition() const
{
    const int index = ComboBox1->currentIndex();
    if (index < 0 || index >= config_.searchFields.size() || !config_.searchFields[index].condition)
        return std::nullopt;
    const std::optional<QString> searched = SearchedText();
    if (!searched)
        return std::nullopt;
    ConditionBuilder condition(config_.searchFields[index].condition(*searched));
    // A search stays within the tree. A fixed tree adds its condition even at the root, where it
    // is rootCondition; a category table adds one only when a category below the root is selected.
    if (!config_.fixedTree.isEmpty())
        condition.andClause(FixedTreeCondition());
    else if (const std::optional<NODEDATA> node = SelectedCategory())
        condition.andClause(StartsWith(config_.showAllLevelField, node->levelcode));
    return condition.text();
}

void ListFrame::SpeedButton3Click()
{
    const std::optional<QString> condition = QueryCondition();
    if (!condition)
        return;
    ApplyListCondition(*condition);
    // The load just done has called rowsReplaced on choice_, so the search is reported after it,
    // as the later act.
    choice_->searched();
    Edit1->setFocus();
    Edit1->end(false);
}

// The callbacks hold this frame and work on its rows as they are when called. Only nameField and
// the condition kept for undo are fixed now, so this must be called before the search that undo is
// to take back. found stops at 2, which stands for several: 57 rows answer 2.
PickerChoice::Rows ListFrame::choiceRows(const QString &nameField)
{
    PickerChoice::Rows rows;
    // The condition is tried first so that false means nothing was loaded; SpeedButton3Click
    // itself returns no result.
    rows.search = [this] {
        if (!QueryCondition())
            return false;
        SpeedButton3Click();
        return true;
    };
    // A paged list knows more than one row from its page count.
    rows.found = [this] { return config_.paged && PagingMode == 1 && PageCount > 1 ? 2 : qMin(listRowCount(), 2); };
    // The match is exact and covers the loaded rows only, in shown order.
    rows.named = [this, nameField](const QString &keyword) {
        QList<int> named;
        for (int r = 0; r < listRowCount(); ++r)
            if (fieldText(r, nameField) == keyword)
                named << r;
        return named;
    };
    rows.select = [this](int row) { selectRow(row); };
    rows.undo = [this, shown = ListCondition] { ApplyListCondition(shown); };
    return rows;
}

bool ListFrame::TakeChoice(const QString &nameField, const QString &missingText)
{
    return choice_->takesSelected(choiceRows(nameField), missingText);
}

bool ListFrame::TakeTicks(const QString &nameField, const QString &missingText)
{
    // A keyword typed after the ticks is his last act: it is searched first. The search reads
    // the rows again; a keyword of no row shows the rows as before with their ticks.
    PickerChoice::Rows rows = choiceRows(nameField);
    // Ticks are kept by key, because the search replaces the rows and their numbers with them.
    QList<qint64> tickedKeys;
    for (int row : tickedRows())
        tickedKeys << keyAt(row);
    // This replaces the plain undo of choiceRows. The ticks are set after the reload, which clears
    // them; a key the reload does not bring back is passed over.
    rows.undo = [this, shown = ListCondition, tickedKeys] {
        ApplyListCondition(shown);
        for (int row = 0; row < listRowCount(); ++row)
            if (tickedKeys.contains(keyAt(row)))
                setTicked(row, true);
    };
    switch (choice_->searchPending(rows, missingText)) {
    case PickerChoice::Outcome::None:
    case PickerChoice::Outcome::Several:
        return false;
    case PickerChoice::Outcome::One:
        break;
    case PickerChoice::Outcome::NothingPending:
        // Rows he ticked are the choice; else the row he chose last is the one he means; with
        // none chosen, nothing is.
        if (TickedCount() > 0 || choice_->last() != PickerChoice::Act::Row)
            return true;
        break;
    }
    // The single row found, or the row chosen last, becomes a tick so that the caller can read the
    // choice from the ticks. With no row selected none is set, and the answer is still true.
    if (const int row = selectedRow(); row >= 0)
        setTicked(row, true);
    return true;
}

void ListFrame::ComboBox1Change(int index)
{
    // A field without a condition means show all and takes effect at once. The others wait for the
    // search button.
    if (index >= 0 && index < config_.searchFields.size() && !config_.searchFields[index].condition)
        ApplyListCondition(ShowAllCondition());
    Edit1->setFocus();
}

// Show all still means all within the selected node; an empty condition comes back only without a
// fixed tree and with no category selected.
QString ListFrame::ShowAllCondition() const
{
    if (!config_.fixedTree.isEmpty())
        return FixedTreeCondition();
    const std::optional<NODEDATA> node = SelectedCategory();
    return node ? StartsWith(config_.showAllLevelField, node->levelcode) : QString();
}

} // namespace xh::client
