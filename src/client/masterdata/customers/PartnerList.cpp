/*
 * Runs the actions of a partner list, with the rights, refusal texts and editor taken from the
 * list's PartnerListKind. Adding and changing open the editor; deleting and updating go through
 * RunBatch, which gets one function that makes the server call for a row and another that follows
 * a success. That second function brings this list up to date and then announces the change with
 * NotifyRecordChanged. Batch updates of single columns first pass mayUpdate and then hand a SET
 * list to UpdateTickedRows.
 */
#include "client/masterdata/customers/PartnerList.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/batch/Aa_updateflag2.h"
#include "client/masterdata/customers/CustomerListCalls.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/ChangeNotice.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "common/localclock.h"

#include <QDateTime>
#include <QToolButton>

namespace xh::client {

PartnerList::PartnerList(ListFrameConfig config, PartnerListKind kind, QWidget *parent)
    : ListFrame(std::move(config), parent), kind_(std::move(kind))
{
    SpBtAdd = AddToolButton(QStringLiteral("SpBtAdd"), QStringLiteral("新增"));
    SpBtEdit = AddToolButton(QStringLiteral("SpBtEdit"), QStringLiteral("修改"));
    SpBtDelete = AddToolButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    connect(SpBtAdd, &QToolButton::clicked, this, &PartnerList::SpBtAddClick);
    connect(SpBtEdit, &QToolButton::clicked, this, &PartnerList::SpBtEditClick);
    connect(SpBtDelete, &QToolButton::clicked, this, &PartnerList::SpBtDeleteClick);
}

void PartnerList::SpBtAddClick()
{
    if (!HasRight(kind_.addRight)) {
        ShowInfo(kind_.refusal(QStringLiteral("新增")));
        return;
    }
    const std::optional<NODEDATA> category = SelectedCategory();
    // Mode 0 with id 0 makes a new partner; without a selected category the editor gets 0 and an
    // empty name.
    kind_.openEditor(0, 0, this, category ? category->id : 0, category ? category->name : QString());
}

void PartnerList::SpBtEditClick()
{
    // Without a selected row the click ends silently, before the right is looked at.
    const int row = selectedRow();
    if (row < 0)
        return;
    if (!HasRight(kind_.editRight)) {
        ShowInfo(kind_.refusal(QStringLiteral("修改")));
        return;
    }
    // The category arguments only preset a new partner, so a change passes 0 and an empty name.
    kind_.openEditor(1, int(keyAt(row)), this, 0, QString());
}

void PartnerList::ListView1DblClick()
{
    // Goes through the button's slot so that a double click meets the same row and right checks.
    SpBtEditClick();
}

void PartnerList::SpBtDeleteClick()
{
    // The right comes first and the question last, so an operator is not asked to confirm a
    // deletion that would be refused here.
    if (!HasRight(kind_.deleteRight)) {
        ShowInfo(kind_.refusal(QStringLiteral("删除")));
        return;
    }
    if (!HasBatchRows())
        return;
    if (!AskQuestion(QStringLiteral("是否确定删除？")))
        return;
    // A partner still named by bills or holding a balance is refused by the server
    // ("该往来单位已有业务往来，不能删除！"); the refusal is listed by the partner's code.
    RunBatch(
        true,
        [](const RowRef &row) { return xh::transport::replyText(ShareDM1->ServerProxy().AA_Delete1(CustomerDeleteRequest(row.key)), 0); },
        QStringLiteral("删除失败！"),
        [this](const RowRef &row) {
            // The row leaves this list before the change is announced; the notice carries this
            // list as its sender.
            RemoveRows({row.key});
            NotifyRecordChanged(CustomerTable, row.key, RecordChange::Deleted, this);
        });
}

bool PartnerList::mayUpdate() const
{
    // Rows are tested before the right, so the refusal text appears only when there is something
    // to update.
    if (!HasBatchRows())
        return false;
    if (!HasRight(kind_.editRight)) {
        ShowInfo(kind_.refusal(QStringLiteral("修改")));
        return false;
    }
    return true;
}

void PartnerList::UpdateTickedRows(const SetList &set)
{
    // Time and operator are read once, so the rows of one batch carry the same stamp however long
    // the calls take.
    const QDateTime now = xh::localNow();
    const int op = signIn().CurrentOperatorId;
    const QString failed = QStringLiteral("修改失败！");
    const BatchFailures failures = RunBatch(
        false,
        [&](const RowRef &row) {
            const QString error =
                xh::transport::replyText(ShareDM1->ServerProxy().AA_Update1(CustomerUpdateRequest(row.key, set, now, op)), 0);
            // An empty text means success and must stay empty; a refusal keeps the server's words
            // or becomes the general text, as listServerText says.
            return error.isEmpty() || kind_.listServerText ? error : failed;
        },
        failed,
        [this](const RowRef &row) {
            RewriteRecord(row.key, false);
            NotifyRecordChanged(CustomerTable, row.key, RecordChange::Saved, this);
        });
    // The success message needs every row to have succeeded; a single failure suppresses it.
    if (failures.isEmpty())
        ShowInfo(QStringLiteral("修改成功！"));
}

void PartnerList::N3Click()
{
    if (!mayUpdate())
        return;
    TForm_AA_UpdateFlag2 dialog(this);
    // The mode is set before the dialog runs, and the dialog's own Accepted member, not the result
    // of exec, tells whether to go on.
    dialog.UpdateMode = 3;
    dialog.exec();
    if (!dialog.Accepted)
        return;
    UpdateTickedRows(SetList().idOrNull(QStringLiteral("salesmanid"), dialog.ChosenId()));
}

} // namespace xh::client
