/*
 * Runs the purchase bill window for receipts (type 0) and returns (type 1), as entry form and as
 * editor. ResetBill or ShowStoredBill fills it; lines then come from the product picker or from
 * source bills into ClientDataSet2. SaveBill runs the save with PurchaseChecks as its test and
 * Fields as the header to send. The partner ids, the totals and linesBillType_ are shared by these
 * steps, and code that sets the type box must set linesBillType_ as well.
 */
#include "client/purchasing/Pp_purchase.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillLineStores.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/BillMoneyEdits.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/PlainBills.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/records/EnterChain.h"
#include "client/masterdata/dictionaries/DictionaryPickers.h"
#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/Aa_price_select2.h"
#include "client/pickers/PartnerHeader.h"
#include "client/pickers/ProductPickerCalls.h"
#include "client/purchasing/PpBillParts.h"
#include "client/purchasing/PpKinds.h"
#include "client/purchasing/Pp_order_select1.h"
#include "client/purchasing/Pp_purchase_select1.h"

#include "common/localclock.h"
#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <optional>

namespace xh::client {

TForm_PP_Purchase::TForm_PP_Purchase(QWidget *parent) : TForm_PP_Purchase(OpenMode::New, parent) {}

// The order of the steps matters: boxes are made before the lookups and the Enter chain take their
// pointers, and IsEditor is asked after becomeEditor has been given the mode.
TForm_PP_Purchase::TForm_PP_Purchase(OpenMode mode, QWidget *parent)
    : BillForm(PlainBillConfig(QStringLiteral("采购开单"), PurchaseBillKind(), QStringLiteral("N4")),
               parent)
{
    setObjectName(QStringLiteral("Form_PP_Purchase"));
    makeTitleStrip(*this);

    BoxBillType = new QComboBox;
    BoxBillType->setObjectName(QStringLiteral("BoxBillType"));
    BoxBillType->setMaxVisibleItems(20);
    // Each item's data equals its index. ShowStoredBill and ResetBill select by index while
    // BillType reads the data, so a new type has to keep the two equal or change those places.
    BoxBillType->addItem(QStringLiteral("采购入库"), 0);
    BoxBillType->addItem(QStringLiteral("采购退货"), 1);
    Edit2 = NewTextBox("Edit2");
    Edit2->setMaxLength(100);
    addField(QStringLiteral("单据类型："), BoxBillType, FieldAt(Area::Header, 1, 1));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 2, 2, 2));
    // 厂商名称 with "..." (选择厂商), 厂商欠款, 业务部门, 业务员: the partner header of a supplier (a
    // name never taken offers the quick add).
    PartnerHeaderConfig supplier(PartnerKind::Supplier);
    supplier.place(FieldAt(Area::Header, 1, 2), FieldAt(Area::Header, 1, 3), FieldAt(Area::Header, 1, 4), FieldAt(Area::Header, 2, 1));
    // The header gets the addresses of the three id members, and fields() then sets the box
    // pointers, so BoxProvider and its neighbours cannot be used above this point.
    Partner = new PartnerHeader(this, supplier, &ProviderId, &DepartmentId, &SalesmanId);
    Partner->fields(BoxProvider, SpBCustomer1, Edit6, BoxDepartment, BoxSalesman);
    setHeaderHeight(70);

    SpeedButton1 = addLineButton(QStringLiteral("SpeedButton1"), QStringLiteral("新增"));
    SpeedButton3 = addLineButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"));
    SpdOperator = addLineButton(QStringLiteral("SpdOperator"), QStringLiteral("引用单据"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem1 = PopupMenu1->addAction(QStringLiteral("引用采购订单"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem2 = PopupMenu1->addAction(QStringLiteral("引用采购入库单"));
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    SpdOperator->setMenu(PopupMenu1);
    // A press opens the menu at once; the button has no click handler of its own.
    SpdOperator->setPopupMode(QToolButton::InstantPopup);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm_PP_Purchase::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &BillForm::DeleteLineClick);
    connect(MenuItem1, &QAction::triggered, this, &TForm_PP_Purchase::MenuItem1Click);
    connect(MenuItem2, &QAction::triggered, this, &TForm_PP_Purchase::MenuItem2Click);
    LineHint->setText(QStringLiteral("单击右键操作"));
    N1 = BillLineStores::addAllStoresItem(*this, QStringLiteral("N1"), pickStore());

    makeSettlementBoxes();
    placeSettlement(*this, 1, 1);
    AddPlainTotals(FieldAt(Area::Money, 2, 2), FieldAt(Area::Money, 2, 3));
    setMoneyHeight(70);

    showLineColumns();
    connect(DBGridEh2, &BillLineGrid::ellipsisClicked, this, &TForm_PP_Purchase::DBGridEh2EditButtonClick);

    makeEntryButtons(*this, [this] { ResetBill(); }, [this] { saveAndReset(false); }, [this] { saveAndReset(true); });
    becomeEditor(mode, QStringLiteral("采购单"), PurchaseBillKind().entry, BoxProvider);
    if (IsEditor()) {
        setObjectName(QStringLiteral("Form_PP_Purchase_Edit1"));
        // The stored bill keeps its kind; a supplier name no supplier has stays as typed, for the
        // save to refuse, and nobody is added.
        BoxBillType->setEnabled(false);
        Partner->setQuickAdd(false);
    }
    // activated comes from the operator's choice and not from setCurrentIndex. So ShowStoredBill
    // and ResetBill can set the type without BoxBillTypeChange dropping the lines.
    connect(BoxBillType, &QComboBox::activated, this, &TForm_PP_Purchase::BoxBillTypeChange);
    addMoneyBox(Edit3);

    Partner->addLookups(BoxDepartment, Edit2, BoxInvoice);
    addSettlementLookups(*this);
    Chain->link(DateTimePicker1, Edit1);
    Chain->follow({EditOP, BoxBillType, BoxProvider});
    Chain->link(Edit2, Edit3);
    Chain->link(Edit3, BoxChargetype);
    Chain->link(MaskEdit1, BoxInvoice);
    // The last box leads to 保存, or to BitBtn3 while that button is disabled, as it is for a
    // viewer.
    Chain->link(Edit4, EnterChain::firstEnabled({BitBtn1}, BitBtn3));
}

TForm_PP_Purchase::~TForm_PP_Purchase() = default;

void TForm_PP_Purchase::ShowStoredBill()
{
    const bool read = LoadStoredBill(PurchaseBillKind().headerView, PurchaseBillKind().headerKey);
    const QVariantHash &row = LoadedHeader;
    // Two separate facts go in: whether the bill was found, and whether its billstate is 0, that
    // of a bill not yet audited.
    setStoredBillState(read && !row.isEmpty(), LoadedInt(row, "billstate") == 0);
    showStoredTitle(row);
    // A stored type other than 1 is shown as a receipt.
    BoxBillType->setCurrentIndex(LoadedInt(row, "billtype") == 1 ? 1 : 0);
    // Set by hand because the line above raises no activated signal. With a stale value, choosing
    // the type already shown would look like a change and drop the loaded lines.
    linesBillType_ = BillType();
    setLookupValue(BoxProvider, int(LoadedInt(row, "providerid")), LoadedText(row, "by_provider"));
    setLookupValue(BoxInvoice, int(LoadedInt(row, "invoiceid")), LoadedText(row, "by_invoice"));
    Edit4->setText(LoadedText(row, "invoiceno"));
    Edit3->setText(FloatToText(row.value(QStringLiteral("payamt")).toDouble()));
    setLookupValue(BoxChargetype, int(LoadedInt(row, "chargetypeid")), LoadedText(row, "by_chargetype"));
    const QString chargeDate = LoadedText(row, "chargedate");
    if (chargeDate.isEmpty())
        MaskEdit1->setBlank();
    else
        MaskEdit1->setDateText(chargeDate);
    Edit6->setText(FloatToText(row.value(QStringLiteral("by_balance")).toDouble()));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    Edit2->setText(LoadedText(row, "remark"));
    // The stored totals until a line changes.
    TotalQty = row.value(QStringLiteral("totalqty")).toDouble();
    TotalAmt = row.value(QStringLiteral("totalamt")).toDouble();
    ShowTotals();
    EnableTakeEntries();
    BoxProvider->setFocus(Qt::OtherFocusReason);
}

bool TForm_PP_Purchase::SaveChangedBill(bool audit)
{
    return SaveBill(audit);
}

void TForm_PP_Purchase::FormShow()
{
    ResetBill();
    fillPrintStyles();
}

int TForm_PP_Purchase::BillType() const
{
    return BoxBillType->currentData().toInt();
}

// The styles of both kinds, 采购入库单 (0/1) and 采购退货单 (0/2), whatever the bill type: the
// style chosen decides the template. Filled once as the window opens, so that the operator's
// choice stays across a change of the type and a new bill.
void TForm_PP_Purchase::fillPrintStyles()
{
    FillPrintStyles(PurchaseBillKind().printKind, PurchaseBillKind().printStyles, BoxPrintStyle);
}

// Collects the boxes and ids as they stand at the call. The paid amount travels as the text typed,
// and chargeDateSet has to be tested before chargeDate is used, since a blank date has no other
// mark here.
PpPurchaseFields TForm_PP_Purchase::Fields() const
{
    PpPurchaseFields f;
    f.billDate = DateTimePicker1->date();
    f.billType = BillType();
    f.providerId = ProviderId;
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    f.invoiceId = InvoiceId;
    f.invoiceNo = Edit4->text();
    f.payAmt = Edit3->text();
    f.chargeTypeId = ChargeTypeId;
    f.chargeDateSet = !MaskEdit1->isBlank();
    f.chargeDate = MaskEdit1->heldDate();
    f.remark = Edit2->text();
    f.totalQty = TotalQty;
    f.totalAmt = TotalAmt;
    return f;
}

// Has to run after each change of the type, whether made by the operator or in code; ResetBill,
// ShowStoredBill and BoxBillTypeChange all call it once the new type is set.
void TForm_PP_Purchase::EnableTakeEntries()
{
    MenuItem1->setEnabled(BillType() == 0);
    MenuItem2->setEnabled(BillType() != 0);
}

void TForm_PP_Purchase::ResetBill()
{
    ResetPrintTick(HasRight(PurchaseBillKind().entry.right("打印")));
    Partner->reset();
    for (QComboBox *box : {BoxChargetype, BoxInvoice})
        setLookupValue(box, 0, QString());
    // 0 stands for no stored bill, so the id of the bill just saved does not carry over into the
    // next one.
    BillId = 0;
    startTitle(PurchaseBillKind().codeSeries);
    // The operator's setting decides between today and a blank date. A blank one is accepted until
    // an amount is paid now; then PurchaseChecks asks for it.
    if (signIn().DefaultChargeDate)
        MaskEdit1->setDateText(xh::localToday().toString(QStringLiteral("yyyy-MM-dd")));
    else
        MaskEdit1->setBlank();
    BoxBillType->setCurrentIndex(0);
    linesBillType_ = BillType();
    Edit4->clear();
    Edit2->clear();
    Edit3->setText(QStringLiteral("0"));
    // The lines are emptied before RecalcTotals runs; the other way round the totals would still
    // be those of the previous bill.
    OpenEmptyLines();
    EnableTakeEntries();
    RecalcTotals();
    BoxProvider->setFocus(Qt::OtherFocusReason);
}

// The lines' columns, their figures read by the server's rules of a purchase line
// (purchase_bills.cpp): a quantity of stock above 0; a price not below 0 and below the bound of prices,
// a receipt's (the price its stock enters at) as a return's, so the same whatever the bill type.
void TForm_PP_Purchase::showLineColumns()
{
    using M = ColumnEditMode;
    const FigureRule price = StockPriceRule();
    // The two columns with a button are the ones DBGridEh2EditButtonClick answers. The warehouse
    // is chosen through its button and not typed, while a price can be typed or picked; amt is
    // read-only because it follows from quantity and price.
    QList<LineColumn> columns{LineColumn(QStringLiteral("by_goodsstore"), QStringLiteral("仓库"), 100, M::ReadOnlyButton)};
    columns << ProductLineColumns(true) << LineColumn(QStringLiteral("qty"), QStringLiteral("数量"), 55).reading(StockMoveQuantityRule())
            << LineColumn(QStringLiteral("price"), QStringLiteral("单价"), 60, M::EditableButton).reading(price)
            << LineColumn(QStringLiteral("amt"), QStringLiteral("金额"), 80, M::ReadOnlyGrey)
            << LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 200)
            << LineColumn(QStringLiteral("by_referbillcode"), QStringLiteral("引用单号"), 125, M::ReadOnlyGrey);
    DBGridEh2->setLineColumns(columns);
}

void TForm_PP_Purchase::BoxBillTypeChange(int)
{
    // The type shown chosen again changes nothing; another drops every line: a receipt's lines
    // are no return's.
    if (BillType() == linesBillType_)
        return;
    linesBillType_ = BillType();
    OpenEmptyLines();
    RecalcTotals();
    EnableTakeEntries();
}

// The amount is settled here as quantity times price, so the code that adds or changes a line sets
// those two and leaves amt alone.
void TForm_PP_Purchase::LinePosting(xh::data::ClientDataSet &lines)
{
    BillMoney::postQtyTimesPrice(lines);
}

// The rule depends on nothing in the bill, so it is built once, on the first call, and shared by
// later ones.
bool TForm_PP_Purchase::AddBasketRow(const QVariantMap &row)
{
    // A product stands once per warehouse: the quantity of another warehouse is a line of its
    // own. A line taken from an order or a receipt keeps the quantity taken.
    static const BillLineStores::BasketLineRule rule{
        true, false, ProductBasketCopies(true) + QList<std::pair<const char *, const char *>>{{"qty", "qty"}, {"price", "price"}}};
    return BillLineStores::addBasketRow(*this, row, rule);
}

void TForm_PP_Purchase::SpeedButton1Click()
{
    // Rows are added one at a time, each against the lines already there, including those just
    // added: two rows of one product and warehouse with quantities 2 and 3 end as one line of 5.
    PpPickProducts(*this, BoxProvider, true, [this](const QVariantMap &row) { return AddBasketRow(row); });
}

// Works in three stages: sort out what can be taken, settle the supplier, then append. The early
// returns of 0 all stand before the first header box is changed, so giving up leaves the header as
// it was.
int TForm_PP_Purchase::TakeChosenLines(const QList<PpSourceLine> &chosen, int kind)
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    // The line being edited is posted first, so that the scan below sees its values; if it is
    // refused, nothing is taken.
    if (chosen.isEmpty() || !DBGridEh2->postLine())
        return 0;
    // Ids are compared within one kind, because an order line and a receipt line may carry the
    // same number. Taking kind 1, a bill line of type 1 with id 57 puts 57 in the set, while one
    // of type 2 with id 57 does not.
    QSet<qint64> onBill;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (BillLineStores::lineId(lines, r, QStringLiteral("referbilltype")) == kind)
            onBill.insert(BillLineStores::lineId(lines, r, QStringLiteral("referbillid")));
    const PpTaking taking = TakeSourceLines(chosen, kind, onBill);
    if (taking.lines.isEmpty())
        return 0;
    // A supplier chosen before is replaced only when the operator agrees: the server takes no
    // line of another supplier's bill.
    if (taking.header.provider && ProviderId != 0 && taking.header.provider->first != ProviderId &&
        !AskQuestion(QStringLiteral("引用单据的厂商（%1）与当前厂商（%2）不同，是否替换当前厂商？")
                         .arg(taking.header.provider->second, BoxProvider->currentText())))
        return 0;
    // Reached when no supplier was chosen before, when it is the same one, or after a yes to the
    // question. A part the source lines do not settle is left out of taking.header, and the box
    // then keeps the operator's choice.
    if (taking.header.provider) {
        setLookupValue(BoxProvider, int(taking.header.provider->first), taking.header.provider->second);
        Edit6->setText(FloatToText(taking.header.providerBalance));
    }
    if (taking.header.department)
        setLookupValue(BoxDepartment, int(taking.header.department->first), taking.header.department->second);
    if (taking.header.salesman)
        setLookupValue(BoxSalesman, int(taking.header.salesman->first), taking.header.salesman->second);
    int added = 0;
    // Lives until the function returns, so it spans all the appends and not each one singly.
    LineAppendScope scope(this);
    for (const QVariantMap &line : taking.lines) {
        const bool ok = AppendPostedLine([&](xh::data::ClientDataSet &l) {
            for (auto it = line.cbegin(); it != line.cend(); ++it) {
                // An order line without a warehouse leaves the line's empty (the save asks for one).
                if ((it.key() == QLatin1String("storeid") && it.value().toLongLong() == 0) ||
                    (it.key() == QLatin1String("by_goodsstore") && it.value().toString().isEmpty()))
                    continue;
                l.setValue(it.key(), it.value());
            }
        });
        // A refused line is not counted and does not stop the others: of five lines with one
        // refused, the result is 4.
        added += ok ? 1 : 0;
    }
    return added;
}

void TForm_PP_Purchase::MenuItem1Click()
{
    // The slot is public, so it can be called while the menu entry is disabled; the test keeps
    // order lines out of a return.
    if (BillType() != 0)
        return;
    TForm_PP_Order_Select1 picker(this);
    picker.ExecModal();
    // If the picker ends with no chosen lines, the empty list makes TakeChosenLines return 0
    // without touching the bill. The 1 must be the same in both calls, as it is the kind stored on
    // the lines and compared later.
    TakeChosenLines(ChosenSourceLines(picker, 1), 1);
}

void TForm_PP_Purchase::MenuItem2Click()
{
    // The mirror of the test in MenuItem1Click: receipt lines, kind 2, go into a return and not
    // into another receipt.
    if (BillType() == 0)
        return;
    TakeChosenLines(PickPurchaseReceiptLines(this), 2);
}

void TForm_PP_Purchase::DBGridEh2EditButtonClick(const QString &field, int row)
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    // pickLineStore gets the first look, and a true from it ends the click. The order of the
    // conditions matters: || stops at the first that holds, so the row is known to lie between 0
    // and recordCount - 1 before its goodsid is read. A line without a product has no price
    // history to show.
    if (BillLineStores::pickLineStore(*this, field, row, pickStore()) || field.compare(QLatin1String("price"), Qt::CaseInsensitive) != 0 ||
        row < 0 || row >= lines.recordCount() || BillLineStores::lineId(lines, row, QStringLiteral("goodsid")) <= 0)
        return;
    TForm_AA_Price_Select2 picker(this);
    picker.GoodsId = int(BillLineStores::lineId(lines, row, QStringLiteral("goodsid")));
    picker.SelectMode = int(PriceHistoryKind::Purchase);
    // This is 0 while no supplier is chosen, since the supplier is not demanded before the save.
    picker.PartnerId = ProviderId;
    if (!picker.ExecModal() || !DBGridEh2->postLine())
        return;
    // The current record need not be the line that was clicked, so the price is written after
    // moving to that row.
    lines.moveTo(row);
    lines.edit();
    lines.setValue(QStringLiteral("price"), picker.SelectedPrice);
    // Cancelling after a refused post drops the edit, so the line keeps its former price and is
    // not left in the edit state.
    if (!lines.post())
        lines.cancel();
}

// Gives a function that opens the dialog when run, not a chosen warehouse, so the constructor can
// call this for N1 without showing anything. The function holds this and is valid as long as the
// window lives.
BillLineStores::StorePicker TForm_PP_Purchase::pickStore()
{
    return BillLineStores::storePickerOf<DictionaryPick>([this] { return PickStore(this); });
}

bool TForm_PP_Purchase::PurchaseChecks()
{
    if (!PpSupplierChosen(ProviderId, BoxProvider, QStringLiteral("厂商名称不能为空，请重新选择！")))
        return false;
    // Compared with the total of the lines as last worked out: with a TotalAmt of 100, a payment
    // of 120 is refused and the focus goes to the amount.
    const QString aboveTotal = PpPaidNowRefusal(Edit3->text(), TotalAmt);
    if (!aboveTotal.isEmpty()) {
        RefuseSave(aboveTotal, Edit3);
        return false;
    }
    // 本次现结 holds an amount by then: the save refused a text that is none in the box.
    if (FigureValue(Edit3).value_or(xh::Money()) > xh::Money()) {
        // Tested for an amount above 0 alone; with 0 paid now, both the settlement type and the
        // date may stay empty.
        if (ChargeTypeId == 0) {
            RefuseSave(QStringLiteral("结算方式不能为空！"), BoxChargetype);
            return false;
        }
        if (MaskEdit1->isBlank()) {
            RefuseSave(QStringLiteral("结算日期不能为空！"), MaskEdit1);
            return false;
        }
    }
    // The lines come last, so a fault in the header is reported before one in the lines.
    return BillLineStores::linesReady(*this);
}

// Serves the entry form and, through SaveChangedBill, the editor. The header goes in as a
// function, so it is read when the save calls it and not at this point.
bool TForm_PP_Purchase::SaveBill(bool audit)
{
    return PpSave<PpPurchaseCalls, PpPurchaseFields>(*this, audit, [this] { return Fields(); }, [this] { return PurchaseChecks(); });
}

// The save and the reset are handed over as steps still to be run. ResetBill wipes the header and
// the lines, so it may follow only a SaveBill that gave true; after a failure the entries must
// stay.
void TForm_PP_Purchase::saveAndReset(bool audit)
{
    SaveAndStartNext(*this, PurchaseBillKind().entry, audit, [this, audit] { return SaveBill(audit); }, Edit3, [this] { ResetBill(); });
}

} // namespace xh::client
