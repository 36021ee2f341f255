/*
 * Offers the outsourcers kept for one product and hands back one of them with his price. GoodsId
 * goes into both the first condition and each keyword search, so it must be set before showing.
 * The button passes through TakeChoice first, a double click does not; both end in takeSelected,
 * which fills the results and accepts.
 */
#include "client/pickers/Aa_provider_select3.h"

#include "client/pickers/ProviderCalls.h"

#include "client/foundation/helpers/Rights.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace xh::client {

ListFrameConfig ProviderSelect3Config()
{
    // 单价 right-aligned: it sorts as a number.
    return OutsourcerPickerConfig({QStringLiteral("v_aa_goodsproviderpricelist"), QStringLiteral("providerid"),
                                   QStringLiteral("by_providerno"), QStringLiteral("by_providername"),
                                   {2, QStringLiteral("单价"), QStringLiteral("单价"), 120, QStringLiteral("price"), 1}});
}

TForm_AA_Provider_Select3::TForm_AA_Provider_Select3(QWidget *parent)
    : OutsourcerPicker(ProviderSelect3Config(), "Form_AA_Provider_Select3", QStringLiteral("双击选择外协厂商"), parent)
{
    // Prices hidden from this operator are not fetched at all: a 0 stands in their place.
    ShowPrices = !OutsourcerPricesHidden();
    ListFieldList = ProviderPriceFields(ShowPrices);
    connect(ToolButton1, &QToolButton::clicked, this, &TForm_AA_Provider_Select3::ToolButton1Click);
}

QString TForm_AA_Provider_Select3::ShowCondition() const
{
    return ProviderPriceCondition(GoodsId);
}

std::optional<QString> TForm_AA_Provider_Select3::QueryCondition() const
{
    return ProviderPriceSearchCondition(GoodsId, Edit3->text());
}

void TForm_AA_Provider_Select3::ToolButton1Click()
{
    // A false answer means there is no choice to take yet, so the window stays open.
    if (TakeChoice(QStringLiteral("by_providername"), QStringLiteral("该外协厂商不存在，请重新选择！")))
        takeSelected();
}

// Fills the three results before accept(), since the caller reads them once the modal run is over.
// Without a selected row it closes unaccepted and leaves them as they were.
void TForm_AA_Provider_Select3::takeSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        CloseWindow();
        return;
    }
    SelectedName = fieldText(row, QStringLiteral("by_providername"));
    SelectedPrice = ShowPrices ? fieldValue(row, QStringLiteral("price")).toDouble() : 0.0;
    SelectedId = int(keyAt(row));
    accept();
}

void TForm_AA_Provider_Select3::ListView1DblClick()
{
    takeSelected();
}

} // namespace xh::client
