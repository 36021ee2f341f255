#include "client/stock/St_adjust.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/FigureBoxes.h"
#include "client/foundation/helpers/Rounding.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/SqlValues.h"
#include "client/frames/bill/BillLookups.h"
#include "client/frames/bill/PlainBills.h"
#include "client/frames/records/EnterChain.h"
#include "client/pickers/Aa_goods_select1.h"

#include "platform/dataset/ClientDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <utility>

namespace xh::client {

namespace {

double stAdjustNumber(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

AdjustLinePrices stAdjustPricesOf(const xh::data::ClientDataSet &lines)
{
    return {stAdjustNumber(lines.value(QStringLiteral("oldprice"))), stAdjustNumber(lines.value(QStringLiteral("disc"))),
            stAdjustNumber(lines.value(QStringLiteral("newprice")))};
}

} // namespace

BillFormConfig TForm_ST_Adjust::Config()
{
    return PlainBillConfig(QStringLiteral("调价开单"), Kind(), QStringLiteral("N4"));
}

TForm_ST_Adjust::TForm_ST_Adjust(QWidget *parent) : TForm_ST_Adjust(OpenMode::New, parent) {}

TForm_ST_Adjust::TForm_ST_Adjust(OpenMode mode, QWidget *parent) : StockBillForm(Config(), Kind(), parent)
{
    setObjectName(QStringLiteral("Form_ST_Adjust"));
    Edit8 = new QLineEdit;
    Edit8->setObjectName(QStringLiteral("Edit8"));
    addField(QStringLiteral("调价比率："), Edit8, FieldAt(Area::Header, 1, 1));
    // A ratio as the lines keep it; emptied, it holds 1 again once left.
    MakeFigureBox(Edit8, QStringLiteral("调价比率"), StAdjustRatioRule(), QStringLiteral("1"));
    placeCommonFields(2);
    connect(Edit8, &QLineEdit::textChanged, this, &TForm_ST_Adjust::Edit8Change);
    // Left with a ratio it takes, the box's ratio is the one the lines keep from then on.
    ratioLeft_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
        if (old == Edit8)
            keepTypedRatio();
    });

    using M = ColumnEditMode;
    DBGridEh2->setLineColumns(ProductLineColumns()
                              << LineColumn(QStringLiteral("accqty"), QStringLiteral("帐面数量"), 80, M::ReadOnlyGrey)
                              << LineColumn(QStringLiteral("oldprice"), QStringLiteral("调前单价"), 80, M::ReadOnlyGrey).shownWith(AmountPlacesShown())
                              << LineColumn(QStringLiteral("disc"), QStringLiteral("调价比率"), 65).reading(StAdjustRatioRule())
                              // The new cost price, a price stock enters at (stock_kinds.cpp, the books).
                              << LineColumn(QStringLiteral("newprice"), QStringLiteral("调后单价"), 80).reading(StockPriceRule())
                              << LineColumn(QStringLiteral("plamt"), QStringLiteral("盈亏金额"), 80, M::ReadOnlyGrey).shownWith(AmountPlacesShown())
                              << LineColumn(QStringLiteral("remark"), QStringLiteral("备注"), 200));
    // The price rule compares a line with its values when it was made or its edit began.
    auto &ev = ClientDataSet2->events;
    ev.afterInsert = [this](xh::data::ClientDataSet &) { remembered_ = {}; };
    ev.beforeEdit = [this](xh::data::ClientDataSet &ds) { rememberLine(ds); };

    addLookup(DepartmentLookup(BoxDepartment, &DepartmentId, BoxSalesman));
    addLookup(SalesmanLookup(BoxSalesman, &SalesmanId, &DepartmentId, BoxDepartment, Edit2));
    Chain->follow({DateTimePicker1, Edit1, EditOP, Edit8, BoxDepartment});
    becomeEditor(mode, QStringLiteral("调价单"), Kind().entry, FailureFocus());
    if (IsEditor())
        setObjectName(QStringLiteral("Form_ST_Adjust_Edit1"));
}

TForm_ST_Adjust::~TForm_ST_Adjust()
{
    // A window closing as it is destroyed takes the focus from the ratio box: its leave rule
    // must not reach the lines of a half-destroyed form.
    disconnect(Edit8, nullptr, this, nullptr);
    disconnect(ratioLeft_);
    ClientDataSet2->events.afterInsert = {};
    ClientDataSet2->events.beforeEdit = {};
}

void TForm_ST_Adjust::rememberLine(xh::data::ClientDataSet &lines)
{
    remembered_ = stAdjustPricesOf(lines);
}

StAdjustFields TForm_ST_Adjust::Fields() const
{
    StAdjustFields f;
    FillCommonFields(f);
    f.ratioText = Edit8->text();
    return f;
}

BillHeaderLists TForm_ST_Adjust::NewLists() const
{
    return StAdjustNewLists(Fields(), signIn().CurrentOperatorId);
}

BillHeaderLists TForm_ST_Adjust::ChangedSet(const QVariantHash &loaded) const
{
    return StAdjustChangedSet(Fields(), loaded);
}

void TForm_ST_Adjust::ResetKindFields()
{
    // The lines of the bill before are about to go: nothing to re-price.
    showingStored_ = true;
    Edit8->setText(QStringLiteral("1"));
    showingStored_ = false;
    keptRatio_ = 1.0;
    repriced_ = false;
}

void TForm_ST_Adjust::ShowStoredKindFields(const QVariantHash &row)
{
    // The lines are shown as they were stored: the bill's ratio is not laid over them.
    showingStored_ = true;
    const QVariant disc = row.value(QStringLiteral("disc"));
    Edit8->setText(disc.isNull() ? QString() : FloatToText(disc.toDouble()));
    showingStored_ = false;
    const TypedFigure ratio = FigureIn(Edit8);
    keptRatio_ = ratio.taken() ? ratio.value.toDouble() : 1.0;
    repriced_ = false;
}

QWidget *TForm_ST_Adjust::FailureFocus() const
{
    return Edit8;
}

void TForm_ST_Adjust::LinePosting(xh::data::ClientDataSet &lines)
{
    const AdjustLineResult r =
        AdjustLineRule(remembered_, stAdjustPricesOf(lines), stAdjustNumber(lines.value(QStringLiteral("accqty"))));
    lines.setValue(QStringLiteral("newprice"), r.prices.newPrice);
    lines.setValue(QStringLiteral("disc"), r.prices.disc);
    lines.setValue(QStringLiteral("plamt"), r.plamt);
}

void TForm_ST_Adjust::ApplyRatio(double ratio)
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    if (!lines.isActive() || lines.isEmpty() || !DBGridEh2->postLine())
        return;
    const int current = lines.currentRow();
    const bool painted = DBGridEh2->updatesEnabled();
    DBGridEh2->setUpdatesEnabled(false);
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.moveTo(r);
        lines.edit();
        lines.setValue(QStringLiteral("disc"), ratio);
        lines.post();
    }
    DBGridEh2->setUpdatesEnabled(painted);
    lines.moveTo(current);
}

void TForm_ST_Adjust::Edit8Change()
{
    if (showingStored_)
        return;
    // Each ratio the box takes re-prices the lines as it is typed. A text that is none (on the
    // way, or wrong: "95%", "-5", five places, emptied) puts the lines back at the ratio the box
    // held before it was typed into, so that no line keeps a ratio the box does not hold; leaving
    // the box or the save refuses the text, and an emptied box holds 1 once left.
    const TypedFigure ratio = FigureIn(Edit8);
    if (ratio.taken()) {
        ApplyRatio(ratio.value.toDouble());
        repriced_ = true;
        // Set by the form, or on leaving the box (its 1), not typed: the ratio kept from now on.
        if (!Edit8->isModified())
            keepTypedRatio();
    } else if (repriced_) {
        ApplyRatio(keptRatio_);
        repriced_ = false;
    }
}

void TForm_ST_Adjust::keepTypedRatio()
{
    const TypedFigure ratio = FigureIn(Edit8);
    if (!ratio.taken())
        return;
    keptRatio_ = ratio.value.toDouble();
    repriced_ = false;
}

bool TForm_ST_Adjust::AddBasketRow(const QVariantMap &row)
{
    xh::data::ClientDataSet &lines = *ClientDataSet2;
    const double stock = row.value(QStringLiteral("stock")).toDouble();
    if (stock <= 0)
        return true;
    if (const int at = lineOfProduct(row.value(QStringLiteral("goodsid")).toLongLong()); at >= 0) {
        lines.moveTo(at);
        lines.edit();
        lines.setValue(QStringLiteral("accqty"), stock);
        return lines.post();
    }
    // New lines at the box's ratio, at 1 while it is empty; none while it holds a text that is
    // no ratio (新增 refuses it there first).
    const TypedFigure typed = FigureIn(Edit8);
    if (!typed.fine())
        return false;
    const double ratio = typed.taken() ? typed.value.toDouble() : 1.0;
    return AppendPostedLine([&](xh::data::ClientDataSet &l) {
        CopyBasketProduct(l, row);
        for (const auto &[field, from] : {std::pair{"accqty", "stock"}, std::pair{"oldprice", "price"}, std::pair{"remark", "remark"}})
            l.setValue(QString::fromLatin1(field), row.value(QString::fromLatin1(from)));
        l.setValue(QStringLiteral("disc"), ratio);
    });
}

void TForm_ST_Adjust::AddLines()
{
    if (!FigureBoxHoldsFigure(Edit8))
        return;
    TForm_AA_Goods_Select1 picker(this);
    picker.PriceCaption = QStringLiteral("成本单价");
    picker.ChooseWarehouse = 0;
    if (!picker.ExecModal())
        return;
    LineAppendScope scope(this);
    for (const QVariantMap &row : picker.BasketRows())
        AddBasketRow(row);
}

} // namespace xh::client
