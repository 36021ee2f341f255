// The department tree of the staff list and the staff pickers: a root "全部" and one node
// per department in use (aa_department under "useflag=0", by name), fully expanded; each
// node carries its departmentid (NODEDATA.id; the root's is -1).
#pragma once

#include <QString>
#include <optional>

class QTreeView;

namespace xh::client {

// Reads the departments and fills the tree; the tree stays as it was when they cannot be read.
void LoadDepartmentTree(QTreeView *tree);

// The department of the selected node; nothing for no node and for the root 全部.
std::optional<qint64> SelectedDepartment(const QTreeView *tree);
// Whether a node is selected at all (the root included).
bool HasSelectedNode(const QTreeView *tree);

} // namespace xh::client
