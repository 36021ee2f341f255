// 内部公告 (TForm_OA_Callboard): every announcement, the newest first, whatever its period, the
// selected one's text beside the list; 新增 and 修改 open the editor (TForm_OA_Callboard_Edit1),
// 删除 deletes the selected announcement, each under its right of 办公管理->内部公告 (which the
// server tests as well); 刷新 (F5) in the list's pop-up reads them again. A modal window.
#pragma once

#include "client/frames/ListFrame.h"

#include <QDialog>

class QPlainTextEdit;

namespace xh::client {

class TForm_OA_Callboard : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OA_Callboard(QWidget *owner = nullptr);

    ListFrame *List;
    QToolButton *ToolButton1; // 新增
    QToolButton *ToolButton2; // 修改
    QToolButton *ToolButton3; // 删除
    QPlainTextEdit *DBMemo1;  // the selected announcement's text

public slots:
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();

private:
    void openEditor(int mode);
    void showContent();
};

} // namespace xh::client
