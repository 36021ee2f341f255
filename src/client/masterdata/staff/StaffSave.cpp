#include "client/masterdata/staff/StaffSave.h"

namespace xh::client {

namespace {

EditorField staffText(const char *column, const char *control, const char *blank = "")
{
    return {{QString::fromLatin1(column), FieldKind::Text, {}, QString::fromUtf8(blank), {}}, QString::fromLatin1(control)};
}

EditorField staffOf(const char *column, FieldKind kind, const char *control)
{
    return {{QString::fromLatin1(column), kind, {}, {}, {}}, QString::fromLatin1(control)};
}

EditorField staffNumber(const char *column, const char *control, const char *caption)
{
    return {{QString::fromLatin1(column), FieldKind::Number, {}, QStringLiteral("0"), QString::fromUtf8(caption)},
            QString::fromLatin1(control)};
}

} // namespace

EditorFields StaffFields()
{
    return {
        staffText("name", "Edit3"),
        staffText("namecode", "Edit24"),
        staffText("tablecode", "Edit1"),
        staffOf("birthday", FieldKind::Date, "MaskEdit1"),
        staffText("sex", "ComboBox2", "0"),
        staffText("place", "Edit2"),
        staffText("education", "ComboBox1", "本科"),
        staffText("professional", "Edit4"),
        staffText("school", "Edit16"),
        staffText("job", "Edit17"),
        staffOf("departmentid", FieldKind::Id, "ComboBox3"),
        staffOf("chargetypeid", FieldKind::Id, "ComboBox6"),
        staffOf("invoiceid", FieldKind::Id, "ComboBox7"),
        staffOf("dispatchgradeid", FieldKind::Id, "ComboBox4"),
        staffOf("entrydate", FieldKind::Date, "MaskEdit2"),
        staffText("salaryaccount", "Edit5"),
        staffNumber("absepay", "Edit6", "底薪"),
        staffNumber("subsidy", "Edit7", "津贴"),
        staffText("idcard", "Edit8"),
        staffText("phone", "Edit9"),
        staffText("zip", "Edit12"),
        staffText("adr", "Edit13"),
        staffText("e_mail", "Edit14"),
        staffOf("leavedate", FieldKind::Date, "MaskEdit3"),
        staffText("remark", "Edit19"),
        staffOf("design", FieldKind::Flag, "CheckBox1"),
        staffOf("salesman", FieldKind::Flag, "CheckBox3"),
        staffOf("install", FieldKind::Flag, "CheckBox4"),
        staffOf("express", FieldKind::Flag, "CheckBox6"),
        staffOf("make", FieldKind::Flag, "CheckBox7"),
        staffOf("useflag", FieldKind::Flag, "CheckBox8"),
        staffOf("rcvsms", FieldKind::Flag, "CheckBox9"),
        staffOf("replacesms", FieldKind::Flag, "CheckBox10"),
        staffOf("loginflag", FieldKind::Flag, "CheckBox2"),
        staffOf("loginflag_mobile", FieldKind::Flag, "CheckBox5"),
        staffText("ssformula", "Memo3"),
    };
}

MasterFieldSpecs StaffFieldSpecs()
{
    return FieldSpecsOf(StaffFields());
}

MasterSaveSpec StaffSaveSpec()
{
    MasterSaveSpec s;
    s.table = QStringLiteral("aa_staff");
    s.keyColumn = QStringLiteral("staffid");
    s.codeSeries = 3;
    s.updateCodeSeries = 4;
    // An insert names the technical grade before the settlement method, unlike an update.
    s.insertOrder = {QStringLiteral("name"),         QStringLiteral("namecode"),      QStringLiteral("tablecode"),
                     QStringLiteral("birthday"),     QStringLiteral("sex"),           QStringLiteral("place"),
                     QStringLiteral("education"),    QStringLiteral("professional"),  QStringLiteral("school"),
                     QStringLiteral("job"),          QStringLiteral("departmentid"),  QStringLiteral("dispatchgradeid"),
                     QStringLiteral("chargetypeid"), QStringLiteral("invoiceid"),     QStringLiteral("entrydate"),
                     QStringLiteral("salaryaccount"), QStringLiteral("absepay"),      QStringLiteral("subsidy"),
                     QStringLiteral("idcard"),       QStringLiteral("phone"),         QStringLiteral("zip"),
                     QStringLiteral("adr"),          QStringLiteral("e_mail"),        QStringLiteral("leavedate"),
                     QStringLiteral("remark"),       QStringLiteral("design"),        QStringLiteral("salesman"),
                     QStringLiteral("install"),      QStringLiteral("express"),       QStringLiteral("make"),
                     QStringLiteral("useflag"),      QStringLiteral("rcvsms"),        QStringLiteral("replacesms"),
                     QStringLiteral("loginflag"),    QStringLiteral("loginflag_mobile"), QStringLiteral("ssformula")};
    s.details = {{QStringLiteral("aa_staffauthority"), QStringLiteral("staffauthorityid"), QStringLiteral("staffid"),
                  QStringLiteral("by_authority asc"), QStringLiteral("v_aa_staffauthority")},
                 {QStringLiteral("aa_staffdepartment"), QStringLiteral("staffdepartmentid"), QStringLiteral("staffid"),
                  QStringLiteral("by_department asc"), QStringLiteral("v_aa_staffdepartment")}};
    s.insertNaming = InsertNaming::Filled;
    s.stamps = false;
    s.blankCodeIsEmpty = true;
    return s;
}

const QList<QPair<QString, QString>> &StaffSexItems()
{
    static const QList<QPair<QString, QString>> items{
        {QStringLiteral("男"), QStringLiteral("0")}, {QStringLiteral("女"), QStringLiteral("1")}, {QStringLiteral("未知"), QStringLiteral("2")}};
    return items;
}

const QStringList &StaffEducationItems()
{
    static const QStringList items{QStringLiteral("小学"), QStringLiteral("中学"), QStringLiteral("高中"),
                                   QStringLiteral("技校"), QStringLiteral("中专"), QStringLiteral("大专"),
                                   QStringLiteral("本科"), QStringLiteral("硕士"), QStringLiteral("博士")};
    return items;
}

std::optional<MutliTBRequest> BuildStaffSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                                    int operatorId, const DetailChanges &details)
{
    MasterSaveInput in;
    in.mode = mode;
    in.id = id;
    in.loaded = loaded;
    in.current = current;
    in.operatorId = operatorId;
    in.details = details;
    return BuildMutliTBRequest(StaffSaveSpec(), StaffFieldSpecs(), in);
}

} // namespace xh::client
