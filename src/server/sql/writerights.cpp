#include "writerights.h"
#include "common/rightcodes.h"

#include <QHash>
#include <tuple>

namespace xh::server::sql {

namespace {

using Who = WriteRight::Who;

WriteRight administrators()
{
    return {Who::Administrator, {}, {}, {}};
}

WriteRight everyone()
{
    return {Who::Everyone, {}, {}, {}};
}

WriteRight holder(QStringList codes, const QString &place, const QString &action, const QString &rows = QString())
{
    return {Who::Holder, std::move(codes), place, action, rows};
}

// The holders of the right, refused in the words of its place and action.
WriteRight holder(rights::Code code, const QString &rows = QString())
{
    return holder({code.text()}, rights::placeOf(code), rights::actionOf(code), rows);
}

// Every operator whom the restriction does not hold, refused in the words that ask to lift it.
WriteRight unrestricted(rights::Code restriction)
{
    return {Who::Unrestricted, {restriction.text()}, rights::placeOf(restriction), rights::actionOf(restriction)};
}

// The 新增, 修改 and 删除 of a window (基础数据's, 办公管理's).
TableWrites windowWrites(const char *table, unsigned routes, rights::Function window)
{
    TableWrites t{QString::fromLatin1(table), routes};
    t.add = {holder(window.action("新增"))};
    t.change = {holder(window.action("修改"))};
    t.remove = {holder(window.action("删除"))};
    return t;
}

TableWrites allOf(const char *table, unsigned routes, const WriteRight &right)
{
    TableWrites t{QString::fromLatin1(table), routes};
    t.add = t.change = t.remove = {right};
    return t;
}

TableWrites detailOf(const char *table, const char *master)
{
    TableWrites t{QString::fromLatin1(table), route::Detail};
    t.master = QString::fromLatin1(master);
    return t;
}

// A trading partner is the customers' window's (客户目录) when it is a customer or of no kind yet,
// the suppliers' window's (厂商目录) when it is a supplier or an outsourcer.
std::vector<WriteRight> partnerRights(const char *action)
{
    constexpr rights::Function customers = rights::function("客户目录"), suppliers = rights::function("厂商目录");
    return {holder(customers.action(action), QStringLiteral("coalesce(customer,0)<>0 or (coalesce(provider,0)=0 and coalesce(outflag,0)=0)")),
            holder(suppliers.action(action),
                   QStringLiteral("coalesce(provider,0)<>0 or coalesce(outflag,0)<>0"))};
}

std::vector<TableWrites> build()
{
    using namespace route;
    std::vector<TableWrites> list;

    // Rows of one operator each: his remembered query fields, and his column layouts, which
    // XT_ColCfg saves and XT_ColCopy copies (their columns held to bare column names) and the
    // column dialog's restore deletes; the restriction 表格列配置 holds for all three.
    {
        TableWrites t = allOf("xt_rememberquery", Rows, everyone());
        t.owner = QStringLiteral("staffid");
        list.push_back(t);
    }
    {
        TableWrites t{QStringLiteral("aa_stafflvcfg"), Rows};
        t.remove = {unrestricted(rights::restriction("表格列配置"))};
        t.owner = QStringLiteral("staffid");
        t.refusal = QStringLiteral("操作被阻止！\r\n原因：列配置只能在表格列配置中保存！");
        list.push_back(t);
    }
    // Who is in which permission group: the staff editor's, an administrator's alone.
    {
        TableWrites t = allOf("aa_staffauthority", Rows | Detail, administrators());
        t.master = QStringLiteral("aa_staff");
        list.push_back(t);
    }
    // The departments an operator works for: the staff editor's, for whoever may save a staff
    // record (新增 or 修改; saved with the record, the record's own right is asked too). They
    // restrict what he reads: as with his permission groups, his own are an administrator's to
    // set.
    {
        TableWrites t = allOf("aa_staffdepartment", Rows | Detail,
                              holder({rights::right("员工目录", "新增").text(), rights::right("员工目录", "修改").text()},
                                     rights::placeOf(rights::right("员工目录", "修改")), QStringLiteral("修改")));
        t.master = QStringLiteral("aa_staff");
        t.notOwn = QStringLiteral("staffid");
        t.ownRefusal = QStringLiteral("操作被阻止！\r\n原因：您不能修改自己的可操作业务部门！\r\n建议：请使用系统管理员登录！");
        list.push_back(t);
    }

    // The dictionaries of 基础数据, each written by its own window.
    for (const char *table : {"aa_unit", "aa_color", "aa_brand", "aa_inouttype", "aa_area", "aa_invoice", "aa_servicetype", "aa_source",
                              "aa_texture", "aa_craftwork", "aa_bind", "aa_roletype", "aa_priority"})
        list.push_back(windowWrites(table, Rows, rights::function("系统字典")));
    list.push_back(windowWrites("aa_department", Rows, rights::function("部门目录")));
    list.push_back(windowWrites("aa_dispatchgrade", Rows, rights::function("技术等级")));
    list.push_back(windowWrites("aa_store", Rows, rights::function("仓库目录")));
    list.push_back(windowWrites("aa_chargeitem", Rows, rights::function("结算项目")));
    list.push_back(windowWrites("aa_chargeaccount", Rows, rights::function("结算账户")));
    list.push_back(windowWrites("aa_chargetype", Rows, rights::function("结算方式")));

    // The category trees: nodes added and changed by AA_Tree1, one deleted by AA_Delete1.
    list.push_back(windowWrites("aa_goodstype", Rows | Tree, rights::function("产品分类")));
    list.push_back(windowWrites("aa_providertype", Rows | Tree, rights::function("厂商分类")));
    list.push_back(windowWrites("aa_customertype", Rows | Tree, rights::function("客户分类")));

    // Products: the list changes and deletes, the editor saves a product with its warehouses,
    // commission ranges and outsourcer prices.
    list.push_back(windowWrites("aa_goods", Rows | Record, rights::function("产品目录")));
    {
        // A warehouse row of a product holds its stock (AA_InsertStore adds and removes rows).
        TableWrites t = detailOf("aa_partstore", "aa_goods");
        t.refusal = QStringLiteral("库存由出入库单据维护，不能直接修改！");
        list.push_back(t);
    }
    for (const char *table : {"aa_goodsdispatchcfg", "aa_goodsproviderprice"})
        list.push_back(detailOf(table, "aa_goods"));

    // Trading partners: the lists, the editors with addresses and contact persons, the quick
    // add of the bills.
    {
        TableWrites t{QStringLiteral("aa_company"), Rows | Record};
        t.add = partnerRights("新增");
        t.change = partnerRights("修改");
        t.remove = partnerRights("删除");
        list.push_back(t);
    }
    for (const char *table : {"aa_companyadr", "aa_linkman"})
        list.push_back(detailOf(table, "aa_company"));

    // Staff: the list and the editor; an operator's own lock minutes (我的配置) need no right.
    {
        TableWrites t = windowWrites("aa_staff", Rows | Record, rights::function("员工目录"));
        t.ownRowColumns = {QStringLiteral("idlemin")};
        list.push_back(t);
    }

    // Pictures of staff (the staff list opens them under its 新增) and of products (the product
    // list's 图片管理 under its 修改; the product pickers and the stock windows show them).
    {
        TableWrites t = allOf("aa_staffpic", File, holder(rights::right("员工目录", "新增")));
        t.uploader = QStringLiteral("opid");
        list.push_back(t);
    }
    {
        TableWrites t = allOf("aa_goodspic", File, holder(rights::right("产品目录", "修改")));
        t.uploader = QStringLiteral("opid");
        list.push_back(t);
    }
    // Pictures and documents of an order: 业务确认 (修改单据) and 设计样图 (编辑图文) edit them,
    // each file its uploader's; only on orders the operator sees.
    {
        TableWrites t = allOf("ss_docdetail", File,
                              holder({rights::right("业务确认", "修改单据").text(), rights::right("设计样图", "编辑图文").text()}, QStringLiteral("设计样图"), QStringLiteral("编辑图文")));
        t.uploader = QStringLiteral("opid");
        t.uploaderOnly = true;
        t.notYoursChange = QStringLiteral("该项目图文不是由您上传，不能修改！");
        t.notYoursRemove = QStringLiteral("该项目图文不是由您上传，不能删除！");
        list.push_back(t);
    }

    // Of an open item, 未结应收应付's 修改明细 changes the reminder date and the remark; what the
    // books keep stays theirs, and the reminded mark is set by the SMS reminder (OA_Mysms).
    {
        TableWrites t{QStringLiteral("ac_counteract"), Rows};
        t.change = {holder(rights::right("未结应收应付", "修改"))};
        t.columns = {QStringLiteral("warndate"), QStringLiteral("remark")};
        t.refusal = QStringLiteral("库存和往来账款由单据审核记账，不能直接修改！");
        list.push_back(t);
    }

    // Announcements: written by AA_BigFld, deleted by AA_Delete1.
    {
        TableWrites t = windowWrites("oa_callboard", Rows | LongText, rights::function("内部公告"));
        // The publisher is the operator who adds it, whatever the values name.
        t.uploader = QStringLiteral("opid");
        list.push_back(t);
    }
    // Internal messages: sent and marked read only by OA_OPnotice; each operator deletes his
    // own copies (the rows he reads), administrators no others.
    {
        TableWrites t{QStringLiteral("oa_notice"), Rows};
        t.remove = {holder(rights::right("内部消息", "删除"))};
        t.adminsToo = true;
        list.push_back(t);
    }
    // Notes: every operator writes notes; only the author changes, restyles or deletes one,
    // administrators included.
    {
        TableWrites t = allOf("oa_note", Rows | LongText, everyone());
        t.uploader = QStringLiteral("opid");
        t.uploaderOnly = true;
        t.adminsToo = true;
        t.notYoursChange = QStringLiteral("该记事信息不是由您所新增，不能修改！");
        t.notYoursRemove = QStringLiteral("该记事信息不是由您所新增，不能删除！");
        list.push_back(t);
    }

    // Shared documents (AA_Doc kind 3): 共享文档's 新增, 修改 and 删除, each document its uploader's
    // alone, administrators included; a change sets the columns of the editor only.
    {
        TableWrites t = windowWrites("oa_sharedoc", File, rights::function("共享文档"));
        t.uploader = QStringLiteral("opid");
        t.uploaderOnly = true;
        t.adminsToo = true;
        t.notYoursChange = QStringLiteral("该文档不是由您上传，不能修改！");
        t.notYoursRemove = QStringLiteral("该文档不是由您上传，不能删除！");
        t.listedIn = QStringLiteral("v_oa_sharedoc");
        t.columns = {QStringLiteral("filepath"), QStringLiteral("username"), QStringLiteral("filename"), QStringLiteral("filetype"),
                     QStringLiteral("filesize"), QStringLiteral("remark"), QStringLiteral("shareuser"), QStringLiteral("shareids")};
        list.push_back(t);
    }
    // Of the commission lines, 员工提成奖惩's 删除 deletes a reward or penalty line of its own
    // (source 20); they are added and changed through CO_EditBill, the lines of an order only
    // there.
    {
        TableWrites t{QStringLiteral("ac_dispatchdetail"), Rows};
        t.remove = {holder(rights::right("员工提成奖惩", "删除"), QStringLiteral("referbilltype=20"))};
        t.outsideRows = QStringLiteral("业务单的提成明细只能在业务审核中修改，不能在此删除！");
        list.push_back(t);
    }

    // SMS: the templates and the stored rules, each written by its own list; of the send queue
    // (filled by OA_Mysms alone) 短信查询 deletes rows, a non-administrator only his own (row scope).
    list.push_back(windowWrites("oa_smscase", Rows, rights::function("短信模板")));
    list.push_back(windowWrites("oa_smsrule", Rows, rights::function("发送策略")));
    {
        TableWrites t{QStringLiteral("oa_sms"), Rows};
        t.remove = {holder(rights::right("短信查询", "删除"))};
        list.push_back(t);
    }

    // Every other system table (settings, numbering, permission groups, the system log, ...):
    // administrators.
    list.push_back(allOf("xt_*", Rows, administrators()));
    return list;
}

} // namespace

const std::vector<TableWrites> &allTableWrites()
{
    static const std::vector<TableWrites> list = build();
    return list;
}

const TableWrites *tableWrites(const QString &table)
{
    static const QHash<QString, const TableWrites *> index = [] {
        QHash<QString, const TableWrites *> h;
        for (const TableWrites &t : allTableWrites())
            h.insert(t.table, &t);
        return h;
    }();
    const QString t = table.trimmed().toLower();
    if (const auto it = index.constFind(t); it != index.constEnd())
        return *it;
    const qsizetype underscore = t.indexOf(QLatin1Char('_'));
    if (underscore > 0)
        if (const auto it = index.constFind(t.left(underscore + 1) + QLatin1Char('*')); it != index.constEnd())
            return *it;
    return nullptr;
}

QString notWritableRefusal(const QString &table)
{
    return QStringLiteral("%1不能直接修改！").arg(table.trimmed().toLower());
}

} // namespace xh::server::sql
