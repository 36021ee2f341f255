#include "client/purchasing/Pp_order.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/PlainBills.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/records/EnterChain.h"
#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/Aa_price_select2.h"
#include "client/pickers/PartnerHeader.h"
#include "client/pickers/ProductPickerCalls.h"
#include "client/purchasing/PpBillParts.h"
#include "client/purchasing/PpKinds.h"

#include "platform/dataset/ClientDataSet.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <utility>

namespace xh::client {

TForm_PP_Order::TForm_PP_Order(QWidget *parent) : TForm_PP_Order(OpenMode::New, parent) {}

TForm_PP_Order::TForm_PP_Order(OpenMode mode, QWidget *parent)
    : BillForm(PlainBillConfig(QStringLiteral("采购订单"), PurchaseOrderKind(), QStringLiteral("MenuItem3")),
               parent)
{
    setObjectName(QStringLiteral("Form_PP_Order"));
    makeTitleStrip(*this);

    // 厂商名称 with "..." (选择厂商), 业务部门, 业务员: the partner header of a supplier without his
    // balance (a name never taken offers the quick add); a new order starts with no salesman.
    PartnerHeaderConfig supplier(PartnerKind::Supplier);
    supplier.place(FieldAt(Area::Header, 1, 1, 2), {}, FieldAt(Area::Header, 2, 1), FieldAt(Area::Header, 2, 2));
    supplier.balanceName.clear();
    supplier.operatorAsSalesman = false;
    Partner = new PartnerHeader(this, supplier, &ProviderId, &DepartmentId, &SalesmanId);
    Partner->fields(BoxProvider, BoxDepartment, BoxSalesman);
    SpBCustomer1 = Partner->PickerButton;
    MaskEdit1 = new BlankableDateEdit;
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    addField(QStringLiteral("预计到货："), MaskEdit1, FieldAt(Area::Header, 1, 3));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 2, 3, 2));
    setHeaderHeight(80);

    SpeedButton1 = addLineButton(QStringLiteral("SpeedButton1"), QStringLiteral("新增"));
    SpBtDelete = addLineButton(QStringLiteral("SpBtDelete"), QStringLiteral("删除"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_PP_Order::SpeedButton1Click);
    connect(SpBtDelete, &QToolButton::clicked, this, &BillForm::DeleteLineClick);
    connect(DBGridEh2, &BillLineGrid::ellipsisClicked, this, [this](const QString &field, int) { DBGridEh2EditButtonClick(field); });
    AddPlainTotals(FieldAt(Area::Money, 1, 1), FieldAt(Area::Money, 1, 2));
    setMoneyHeight(36);

    // The server's rules of an order line (purchase_kinds.cpp): a quantity of stock above 0, a
    // price below the bound of prices and not below 0.
    DBGridEh2->setLineColumns(ProductLineColumns(true)
                              << LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 55).reading(StockMoveQuantityRule())
                              << LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 60, ColumnEditMode::EditableButton)
                                     .reading(StockPriceRule())
                              << LineColumn(QStringLiteral("amt"), QStringLiteral("金额"), 80, ColumnEditMode::ReadOnlyGrey)
                              << LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 200));

    std::tie(BitBtn4, BitBtn1, BitBtn2, BitBtn3) =
        addEntryButtons([this] { ResetBill(); }, [this] { BitBtn1Click(); }, [this] { BitBtn2Click(); });
    // The editor's saves need 修改 / 审核 of 采购订单查询, refused in the words of the entry form.
    const BillKind &kind = PurchaseOrderKind();
    becomeEditor(mode, LB_Title1->text(), BillRights{kind.list.function, kind.entry.place}, BoxProvider);
    if (IsEditor()) {
        setObjectName(QStringLiteral("Form_PP_Order_Edit1"));
        // No "..." and no quick add here: a name no supplier has stays as typed, for the save to refuse.
        SpBCustomer1->hide();
        Partner->setQuickAdd(false);
    }

    Partner->addLookups(MaskEdit1, Edit2);
    Chain->follow({DateTimePicker1, BoxProvider});
    Chain->link(MaskEdit1, BoxDepartment);
    Chain->link(Edit2, EnterChain::firstEnabled({BitBtn1}, BitBtn3)); // 退出 while 保存 is off
}

void TForm_PP_Order::ShowStoredBill()
{
    const bool read = LoadStoredBill(PurchaseOrderKind().headerView, PurchaseOrderKind().headerKey);
    const QVariantHash &row = LoadedHeader;
    setStoredBillState(read && !row.isEmpty(), LoadedInt(row, "billstate") == 0);
    showStoredTitle(row);
    setLookupValue(BoxProvider, row.value(QStringLiteral("providerid")).toInt(), LoadedText(row, "by_provider"));
    const QString rev = LoadedText(row, "revdate");
    if (rev.isEmpty())
        MaskEdit1->setBlank();
    else
        MaskEdit1->setDateText(rev);
    setLookupValue(BoxDepartment, row.value(QStringLiteral("departmentid")).toInt(), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, row.value(QStringLiteral("salesmanid")).toInt(), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    // The stored totals until a line changes.
    TotalQty = row.value(QStringLiteral("totalqty")).toDouble();
    TotalAmt = row.value(QStringLiteral("totalamt")).toDouble();
    ShowTotals();
    BoxProvider->setFocus(Qt::OtherFocusReason);
}

bool TForm_PP_Order::SaveChangedBill(bool audit)
{
    return SaveBill(audit);
}

void TForm_PP_Order::FormShow()
{
    ResetBill();
    FillPrintStyles(0, 0, BoxPrintStyle);
}

PpOrderFields TForm_PP_Order::Fields() const
{
    PpOrderFields f;
    f.billDate = DateTimePicker1->date();
    f.providerId = ProviderId;
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.remark = Edit2->text();
    f.revDateSet = !MaskEdit1->isBlank();
    f.revDate = MaskEdit1->heldDate();
    f.totalQty = TotalQty;
    f.totalAmt = TotalAmt;
    return f;
}

void TForm_PP_Order::ResetBill()
{
    ResetPrintTick(HasRight(PurchaseOrderKind().entry.right("打印")));
    Partner->reset();
    BillId = 0;
    startTitle(PurchaseOrderKind().codeSeries);
    MaskEdit1->setBlank();
    Edit2->clear();
    OpenEmptyLines();
    RecalcTotals();
    BoxProvider->setFocus(Qt::OtherFocusReason);
}

void TForm_PP_Order::LinePosting(xh::data::ClientDataSet &lines)
{
    const double qty = lines.value(QStringLiteral("qty")).toDouble();
    lines.setValue(QStringLiteral("referqty"), 0);
    lines.setValue(QStringLiteral("notqty"), qty);
    BillMoney::postQtyTimesPrice(lines);
}

bool TForm_PP_Order::AddProductLine(const QVariantMap &product)
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    const qint64 goodsId = product.value(QStringLiteral("goodsid")).toLongLong();
    if (lines.locate(QStringLiteral("goodsid"), goodsId)) {
        AddToLineQuantity(lines.currentRow(), product.value(QStringLiteral("qty")));
        return true;
    }
    return AppendPostedLine([&](xh::data::ClientDataSet &l) {
        l.setValue(QStringLiteral("goodsid"), goodsId);
        for (const auto &[field, from] : ProductBasketCopies(true))
            l.setValue(QString::fromLatin1(field), product.value(QString::fromLatin1(from)));
        l.setValue(QStringLiteral("qty"), product.value(QStringLiteral("qty")));
        l.setValue(QStringLiteral("price"), product.value(QStringLiteral("price")));
    });
}

void TForm_PP_Order::SpeedButton1Click()
{
    PpPickProducts(*this, BoxProvider, false, [this](const QVariantMap &row) { return AddProductLine(row); });
}

bool TForm_PP_Order::SaveBill(bool audit)
{
    return PpSave<PpOrderCalls, PpOrderFields>(*this, audit, [this] { return Fields(); }, [this] { return OrderChecks(); });
}

bool TForm_PP_Order::OrderChecks()
{
    if (!PpSupplierChosen(ProviderId, BoxProvider, QStringLiteral("厂商名称不能为空，请重新选择！")))
        return false;
    if (ClientDataSet2->isEmpty()) {
        RefuseSave(QStringLiteral("明细不能为空，请新增！"), DBGridEh2);
        return false;
    }
    return true;
}

void TForm_PP_Order::saveAndReset(bool audit)
{
    // A refusal that names a box leaves the focus there; the server's refusal puts it in 厂商名称.
    SaveAndStartNext(*this, PurchaseOrderKind().entry, audit, [this, audit] { return SaveBill(audit); }, BoxProvider, [this] { ResetBill(); });
}

void TForm_PP_Order::BitBtn1Click()
{
    saveAndReset(false);
}

void TForm_PP_Order::BitBtn2Click()
{
    saveAndReset(true);
}

void TForm_PP_Order::DBGridEh2EditButtonClick(const QString &field)
{
    xh::data::ClientDataSet *lines = ClientDataSet2;
    if (field.compare(QLatin1String("price"), Qt::CaseInsensitive) != 0 || !lines->isActive() || lines->isEmpty())
        return;
    const int goodsId = int(lines->asInteger(QStringLiteral("goodsid")));
    if (goodsId <= 0)
        return;
    TForm_AA_Price_Select2 picker(this);
    picker.GoodsId = goodsId;
    picker.SelectMode = int(PriceHistoryKind::PurchaseOrder);
    picker.PartnerId = ProviderId;
    if (!picker.ExecModal() || !lines->edit())
        return;
    lines->setValue(QStringLiteral("price"), picker.SelectedPrice);
    if (!lines->post())
        lines->cancel();
}

} // namespace xh::client
