// The record of a node of a category tree (the lists' trees, the tree pickers): what a node
// stands for, kept in the tree's items under NodeDataRole. The trees are filled and read by
// RowFetching.h (LoadTreeTable, SelectedNode).
#pragma once

#include <QMetaType>
#include <QString>
#include <qnamespace.h>

namespace xh::client {

// The record of a tree node: the row's id, parentid, name, levelcode and tablecode.
struct NODEDATA {
    int id = 0;
    int parentid = 0;
    QString name;
    QString levelcode;
    QString tablecode;
    bool operator==(const NODEDATA &) const = default;
};

inline constexpr int NodeDataRole = Qt::UserRole + 1;

// Caption of the root node; its record is id -1, parentid -1, levelcode and tablecode "-1".
inline const QString TreeRootCaption = QStringLiteral("全部");

} // namespace xh::client

Q_DECLARE_METATYPE(xh::client::NODEDATA)
