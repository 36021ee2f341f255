/*
 * Keeps the process's catalogue of bill kinds and routes the opening of their bills.
 * RegisterBillKind puts a kind's row into the catalogue and its window into the form registry
 * under the header table's name. Existing bills are then opened through that registry, while a new
 * bill runs a menu command on the current form host. The rights checks here supply the refusal
 * texts shown to the user.
 */
#include "client/frames/bill/BillKinds.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/Rights.h"

#include <algorithm>

namespace xh::client {

QString BillRights::right(const char *action) const
{
    return function.action(action).text();
}

QString BillRights::refusal(const QString &actionCaption) const
{
    return RightToAddText(place, actionCaption);
}

bool BillRights::held(const char *action) const
{
    // The action's caption serves both as the key of the right and as the wording of the refusal.
    // The message box is shown here, so a caller only has to stop on false.
    if (HasRight(right(action)))
        return true;
    ShowInfo(refusal(QString::fromUtf8(action)));
    return false;
}

bool BillRights::heldToSave(bool audit, bool editing) const
{
    // Audit takes precedence: saving an edited bill with audit asks for 审核 alone, not for 修改 as
    // well.
    if (audit)
        return held("审核");
    return editing ? held("修改") : held("新增");
}

BillRights WindowRights(rights::Function window)
{
    return {window, window.place()};
}

namespace {

// The entry form as the menu opens it (its right tested first), beside the window that asked:
// nothing is stored yet.
int runBillEntryItem(const QString &item)
{
    // Without a form host nothing runs, and the result is 0 just the same.
    if (FormHost *host = CurrentFormHost())
        host->RunCommand(item);
    return 0;
}

} // namespace

bool BillKind::opens(OpenMode mode) const
{
    // A new bill depends on the kind's own menu item, not on the registry. The other modes are
    // asked of the registry by table, so kinds sharing a table share that answer.
    if (mode == OpenMode::New)
        return !entryItem.isEmpty() && noWindowYet.isEmpty();
    return noWindowYet.isEmpty() && Forms().opens(table, mode);
}

int BillKind::open(QWidget *owner, qint64 id, OpenMode mode) const
{
    if (!opens(mode))
        return 0;
    if (mode == OpenMode::New)
        return runBillEntryItem(entryItem);
    return OpenBill(table, owner, id, mode);
}

BillKind MakeBillKind(const BillKindRow &row)
{
    const QString prefix = QString::fromLatin1(row.prefix) + QLatin1Char('_');
    const QString name = QString::fromLatin1(row.name);
    BillKind k;
    k.table = prefix + name;
    k.caption = QString::fromUtf8(row.caption);
    k.method = row.method;
    k.module = row.module;
    k.kind = row.kind;
    // The view names are built from k.table and k.lineTable, so those must be set first. For "ac"
    // and "charge" this gives v_ac_charge, chargeid, ac_chargedetail and v_ac_chargedetail.
    k.headerView = QStringLiteral("v_") + k.table;
    k.headerKey = name + QStringLiteral("id");
    k.lineTable = k.table + QStringLiteral("detail");
    k.lineView = QStringLiteral("v_") + k.lineTable;
    k.lineKey = name + QStringLiteral("detailid");
    k.codeSeries = row.codeSeries;
    k.entry = WindowRights(row.entry);
    k.list = WindowRights(row.list);
    k.printKind = row.printKind;
    k.printStyles = row.printStyles;
    k.logKind = row.logKind;
    k.entryItem = QString::fromLatin1(row.entryItem);
    return k;
}

void BillCatalogue::add(const BillKind &kind)
{
    for (BillKind &k : kinds_)
        if (k.key() == kind.key()) {
            // Overwriting in place keeps the kind's position and its address, so pointers given
            // out earlier now read the new row.
            k = kind;
            return;
        }
    // Appending to a deque leaves references to its elements valid, which the pointers from find,
    // ofTable and kinds rely on; a vector could move the rows.
    kinds_.push_back(kind);
}

const BillKind *BillCatalogue::find(const BillKindKey &key) const
{
    for (const BillKind &k : kinds_)
        if (k.key() == key)
            return &k;
    return nullptr;
}

QList<const BillKind *> BillCatalogue::ofTable(const QString &table) const
{
    QList<const BillKind *> found;
    for (const BillKind &k : kinds_)
        if (k.table == table)
            found << &k;
    return found;
}

QList<const BillKind *> BillCatalogue::kinds() const
{
    QList<const BillKind *> all;
    for (const BillKind &k : kinds_)
        all << &k;
    return all;
}

BillCatalogue &BillKinds()
{
    // Made on the first call, so registration does not depend on the initialisation order of other
    // static objects.
    static BillCatalogue catalogue;
    return catalogue;
}

void RegisterBillKind(FormRegistry &r, const BillKind &kind, std::initializer_list<OpenMode> modes, Opener open)
{
    BillKinds().add(kind);
    if (open)
        r.addOpener(kind.table, modes, std::move(open));
    // Runs after the kind's own opener is added, so an opener given for OpenMode::New wins over
    // the menu command. The lambda holds its own copy of the item, since kind is only a reference.
    if (!kind.entryItem.isEmpty() && !r.opens(kind.table, OpenMode::New))
        r.addOpener(kind.table, {OpenMode::New}, [item = kind.entryItem](const OpenRequest &) { return runBillEntryItem(item); });
}

int OpenBill(const QString &table, QWidget *owner, qint64 id, OpenMode mode)
{
    return OpenRecord(table, owner, id, mode);
}

bool ViewBillOrTell(const QString &table, QWidget *owner, qint64 id)
{
    const QList<const BillKind *> kinds = BillKinds().ofTable(table);
    // One kind with noWindowYet blocks the whole table, even if another kind sharing it has a
    // window. A table with no kinds passes this test and is left to the registry.
    const bool windowToCome = std::any_of(kinds.begin(), kinds.end(), [](const BillKind *k) { return !k->noWindowYet.isEmpty(); });
    if (table.isEmpty() || windowToCome || !Forms().opens(table, OpenMode::ViewOnly)) {
        ShowInfo(QStringLiteral("业务明细不存在！"));
        return false;
    }
    // The result of OpenBill is dropped: true means that the view was requested, not that anything
    // was stored.
    OpenBill(table, owner, id, OpenMode::ViewOnly);
    return true;
}

} // namespace xh::client
