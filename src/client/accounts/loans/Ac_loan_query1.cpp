/*
 * Lists staff loan bills and narrows them by two dates and by the employee selected in the tree.
 * The query button and a click in the tree both build their condition through datesAnd, so the
 * dates apply to either. A period chosen in the scope box goes through ScopeChosenCondition
 * instead, which leaves the two date boxes out.
 */
#include "client/accounts/loans/Ac_loan_query1.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/lists/ListRowsModel.h"

#include "client/foundation/helpers/RowFetching.h"

#include <QDateEdit>
#include <QToolButton>

namespace xh::client {

TForm_AC_Loan_Query1::TForm_AC_Loan_Query1(QWidget *parent) : BillListWindow(LoanQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Loan_Query1"));
    Panel5Totals = PageTotalsPanel;

    const PeriodBar period = AddTreePeriod(QStringLiteral("开单日期："));
    DateTimePicker1 = period.from;
    DateTimePicker2 = period.to;
    SpeedButton5 = period.query;
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm_AC_Loan_Query1::SpeedButton5Click);
}

void TForm_AC_Loan_Query1::SpeedButton5Click()
{
    ApplyListCondition(datesAnd(FixedTreeCondition()));
}

QString TForm_AC_Loan_Query1::TreeCondition(const NODEDATA &node, bool root) const
{
    return datesAnd(root ? QString() : BillListWindow::TreeCondition(node, root));
}

QString TForm_AC_Loan_Query1::ScopeChosenCondition() const
{
    // An empty condition means no employee restricts the list; it is tested so that no " and " is
    // left dangling after the scope.
    const QString employee = FixedTreeCondition();
    return employee.isEmpty() ? ScopeAlone() : ScopeAlone() + QStringLiteral(" and ") + employee;
}

QString TForm_AC_Loan_Query1::datesAnd(const QString &employee) const
{
    QString c = LoanDateCondition(DateTimePicker1->date(), DateTimePicker2->date(), 0);
    if (!employee.isEmpty())
        c += QStringLiteral(" and ") + employee;
    return c;
}

} // namespace xh::client
