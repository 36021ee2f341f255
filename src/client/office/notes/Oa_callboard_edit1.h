// 公告资料 (TForm_OA_Callboard_Edit1): an announcement's title, start and end time (typed, or
// picked in 选择时间 from the box's drop-down) and text. Opened by 内部公告 for a new
// announcement (mode 0) or the selected one (mode 1); it walks the list (前一记录, 后一记录),
// and after a save the list's row is read again. 保存新增 stores the boxes as a new announcement
// and shows a blank new one, so that a following 保存退出 adds another and never overwrites
// the announcement it was opened on.
#pragma once

#include "client/frames/records/MasterDialog.h"
#include "client/office/notes/CallboardCalls.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace xh::client {

class TForm_OA_Callboard;

class TForm_OA_Callboard_Edit1 : public MasterDialogBase {
    Q_OBJECT
public:
    TForm_OA_Callboard_Edit1(TForm_OA_Callboard &list, int mode);

    QLineEdit *Edit1;        // 标题
    QComboBox *StartOrder;   // 起始时间
    QComboBox *EndOrder;     // 截止时间
    QPlainTextEdit *Memo1;   // 内容
    QLabel *LB_UpdateLog;    // who saved it last, and when
    qint64 CallboardId = 0;  // the announcement shown; 0 for a new one

    bool LoadRecord(int mode) override;
    bool SaveRecord(int mode) override;
    bool recordChanged() const override;

protected:
    RecordWalker *walker() override { return &walker_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CallboardTexts shown() const;
    TForm_OA_Callboard &list_;
    CallerWalker walker_;
    CallboardTexts loaded_;
};

} // namespace xh::client
