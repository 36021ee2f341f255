/*
 * Reads the departments into rows of id, parent and name, hands them to the shared tree filler,
 * and turns the tree's selection back into a department id. The root's id -1 links the two halves:
 * it is the parent written into each row and the value SelectedDepartment answers with nothing, so
 * both must change together.
 */
#include "client/pickers/StaffDepartmentTree.h"

#include "client/foundation/helpers/RowFetching.h"

#include <QTreeView>

namespace xh::client {

void LoadDepartmentTree(QTreeView *tree)
{
    std::optional<xh::DataSet> rows = FetchDataSet(0, QStringLiteral("aa_department"), QStringLiteral("*"),
                                                   QStringLiteral("name asc"), 1, QStringLiteral("useflag=0"));
    if (!rows)
        return;
    // The departments are one level under the root: each row's parent is the root.
    xh::DataSet nodes;
    nodes.columns = {{QStringLiteral("departmentid"), xh::ColumnType::Int},
                     {QStringLiteral("parentid"), xh::ColumnType::Int},
                     {QStringLiteral("name"), xh::ColumnType::Text}};
    // Department 5 becomes the row (5, -1, its name), in the order read. A successful read without
    // rows still reaches the filler, unlike a failed one.
    for (int r = 0; r < rows->rowCount(); ++r)
        nodes.rows.append({rows->value(r, QStringLiteral("departmentid")), -1, rows->value(r, QStringLiteral("name"))});
    FillTreeFromDataSet(nodes, 1, tree, QStringLiteral("departmentid"));
    tree->expandAll();
}

std::optional<qint64> SelectedDepartment(const QTreeView *tree)
{
    const std::optional<NODEDATA> node = SelectedNode(tree);
    if (!node || node->id == -1)
        return std::nullopt;
    return node->id;
}

bool HasSelectedNode(const QTreeView *tree)
{
    return SelectedNode(tree).has_value();
}

} // namespace xh::client
