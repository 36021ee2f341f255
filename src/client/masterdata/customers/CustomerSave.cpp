#include "CustomerSave.h"

#include "client/masterdata/customers/PartnerSave.h"

namespace xh::client {

EditorFields CustomerFields()
{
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
    MasterSaveSpec s;
    s.table = QStringLiteral("aa_company");
    s.keyColumn = QStringLiteral("companyid");
    s.codeSeries = 1;
    // An insert names the e-mail before the postcode and the stop flag before the
    // outsourcer flag, unlike an update.
    s.insertOrder = {QStringLiteral("name"),     QStringLiteral("namecode"),   QStringLiteral("tablecode"),
                     QStringLiteral("areaid"),   QStringLiteral("customertypeid"), QStringLiteral("salesmanid"),
                     QStringLiteral("linkman"),  QStringLiteral("birthday"),   QStringLiteral("phone"),
                     QStringLiteral("adr"),      QStringLiteral("e_mail"),     QStringLiteral("zip"),
                     QStringLiteral("url"),      QStringLiteral("qq"),         QStringLiteral("remark"),
                     QStringLiteral("creditamt"), QStringLiteral("creditdays"), QStringLiteral("disc"),
                     QStringLiteral("provider"), QStringLiteral("useflag"),    QStringLiteral("outflag"),
                     QStringLiteral("userdef1"), QStringLiteral("userdef2"),   QStringLiteral("userdef3"),
                     QStringLiteral("userdef4"), QStringLiteral("userdef5")};
    s.details = {{QStringLiteral("aa_companyadr"), QStringLiteral("companyadrid"), QStringLiteral("companyid"),
                  QStringLiteral("name asc")}};
    return s;
}

ColumnValues CustomerFixedInsert(const QString &today)
{
    return {{QStringLiteral("customer"), QStringLiteral("1")},
            {QStringLiteral("startdate"), QLatin1Char('\'') + today + QLatin1Char('\'')}};
}

std::optional<MutliTBRequest> BuildCustomerSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                        const QString &now, int operatorId, const DetailChanges &addresses)
{
    return BuildPartnerSaveRequest(CustomerSaveSpec(), CustomerFields(), CustomerFixedInsert(now.left(10)), mode, id, loaded,
                                   current, now, operatorId, addresses);
}

} // namespace xh::client
