// The note editor (TForm_OA_Note_Edit, 记事本): a note's title, 属性 (私有 or 共享) and text.
// Opened by the notebook for a new note (mode 0) or the selected one (mode 1); it walks the
// notebook's list (前一记录, 后一记录), and after a save the notebook's row is read again. A
// note of another operator is shown read-only; 保存新增 stores what the boxes hold as a new note
// of the operator, after which the editor shows a blank new note.
#pragma once

#include "client/frames/records/MasterDialog.h"
#include "client/office/notes/NoteCalls.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace xh::client {

class TForm_OA_Note;

class TForm_OA_Note_Edit : public MasterDialogBase {
    Q_OBJECT
public:
    TForm_OA_Note_Edit(TForm_OA_Note &list, int mode);

    QLineEdit *Edit1;      // 标题
    QComboBox *ComboBox1;  // 属性: 私有 (0), 共享 (1)
    QPlainTextEdit *Memo1; // 内容
    qint64 RecordId = 0;   // the note shown; 0 for a new one

    bool LoadRecord(int mode) override;
    bool SaveRecord(int mode) override;
    bool recordChanged() const override;

protected:
    RecordWalker *walker() override { return &walker_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NoteTexts shown() const;
    void setLocked(bool locked);
    TForm_OA_Note &list_;
    CallerWalker walker_;
    NoteTexts saved_;
};

} // namespace xh::client
