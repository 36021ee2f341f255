/*
 * Builds the window of orders waiting for audit from a descriptor, then adds what the descriptor
 * does not carry. The descriptor goes to the base constructor with the lower tabs and the two
 * stage moves; the constructor body then adds the commission button, the SMS and viewer entries
 * and a red note below the list. The note follows the selected row's commissionnote field, and a
 * saved commission edit reloads the lower tab.
 */
#include "client/orders/stagewindows/Ss_finish1.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/masterdata/staff/Aa_dispatchdetail_edit1.h"
#include "client/orders/stages/OrderActions.h"
#include "client/orders/stages/OrderSms.h"
#include "client/orders/stages/StageWindows.h"
#include "client/orders/stagewindows/StageWindowParts.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace xh::client {

namespace {

// Worked out once at static initialisation and shared by the test and the refusal message in
// BitBtn3Click.
const QString FinishCommissionRight = rights::right("业务审核", "修改提成奖惩").text();

// 提成明细 (billtype 0) and 奖惩明细 (1): the order's commission lines of that kind.
OrderLowerTab finishCommissionTab(int billType, const char *page, const char *list, const QString &caption)
{
    // The condition is filled in two steps: the first arg puts in billType, the second replaces %2
    // by a literal %1, which stays open for the order's id. For billType 1 the result is
    // "billtype=1 and referbilltype=0 and referbillid=%1". The grid numbers come out as 1 and 2.
    return OrderDetailTab({page, list, caption, StageGridName(OrderStage::Audit, billType + 1), "v_ac_dispatchdetail", "referbillid",
                           "dispatchdetailid",
                           QStringLiteral("billtype=%1 and referbilltype=0 and referbillid=%2").arg(billType).arg(QStringLiteral("%1"))});
}

} // namespace

OrderListDescriptor TForm_SS_Finish1::Descriptor()
{
    OrderListDescriptor d = StageWindowDescriptor(OrderStage::Audit);
    OrderLowerTab lines = OrderLinesTab(OrderStage::Audit);
    // Grids 1 and 2 belong to the two commission tabs below, so the lines tab takes number 3; a
    // shared number would give two lists the same grid name.
    lines.gridName = StageGridName(OrderStage::Audit, 3);
    d.lowerTabs << lines << finishCommissionTab(0, "TabSheet4", "ListView4", QStringLiteral("提成明细"))
                << finishCommissionTab(1, "TabSheet1", "ListView5", QStringLiteral("奖惩明细"));
    OrderListAction back = StageMove(SoAction::AuditToSettlement, QStringLiteral("N5"), QStringLiteral("是否确定返回结算？"),
                                     QStringLiteral("返回结算失败！"));
    // Without a panel button, the way back is offered through the list menu.
    back.button = false;
    d.actions << StageMove(SoAction::AuditPassed, QStringLiteral("BitBtn1"), QStringLiteral("是否确定审核通过？"),
                           QStringLiteral("业务结束失败！"))
              << back;
    return d;
}

TForm_SS_Finish1::TForm_SS_Finish1(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Finish1"));
    BitBtn3 = AddPanelButton(*this, "BitBtn3", QStringLiteral("修改提成奖惩"), false);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_SS_Finish1::BitBtn3Click);
    // The list menu: 刷新 .. 反选 | 返回结算 | 发送短信, 业务明细, 操作日志 | 表格列配置.
    PopupMenu1->insertSeparator(LogAction);
    AddOrderSmsEntries(*this, rights::right("业务审核", "发送短信").text(), {{"N11", QStringLiteral("发送短信"), 0, 0}});
    N10 = AddViewerEntry(*this, "N10");
    // The server's words on the formulas it could not reckon for the order (settled into
    // 业务审核 without their lines), for the auditor to mend in 修改提成奖惩.
    CommissionNote = new QLabel(this);
    CommissionNote->setObjectName(QStringLiteral("CommissionNote"));
    CommissionNote->setWordWrap(true);
    CommissionNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
    CommissionNote->setStyleSheet(QStringLiteral("color: red; padding: 2px 6px;"));
    CommissionNote->hide();
    AddBelowList(CommissionNote, false);
    // Two signals are needed: picking another row changes the note, and so can a reload that
    // brings new field values.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm_SS_Finish1::showCommissionNote);
    connect(this, &ListFrame::rowsLoaded, this, &TForm_SS_Finish1::showCommissionNote);
}

void TForm_SS_Finish1::showCommissionNote()
{
    const int row = selectedRow();
    // With no row selected, or a field holding just blanks, the text is empty and the label is
    // hidden.
    const QString note = row < 0 ? QString() : fieldText(row, QStringLiteral("commissionnote")).trimmed();
    CommissionNote->setText(note);
    CommissionNote->setVisible(!note.isEmpty());
}

void TForm_SS_Finish1::ListView1DblClick()
{
    OpenSelectedOrder(*this);
}

void TForm_SS_Finish1::BitBtn3Click()
{
    // Without a selected order the click ends silently; the refusal message is kept for a missing
    // right.
    if (selectedRow() < 0 || SelectedOrderId <= 0)
        return;
    if (!HasRight(FinishCommissionRight)) {
        ShowInfo(OrderRefusal(FinishCommissionRight));
        return;
    }
    TForm_AA_Dispatchdetail_Edit1 editor(this);
    editor.SourceKind = 0;
    editor.SourceId = SelectedOrderId;
    editor.exec();
    if (editor.Saved == 1)
        LoadLowerTab();
}

} // namespace xh::client
