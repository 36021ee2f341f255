/*
 * Takes a button press in a line column to the picker for that field and writes the confirmed
 * choice into the current line. LineColumnButton chooses the picker; the functions below it run
 * their dialog modally, copy the selection into locals and hand WriteCurrentLine a lambda that
 * sets the fields through SetLineField. A cancelled dialog returns before that call, so the line
 * is not touched. The outsourcer button first asks the server whether the product has prices,
 * which decides between two pickers.
 */
#include "client/orders/entry/OrderLineButtons.h"

#include "client/orders/entry/SsBillForm.h"

#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/pickers/Aa_price_select2.h"
#include "client/pickers/Aa_provider_select1.h"
#include "client/pickers/Aa_provider_select3.h"
#include "client/pickers/StaffPickers.h"

#include "platform/dataset/ClientDataSet.h"

#include <functional>

namespace xh::client {

using xh::data::ClientDataSet;
using xh::data::DataSetState;

namespace {

// Ties a picker mode to the id and name columns of the line, so that both are written together and
// cannot come from different roles.
struct ButtonStaffRole {
    int mode;
    const char *idField;
    const char *nameField;
};

} // namespace

void LineColumnButton(SsBillForm &form, const QString &field)
{
    // The product test is made here once; the three functions defined below do not repeat it, so a
    // direct caller has to know that the line has a product.
    if (CurrentLineGoods(form) < 1)
        return;
    // Lower-cased so that the case of the column's field name does not matter; the names compared
    // below must therefore be written in lower case.
    const QString f = field.toLower();
    // On a quote, by_expresser and by_installer fail their tests, fall through the rest of the
    // chain and open nothing.
    const bool quote = form.config().quote;
    if (f == QLatin1String("price"))
        PickLinePrice(form, quote ? 4 : 2);
    else if (f == QLatin1String("outprice"))
        PickLinePrice(form, 3);
    else if (f == QLatin1String("texture"))
        PickLineStandardText(form, 2);
    else if (f == QLatin1String("ck_condition"))
        PickLineStandardText(form, 3);
    else if (f == QLatin1String("bd_condition"))
        PickLineStandardText(form, 4);
    else if (f == QLatin1String("by_design"))
        PickLineStaff(form, 2);
    else if (f == QLatin1String("by_expresser") && !quote)
        PickLineStaff(form, 0);
    else if (f == QLatin1String("by_installer") && !quote)
        PickLineStaff(form, 1);
    else if (f == QLatin1String("by_provider")) {
        // An in-house line ends here without a picker. The braces around this test keep the
        // following else tied to the field chain instead of to myprocess.
        if (!form.ClientDataSet2->asBoolean(QStringLiteral("myprocess")))
            PickLineOutsourcer(form);
    } else if (f == QLatin1String("by_calctype"))
        PickLineCalcType(form);
    else if (f == QLatin1String("content"))
        PickLineContent(form);
}

void PickLinePrice(SsBillForm &form, int kind)
{
    ClientDataSet *lines = form.ClientDataSet2;
    TForm_AA_Price_Select2 picker(&form);
    picker.GoodsId = int(CurrentLineGoods(form));
    picker.SelectMode = kind;
    // Kind 3 looks up prices of the line's own outsourcer; kinds 2 and 4 take the customer of the
    // bill, which is not stored per line.
    picker.PartnerId = kind == 3 ? int(lines->asInteger(QStringLiteral("providerid"))) : form.CustomerId;
    if (!picker.ExecModal())
        return;
    const double price = picker.SelectedPrice;
    WriteCurrentLine(form, [&](ClientDataSet &line) { SetLineField(line, kind == 3 ? "outprice" : "price", price); });
}

void PickLineStaff(SsBillForm &form, int mode)
{
    static const ButtonStaffRole roles[] = {
        {0, "expresserid", "by_expresser"},
        {1, "installerid", "by_installer"},
        {2, "designid", "by_design"},
    };
    // Stays null for a mode outside the table, and the function then returns before any dialog
    // opens. The table is static, so the pointer remains valid in the lambda below.
    const ButtonStaffRole *role = nullptr;
    for (const ButtonStaffRole &r : roles)
        if (r.mode == mode)
            role = &r;
    if (!role)
        return;
    TForm_AA_Staff_Select1 picker(&form);
    picker.SelectMode = mode;
    // An accepted dialog with id 0 counts as no choice, so the stored person is not overwritten
    // with an empty one.
    if (!picker.ExecModal() || picker.SelectedId == 0)
        return;
    const qint64 id = picker.SelectedId;
    const QString name = picker.SelectedName;
    WriteCurrentLine(form, [&](ClientDataSet &line) {
        SetLineField(line, role->idField, id);
        SetLineField(line, role->nameField, name);
    });
}

void PickLineOutsourcer(SsBillForm &form)
{
    const qint64 goods = CurrentLineGoods(form);
    const QString goodsText = QString::number(goods);
    // Whether the product has outsourcer prices; a failed read counts as none.
    std::optional<FetchFailure> failure;
    // Only the row count of this answer is used; the price written later comes from the picker.
    const std::optional<xh::DataSet> prices =
        FetchDataSet(0, QStringLiteral("v_aa_goodsproviderpricelist"), QStringLiteral("price"), QStringLiteral("goodsproviderpriceid desc"), 1,
                     QStringLiteral("goodsid=") + goodsText, &failure);
    // The failure is logged rather than shown, and the function goes on to the supplier list as it
    // does for a product without prices.
    if (failure)
        failure->log(QStringLiteral("读取外协价格失败！"));
    if (prices && prices->rowCount() > 0) {
        TForm_AA_Provider_Select3 picker(&form);
        picker.GoodsId = int(goods);
        if (!picker.ExecModal() || picker.SelectedId == 0)
            return;
        const int provider = picker.SelectedId;
        const QString name = picker.SelectedName;
        // An operator who may not see the prices has none to write: the price stays
        // unknown, and the server stores the outsourcer's price with the line.
        const QVariant price = OutsourcerPricesHidden() ? QVariant() : QVariant(picker.SelectedPrice);
        WriteCurrentLine(form, [&](ClientDataSet &line) {
            SetLineField(line, "providerid", provider);
            SetLineField(line, "by_provider", name);
            SetLineField(line, "outprice", price);
        });
        // Ends the priced path, so the supplier list does not open as a second dialog.
        return;
    }
    const std::optional<int> chosen = PickProvider(&form);
    if (!chosen || *chosen == 0)
        return;
    const std::optional<xh::DataSet> partner =
        FetchDataSet(0, QStringLiteral("v_aa_company"), QStringLiteral("name"), QStringLiteral("companyid asc"), 1,
                     QStringLiteral("companyid=") + QString::number(*chosen), &failure);
    // Without the partner's answer nothing is written, so the line does not get a new providerid
    // beside the old name.
    if (!partner) {
        if (failure)
            failure->log(QStringLiteral("读取外协厂商失败！"));
        return;
    }
    // An answer with no rows still lets the choice through: the id is written with an empty name.
    const QString name = partner->rowCount() > 0 ? partner->value(0, QStringLiteral("name")).toString() : QString();
    const int provider = *chosen;
    // No price was chosen on this path, so outprice is not among the fields set.
    WriteCurrentLine(form, [&](ClientDataSet &line) {
        SetLineField(line, "providerid", provider);
        SetLineField(line, "by_provider", name);
    });
}

} // namespace xh::client
