// 修改提成、奖惩明细: the commission lines (提成明细) and reward/penalty lines (奖惩明细) of one
// source, a business order (source kind 0, its serviceid) or the staff commission list
// (kind 20, the line opened or 0 for new lines, only 奖惩明细). 新增 adds one line per staff
// member ticked in the staff picker; 日期 and 角色 are changed through their buttons, 金额 and
// 备注 typed; 保存 sends both pages' changes in one CO_EditBill and closes, leaving Saved 1.
//
//     TForm_AA_Dispatchdetail_Edit1 editor(this);
//     editor.SourceKind = 0;
//     editor.SourceId = serviceid;
//     editor.exec();
//     if (editor.Saved == 1)
//         reload();
#pragma once

#include <QDialog>

class QTabWidget;
class QToolButton;

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class BillLineGrid;

class TForm_AA_Dispatchdetail_Edit1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm_AA_Dispatchdetail_Edit1(QWidget *parent = nullptr);

    int SourceKind = 0;   // CommissionSource; set before showing
    qint64 SourceId = 0;  // the source's id
    int Saved = 0;        // 1 after a save the server accepted

    QToolButton *ToolButton1; // 新增
    QToolButton *ToolButton2; // 删除
    QToolButton *ToolButton3; // 保存
    QToolButton *ToolButton4; // 退出
    QTabWidget *PageControl1;
    QWidget *TabSheet1; // 提成明细
    QWidget *TabSheet2; // 奖惩明细
    BillLineGrid *DBGridEh2;
    BillLineGrid *DBGridEh3;
    xh::data::ClientDataSet *ClientDataSet2; // commission lines
    xh::data::ClientDataSet *ClientDataSet3; // reward/penalty lines

    // The dataset and grid of the page shown.
    xh::data::ClientDataSet *CurrentLines() const;
    BillLineGrid *CurrentGrid() const;

public slots:
    void FormShow();
    void LoadDispatchLines();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void GridEditButtonClick(const QString &field, int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUpLines(xh::data::ClientDataSet *ds);
    bool shown_ = false;
};

} // namespace xh::client
