/*
 * Describes a customer to the shared partner save: its fields, its insert order and its fixed
 * columns. BuildCustomerSaveRequest joins these parts and leaves the comparing of loaded and
 * current values to BuildPartnerSaveRequest.
 */
#include "CustomerSave.h"

#include "client/masterdata/customers/PartnerSave.h"

namespace xh::client {

EditorFields CustomerFields()
{
    // The order of the flags here differs from the insert list in CustomerSaveSpec, so a new field
    // has to be added in both places.
    return PartnerFields({
        LookupField("customertypeid", "BoxType", "by_customertype"),
        {KindField("birthday", FieldKind::Date, "MaskEdit1")},
        {NumberField("disc", "Edit15", QStringLiteral("优惠折扣"), QStringLiteral("1"), FieldKind::Number)},
        {FlagField("provider", "CheckBox1"), FlagField("outflag", "CheckBox5"), FlagField("useflag", "CheckBox3")},
    });
}

MasterFieldSpecs CustomerFieldSpecs()
{
    return FieldSpecsOf(CustomerFields());
}

MasterSaveSpec CustomerSaveSpec()
{
    // An insert names the stop flag before the outsourcer flag, unlike an update.
    return PartnerSaveSpec({1,
                            QStringLiteral("customertypeid"),
                            {QStringLiteral("birthday")},
                            {QStringLiteral("disc")},
                            {QStringLiteral("provider"), QStringLiteral("useflag"), QStringLiteral("outflag")},
                            {QStringLiteral("aa_companyadr"), QStringLiteral("companyadrid"), QStringLiteral("companyid"),
                             QStringLiteral("name asc")}});
}

// The values are ready SQL text: the date carries its own quotes and the number has none.
ColumnValues CustomerFixedInsert(const QString &today)
{
    return {{QStringLiteral("customer"), QStringLiteral("1")},
            {QStringLiteral("startdate"), QLatin1Char('\'') + today + QLatin1Char('\'')}};
}

std::optional<MutliTBRequest> BuildCustomerSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                        const QString &now, int operatorId, const DetailChanges &addresses)
{
    // The first ten characters of now are the day, so "yyyy-mm-dd hh:mm:ss" gives the start date
    // without its time.
    return BuildPartnerSaveRequest(CustomerSaveSpec(), CustomerFields(), CustomerFixedInsert(now.left(10)), mode, id, loaded,
                                   current, now, operatorId, addresses);
}

} // namespace xh::client
