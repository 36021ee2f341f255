// A bill form for tests only: its lines and the four ways the bill forms reach the product
// pickers and the price history, each opened as those forms open it (owner the bill, the
// opener's fields set, shown modally, the basket walked from first to last row into the
// lines only when the picker was accepted; the chosen price written to the current line).
#pragma once

#include "modal.h"

#include "client/pickers/Aa_goods_select1.h"
#include "client/pickers/Aa_goods_select2.h"
#include "client/pickers/Aa_goods_select4.h"
#include "client/pickers/Aa_price_select2.h"
#include "platform/dataset/ClientDataSet.h"

#include <QWidget>
#include <functional>

namespace xh::test {

class PickerBill : public QWidget {
public:
    PickerBill()
    {
        setObjectName(QStringLiteral("PickerBill"));
        xh::DataSet empty;
        for (const char *f : {"goodsid", "storeid"})
            empty.columns.append({QString::fromLatin1(f), xh::ColumnType::Int});
        for (const char *f : {"tablecode", "name", "store", "remark"})
            empty.columns.append({QString::fromLatin1(f), xh::ColumnType::Text});
        for (const char *f : {"qty", "price"})
            empty.columns.append({QString::fromLatin1(f), xh::ColumnType::Float});
        Lines.open(empty);
    }

    xh::data::ClientDataSet Lines;

    // The order forms' 选择项目和配件.
    bool PickProjects(const QString &priceCaption, int customerId, std::function<void(client::TForm_AA_Goods_Select4 *)> drive)
    {
        client::TForm_AA_Goods_Select4 picker(this);
        picker.PriceCaption = priceCaption;
        picker.CustomerId = customerId;
        return run(picker, drive);
    }
    // The purchase and stock bills' 选择配件和材料.
    bool PickParts(const QString &priceCaption, int chooseWarehouse, std::function<void(client::TForm_AA_Goods_Select1 *)> drive)
    {
        client::TForm_AA_Goods_Select1 picker(this);
        picker.PriceCaption = priceCaption;
        picker.ChooseWarehouse = chooseWarehouse;
        return run(picker, drive);
    }
    // The transfer and stocktaking bills' picker of one warehouse.
    bool PickStoreParts(int warehouseId, std::function<void(client::TForm_AA_Goods_Select2 *)> drive)
    {
        client::TForm_AA_Goods_Select2 picker(this);
        picker.WarehouseId = warehouseId;
        return run(picker, drive);
    }
    // A line's price cell: the history of its product; the price taken goes into the line.
    bool PickPrice(int kind, int partnerId, std::function<void(client::TForm_AA_Price_Select2 *)> drive)
    {
        if (Lines.isEmpty() || Lines.asInteger(QStringLiteral("goodsid")) <= 0)
            return false;
        client::TForm_AA_Price_Select2 popup(this);
        popup.GoodsId = int(Lines.asInteger(QStringLiteral("goodsid")));
        popup.SelectMode = kind;
        popup.PartnerId = partnerId;
        bool seen = false;
        whenModalOpens<client::TForm_AA_Price_Select2>(drive, &seen);
        if (!popup.ExecModal() || !seen)
            return false;
        Lines.edit();
        Lines.setValue(QStringLiteral("price"), popup.SelectedPrice);
        Lines.post();
        return true;
    }

private:
    template <class Picker>
    bool run(Picker &picker, std::function<void(Picker *)> drive)
    {
        bool seen = false;
        whenModalOpens<Picker>(drive, &seen);
        if (!picker.ExecModal() || !seen)
            return false;
        xh::data::ClientDataSet &basket = *picker.ClientDataSet2;
        basket.first();
        while (!basket.eof()) {
            xh::data::ProgrammaticInsertScope programmatic;
            Lines.append();
            for (const char *f : {"goodsid", "tablecode", "name", "qty", "price", "storeid", "store", "remark"})
                Lines.setValue(QString::fromLatin1(f), basket.value(QString::fromLatin1(f)));
            Lines.post();
            basket.next();
        }
        return true;
    }
};

} // namespace xh::test
