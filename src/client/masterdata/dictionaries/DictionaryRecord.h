// The record dialog of the dictionary family: one row of the list that opened it, its
// controls made from the member's fields (DictionaryMember.h), on the master dialog frame
// (前一记录/后一记录 over the list's rows, 保存新增/保存退出/取消退出, the question before
// unsaved changes are left). A save is checked first (a name of blanks, a rate that is no
// number ≥ 0, 自动审核入账 without an account), sent from the calls unit, and its row written
// back into the list as the server keeps it; after 保存新增 the dialog shows a blank new
// record. The system's own rows are shown locked: read-only, both save buttons off.
#pragma once

#include "client/frames/records/MasterDialog.h"
#include "client/masterdata/dictionaries/DictionaryCalls.h"

#include <QComboBox>
#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace xh::client {

class DictionaryListDialog;
class EnterChain;

// The default-account box of a settlement method: reads the active accounts again each
// time it drops down (ComboBox1DropDown), keeping the chosen account when it is still there.
class DictionaryAccountBox : public QComboBox {
    Q_OBJECT
public:
    explicit DictionaryAccountBox(QWidget *parent = nullptr);
    void showPopup() override;
signals:
    void dropDown();
};

class DictionaryRecordDialog : public MasterDialogBase {
    Q_OBJECT
public:
    DictionaryRecordDialog(const DictionaryMember &member, DictionaryListDialog *owner);

    const DictionaryMember &member() const { return member_; }

    // The key of the row shown, or the key the last insert gave.
    qint64 RecordId = 0;
    // The values as last loaded or saved; the change test compares the controls with them.
    DictionaryValues Loaded;

    // The control of a field (its objectName is the field's control name).
    QWidget *control(const QString &column) const { return controls_.value(column); }
    QLabel *label(const QString &column) const { return labels_.value(column); }
    // What the controls hold.
    DictionaryValues shownValues() const;

    bool LoadRecord(int mode) override;
    bool SaveRecord(int mode) override;
    bool recordChanged() const override;

public slots:
    void ComboBox1DropDown(); // the settlement method's account box

protected:
    void FormShow() override;
    RecordWalker *walker() override { return &walker_; }
    // 前一记录 and 后一记录 always leave a new record for a record of the list, in edit mode.
    bool stepsAlwaysEdit() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void showValues(const DictionaryValues &values, const QString &accountText);
    DictionaryValues rowValues(int row, QString *accountText) const;
    void applyRights();
    void applyLock(bool systemRow);
    void focusField(const QString &column);
    QString shownAccountText() const;

    const DictionaryMember &member_;
    DictionaryListDialog *owner_;
    CallerWalker walker_;
    QHash<QString, QWidget *> controls_;
    QHash<QString, QLabel *> labels_;
    EnterChain *chain_ = nullptr;
    bool systemRow_ = false;
};

} // namespace xh::client
