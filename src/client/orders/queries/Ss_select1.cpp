/*
 * Sets up the order list window as a modal picker: a descriptor gives the base window its fields,
 * search and colours, and the constructor adapts the inherited controls and hides those a picker
 * does not need. A search turns the typed text into a condition; the confirm button and a double
 * click both end in takeSelected, which closes the dialog with or without a choice. AllStages
 * counts when ScopeCondition is asked, so it must be set before the list is read.
 */
#include "client/orders/queries/Ss_select1.h"

#include "client/foundation/helpers/SqlValues.h"
#include "client/orders/stages/OrderScopes.h"
#include "client/orders/stages/OrderStages.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace xh::client {

QString TForm_SS_Select1::KeywordCondition(const QString &typed)
{
    // The typed text is escaped before it goes between the quotes. One arg call fills every %1, so
    // abc gives billcode like '%abc%' and the same for the other columns.
    const QString k = QuoteSql(typed);
    return QStringLiteral(" (billcode like '%%1%' or (by_customer like '%%1%' or by_customercode like '%%1%') or linkman like '%%1%' or "
                          "phone like '%%1%' or adr like '%%1%' or remark like '%%1%')")
        .arg(k);
}

OrderListDescriptor TForm_SS_Select1::Descriptor()
{
    OrderListDescriptor d;
    d.caption = QStringLiteral("引用历史业务");
    d.dialog = true;
    d.checkable = false;
    // No order has a negative id: the list opens empty.
    d.showCondition = QStringLiteral("serviceid<0");
    d.showAllCondition = d.showCondition;
    d.ownFields = QStringLiteral("serviceid,billcode,billstate");
    d.gridName = QStringLiteral("引用历史业务");
    d.searchFields = {ListSearchField{QStringLiteral("关键词"), &TForm_SS_Select1::KeywordCondition}};
    d.searchLabel = QStringLiteral("请输入查询关键词：");
    d.stateField = QStringLiteral("billstate");
    d.stateColour = OrderStageColour;
    const QList<OrderScope> scopes = OrderScopes::ConfirmationAndDesign();
    // The lambda keeps its own copy of the scopes and works out the condition at each call, from
    // the rights held then.
    d.scope = [scopes] { return OrderScopeCondition(scopes); };
    d.logFlag = 0;
    return d;
}

TForm_SS_Select1::TForm_SS_Select1(QWidget *parent) : OrderListWindow(Descriptor(), parent)
{
    setObjectName(QStringLiteral("TForm_SS_Select1"));
    setWindowState(Qt::WindowMaximized);
    Named(Edit1, "Edit3");
    Named(ListFrame::SpeedButton3, "SpeedButton1");
    Edit1->setToolTip(QStringLiteral("单据编号/客户名称/助记码/联系人/联系电话/地址/备注"));
    Named(GridConfigAction, "N8");
    for (QAction *a : {TickAllAction, ClearTicksAction, InvertTicksAction, ExportAction})
        a->setVisible(false);
    SpdOperator->hide();
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    connect(ToolButton1, &QToolButton::clicked, this, &TForm_SS_Select1::ToolButton1Click);
}

QString TForm_SS_Select1::ScopeCondition() const
{
    return (AllStages == 0 ? QStringLiteral(" and a.billstate>0") : QString()) + OrderListWindow::ScopeCondition();
}

void TForm_SS_Select1::showEvent(QShowEvent *event)
{
    OrderListWindow::showEvent(event);
    // Focus waits until the show event is done; with Edit1 as context the timer does nothing once
    // the field is gone.
    QTimer::singleShot(0, Edit1, [edit = Edit1] { edit->setFocus(Qt::OtherFocusReason); });
}

void TForm_SS_Select1::ToolButton1Click()
{
    // A keyword typed and not searched is searched first: the one order found is taken.
    if (!TakeChoice(QStringLiteral("billcode"), QStringLiteral("该业务单不存在，请重新选择！")))
        return;
    takeSelected();
}

// Without a selected row the dialog closes as rejected, so accept is reached only with a row to
// read.
void TForm_SS_Select1::takeSelected()
{
    if (selectedRow() >= 0)
        accept();
    else
        reject();
}

void TForm_SS_Select1::ListView1DblClick()
{
    takeSelected();
}

} // namespace xh::client
