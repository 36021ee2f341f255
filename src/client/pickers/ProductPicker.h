// The product pickers with a basket: a paged list of products (the list frame), the
// category tree and one keyword box, and under the list the basket (tab 已选择) in which
// the chosen rows wait, with size, price, quantity and remarks still to be typed.
//
// The opener's contract: construct the picker as the bill form's child, set its fields
// (price caption, customer, warehouse, as the picker has them), call ExecModal(); when it
// returns true (Accepted: 确定 with at least one basket row) walk ClientDataSet2 from its
// first to its last row and copy each row into the bill's lines.
//
// Each picker gives its field list, conditions and how a chosen row enters the basket;
// this base holds what they share: the basket prepared by the server (TT_Tmp) in a line
// grid that only the program adds rows to, a double click in the basket deleting its row,
// 全选 and a double click in the list choosing rows, 浏览图片, 新增/修改 through the product
// editor (disabled while none is installed), 确定 and 退出.
#pragma once

#include "client/frames/ListFrame.h"

#include <QList>
#include <functional>
#include <QVariantMap>

class QTabWidget;

namespace xh::data {
class ClientDataSet;
}

class QCheckBox;

namespace xh::client {

class BillLineGrid;
struct LineColumn;

class ProductPicker : public ListFrame {
    Q_OBJECT
public:
    QLineEdit *Edit3;           // the keyword box
    QTabWidget *PageControl2;   // 已选择 (and what a picker adds)
    QWidget *TabSheet2;         // 已选择
    BillLineGrid *DBGridEh2;    // the basket
    xh::data::ClientDataSet *ClientDataSet2; // the basket's rows (the server's TT_Tmp row set)
    QToolButton *ToolButton7 = nullptr; // 新增 (pickers that add products)
    QToolButton *ToolButton8 = nullptr; // 修改
    QToolButton *ToolButton1;   // 确定
    QToolButton *ToolButton4;   // 退出
    QAction *N1;                // 全选
    QAction *N3;                // 浏览图片

    // What the three pickers' lists share: a dialog of at least 835×500 titled caption over
    // the view, one keyword box without a field choice, no ticks, the category tree of
    // aa_goodstype, the picture mark, and a first header click sorting text A to Z.
    static ListFrameConfig PickerConfig(const QString &caption, const QString &view, const QString &ownFields,
                                        const QString &keyField, const QString &codeField, const QString &gridName);

    // The condition of the list without the picker's own suffix (product kind, stock).
    QString ListWhere;

    // Chooses the rows (as shown) into the basket.
    void AddToBasket(const QList<int> &shownRows);
    // The basket's rows: one map of field values per row, first to last.
    QList<QVariantMap> BasketRows() const;

public slots:
    // 确定: the basket's rows are the choice; an empty basket takes what the operator did last
    // (the row he chose, or the one product the keyword he typed and did not search finds) into
    // the basket first, or refuses a keyword of no product, or waits on a keyword of several.
    // Accepted only with a basket that has rows.
    void ToolButton1Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void N1Click();
    void N3Click();
    void ListView1DblClick() override;

protected:
    // addsProducts: the picker has 新增/修改 (callerKind of the product editor).
    ProductPicker(ListFrameConfig config, int editorCallerKind, QWidget *parent);

    // The list condition of a tree click, a search and the first load, without the suffix.
    virtual QString TreeWhere(const QString &levelCode) const = 0;
    virtual QString KeywordWhere(const QString &levelCode, const QString &typed) const = 0;
    virtual QString FirstWhere() const = 0;
    // The condition a page is read under: ListWhere and the picker's suffix.
    virtual QString PageCondition(const QString &listWhere) const = 0;
    // Puts the list rows (as shown, in list order) into the basket, the basket's controls
    // off and its inserts allowed meanwhile.
    virtual void FillBasket(const QList<int> &shownRows) = 0;
    // The price column the product editor writes back ("" for none).
    virtual QString EditorPriceColumn() const { return QString(); }

    // The basket's columns.
    void SetBasketColumns(const QList<LineColumn> &columns);
    // The 隐藏零库存 box under the list (CheckBox1), taken at the next load whatever starts it.
    QCheckBox *AddHideZeroStockBox();
    // One value a basket line takes from its list row: the basket's field, the list's, how
    // it is read.
    // NumberOrUnknown: a value the server does not show this operator (null) stays unknown, never 0.
    enum class BasketValue { Text, Integer, Number, NumberOrUnknown, Flag };
    struct BasketCopy {
        const char *basketField;
        const char *listField;
        BasketValue kind = BasketValue::Text;
    };
    // What every basket line of a product in a warehouse copies: warehouse, code, name, model,
    // unit, brand, colour.
    static QList<BasketCopy> StoreProductCopies();
    // Appends the basket line of a shown list row, posted: its goodsid, quantity 1 and the
    // copies, then what more sets (the price).
    void AppendBasketLine(int shownRow, const QList<BasketCopy> &copies,
                          const std::function<void(xh::data::ClientDataSet &)> &more = {});
    // Raises the quantity of the product's basket row by 1; false when it has none.
    bool RaiseBasketQuantity(int goodsId);
    // Reads the list condition again from ListWhere (a setting of the suffix changed); the
    // next load uses it.
    void RefreshPageCondition();

    QString TreeCondition(const NODEDATA &node, bool root) const override;
    std::optional<QString> QueryCondition() const override;
    QString ShowCondition() const override;
    // What a picker sets up when it first shows (the opener has set it by then), before the
    // basket is prepared and the first page read.
    virtual void FirstShow() {}
    void showEvent(QShowEvent *event) override;

private:
    void PrepareBasket();
    void UpdateOpenerEntries();
    void openEditor(int editMode);
    QString selectedLevelCode() const;

    int editorCallerKind_;
    bool shownOnce_ = false;
};

// The pickers over the whole product list (v_aa_goodslist, the products in use, by category
// and keyword) whose rows offer the price of the opener's caption (选择配件和材料, 选择项目和配件):
// maximised, the keyword box's tooltip naming what it searches; at the first show the list's
// field list takes the price column of PriceCaption, which the product editor writes back too.
class PricedGoodsPicker : public ProductPicker {
    Q_OBJECT
public:
    // Set by the opener before showing: "参考进价", "参考售价", "成本单价" or empty.
    QString PriceCaption;
    // Worked out at the first show: the price column of PriceCaption.
    QString PriceField;

protected:
    // The list's fields with a price column (GoodsSelect1Fields, GoodsSelect4Fields).
    using PricedFields = QString (*)(const QString &priceField);
    PricedGoodsPicker(const QString &caption, const QString &objectName, const QString &gridName, PricedFields fields,
                      int editorCallerKind, QWidget *parent);

    QString TreeWhere(const QString &levelCode) const final;
    QString KeywordWhere(const QString &levelCode, const QString &typed) const final;
    QString FirstWhere() const final;
    QString EditorPriceColumn() const final { return PriceField; }
    // The price column; then what the picker sets up itself (PricedFirstShow).
    void FirstShow() final;
    virtual void PricedFirstShow() {}

private:
    PricedFields fields_;
};

// The small picture icon of a product row (image 1 of ImgShowPic when by_goodspic > 0).
QIcon GoodsPictureIcon(const ListRowsModel &rows, int row);

} // namespace xh::client
