// The server requests of the category trees (分类 and its node dialog): adding, renaming
// or recoding a node (AA_Tree1 op 0 and 1), deleting one node (AA_Delete1) or the whole
// table (AA_Tree1 op 2). Pure functions, tested against the exact texts.
#pragma once

#include <QJsonArray>
#include <QString>

namespace xh::client {

// AA_Tree1 op 0: [table, "'name','namecode',parentid", "tablecode='code'" ("qav2016" for
// no code), key field, parentid, code].
QJsonArray CategoryAddRequest(const QString &table, const QString &keyField, int parentId, const QString &name,
                              const QString &code);
// AA_Tree1 op 1: ["0", table, SET (the name and its pinyin only when changed, then the
// code), the code value ("qav2016" when unchanged), key field, node id, parentid].
QJsonArray CategoryChangeRequest(const QString &table, const QString &keyField, int nodeId, int parentId, const QString &name,
                                 const QString &code, const QString &loadedName, const QString &loadedCode);
// AA_Delete1 of one node: [table, "<key field>=<id>"].
QJsonArray CategoryDeleteRequest(const QString &table, const QString &keyField, int nodeId);
// AA_Tree1 op 2 (全部删除): [table].
QJsonArray CategoryDeleteAllRequest(const QString &table);

} // namespace xh::client
