// 记事本 (TForm_OA_Note): the operator's notes and the shared notes of the others, newest first,
// the selected note's text beside the list in the note's style. 新增 and 修改 open the note
// editor; 修改, 删除 and 设置样式 (字体样式, 背景颜色) act only on the operator's own notes (the
// server holds the same rule); 刷新 (F5) in the list's pop-up reads the notes again.
#pragma once

#include "client/frames/ListFrame.h"
#include "client/office/notes/NoteCalls.h"

class QMenu;
class QPlainTextEdit;

namespace xh::client {

class TForm_OA_Note : public ListFrame {
    Q_OBJECT
public:
    explicit TForm_OA_Note(QWidget *parent = nullptr);

    QToolButton *ToolButton1; // 新增
    QToolButton *ToolButton2; // 修改
    QToolButton *ToolButton3; // 删除
    QToolButton *ToolButton8; // 设置样式
    QMenu *PopupMenu2;        // 设置样式's menu
    QAction *N1;              // 字体样式
    QAction *N2;              // 背景颜色
    QAction *N11;             // 刷新 (F5)
    QPlainTextEdit *DBMemo1;  // the selected note's text

    // The selected note's style as stored, nothing without a selected note.
    std::optional<NoteStyle> StoredStyle() const;
    // The style the memo shows.
    const NoteStyle &Shown() const { return shown_; }

public slots:
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void N1Click();
    void N2Click();

protected:
    QString ShowCondition() const override;

private:
    void applyStyle();
    // The selected row when it is the operator's own note; otherwise the refusal with the
    // action's word ("修改", "删除", "设置") and -1 (-1 without a message when none is selected).
    int ownSelectedRow(const char *action) const;
    // Sends the style's SET list of the row's note (nothing when empty) and reads the row again.
    bool saveStyle(int row, const QString &set);
    void openEditor(int mode);
    NoteStyle shown_;
};

} // namespace xh::client
