// 共享文档 (TForm_OA_Sharedoc): the shared documents on the list frame, every document shown to
// everyone; 下载 saves the file of a document the operator may download (共享文档's 导出; an
// administrator, its uploader, anyone for an empty share list, else the staff it lists) under
// its shown name, asking before it replaces a file; 新增 (共享文档's 新增) and 修改 (共享文档's 修改, the
// uploader only) open TForm_OA_Sharedoc_Edit1, which writes the list's row itself; 删除
// (共享文档's 删除, the uploader only) deletes document and file. The server tests each of these again.
#pragma once

#include "client/frames/ListFrame.h"

class QToolButton;

namespace xh::client {

ListFrameConfig SharedDocListConfig();

class TForm_OA_Sharedoc : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_OA_Sharedoc(QWidget *parent = nullptr);

    QToolButton *SpeedButton1; // 下载
    QToolButton *SpBtAdd;
    QToolButton *SpBtEdit;
    QToolButton *SpBtDelete;

public slots:
    void SpeedButton1Click();
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void ListView1DblClick() override;

private:
    void openEditor(int mode);
};

} // namespace xh::client
