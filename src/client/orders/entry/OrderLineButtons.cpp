#include "client/orders/entry/OrderLineButtons.h"

#include "client/orders/entry/SsBillForm.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/Rights.h"
#include "client/frames/lookups/Aa_onefld_select1.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/masterdata/customers/Aa_provider_select1.h"
#include "client/pickers/Aa_provider_select3.h"
#include "client/pickers/Aa_calctype_select1.h"
#include "client/pickers/Aa_price_select2.h"
#include "client/pickers/StaffPickers.h"

#include "platform/dataset/ClientDataSet.h"

#include <QFileDialog>
#include <algorithm>
#include <functional>

namespace xh::client {

using xh::data::ClientDataSet;
using xh::data::DataSetState;

namespace {

// The current line's product; 0 on an empty line set.
qint64 buttonLineGoods(const SsBillForm &form)
{
    const ClientDataSet *lines = form.ClientDataSet2;
    if (!lines->isActive() || lines->isEmpty() || lines->fieldIndex(QStringLiteral("goodsid")) < 0)
        return 0;
    return lines->asInteger(QStringLiteral("goodsid"));
}

// Puts the current line in edit state, lets write set its fields and posts it; a post the
// line set refuses is undone, so that the line is browsed again.
void buttonWriteLine(SsBillForm &form, const std::function<void(ClientDataSet &)> &write)
{
    ClientDataSet *lines = form.ClientDataSet2;
    if (!lines->isActive() || lines->isEmpty() || !lines->edit())
        return;
    write(*lines);
    if (!lines->post())
        lines->cancel();
}

void buttonSet(ClientDataSet &line, const char *field, const QVariant &value)
{
    const QString f = QString::fromLatin1(field);
    if (line.fieldIndex(f) >= 0)
        line.setValue(f, value);
}

struct ButtonStaffRole {
    int mode;
    const char *idField;
    const char *nameField;
};

} // namespace

QString LineContentOfFile(const QString &path)
{
    // Either separator, whatever system the name came from.
    QString name = path;
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

void LineColumnButton(SsBillForm &form, const QString &field)
{
    if (buttonLineGoods(form) < 1)
        return;
    const QString f = field.toLower();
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
    picker.GoodsId = int(buttonLineGoods(form));
    picker.SelectMode = kind;
    picker.PartnerId = kind == 3 ? int(lines->asInteger(QStringLiteral("providerid"))) : form.CustomerId;
    if (!picker.ExecModal())
        return;
    const double price = picker.SelectedPrice;
    buttonWriteLine(form, [&](ClientDataSet &line) { buttonSet(line, kind == 3 ? "outprice" : "price", price); });
}

void PickLineStandardText(SsBillForm &form, int mode)
{
    const char *field = mode == 2 ? "texture" : mode == 3 ? "ck_condition" : "bd_condition";
    TForm_AA_OneFld_Select1 picker(&form);
    picker.SelectMode = mode;
    picker.exec();
    if (!picker.Accepted)
        return;
    const QString text = picker.ResultText;
    buttonWriteLine(form, [&](ClientDataSet &line) { buttonSet(line, field, text); });
}

void PickLineStaff(SsBillForm &form, int mode)
{
    static const ButtonStaffRole roles[] = {
        {0, "expresserid", "by_expresser"},
        {1, "installerid", "by_installer"},
        {2, "designid", "by_design"},
    };
    const ButtonStaffRole *role = nullptr;
    for (const ButtonStaffRole &r : roles)
        if (r.mode == mode)
            role = &r;
    if (!role)
        return;
    TForm_AA_Staff_Select1 picker(&form);
    picker.SelectMode = mode;
    if (!picker.ExecModal() || picker.SelectedId == 0)
        return;
    const qint64 id = picker.SelectedId;
    const QString name = picker.SelectedName;
    buttonWriteLine(form, [&](ClientDataSet &line) {
        buttonSet(line, role->idField, id);
        buttonSet(line, role->nameField, name);
    });
}

void PickLineOutsourcer(SsBillForm &form)
{
    const qint64 goods = buttonLineGoods(form);
    const QString goodsText = QString::number(goods);
    // Whether the product has outsourcer prices; a failed read counts as none.
    std::optional<FetchFailure> failure;
    const std::optional<xh::DataSet> prices =
        FetchDataSet(0, QStringLiteral("v_aa_goodsproviderpricelist"), QStringLiteral("price"), QStringLiteral("goodsproviderpriceid desc"), 1,
                     QStringLiteral("goodsid=") + goodsText, &failure);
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
        buttonWriteLine(form, [&](ClientDataSet &line) {
            buttonSet(line, "providerid", provider);
            buttonSet(line, "by_provider", name);
            buttonSet(line, "outprice", price);
        });
        return;
    }
    const std::optional<int> chosen = PickProvider(&form);
    if (!chosen || *chosen == 0)
        return;
    const std::optional<xh::DataSet> partner =
        FetchDataSet(0, QStringLiteral("v_aa_company"), QStringLiteral("name"), QStringLiteral("companyid asc"), 1,
                     QStringLiteral("companyid=") + QString::number(*chosen), &failure);
    if (!partner) {
        if (failure)
            failure->log(QStringLiteral("读取外协厂商失败！"));
        return;
    }
    const QString name = partner->rowCount() > 0 ? partner->value(0, QStringLiteral("name")).toString() : QString();
    const int provider = *chosen;
    buttonWriteLine(form, [&](ClientDataSet &line) {
        buttonSet(line, "providerid", provider);
        buttonSet(line, "by_provider", name);
    });
}

void PickLineCalcType(SsBillForm &form)
{
    TForm_AA_Calctype_Select1 picker(&form);
    picker.exec();
    if (!picker.Accepted)
        return;
    const int type = picker.SelectedCalcType();
    if (type < 0)
        return;
    buttonWriteLine(form, [&](ClientDataSet &line) { buttonSet(line, "calctype", type); });
}

void PickLineContent(SsBillForm &form)
{
    auto *dialog = form.findChild<QFileDialog *>(QStringLiteral("OpenDialog1"), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new QFileDialog(&form);
        dialog->setObjectName(QStringLiteral("OpenDialog1"));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString content = LineContentOfFile(dialog->selectedFiles().constFirst());
    buttonWriteLine(form, [&](ClientDataSet &line) { buttonSet(line, "content", content); });
}

} // namespace xh::client
