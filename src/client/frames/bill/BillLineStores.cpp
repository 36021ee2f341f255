/*
 * Keeps the warehouse id and name on a bill's lines, working on the form's ClientDataSet2 and its
 * grid DBGridEh2. Reads go through lineId, where 0 stands for no id; the warehouse writes to
 * existing lines go through one helper that acts on the current row. Hence the setters first post
 * the row being edited, then move to their target, then write. Basket rows are merged into a
 * matching line or appended, and linesReady checks the result before a save.
 */
#include "client/frames/bill/BillLineStores.h"

#include "client/frames/bill/BillForm.h"

#include "platform/dataset/ClientDataSet.h"

#include <QAction>
#include <QMenu>

namespace xh::client::BillLineStores {

qint64 lineId(const xh::data::ClientDataSet &lines, int row, const QString &field)
{
    const int f = lines.fieldIndex(field);
    if (f < 0)
        return 0;
    const QVariant v = lines.valueAt(row, f);
    return v.isNull() ? 0 : v.toLongLong();
}

namespace {

// Writes to whichever row is current, so the caller moves there first. Id and name are set in one
// edit, so a line is not posted with the name of another warehouse.
void billLineStoresWrite(xh::data::ClientDataSet &lines, qint64 storeId, const QString &name)
{
    lines.edit();
    lines.setValue(QStringLiteral("storeid"), storeId);
    lines.setValue(QStringLiteral("by_goodsstore"), name);
    lines.post();
}

} // namespace

qint64 storeOf(const BillForm &form, int row)
{
    return lineId(*form.ClientDataSet2, row, QStringLiteral("storeid"));
}

// Returns true once a line matches, even if its post failed; the outcome is in *posted, which
// stays untouched without a match. With lines (goods 7, store 1) and (7, 2), a basket row (7, 2)
// adds its qty to row 1.
bool addToLineOf(BillForm &form, const QVariantMap &row, bool keepTaken, bool *posted)
{
    xh::data::ClientDataSet &lines = *form.ClientDataSet2;
    const qint64 goodsId = row.value(QStringLiteral("goodsid")).toLongLong();
    const qint64 storeId = row.value(QStringLiteral("storeid")).toLongLong();
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (lineId(lines, r, QStringLiteral("goodsid")) != goodsId || storeOf(form, r) != storeId ||
            (keepTaken && lineId(lines, r, QStringLiteral("referbillid")) != 0))
            continue;
        *posted = form.AddToLineQuantity(r, row.value(QStringLiteral("qty")));
        return true;
    }
    return false;
}

int firstLineWithout(const BillForm &form)
{
    for (int r = 0; r < form.ClientDataSet2->recordCount(); ++r)
        if (storeOf(form, r) == 0)
            return r;
    return -1;
}

void setStore(BillForm &form, int row, qint64 storeId, const QString &name)
{
    xh::data::ClientDataSet &lines = *form.ClientDataSet2;
    // The range is tested first, so a bad row posts nothing.
    if (row < 0 || row >= lines.recordCount() || !form.DBGridEh2->postLine())
        return;
    lines.moveTo(row);
    billLineStoresWrite(lines, storeId, name);
}

void setAllStores(BillForm &form, qint64 storeId, const QString &name)
{
    xh::data::ClientDataSet &lines = *form.ClientDataSet2;
    if (lines.isEmpty() || !form.DBGridEh2->postLine())
        return;
    // Read after the post and restored at the end, because the loop moves the current row through
    // every line.
    const int current = lines.currentRow();
    const bool painted = form.DBGridEh2->updatesEnabled();
    form.DBGridEh2->setUpdatesEnabled(false);
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.moveTo(r);
        billLineStoresWrite(lines, storeId, name);
    }
    form.DBGridEh2->setUpdatesEnabled(painted);
    lines.moveTo(current);
}

QAction *addAllStoresItem(BillForm &form, const QString &objectName, const StorePicker &pick)
{
    auto *item = new QAction(QStringLiteral("批量修改仓库"), &form);
    item->setObjectName(objectName);
    // With an empty menu value(0) is null, and insertAction then appends.
    form.PopupMenu2->insertAction(form.PopupMenu2->actions().value(0), item);
    // The picker is captured by copy, since the reference passed in may be gone when the item is
    // triggered.
    QObject::connect(item, &QAction::triggered, &form, [&form, pick] {
        if (form.ClientDataSet2->isEmpty())
            return;
        if (const auto store = pick())
            setAllStores(form, store->first, store->second);
    });
    return item;
}

bool pickLineStore(BillForm &form, const QString &field, int row, const StorePicker &pick)
{
    if (field.compare(QLatin1String("by_goodsstore"), Qt::CaseInsensitive) != 0)
        return false;
    const xh::data::ClientDataSet &lines = *form.ClientDataSet2;
    // Still true without a product: the column is handled here, just with no picker opened.
    if (row < 0 || row >= lines.recordCount() || lineId(lines, row, QStringLiteral("goodsid")) <= 0)
        return true;
    if (const auto store = pick())
        setStore(form, row, store->first, store->second);
    return true;
}

bool addBasketRow(BillForm &form, const QVariantMap &row, const BasketLineRule &rule)
{
    bool posted = false;
    if (addToLineOf(form, row, rule.keepTaken, &posted))
        return posted;
    const qint64 storeId = row.value(QStringLiteral("storeid")).toLongLong();
    return form.AppendPostedLine([&](xh::data::ClientDataSet &l) {
        // With storeWhenNone false and storeid 0, both warehouse fields are left unwritten.
        if (rule.storeWhenNone || storeId != 0) {
            l.setValue(QStringLiteral("storeid"), storeId);
            l.setValue(QStringLiteral("by_goodsstore"), row.value(QStringLiteral("store")));
        }
        l.setValue(QStringLiteral("goodsid"), row.value(QStringLiteral("goodsid")).toLongLong());
        for (const auto &[field, from] : rule.copies)
            l.setValue(QString::fromLatin1(field), row.value(QString::fromLatin1(from)));
    });
}

bool linesReady(BillForm &form)
{
    const xh::data::ClientDataSet &lines = *form.ClientDataSet2;
    if (!lines.isActive() || lines.isEmpty()) {
        BillForm::RefuseSave(QStringLiteral("明细不能为空，请新增！"), form.DBGridEh2);
        return false;
    }
    // Row 0 is a valid find, so the test is against -1, not for non-zero.
    if (const int r = firstLineWithout(form); r >= 0) {
        form.DBGridEh2->selectCell(r, QStringLiteral("by_goodsstore"));
        BillForm::RefuseSave(QStringLiteral("明细中仓库不能为空，请添加！"), form.DBGridEh2);
        return false;
    }
    return true;
}

} // namespace xh::client::BillLineStores
