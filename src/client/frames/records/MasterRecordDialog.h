// The editor of one master record kept on the server (a customer, a supplier, a product):
// the header fields bound to controls (FieldBinder), detail rows in client datasets, the
// record read from its view, the change test against the values as loaded, the save of
// header and details in one AA_MutliTB call, the caller's list row appended or rewritten
// after a save, and 前一记录/后一记录 over the caller's rows.
//
// Opening: the opener sets the mode, the record id (for an existing record), the calling
// list (may be null) and the category preset of a new record with setOpening(), shows the
// dialog modally and frees it. The dialog appends or refreshes the caller's rows itself
// and reports every saved record by recordSaved.
//
// A concrete editor builds its controls, binds them (Fields, Lookups), fills config, adds
// its detail datasets (addDetail) and overrides the hooks it needs.
#pragma once

#include "FieldBinder.h"
#include "MasterDialog.h"
#include "MasterSave.h"

#include "client/foundation/forms/FormRegistry.h"

#include <QApplication>
#include <QList>
#include <memory>

namespace xh::client {

class EnterChain;
class LookupBoxes;
class RecordRow;

struct MasterEditorOpening {
    int editMode = 0;      // 0 new, 1 existing
    qint64 recordId = 0;   // the existing record
    ListCaller *caller = nullptr;
    int defaultTypeId = 0; // a new record's category, 0 for none
    QString defaultTypeName;
};

class MasterRecordDialog : public MasterDialogBase {
    Q_OBJECT
public:
    // The opening contract; call before showing.
    void setOpening(const MasterEditorOpening &opening);

    // The record shown, 0 for a new one.
    qint64 CurrentId = 0;
    int DefaultTypeId = 0;
    QString DefaultTypeName;
    ListCaller *CallerList = nullptr;

    bool LoadRecord(int mode) override;
    bool SaveRecord(int mode) override;
    bool recordChanged() const override;
    // Where a save writes the record: its table and key column (what reads a saved record back).
    const MasterSaveSpec &saveSpec() const { return config.save; }

    // The detail dataset of the detail table at index i of config.save.details.
    xh::data::ClientDataSet *detailSet(int i) const { return details_.value(i); }

signals:
    // A record was inserted (inserted true) or updated; the caller's list already shows it.
    void recordSaved(qint64 id, bool inserted);

protected:
    struct Config {
        QString view;        // the view a record is read from: "v_aa_customerlist"
        QString recordName;  // names the record in messages: "客户"
        QString addRight;    // the right that enables 保存新增 (客户目录's 新增); none: always
        QString editRight;   // the right that enables 保存退出 (客户目录's 修改)
        MasterSaveSpec save;
    };

    explicit MasterRecordDialog(QWidget *parent = nullptr);

    Config config;
    FieldBinder *Fields;
    // Made on the panel of the lookup frames by the editor (setLookupHost).
    LookupBoxes *Lookups = nullptr;
    EnterChain *Chain;

    void setLookupHost(QWidget *panel);
    // The dataset of the next detail table of config.save.details, owned by the dialog.
    xh::data::ClientDataSet *addDetail(const QString &objectName);

    // Hooks.
    // The checks before a save (required fields); each failure shows its text, focuses
    // the control and returns false. Number boxes are checked after these.
    virtual bool checkEntries(int mode);
    // Columns with values every new record gets besides its fields ("customer" "1", ...).
    virtual ColumnValues fixedInsertColumns(const QString &today) const;
    // After the controls were filled from a record (mode 1 and 2) or blanked (mode 0).
    virtual void recordShown(const RecordRow &row);
    virtual void recordCleared();
    // After a successful insert, once the dialog shows a blank new record again.
    virtual void afterInsert() {}
    // Where the focus goes after loading, and after a refused save.
    virtual QWidget *firstField() const { return nullptr; }
    virtual QWidget *codeField() const { return Fields->widget(config.save.codeColumn); }
    // Whether the detail table at index i of config.save.details is read for this operator;
    // one that is not stays closed and its slot goes out empty.
    virtual bool readsDetail(int i) const
    {
        Q_UNUSED(i)
        return true;
    }

    void FormShow() override;
    // Posts the row being edited in each line grid of the dialog (BillLineGrid).
    bool finishEdits() override;
    RecordWalker *walker() override { return &callerWalker_; }
    void walkedTo(int row) override;
    void walkReverted() override { CurrentId = idBeforeWalk_; }

private:
    void loadDetails();
    void applyRights();

    QList<xh::data::ClientDataSet *> details_;
    CallerWalker callerWalker_{nullptr};
    qint64 idBeforeWalk_ = 0;
};

// The current local date and time as a save writes them ("yyyy-mm-dd hh:mm:ss").
QString SaveStampNow();

// Shows an editor of the type Editor modally, owned by the active window, freed when it
// closes: how the lists and pickers open a record.
template <class Editor>
void RunMasterEditor(const MasterEditorOpening &opening)
{
    Editor dialog(QApplication::activeWindow());
    dialog.setOpening(opening);
    dialog.exec();
}

// The window of a master record in the form registry (Openable::Customer, ...): the editor of
// the type Editor on a new record (OpenMode::New, with the request's category) or on the
// record id (OpenMode::Edit), walking and refreshing the request's caller.
//     r.addOpener(Openable::Staff, {OpenMode::New, OpenMode::Edit}, MasterEditorOpener<TForm_AA_Staff_Edit1>());
template <class Editor>
Opener MasterEditorOpener()
{
    return [](const OpenRequest &q) {
        RunMasterEditor<Editor>({q.mode == OpenMode::New ? 0 : 1, q.id, q.caller, q.typeId, q.typeName});
        return 0;
    };
}

} // namespace xh::client
