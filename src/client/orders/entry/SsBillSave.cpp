#include "client/orders/entry/SsBillSave.h"

#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/entry/SsBillForm.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/BlankableDateEdit.h"

#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace xh::client {

namespace {

// 实际金额 computed again; 预收金额 may not exceed it, compared exactly. The fees, the discount
// and 预收金额 hold figures their boxes take (the save has refused any other text in its box).
bool savePaymentFits(SsBillForm &form)
{
    form.RecalcFactAmt();
    // The lines' total beyond every amount (many lines at the bound): refused as a figure of the
    // books, never saved as another.
    if (const QString refusal = BillMoney::totalRefusal(QStringLiteral("项目金额"), form.TotalAmt); !refusal.isEmpty()) {
        BillForm::RefuseSave(refusal, form.DBGridEh2);
        return false;
    }
    const xh::Money fact = form.PayableAmount().value_or(xh::Money());
    const xh::Money pay = FigureValue(form.Edit18).value_or(xh::Money());
    if (pay > fact) {
        BillForm::RefuseSave(QStringLiteral("预收金额不能大于实际金额，请修改预收金额！"), form.Edit18);
        return false;
    }
    return true;
}

// The checks of every save of the family after its own: a customer, 预收金额 within 实际金额.
bool saveChecks(SsBillForm &form)
{
    if (form.CustomerId == 0) {
        BillForm::RefuseSave(QStringLiteral("客户名称不能为空，请重新选择！"), form.BoxCustomer);
        return false;
    }
    return savePaymentFits(form);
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
    f.totalAmt = form.ItemsAmount().value_or(xh::Money());
    f.exAmt = FigureValue(form.Edit13).value_or(xh::Money());
    f.otherAmt = FigureValue(form.Edit10).value_or(xh::Money());
    f.discAmt = FigureValue(form.Edit14).value_or(xh::Money());
    f.factAmt = form.PayableAmount().value_or(xh::Money());
    f.payAmt2 = FigureValue(form.Edit18).value_or(xh::Money());
    f.taxAmt = FigureValue(form.Edit16).value_or(xh::Money());
    f.otherCostAmt = FigureValue(form.Edit17).value_or(xh::Money());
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
