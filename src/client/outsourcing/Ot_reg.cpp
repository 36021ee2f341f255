/*
 * Builds the outsourcing bill window and runs it from the empty or stored bill to the save. One
 * class serves two lives: the constructor lays out the entry form, and becomeOutEditor then turns
 * it into the editor or viewer when the mode asks for that. Lookups keep the header ids, posted
 * lines feed TotalQty and TotalAmt, and 实际金额 is derived from TotalAmt, the fee and the discount.
 * Fields gathers all of this into one OtOutFields value, which OutChecks judges and OtOutCalls
 * takes for the request. ResetBill and ShowStoredBill are the two ways the window gets filled, and
 * MoneyFollows keeps the second from recomputing stored amounts.
 */
#include "client/outsourcing/Ot_reg.h"

#include "client/foundation/helpers/FigureBoxes.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/WindowHelpers.h"
#include "client/outsourcing/OtKinds.h"
#include "client/outsourcing/OtOutLines.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/foundation/printing/Printing.h"
#include "client/frames/bill/BillDateTime.h"
#include "client/frames/bill/BillLoadedRow.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/records/EnterChain.h"
#include "client/orders/common/BillMoney.h"
#include "client/orders/stages/HistoricalOrders.h"
#include "client/pickers/Aa_goods_select4.h"
#include "client/pickers/BillLinePickers.h"
#include "client/pickers/PartnerHeader.h"

#include "common/localclock.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace xh::client {

namespace {

using Area = BillFormFrame::Area;

QToolButton *otRegEllipsis(const char *name, const QString &hint)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    // Without focus the button stays out of the Tab order, and a click on it does not take the
    // focus from the box being typed in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString otRegRefusal(const QString &what)
{
    return RightToAddText(QStringLiteral("外协开单"), what);
}

QString otStoredAmount(const QVariantHash &row, const char *field)
{
    return FloatToText(LoadedNumber(row, field));
}

// A stored date that may be empty: shown when stored, else blank on today.
void otStoredDate(BlankableDateEdit *box, const QString &stored)
{
    if (stored.isEmpty())
        box->setBlank();
    else
        box->setDateText(stored);
}

} // namespace

// Static because the constructor evaluates it as an argument for the BillForm base, before any
// member of this class exists. Nothing here may depend on the state of a window.
BillFormConfig TForm_OT_Reg::Config()
{
    BillFormConfig c;
    c.title = QStringLiteral("外协开单");
    c.linesView = QStringLiteral("v_ot_outdetail");
    c.linesKey = QStringLiteral("outdetailid");
    c.linesParentKey = QStringLiteral("outid");
    c.gridName = QStringLiteral("外协开单明细1");
    // by_calctype holds only a caption for display; LineCalcFields fills it from the numeric
    // calctype of the line.
    c.calculatedTextFields = {QStringLiteral("by_calctype")};
    c.lineMenu = {BillLineMenuItem::deleteAll(QStringLiteral("MenuItem3")), BillLineMenuItem::separator(),
                  BillLineMenuItem::gridConfig(QStringLiteral("N3"))};
    return c;
}

TForm_OT_Reg::TForm_OT_Reg(QWidget *parent) : TForm_OT_Reg(OpenMode::New, parent) {}

TForm_OT_Reg::TForm_OT_Reg(OpenMode mode, QWidget *parent) : BillForm(Config(), parent)
{
    // A mode other than New gets the editor's name, so the editor and the viewer share
    // Form_OT_Edit1.
    setObjectName(mode == OpenMode::New ? QStringLiteral("Form_OT_Reg") : QStringLiteral("Form_OT_Edit1"));
    buildHeader();
    buildLinesAndFooter();
    setupLookups();
    // Has to come after the three build steps: it changes Partner, hides BitBtn2 and relinks
    // Edit4, which those steps create.
    becomeOutEditor(mode);
    LoadLineColumns();
}

TForm_OT_Reg::~TForm_OT_Reg()
{
    // The boxes are child widgets and outlive this destructor, since Qt deletes children in the
    // base class. Taking the filter off first keeps their last events away from a window that is
    // half gone. Edit5 is null in the entry form, hence the test; removing a filter that was never
    // installed does nothing.
    for (QLineEdit *e : {Edit7, Edit13, Edit14, Edit3, Edit5})
        if (e)
            e->removeEventFilter(this);
}

void TForm_OT_Reg::becomeOutEditor(OpenMode mode)
{
    // 保存 needs 外协查询's right to change (外协查询's 修改); a refused save leaves the focus where it is.
    becomeEditor(mode, QStringLiteral("外协单"), OutsourcingBillKind().list, nullptr);
    // The entry form stops here, so Edit5 stays null, the price caption stays set and MoneyFollows
    // stays true for it.
    if (!IsEditor())
        return;
    // A name no outsourcer has stays as typed, for the save to refuse (no quick add); the editor
    // has no supplier picker of its own.
    Partner->setQuickAdd(false);
    Partner->setPicking(false);
    AddPriceCaption.clear();
    // Off until ShowStoredBill has filled the boxes. Otherwise putting the stored fee into Edit13
    // would already recompute 实际金额.
    MoneyFollows = false;
    // The editor has no 审核.
    BitBtn2->hide();
    // Hiding the button leaves its click connections in place; this drops those whose receiver is
    // this window.
    disconnect(BitBtn2, nullptr, this, nullptr);

    Edit5 = new QLineEdit;
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setReadOnly(true);
    Edit5->setMaxLength(50);
    Edit5->setToolTip(QStringLiteral("双击显示关联业务明细"));
    // The box is read-only and QLineEdit has no double-click signal, so the double click is caught
    // in eventFilter.
    Edit5->installEventFilter(this);
    addField(QStringLiteral("关联客户："), Edit5, FieldAt(Area::Money, 3, 3, 2));
    // Puts Edit5 between 发票号码 and the save button; buildLinesAndFooter had linked Edit4 straight
    // to BitBtn1.
    Chain->link(Edit4, Edit5);
    // A viewer or an audited bill has 保存 disabled, so Enter then goes on to BitBtn3 instead of
    // stopping at a button that cannot take the focus.
    Chain->link(Edit5, EnterChain::firstEnabled({BitBtn1}, BitBtn3));
}

void TForm_OT_Reg::buildHeader()
{
    AddTimedTitleStrip(BillDateTime, Edit1, EditOP);

    BoxOuttype = NewLookupBox(QStringLiteral("BoxOuttype"));
    Edit7 = NamedLineEdit("Edit7", 0, true);
    Edit7->setToolTip(QStringLiteral("双击删除关联业务"));
    SpeedButton2 = otRegEllipsis("SpeedButton2", QStringLiteral("选择引用单据"));
    MaskEdit2 = new BlankableDateEdit;
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    Edit2 = NamedLineEdit("Edit2", 100);
    addField(QStringLiteral("业务类别："), BoxOuttype, FieldAt(Area::Header, 1, 1));
    addField(QStringLiteral("关联业务："), Edit7, FieldAt(Area::Header, 1, 2));
    attachButton(Edit7, SpeedButton2);
    addField(QStringLiteral("预计收货："), MaskEdit2, FieldAt(Area::Header, 2, 3));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 2, 4));
    setHeaderHeight(80);

    // 外协厂商 with "..." (选择厂商), 厂商总欠款, 业务部门, 业务员: the partner header of an outsourcer
    // (a name never taken offers the quick add with 外协标志).
    PartnerHeaderConfig outsourcer(PartnerKind::Outsourcer);
    outsourcer.place(FieldAt(Area::Header, 1, 3), FieldAt(Area::Header, 1, 4), FieldAt(Area::Header, 2, 1), FieldAt(Area::Header, 2, 2));
    // The partner header receives the addresses of the three id members, so a choice in its boxes
    // shows up directly in what Fields reads. The members must therefore live as long as Partner.
    Partner = new PartnerHeader(this, outsourcer, &ProviderId, &DepartmentId, &SalesmanId);
    // Fills the five widget pointers of this class from the partner header. The later build steps
    // use BoxProvider, Edit8 and BoxDepartment, so this has to be done before buildLinesAndFooter.
    Partner->fields(BoxProvider, SpBCustomer1, Edit8, BoxDepartment, BoxSalesman);

    connect(SpeedButton2, &QToolButton::clicked, this, &TForm_OT_Reg::SpeedButton2Click);
    Edit7->installEventFilter(this);
}

void TForm_OT_Reg::buildLinesAndFooter()
{
    // Both tool buttons come back together. The callbacks capture this, so they are tied to the
    // life of the window.
    std::tie(SpBtAdd, SpBtDelete) = AddProductLineTools([this] { SpBtAddClick(); },
                                                        [this](const QString &field) { DBGridEh2EditButtonClick(field); },
                                                        BillLineCalcHint());
    Label16 = LineHint;

    Edit10 = NamedLineEdit("Edit10", 0, true);
    Edit12 = NamedLineEdit("Edit12", 0, true);
    Edit13 = NamedLineEdit("Edit13");
    Edit14 = NamedLineEdit("Edit14");
    // 实际金额 follows the items, the fee and the discount; the operator may type over it.
    Edit15 = NamedLineEdit("Edit15");
    makeSettlementBoxes();
    addField(QStringLiteral("项目数量："), Edit10, FieldAt(Area::Money, 1, 1));
    addField(QStringLiteral("项目金额："), Edit12, FieldAt(Area::Money, 1, 2));
    addField(QStringLiteral("送货费用："), Edit13, FieldAt(Area::Money, 1, 3));
    addField(QStringLiteral("优惠金额："), Edit14, FieldAt(Area::Money, 1, 4));
    addField(QStringLiteral("实际金额："), Edit15, FieldAt(Area::Money, 2, 1));
    placeSettlement(*this, 2, 2);
    setMoneyHeight(100);
    // The zeros go in before textChanged is connected below, so filling the boxes starts no
    // recalculation while the window is still being built.
    for (QLineEdit *e : {Edit10, Edit12, Edit13, Edit14, Edit15, Edit3})
        e->setText(QStringLiteral("0"));
    for (QLineEdit *e : {Edit13, Edit14}) {
        // Fires for typed text and for setText alike; moneyChanged decides through MoneyFollows
        // whether the change counts.
        connect(e, &QLineEdit::textChanged, this, [this] { moneyChanged(); });
        addMoneyBox(e);
    }
    // 实际金额 and 本次现结 as typed: amounts not below 0, as the server keeps them.
    for (QLineEdit *e : {Edit15, Edit3})
        addMoneyBox(e);

    makeEntryButtons(*this, [this] { ResetBill(); }, [this] { BitBtn1Click(); }, [this] { BitBtn2Click(); });

    // The Enter order: a ring through the header, the footer to the save button.
    Chain->follow({BillDateTime, Edit1, EditOP, BoxOuttype});
    Chain->link(Edit7, BoxProvider);
    Chain->link(Edit8, BoxDepartment);
    Chain->follow({MaskEdit2, Edit2, BillDateTime});
    Chain->follow({Edit10, Edit12, Edit13, Edit14, Edit15, Edit3, BoxChargetype});
    Chain->link(MaskEdit1, BoxInvoice);
    Chain->link(Edit4, BitBtn1);
}

void TForm_OT_Reg::setupLookups()
{
    addLookup(InUseLookup(BoxOuttype, &ServiceTypeId, QStringLiteral("aa_servicetype"), QStringLiteral("servicetypeid"),
                          QStringLiteral("该外协类别不存在，请重新选择！"), Edit7));
    Partner->addLookups(BoxDepartment, MaskEdit2, BoxInvoice);
    addSettlementLookups(*this);
}

void TForm_OT_Reg::FormShow()
{
    // The window opens on the same empty bill that follows a successful save, so the defaults live
    // in one place only.
    ResetBill();
    FillPrintStyles(4, 0, BoxPrintStyle);
}

void TForm_OT_Reg::ShowStoredBill()
{
    // The setText calls on Edit13 and Edit14 below fire textChanged. With this off they leave the
    // stored 实际金额 alone, even when the method runs again on a window already shown.
    MoneyFollows = false;
    // A load that succeeds but yields no row counts as not read, so the bill cannot be edited. The
    // billstate test alone would not tell a missing row from a pending bill.
    const bool read = LoadStoredBill(QStringLiteral("v_ot_out"), QStringLiteral("outid")) && !LoadedHeader.isEmpty();
    const QVariantHash &row = LoadedHeader;
    const bool pending = LoadedInt(row, "billstate") == 0;
    setStoredBillState(read, pending);
    // The relation can be picked anew only in the editor, for a bill that was read and is still
    // pending.
    SpeedButton2->setEnabled(ViewOnly == 0 && read && pending);

    const QVariant billDate = row.value(QStringLiteral("billdate"));
    // A real date-time value is formatted as the box expects it; a value of another type is shown
    // as its stored text.
    BillDateTime->setEditText(billDate.typeId() == QMetaType::QDateTime ? BillDateTimeText(billDate.toDateTime())
                                                                          : LoadedText(row, "billdate"));
    Edit1->setText(LoadedText(row, "billcode"));
    EditOP->setText(LoadedText(row, "by_op"));
    setLookupValue(BoxOuttype, int(LoadedInt(row, "servicetypeid")), LoadedText(row, "by_servicetype"));
    setLookupValue(BoxProvider, int(LoadedInt(row, "providerid")), LoadedText(row, "by_provider"));
    Edit8->setText(otStoredAmount(row, "by_providerbalance"));
    setLookupValue(BoxDepartment, int(LoadedInt(row, "departmentid")), LoadedText(row, "by_department"));
    setLookupValue(BoxSalesman, int(LoadedInt(row, "salesmanid")), LoadedText(row, "by_salesman"));
    otStoredDate(MaskEdit2, LoadedText(row, "rv_orderdate"));
    Edit2->setText(LoadedText(row, "remark"));
    setLookupValue(BoxChargetype, int(LoadedInt(row, "chargetypeid")), LoadedText(row, "by_chargetype"));
    otStoredDate(MaskEdit1, LoadedText(row, "chargedate"));
    setLookupValue(BoxInvoice, int(LoadedInt(row, "invoiceid")), LoadedText(row, "by_invoice"));
    Edit4->setText(LoadedText(row, "invoiceno"));
    // The stored totals and 实际金额 stand until a line is posted or deleted (or 送货费用 or
    // 优惠金额 changes).
    TotalQty = LoadedMoney(row, "totalqty").toDouble();
    // Kept besides the text in Edit12 because PayableAmount works from this member. Stored 项目金额
    // 500 and 实际金额 480, without fee or discount, shows 480; typing a fee of 20 then gives 500 + 20
    // = 520.
    TotalAmt = LoadedMoney(row, "totalamt").toDouble();
    Edit10->setText(otStoredAmount(row, "totalqty"));
    Edit12->setText(otStoredAmount(row, "totalamt"));
    Edit13->setText(otStoredAmount(row, "examt"));
    Edit14->setText(otStoredAmount(row, "discamt"));
    Edit15->setText(otStoredAmount(row, "factamt"));
    Edit3->setText(otStoredAmount(row, "payamt"));
    Edit5->setText(LoadedText(row, "by_refercustomer"));
    // Kind and id are loaded together with the code shown in Edit7. They are what Fields sends,
    // while the text of Edit7 is display only.
    ReferBillType = int(LoadedInt(row, "referbilltype"));
    ReferBillId = LoadedInt(row, "referbillid");
    Edit7->setText(LoadedText(row, "by_referbillcode"));
    BoxOuttype->setFocus(Qt::OtherFocusReason);
    // From here on a change of the fee or the discount is the operator's, so 实际金额 follows it.
    MoneyFollows = true;
}

void TForm_OT_Reg::Edit5DblClick()
{
    // Only a business order (kind 1) has a viewer; a cleared relation shows nothing.
    if (ReferBillType == 1 && ReferBillId > 0)
        OpenBill(BillTables::Order, this, ReferBillId, OpenMode::ViewOnly);
}

// Reads the widgets and members anew at each call and changes nothing, so the checks and the
// request can both be fed from it.
OtOutFields TForm_OT_Reg::Fields() const
{
    OtOutFields f;
    f.billDateTime = BillDateTime->currentText();
    f.serviceTypeId = ServiceTypeId;
    f.providerId = ProviderId;
    f.departmentId = DepartmentId;
    f.salesmanId = SalesmanId;
    // The flag travels with the date because a blank box still holds one: a bill without 预计收货 is
    // told by the flag, not by the date. 结算日期 below works the same way.
    f.rvOrderDateSet = !MaskEdit2->isBlank();
    f.rvOrderDate = MaskEdit2->heldDate();
    f.remark = Edit2->text();
    f.chargeTypeId = ChargeTypeId;
    f.chargeDateSet = !MaskEdit1->isBlank();
    f.chargeDate = MaskEdit1->heldDate();
    f.invoiceId = InvoiceId;
    f.invoiceNo = Edit4->text();
    f.referBillType = ReferBillType;
    f.referBillId = ReferBillId;
    // A total that Money cannot hold turns into zero here. OutChecks therefore passes both totals
    // through totalRefusal before it calls this method, so such a bill is refused and not judged
    // as one of zero.
    f.totalQty = xh::Money::fromDouble(TotalQty).value_or(xh::Money());
    f.totalAmt = xh::Money::fromDouble(TotalAmt).value_or(xh::Money());
    f.exAmt = FigureValue(Edit13).value_or(xh::Money());
    f.discAmt = FigureValue(Edit14).value_or(xh::Money());
    // 实际金额 as it stands: the sum it follows, or the figure typed over it.
    f.factAmt = FigureValue(Edit15).value_or(xh::Money());
    f.payAmt = FigureValue(Edit3).value_or(xh::Money());
    // A dataset that is not open counts as no lines.
    f.lineCount = ClientDataSet2->isActive() ? ClientDataSet2->recordCount() : 0;
    return f;
}

// Brings header, footer and lines back to a fresh bill. RecalcTotals has to be last, when the
// lines are already empty.
void TForm_OT_Reg::ResetBill()
{
    const SignInState &s = signIn();
    const bool mayPrint = HasRight(rights::right("外协开单", "打印").text());
    if (!mayPrint)
        CheckBoxPrint->setEnabled(false);
    // Needs both the print right and the operator's default. Without the right the box is unticked
    // as well as disabled, so the default cannot leave it ticked.
    CheckBoxPrint->setChecked(mayPrint && s.DefaultPrint);
    Partner->reset();
    SetRelatedOrder(0, QString());
    setLookupValue(BoxOuttype, 0, QString());
    setLookupValue(BoxChargetype, s.DefaultChargeTypeId, s.DefaultChargeTypeName);
    setLookupValue(BoxInvoice, s.DefaultInvoiceTypeId, s.DefaultInvoiceTypeName);
    // Forgets the bill just saved, so whatever needs its id, such as the printing, must be done
    // before the reset.
    BillId = 0;
    Edit1->setText(NewBillCode(8, 0));
    BillDateTime->setEditText(BillDateTimeText(xh::localNow()));
    Edit2->clear();
    // Zeroing the fee and the discount fires moneyChanged while TotalAmt may still be that of the
    // previous bill. Edit15 comes after them in the list and so ends at 0, and RecalcTotals at the
    // end brings it in line with the empty lines.
    for (QLineEdit *e : {Edit13, Edit14, Edit15, Edit3})
        e->setText(QStringLiteral("0"));
    MaskEdit2->setBlank();
    if (s.DefaultChargeDate)
        MaskEdit1->setDateText(xh::localToday().toString(QStringLiteral("yyyy-MM-dd")));
    else
        MaskEdit1->setBlank();
    Edit4->clear();
    EditOP->setText(s.CurrentOperatorName);
    OpenEmptyLines();
    BoxProvider->setFocus(Qt::OtherFocusReason);
    // Puts the cursor at the end without selecting the text.
    BoxProvider->lineEdit()->end(false);
    RecalcTotals();
}

// Kind, id and shown code change together here so that they cannot disagree. Id 57 with its code
// gives kind 1, id 57 and that code; id 0 gives kind 0, id 0 and an empty box, whatever code is
// passed.
void TForm_OT_Reg::SetRelatedOrder(qint64 serviceId, const QString &billCode)
{
    ReferBillType = serviceId != 0 ? 1 : 0;
    ReferBillId = serviceId;
    Edit7->setText(serviceId != 0 ? billCode : QString());
}

void TForm_OT_Reg::SpeedButton2Click()
{
    // Orders past 业务确认 only.
    const std::optional<PickedOrder> order = PickHistoricalOrder(this, false);
    // A cancelled pick, or one without an order id, leaves the present relation as it was.
    if (!order || order->serviceId == 0)
        return;
    SetRelatedOrder(order->serviceId, order->billCode);
    BoxProvider->setFocus(Qt::OtherFocusReason);
}

void TForm_OT_Reg::Edit7DblClick()
{
    // The relation is gone; the box shows "0" as the bill kept it.
    SetRelatedOrder(0, QString());
    // Has to follow SetRelatedOrder, which empties the box.
    Edit7->setText(QStringLiteral("0"));
}

// --- Lines and money ------------------------------------------------------------------

void TForm_OT_Reg::LinePosting(xh::data::ClientDataSet &lines)
{
    // The money settings are fetched for each posted line and not kept in the form.
    PostOutLine(lines, MoneySettings::current());
}

void TForm_OT_Reg::LineCalcFields(xh::data::ClientDataSet &lines)
{
    // The guard lets a dataset without a calctype column pass untouched.
    if (lines.fieldIndex(QStringLiteral("calctype")) >= 0)
        lines.setValue(QStringLiteral("by_calctype"), BillMoney::calcTypeCaption(int(lines.asInteger(QStringLiteral("calctype")))));
}

void TForm_OT_Reg::ShowTotals()
{
    Edit10->setText(FloatToText(TotalQty));
    // A total of an amount the operator does not know (a line without its price) is none.
    Edit12->setText(TotalAmtUnknown() ? QString() : FloatToText(TotalAmt));
    // Called without asking MoneyFollows: new totals of the lines replace even a typed 实际金额, also
    // in the editor.
    RecalcFactAmt();
}

// Gives no value, which is not the same as zero, when a part of the sum is unknown. With 项目金额 500,
// fee 20 and discount 30 it gives 490.
std::optional<xh::Money> TForm_OT_Reg::PayableAmount() const
{
    if (TotalAmtUnknown())
        return std::nullopt;
    // Fee and discount go in as optionals, so a text without a figure yields no sum here instead
    // of counting as 0.
    return BillMoney::payable(xh::Money::fromDouble(TotalAmt), xh::Money(), FigureValue(Edit13), FigureValue(Edit14));
}

void TForm_OT_Reg::RecalcFactAmt()
{
    // 实际金额 = 项目金额 + 送货费用 − 优惠金额, only from the figures taken: while 送货费用 or
    // 优惠金额 holds a text its box refuses, 实际金额 shows nothing. A figure typed over it
    // stands until the lines, the fee or the discount change and bring it here again.
    ShowFollowedFigure(Edit15, PayableAmount());
}

void TForm_OT_Reg::moneyChanged()
{
    // Only changes of the fee and the discount pass this gate; ShowTotals goes to RecalcFactAmt
    // directly.
    if (MoneyFollows)
        RecalcFactAmt();
}

void TForm_OT_Reg::AdjustLineColumns(QList<LineColumn> &columns)
{
    // The figures typed into a line as the server's outsourcing lines take them.
    BillMoney::ReadSizedLineColumns(columns, false);
}

bool TForm_OT_Reg::AddBasketRow(const QVariantMap &row)
{
    // A key missing from the row yields an invalid QVariant, which converts to 0 or an empty text,
    // so an incomplete row still fills the line.
    const auto v = [&row](const char *key) { return row.value(QString::fromLatin1(key)); };
    // The callback only fills the fields; appending and posting belong to AppendPostedLine, whose
    // result tells the caller whether the line was taken.
    return AppendPostedLine([&](xh::data::ClientDataSet &line) {
        SetLineField(line, "goodsid", v("goodsid").toLongLong());
        SetLineField(line, "by_goodsno", v("tablecode").toString());
        SetLineField(line, "by_goodsname", v("name").toString());
        SetLineField(line, "by_goodsmodal", v("goodsmodal").toString());
        SetLineField(line, "by_goodsunit", v("goodsunit").toString());
        SetLineField(line, "calctype", v("calctype").toLongLong());
        SetLineField(line, "number", 0.0);
        SetLineField(line, "width", v("width").toDouble());
        SetLineField(line, "height", v("height").toDouble());
        for (const char *text : {"texture", "textureheight", "ck_condition", "bd_condition", "remark"})
            SetLineField(line, text, v(text).toString());
        SetLineField(line, "qty", v("qty").toDouble());
        // The work goes out at the product's outsourcing price; one hidden from the operator (he
        // reads it as null) is none: the line has no price until he types one, never 0.
        const QVariant price = v("outprice");
        SetLineField(line, "price", price.isNull() ? QVariant() : QVariant(price.toDouble()));
    });
}

void TForm_OT_Reg::SpBtAddClick()
{
    // A line still being edited must be posted first; if it is refused, the picker does not open
    // and the operator stays with that line.
    if (!DBGridEh2->postLine())
        return;
    TForm_AA_Goods_Select4 picker(this);
    // 成本单价 in the entry form, empty in the editor, where becomeOutEditor cleared it.
    picker.PriceCaption = AddPriceCaption;
    // The lines take the outsourcer's price: the basket shows it and takes no other.
    picker.OutsourcerPrice = true;
    if (!picker.ExecModal())
        return;
    // Declared outside the loop so that one scope spans the whole basket.
    LineAppendScope scope(this);
    // The result of AddBasketRow is not looked at, so a refused row does not keep the following
    // ones from being added.
    for (const QVariantMap &row : picker.BasketRows())
        AddBasketRow(row);
}

void TForm_OT_Reg::DBGridEh2EditButtonClick(const QString &field)
{
    // A line without a product has nothing to pick for, so its column buttons do nothing.
    if (CurrentLineGoods(*this) < 1)
        return;
    // Lower case makes the comparison independent of how the column spells the field; a field not
    // listed below is ignored.
    const QString f = field.toLower();
    if (f == QLatin1String("texture"))
        PickLineStandardText(*this, 2);
    else if (f == QLatin1String("ck_condition"))
        PickLineStandardText(*this, 3);
    else if (f == QLatin1String("bd_condition"))
        PickLineStandardText(*this, 4);
    else if (f == QLatin1String("by_calctype"))
        PickLineCalcType(*this);
    else if (f == QLatin1String("content"))
        PickLineContent(*this);
}

// --- Save -----------------------------------------------------------------------------

bool TForm_OT_Reg::OutChecks()
{
    // Totals of the lines beyond every figure of the books: refused, never sent as others.
    for (const auto &[caption, total] : {std::pair{QStringLiteral("项目数量"), TotalQty}, std::pair{QStringLiteral("项目金额"), TotalAmt}})
        if (const QString refusal = BillMoney::totalRefusal(caption, total); !refusal.isEmpty()) {
            RefuseSave(refusal, DBGridEh2);
            return false;
        }
    // Runs only once both totals have passed, since Fields could not carry a total out of range.
    const OtOutRefusal refusal = OtOutCheckField(Fields());
    if (refusal.text.isEmpty())
        return true;
    const QHash<QString, QWidget *> focus = {
        {QStringLiteral("lines"), DBGridEh2},         {QStringLiteral("providerid"), BoxProvider},
        {QStringLiteral("billdate"), BillDateTime},   {QStringLiteral("payamt"), Edit3},
        {QStringLiteral("chargetypeid"), BoxChargetype},
        {QStringLiteral("chargedate"), MaskEdit1},
    };
    // A field without an entry in the table gives a null widget, so a new kind of refusal needs
    // its entry here for the focus to move.
    RefuseSave(refusal.text, focus.value(refusal.field));
    return false;
}

bool TForm_OT_Reg::SaveBill(bool audit)
{
    // Id 0 marks a new bill. The fields are handed over as a function, not as a value, so they can
    // be read when the request is made.
    const OtOutCalls calls([this] { return Fields(); }, audit, 0, signIn().CurrentOperatorId);
    return SaveNew(calls, [this] { return OutChecks(); });
}

bool TForm_OT_Reg::SaveChangedBill(bool audit)
{
    const OtOutCalls calls([this] { return Fields(); }, audit, BillId, signIn().CurrentOperatorId);
    // LoadedHeader, the row as ShowStoredBill read it, is the base the changes are measured
    // against. It must not be altered while the operator edits.
    return SaveChanges(calls, LoadedHeader, [this] { return OutChecks(); });
}

// Right, save, print and reset, in that order. A missing right or a failed save returns early and
// leaves everything typed on the screen.
void TForm_OT_Reg::saveAndReset(bool audit)
{
    // Auditing asks only for the 审核 right, although it also stores the new bill; 新增 is asked only
    // for a plain save.
    if (!HasRight(audit ? rights::right("外协开单", "审核").text() : rights::right("外协开单", "新增").text())) {
        ShowInfo(otRegRefusal(audit ? QStringLiteral("审核") : QStringLiteral("新增")));
        return;
    }
    if (!SaveBill(audit))
        return;
    // Before ResetBill, which sets BillId to 0 and empties the window.
    PrintSavedBill();
    ResetBill();
}

void TForm_OT_Reg::BitBtn1Click()
{
    saveAndReset(false);
}

void TForm_OT_Reg::BitBtn2Click()
{
    saveAndReset(true);
}

bool TForm_OT_Reg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == Edit7) {
        Edit7DblClick();
        // The double click is consumed, so the line edit does not also select its text.
        return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && Edit5 && watched == Edit5) {
        Edit5DblClick();
        return true;
    }
    // Other events have to reach the base class, which may filter for boxes of its own.
    return BillForm::eventFilter(watched, event);
}

} // namespace xh::client
