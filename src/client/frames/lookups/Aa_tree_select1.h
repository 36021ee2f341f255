// The category-tree lookup frame: a whole category table (aa_goodstype, aa_customertype,
// ...) as a tree under the root "全部", shown under a combo box (see LookupFrame), wide
// enough for the names of every level. A click selects a node (Down and Up in the combo move
// to another), a double click or Enter in the combo takes it (a click on a node's expander
// only opens or closes it); the root means no category (the combo is emptied and the chosen
// id is 0). Hosts load the tree once (LoadCategoryTree), or the first drop-down
// loads it from the attached table and key column.
#pragma once

#include "client/frames/lookups/LookupFrame.h"

class QTreeView;

namespace xh::client {

class TForm_AA_Tree_Select1 : public LookupFrame {
    Q_OBJECT
public:
    explicit TForm_AA_Tree_Select1(QWidget *host);

    QTreeView *TreeView1;

    // Rebuilds the tree from the whole table with the root "全部" expanded.
    void LoadCategoryTree(const QString &table, const QString &idColumn);

    void moveCursorBy(int delta) override;
    std::optional<std::pair<qint64, QString>> currentChoice() const override;

protected:
    void loadFor(const LookupSpec &spec, const QString &condition) override;
    // Selects the first node of that name, at any level (the root is no category); how many
    // nodes have it.
    int loadNamed(const LookupSpec &spec, const QString &name) override;
    int contentWidth() const override;
};

} // namespace xh::client
