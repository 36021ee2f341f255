/*
 * Creates the settlement boxes of a bill form, lays them out in its money area and ties two of
 * them to lookups. makeSettlementBoxes has to run first, because the placing and the lookups use
 * the pointers it fills. The lookups are also given the addresses of ChargeTypeId and InvoiceId.
 */
#include "client/frames/bill/SettlementFooter.h"

#include "client/frames/bill/BillForm.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/records/BlankableDateEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace xh::client {

void SettlementFooter::makeSettlementBoxes()
{
    Edit3 = BillForm::NewTextBox("Edit3");
    Edit3->setText(QStringLiteral("0"));
    BoxChargetype = BillForm::NewLookupBox(QStringLiteral("BoxChargetype"));
    MaskEdit1 = new BlankableDateEdit;
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    BoxInvoice = BillForm::NewLookupBox(QStringLiteral("BoxInvoice"));
    Edit4 = BillForm::NewTextBox("Edit4");
    Edit4->setMaxLength(50);
}

void SettlementFooter::placeSettlement(BillForm &form, int row, int column)
{
    const std::pair<QString, QWidget *> boxes[] = {
        {QStringLiteral("本次现结："), Edit3},      {QStringLiteral("结算方式："), BoxChargetype},
        {QStringLiteral("结算日期："), MaskEdit1},  {QStringLiteral("发票类别："), BoxInvoice},
        {QStringLiteral("发票号码："), Edit4},
    };
    for (const auto &[caption, box] : boxes) {
        // Four boxes fit in a row. Started at row 2, column 3, the first two take columns 3 and 4
        // and the other three take row 3, columns 1 to 3. Testing before placing means no row is
        // begun after the last box.
        if (column > 4) {
            row += 1;
            column = 1;
        }
        form.addField(caption, box, BillForm::FieldAt(BillFormFrame::Area::Money, row, column));
        column += 1;
    }
}

void SettlementFooter::addSettlementLookups(BillForm &form)
{
    form.addLookup(InUseLookup(BoxChargetype, &ChargeTypeId, QStringLiteral("aa_chargetype"), QStringLiteral("chargetypeid"),
                               QStringLiteral("该结算方式不存在，请重新选择！"), MaskEdit1));
    form.addLookup(InUseLookup(BoxInvoice, &InvoiceId, QStringLiteral("aa_invoice"), QStringLiteral("invoiceid"),
                               QStringLiteral("该发票类别不存在，请重新选择！"), Edit4));
}

void SettlementFooter::makeEntryButtons(BillForm &form, const std::function<void()> &reset, const std::function<void()> &save,
                                        const std::function<void()> &audit)
{
    // The order of the tie matters: the button for reset comes first and belongs to BitBtn4, not
    // BitBtn1.
    std::tie(BitBtn4, BitBtn1, BitBtn2, BitBtn3) = form.addEntryButtons(reset, save, audit);
}

} // namespace xh::client
