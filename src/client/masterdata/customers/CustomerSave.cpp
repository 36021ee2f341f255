#include "CustomerSave.h"

namespace xh::client {

EditorFields CustomerFields()
{
    return {
        TextField("name", "Edit1"),
        TextField("namecode", "Edit24"),
        TextField("tablecode", "Edit2"),
        LookupField("areaid", "BoxArea", "by_area"),
        LookupField("customertypeid", "BoxType", "by_customertype"),
        LookupField("salesmanid", "BoxSalesman", "by_salesman"),
        TextField("linkman", "Edit17"),
        KindField("birthday", FieldKind::Date, "MaskEdit1"),
        TextField("phone", "Edit4"),
        TextField("adr", "Edit8"),
        TextField("zip", "Edit9"),
        TextField("e_mail", "Edit11", {}, QStringLiteral("E_Mail")),
        TextField("url", "Edit12"),
        TextField("qq", "Edit13", {}, QStringLiteral("QQ")),
        TextField("remark", "Edit14"),
        NumberField("creditamt", "Edit21", QStringLiteral("信用金额"), QStringLiteral("0"), FieldKind::Number),
        NumberField("creditdays", "Edit6", QStringLiteral("信用天数"), QStringLiteral("0"), FieldKind::Integer),
        NumberField("disc", "Edit15", QStringLiteral("优惠折扣"), QStringLiteral("1"), FieldKind::Number),
        FlagField("provider", "CheckBox1"),
        FlagField("outflag", "CheckBox5"),
        FlagField("useflag", "CheckBox3"),
        TextField("userdef1", "ZDY1"),
        TextField("userdef2", "ZDY2"),
        TextField("userdef3", "ZDY3"),
        TextField("userdef4", "ZDY4"),
        TextField("userdef5", "ZDY5"),
    };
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
    MasterSaveInput in;
    in.mode = mode;
    in.id = id;
    in.loaded = loaded;
    in.current = current;
    in.now = now;
    in.operatorId = operatorId;
    in.fixedInsert = CustomerFixedInsert(now.left(10));
    in.details = addresses;
    return BuildMutliTBRequest(CustomerSaveSpec(), CustomerFieldSpecs(), in);
}

} // namespace xh::client
