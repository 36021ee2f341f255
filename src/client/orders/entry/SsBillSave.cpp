#include "client/orders/entry/SsBillSave.h"

#include "client/orders/entry/OrderSaveCalls.h"
#include "client/orders/entry/SsBillForm.h"

#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/DetailChanges.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/records/BlankableDateEdit.h"

#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <exception>

namespace xh::client {

namespace {

const QString SaveFailedText = QStringLiteral("保存失败！");

void saveRefuse(const QString &text, QWidget *focus)
{
    ShowInfo(text);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// The boxes 实际金额 is made of, and 预收金额: each must hold a number before anything is
// computed from them.
bool saveAmountsReadable(SsBillForm &form)
{
    const std::pair<QLineEdit *, const char *> boxes[] = {{form.Edit12, "项目金额"}, {form.Edit13, "送货费用"},
                                                          {form.Edit10, "安装费用"}, {form.Edit14, "优惠金额"},
                                                          {form.Edit18, "预收金额"}};
    for (const auto &[box, caption] : boxes) {
        if (!ReadAmount(box->text())) {
            saveRefuse(AmountNotNumberText(QString::fromUtf8(caption)), box);
            return false;
        }
    }
    return true;
}

// 实际金额 computed again; 预收金额 may not exceed it.
bool savePaymentFits(SsBillForm &form)
{
    form.RecalcFactAmt();
    const double fact = ReadAmount(form.Edit15->text()).value_or(0);
    const double pay = ReadAmount(form.Edit18->text()).value_or(0);
    // 实际金额 was just written back as text, so both are read from their texts alike.
    if (pay > fact) {
        saveRefuse(QStringLiteral("预收金额不能大于实际金额，请修改预收金额！"), form.Edit18);
        return false;
    }
    return true;
}

// Sends the request; shows what went wrong. Gives the reply of a success.
std::optional<SoSaveReply> saveSend(const SoEditArrays &arrays)
{
    try {
        if (!ShareDM1)
            throw std::runtime_error("no data module");
        const QJsonArray reply = ShareDM1->ServerProxy().SO_EditBill(arrays.header, arrays.insertCounts, arrays.inserts,
                                                                     arrays.updateCounts, arrays.updates,
                                                                     arrays.deleteCounts, arrays.deletes);
        const SoSaveReply r = ReadSoSaveReply(reply);
        if (!r.error.isEmpty()) {
            ShowInfo(r.error);
            return std::nullopt;
        }
        if (r.malformed) {
            ShowInfo(SaveFailedText);
            return std::nullopt;
        }
        return r;
    } catch (const std::exception &e) {
        reportCallFailure(SaveFailedText, e);
        return std::nullopt;
    }
}

// The line changes of the form; a failure to collect them is shown.
std::optional<DetailChanges> saveLines(SsBillForm &form, int soKind)
{
    DetailChanges lines;
    try {
        CollectDetailChanges(*form.ClientDataSet2, LineKeyOf(soKind), lines);
    } catch (const std::exception &e) {
        reportCallFailure(SaveFailedText, e);
        return std::nullopt;
    }
    return lines;
}

} // namespace

QString LineKeyOf(int soKind)
{
    return soKind == SoBillKind::Quote ? QStringLiteral("quotedetailid") : QStringLiteral("servicedetailid");
}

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

bool SaveNewBill(SsBillForm &form, int soKind, int action)
{
    if (!form.DBGridEh2->postLine())
        return false;
    if (form.CustomerId == 0) {
        saveRefuse(QStringLiteral("客户名称不能为空，请重新选择！"), form.BoxCustomer);
        return false;
    }
    if (!saveAmountsReadable(form) || !savePaymentFits(form))
        return false;
    const int operatorId = signIn().CurrentOperatorId;
    const SoHeaderText lists = NewBillLists(ReadBillFields(form), operatorId);
    if (!lists.ok()) {
        ShowInfo(lists.error);
        return false;
    }
    const std::optional<DetailChanges> lines = saveLines(form, soKind);
    if (!lines)
        return false;
    // A bill is inserted once: the id of a stored bill is never sent with a new header.
    const QJsonArray header = SoBillHeader(soKind, 1, lists.columns, lists.values, action, 0, operatorId);
    const std::optional<SoSaveReply> reply = saveSend(NewBillArrays(header, *lines));
    if (!reply)
        return false;
    form.BillId = int(reply->billId);
    return true;
}

bool SaveChangedBill(SsBillForm &form, int soKind, const QVariantHash &loaded, int operatorId, bool operatorChosen)
{
    if (!form.DBGridEh2->postLine())
        return false;
    if (!operatorChosen) {
        saveRefuse(QStringLiteral("开单人不能为空，请重新选择！"), form.findChild<QWidget *>(QStringLiteral("EditOP")));
        return false;
    }
    if (form.CustomerId == 0) {
        saveRefuse(QStringLiteral("客户名称不能为空，请重新选择！"), form.BoxCustomer);
        return false;
    }
    if (!saveAmountsReadable(form) || !savePaymentFits(form))
        return false;
    SoBillFields fields = ReadBillFields(form);
    fields.opId = operatorId;
    const SoHeaderText set = ChangedBillSetList(fields, loaded);
    if (!set.ok()) {
        ShowInfo(set.error);
        return false;
    }
    const std::optional<DetailChanges> lines = saveLines(form, soKind);
    if (!lines)
        return false;
    if (NothingToSave(set, *lines))
        return true;
    const QJsonArray header = SoBillHeader(soKind, set.values.isEmpty() ? 0 : 2, QString(), set.values, 0, form.BillId,
                                           signIn().CurrentOperatorId);
    const std::optional<SoSaveReply> reply = saveSend(EditedBillArrays(header, *lines));
    if (!reply)
        return false;
    form.BillId = int(reply->billId);
    return true;
}

} // namespace xh::client
