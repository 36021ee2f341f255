/*
 * Sets up a maximized dialog for choosing one customer, by filling a list configuration and
 * handing it to PartnerPicker with two right codes, a refusal text and the editor opener. The
 * category tree, the keyword box and the advanced query each get their condition from a
 * CustomerPicker function that also takes a category level code, where an empty string stands for
 * no category. The first two return it from an override, while the advanced query applies its own
 * to the list.
 */
#include "client/masterdata/customers/Aa_customer_select1.h"

#include "client/masterdata/customers/Aa_customergroupcondition.h"
#include "client/masterdata/customers/CustomerEditorOpener.h"
#include "client/masterdata/customers/CustomerListCalls.h"
#include "client/masterdata/customers/CustomerPickerCalls.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/masterdata/customers/PartnerPickerEditing.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace xh::client {

namespace {

QString customerPickerRefusal(const QString &action)
{
    return kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->客户目录中添加【%1】权限！").arg(action);
}

ListFrameConfig customerPickerConfig()
{
    ListFrameConfig c;
    c.caption = QStringLiteral("选择客户");
    c.minimumSize = QSize(835, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_aa_customerlist a");
    // The key first; the use flag too, so that a customer the editor saved as stopped
    // shows as stopped.
    c.ownFields = QStringLiteral("companyid,useflag");
    c.keyField = QStringLiteral("companyid");
    c.codeField = QStringLiteral("tablecode");
    c.stoppedField = QStringLiteral("useflag");
    c.orderBy = QStringLiteral("companyid asc");
    // The opening list and the tree root share CustomerInUseCondition; change one without the
    // other and the two views list different customers.
    c.showCondition = CustomerInUseCondition;
    c.checkable = false;
    c.busyHint = false;
    c.gridName = TForm_AA_Customer_Select1::GridName;
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.searchLabel = QStringLiteral("请输入查询关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; the condition is the picker's own
    c.rememberQueryField = false;
    c.categoryTable = QStringLiteral("aa_customertype");
    c.categoryKey = QStringLiteral("customertypeid");
    c.rootCondition = CustomerInUseCondition;
    c.changeKind = CustomerTable;
    return c;
}

} // namespace

TForm_AA_Customer_Select1::TForm_AA_Customer_Select1(QWidget *parent)
    : PartnerPicker(customerPickerConfig(),
                    {QStringLiteral("0101104"), QStringLiteral("0101105"), customerPickerRefusal, OpenCustomerEditor},
                    QStringLiteral("客户编号/客户名称/助记码/联系人/联系电话/地址"), parent)
{
    setObjectName(QStringLiteral("Form_AA_Customer_Select1"));
    setWindowState(Qt::WindowMaximized);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AA_Customer_Select1::SpeedButton4Click);
}

int TForm_AA_Customer_Select1::SelectedKey() const
{
    return selectedPartner();
}

// The root is passed as an empty level code, whatever its node holds.
QString TForm_AA_Customer_Select1::TreeCondition(const NODEDATA &node, bool root) const
{
    return CustomerPickerTreeCondition(root ? QString() : node.levelcode);
}

std::optional<QString> TForm_AA_Customer_Select1::QueryCondition() const
{
    return CustomerPickerKeywordCondition(selectedLevelCode().value_or(QString()), Edit3->text());
}

// The dialog's text decides, not the result of exec(): cancelling clears it, and an accepted
// dialog starts its condition from 1=1. Disabling CheckBox21 also keeps useflag=1 out, because the
// dialog tests isEnabled() for its flags.
void TForm_AA_Customer_Select1::SpeedButton4Click()
{
    TForm_AA_CustomerGroupCondition dialog(this);
    // Stopped customers are never offered.
    dialog.CheckBox21->setEnabled(false);
    dialog.exec();
    if (dialog.ConditionText.isEmpty())
        return;
    ApplyListCondition(CustomerPickerGroupCondition(dialog.ConditionText, selectedLevelCode().value_or(QString())));
}

} // namespace xh::client
