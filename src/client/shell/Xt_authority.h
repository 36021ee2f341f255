// 权限组: the permission groups editor. The groups of xt_authority (the built-in group 1
// is never listed) on the left, the catalogue groups in the middle, and the rights grid
// of the chosen catalogue group, whose ticks are the group's granted codes.
#pragma once

#include <QDialog>
#include <QJsonArray>
#include <QStringList>
#include <vector>

class QMenu;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace xh::client {

// The editor's ticks: what is ticked now, what was last loaded or saved, and which cells
// differ from that. Indexed by catalogue group (1-20), action (2-19) and function (1-99).
class RightsMatrix {
public:
    RightsMatrix();

    // Empties every tick and mark.
    void reset();
    // Ticks and saved ticks of the granted codes; codes outside the catalogue are skipped.
    void load(const QStringList &codes);

    bool ticked(int group, int function, int action) const;
    bool marked(int group, int function, int action) const;
    // Sets one cell of the catalogue and marks it when it differs from the saved tick;
    // ignored outside the catalogue.
    void setTick(int group, int function, int action, bool on);
    void toggle(int group, int function, int action) { setTick(group, function, action, !ticked(group, function, action)); }
    // Batch ticks of a catalogue group: all rows and the current row over actions 03 to
    // the last (action 02 is left alone); a column over all rows (action 02 included).
    void setAll(int group, bool on);
    void setRow(int group, int function, bool on);
    void setColumn(int group, int action, bool on);

    // The marked cells in group, function, action order, split into ticked and unticked.
    QStringList grantedCodes() const;
    QStringList revokedCodes() const;
    bool hasPending() const { return !grantedCodes().isEmpty() || !revokedCodes().isEmpty(); }
    // The saved ticks become the current ones; marks are cleared.
    void commit();

    // The three XT_Authority2 arrays: [group id, grant count, revoke count, operator],
    // the codes now ticked, the codes now unticked.
    QJsonArray saveHeader(int groupId, int operatorId) const;

private:
    static int index(int group, int function, int action);
    static bool inCatalogue(int group, int function, int action);
    std::vector<char> tick_, saved_, mark_;
};

class TForm_XT_Authority : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_Authority(QWidget *parent = nullptr);

    QTreeWidget *TreeView1; // permission groups, item data = authorityid
    QTreeWidget *TreeView2; // catalogue groups
    QTableWidget *StringGrid1;
    QToolButton *ToolButton1;
    QToolButton *ToolButton4;
    QToolButton *ToolButton2;
    QToolButton *ToolButton9;
    QMenu *PopupMenu1; // 组编辑
    QMenu *PopupMenu2; // 批量处理

    RightsMatrix Rights;
    int EditedGroupId = 0;
    int ShownCatalogueGroup = 0;
    int CurrentGridCol = 0;
    int CurrentGridRow = 0;

    // The authorityid of the tree's selected group, 0 when none is selected.
    int selectedGroupId() const;

public slots:
    void FormCreate();
    void TreeView1Click();
    void TreeView2Click();
    void StringGrid1SelectCell(int row, int column);
    void ToggleCurrentCell();
    void N4Click();  // 添加所有权限
    void N5Click();  // 清除所有权限
    void N6Click();  // 添加本行所有权限
    void N7Click();  // 清除本行所有权限
    void N8Click();  // 添加本列所有权限
    void N9Click();  // 清除本列所有权限
    void N12Click(); // 保存权限
    void N1Click();  // 新增
    void N2Click();  // 修改
    void N3Click();  // 删除
    void N15Click(); // 复制权限
    void ResetRightsGrid();
    // Saves the pending ticks of the edited group; true when saved.
    bool SaveGroupRights();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    bool needGroup();
    void showGridCells();
    void selectGroupItem(int groupId);
    void batch(int kind, bool on);
};

} // namespace xh::client
