// 短信模板 (TForm_OA_SmsCase, oa_smscase) and 发送策略 (TForm_OA_SmsRule, oa_smsrule): two
// modal lists of one table each, with 新增, 修改 (and a double click), 删除, 全部删除, 刷新 and
// 导出Excel, each under its right of 办公管理; 新增 and 修改 open the table's editor, which walks
// the list (前一记录, 后一记录) and writes its saved row back into it.
#pragma once

#include "client/foundation/helpers/SetList.h"
#include "common/rightcodes.h"

#include "client/frames/ListFrame.h"
#include "client/frames/records/MasterDialog.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QToolButton;

namespace xh::client {

class SmsTableDialog;

// What tells the two tables apart.
struct SmsTableKind {
    QString caption;      // "短信模板"
    QString table;        // "oa_smscase"
    QString keyField;     // "smscaseid"
    rights::Function window; // its function in the catalogue of rights
    ListFrameConfig list; // the rows and columns of the list
    std::function<QDialog *(SmsTableDialog &list, int mode)> editor; // 0 new, 1 the selected row
};

SmsTableKind SmsCaseKind();
SmsTableKind SmsRuleKind();

// The refusal of an action of the window (新增, 修改, 删除, 导出).
QString SmsTableRefusal(const SmsTableKind &kind, const QString &action);
// The right code of an action by its caption: 新增, 修改, 删除.
QString SmsTableRight(const SmsTableKind &kind, const char *action);

class SmsTableDialog : public QDialog {
    Q_OBJECT
public:
    SmsTableDialog(SmsTableKind kind, QWidget *owner);

    const SmsTableKind &kind() const { return kind_; }

    ListFrame *List;
    QToolButton *SpBtAdd;
    QToolButton *SpBtEdit;
    QToolButton *SpBtDelete;
    QAction *N4; // 全部删除

public slots:
    void SpBtAddClick();
    void SpBtEditClick();
    void SpBtDeleteClick();
    void N4Click();

private:
    void openEditor(int mode);
    SmsTableKind kind_;
};

class TForm_OA_SmsCase : public SmsTableDialog {
    Q_OBJECT
public:
    explicit TForm_OA_SmsCase(QWidget *owner) : SmsTableDialog(SmsCaseKind(), owner) { setObjectName(QStringLiteral("Form_OA_SmsCase")); }
};

class TForm_OA_SmsRule : public SmsTableDialog {
    Q_OBJECT
public:
    explicit TForm_OA_SmsRule(QWidget *owner) : SmsTableDialog(SmsRuleKind(), owner) { setObjectName(QStringLiteral("Form_OA_SmsRule")); }
};

// What the two editors share: the list they walk and write back into, the record id, the
// rights of their save buttons, the one way a row is inserted or changed.
class SmsRecordEditor : public MasterDialogBase {
    Q_OBJECT
public:
    SmsRecordEditor(SmsTableDialog &list, int mode);

    qint64 RecordId = 0; // the record shown; after an insert the new one

protected:
    void FormShow() override;
    RecordWalker *walker() override { return &walker_; }
    // The selected row of the list, -1 for none.
    int listRow() const { return list_.List->selectedRow(); }
    QString listField(const char *field) const;
    // The record a load shows: a new one (mode 0, RecordId 0), else the list's selected row
    // (RecordId its key); false when the list has none selected.
    bool takeListRecord(int mode);
    // Saves a new record: AA_Insert1 of the columns and values under the duplicate check of
    // name (caption: what the server's refusal names); the new row is read into the list and
    // the editor shows a blank new record. A refusal or failure is told, the focus goes to
    // focus and nothing changes.
    bool saveNew(const QString &columns, const QString &values, const QString &name, const QString &caption, QWidget *focus);
    // Saves a change: AA_Update1 of the SET list, with the duplicate check only when the name
    // changed (newName); the row is read into the list again. Told and focused as saveNew.
    bool saveChange(const QString &set, const std::optional<QString> &newName, QWidget *focus);

    // A record named by its name (name, with its code namecode) and stopped by its 停用标志
    // (useflag), as the editor shows it beside the record as saved; the editor's own columns:
    // the SET items of those that differ, a new record's columns and values.
    struct NamedRecord {
        QString name;
        bool stopped = false;
        QString savedName;
        bool savedStopped = false;
        std::function<void(SetList &)> ownChanges;
        QString newColumns;
        QString newValues;
    };
    // Saves it as both editors do: without a name "<caption>不能为空！" is told and the focus goes
    // to focus; a change (mode 1) sends the name and its code when renamed, the editor's own
    // items, then the flag, and nothing when recordChanged() is false; a new record (mode 0)
    // its columns and values under the duplicate check of the name. After a change is stored,
    // changeSaved runs (the editor takes what it shows as saved).
    bool saveNamedRecord(int mode, const NamedRecord &record, const QString &caption, QWidget *focus,
                         const std::function<void()> &changeSaved);

    SmsTableDialog &list_;

private:
    CallerWalker walker_;
};

} // namespace xh::client
