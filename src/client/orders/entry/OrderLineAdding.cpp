/*
 * Adds lines to a bill from two sources: products picked into a basket, and past lines ticked in
 * the customer's history. Both take the default designer once, hold a LineAppendScope for the
 * whole run and hand AppendPostedLine a filler that writes one line. For baskets, ItemCostBatch
 * reads the cost prices of in-house products in bulk and swaps the form's ItemCost lookup for the
 * time of the run, so posting many lines need not ask the server for each.
 */
#include "client/orders/entry/OrderLineAdding.h"

#include "client/orders/entry/SsBillForm.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/Rights.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/bill/BillLineGrid.h"
#include "client/masterdata/customers/Aa_customer_history.h"
#include "client/pickers/Aa_goods_select4.h"

#include "platform/dataset/ClientDataSet.h"

namespace xh::client {

using xh::data::ClientDataSet;
using xh::data::DataSetState;

namespace {

// Sets a field the line set has; a field it lacks (the quote lines have no deliverer) is
// left out.
void addingSet(ClientDataSet &line, const QString &field, const QVariant &value)
{
    if (line.fieldIndex(field) >= 0)
        line.setValue(field, value);
}

void addingSet(ClientDataSet &line, const char *field, const QVariant &value)
{
    addingSet(line, QString::fromLatin1(field), value);
}

QVariant basketValue(const QVariantMap &basket, const char *field)
{
    // A key the basket lacks gives an invalid QVariant, which the callers' conversions turn into
    // 0, false or an empty text.
    return basket.value(QString::fromLatin1(field));
}

} // namespace

NewLineDesigner NewLineDesigner::FromSignIn()
{
    const SignInState &s = signIn();
    NewLineDesigner d;
    // Without DefaultDesign no designer is filled in; the fill functions take a designerId of 0 as
    // none.
    if (s.DefaultDesign) {
        d.designerId = s.CurrentOperatorId;
        d.designerName = s.CurrentOperatorName;
    }
    return d;
}

void FillLineFromBasket(ClientDataSet &line, const QVariantMap &basket, const NewLineDesigner &designer)
{
    addingSet(line, "goodsid", basketValue(basket, "goodsid").toLongLong());
    addingSet(line, "by_goodsno", basketValue(basket, "tablecode").toString());
    addingSet(line, "by_goodsname", basketValue(basket, "name").toString());
    addingSet(line, "by_goodsmodal", basketValue(basket, "goodsmodal").toString());
    addingSet(line, "by_goodsunit", basketValue(basket, "goodsunit").toString());
    addingSet(line, "calctype", basketValue(basket, "calctype").toLongLong());
    // Starts at 0 whatever the basket holds, unlike width, height and qty, which are taken from
    // it.
    addingSet(line, "number", 0.0);
    addingSet(line, "width", basketValue(basket, "width").toDouble());
    addingSet(line, "height", basketValue(basket, "height").toDouble());
    for (const char *text : {"texture", "textureheight", "ck_condition", "bd_condition"})
        addingSet(line, text, basketValue(basket, text).toString());
    addingSet(line, "qty", basketValue(basket, "qty").toDouble());
    addingSet(line, "price", basketValue(basket, "price").toDouble());
    addingSet(line, "costprice", basketValue(basket, "itemcostprice").toDouble());
    addingSet(line, "installcostprice", basketValue(basket, "installcostprice").toDouble());
    const bool inHouse = basketValue(basket, "myprocess").toBool();
    addingSet(line, "myprocess", inHouse);
    for (const char *flag : {"dispatch_ds", "dispatch_wk", "dispatch_ex", "dispatch_is"})
        addingSet(line, flag, basketValue(basket, flag).toBool());
    // The product's default outsourcer with his price, only for what is made outside. An
    // operator who may not see outsourcing prices has none: the line leaves it unknown (null,
    // never 0) and the server stores the outsourcer's price with it.
    const qint64 provider = basketValue(basket, "providerid").toLongLong();
    // With myprocess false, providerid 7 and outprice 12.5 the line gets provider 7 and 12.5, or
    // null when prices are hidden. With myprocess true the same basket row gives outprice 0 and no
    // provider is written.
    if (!inHouse && provider > 0) {
        addingSet(line, "providerid", provider);
        addingSet(line, "by_provider", basketValue(basket, "providername").toString());
        addingSet(line, "outprice", OutsourcerPricesHidden() ? QVariant() : QVariant(basketValue(basket, "outprice").toDouble()));
    } else {
        addingSet(line, "outprice", 0.0);
    }
    if (designer.designerId != 0) {
        addingSet(line, "designid", designer.designerId);
        addingSet(line, "by_design", designer.designerName);
    }
    addingSet(line, "remark", basketValue(basket, "remark").toString());
}

// Copies the listed fields that both the past row and the line set have, values unchanged. A field
// missing on either side is passed over, so the line keeps what it had there.
void FillLineFromPastLine(ClientDataSet &line, const xh::DataSet &past, int row, const NewLineDesigner &designer)
{
    static const char *const copied[] = {"goodsid",   "by_goodsno", "by_goodsname",  "by_goodsmodal", "by_goodsunit", "calctype",
                                         "width",     "height",     "number",        "qty",           "price",        "costprice",
                                         "outprice",  "myprocess",  "providerid",    "by_provider",   "content",      "texture",
                                         "textureheight", "ck_condition", "bd_condition", "remark"};
    for (const char *field : copied) {
        const QString f = QString::fromLatin1(field);
        if (past.columnIndex(f) >= 0)
            addingSet(line, f, past.value(row, f));
    }
    // The signed-in default designer wins over the past line's; the old one is carried over only
    // when there is no default.
    if (designer.designerId != 0) {
        addingSet(line, "designid", designer.designerId);
        addingSet(line, "by_design", designer.designerName);
    } else {
        for (const char *field : {"designid", "by_design"}) {
            const QString f = QString::fromLatin1(field);
            if (past.columnIndex(f) >= 0)
                addingSet(line, f, past.value(row, f));
        }
    }
}

void AddLinesFromProducts(SsBillForm &form)
{
    ClientDataSet *lines = form.ClientDataSet2;
    if (!lines->isActive())
        return;
    // A line still being edited is posted first. If that is refused the picker does not open, so
    // the operator stays on the line and loses nothing.
    if (lines->state() == DataSetState::Edit && !form.DBGridEh2->postLine())
        return;
    TForm_AA_Goods_Select4 picker(&form);
    picker.PriceCaption = QStringLiteral("参考售价");
    picker.CustomerId = form.CustomerId;
    if (!picker.ExecModal())
        return;
    AddBasketLines(form, picker.BasketRows());
}

void AddBasketLines(SsBillForm &form, const QList<QVariantMap> &basket)
{
    // Only products made in-house have their cost read ahead. The same product may stand here
    // twice, which does no harm because the results are keyed by id.
    QList<qint64> inHouse;
    for (const QVariantMap &row : basket)
        if (basketValue(row, "myprocess").toBool())
            inHouse << basketValue(row, "goodsid").toLongLong();
    const NewLineDesigner designer = NewLineDesigner::FromSignIn();
    SsBillForm::LineAppendScope adding(&form);
    // Must stand before the loop, as posting uses the lookup it installs. Being declared after
    // adding, it is destroyed first, so ItemCost is back in place before the append scope ends.
    ItemCostBatch costs(form, inHouse);
    for (const QVariantMap &row : basket)
        form.AppendPostedLine([&](ClientDataSet &line) { FillLineFromBasket(line, row, designer); });
}

ItemCostBatch::ItemCostBatch(SsBillForm &form, const QList<qint64> &goodsIds) : form_(form), before_(form.ItemCost)
{
    using ServerLookup = ItemCostRead (*)(qint64);
    // target gives null unless ItemCost holds a plain function of this type. The batch steps in
    // only when that function is ServerItemCost, so a lookup someone else has put there is left in
    // use.
    const ServerLookup *lookup = before_.target<ServerLookup>();
    if (goodsIds.isEmpty() || !lookup || *lookup != &SsBillForm::ServerItemCost || !ShareDM1 || !ShareDM1->hasProxy())
        return;
    QHash<qint64, ItemCostRead> read;
    constexpr qsizetype idsPerRequest = 1000;
    // mid() cuts the last portion short: 2500 ids go out as 1000, 1000 and 500.
    for (qsizetype from = 0; from < goodsIds.size(); from += idsPerRequest) {
        const QList<qint64> ids = goodsIds.mid(from, idsPerRequest);
        // A failed read is silent, as each line's own read is: those lines read on their own.
        std::optional<FetchFailure> failure;
        const std::optional<xh::DataSet> rows =
            FetchDataSet(0, QStringLiteral("aa_goods"), QStringLiteral("goodsid,itemcostprice"), QStringLiteral("goodsid asc"), 1,
                         InList(QStringLiteral("goodsid"), ids), &failure);
        if (!rows)
            continue;
        // Every id asked for is first noted as having no cost, then overwritten by the rows that
        // came. A product the server does not return thus counts as known and is not asked for
        // again.
        for (const qint64 id : ids)
            read.insert(id, ItemCostRead::none());
        for (int r = 0; r < rows->rowCount(); ++r)
            read.insert(rows->value(r, QStringLiteral("goodsid")).toLongLong(),
                        ItemCostRead::of(rows->value(r, QStringLiteral("itemcostprice")).toDouble()));
    }
    if (read.isEmpty())
        return;
    // The map moves into the new lookup, but before_ is copied, because the destructor still needs
    // it. Ids from a failed portion are not in the map and go to the fallback one by one.
    form_.ItemCost = [read = std::move(read), fallback = before_](qint64 goodsId) {
        const auto known = read.constFind(goodsId);
        return known != read.cend() ? *known : fallback(goodsId);
    };
}

ItemCostBatch::~ItemCostBatch()
{
    // Also runs after an early return, where it puts back the same lookup. The form has to outlive
    // the batch.
    form_.ItemCost = before_;
}

void AddLinesFromHistory(SsBillForm &form)
{
    // The customer first: a name typed into 客户名称 and not taken yet is taken, or listed when
    // customers share it, or offered the quick add.
    if (!form.RequireChosen(form.BoxCustomer, QStringLiteral("请先选择客户！")))
        return;
    if (!form.ClientDataSet2->isActive())
        return;
    TForm_AA_Customer_History picker(&form);
    picker.CustomerId = form.CustomerId;
    if (!picker.ExecModal())
        return;
    const QList<int> ticked = picker.TickedDetailIds();
    const NewLineDesigner designer = NewLineDesigner::FromSignIn();
    SsBillForm::LineAppendScope adding(&form);
    for (int id : ticked) {
        // Each ticked id is read on its own, so one that fails or no longer exists costs only its
        // own line.
        std::optional<FetchFailure> failure;
        const std::optional<xh::DataSet> past =
            FetchDataSet(0, QStringLiteral("v_ss_servicedetail a"), QStringLiteral("*"), QStringLiteral("servicedetailid asc"), 1,
                         QStringLiteral("servicedetailid=") + QString::number(id), &failure);
        if (!past || past->rowCount() == 0) {
            // Skipped without a message; the log keeps why.
            if (failure)
                failure->log(QStringLiteral("读取历史业务失败！"));
            continue;
        }
        // The filler holds past by reference, and past lives for this pass only, so it has to run
        // before AppendPostedLine returns.
        form.AppendPostedLine([&](ClientDataSet &line) { FillLineFromPastLine(line, *past, 0, designer); });
    }
}

} // namespace xh::client
