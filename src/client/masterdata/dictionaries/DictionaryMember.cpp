/*
 * Builds the table of descriptions that drives the dictionary windows: for each member its
 * database table and view, list columns, input fields, column orders, rights and message texts.
 * Small makers fill in what members share, and buildDictionaryMembers then sets what differs, so
 * later assignments deliberately override earlier defaults. The result is built once and handed
 * out by reference or pointer. Lookups walk the list or a member's fields in order and take the
 * first match, which makes the order of both significant.
 */
#include "client/masterdata/dictionaries/DictionaryMember.h"
#include "common/rightcodes.h"

#include "client/foundation/helpers/Rights.h"

namespace xh::client {

namespace {

// These groups appear only in the refusal texts, where they tell the user under which permission
// group the right is kept; the right itself is checked by its code.
const QString RightGroupBaseData = QStringLiteral("基础数据");
const QString RightGroupPapers = QStringLiteral("资料");

// The stop mark of the tables that have no view giving it: the text the record dialog
// writes into a row, "√" for a stopped record.
const QString DictionaryFieldsWithStopMark = QStringLiteral("*,case when useflag<>0 then '√' else '' end as by_useflag");

// Column and control names are read as Latin-1 and must stay ASCII; the caption arrives as a
// QString and may be Chinese. A length of 0 is passed for fields that hold no free text, such as
// flags, categories and the rate.
DictionaryField dictionaryField(const char *column, DictionaryFieldKind kind, const char *control, const QString &caption,
                                int maxLength = 0, DictionaryInsert insert = DictionaryInsert::Always)
{
    DictionaryField f;
    f.column = QString::fromLatin1(column);
    f.kind = kind;
    f.control = QString::fromLatin1(control);
    f.caption = caption;
    f.maxLength = maxLength;
    f.insert = insert;
    return f;
}

DictionaryField dictionaryNameField(const QString &label)
{
    // Each member built here takes its name field from this maker, so column "name", control Edit1
    // and the length 50 hold for all of them.
    return dictionaryField("name", DictionaryFieldKind::Name, "Edit1", label, 50);
}

DictionaryField dictionaryCodeField(const char *control = "Edit2")
{
    // The control varies because some record windows use Edit2 for another field: 部门目录 passes
    // Edit5 and 技术等级 passes Edit3.
    return dictionaryField("namecode", DictionaryFieldKind::Code, control, QStringLiteral("助记码："), 50);
}

DictionaryField dictionaryStopFlag(const char *control = "CheckBox1", DictionaryInsert insert = DictionaryInsert::Always)
{
    return dictionaryField("useflag", DictionaryFieldKind::Flag, control, QStringLiteral("停用标志"), 0, insert);
}

DictionaryField dictionaryCategoryField(const QStringList &choices)
{
    DictionaryField f = dictionaryField("typeflag", DictionaryFieldKind::Category, "ComboBox1", QStringLiteral("类别："));
    // The order of the choices matters: a new record starts with the first one, so a reordered
    // list changes what it shows.
    f.choices = choices;
    return f;
}

QStringList dictionaryColumns(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QString::fromLatin1(n);
    return out;
}

// The rights of a member: 新增, 修改, 删除 and 导出 of its window; groups name where the
// permission groups keep them in each text.
struct DictionaryRightGroups {
    // The defaults fit most windows; a member overrides just the groups that differ, as 部门目录 does
    // for delete-all and export.
    QString add = RightGroupBaseData, edit = RightGroupBaseData, remove = RightGroupBaseData, removeAll = RightGroupBaseData, exportList = RightGroupBaseData;
};

// Each right is a pair of the code to check and the text shown on refusal. For 结算账户 and 新增 the
// text is built from "基础数据->结算账户" and the action.
void setDictionaryRights(DictionaryMember &m, rights::Function window, const QString &place, const DictionaryRightGroups &g = {})
{
    m.add = {window.action("新增").text(), DictionaryRefusal(g.add, place, QStringLiteral("新增"))};
    m.edit = {window.action("修改").text(), DictionaryRefusal(g.edit, place, QStringLiteral("修改"))};
    m.remove = {window.action("删除").text(), DictionaryRefusal(g.remove, place, QStringLiteral("删除"))};
    // Delete-all is governed by the same right code as a single delete; only its refusal text can
    // name another group.
    m.removeAll = {window.action("删除").text(), DictionaryRefusal(g.removeAll, place, QStringLiteral("删除"))};
    m.exportList = {window.action("导出").text(), DictionaryRefusal(g.exportList, place, QStringLiteral("导出"))};
}

// Gives a member its identity and the common sizes; the caller must still set table, view, key,
// columns, fields and rights. With the form name "Store" the list is called "Form_AA_Store" and
// its record dialog "Form_AA_Store_Edit1".
DictionaryMember dictionaryMember(DictionaryKind kind, const char *menuItem, const char *formName, const char *listCaption,
                        const char *recordCaption)
{
    DictionaryMember m;
    m.kind = kind;
    m.menuItem = QString::fromLatin1(menuItem);
    m.listName = QStringLiteral("Form_AA_") + QString::fromLatin1(formName);
    m.recordName = m.listName + QStringLiteral("_Edit1");
    m.listCaption = QString::fromUtf8(listCaption);
    m.recordCaption = QString::fromUtf8(recordCaption);
    m.listFields = QStringLiteral("*");
    m.listMinimum = QSize(430, 500);
    m.listSize = QSize(430, 500);
    m.recordSize = QSize(420, 230);
    return m;
}

// One entry of the system dictionary: a table of names with code and stop flag.
DictionaryMember systemDictionaryEntry(const char *nodeText, const char *table, const char *key, const char *label)
{
    // The entries share kind, menu item and window names, since one window shows them all;
    // nodeText tells them apart.
    DictionaryMember m = dictionaryMember(DictionaryKind::BaseInfo, "N7", "BaseInfo", "系统字典", label);
    m.nodeText = QString::fromUtf8(nodeText);
    // The table is read directly in place of a view, so the stop mark by_useflag has to come from
    // the select list set below.
    m.table = m.view = QString::fromLatin1(table);
    m.key = QString::fromLatin1(key);
    m.orderBy = QStringLiteral("name asc");
    m.listFields = DictionaryFieldsWithStopMark;
    m.columns = {FixedListColumn("name", "名称", 100), FixedListColumn("namecode", "助记码", 90),
                 FixedListColumn("by_useflag", "停用标志", 65)};
    // One label yields three texts: "单位" gives the field label "单位：", the duplicate caption "单位"
    // and the message "单位不能为空，请重新输入！".
    const QString caption = QString::fromUtf8(label);
    m.fields = {dictionaryNameField(caption + QStringLiteral("：")), dictionaryCodeField(), dictionaryStopFlag()};
    m.duplicateCaption = caption;
    m.blankNameText = caption + QStringLiteral("不能为空，请重新输入！");
    setDictionaryRights(m, rights::function("系统字典"), QStringLiteral("系统字典"));
    // Must follow setDictionaryRights, which would overwrite it; only the text changes, the right
    // code stays.
    m.removeAll.refusal = kRightDeniedPrefix + QStringLiteral("请联系管理员在权限组->基础数据->系统字典中添加该权限！");
    m.listSize = QSize(600, 500);
    m.recordSize = QSize(420, 170);
    return m;
}

// 入库类型 and 出库类型: the one table of in/out types, one direction each.
DictionaryMember inOutTypeEntry(const char *nodeText, int direction)
{
    DictionaryMember m = systemDictionaryEntry(nodeText, "aa_inouttype", "inouttypeid", "类型");
    // The direction has to agree in the filter, the delete-all condition and the fixed column.
    // With direction 1 the list shows "typeflag=1", delete-all spares the rows of direction 0, and
    // a new row is stored with 1, so it appears in the list it was added from.
    m.listFilter = QStringLiteral("typeflag=%1").arg(direction);
    m.deleteAllCondition = m.listFilter;
    m.fixedColumns = {{QStringLiteral("typeflag"), direction}};
    // Here typeflag has no input field; its value comes from fixedColumns, yet it still needs its
    // place in the insert.
    m.insertOrder = dictionaryColumns({"name", "namecode", "typeflag", "useflag"});
    return m;
}

QList<DictionaryMember> buildDictionaryMembers()
{
    // The order of appending counts: Dictionary() returns the first member of a kind, and the
    // system dictionary's tree shows its entries in this sequence.
    QList<DictionaryMember> list;
    {
        DictionaryMember m = dictionaryMember(DictionaryKind::ChargeAccount, "N140", "Chargeaccount", "结算账户", "账户资料");
        m.table = QStringLiteral("aa_chargeaccount");
        m.view = QStringLiteral("v_aa_chargeaccount");
        m.key = QStringLiteral("chargeaccountid");
        m.orderBy = QStringLiteral("typeflag asc");
        m.columns = {FixedListColumn("by_typeflag", "类别", 60), FixedListColumn("name", "账户", 160),
                     FixedListColumn("namecode", "助记码", 120), FixedListColumn("by_useflag", "停用标志", 65)};
        m.fields = {dictionaryNameField(QStringLiteral("账户名称：")), dictionaryCodeField(),
                    dictionaryCategoryField({QStringLiteral("现金"), QStringLiteral("银行"), QStringLiteral("其它")}), dictionaryStopFlag()};
        // Differs from the order of the input fields, where the category stands before the stop
        // flag; the insert puts useflag first.
        m.insertOrder = dictionaryColumns({"name", "namecode", "useflag", "typeflag"});
        m.duplicateCaption = QStringLiteral("账户名称");
        m.blankNameText = QStringLiteral("账户名称不能为空！");
        setDictionaryRights(m, rights::function("结算账户"), QStringLiteral("结算账户"));
        m.listSize = QSize(450, 500);
        list << m;
    }
    {
        DictionaryMember m = dictionaryMember(DictionaryKind::ChargeItem, "N139", "Chargeitem", "结算项目", "结算项目");
        m.table = QStringLiteral("aa_chargeitem");
        m.view = QStringLiteral("v_aa_chargeitem");
        m.key = QStringLiteral("chargeitemid");
        m.orderBy = QStringLiteral("typeflag asc");
        m.columns = {FixedListColumn("by_typeflag", "类别", 80), FixedListColumn("name", "项目", 100),
                     FixedListColumn("namecode", "助记码", 80), FixedListColumn("by_useflag", "停用标志", 65)};
        // Unlike in 结算账户, the stop flag is passed with WhenSet here, so the two members' inserts
        // are not built by the same rule.
        m.fields = {dictionaryNameField(QStringLiteral("项目：")), dictionaryCodeField(), dictionaryCategoryField({QStringLiteral("收"), QStringLiteral("支")}),
                    dictionaryStopFlag("CheckBox1", DictionaryInsert::WhenSet)};
        m.duplicateCaption = QStringLiteral("项目");
        m.blankNameText = QStringLiteral("项目不能为空！");
        setDictionaryRights(m, rights::function("结算项目"), QStringLiteral("结算项目"));
        list << m;
    }
    {
        DictionaryMember m = dictionaryMember(DictionaryKind::ChargeType, "N141", "Chargetype", "结算方式", "结算方式");
        m.table = QStringLiteral("aa_chargetype");
        m.view = QStringLiteral("v_aa_chargetype");
        m.key = QStringLiteral("chargetypeid");
        m.orderBy = QStringLiteral("name asc");
        m.columns = {FixedListColumn("name", "方式", 80), FixedListColumn("namecode", "助记码", 80),
                     FixedListColumn("by_chargeaccount", "默认结算账户", 90), FixedListColumn("by_autoflag", "自动审核入账", 90),
                     FixedListColumn("by_useflag", "停用标志", 65)};
        DictionaryField account = dictionaryField("chargeaccountid", DictionaryFieldKind::Account, "ComboBox1",
                                                  QStringLiteral("默认结算帐户："), 0, DictionaryInsert::WhenSet);
        // The record holds the account's id in chargeaccountid, while the list shows the account's
        // name from this column of the view.
        account.shownField = QStringLiteral("by_chargeaccount");
        DictionaryField automatic = dictionaryField("autoflag", DictionaryFieldKind::Flag, "CheckBox2", QStringLiteral("自动审核入账"), 0,
                                                    DictionaryInsert::WhenSet);
        // Ties the tick to the account field: with autoflag ticked and no account chosen, the
        // check before a save fails with needsText and points to a field to focus.
        automatic.needs = account.column;
        automatic.needsText = QStringLiteral("自动审核入账默认结算账户不能为空，请重新选择！");
        m.fields = {dictionaryNameField(QStringLiteral("方式：")), dictionaryCodeField(), account, automatic, dictionaryStopFlag("CheckBox1", DictionaryInsert::WhenSet)};
        // One order serves insert and update. It names each of the five fields once, with useflag
        // before autoflag although the fields above run the other way.
        m.insertOrder = m.setOrder = dictionaryColumns({"name", "namecode", "chargeaccountid", "useflag", "autoflag"});
        m.duplicateCaption = QStringLiteral("方式");
        m.blankNameText = QStringLiteral("方式不能为空！");
        setDictionaryRights(m, rights::function("结算方式"), QStringLiteral("结算方式"));
        m.listSize = QSize(480, 500);
        m.recordSize = QSize(440, 250);
        list << m;
    }

    // The system dictionary: its tree's entries, in order.
    list << systemDictionaryEntry("计量单位", "aa_unit", "unitid", "单位");
    list << systemDictionaryEntry("颜色列表", "aa_color", "colorid", "颜色");
    list << systemDictionaryEntry("品牌列表", "aa_brand", "brandid", "品牌");
    // Both directions live in aa_inouttype and are kept apart by typeflag alone, 0 for 入库类型 and 1
    // for 出库类型.
    list << inOutTypeEntry("入库类型", 0);
    list << inOutTypeEntry("出库类型", 1);
    list << systemDictionaryEntry("区域列表", "aa_area", "areaid", "区域");
    list << systemDictionaryEntry("发票类别", "aa_invoice", "invoiceid", "类别");
    list << systemDictionaryEntry("业务类别", "aa_servicetype", "servicetypeid", "类别");
    list << systemDictionaryEntry("单据来源", "aa_source", "sourceid", "来源");
    list << systemDictionaryEntry("材料类型", "aa_texture", "textureid", "类型");
    list << systemDictionaryEntry("工艺要求", "aa_craftwork", "craftworkid", "要求");
    list << systemDictionaryEntry("装订要求", "aa_bind", "bindid", "要求");
    {
        // The system's own commission roles stay as they are; 全部删除 takes the others.
        DictionaryMember m = systemDictionaryEntry("提成角色", "aa_roletype", "roletypeid", "角色");
        // The flag is no list column; it reaches the rows through the "*" of the list fields, and
        // isSystemRow reads it there to refuse a delete.
        m.systemFlag = QStringLiteral("sysflag");
        // A null flag counts as an ordinary row: of three roles with sysflag 1, 0 and null,
        // delete-all takes the last two. The list keeps its rows by the same flag afterwards, so
        // both must stay in step.
        m.deleteAllCondition = QStringLiteral("(sysflag=0 or sysflag is null)");
        list << m;
    }
    list << systemDictionaryEntry("业务优先级", "aa_priority", "priorityid", "优先级");

    {
        DictionaryMember m = dictionaryMember(DictionaryKind::Department, "N31", "Department", "部门目录", "部门资料");
        m.table = m.view = QStringLiteral("aa_department");
        m.key = QStringLiteral("departmentid");
        m.orderBy = QStringLiteral("name asc");
        m.listFields = DictionaryFieldsWithStopMark;
        m.columns = {FixedListColumn("name", "部门", 100),     FixedListColumn("namecode", "助记码", 80),
                     FixedListColumn("controller", "负责人", 80), FixedListColumn("billmark", "单据代号", 80),
                     FixedListColumn("remark", "备注", 115),    FixedListColumn("by_useflag", "停用标志", 65)};
        // The control numbers do not follow the order of the fields: the code sits in Edit5, 单据代号
        // in Edit4 and the remark in Edit3. Go by the column when changing one.
        m.fields = {dictionaryNameField(QStringLiteral("部门：")),
                    dictionaryCodeField("Edit5"),
                    dictionaryField("controller", DictionaryFieldKind::Text, "Edit2", QStringLiteral("负责人："), 50),
                    dictionaryField("billmark", DictionaryFieldKind::Text, "Edit4", QStringLiteral("单据代号："), 10),
                    dictionaryField("remark", DictionaryFieldKind::Text, "Edit3", QStringLiteral("备注："), 100),
                    dictionaryStopFlag()};
        // The remark goes before billmark here, the reverse of the order in the list and in the
        // fields.
        m.insertOrder = m.setOrder = dictionaryColumns({"name", "namecode", "controller", "remark", "billmark", "useflag"});
        m.duplicateCaption = QStringLiteral("部门");
        m.blankNameText = QStringLiteral("部门不能为空！");
        DictionaryRightGroups groups;
        // Only the texts for delete-all and export name 资料; add, edit and delete keep 基础数据.
        groups.removeAll = groups.exportList = RightGroupPapers;
        setDictionaryRights(m, rights::function("部门目录"), QStringLiteral("部门目录"), groups);
        m.listSize = QSize(580, 500);
        m.recordSize = QSize(420, 300);
        list << m;
    }
    {
        DictionaryMember m = dictionaryMember(DictionaryKind::DispatchGrade, "N197", "DispatchGrade", "技术等级", "等级资料");
        m.table = m.view = QStringLiteral("aa_dispatchgrade");
        m.key = QStringLiteral("dispatchgradeid");
        m.orderBy = QStringLiteral("name asc");
        m.listFields = DictionaryFieldsWithStopMark;
        m.columns = {FixedListColumn("name", "等级", 100), FixedListColumn("namecode", "助记码", 80),
                     FixedListColumn("dispatchrate", "提成比例", 80, 1), FixedListColumn("by_useflag", "停用标志", 65)};
        m.fields = {dictionaryNameField(QStringLiteral("等级：")), dictionaryCodeField("Edit3"),
                    dictionaryField("dispatchrate", DictionaryFieldKind::Rate, "Edit2", QStringLiteral("提成比例："), 0,
                                    DictionaryInsert::WhenNotOne),
                    dictionaryStopFlag()};
        // Insert and update need separate orders here: the insert writes useflag before
        // dispatchrate, the update dispatchrate before useflag.
        m.insertOrder = dictionaryColumns({"name", "namecode", "useflag", "dispatchrate"});
        m.setOrder = dictionaryColumns({"name", "namecode", "dispatchrate", "useflag"});
        m.duplicateCaption = QStringLiteral("等级");
        m.blankNameText = QStringLiteral("等级不能为空！");
        setDictionaryRights(m, rights::function("技术等级"), QStringLiteral("技术等级"));
        list << m;
    }
    {
        DictionaryMember m = dictionaryMember(DictionaryKind::Store, "N28", "Store", "仓库目录", "仓库资料");
        m.table = QStringLiteral("aa_store");
        // The view's name is not simply "v_" and the table's name as in the 结算 members, so it
        // cannot be derived from the table.
        m.view = QStringLiteral("v_aa_storelist");
        m.key = QStringLiteral("storeid");
        m.orderBy = QStringLiteral("name asc");
        m.columns = {FixedListColumn("name", "仓库", 100), FixedListColumn("namecode", "助记码", 80),
                     FixedListColumn("remark", "备注", 115), FixedListColumn("by_useflag", "停用标志", 65)};
        m.fields = {dictionaryNameField(QStringLiteral("仓库：")), dictionaryCodeField(),
                    dictionaryField("remark", DictionaryFieldKind::Text, "Edit3", QStringLiteral("备注："), 100), dictionaryStopFlag()};
        m.insertOrder = m.setOrder = dictionaryColumns({"name", "namecode", "useflag", "remark"});
        m.duplicateCaption = QStringLiteral("仓库");
        m.blankNameText = QStringLiteral("仓库不能为空！");
        DictionaryRightGroups groups;
        // All five refusal texts of this window point to 资料.
        groups.add = groups.edit = groups.remove = groups.removeAll = groups.exportList = RightGroupPapers;
        setDictionaryRights(m, rights::function("仓库目录"), QStringLiteral("仓库目录"), groups);
        list << m;
    }
    return list;
}

} // namespace

const DictionaryField *DictionaryMember::field(const QString &column) const
{
    // Column names are compared without regard to case; an unknown column gives nullptr. The
    // pointer refers into this member's own fields, so it is valid only while the member lives and
    // its fields are unchanged.
    for (const DictionaryField &f : fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const DictionaryField *DictionaryMember::fieldOfKind(DictionaryFieldKind k) const
{
    // Returns the first field of the kind, which is ambiguous where a kind occurs twice: for 结算方式
    // a Flag lookup gives autoflag, not useflag. Use field() with the column name there.
    for (const DictionaryField &f : fields)
        if (f.kind == k)
            return &f;
    return nullptr;
}

QString DictionaryMember::nameColumn() const
{
    const DictionaryField *f = fieldOfKind(DictionaryFieldKind::Name);
    // A member without a name field still gets a usable column, as the list configuration needs
    // one.
    return f ? f->column : QStringLiteral("name");
}

QString DictionaryMember::codeColumn() const
{
    const DictionaryField *f = fieldOfKind(DictionaryFieldKind::Code);
    // Unlike nameColumn there is no default column: the empty string tells the caller that the
    // member has no code.
    return f ? f->column : QString();
}

const QList<DictionaryMember> &DictionaryMembers()
{
    // Built on the first call and kept until the program ends, which is why dialogs may hold
    // pointers to members. The building uses the string constants above, so the first call must
    // not come from another source file's static initialisation.
    static const QList<DictionaryMember> members = buildDictionaryMembers();
    return members;
}

const DictionaryMember &Dictionary(DictionaryKind kind)
{
    // For BaseInfo the first match is 计量单位, the entry the system dictionary opens with. A kind
    // with no member falls through to the first of the list, 结算账户, so the reference is always
    // valid.
    for (const DictionaryMember &m : DictionaryMembers())
        if (m.kind == kind)
            return m;
    return DictionaryMembers().first();
}

QList<const DictionaryMember *> SystemDictionaryEntries()
{
    QList<const DictionaryMember *> out;
    // The loop takes references, so the pointers lead into the static list and not to copies;
    // callers must not delete them.
    for (const DictionaryMember &m : DictionaryMembers())
        if (m.kind == DictionaryKind::BaseInfo)
            out << &m;
    return out;
}

QString DictionaryRefusal(const QString &group, const QString &place, const QString &action)
{
    // Joins the path the user has to look up, for example "资料->仓库目录", and leaves the wording
    // around it to RightToAddText.
    return RightToAddText(group + QStringLiteral("->") + place, action);
}

} // namespace xh::client
