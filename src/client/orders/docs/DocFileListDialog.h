// The dialogs that list files chosen for an order (批量新增图文, 图文自动匹配项目): 选择图文 over a
// list of one row per file, the list's pop-up (删除当前行, 清空全部数据, each asked first), a
// header click sorting the rows, and the dialog's two buttons. A dialog of a kind keeps its
// rows, says what each shows (its cells, icon and tooltip) and lays the controls out with its
// own.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace xh::client {

class DocFileListDialog : public QDialog {
    Q_OBJECT
public:
    QToolButton *SpBtAdd;   // 选择图文
    QTableView *ListView1;  // the files
    QMenu *PopupMenu1;
    QAction *N1;            // 删除当前行
    QAction *N2;            // 清空全部数据
    QPushButton *BitBtn4;   // the dialog's action (上传, 确定)
    QPushButton *BitBtn1;   // 退出(&C)

public slots:
    virtual void SpBtAddClick() = 0;
    virtual void BitBtn4Click() = 0;
    virtual void ListView1ColumnClick(int column) = 0;
    // The selected row out, once asked ("是否确定删除数据？"); every row out ("是否确定清空全部数据？").
    void N1Click();
    void N2Click();

protected:
    // The dialog and its list of the captions and widths (the columns from rightFrom on
    // right-aligned), its action captioned actionCaption; the buttons with the icons given.
    DocFileListDialog(QWidget *parent, const QString &objectName, const QString &title, const QStringList &captions,
                      const QList<int> &widths, int rightFrom, const QString &actionCaption, const QIcon &actionIcon = {},
                      const QIcon &exitIcon = {});
    // A button of the top bar that asks for files (the open icon, its caption beside it).
    QToolButton *fileButton(const char *name, const QString &caption);
    // The window's layout: the top bar, the list taking the room, the bottom bar ending with
    // the action and 退出.
    void placeListAndBars(QHBoxLayout *top, QHBoxLayout *bottom);

    // The rows: how many, the text of a cell, the state image of a row (-1 none) and its tooltip.
    virtual int fileRowCount() const = 0;
    virtual QString fileCell(int row, int column) const = 0;
    virtual int fileRowImage(int row) const = 0;
    virtual QString fileRowTip(int row) const { Q_UNUSED(row); return QString(); }
    virtual void removeFileRow(int row) = 0;
    virtual void clearFileRows() = 0;
    // While true, nothing changes the rows (a run in progress).
    virtual bool rowsBusy() const { return false; }
    // After the rows were shown again.
    virtual void rowsShown() {}

    // Shows the rows again: every second row on the tooltip colour.
    void showRows();
    // The selected row, -1 for none.
    int selectedRow() const;

private:
    QStandardItemModel *model_;
    int columns_;
    int rightFrom_;
};

} // namespace xh::client
