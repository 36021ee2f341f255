/*
 * Builds the window that orders and quotes share on top of the bill layer, and answers that
 * layer's hooks for posting lines, calculated fields, grid columns and totals. A SsBillConfig is
 * first turned into the layer's own configuration; the constructor then creates the widgets and
 * afterwards the lookups, Enter route and money checks, which need those widgets to exist. Header
 * ids are shared by address: the lookups and the partner header are given pointers to the form's
 * members. Money comes in on two paths, line totals through ShowTotals and typed fees through
 * MoneyEditChanged, and both end in RecalcFactAmt. Line posting takes its cost lookup from a
 * replaceable member, which by default reads the server.
 */
#include "client/orders/entry/SsBillForm.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/WindowHelpers.h"
#include "client/orders/entry/BillHeaderCalls.h"
#include "client/orders/entry/OrderLineAdding.h"
#include "client/orders/entry/OrderLineButtons.h"

#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/CallFailure.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/lookups/Aa_adr_select2.h"
#include "client/frames/records/BlankableDateEdit.h"
#include "client/frames/records/EnterChain.h"
#include "client/pickers/PartnerHeader.h"

#include "platform/dataset/ClientDataSet.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <exception>

namespace xh::client {

namespace {

using Area = BillFormFrame::Area;

// The calculated fields of a line set: the marks and the caption of the calculation type
// (the view's columns of the same names are left out when the set opens).
const QStringList SsLineCalcTextFields = {QStringLiteral("by_myprocess"),   QStringLiteral("by_calctype"),
                                        QStringLiteral("by_dispatch_ds"), QStringLiteral("by_dispatch_wk"),
                                        QStringLiteral("by_dispatch_ex"), QStringLiteral("by_dispatch_is")};
// The four dispatch marks of a line: dispatch_ds, _wk, _ex and _is.
const char *const SsDispatchSuffixes[4] = {"ds", "wk", "ex", "is"};

} // namespace

// Works on a copy of the caller's configuration and overwrites only the fields that describe the
// line set. Title, editor flag, rights and menu names pass through as given, but a gridName set
// beforehand is replaced.
SsBillConfig OrderLinesConfig(SsBillConfig c)
{
    c.linesView = QStringLiteral("v_ss_servicedetail");
    c.linesKey = QStringLiteral("servicedetailid");
    c.linesParentKey = QStringLiteral("serviceid");
    c.gridName = QStringLiteral("业务开单明细1");
    c.quote = false;
    return c;
}

// Give a form's own menu names before this call: names assigned to the result would bring back the
// two items it leaves out.
SsBillConfig QuoteLinesConfig(SsBillConfig c)
{
    c.linesView = QStringLiteral("v_ss_quotedetail");
    c.linesKey = QStringLiteral("quotedetailid");
    c.linesParentKey = QStringLiteral("quoteid");
    c.gridName = QStringLiteral("业务开单明细2");
    c.quote = true;
    // Quotes have no deliverer and installer.
    c.menuNames.clearExpresser.clear();
    c.menuNames.clearInstaller.clear();
    return c;
}

// Static because the constructor calls it to build the argument of the base class, at a time when
// config_ and the other members do not exist yet.
BillFormConfig SsBillForm::LayerConfig(const SsBillConfig &c)
{
    BillFormConfig b;
    b.title = c.title;
    b.linesView = c.linesView;
    b.linesKey = c.linesKey;
    b.linesParentKey = c.linesParentKey;
    b.gridName = c.gridName;
    // These are the fields LineCalcFields writes without checking that they exist, so a name
    // dropped here must be dropped there too.
    b.calculatedTextFields = SsLineCalcTextFields;
    b.calculatedNumberFields = {QStringLiteral("by_calcarea")};
    const SsLineMenuNames &n = c.menuNames;
    // Each clearing item gets its object name, caption, question and then a pair of columns, the
    // shown name and the id behind it. Both columns must belong to the same party, or the line
    // would show one and store another.
    b.lineMenu = {
        BillLineMenuItem::clearField(n.clearDesigner, QStringLiteral("删除设计员"), QStringLiteral("是否确定删除设计员？"),
                                     QStringLiteral("by_design"), QStringLiteral("designid")),
        BillLineMenuItem::clearField(n.clearExpresser, QStringLiteral("删除送货员"), QStringLiteral("是否确定删除送货员？"),
                                     QStringLiteral("by_expresser"), QStringLiteral("expresserid")),
        BillLineMenuItem::clearField(n.clearInstaller, QStringLiteral("删除安装员"), QStringLiteral("是否确定删除安装员？"),
                                     QStringLiteral("by_installer"), QStringLiteral("installerid")),
        BillLineMenuItem::clearField(n.clearProvider, QStringLiteral("删除外协厂商"), QStringLiteral("是否确定删除外协厂商？"),
                                     QStringLiteral("by_provider"), QStringLiteral("providerid")),
        BillLineMenuItem::separator(),
        BillLineMenuItem::deleteAll(n.deleteAll),
        BillLineMenuItem::separator(),
        BillLineMenuItem::gridConfig(n.gridConfig),
    };
    b.deleteLineQuestion = QStringLiteral("是否确定删除数据？");
    return b;
}

SsBillForm::SsBillForm(const SsBillConfig &config, QWidget *parent) : BillForm(LayerConfig(config), parent), config_(config)
{
    const SsLineMenuNames &n = config_.menuNames;
    // The items are found by the same object names that LayerConfig handed to the layer, so both
    // places must read them from the same menuNames.
    ClearDesignerItem = lineMenuItem(n.clearDesigner);
    ClearExpresserItem = lineMenuItem(n.clearExpresser);
    ClearInstallerItem = lineMenuItem(n.clearInstaller);
    ClearProviderItem = lineMenuItem(n.clearProvider);
    DeleteAllItem = lineMenuItem(n.deleteAll);
    GridConfigItem = lineMenuItem(n.gridConfig);
    buildHeader();
    buildLinesAndMoney();
    setupLookups();
    setupEnterRoute();
    setupMoneyEdits();
    // Comes last and in this constructor: while the base class is being constructed, a virtual
    // call does not reach this class's AdjustLineColumns. An override in a class derived from this
    // one would still not be reached from here.
    LoadLineColumns();
}

SsBillForm::~SsBillForm()
{
    // The edits outlive this destructor body. Without the removal, an event sent to one of them
    // during teardown would still be passed to a form whose own members are already gone.
    for (QLineEdit *e : {Edit11, Edit3, Edit4})
        e->removeEventFilter(this);
}

void SsBillForm::buildHeader()
{
    AddTimedTitleStrip(BillDateTime, Edit1, EditOP);

    BoxServicetype = NewLookupBox(QStringLiteral("BoxServicetype"));
    Edit7 = NamedLineEdit("Edit7", 50);
    Edit8 = NamedLineEdit("Edit8", 100);
    Edit11 = NamedLineEdit("Edit11", 100);
    BoxChargetype = NewLookupBox(QStringLiteral("BoxChargetype"));
    Edit3 = NamedLineEdit("Edit3", 100);
    MaskEdit1 = new BlankableDateEdit;
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new BlankableDateEdit;
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    Edit4 = NamedLineEdit("Edit4", 100);
    BoxSource = NewLookupBox(QStringLiteral("BoxSource"));
    BoxPriority = NewLookupBox(QStringLiteral("BoxPriority"));
    Edit2 = NamedLineEdit("Edit2", 100);
    for (QLineEdit *e : {Edit11, Edit3, Edit4})
        e->setToolTip(QStringLiteral("双击选择地址"));
    CheckBox1 = new QCheckBox(QStringLiteral("设计样图"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("加工制作"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(QStringLiteral("送货安装"));
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));

    addField(QStringLiteral("业务类别："), BoxServicetype, FieldAt(Area::Header, 1, 1));
    addField(QStringLiteral("联系人："), Edit7, FieldAt(Area::Header, 1, 3));
    addField(QStringLiteral("联系电话："), Edit8, FieldAt(Area::Header, 1, 4));
    addField(QStringLiteral("联系地址："), Edit11, FieldAt(Area::Header, 2, 1, 2));
    addField(QStringLiteral("结算方式："), BoxChargetype, FieldAt(Area::Header, 2, 4));
    addField(QStringLiteral("送货地址："), Edit3, FieldAt(Area::Header, 3, 1, 2));
    addField(QStringLiteral("预计送货："), MaskEdit1, FieldAt(Area::Header, 3, 3));
    addField(QStringLiteral("预计安装："), MaskEdit2, FieldAt(Area::Header, 3, 4));
    addField(QStringLiteral("安装地址："), Edit4, FieldAt(Area::Header, 4, 1, 2));
    addField(QStringLiteral("单据来源："), BoxSource, FieldAt(Area::Header, 4, 3));
    addField(QStringLiteral("优先级："), BoxPriority, FieldAt(Area::Header, 4, 4));
    addField(QStringLiteral("备注："), Edit2, FieldAt(Area::Header, 5, 3, 2));
    // 客户名称 with "..." (选择客户), 客户总欠款, 业务部门, 业务员 and the customer's contact fields:
    // the partner header of a customer (a name never taken offers the quick add).
    PartnerHeaderConfig customer(PartnerKind::Customer);
    // These are the four cells the fields above leave free: row 1 column 2, row 2 column 3, and
    // row 5 columns 1 and 2. Moving a field above means checking these too.
    customer.place(FieldAt(Area::Header, 1, 2), FieldAt(Area::Header, 2, 3), FieldAt(Area::Header, 5, 1), FieldAt(Area::Header, 5, 2));
    // The three contact edits must already be created here, because the partner header receives
    // the pointers themselves.
    customer.linkman = Edit7;
    customer.phone = Edit8;
    customer.address = Edit11;
    Partner = new PartnerHeader(this, customer, &CustomerId, &DepartmentId, &SalesmanId);
    // Fills the five widget pointers, which have no value before this call. setupLookups later
    // passes BoxCustomer and BoxDepartment on, so it has to run after buildHeader.
    Partner->fields(BoxCustomer, SpBCustomer1, Edit6, BoxDepartment, BoxSalesman);
    // The three ticks share one cell and are told apart by their offset: 0, 75 and 150. Only the
    // one at offset 0 carries the caption, the others get an empty one.
    int offset = 0;
    for (QCheckBox *tick : {CheckBox1, CheckBox2, CheckBox3}) {
        BillFormFrame::Placement at = FieldAt(Area::Header, 6, 1);
        at.offset = offset;
        at.sizing = BillFormFrame::Sizing::Own;
        addField(offset == 0 ? QStringLiteral("业务要求：") : QString(), tick, at);
        offset += 75;
    }

    // One filter serves all three addresses: a double click is handled for each, leaving the field
    // only for Edit11.
    for (QLineEdit *e : {Edit11, Edit3, Edit4})
        e->installEventFilter(this);
}

void SsBillForm::buildLinesAndMoney()
{
    std::tie(SpBtAdd, SpBtDelete) = AddProductLineTools([this] { SpBtAddClick(); },
                                                        [this](const QString &field) { DBGridEh2EditButtonClick(field); },
                                                        BillLineCalcHint());
    // An alias of the layer's label, not a second widget.
    Label16 = LineHint;
    SpeedButton1 = addLineButton(QStringLiteral("SpeedButton1"), QStringLiteral("历史业务"));
    SpeedButton2 = addLineButton(QStringLiteral("SpeedButton2"), QStringLiteral("图文自动匹配项目"));
    connect(SpeedButton2, &QToolButton::clicked, this, &SsBillForm::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Application::RunReported([this] { SpeedButton1Click(); }); });

    // Only the default. LinePosting reads the member at each post, so a replacement set after
    // construction counts from the next posted line.
    ItemCost = &SsBillForm::ServerItemCost;
    connect(DBGridEh2, &BillLineGrid::lineDoubleClicked, this, &SsBillForm::DBGridEh2DblClick);

    // Read-only like Edit15 below: ShowTotals writes the sum of the lines here.
    Edit12 = NamedLineEdit("Edit12", 0, true);
    Edit13 = NamedLineEdit("Edit13");
    Edit10 = NamedLineEdit("Edit10");
    Edit14 = NamedLineEdit("Edit14");
    // 实际金额 follows the fees and the discount: shown, never typed into (a figure typed there
    // would be replaced by the next recompute).
    Edit15 = NamedLineEdit("Edit15", 0, true);
    Edit18 = NamedLineEdit("Edit18");
    Edit16 = NamedLineEdit("Edit16");
    Edit17 = NamedLineEdit("Edit17");
    addField(QStringLiteral("项目金额："), Edit12, FieldAt(Area::Money, 1, 1));
    addField(QStringLiteral("送货费用："), Edit13, FieldAt(Area::Money, 1, 2));
    addField(QStringLiteral("安装费用："), Edit10, FieldAt(Area::Money, 1, 3));
    addField(QStringLiteral("优惠金额："), Edit14, FieldAt(Area::Money, 1, 4));
    addField(QStringLiteral("实际金额："), Edit15, FieldAt(Area::Money, 2, 1));
    addField(QStringLiteral("预收金额："), Edit18, FieldAt(Area::Money, 2, 2));
    addField(QStringLiteral("应交税额："), Edit16, FieldAt(Area::Money, 2, 3));
    addField(QStringLiteral("额外成本："), Edit17, FieldAt(Area::Money, 2, 4));
    // The start values are set before setupMoneyEdits connects textChanged, so they cause no
    // recompute while the form is still being built.
    for (QLineEdit *e : {Edit12, Edit13, Edit10, Edit14, Edit15, Edit18, Edit16, Edit17})
        e->setText(QStringLiteral("0"));
}

void SsBillForm::addOneColumnLookup(QComboBox *box, int *id, const QString &table, const QString &key,
                                    const QString &missing, QWidget *next)
{
    addLookup(InUseLookup(box, id, table, key, missing, next));
}

// The last argument of each lookup is the field that follows the box. It joins the separate pieces
// laid by setupEnterRoute: BoxServicetype leads to BoxCustomer, BoxChargetype to Edit3, and
// BoxSource over BoxPriority to BoxDepartment.
void SsBillForm::setupLookups()
{
    addOneColumnLookup(BoxServicetype, &ServiceTypeId, QStringLiteral("aa_servicetype"), QStringLiteral("servicetypeid"),
                       QStringLiteral("该业务类别不存在，请重新选择！"), BoxCustomer);
    addOneColumnLookup(BoxChargetype, &ChargeTypeId, QStringLiteral("aa_chargetype"), QStringLiteral("chargetypeid"),
                       QStringLiteral("该结算方式不存在，请重新选择！"), Edit3);
    addOneColumnLookup(BoxSource, &SourceId, QStringLiteral("aa_source"), QStringLiteral("sourceid"),
                       QStringLiteral("该来源不存在，请重新选择！"), BoxPriority);
    addOneColumnLookup(BoxPriority, &PriorityId, QStringLiteral("aa_priority"), QStringLiteral("priorityid"),
                       QStringLiteral("该优先级不存在，请重新选择！"), BoxDepartment);
    Partner->addLookups(BoxChargetype, Edit2);
}

// The route is laid in pieces that end at a lookup box, since the step onward from such a box is
// given with its lookup in setupLookups. A field moved in the header may need a change in both
// methods.
void SsBillForm::setupEnterRoute()
{
    Chain->follow({BillDateTime, Edit1, EditOP, BoxServicetype});
    Chain->follow({Edit7, Edit8, Edit11, Edit6, BoxChargetype});
    Chain->follow({Edit3, MaskEdit1, MaskEdit2, Edit4, BoxSource});
}

// Offers the contact address as delivery and installation address, each decided on its own: with
// Edit3 empty and Edit4 filled, only Edit3 is set. An address already there is kept, so a later
// change of Edit11 does not carry over to fields filled earlier.
void SsBillForm::Edit11Exit()
{
    const QString address = Edit11->text();
    if (address.isEmpty())
        return;
    if (Edit3->text().isEmpty())
        Edit3->setText(address);
    if (Edit4->text().isEmpty())
        Edit4->setText(address);
}

void SsBillForm::SpBtAddClick()
{
    AddLinesFromProducts(*this);
}

void SsBillForm::SpeedButton1Click()
{
    AddLinesFromHistory(*this);
}

void SsBillForm::DBGridEh2EditButtonClick(const QString &field)
{
    LineColumnButton(*this, field);
}

void SsBillForm::ShowTotals()
{
    Edit12->setText(BillMoney::generalText(TotalAmt));
    RecalcFactAmt();
}

// Takes the layer's total rather than parsing Edit12, so the formatting of the shown text never
// enters the calculation.
std::optional<xh::Money> SsBillForm::ItemsAmount() const
{
    return xh::Money::fromDouble(TotalAmt);
}

// Mind the argument order: Edit10 (安装费用) comes before Edit13 (送货费用), the reverse of the panel. All
// four arguments have the same type, so the compiler would not notice the discount changing places
// with a fee.
std::optional<xh::Money> SsBillForm::PayableAmount() const
{
    return BillMoney::payable(ItemsAmount(), FigureValue(Edit10), FigureValue(Edit13), FigureValue(Edit14));
}

void SsBillForm::RecalcFactAmt()
{
    // Only from the figures taken: while a fee or the discount holds a text its box refuses,
    // 实际金额 shows nothing rather than a figure nobody typed.
    ShowFollowedFigure(Edit15, PayableAmount());
}

void SsBillForm::setupMoneyEdits()
{
    // Only the three figures PayableAmount reads are connected. Edit18, Edit16 and Edit17 do not
    // enter it, so a change there needs no recompute.
    for (QLineEdit *e : {Edit13, Edit10, Edit14})
        connect(e, &QLineEdit::textChanged, this, [this, e] { MoneyEditChanged(e); });
    // Every typed amount is checked on leaving and at the save (the editors' 安装费用 and 额外成本 too).
    for (QLineEdit *e : {Edit13, Edit10, Edit14, Edit18, Edit16, Edit17})
        addMoneyBox(e);
    Chain->follow({Edit12, Edit13, Edit10, Edit14, Edit15, Edit18, Edit16});
    // The button is asked for when the link is followed, not now: a form of the family creates its
    // buttons only after this constructor has finished.
    const auto save = [this]() -> QWidget * { return saveButton(); };
    // A quote goes from Edit16 straight to the save button, an order by way of Edit17. The link
    // from Edit17 below is made for both kinds.
    if (config_.quote)
        Chain->link(Edit16, save);
    else
        Chain->link(Edit16, Edit17);
    Chain->link(Edit17, save);
}

void SsBillForm::MoneyEditChanged(QLineEdit *edit)
{
    // While an editor fills its boxes, a change of Edit13 or Edit14 must not replace the stored
    // amount with one worked out from half-filled fields. Edit10 is not held back, so code that
    // loads a bill has to set Edit15 after Edit10 for the stored figure to stay.
    if (config_.editor && !BillLoaded && (edit == Edit13 || edit == Edit14))
        return;
    RecalcFactAmt();
}

// --- Lines ----------------------------------------------------------------------------

void SsBillForm::LinePosting(xh::data::ClientDataSet &lines)
{
    // The settings are asked for at each post, not kept from the opening of the form. With the
    // default ItemCost the rule may read from the server, so a post can take as long as a call.
    BillMoney::postLine(lines, MoneySettings::current(), ItemCost);
}

void SsBillForm::LineCalcFields(xh::data::ClientDataSet &ds)
{
    // Runs for every line as the set opens: the fields are looked up once for each layout of
    // the set, not by name for each line.
    if (calcFields_.version != ds.fieldsVersion()) {
        // The numbers are remembered under the set's layout version; a changed layout brings a new
        // version and one new round of lookups. The version kept starts at 0, meaning that nothing
        // has been looked up.
        calcFields_.version = ds.fieldsVersion();
        calcFields_.myprocess = ds.fieldIndex(QStringLiteral("myprocess"));
        calcFields_.byMyprocess = ds.fieldIndex(QStringLiteral("by_myprocess"));
        // Each suffix gives a source and a calculated field: "ds" becomes dispatch_ds and
        // by_dispatch_ds. Both arrays follow the order of SsDispatchSuffixes, so the same index
        // always means the same mark.
        for (int i = 0; i < 4; ++i) {
            const QString flag = QStringLiteral("dispatch_") + QLatin1String(SsDispatchSuffixes[i]);
            calcFields_.dispatch[i] = ds.fieldIndex(flag);
            calcFields_.byDispatch[i] = ds.fieldIndex(QStringLiteral("by_") + flag);
        }
        calcFields_.calctype = ds.fieldIndex(QStringLiteral("calctype"));
        calcFields_.byCalctype = ds.fieldIndex(QStringLiteral("by_calctype"));
    }
    const LineCalcFieldNumbers &f = calcFields_;
    // A column the set lacks counts as false, so its mark is still written, as for a line without
    // the flag.
    const auto flag = [&ds](int field) { return field >= 0 && ds.asBoolean(field); };
    ds.setValue(f.byMyprocess, BillMoney::mark(flag(f.myprocess)));
    for (int i = 0; i < 4; ++i)
        ds.setValue(f.byDispatch[i], BillMoney::mark(flag(f.dispatch[i])));
    // An empty calculation type is 0.
    if (f.calctype >= 0)
        ds.setValue(f.byCalctype, BillMoney::calcTypeCaption(int(ds.asInteger(f.calctype))));
}

// Keeps three outcomes apart for the posting rule: failed when there is no connection or the read
// went wrong, none when the product has no row, and otherwise the price. Merging the first two
// would make a broken connection look like a missing product.
ItemCostRead SsBillForm::ServerItemCost(qint64 goodsId)
{
    // Checked first so that posting a line without a connection ends here quietly instead of
    // starting a read.
    if (!ShareDM1 || !ShareDM1->hasProxy())
        return ItemCostRead::failed();
    // A failed read is silent: the line keeps its cost price.
    std::optional<FetchFailure> failure;
    const std::optional<xh::DataSet> rows = FetchDataSet(0, QStringLiteral("aa_goods"), QStringLiteral("itemcostprice"),
                                                         QStringLiteral("goodsid desc"), 1,
                                                         QStringLiteral("goodsid=") + QString::number(goodsId), &failure);
    if (!rows)
        return ItemCostRead::failed();
    if (rows->rowCount() == 0)
        return ItemCostRead::none();
    return ItemCostRead::of(rows->value(0, QStringLiteral("itemcostprice")).toDouble());
}

// This right works in reverse: holding it takes something away. An operator who has it is
// restricted, one without it is not, and an administrator is never restricted even when he holds
// it.
bool SsBillForm::restrictedOutPrice() const
{
    // 查看外协价格 restricted: the outsourcing price is not shown (it is still kept).
    return HasRight(rights::restriction("查看外协价格").text()) && !IsAdministrator();
}

void SsBillForm::AdjustLineColumns(QList<LineColumn> &columns)
{
    // The figures typed into a line as the server's order and quote lines take them.
    BillMoney::ReadSizedLineColumns(columns, true);
    // An item the shop makes itself has no outsourcing price: its 外协单价 takes no typing (the
    // posting keeps it 0), where a figure typed would be replaced in silence.
    for (LineColumn &c : columns)
        if (c.field.compare(QLatin1String("outprice"), Qt::CaseInsensitive) == 0)
            c.editableWhen([](const xh::data::ClientDataSet &lines, int row) {
                // Evaluated for the row asked about, so the cell follows the line's present state:
                // myprocess true refuses typing, false allows it. A set without the field leaves
                // the column editable.
                const int f = lines.fieldIndex(QStringLiteral("myprocess"));
                return f < 0 || !lines.valueAt(row, f).toBool();
            });
    // Decided when the columns are adjusted, so a change of rights shows only after they are
    // adjusted again.
    if (!restrictedOutPrice())
        return;
    for (LineColumn &c : columns)
        if (c.field.compare(QLatin1String("outprice"), Qt::CaseInsensitive) == 0)
            c.blanked();
}

// Switches a line's mark on a double click in one of five calculated columns. Those columns are
// only captions, so the stored field behind them is changed and the post brings the mark up to
// date. Double clicks in other columns do nothing.
void SsBillForm::DBGridEh2DblClick(const QString &field, int row)
{
    xh::data::ClientDataSet *ds = ClientDataSet2;
    if (!ds->isActive() || ds->isEmpty())
        return;
    const QString f = field.toLower();
    const bool toggleInHouse = f == QLatin1String("by_myprocess");
    const bool toggleFlag = f == QLatin1String("by_dispatch_ds") || f == QLatin1String("by_dispatch_wk")
                            || f == QLatin1String("by_dispatch_ex") || f == QLatin1String("by_dispatch_is");
    if (!toggleInHouse && !toggleFlag)
        return;
    // A line still being typed into is posted first. If that post is refused, the switch is
    // dropped and the operator stays on his unfinished line.
    if (!DBGridEh2->postLine())
        return;
    // The position is checked after the post above, against the set as it is now. A row outside 0
    // to recordCount() - 1 causes no move, and the current line is the one switched.
    if (row >= 0 && row < ds->recordCount() && row != ds->currentRow() && !ds->moveTo(row))
        return;
    if (!ds->edit())
        return;
    if (toggleFlag) {
        // Cuts off the leading "by_": by_dispatch_ds becomes dispatch_ds, the stored flag.
        const QString flag = f.mid(3);
        ds->setValue(flag, !ds->asBoolean(flag));
    } else {
        // The state before the switch. True means the line is about to become outsourced and needs
        // a price; false means it returns in-house and keeps the 0 set below.
        const bool inHouse = ds->asBoolean(QStringLiteral("myprocess"));
        QVariant outPrice = 0.0;
        if (inHouse && restrictedOutPrice()) {
            // Becoming outsourced for an operator who may not see outsourcing prices: the
            // server reads the product's 外协单价 to him as nothing, so the line leaves it
            // unknown and the save stores the real one (the grid shows him nothing either way).
            outPrice = QVariant();
        } else if (inHouse) {
            // Becoming outsourced: the product's 外协单价. A failed read gives 0.
            std::optional<FetchFailure> failure;
            const std::optional<xh::DataSet> rows =
                FetchDataSet(0, QStringLiteral("aa_goods"), QStringLiteral("outprice"), QStringLiteral("goodsid asc"), 1,
                             QStringLiteral("goodsid=") + QString::number(ds->asInteger(QStringLiteral("goodsid"))), &failure);
            // With a product price of 12.5, an in-house line becomes outsourced at 12.5. Switching
            // back stores 0, and switching once more reads the product again, so a price typed in
            // between is not restored.
            if (rows && rows->rowCount() > 0)
                outPrice = rows->value(0, QStringLiteral("outprice")).toDouble();
        }
        // Price and flag change within one edit, so the posting rule sees them together and never
        // works out a cost from a new flag with an old price.
        ds->setValue(QStringLiteral("outprice"), outPrice);
        ds->setValue(QStringLiteral("myprocess"), !inHouse);
    }
    // A refused post is undone as a whole, which also keeps the set from staying in edit state.
    if (!ds->post())
        ds->cancel();
}

bool SsBillForm::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field is only observed: the event still goes on to the base class below, so the
    // edit and the layer handle it as usual.
    if (LeavesField(event)) {
        if (watched == Edit11)
            Edit11Exit();
    } else if (event->type() == QEvent::MouseButtonDblClick && (watched == Edit11 || watched == Edit3 || watched == Edit4)) {
        // The cast is sound because watched has just been compared with the three line edits.
        // Returning true ends the event here, so the edit does not also treat the double click as
        // selecting a word.
        PickAddress(static_cast<QLineEdit *>(watched), CustomerId);
        return true;
    }
    return BillForm::eventFilter(watched, event);
}

} // namespace xh::client
