// The master-data tables and their rules (masterdata.h). The rights of the windows that write
// them are the rights table's (sql/writerights.h).
#include "masterdata.h"

#include "common/formula.h"
#include "storedfiles.h"

#include <QHash>

namespace xh::server::masterdata {

namespace {

// A table a window of 基础数据 writes: a name is needed (blankName) and unique.
MasterTable windowTable(const QString &table, const QString &key, const QString &caption, const QString &blankName, const QString &inUse)
{
    // Only the fields such tables share are filled in here. Callers add references, rules and
    // owned tables afterwards, and may take a default back, as aa_goods does with uniqueName.
    MasterTable t;
    t.table = table;
    t.key = key;
    t.caption = caption;
    t.uniqueName = true;
    t.blankName = blankName;
    t.inUseRefusal = inUse;
    return t;
}

// A dictionary of the system dictionary window (系统字典): name, code and stop flag.
MasterTable systemWord(const QString &table, const QString &key, const QString &caption, QList<Reference> references = {},
                       const QString &inUse = QString())
{
    // Both messages grow out of the caption: 单位 gives 单位不能为空，请重新输入！ for a blank name, and without
    // a text of its own 类型 gives 该类型已被使用，不能删除！ for a refused delete.
    MasterTable t = windowTable(table, key, caption, caption + QStringLiteral("不能为空，请重新输入！"),
                                inUse.isEmpty() ? QStringLiteral("该%1已被使用，不能删除！").arg(caption) : inUse);
    t.references = std::move(references);
    return t;
}

Reference ref(const char *table, const char *column, const QString &refusal = QString(), const QString &condition = QString())
{
    // A reference without a refusal carries an empty string, so the only wording given for it is
    // the table's inUseRefusal. An empty condition sets no limit on the referring rows.
    return {QString::fromLatin1(table), QString::fromLatin1(column), refusal, condition};
}

// The bills whose header names a partner, a staff member, ...: a row they name has a history.
QList<Reference> billHeaders(const char *column)
{
    // The same column is named for all four header tables, without a look at whether they have it,
    // so one call yields four references.
    QList<Reference> out;
    for (const char *t : {"ss_service", "ss_quote", "pp_order", "pp_purchase"})
        out << ref(t, column);
    return out;
}

// Staff formulas need a parser, which an SQL rule condition cannot call, so they are tested here
// after reading. The first faulty formula ends the run with its own message, and later ones are
// not looked at.
void checkFormulas(Database &db, const QString &rows)
{
    // The condition rows is spliced in as SQL text, and its parentheses matter: with "staffid=1 or
    // staffid=2" bare, "and" would bind first and staff member 1 would be read even without a
    // formula. Staff with a null or empty formula are skipped.
    const DataSet ds = db.query(QStringLiteral("select ssformula from aa_staff where (%1) and ssformula is not null and ssformula <> ''").arg(rows));
    for (const QVariantList &r : ds.rows) {
        const QString message = CheckFormula(r.value(0).toString());
        if (!message.isEmpty())
            throw MethodError(409, message);
    }
}

QList<MasterTable> build()
{
    // Each table gets one entry, under its lower-case name, because find() compares with a lowered
    // name and keeps one position per table.
    QList<MasterTable> list;

    // The account set's settings, written by 系统设置 and by an administrator's row writes alike:
    // 图片存放目录 names a folder the server can keep the account set's files in.
    {
        MasterTable t;
        t.table = QStringLiteral("xt_accountset");
        t.key = QStringLiteral("accountsetid");
        // The condition for the written rows is ignored: the folder check is handed only the
        // database.
        t.checks = {[](Database &db, const QString &) { requireUsablePictureFolder(db); }};
        list << t;
    }

    // Settlement accounts, items and methods.
    {
        MasterTable t = windowTable(QStringLiteral("aa_chargeaccount"), QStringLiteral("chargeaccountid"), QStringLiteral("账户名称"),
                                    QStringLiteral("账户名称不能为空！"), QStringLiteral("该结算账户已被使用，不能删除！"));
        // This refusal names the payment method as the user, which tells the operator more than
        // the general text of the table.
        t.references = {ref("aa_chargetype", "chargeaccountid", QStringLiteral("该结算账户已被结算方式使用，不能删除！"))};
        list << t;
    }
    list << windowTable(QStringLiteral("aa_chargeitem"), QStringLiteral("chargeitemid"), QStringLiteral("项目"),
                        QStringLiteral("项目不能为空！"), QStringLiteral("该结算项目已被使用，不能删除！"));
    {
        MasterTable t = windowTable(QStringLiteral("aa_chargetype"), QStringLiteral("chargetypeid"), QStringLiteral("方式"),
                                    QStringLiteral("方式不能为空！"), QStringLiteral("该结算方式已被使用，不能删除！"));
        // The assignment replaces the whole list, so it has to come before the staff reference is
        // appended; the other way round that reference would be lost.
        t.references = billHeaders("chargetypeid");
        t.references << ref("aa_staff", "chargetypeid", QStringLiteral("该结算方式已被员工设为默认结算方式，不能删除！"));
        // A rule's condition describes the forbidden row, not the valid one: autoflag 1 without an
        // account is refused, while autoflag 0 without an account passes.
        t.rules = {{QStringLiteral("autoflag = 1 and chargeaccountid is null"), QStringLiteral("自动审核入账默认结算账户不能为空，请重新选择！")}};
        list << t;
    }

    // The system dictionary.
    list << systemWord(QStringLiteral("aa_unit"), QStringLiteral("unitid"), QStringLiteral("单位"), {ref("aa_goods", "unitid")},
                       QStringLiteral("该单位已被产品使用，不能删除！"));
    list << systemWord(QStringLiteral("aa_color"), QStringLiteral("colorid"), QStringLiteral("颜色"), {ref("aa_goods", "colorid")},
                       QStringLiteral("该颜色已被产品使用，不能删除！"));
    list << systemWord(QStringLiteral("aa_brand"), QStringLiteral("brandid"), QStringLiteral("品牌"), {ref("aa_goods", "brandid")},
                       QStringLiteral("该品牌已被产品使用，不能删除！"));
    {
        MasterTable t = systemWord(QStringLiteral("aa_inouttype"), QStringLiteral("inouttypeid"), QStringLiteral("类型"));
        // Names are compared within one typeflag, so the same word may stand once under each of
        // two typeflags.
        t.nameScope = {QStringLiteral("typeflag")};
        list << t;
    }
    list << systemWord(QStringLiteral("aa_area"), QStringLiteral("areaid"), QStringLiteral("区域"), {ref("aa_company", "areaid")},
                       QStringLiteral("该区域已被往来单位使用，不能删除！"));
    list << systemWord(QStringLiteral("aa_invoice"), QStringLiteral("invoiceid"), QStringLiteral("类别"),
                       {ref("aa_staff", "invoiceid")}, QStringLiteral("该发票类别已被使用，不能删除！"));
    list << systemWord(QStringLiteral("aa_servicetype"), QStringLiteral("servicetypeid"), QStringLiteral("类别"),
                       billHeaders("servicetypeid"), QStringLiteral("该业务类别已被使用，不能删除！"));
    list << systemWord(QStringLiteral("aa_source"), QStringLiteral("sourceid"), QStringLiteral("来源"), billHeaders("sourceid"),
                       QStringLiteral("该单据来源已被使用，不能删除！"));
    list << systemWord(QStringLiteral("aa_texture"), QStringLiteral("textureid"), QStringLiteral("类型"));
    list << systemWord(QStringLiteral("aa_craftwork"), QStringLiteral("craftworkid"), QStringLiteral("要求"));
    list << systemWord(QStringLiteral("aa_bind"), QStringLiteral("bindid"), QStringLiteral("要求"));
    {
        MasterTable t = systemWord(QStringLiteral("aa_roletype"), QStringLiteral("roletypeid"), QStringLiteral("角色"));
        // The condition matches only a flag of exactly 1; a null sysflag matches neither this nor
        // the rule below.
        t.systemRows = QStringLiteral("sysflag = 1");
        // No fragment makes a row the system's own.
        t.rules = {{QStringLiteral("sysflag = 1"), QStringLiteral("系统默认数据，不能修改！")}};
        list << t;
    }
    list << systemWord(QStringLiteral("aa_priority"), QStringLiteral("priorityid"), QStringLiteral("优先级"), billHeaders("priorityid"),
                       QStringLiteral("该业务优先级已被使用，不能删除！"));

    // Departments, technical grades, warehouses.
    {
        MasterTable t = windowTable(QStringLiteral("aa_department"), QStringLiteral("departmentid"), QStringLiteral("部门"),
                                    QStringLiteral("部门不能为空！"), QStringLiteral("该部门已有业务往来，不能删除！"));
        // Staff are tied to a department in two ways, by the one they belong to and by those they
        // may work for, and each has its own message. The bill headers appended next fall under
        // the general text.
        t.references = {ref("aa_staff", "departmentid", QStringLiteral("该部门下还有员工，不能删除！")),
                        ref("aa_staffdepartment", "departmentid", QStringLiteral("该部门已被员工设为可操作部门，不能删除！"))};
        t.references << billHeaders("departmentid");
        list << t;
    }
    {
        MasterTable t = windowTable(QStringLiteral("aa_dispatchgrade"), QStringLiteral("dispatchgradeid"), QStringLiteral("等级"),
                                    QStringLiteral("等级不能为空！"), QStringLiteral("该技术等级已被员工使用，不能删除！"));
        t.references = {ref("aa_staff", "dispatchgradeid")};
        // A rate of 0 passes, and so does a null one, since a comparison with null is never true
        // in SQL.
        t.rules = {{QStringLiteral("dispatchrate < 0"), QStringLiteral("提成比例必须是不小于0的数字！")}};
        list << t;
    }
    {
        MasterTable t = windowTable(QStringLiteral("aa_store"), QStringLiteral("storeid"), QStringLiteral("仓库"),
                                    QStringLiteral("仓库不能为空！"), QStringLiteral("该仓库已有业务往来，不能删除！"));
        // Any stock record holds the warehouse, even one with stock 0. The product's entry is
        // milder and counts only records whose stock is not 0.
        t.references = {ref("aa_partstore", "storeid", QStringLiteral("该仓库已有产品库存记录，不能删除！")),
                        ref("aa_goods", "storeid", QStringLiteral("该仓库已被产品设为默认仓库，不能删除！")),
                        ref("pp_orderdetail", "storeid"), ref("pp_purchasedetail", "storeid")};
        list << t;
    }

    // Products and their detail tables.
    {
        MasterTable t = windowTable(QStringLiteral("aa_goods"), QStringLiteral("goodsid"), QStringLiteral("产品名称"),
                                    QStringLiteral("产品名称不能为空！"), QStringLiteral("该产品已有业务往来，不能删除！"));
        // Two products may share a name, so the uniqueness set by windowTable() is taken back; a
        // blank name is still refused.
        t.uniqueName = false;
        // Stock below zero blocks the delete as well as stock above it. Records at 0 do not, and
        // aa_partstore is therefore also among the owned tables below.
        t.references = {ref("aa_partstore", "goodsid", QStringLiteral("该产品还有库存，不能删除！"), QStringLiteral("stock <> 0")),
                        ref("ss_servicedetail", "goodsid"), ref("ss_quotedetail", "goodsid"), ref("pp_orderdetail", "goodsid"),
                        ref("pp_purchasedetail", "goodsid")};
        // Flags 17 to 20, both ends included, allow one range at most: flag 18 with two ranges is
        // refused, with one or none it passes, and flag 16 may have several. The subquery names
        // aa_goods itself, so the statement around it must not give that table an alias.
        t.rules = {{QStringLiteral("dispatchflag between 17 and 20 and (select count(*) from aa_goodsdispatchcfg d "
                                   "where d.goodsid = aa_goods.goodsid) > 1"),
                    QStringLiteral("该提成方式只能设一个区间！")}};
        t.owned = {{QStringLiteral("aa_partstore"), QStringLiteral("goodsid")},
                   {QStringLiteral("aa_goodsdispatchcfg"), QStringLiteral("goodsid")},
                   {QStringLiteral("aa_goodsproviderprice"), QStringLiteral("goodsid")},
                   {QStringLiteral("aa_goodspic"), QStringLiteral("goodsid"), 1}};
        list << t;
    }
    {
        MasterTable t;
        t.table = QStringLiteral("aa_partstore");
        t.key = QStringLiteral("partstoreid");
        // The parent key is the column that leads from a detail row to its product, the same one
        // the owned entries of aa_goods use.
        t.parentKey = QStringLiteral("goodsid");
        // Either limit alone is enough: minstock -1 is refused even when maxstock is null. Zero
        // passes, and the two limits are not compared with each other.
        t.rules = {{QStringLiteral("maxstock < 0 or minstock < 0"), QStringLiteral("最大库存和最小库存不能小于0！")}};
        list << t;
    }
    {
        MasterTable t;
        t.table = QStringLiteral("aa_goodsdispatchcfg");
        t.key = QStringLiteral("goodsdispatchcfgid");
        t.parentKey = QStringLiteral("goodsid");
        // Equal ends pass, so 100 to 100 is a valid range and 200 to 100 is not. The rule sees one
        // row at a time and does not compare the ranges of a product.
        t.rules = {{QStringLiteral("startamt > endamt"), QStringLiteral("起始值不能大于截止值！")}};
        list << t;
    }
    {
        MasterTable t;
        t.table = QStringLiteral("aa_goodsproviderprice");
        t.key = QStringLiteral("goodsproviderpriceid");
        t.parentKey = QStringLiteral("goodsid");
        t.rules = {{QStringLiteral("price < 0"), QStringLiteral("外协价格不能小于0！")}};
        list << t;
    }

    // Trading partners: a partner with a history stays; his prices and contacts go with him.
    {
        // This entry does not start from windowTable(), so it sets no rule on the partner's name.
        MasterTable t;
        t.table = QStringLiteral("aa_company");
        t.key = QStringLiteral("companyid");
        t.inUseRefusal = QStringLiteral("该往来单位已有业务往来，不能删除！");
        // A partner can stand in a header as customer or as provider, so both columns are looked
        // up in all four bill tables, eight references in all.
        t.references = billHeaders("customerid");
        // The last reference points back at the partner's own row: with ar 0, ap 0 and balance 50
        // he counts as in use even if no bill names him.
        t.references << billHeaders("providerid") << ref("ss_servicedetail", "providerid") << ref("ss_quotedetail", "providerid")
                     << ref("aa_company", "companyid", QString(), QStringLiteral("ar <> 0 or ap <> 0 or balance <> 0"));
        // An outside price hangs on a product and on a provider, so both entries own the table,
        // each through its own column.
        t.owned = {{QStringLiteral("aa_goodsproviderprice"), QStringLiteral("providerid")},
                   {QStringLiteral("aa_goods"), QStringLiteral("providerid"), -1, true}};
        list << t;
    }

    // Staff: staff member 1 and the operator himself stay; so does whoever bills name.
    {
        MasterTable t;
        t.table = QStringLiteral("aa_staff");
        t.key = QStringLiteral("staffid");
        t.inUseRefusal = QStringLiteral("该员工已有业务往来，不能删除！");
        // Operator and salesman are checked in the headers of all four bill tables; the people
        // named on single lines follow below.
        for (const char *column : {"opid", "salesmanid"})
            t.references << billHeaders(column);
        t.references << ref("ss_servicedetail", "designid") << ref("ss_servicedetail", "expresserid")
                     << ref("ss_servicedetail", "installerid") << ref("ss_quotedetail", "designid")
                     << ref("aa_company", "salesmanid", QStringLiteral("该员工是往来单位的业务员，不能删除！"));
        // Two rules instead of one with "or", so that the message names the field at fault.
        t.rules = {{QStringLiteral("absepay < 0"), QStringLiteral("底薪必须是不小于0的数字！")},
                   {QStringLiteral("subsidy < 0"), QStringLiteral("津贴必须是不小于0的数字！")}};
        // The check runs as code beside the SQL rules and picks its staff by the condition it is
        // given.
        t.checks = {checkFormulas};
        // The toolbar buttons hold the staff id under opid, unlike the other three tables.
        t.owned = {{QStringLiteral("aa_staffpic"), QStringLiteral("staffid"), 0},
                   {QStringLiteral("aa_stafflvcfg"), QStringLiteral("staffid")},
                   {QStringLiteral("xt_rememberquery"), QStringLiteral("staffid")},
                   {QStringLiteral("aa_stafftoolsbarbtn"), QStringLiteral("opid")}};
        // The hook sees the whole list of ids, so a single protected one refuses the entire
        // delete. Staff member 1 deleting himself gets the first message, as that test comes
        // first.
        t.beforeDelete = [](CallContext &ctx, const QList<qint64> &ids) {
            if (ids.contains(1))
                throw MethodError(409, QStringLiteral("操作被阻止！\r\n原因：系统管理员不能删除！"));
            if (ids.contains(qint64(ctx.session.operatorId)))
                throw MethodError(409, QStringLiteral("操作被阻止！\r\n原因：不能删除当前登录的操作员！"));
        };
        list << t;
    }
    return list;
}

} // namespace

const QList<MasterTable> &tables()
{
    // Built at the first call and kept until the program ends, so references to it and the
    // pointers find() gives out stay valid.
    static const QList<MasterTable> list = build();
    return list;
}

// Case and surrounding blanks do not matter: " AA_Goods " finds aa_goods. A table without an entry
// gives a null pointer, which the caller has to test for.
const MasterTable *find(const QString &table)
{
    // The index holds positions in tables() and is filled once. If two entries had the same name,
    // the later one would win.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < tables().size(); ++i)
            h.insert(tables()[i].table, i);
        return h;
    }();
    const auto it = index.constFind(table.trimmed().toLower());
    return it == index.constEnd() ? nullptr : &tables()[*it];
}

} // namespace xh::server::masterdata
