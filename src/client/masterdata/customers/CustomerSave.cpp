#include "CustomerSave.h"

namespace xh::client {

namespace {

EditorField text(const char *column, const char *control, const QString &writeAs = {})
{
    return {{QString::fromLatin1(column), FieldKind::Text, writeAs, {}, {}}, QString::fromLatin1(control), {}};
}

EditorField lookup(const char *column, const char *control, const char *display)
{
    return {{QString::fromLatin1(column), FieldKind::Id, {}, {}, {}}, QString::fromLatin1(control), QString::fromLatin1(display)};
}

EditorField number(const char *column, FieldKind kind, const char *control, const char *blank, const QString &caption)
{
    return {{QString::fromLatin1(column), kind, {}, QString::fromLatin1(blank), caption}, QString::fromLatin1(control), {}};
}

EditorField flag(const char *column, const char *control)
{
    return {{QString::fromLatin1(column), FieldKind::Flag, {}, {}, {}}, QString::fromLatin1(control), {}};
}

} // namespace

EditorFields CustomerFields()
{
    return {
        text("name", "Edit1"),
        text("namecode", "Edit24"),
        text("tablecode", "Edit2"),
        lookup("areaid", "BoxArea", "by_area"),
        lookup("customertypeid", "BoxType", "by_customertype"),
        lookup("salesmanid", "BoxSalesman", "by_salesman"),
        text("linkman", "Edit17"),
        {{QStringLiteral("birthday"), FieldKind::Date, {}, {}, {}}, QStringLiteral("MaskEdit1"), {}},
        text("phone", "Edit4"),
        text("adr", "Edit8"),
        text("zip", "Edit9"),
        text("e_mail", "Edit11", QStringLiteral("E_Mail")),
        text("url", "Edit12"),
        text("qq", "Edit13", QStringLiteral("QQ")),
        text("remark", "Edit14"),
        number("creditamt", FieldKind::Number, "Edit21", "0", QStringLiteral("信用金额")),
        number("creditdays", FieldKind::Integer, "Edit6", "0", QStringLiteral("信用天数")),
        number("disc", FieldKind::Number, "Edit15", "1", QStringLiteral("优惠折扣")),
        flag("provider", "CheckBox1"),
        flag("outflag", "CheckBox5"),
        flag("useflag", "CheckBox3"),
        text("userdef1", "ZDY1"),
        text("userdef2", "ZDY2"),
        text("userdef3", "ZDY3"),
        text("userdef4", "ZDY4"),
        text("userdef5", "ZDY5"),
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
