// 工具栏配置: the operator chooses the commands of his tool bar, their order, their
// pictures and separators, and saves them through XT_Toolbarcfg (which replaces his rows
// in aa_stafftoolsbarbtn). ListView1 offers the menu's commands not yet chosen and the
// separator; ListView2 holds the chosen entries, at most ToolbarEntryLimit. Entries move
// by the buttons or by dragging between and within the lists. Nothing is stored before
// 保存; after a successful save ToolbarSaved is 1 and the dialog is accepted, which makes
// the main window rebuild its tool bar.
#pragma once

#include "ToolbarEntries.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QTreeView>

class QMenuBar;
class QPushButton;
class QStandardItemModel;

namespace xh::client {

class TForm_XT_Toolsbarconfig;

// A list of entries that drags its selected entry to itself or the other list.
class ToolbarButtonList : public QTreeView {
    Q_OBJECT
public:
    ToolbarButtonList(TForm_XT_Toolsbarconfig *form, QWidget *parent);
    // The row a drop at this point (viewport coordinates) inserts at.
    int DropRowAt(const QPoint &pos) const;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    TForm_XT_Toolsbarconfig *form_;
};

class TForm_XT_Toolsbarconfig : public QDialog {
    Q_OBJECT
public:
    explicit TForm_XT_Toolsbarconfig(QWidget *parent = nullptr);

    QList<QIcon> ToolbarImages; // the main window's pictures
    QMenuBar *ToolbarMenu = nullptr; // the menu whose commands the tool bar can hold
    QString SelEntryName;
    QString SelEntryCaption;
    int SelEntryIndex = -1;
    int SelEntryImage = -1;
    int ToolbarSaved = 0;

    ToolbarButtonList *ListView1; // 可用工具栏按钮
    ToolbarButtonList *ListView2; // 当前工具栏按钮
    QPushButton *SpeedButton1;    // 添加(&A)
    QPushButton *SpeedButton2;    //  删除(&R)
    QPushButton *SpeedButton3;    // 上移(&U)
    QPushButton *SpeedButton4;    // 下移(&D)
    QPushButton *SpeedButton5;    // 修改图片
    QPushButton *BitBtn1;         // 保存(&S)
    QPushButton *BitBtn3;         // 退出(&C)

    // The entries of a list in order.
    QList<ToolbarEntry> Entries(const QTreeView *list) const;
    // Selects row of a list as the operator would (enabling the buttons).
    void SelectEntry(QTreeView *list, int row);

    // The drag of the selected entry of source ended on target at row (appended when
    // row is beyond the end). False when refused.
    bool ButtonListEndDrag(QTreeView *source, QTreeView *target, int row);
    // A drag may start: false (and the limit text shown) when it would add a 21st entry.
    bool ButtonListStartDrag(QTreeView *source);
    // A drop is accepted when its source is one of the lists.
    bool ButtonListDragOver(QObject *source) const;

public slots:
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void BitBtn1Click();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QStandardItemModel *model(const QTreeView *list) const;
    void insertEntry(QTreeView *list, int row, const ToolbarEntry &entry);
    void appendEntry(QTreeView *list, const ToolbarEntry &entry) { insertEntry(list, -1, entry); }
    ToolbarEntry entryAt(const QTreeView *list, int row) const;
    int selectedRow(const QTreeView *list) const;
    void selectionChanged(QTreeView *list);
    void disableEntryButtons();
    void moveChosen(int by);

    bool shown_ = false;
};

} // namespace xh::client
