// 分类: the category trees of products (aa_goodstype), suppliers and outsourcers
// (aa_providertype) and customers (aa_customertype). One modal window in two modes:
// the editor (TreeMode 0, from the main menu) adds, renames, recodes and deletes
// categories through TForm_AA_Tree_Edit1 and the server; the picker (TreeMode 1, from the
// lists' batch category update) shows the root "全部" and returns the chosen node.
#pragma once

#include "client/foundation/helpers/RowFetching.h"

#include <QDialog>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QToolButton;
class QTreeView;

namespace xh::client {

// The rights and the word of the refusal texts of a category table.
struct CategoryTableInfo {
    QString table;
    QString keyField;
    QString browseRight;
    QString addRight;
    QString editRight;
    QString deleteRight;
    QString word; // 样品分类, 厂商分类, 客户分类
};
// Nothing for a table that is no category table.
std::optional<CategoryTableInfo> CategoryTable(const QString &table);
// "操作被阻止！...基础数据->客户分类中添加【新增】权限！"
QString CategoryRefusalText(const QString &word, const QString &action);

class TForm_AA_Tree : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Tree(QWidget *parent = nullptr);

    // Set by the opener before showing.
    int TreeMode = 0; // 0 editor, 1 picker
    QString TableName;
    QString KeyField;
    // Set when a category was picked in picker mode.
    bool Accepted = false;

    QTreeView *TreeView1;
    QToolButton *SpBtAdd1;     // 新增同级
    QToolButton *SpBtAdd2;     // 新增下级
    QToolButton *SpBtEdit;     // 修改
    QToolButton *SpBtDelete;   // 删除
    QToolButton *SpeedButton1; // 开始更新 (picker mode)
    QToolButton *SpBtClose;    // 退出
    QMenu *PopupMenu1;
    QAction *N6; // 刷新
    QAction *N4; // 全部删除
    QAction *N8; // 展开全部
    QAction *N9; // 只显示第一级

    // What the lists set before showing the picker: the editing buttons and 全部删除
    // hidden, 开始更新 shown.
    void UsePickerButtons();
    // The record of the selected node.
    std::optional<NODEDATA> ChosenNode() const;

public slots:
    void FormShow();
    void SpBtAdd1Click();
    void SpBtAdd2Click();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void N4Click();
    void N6Click();
    void N8Click();
    void N9Click();
    void TreeView1DblClick();
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool allowed(const QString &action) const;
    void addNode(int mode);
};

// The category picker of a list: the id of the chosen node (-1 for 全部), nothing when the
// operator left without choosing.
std::optional<int> PickCategory(QWidget *owner, const QString &table, const QString &keyField, const QString &caption);

// The editor of the main menu's category entries (客户分类 and the others).
TForm_AA_Tree *NewCategoryEditor(QWidget *owner, const QString &table, const QString &keyField, const QString &caption);

} // namespace xh::client
