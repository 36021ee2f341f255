/*
 * Describes a staff record once, as a list of columns paired with editor controls, and derives the
 * field specs of the save from that list. StaffSaveSpec adds the tables, the code series and the
 * insert order. BuildStaffSaveRequest joins both with the loaded and current values and leaves the
 * building of the arrays to BuildMutliTBRequest.
 */
#include "client/masterdata/staff/StaffSave.h"

namespace xh::client {

// Each entry ties a column to the control of that name in the editor. The control numbers do not
// follow the field order (ComboBox2 holds the sex, ComboBox1 the education), so go by the pairs
// when adding or moving an entry. The "0" given with sex is the code of 男 in StaffSexItems, and 本科
// is an entry of StaffEducationItems; keep these in step if either list changes.
EditorFields StaffFields()
{
    return {
        TextField("name", "Edit3"),
        TextField("namecode", "Edit24"),
        TextField("tablecode", "Edit1"),
        KindField("birthday", FieldKind::Date, "MaskEdit1"),
        TextField("sex", "ComboBox2", QStringLiteral("0")),
        TextField("place", "Edit2"),
        TextField("education", "ComboBox1", QStringLiteral("本科")),
        TextField("professional", "Edit4"),
        TextField("school", "Edit16"),
        TextField("job", "Edit17"),
        KindField("departmentid", FieldKind::Id, "ComboBox3"),
        KindField("chargetypeid", FieldKind::Id, "ComboBox6"),
        KindField("invoiceid", FieldKind::Id, "ComboBox7"),
        KindField("dispatchgradeid", FieldKind::Id, "ComboBox4"),
        KindField("entrydate", FieldKind::Date, "MaskEdit2"),
        TextField("salaryaccount", "Edit5"),
        NumberField("absepay", "Edit6", QStringLiteral("底薪")),
        NumberField("subsidy", "Edit7", QStringLiteral("津贴")),
        TextField("idcard", "Edit8"),
        TextField("phone", "Edit9"),
        TextField("zip", "Edit12"),
        TextField("adr", "Edit13"),
        TextField("e_mail", "Edit14"),
        KindField("leavedate", FieldKind::Date, "MaskEdit3"),
        TextField("remark", "Edit19"),
        KindField("design", FieldKind::Flag, "CheckBox1"),
        KindField("salesman", FieldKind::Flag, "CheckBox3"),
        KindField("install", FieldKind::Flag, "CheckBox4"),
        KindField("express", FieldKind::Flag, "CheckBox6"),
        KindField("make", FieldKind::Flag, "CheckBox7"),
        KindField("useflag", FieldKind::Flag, "CheckBox8"),
        KindField("rcvsms", FieldKind::Flag, "CheckBox9"),
        KindField("replacesms", FieldKind::Flag, "CheckBox10"),
        KindField("loginflag", FieldKind::Flag, "CheckBox2"),
        KindField("loginflag_mobile", FieldKind::Flag, "CheckBox5"),
        TextField("ssformula", "Memo3"),
    };
}

// Taken from StaffFields rather than written out again, so the editor and the save work from the
// same columns in the same order.
MasterFieldSpecs StaffFieldSpecs()
{
    return FieldSpecsOf(StaffFields());
}

// insertOrder holds the same 36 columns as StaffFields, so a column added there has to be added
// here too. The two orders differ in one place: after departmentid an update goes on with
// chargetypeid, invoiceid, dispatchgradeid, an insert with dispatchgradeid, chargetypeid,
// invoiceid.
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
    // Each entry gives the table written, its key column, the column that links it to the staff
    // member, the sort order and the view. The entries must stand in the order of the details
    // argument of BuildStaffSaveRequest, groups first and departments second, because the two
    // lists correspond by position.
    s.details = {{QStringLiteral("aa_staffauthority"), QStringLiteral("staffauthorityid"), QStringLiteral("staffid"),
                  QStringLiteral("by_authority asc"), QStringLiteral("v_aa_staffauthority")},
                 {QStringLiteral("aa_staffdepartment"), QStringLiteral("staffdepartmentid"), QStringLiteral("staffid"),
                  QStringLiteral("by_department asc"), QStringLiteral("v_aa_staffdepartment")}};
    s.insertNaming = InsertNaming::Filled;
    s.stamps = false;
    s.blankCodeIsEmpty = true;
    return s;
}

// Pairs the caption shown with the code stored; the codes are text, like the sex field itself. The
// list is a static, so the returned reference stays valid after the call.
const QList<QPair<QString, QString>> &StaffSexItems()
{
    static const QList<QPair<QString, QString>> items{
        {QStringLiteral("男"), QStringLiteral("0")}, {QStringLiteral("女"), QStringLiteral("1")}, {QStringLiteral("未知"), QStringLiteral("2")}};
    return items;
}

// These items have no separate code, unlike those of the sex box.
const QStringList &StaffEducationItems()
{
    static const QStringList items{QStringLiteral("小学"), QStringLiteral("中学"), QStringLiteral("高中"),
                                   QStringLiteral("技校"), QStringLiteral("中专"), QStringLiteral("大专"),
                                   QStringLiteral("本科"), QStringLiteral("硕士"), QStringLiteral("博士")};
    return items;
}

// loaded holds the values as they were read and current the values to be saved; an update is
// worked out from the difference, so passing the same set twice hides every header change. An
// empty result means there is nothing to send and is not a failure.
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
