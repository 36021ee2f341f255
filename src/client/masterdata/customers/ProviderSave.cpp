/*
 * Supplies what is special to a supplier record to the shared partner save, and applies the rules
 * for its contact persons. A contact row counts as blank when its entry fields hold nothing but
 * spaces. DropBlankLinkmen has to run before FirstLinkmanWithoutName, because a blank added row
 * has no name either and would be reported. LinkmenChanged ignores such rows by itself and needs
 * no clean-up first.
 */
#include "ProviderSave.h"

#include "client/masterdata/customers/PartnerSave.h"

#include "platform/dataset/ClientDataSet.h"

namespace xh::client {

namespace {

// Takes the values through a function so that one test serves both a row of the dataset and an
// entry of its change log. A field the dataset lacks is skipped and does not stop a row from being
// blank.
bool blankLinkmanValues(const xh::data::ClientDataSet &linkmen, const std::function<QVariant(int field)> &value)
{
    for (const QString &f : LinkmanEntryFields()) {
        const int i = linkmen.fieldIndex(f);
        if (i >= 0 && !value(i).toString().trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

EditorFields ProviderFields()
{
    // 厂商/供应商 starts ticked in a new record: the editor presets it, so that an insert
    // names it ("provider" -1) as it names every flag that is ticked.
    return PartnerFields({
        LookupField("providertypeid", "BoxType", "by_providertype"),
        {},
        {},
        {FlagField("customer", "CheckBox1"), FlagField("outflag", "CheckBox5"), FlagField("provider", "CheckBox11"),
         FlagField("useflag", "CheckBox3")},
    });
}

MasterFieldSpecs ProviderFieldSpecs()
{
    return FieldSpecsOf(ProviderFields());
}

// The values are given by position, and three of the parts are string lists of one type.
// Reordering the members of PartnerSaveParts could therefore move the flags to another place
// without a compile error.
MasterSaveSpec ProviderSaveSpec()
{
    // An insert names the flags in another order than an update.
    return PartnerSaveSpec({2,
                            QStringLiteral("providertypeid"),
                            {},
                            {},
                            {QStringLiteral("customer"), QStringLiteral("useflag"), QStringLiteral("outflag"),
                             QStringLiteral("provider")},
                            {QStringLiteral("aa_linkman"), QStringLiteral("linkmanid"), QStringLiteral("companyid"),
                             QStringLiteral("linkmanid asc")}});
}

ColumnValues ProviderFixedInsert(const QString &today)
{
    return {{QStringLiteral("startdate"), QLatin1Char('\'') + today + QLatin1Char('\'')}};
}

std::optional<MutliTBRequest> BuildProviderSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                                       const QString &now, int operatorId, const DetailChanges &linkmen)
{
    // The first ten characters of now are its date part, which becomes the start date.
    return BuildPartnerSaveRequest(ProviderSaveSpec(), ProviderFields(), ProviderFixedInsert(now.left(10)), mode, id, loaded,
                                   current, now, operatorId, linkmen);
}

QStringList LinkmanEntryFields()
{
    return {QStringLiteral("name"),  QStringLiteral("sex"), QStringLiteral("department"), QStringLiteral("job"),
            QStringLiteral("phone"), QStringLiteral("e_mail"), QStringLiteral("qq"),       QStringLiteral("remark")};
}

bool IsBlankLinkman(const xh::data::ClientDataSet &linkmen, int row)
{
    return blankLinkmanValues(linkmen, [&](int field) { return linkmen.valueAt(row, field); });
}

int DropBlankLinkmen(xh::data::ClientDataSet &linkmen)
{
    // The loop reads column 0 as the key, so a dataset without fields must not reach it.
    if (!linkmen.isActive() || linkmen.fieldCount() == 0)
        return 0;
    int dropped = 0;
    // Runs from the end because a deletion moves the later rows up: once row 2 is gone, the old
    // row 3 is row 2, and a forward loop would step over it.
    for (int row = linkmen.recordCount() - 1; row >= 0; --row) {
        // Rows of the server have their key; only rows added here are dropped.
        if (!linkmen.valueAt(row, 0).isNull() || !IsBlankLinkman(linkmen, row))
            continue;
        if (linkmen.moveTo(row) && linkmen.deleteRecord())
            ++dropped;
    }
    return dropped;
}

int FirstLinkmanWithoutName(const xh::data::ClientDataSet &linkmen)
{
    // An inactive dataset or one without a name column also gives -1, just as when every row has a
    // name. A server row whose fields were all cleared is still found here, since DropBlankLinkmen
    // keeps it.
    const int name = linkmen.isActive() ? linkmen.fieldIndex(QStringLiteral("name")) : -1;
    if (name < 0)
        return -1;
    for (int row = 0; row < linkmen.recordCount(); ++row)
        if (linkmen.valueAt(row, name).toString().trimmed().isEmpty())
            return row;
    return -1;
}

bool LinkmenChanged(const xh::data::ClientDataSet &linkmen)
{
    if (!linkmen.isActive())
        return false;
    for (const xh::data::RowChange &c : linkmen.changeLog()) {
        // Only a blank insertion is passed over; the first entry of another kind, or an insertion
        // with content, settles the answer.
        if (c.kind == xh::data::ChangeKind::Inserted && blankLinkmanValues(linkmen, [&](int field) { return c.current.value(field); }))
            continue;
        return true;
    }
    return false;
}

} // namespace xh::client
