/*
 * Sets up the partner picker for customers, with a category tree, a keyword search and a dialog of
 * combined conditions. The level code of the selected tree node narrows both the keyword search
 * and the combined conditions; without a selected node an empty code is passed. Adding and editing
 * run in the base class, which gets the two rights, the refusal text and the editor to open from
 * the constructor.
 */
#include "client/pickers/Aa_customer_select1.h"
#include "common/rightcodes.h"

#include "client/pickers/Aa_customergroupcondition.h"
#include "client/pickers/CustomerPickerCalls.h"
#include "client/foundation/forms/FormRegistry.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/pickers/PartnerPickerEditing.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace xh::client {

namespace {

QString customerPickerRefusal(const QString &action)
{
    return PartnerRefusal(QStringLiteral("客户目录"), action);
}

// The in-use condition is given twice, once for the list and once as rootCondition, so a change to
// which customers are offered has to reach both.
ListFrameConfig customerPickerConfig()
{
    ListFrameConfig c = PartnerPickerConfig(QStringLiteral("选择客户"), QStringLiteral("v_aa_customerlist a"),
                                            TForm_AA_Customer_Select1::GridName, CustomerInUseCondition);
    OfferStoppedPartners(c);
    c.categoryTable = QStringLiteral("aa_customertype");
    c.categoryKey = QStringLiteral("customertypeid");
    c.rootCondition = CustomerInUseCondition;
    return c;
}

} // namespace

TForm_AA_Customer_Select1::TForm_AA_Customer_Select1(QWidget *parent)
    : PartnerPicker(customerPickerConfig(),
                    {rights::right("客户目录", "新增").text(), rights::right("客户目录", "修改").text(), customerPickerRefusal,
                     Openable::Customer},
                    QStringLiteral("客户编号/客户名称/助记码/联系人/联系电话/地址"),
                    QStringLiteral("该客户不存在，请重新选择！"), parent)
{
    setObjectName(QStringLiteral("Form_AA_Customer_Select1"));
    setWindowState(Qt::WindowMaximized);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm_AA_Customer_Select1::SpeedButton4Click);
}

int TForm_AA_Customer_Select1::SelectedKey() const
{
    return selectedPartner();
}

// The root is passed as an empty level code whatever its node holds, the same value the other
// conditions use when no category is selected.
QString TForm_AA_Customer_Select1::TreeCondition(const NODEDATA &node, bool root) const
{
    return CustomerPickerTreeCondition(root ? QString() : node.levelcode);
}

std::optional<QString> TForm_AA_Customer_Select1::QueryCondition() const
{
    return CustomerPickerKeywordCondition(selectedLevelCode().value_or(QString()), Edit3->text());
}

void TForm_AA_Customer_Select1::SpeedButton4Click()
{
    ConditionPanelDialog dialog(CustomerGroupConditions(), this);
    // Stopped customers are never offered.
    dialog.box(QStringLiteral("CheckBox21"))->setEnabled(false);
    // The result of exec() is not needed: an empty ConditionText tells that there is nothing to
    // apply, and the list then keeps its present condition.
    dialog.exec();
    if (dialog.ConditionText.isEmpty())
        return;
    ApplyListCondition(CustomerPickerGroupCondition(dialog.ConditionText, selectedLevelCode().value_or(QString())));
}

} // namespace xh::client
