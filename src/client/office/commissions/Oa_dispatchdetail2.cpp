/*
 * Runs a modal list over one condition that the caller has built. ShowCommissionDrillDown stores
 * the condition in ReportWhere before it runs the window, and ShowCondition hands that text to the
 * list frame as its filter. The source type of the selected row decides the rest:
 * CommissionSourceBillKind turns it into a bill kind or nothing, which sets both whether the bill
 * button is enabled and whether a click opens a bill.
 */
#include "client/office/commissions/Oa_dispatchdetail2.h"

#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/office/commissions/CommissionCalls.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

ListFrameConfig CommissionDrillConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("提成奖惩明细");
    c.minimumSize = QSize(827, 466);
    c.dialog = true;
    c.gridName = QStringLiteral("员工提成奖惩");
    c.view = QStringLiteral("v_oa_dispatchdetail a");
    // billtype colours the second column, referbilltype and referbillid lead to the source bill,
    // and dispatchdetailid is key and sort order; a field taken out here must go from those uses
    // too.
    c.ownFields = QStringLiteral("referbilltype,referbillid,dispatchdetailid,billtype");
    c.keyField = QStringLiteral("dispatchdetailid");
    c.orderBy = QStringLiteral("dispatchdetailid asc");
    c.paged = false;
    c.checkable = false;
    c.totalsRow = true;
    // The second column tells a commission (green) from a reward or penalty (purple).
    c.cellBackground = [](const ListRowsModel &rows, int row, int column) {
        if (column != 1)
            return QColor();
        // toInt() gives 0 for a value that is no number, so an empty billtype is coloured like a
        // commission.
        return rows.value(row, QStringLiteral("billtype")).toInt() == 0 ? QColor(112, 175, 112) : QColor(109, 73, 129);
    };
    return c;
}

TForm_OA_Dispatchdetail2::TForm_OA_Dispatchdetail2(QWidget *parent) : ListFrame(CommissionDrillConfig(), parent)
{
    setObjectName(QStringLiteral("Form_OA_Dispatchdetail2"));
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("单据"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    ListView1->setContextMenuPolicy(Qt::NoContextMenu);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_OA_Dispatchdetail2::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListFrame::ExportClick);
    // 单据 is offered only for a line whose source is a bill.
    const auto offer = [this] {
        const int row = selectedRow();
        SpeedButton1->setEnabled(row >= 0 && CommissionSourceBillKind(fieldValue(row, QStringLiteral("referbilltype")).toInt()).has_value());
    };
    // Both signals are needed: a Qt selection model emits no selectionChanged when its model is
    // reset, so newly loaded rows must trigger the test themselves.
    connect(this, &ListFrame::rowsLoaded, this, offer);
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, offer);
    offer();
}

QString TForm_OA_Dispatchdetail2::ShowCondition() const
{
    return ReportWhere;
}

void TForm_OA_Dispatchdetail2::SpeedButton1Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Tested again here because a double click arrives without passing the button's enabled state.
    if (const std::optional<int> kind = CommissionSourceBillKind(fieldValue(row, QStringLiteral("referbilltype")).toInt()))
        OpenSourceBill(*kind, fieldValue(row, QStringLiteral("referbillid")).toLongLong(), this);
}

void TForm_OA_Dispatchdetail2::ListView1DblClick()
{
    SpeedButton1Click();
}

void ShowCommissionDrillDown(QWidget *owner, const QString &reportWhere)
{
    TForm_OA_Dispatchdetail2 drill(owner);
    drill.ReportWhere = reportWhere;
    drill.ExecModal();
}

} // namespace xh::client
