/*
 * Puts the columns that customers and suppliers share together with those of one kind, once as
 * editor fields and once as a save specification. PartnerFields gives the order for the change
 * test and updates, PartnerSaveSpec the order for inserts. BuildPartnerSaveRequest then joins both
 * with the loaded and current values and leaves the request itself to BuildMutliTBRequest. A
 * shared column has to be kept in both lists, since neither is derived from the other.
 */
#include "client/masterdata/customers/PartnerSave.h"

namespace xh::client {

EditorFields PartnerFields(const PartnerFieldParts &parts)
{
    EditorFields f = {
        TextField("name", "Edit1"),
        TextField("namecode", "Edit24"),
        TextField("tablecode", "Edit2"),
        LookupField("areaid", "BoxArea", "by_area"),
        parts.category,
        LookupField("salesmanid", "BoxSalesman", "by_salesman"),
        TextField("linkman", "Edit17"),
    };
    // An empty part adds nothing: a supplier has none here, so its phone directly follows linkman.
    f += parts.afterLinkman;
    f += {
        TextField("phone", "Edit4"),
        TextField("adr", "Edit8"),
        TextField("zip", "Edit9"),
        TextField("e_mail", "Edit11", {}, QStringLiteral("E_Mail")),
        TextField("url", "Edit12"),
        TextField("qq", "Edit13", {}, QStringLiteral("QQ")),
        TextField("remark", "Edit14"),
        NumberField("creditamt", "Edit21", QStringLiteral("信用金额"), QStringLiteral("0"), FieldKind::Number),
        NumberField("creditdays", "Edit6", QStringLiteral("信用天数"), QStringLiteral("0"), FieldKind::Integer),
    };
    f += parts.afterCredit;
    f += parts.flags;
    f += {
        TextField("userdef1", "ZDY1"), TextField("userdef2", "ZDY2"), TextField("userdef3", "ZDY3"),
        TextField("userdef4", "ZDY4"), TextField("userdef5", "ZDY5"),
    };
    return f;
}

MasterSaveSpec PartnerSaveSpec(const PartnerSaveParts &parts)
{
    MasterSaveSpec s;
    s.table = QStringLiteral("aa_company");
    s.keyColumn = QStringLiteral("companyid");
    s.codeSeries = parts.codeSeries;
    // The category is a bare column name here but a whole field in PartnerFields; both must name
    // the same column, as providertypeid does for suppliers.
    s.insertOrder = {QStringLiteral("name"),   QStringLiteral("namecode"), QStringLiteral("tablecode"),
                     QStringLiteral("areaid"), parts.category,             QStringLiteral("salesmanid"),
                     QStringLiteral("linkman")};
    s.insertOrder += parts.afterLinkman;
    s.insertOrder += {QStringLiteral("phone"), QStringLiteral("adr"),    QStringLiteral("e_mail"),
                      QStringLiteral("zip"),   QStringLiteral("url"),    QStringLiteral("qq"),
                      QStringLiteral("remark"), QStringLiteral("creditamt"), QStringLiteral("creditdays")};
    s.insertOrder += parts.afterCredit;
    s.insertOrder += parts.flags;
    // Gives userdef1 to userdef5, the same five columns that PartnerFields lists one by one.
    for (int i = 1; i <= 5; ++i)
        s.insertOrder += QStringLiteral("userdef%1").arg(i);
    s.details = {parts.detail};
    return s;
}

std::optional<MutliTBRequest> BuildPartnerSaveRequest(const MasterSaveSpec &spec, const EditorFields &fields,
                                                      const ColumnValues &fixedInsert, int mode, qint64 id,
                                                      const FieldValues &loaded, const FieldValues &current,
                                                      const QString &now, int operatorId, const DetailChanges &details)
{
    MasterSaveInput in;
    in.mode = mode;
    in.id = id;
    in.loaded = loaded;
    in.current = current;
    in.now = now;
    in.operatorId = operatorId;
    in.fixedInsert = fixedInsert;
    in.details = details;
    // The editor fields are reduced to their save specifications here, and an empty result for an
    // unchanged update is passed on as it is.
    return BuildMutliTBRequest(spec, FieldSpecsOf(fields), in);
}

} // namespace xh::client
