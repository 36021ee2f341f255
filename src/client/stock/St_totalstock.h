// The stock inquiries, MDI children of the main menu: 总库存 (TForm_ST_TotalStock, N24, browse
// right 总库存's 浏览) lists every product of the kinds 配件 and 材料 with its stock over all
// warehouses (v_st_totalstock), with 高级查询 and a lower list of the selected product's stock
// in each warehouse; 分仓库存 (TForm_ST_PartStock, St_partstock.h) the products of one chosen
// warehouse. Both are the list frame set up by StockInquiryFrame: pages of the operator's
// layout, the category tree, the product list's twelve search modes, zero stock hidden when
// the account set says so, a totals bar under the list (ListTotalsBar: apart from the rows,
// so it is never sorted, selected, exported or read as a product), and the pop-up entries
// 查看图片 and 出入库明细 of the selected product.
#pragma once

#include "client/frames/ListFrame.h"
#include "client/stock/St_totalstockCalls.h"

class QAction;
class QTabWidget;

namespace xh::client {

class SortedListView;

// The settings the two inquiries share, and theirs: caption and grid, view, own fields, the
// export right and refusal.
struct StockInquirySettings {
    StockInquiry inquiry = StockInquiry::Total;
    QString caption;
    QString view;
    QString ownFields;
    QString orderBy;
    QString pictureRight; // 查看图片
    QString exportRight;  // 导出Excel
    QStringList zeroTotals; // right-aligned fields whose total reads "0"
};
StockInquirySettings TotalStockSettings();
ListFrameConfig StockInquiryConfig(const StockInquirySettings &s);

class StockInquiryFrame : public ListFrame {
    Q_OBJECT
public:
    explicit StockInquiryFrame(const StockInquirySettings &settings, QWidget *parent = nullptr);

    QAction *N1; // 查看图片

    // The goodsid of the selected row, 0 without one.
    qint64 SelectedGoodsId() const;

public slots:
    void N1Click();
    // 出入库明细 of the selected product (in the chosen warehouse for 分仓库存).
    void MovesClick();

protected:
    QString ShowCondition() const override;
    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
    QString ShowAllCondition() const override;
    std::optional<QString> selectedLevelcode() const;
    // The warehouse 出入库明细 is limited to (分仓库存), none for all.
    virtual std::optional<qint64> movesStore() const { return std::nullopt; }

    StockInquirySettings settings_;
};

class TForm_ST_TotalStock : public StockInquiryFrame {
    Q_OBJECT
public:
    explicit TForm_ST_TotalStock(QWidget *parent = nullptr);

    QToolButton *SpeedButton4; // 高级查询
    QTabWidget *PageControl2;
    SortedListView *ListView2; // 存放仓库: 仓库, 实际库存 of the selected product
    QAction *N3;               // 在途量明细
    QAction *N2;               // 出入库明细
    qint64 CurrentGoodsId = 0;

    // Reads the selected product's stock per warehouse into ListView2 (emptied without one).
    void LoadStoreStock();

public slots:
    void SpeedButton4Click();
    void N3Click();

protected:
    QString ScopeCondition() const override;
};

} // namespace xh::client
