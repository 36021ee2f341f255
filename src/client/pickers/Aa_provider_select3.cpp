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
    ListFrameConfig c;
    c.caption = QStringLiteral("选择外协厂商");
    c.minimumSize = QSize(480, 500);
    c.dialog = true;
    c.view = QStringLiteral("v_aa_goodsproviderpricelist");
    c.keyField = QStringLiteral("providerid");
    c.codeField = QStringLiteral("by_providerno");
    c.orderBy = QStringLiteral("by_providerno asc");
    c.paged = false;
    c.checkable = false;
    c.busyHint = false;
    // 单价 right-aligned: it sorts as a number.
    c.fixedColumns = {{0, QStringLiteral("编号"), QStringLiteral("编号"), 120, QStringLiteral("by_providerno"), 0},
                      {1, QStringLiteral("外协厂商"), QStringLiteral("外协厂商"), 200, QStringLiteral("by_providername"), 0},
                      {2, QStringLiteral("单价"), QStringLiteral("单价"), 120, QStringLiteral("price"), 1}};
    c.sortStyle = ListSortStyle::AscendingFirst;
    c.searchLabel = QStringLiteral("关键词：");
    c.searchFields = {{QString(), {}}}; // one keyword box; its condition is the picker's own
    c.rememberQueryField = false;
    return c;
}

TForm_AA_Provider_Select3::TForm_AA_Provider_Select3(QWidget *parent) : ListFrame(ProviderSelect3Config(), parent)
{
    setObjectName(QStringLiteral("Form_AA_Provider_Select3"));
    Label1 = Named(Label7, "Label1");
    Edit3 = Named(Edit1, "Edit3");
    ToolButton1 = AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("确定"));
    ToolButton4 = Named(SpBtClose, "ToolButton4");
    ToolButton4->setText(QStringLiteral("    退出    "));
    ListView1->setToolTip(QStringLiteral("双击选择外协厂商"));
    Panel4->hide();
    RefreshAction->setVisible(false);
    ExportAction->setVisible(false);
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
    ToolButton1Click();
}

} // namespace xh::client
