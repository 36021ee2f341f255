#include "client/accounts/loans/Ac_loan_query1.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/frames/lists/ListRowsModel.h"

#include "client/foundation/helpers/RowFetching.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace xh::client {

TForm_AC_Loan_Query1::TForm_AC_Loan_Query1(QWidget *parent) : BillListWindow(LoanQueryDescriptor(), parent)
{
    setObjectName(QStringLiteral("Form_AC_Loan_Query1"));
    Panel5Totals = new QLabel(StatusBar1);
    Panel5Totals->setObjectName(QStringLiteral("Panel5"));
    Panel5Totals->setMinimumWidth(500);
    StatusBar1->addWidget(Panel5Totals);
    showPageTotals();
    connect(this, &ListFrame::rowsLoaded, this, &TForm_AC_Loan_Query1::showPageTotals);

    const QDate today = QDate::currentDate();
    DateTimePicker1 = new QDateEdit(QDate(today.year(), today.month(), 1), Panel1);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = new QDateEdit(today, Panel1);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    SpeedButton5 = new QToolButton(Panel1);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setText(QStringLiteral("查询"));
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm_AC_Loan_Query1::SpeedButton5Click);
    if (auto *top = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        int at = 0;
        for (QWidget *w : std::initializer_list<QWidget *>{new QLabel(QStringLiteral("开单日期："), Panel1), DateTimePicker1,
                                                           new QLabel(QStringLiteral("至"), Panel1), DateTimePicker2, SpeedButton5})
            top->insertWidget(at++, w);
    }
}

void TForm_AC_Loan_Query1::SpeedButton5Click()
{
    ApplyListCondition(datesAnd(FixedTreeCondition()));
}

QString TForm_AC_Loan_Query1::TreeCondition(const NODEDATA &node, bool root) const
{
    return datesAnd(root ? QString() : BillListWindow::TreeCondition(node, root));
}

QString TForm_AC_Loan_Query1::datesAnd(const QString &employee) const
{
    QString c = LoanDateCondition(DateTimePicker1->date(), DateTimePicker2->date(), 0);
    if (!employee.isEmpty())
        c += QStringLiteral(" and ") + employee;
    return c;
}

void TForm_AC_Loan_Query1::showPageTotals()
{
    PageTotals = LoanTotalsOf(rowsModel()->rows());
    Panel5Totals->setText(LoanTotalsText(PageTotals));
}

} // namespace xh::client
