/*
 * Carries a master record from the server into an editor's controls and back. A load fills the
 * bound fields and then opens the detail datasets by CurrentId; a save posts open grid lines, runs
 * the checks, builds one request from the loaded and current values and the detail changes, sends
 * it and loads again. CurrentId is what ties these steps together: opening, walking and loading
 * set it, and the detail rows and the update go by it. setOpening has to come before the dialog is
 * shown, because FormShow chooses the load from EditMode.
 */
#include "MasterRecordDialog.h"

#include "EnterChain.h"
#include "client/frames/lookups/LookupBoxes.h"
#include "MasterRecord.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/WindowHelpers.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/ListCaller.h"
#include "common/localclock.h"
#include "platform/dataset/ClientDataSet.h"

#include <QTabWidget>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace xh::client {

QString SaveStampNow()
{
    return xh::localNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

MasterRecordDialog::MasterRecordDialog(QWidget *parent)
    : MasterDialogBase(parent), Fields(new FieldBinder(this)), Chain(new EnterChain(this))
{
}

void MasterRecordDialog::setOpening(const MasterEditorOpening &o)
{
    EditMode = o.editMode;
    // A new record ignores the opener's id: mode 0 with recordId 42 still starts at 0.
    CurrentId = o.editMode != 0 ? o.recordId : 0;
    CallerList = o.caller;
    callerWalker_ = CallerWalker(o.caller);
    DefaultTypeId = o.defaultTypeId;
    DefaultTypeName = o.defaultTypeName;
}

void MasterRecordDialog::setLookupHost(QWidget *panel)
{
    Lookups = new LookupBoxes(panel);
    Chain->setLookups(Lookups);
}

xh::data::ClientDataSet *MasterRecordDialog::addDetail(const QString &objectName)
{
    auto *ds = new xh::data::ClientDataSet(this);
    ds->setObjectName(objectName);
    // Datasets and config.save.details are paired by position, so an editor must add its datasets
    // in the order of that list.
    details_ << ds;
    return ds;
}

bool MasterRecordDialog::checkEntries(int)
{
    return true;
}

ColumnValues MasterRecordDialog::fixedInsertColumns(const QString &) const
{
    return {};
}

void MasterRecordDialog::recordShown(const RecordRow &) {}

void MasterRecordDialog::recordCleared() {}

void MasterRecordDialog::applyRights()
{
    // An empty right name leaves the button enabled for every operator.
    BitBtn1->setEnabled(config.addRight.isEmpty() || HasRight(config.addRight));
    BitBtn2->setEnabled(config.editRight.isEmpty() || HasRight(config.editRight));
    BitBtn3->setEnabled(true);
}

void MasterRecordDialog::FormShow()
{
    applyRights();
    const bool loaded = LoadRecord(EditMode != 0 ? 1 : 0);
    Cancelled = false;
    if (!loaded) {
        // The record to edit cannot be read (deleted meanwhile): nothing to show.
        Cancelled = true;
        // The zero timer lets FormShow return first; the close then runs from the event loop and
        // not in the middle of showing.
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void MasterRecordDialog::walkedTo(int row)
{
    // Kept so that walkReverted can put the old id back when the walk is not carried through.
    idBeforeWalk_ = CurrentId;
    if (CallerList)
        CurrentId = CallerList->listKeyAt(row);
}

bool MasterRecordDialog::finishEdits()
{
    // Stops at the first grid that refuses its line; grids after it are not posted.
    for (BillLineGrid *grid : findChildren<BillLineGrid *>())
        if (!grid->postLine())
            return false;
    return true;
}

bool MasterRecordDialog::recordChanged() const
{
    if (Fields->changed())
        return true;
    // A closed dataset is passed over: a detail table that was not read cannot count as changed.
    for (const xh::data::ClientDataSet *ds : details_)
        if (ds->isActive() && ds->changeCount() > 0)
            return true;
    return false;
}

void MasterRecordDialog::loadDetails()
{
    for (int i = 0; i < details_.size() && i < config.save.details.size(); ++i) {
        // A detail table not read is closed, and a save then gives it an unused slot.
        if (readsDetail(i))
            LoadDetailRows(*details_[i], config.save.details[i], CurrentId);
        else
            details_[i]->close();
    }
}

// Mode 0 blanks the controls, 1 reads the record to edit, and 2 reads it back after a save. Only a
// failed read in mode 1 returns false; after a save the dialog goes on with what it shows.
bool MasterRecordDialog::LoadRecord(int mode)
{
    if (Lookups)
        Lookups->closeAll();
    if (mode != 0) {
        const RecordFetch fetch = FetchMasterRecord(config.view, config.save.keyColumn, CurrentId, config.recordName);
        if (!fetch.row) {
            ShowInfo(fetch.failure);
            if (mode == 1)
                return false;
            // After a save: the server took what the controls show.
            Fields->adoptCurrentAsLoaded();
        } else {
            Fields->show(*fetch.row);
            CurrentId = fetch.row->integer(config.save.keyColumn);
            recordShown(*fetch.row);
            if (mode == 2 && CallerList)
                CallerList->listRefreshRecord(int(CurrentId));
        }
    } else {
        Fields->clear();
        CurrentId = 0;
        recordCleared();
    }
    // Comes after CurrentId is settled, since the detail rows are selected by it; after a blanking
    // it is 0.
    loadDetails();
    if (QWidget *first = firstField()) {
        first->setFocus(Qt::OtherFocusReason);
        // Puts the cursor behind the text without selecting it, so typing does not replace the
        // value.
        if (auto *edit = qobject_cast<QLineEdit *>(first))
            edit->end(false);
    }
    return true;
}

// Mode 0 inserts, any other mode updates CurrentId. True also comes back when there was nothing to
// save; on false the entries stay in the controls for the user to correct.
bool MasterRecordDialog::SaveRecord(int mode)
{
    // Grid lines are posted first, so that checkEntries and the change test see the rows as typed.
    if (!finishEdits() || !checkEntries(mode))
        return false;
    // A name still in a lookup box (typed or pasted, the box never left) is what it says, or
    // is refused; never saved as nothing.
    if (Lookups && !Lookups->takeTypedNames())
        return false;
    const FieldValues current = Fields->current();
    if (const auto bad = FirstBadNumber(Fields->specs(), current)) {
        RefuseAt(BadNumberText(Fields->specs().at(*bad), current.at(*bad).toString()), Fields->widget(Fields->specs().at(*bad).column));
        return false;
    }
    // A figure typed into a detail grid that the books cannot keep is refused here, in its
    // column's title, never sent for the server to refuse in a column's name.
    for (BillLineGrid *grid : findChildren<BillLineGrid *>())
        if (!grid->linesHoldFigures())
            return false;
    // Mode 0 goes on even without a change, because saving a loaded record as a new one is still
    // an insert.
    if (mode != 0 && !recordChanged())
        return true;

    MasterSaveInput in;
    in.mode = mode;
    in.id = CurrentId;
    in.loaded = Fields->loaded();
    in.current = current;
    in.now = SaveStampNow();
    // The first ten characters of the stamp are its date, so the date columns and the time stamp
    // of one save cannot fall on different days.
    in.fixedInsert = fixedInsertColumns(in.now.left(10));
    in.operatorId = signIn().CurrentOperatorId;

    MasterSaveReply reply;
    try {
        QList<const xh::data::ClientDataSet *> sets;
        for (const xh::data::ClientDataSet *ds : details_)
            sets << ds;
        // For an insert every row held is collected as new, not just the logged changes.
        in.details = CollectMasterDetails(sets, config.save.details, mode == 0);
        const auto request = BuildMutliTBRequest(config.save, Fields->specs(), in);
        if (!request)
            return true; // nothing changed
        // Thrown so that it ends in the handler below and is shown like a refusal by the server.
        if (!ShareDM1 || !ShareDM1->hasProxy())
            throw DetailChangesError(QStringLiteral("未连接服务器"));
        reply = SendMutliTB(ShareDM1->ServerProxy(), *request);
    } catch (const DetailChangesError &e) {
        reply = MasterSaveReply{false, e.text(), 0};
    } catch (const std::exception &e) {
        // A failed call is reported with its exception and leaves before the reply is looked at.
        reportCallFailure(QStringLiteral("保存失败！"), e);
        FocusField(codeField());
        return false;
    }
    if (!reply.ok) {
        RefuseAt(reply.errorText, codeField());
        return false;
    }

    if (mode == 0) {
        if (CallerList)
            CallerList->listRefreshRecord(int(reply.id));
        // The dialog goes on with a blank new record: a following 保存退出 inserts
        // again instead of overwriting the record just made.
        EditMode = 0;
        // Sets CurrentId to 0, which is why the lines after it use reply.id.
        LoadRecord(0);
        afterInsert();
    } else {
        // Mode 2 also rewrites the caller's list row, so no separate refresh is needed here.
        LoadRecord(2);
    }
    // Every open window that shows this kind of record can bring itself up to date; the
    // caller's list has done so already.
    NotifyRecordChanged(config.save.table, reply.id, RecordChange::Saved, dynamic_cast<QObject *>(CallerList));
    emit recordSaved(reply.id, mode == 0);
    return true;
}

} // namespace xh::client
