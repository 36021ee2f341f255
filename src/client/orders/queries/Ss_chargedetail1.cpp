/*
 * Shows the receipts that settle one order in a modal list with a totals row at its end.
 * ShowOrderReceipts creates the window, PrepareOrderReceipts gives it the order's id and captions,
 * and the list frame asks ShowCondition for the filter. After each load appendTotalsRow adds up
 * the amounts and puts the rows back into the model. ServiceId must therefore be set before the
 * window loads.
 */
#include "client/orders/queries/Ss_chargedetail1.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/lists/ListRowsModel.h"
#include "common/dataset.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

namespace {

// The list is not paged, so the totals row covers all receipts found and not just one page.
ListFrameConfig receiptsListConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("收款明细");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_ac_charge a left join v_ac_chargedetail b on a.chargeid=b.chargeid");
    // For chargetype 1 the amount comes from the receipt itself (factaramt), otherwise from its
    // line (b.amt). The left join keeps receipts that have no line, and a receipt with two
    // matching lines gives two rows.
    c.ownFields = QStringLiteral("a.chargeid,a.billcode,a.billdate,a.by_chargetype,a.by_op,a.by_emp,"
                                 "case a.chargetype when 1 then a.factaramt else b.amt end as amt,b.remark");
    c.keyField = QStringLiteral("chargeid");
    c.codeField = QStringLiteral("billcode");
    c.orderBy = QStringLiteral("a.chargeid asc");
    c.paged = false;
    c.checkable = false;
    c.rememberQueryField = false;
    c.fixedColumns = {{0, QStringLiteral("收款单号"), QStringLiteral("收款单号"), 165, QStringLiteral("billcode"), 0},
                      {1, QStringLiteral("收款日期"), QStringLiteral("收款日期"), 85, QStringLiteral("billdate"), 0},
                      {2, QStringLiteral("收款方式"), QStringLiteral("收款方式"), 100, QStringLiteral("by_chargetype"), 0},
                      {3, QStringLiteral("收款人"), QStringLiteral("收款人"), 80, QStringLiteral("by_op"), 0},
                      {4, QStringLiteral("审核人"), QStringLiteral("审核人"), 80, QStringLiteral("by_emp"), 0},
                      {5, QStringLiteral("本次收款"), QStringLiteral("本次收款"), 100, QStringLiteral("amt"), 1},
                      {6, QStringLiteral("备注"), QStringLiteral("备注"), 200, QStringLiteral("remark"), 0}};
    return c;
}

} // namespace

// Takes a receipt that names the order in its own header, or one with a line that does. For order
// 57 the id fills both places: a.referbillid=57 or b.by_referbillid=57. The outer brackets keep
// the billtype and billstate tests in force for both branches.
QString TForm_SS_ChargeDetail1::ReceiptsCondition(qint64 serviceId)
{
    // A line counts when it settles the order's own receivable (an open item of a business
    // order, chargetype 2): an open item of another kind may carry the same number.
    const QString id = QString::number(serviceId);
    return QStringLiteral("a.billtype=0 and a.billstate=1 and ((a.referbilltype=2 and a.referbillid=%1) or "
                          "(b.by_referbilltype=0 and b.by_referchargetype=2 and b.by_referbillid=%1))")
        .arg(id);
}

TForm_SS_ChargeDetail1::TForm_SS_ChargeDetail1(QWidget *parent) : ListFrame(receiptsListConfig(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_ChargeDetail1"));
    Named(PopupMenu1, "AutoResfreshPop1");
    Named(RefreshAction, "Refresh1");
    Named(GridConfigAction, "N5");
    GridConfigAction->setVisible(false);
    ExportAction->setVisible(false);
    Named(SpBtClose, "SpBtClose");
    ListView1->setToolTip(QStringLiteral("单击右键操作"));
    SpeedButton1 = AddToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("单据"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("导出"));
    // Enabled only when the form registry can open a receipt for viewing.
    SpeedButton1->setEnabled(Forms().opens(BillTables::Receipt, OpenMode::ViewOnly));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_SS_ChargeDetail1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &ListFrame::ExportClick);
    Label1 = new QLabel(QStringLiteral("总金额：0"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    if (auto *bar = qobject_cast<QHBoxLayout *>(Panel1->layout()))
        bar->insertWidget(0, Label1);
    // Tied to the load signal, so the totals are worked out again whenever the rows are loaded.
    connect(this, &ListFrame::rowsLoaded, this, &TForm_SS_ChargeDetail1::appendTotalsRow);
}

// Reads ServiceId at the time of the call; a value set after loading has no effect until the next
// load.
QString TForm_SS_ChargeDetail1::ShowCondition() const
{
    return ReceiptsCondition(ServiceId);
}

// Works on a copy of the rows and hands it back whole. An empty list gets no totals row.
void TForm_SS_ChargeDetail1::appendTotalsRow()
{
    xh::DataSet rows = rowsModel()->rows();
    if (rows.rowCount() == 0)
        return;
    // Each right-aligned column sums its amounts; every other column reads "-".
    const ListColumnSlots &cols = rowsModel()->columns();
    // Starts with empty values, and only displayed columns are filled. The chargeid has no column,
    // so the totals row carries no key.
    QVariantList totals(rows.columns.size());
    for (int slot = 0; slot < cols.count(); ++slot) {
        const int c = rows.columnIndex(cols.at(slot).colname);
        if (c < 0)
            continue;
        // Amounts of 100 and 250.5 give 350.5 here; an empty amount counts as 0. The column type
        // becomes Float to match the sum.
        if (cols.at(slot).alignment != 0) {
            double sum = 0;
            for (const QVariantList &r : std::as_const(rows.rows))
                sum += r.value(c).toDouble();
            rows.columns[c].type = xh::ColumnType::Float;
            totals[c] = sum;
        } else {
            rows.columns[c].type = rows.columns[c].type == xh::ColumnType::DateTime ? xh::ColumnType::DateTime : xh::ColumnType::Text;
            totals[c] = QStringLiteral("-");
        }
    }
    rows.rows.append(totals);
    rowsModel()->setRows(std::move(rows));
    // Row 0 is a receipt, since the totals were appended last.
    selectRow(0);
    UpdateCounts();
}

void TForm_SS_ChargeDetail1::SpeedButton1Click()
{
    // Without a selection the id is 0, and only an id above 0 is opened, so the button then does
    // nothing.
    const int row = selectedRow();
    const qint64 id = row >= 0 ? keyAt(row) : 0;
    if (id > 0)
        OpenBill(BillTables::Receipt, this, id, OpenMode::ViewOnly);
}

void TForm_SS_ChargeDetail1::ListView1DblClick()
{
    SpeedButton1Click();
}

// Sets up the window without showing it. The amount text replaces the starting caption of Label1
// and is shown as passed in, not computed from the receipts.
void PrepareOrderReceipts(TForm_SS_ChargeDetail1 &window, qint64 serviceId, const QString &billCode, const QString &amountText)
{
    window.setWindowTitle(QStringLiteral("收款明细(") + billCode + QLatin1Char(')'));
    window.Label1->setText(QStringLiteral("应收金额：") + amountText);
    window.ServiceId = serviceId;
}

void ShowOrderReceipts(QWidget *owner, qint64 serviceId, const QString &billCode, const QString &amountText)
{
    // An id of 0 or below stands for no order, and no window is opened.
    if (serviceId <= 0)
        return;
    TForm_SS_ChargeDetail1 w(owner);
    PrepareOrderReceipts(w, serviceId, billCode, amountText);
    // Adds the maximized flag to the window's state and leaves its other flags as they are.
    w.setWindowState(w.windowState() | Qt::WindowMaximized);
    w.ExecModal();
}

} // namespace xh::client
