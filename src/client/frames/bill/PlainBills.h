// What the plain bills share, the purchase and stock bills whose lines are products (采购订单,
// 采购开单, 出入库开单, 调拨开单, 盘点开单, 调价开单): the form's settings from the kind's line
// view, the product's columns of a line and what a basket row of 选择配件和材料 gives a line, the
// stored bill's date and code in the title strip, and the entry form's save that prints the
// bill and starts the next one. The money entry forms (EntryBillForm) take the title strip and
// the save from here too.
#pragma once

#include "client/frames/bill/BillForm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <utility>

class QDateEdit;
class QLineEdit;

namespace xh::client {

struct BillKind;
struct BillRights;

// The settings of a plain bill's form: its caption, its lines read through the kind's line view
// by its line key and the bill's key, the line menu's 全部删除 under that object name.
BillFormConfig PlainBillConfig(const QString &title, const BillKind &kind, const QString &deleteAllItem);

// The product's columns of a line, grey and read-only: 编号, 名称, 型号, 单位, with 品牌 and 颜色
// when asked.
QList<LineColumn> ProductLineColumns(bool brandAndColor = false);

// The figures of a line that moves stock, read by the rules the server holds them to
// (server/methods/stock_kinds.cpp, purchase_kinds.cpp, purchase_bills.cpp, and the books'
// bounds, common/money.h): a quantity of stock is not below 0 and below kStockBound; a price
// stock enters at (a stock-in's, a purchase receipt's or order's, a new cost price) is not below
// 0 and below kPriceBound; both at most four places. Refusals in number words ("数量超出范围（须
// 小于1000000），请重新输入！").
FigureRule StockQuantityRule();
// A quantity a bill moves or orders (出入库, 调拨, 采购订单, 采购单): a quantity of stock above 0
// ("数量必须大于0，请重新输入！"), as the server holds such a line.
FigureRule StockMoveQuantityRule();
FigureRule StockPriceRule();
// A price a line carries at the product's cost price (a stock-out's): not below 0, at most the
// bound of prices, which a cost price the books made may be (docs/BOOKS.md).
FigureRule StockCostPriceRule();

// What a basket row of 选择配件和材料 writes into a line beside goodsid: 编号, 名称, 型号, 单位
// (by_goodsno, by_goodsname, by_goodsmodal, by_goodsunit from tablecode, name, goodsmodal,
// goodsunit), with 品牌 and 颜色 (by_goodsbrand, by_goodscolor from goodsbrand, goodscolor)
// when asked; the line's field first.
QList<std::pair<const char *, const char *>> ProductBasketCopies(bool brandAndColor = false);

// The title strip of a plain bill, a second base of its form beside the bill form: 开单日期,
// 单据编号 (a new bill: the preview of the next code; a stored one: its own) and 开单人.
class PlainTitleStrip {
public:
    QDateEdit *DateTimePicker1 = nullptr; // 开单日期
    QLineEdit *Edit1 = nullptr;           // 单据编号
    QLineEdit *EditOP = nullptr;          // 开单人

protected:
    PlainTitleStrip() = default;
    ~PlainTitleStrip() = default;

    // The three boxes in the form's title strip (BillForm::AddTitleStrip).
    void makeTitleStrip(BillForm &form);
    // A new bill: today, the preview of the series' next code, the operator signed in.
    void startTitle(int codeSeries);
    // A stored bill: its 开单日期 (today when it has none), 单据编号 and 开单人 (by_op).
    void showStoredTitle(const QVariantHash &row);
};

// 保存新增 (audit false) or 审核 of an entry form: the right and the save (BillForm::SaveWithRight,
// failFocus after a refusal), then the bill printed when 打印单据 is ticked and the next one
// started (next); true when the bill was stored.
bool SaveAndStartNext(BillForm &form, const BillRights &rights, bool audit, const std::function<bool()> &save,
                      QWidget *failFocus, const std::function<void()> &next);

} // namespace xh::client
