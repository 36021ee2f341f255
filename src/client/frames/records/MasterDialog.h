// What every master-record dialog shares, the customer and supplier editors and their
// small row editors alike: the mode (0 a new record, 1 an existing one), the buttons
// "前一记录(&B)", "后一记录(&N)", "保存新增(&S)", "保存退出(&A)", "取消退出(&C)", the question
// "当前数据已更改，是否保存？" before unsaved changes are left (closing, Esc, moving to
// another record), and moving to the previous or next record of whatever list the dialog
// walks (RecordWalker).
//
// A dialog derives from MasterDialogBase, puts its controls into body() and implements
// LoadRecord (0 blank for a new record, 1 load the walker's current record, 2 reload after
// an update), SaveRecord (0 insert, otherwise update) and recordChanged().
#pragma once

#include <QDialog>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class ListCaller;

// The records a dialog steps through with 前一记录 and 后一记录.
class RecordWalker {
public:
    virtual ~RecordWalker() = default;
    virtual int count() const = 0;
    virtual int current() const = 0; // -1 for none
    virtual void moveTo(int row) = 0;
};

// The rows of the list that opened an editor.
class CallerWalker : public RecordWalker {
public:
    explicit CallerWalker(ListCaller *caller) : caller_(caller) {}
    int count() const override;
    int current() const override;
    void moveTo(int row) override;
    ListCaller *caller() const { return caller_; }

private:
    ListCaller *caller_;
};

// The rows of a client dataset (a detail grid's rows).
class DataSetWalker : public RecordWalker {
public:
    explicit DataSetWalker(xh::data::ClientDataSet *dataSet) : ds_(dataSet) {}
    int count() const override;
    int current() const override;
    void moveTo(int row) override;

private:
    xh::data::ClientDataSet *ds_;
};

class MasterDialogBase : public QDialog {
    Q_OBJECT
public:
    static inline const QString ChangedQuestion = QStringLiteral("当前数据已更改，是否保存？");
    // Asked instead when the save button of the mode is disabled (no right): Yes drops the
    // changes, No stays.
    static inline const QString UnsaveableQuestion = QStringLiteral("当前数据已更改，但您没有保存的权限，是否放弃所做的更改？");

    // 0 a new record, 1 an existing one. Set by the opener; 前一记录 and 后一记录 set 1.
    int EditMode = 0;
    // Set by 取消退出, cleared at every show; while set, leaving asks nothing.
    bool Cancelled = false;

    QToolButton *SpeedButton1 = nullptr; // 前一记录(&B)
    QToolButton *SpeedButton2 = nullptr; // 后一记录(&N)
    QPushButton *BitBtn1 = nullptr;      // 保存新增(&S)
    QPushButton *BitBtn2 = nullptr;      // 保存退出(&A)
    QPushButton *BitBtn3 = nullptr;      // 取消退出(&C)

    // True when the caller may go on: nothing to save, saved, or dropped by No. Asks only
    // when something changed and Cancelled is clear; when the save button of the mode is
    // disabled it asks whether to drop the changes (UnsaveableQuestion) instead.
    bool AskSaveChanges();

    virtual bool LoadRecord(int mode) = 0;
    virtual bool SaveRecord(int mode) = 0;
    virtual bool recordChanged() const = 0;

public slots:
    void SpeedButton1Click(); // the previous record
    void SpeedButton2Click(); // the next record
    void BitBtn1Click();      // SaveRecord(0); the dialog stays open, a blank new record (mode 0)
    void BitBtn2Click();      // SaveRecord(EditMode), then close
    void BitBtn3Click();      // close without saving or asking

protected:
    explicit MasterDialogBase(QWidget *parent = nullptr);

    // The area left of the buttons, for the dialog's controls.
    QWidget *body() const { return body_; }
    QVBoxLayout *buttonColumn() const { return buttons_; }

    // Called at every show before the dialog appears: by default LoadRecord(1) for an
    // existing record, LoadRecord(0) for a new one, then Cancelled := false.
    virtual void FormShow();
    // The list the navigation buttons walk; none by default.
    virtual RecordWalker *walker() { return nullptr; }
    // At the first or last record: true shows that record again (in mode 1), false does nothing.
    virtual bool reloadAtEdge() const { return false; }
    // True: stepping always ends in edit mode on a record of the list. A new record at the
    // first or last record shows that record (it is the one a save would now write); with no
    // current record 前一记录 shows the last record and 后一记录 the first. An existing record
    // at the first or last stays as it is. False: both do nothing there.
    virtual bool stepsAlwaysEdit() const { return false; }
    // The walker moved to the row and the dialog is about to load it; walkReverted: the
    // row could not be loaded and the walker is back where it was.
    virtual void walkedTo(int row) { Q_UNUSED(row) }
    virtual void walkReverted() {}
    // Before the change test and before a save: what is being typed into a detail row
    // (an open line-grid cell) goes into its dataset and the row is posted; false when a cell
    // holds a text its column refuses (refused there).
    virtual bool finishEdits() { return true; }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void navigate(int delta);

    QWidget *body_;
    QVBoxLayout *buttons_;
};

} // namespace xh::client
