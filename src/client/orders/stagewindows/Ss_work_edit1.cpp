/*
 * Edits the production staff of one order, or collects a staff list to add to many. For one order
 * the rows are loaded by its id and the changes saved from the dialog. In batch mode the dialog
 * sends no save: it marks itself Saved and closes, and RunProductionStaffBatch copies its rows,
 * builds one request and sends it for each batch order. BatchMode, StaffKind and ServiceId must be
 * set before exec, because loading reads them.
 */
#include "client/orders/stagewindows/Ss_work_edit1.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/orders/common/OrderListWindow.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stagewindows/ProductionCalls.h"
#include "client/pickers/StaffPickers.h"
#include "platform/dataset/ClientDataSet.h"

#include <QPushButton>

namespace xh::client {

namespace {

using xh::data::ClientDataSet;

// Mode 4 of the staff picker: 选择制作员.
constexpr int ProductionStaffPickMode = 4;

} // namespace

TForm_SS_Work_Edit1::TForm_SS_Work_Edit1(QWidget *parent)
    : OrderDetailEditor(QStringLiteral("Form_SS_Work_Edit1"), QStringLiteral("制作员"),
                        {LineColumn(QStringLiteral("by_staffno"), QStringLiteral("工号"), 100, ColumnEditMode::ReadOnlyGrey),
                         LineColumn(QStringLiteral("by_staffname"), QStringLiteral("姓名"), 120, ColumnEditMode::ReadOnlyGrey),
                         LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 150)},
                        parent)
{
}

QJsonArray TForm_SS_Work_Edit1::LoadRequest() const
{
    // A batch has no single order to load from, so it asks with id 0.
    return StaffLoadRequest(BatchMode ? 0 : ServiceId, StaffKind);
}

void TForm_SS_Work_Edit1::FormShow()
{
    if (BatchMode)
        BitBtn1->setText(QStringLiteral("确定(&O)"));
    OrderDetailEditor::FormShow();
}

// 新增: the ticked staff, each staff member once.
void TForm_SS_Work_Edit1::SpeedButton1Click()
{
    if (!ClientDataSet2->isActive() || !DBGridEh2->postLine())
        return;
    const std::optional<QList<PickedStaff>> picked = PickStaff(this, ProductionStaffPickMode);
    if (!picked)
        return;
    // The field index is the same for every row, so it is looked up once before the loops.
    const int staffField = ClientDataSet2->fieldIndex(QStringLiteral("staffid"));
    for (const PickedStaff &staff : *picked) {
        bool there = false;
        // The search covers the rows already there and those appended earlier in this loop. With
        // staff 5 and 8 listed and 8 and 9 picked, 8 is skipped and 9 is added.
        for (int r = 0; r < ClientDataSet2->recordCount() && !there; ++r)
            there = ClientDataSet2->valueAt(r, staffField).toLongLong() == staff.staffid;
        if (there)
            continue;
        DBGridEh2->appendLine(
            [&](ClientDataSet &row) {
                row.setValue(QStringLiteral("typeflag"), StaffKind);
                row.setValue(QStringLiteral("staffid"), staff.staffid);
                row.setValue(QStringLiteral("by_staffno"), staff.tablecode);
                row.setValue(QStringLiteral("by_staffname"), staff.name);
            },
            true);
    }
}

void TForm_SS_Work_Edit1::BitBtn1Click()
{
    if (!DBGridEh2->postLine())
        return;
    // The rows stay in ClientDataSet2 for the caller to read after exec returns.
    if (BatchMode) {
        Saved = true;
        accept();
        return;
    }
    SaveSlot(SoAction::SaveProductionStaff, 4, QStringLiteral("staffdetailid"));
}

void RunProductionStaffBatch(OrderListWindow &window)
{
    if (!window.HasBatchRows())
        return;
    if (!AskQuestion(QStringLiteral("是否确定批量添加制作员？")))
        return;
    // Declared outside the block because the editor and its data set are destroyed at the block's
    // end, while the rows are still needed for the request.
    ClientDataSet rows;
    {
        TForm_SS_Work_Edit1 editor(&window);
        editor.BatchMode = true;
        editor.StaffKind = ProductionStaffKind;
        editor.exec();
        if (!editor.Saved)
            return;
        rows.copyFrom(*editor.ClientDataSet2);
    }
    std::optional<OrderDetailSave> request;
    try {
        // Built once with order id 0 as a placeholder; ForOrder puts in the real id for each row.
        // If the changes cannot be turned into a request, the user sees the reason and nothing has
        // been sent.
        request = OrderDetailSaveRequest(SoAction::SaveProductionStaff, 4, 0, signIn().CurrentOperatorId, rows,
                                         QStringLiteral("staffdetailid"), true);
    } catch (const DetailChangesError &e) {
        ShowInfo(QStringLiteral("添加失败！"), e.text());
        return;
    }
    window.RunBatch(
        false, [&](const ListFrame::RowRef &row) { return SendOrderDetailSave(ForOrder(*request, row.key)); },
        QStringLiteral("添加失败！"), {});
    // The list rows and the lower tab are refreshed after the batch has run, whichever orders were
    // refused.
    window.RefreshOrderRows(1);
    window.LoadLowerTab();
}

} // namespace xh::client
