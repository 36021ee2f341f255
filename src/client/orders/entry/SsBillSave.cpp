#include "client/orders/entry/SsBillSave.h"

#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/entry/SsBillForm.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/BlankableDateEdit.h"

#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace xh::client {

namespace {

// The boxes 实际金额 is made of, and 预收金额: each must hold an amount before anything is
// computed from them.
bool saveAmountsReadable(SsBillForm &form)
{
    const std::pair<QLineEdit *, const char *> boxes[] = {{form.Edit12, "项目金额"}, {form.Edit13, "送货费用"},
                                                          {form.Edit10, "安装费用"}, {form.Edit14, "优惠金额"},
                                                          {form.Edit18, "预收金额"}};
    for (const auto &[box, caption] : boxes) {
        if (const QString refusal = AmountRefusal(QString::fromUtf8(caption), box->text()); !refusal.isEmpty()) {
            BillForm::RefuseSave(refusal, box);
            return false;
        }
    }
    return true;
}

// 实际金额 computed again; 预收金额 may not exceed it, compared exactly.
bool savePaymentFits(SsBillForm &form)
{
    form.RecalcFactAmt();
    const xh::Money fact = BillMoney::readMoney(form.Edit15->text()).value_or(xh::Money());
    const xh::Money pay = BillMoney::readMoney(form.Edit18->text()).value_or(xh::Money());
    if (pay > fact) {
        BillForm::RefuseSave(QStringLiteral("预收金额不能大于实际金额，请修改预收金额！"), form.Edit18);
        return false;
    }
    return true;
}

// The checks of every save of the family after its own: a customer, amounts that read.
bool saveChecks(SsBillForm &form)
{
    if (form.CustomerId == 0) {
        BillForm::RefuseSave(QStringLiteral("客户名称不能为空，请重新选择！"), form.BoxCustomer);
        return false;
    }
    return saveAmountsReadable(form) && savePaymentFits(form);
}

} // namespace

SoBillFields ReadBillFields(const SsBillForm &form)
{
    SoBillFields f;
    f.billDateText = form.BillDateTime->currentText();
    f.billCode = form.Edit1->text();
    f.serviceTypeId = form.ServiceTypeId;
    f.customerId = form.CustomerId;
    f.chargeTypeId = form.ChargeTypeId;
    f.sourceId = form.SourceId;
    f.priorityId = form.PriorityId;
    f.departmentId = form.DepartmentId;
    f.salesmanId = form.SalesmanId;
    f.linkman = form.Edit7->text();
    f.phone = form.Edit8->text();
    f.adr = form.Edit11->text();
    f.exAdr = form.Edit3->text();
    f.isAdr = form.Edit4->text();
    f.remark = form.Edit2->text();
    f.exOrderDate = form.MaskEdit1->heldDate();
    f.exOrderDateShown = !form.MaskEdit1->isBlank();
    f.isOrderDate = form.MaskEdit2->heldDate();
    f.isOrderDateShown = !form.MaskEdit2->isBlank();
    f.totalQty = form.TotalQty;
    f.totalAmt = form.Edit12->text();
    f.exAmt = form.Edit13->text();
    f.otherAmt = form.Edit10->text();
    f.discAmt = form.Edit14->text();
    f.factAmt = form.Edit15->text();
    f.payAmt2 = form.Edit18->text();
    f.taxAmt = form.Edit16->text();
    f.otherCostAmt = form.Edit17->text();
    f.bDesign = form.CheckBox1->isChecked();
    f.bWork = form.CheckBox2->isChecked();
    f.bExIs = form.CheckBox3->isChecked();
    return f;
}

bool SaveNewBill(SsBillForm &form, const BillKind &kind, bool confirm)
{
    // The fields are read after the checks, which write 实际金额 again.
    const KindSaveCalls calls = OrderSaveCalls(kind, [&form] { return ReadBillFields(form); }, confirm, 0, signIn().CurrentOperatorId);
    return form.SaveNew(calls, [&form] { return saveChecks(form); });
}

bool SaveChangedBill(SsBillForm &form, const BillKind &kind, const QVariantHash &loaded, int operatorId, bool operatorChosen)
{
    const auto fields = [&form, operatorId] {
        SoBillFields f = ReadBillFields(form);
        f.opId = operatorId;
        return f;
    };
    const KindSaveCalls calls = OrderSaveCalls(kind, fields, false, form.BillId, signIn().CurrentOperatorId);
    return form.SaveChanges(calls, loaded, [&form, operatorChosen] {
        if (!operatorChosen) {
            BillForm::RefuseSave(QStringLiteral("开单人不能为空，请重新选择！"), form.findChild<QWidget *>(QStringLiteral("EditOP")));
            return false;
        }
        return saveChecks(form);
    });
}

} // namespace xh::client
