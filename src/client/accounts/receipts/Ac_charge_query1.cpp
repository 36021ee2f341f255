/*
 * Extends the paged bill list with a dialog of combined conditions, a pop-up on the settlement
 * lines and a jump to the document behind a line. The descriptor given to the base asks for a
 * bill's kind through a callback, which KindOf answers from the rows now loaded. The pop-up entry
 * and the double click both end in N7Click, which works on the selected line.
 */
#include "client/accounts/receipts/Ac_charge_query1.h"

#include "client/accounts/receipts/Ac_charge_groupcondition.h"
#include "client/accounts/receipts/OpenSourceBill.h"
#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/lists/ListRowsModel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

// The callback captures this while the base is still being built, so it must not run before the
// rows model that KindOf reads exists.
TForm_AC_Charge_Query1::TForm_AC_Charge_Query1(QWidget *parent)
    : BillListWindow(AcChargeQueryDescriptor([this](qint64 key) { return KindOf(key); }), parent)
{
    setObjectName(QStringLiteral("Form_AC_Charge_Query1"));
    SpeedButton4 = AddSearchButton(QStringLiteral("SpeedButton4"), QStringLiteral("高级查询"));
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AC_Charge_Query1::SpeedButton4Click);

    N7 = LineMenu->addAction(QStringLiteral("业务明细"));
    N7->setObjectName(QStringLiteral("N7"));
    connect(N7, &QAction::triggered, this, &TForm_AC_Charge_Query1::N7Click);
    ListView2->setToolTip(QStringLiteral("单据右键操作"));
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView2, &QTableView::customContextMenuRequested, this,
            [this](const QPoint &pos) { LineMenu->popup(ListView2->viewport()->mapToGlobal(pos)); });
    connect(ListView2, &QTableView::doubleClicked, this, [this] { N7Click(); });
    // The first line of the bill read is the selected one.
    connect(lineRows(), &QAbstractItemModel::modelReset, this, [this] {
        if (lineRows()->rowCount() > 0)
            ListView2->selectRow(0);
    });

    Panel5Totals = PageTotalsPanel;
}

int TForm_AC_Charge_Query1::KindOf(qint64 chargeId) const
{
    const ListRowsModel *rows = rowsModel();
    const xh::DataSet &set = rows->rows();
    // A bill that is not among the loaded rows gives -1, not 0, because toInt() also yields 0 for
    // an empty billtype.
    for (int r = 0; r < set.rowCount(); ++r)
        if (set.value(r, QStringLiteral("chargeid")).toLongLong() == chargeId)
            return set.value(r, QStringLiteral("billtype")).toInt();
    return -1;
}

void TForm_AC_Charge_Query1::SpeedButton4Click()
{
    ConditionPanelDialog conditions(AcChargeGroupConditions(), this);
    // The result of exec() is not looked at; the text alone decides whether the list is read
    // again.
    conditions.exec();
    // The scope and query-field boxes keep what they show.
    if (!conditions.ConditionText.isEmpty())
        ApplyListCondition(conditions.ConditionText);
}

void TForm_AC_Charge_Query1::N7Click()
{
    const int line = selectedLine();
    if (line < 0)
        return;
    const ListRowsModel *lines = lineRows();
    OpenSourceBill(lines->value(line, QStringLiteral("by_referchargetype")).toInt(), lines->value(line, QStringLiteral("by_referbillid")).toLongLong(),
                   this);
}

} // namespace xh::client
