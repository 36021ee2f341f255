// 分仓库存 (TForm_ST_PartStock, N26, browse right 分仓库存's 浏览): the stock of the products of one
// warehouse (v_st_partstock), chosen in 查询范围 (the warehouses in use, by name; the first at
// opening). The twin of 总库存 on StockInquiryFrame (St_totalstock.h): every right-aligned
// column is totalled; choosing another warehouse or another search field loads the
// warehouse's rows again without the search and the category; 出入库明细 shows the product's
// movements in that warehouse. No 高级查询, 在途量明细 or lower list.
#pragma once

#include "client/stock/St_totalstock.h"

class QComboBox;
class QLabel;

namespace xh::client {

StockInquirySettings PartStockSettings();

class TForm_ST_PartStock : public StockInquiryFrame {
    Q_OBJECT
public:
    explicit TForm_ST_PartStock(QWidget *parent = nullptr);

    QLabel *Label1;       // "查询范围："
    QComboBox *ComboBox2; // the warehouses, storeid as item data
    QAction *N4;          // 出入库明细
    qint64 CurrentStoreId = 0;

public slots:
    void ComboBox2Change(int index);

protected:
    QString ScopeCondition() const override;
    std::optional<qint64> movesStore() const override { return CurrentStoreId; }
};

} // namespace xh::client
