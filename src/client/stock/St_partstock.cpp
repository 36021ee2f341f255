/*
 * Shows the stock of one warehouse at a time by narrowing the shared inquiry frame. CurrentStoreId
 * ties the parts together: the constructor sets it from the first warehouse, the chooser changes
 * it, and both the scope of each read and the movements window take it from there. The search,
 * category and zero-stock conditions come from the frame and the condition functions.
 */
#include "client/stock/St_partstock.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/SignInState.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace xh::client {

StockInquirySettings PartStockSettings()
{
    StockInquirySettings s;
    s.inquiry = StockInquiry::PerWarehouse;
    s.caption = QStringLiteral("分仓库存");
    s.view = QStringLiteral("v_st_partstock a");
    s.ownFields = QStringLiteral("partstoreid,goodsid,by_goodspic");
    // The rows are still keyed by goodsid (StockInquiryConfig); that identifies a row because the
    // scope admits one warehouse.
    s.orderBy = QStringLiteral("partstoreid asc");
    s.pictureRight = rights::right("分仓库存", "修改").text();
    s.exportRight = rights::right("分仓库存", "导出").text();
    return s;
}

TForm_ST_PartStock::TForm_ST_PartStock(QWidget *parent) : StockInquiryFrame(PartStockSettings(), parent)
{
    setObjectName(QStringLiteral("Form_ST_PartStock"));
    setWindowTitle(settings_.caption);
    N4 = AddPopupEntry(QStringLiteral("N4"), QStringLiteral("出入库明细"));
    Named(GridConfigAction, "N5");

    Label1 = new QLabel(QStringLiteral("查询范围："), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setMinimumWidth(120);
    // The cast relies on the panel having a horizontal layout; positions 0 and 1 put the chooser
    // before what the panel already holds.
    auto *top = static_cast<QHBoxLayout *>(Panel1->layout());
    top->insertWidget(0, Label1);
    top->insertWidget(1, ComboBox2);
    // The warehouses in use; when they cannot be read the list shows warehouse 0 (none).
    if (const std::optional<xh::DataSet> stores = FetchDataSet(0, QStringLiteral("aa_store"), QStringLiteral("name,storeid"),
                                                               QStringLiteral("name asc"), 1, QStringLiteral("useflag=0"))) {
        for (int r = 0; r < stores->rowCount(); ++r)
            ComboBox2->addItem(stores->value(r, QStringLiteral("name")).toString(), stores->value(r, QStringLiteral("storeid")));
    }
    if (ComboBox2->count() > 0) {
        ComboBox2->setCurrentIndex(0);
        // Set by hand: QComboBox emits activated for a user's choice, not for setCurrentIndex, so
        // ComboBox2Change does not run here.
        CurrentStoreId = ComboBox2->itemData(0).toLongLong();
    }

    connect(N4, &QAction::triggered, this, &StockInquiryFrame::MovesClick);
    connect(ComboBox2, &QComboBox::activated, this, &TForm_ST_PartStock::ComboBox2Change);
    // Any other search field loads the warehouse's rows within the category (显示全部 is the frame's).
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        if (index != int(GoodsSearchMode::ShowAll))
            ApplyListCondition(ShowAllCondition());
    });
}

QString TForm_ST_PartStock::ScopeCondition() const
{
    return PartStockStoreCondition(CurrentStoreId);
}

void TForm_ST_PartStock::ComboBox2Change(int index)
{
    // The id must change before the list is reloaded, because ScopeCondition reads it then.
    CurrentStoreId = index >= 0 ? ComboBox2->itemData(index).toLongLong() : 0;
    // Another warehouse drops the search and the category.
    ApplyListCondition(StockShowCondition(StockInquiry::PerWarehouse, signIn().HideZeroStock));
    ComboBox1->setFocus();
}

} // namespace xh::client
