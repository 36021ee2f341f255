// AA_InputData: one sheet row of the data import (员工资料, 产品资料, 客户资料, 厂商资料) made
// into a staff member, product, customer or supplier. The captions name the system's fields
// (a leading "*" marks a required one); each caption has its column here, values are bound
// as parameters, names (部门, 单位, 业务员, ...) are looked up among the rows in use. A row
// whose code (工号/编号) exists updates that record; otherwise it is inserted with the code
// given or the next code of its series. Each row is one call and one transaction.
#include "serversetup.h"
#include "bills/bills.h"
#include "bills/registries.h"
#include "bills/operatorrights.h"
#include "core/numberrule.h"
#include "masterdata.h"
#include "common/rightcodes.h"

#include <QDate>
#include <QRegularExpression>

namespace xh::server {

namespace {

// Selects the branch of importValue that turns a cell's text into the value bound for its column.
// Text passes unchanged, Flag becomes 1 or 0, Sex, GoodsFlag and CalcType become the position of
// the word in a fixed list, and Lookup becomes the key of the row found by name.
enum class ImportValue { Text, Number, WholeNumber, Date, Flag, Sex, GoodsFlag, CalcType, Lookup };

// One importable field. The column and lookup names are put straight into SQL text, not bound, so
// they must stay constants written here and never come from the sheet.
struct ImportColumn {
    const char *caption; // without its "*"
    const char *column;
    ImportValue kind = ImportValue::Text;
    const char *lookupTable = nullptr; // Lookup: the table searched by name
    const char *lookupKey = nullptr;
    // Put in parentheses behind the name match, so a condition of several parts still applies as a
    // whole; "1=1" accepts every row of the table.
    const char *lookupWhere = nullptr; // Lookup: the rows in use ("useflag=0", ...)
};

// Everything importRow needs to know about one import type. importTarget fills it by position, so
// a field added or moved here must be added or moved in all four initialisers.
struct ImportTarget {
    QString table;
    QString key;
    QString codeCaption;   // 工号 or 编号
    // Used only when a new record's row brings no code.
    int series = 0;        // numbering series of new codes
    // Empty for staff and products. For companies it is set to 1 on updates as well as inserts,
    // and the column of the other company kind is not touched.
    QString kindColumn;    // aa_company: customer or provider, set on every row imported
    QString place;         // where the rights stand in the permission groups
    QString addRight, editRight;
    QList<ImportColumn> columns;
};



// Customers and suppliers share one table and most captions. They differ in the type caption and
// its lookup table, in the caption of the area, and in the birthday, which only customers have.
QList<ImportColumn> companyColumns(bool customer)
{
    QList<ImportColumn> c = {
        {"编号", "tablecode"},
        {"名称", "name"},
    };
    if (customer)
        c << ImportColumn{"客户类别", "customertypeid", ImportValue::Lookup, "aa_customertype", "customertypeid", "1=1"}
          << ImportColumn{"客户区域", "areaid", ImportValue::Lookup, "aa_area", "areaid", "useflag=0"};
    else
        c << ImportColumn{"厂商类别", "providertypeid", ImportValue::Lookup, "aa_providertype", "providertypeid", "1=1"}
          << ImportColumn{"厂商区域", "areaid", ImportValue::Lookup, "aa_area", "areaid", "useflag=0"};
    c << ImportColumn{"业务员", "salesmanid", ImportValue::Lookup, "aa_staff", "staffid", "useflag=0"} << ImportColumn{"联系人", "linkman"};
    if (customer)
        c << ImportColumn{"出生日期", "birthday", ImportValue::Date};
    c << ImportColumn{"联系电话", "phone"} << ImportColumn{"邮编", "zip"} << ImportColumn{"地址", "adr"} << ImportColumn{"e_mail", "e_mail"}
      << ImportColumn{"qq", "qq"} << ImportColumn{"网址", "url"} << ImportColumn{"信用金额", "creditamt", ImportValue::Number}
      << ImportColumn{"信用天数", "creditdays", ImportValue::WholeNumber} << ImportColumn{"自定义1", "userdef1"} << ImportColumn{"自定义2", "userdef2"}
      << ImportColumn{"自定义3", "userdef3"} << ImportColumn{"自定义4", "userdef4"} << ImportColumn{"自定义5", "userdef5"}
      << ImportColumn{"备注", "remark"};
    return c;
}

// Gives the target for a type number, or null when there is none. The list is built once, on the
// first call, and is constant afterwards, so the pointer stays valid after the return. The index
// is the type number the client sends, so the order of entries must not change.
const ImportTarget *importTarget(int type)
{
    static const QList<ImportTarget> targets = [] {
        QList<ImportTarget> t(4);
        t[0] = {QStringLiteral("aa_staff"), QStringLiteral("staffid"), QStringLiteral("工号"), 3, QString(), QStringLiteral("员工目录"),
                rights::right("员工目录", "新增").text(), rights::right("员工目录", "修改").text(),
                {{"工号", "tablecode"}, {"姓名", "name"}, {"出生日期", "birthday", ImportValue::Date}, {"性别", "sex", ImportValue::Sex},
                 {"籍贯", "place"}, {"学历", "education"},
                 {"技术等级", "dispatchgradeid", ImportValue::Lookup, "aa_dispatchgrade", "dispatchgradeid", "useflag=0"}, {"职务", "job"},
                 {"部门", "departmentid", ImportValue::Lookup, "aa_department", "departmentid", "useflag=0"}, {"工资账号", "salaryaccount"},
                 {"底薪", "absepay", ImportValue::Number}, {"津贴", "subsidy", ImportValue::Number}, {"身份证号", "idcard"}, {"联系电话", "phone"},
                 {"地址", "adr"}, {"入职日期", "entrydate", ImportValue::Date}, {"离职日期", "leavedate", ImportValue::Date}, {"Email", "e_mail"},
                 {"邮编", "zip"}, {"备注", "remark"}, {"设计员标志", "design", ImportValue::Flag}, {"业务员标志", "salesman", ImportValue::Flag},
                 {"制作员标志", "make", ImportValue::Flag}, {"送货员标志", "express", ImportValue::Flag}, {"安装员标志", "install", ImportValue::Flag},
                 {"接收短信标志", "rcvsms", ImportValue::Flag}, {"替换短信标志", "replacesms", ImportValue::Flag}}};
        t[1] = {QStringLiteral("aa_goods"), QStringLiteral("goodsid"), QStringLiteral("编号"), 6, QString(), QStringLiteral("产品目录"),
                rights::right("产品目录", "新增").text(), rights::right("产品目录", "修改").text(),
                {{"编号", "tablecode"}, {"名称", "name"},
                 {"产品类别", "goodstypeid", ImportValue::Lookup, "aa_goodstype", "goodstypeid", "1=1"}, {"原厂编号", "providerno"},
                 {"属性", "goodsflag", ImportValue::GoodsFlag}, {"计算方式", "calctype", ImportValue::CalcType}, {"项目宽", "width", ImportValue::Number},
                 {"项目高", "height", ImportValue::Number}, {"材料类型", "texture"}, {"材料厚度", "textureheight"}, {"工艺要求", "ck_condition"},
                 {"装订要求", "bd_condition"}, {"型号", "goodsmodal"}, {"产地", "producingarea"},
                 {"单位", "unitid", ImportValue::Lookup, "aa_unit", "unitid", "useflag=0"},
                 {"品牌", "brandid", ImportValue::Lookup, "aa_brand", "brandid", "useflag=0"},
                 {"颜色", "colorid", ImportValue::Lookup, "aa_color", "colorid", "useflag=0"},
                 {"默认仓库", "storeid", ImportValue::Lookup, "aa_store", "storeid", "useflag=0"}, {"参考进价", "pprice", ImportValue::Number},
                 {"参考售价", "sprice", ImportValue::Number},
                 {"默认外协", "providerid", ImportValue::Lookup, "aa_company", "companyid", "useflag=0 and outflag=1"},
                 {"默认外协价", "outprice", ImportValue::Number}, {"项目成本价", "itemcostprice", ImportValue::Number},
                 {"安装成本价", "installcostprice", ImportValue::Number}, {"送货提成", "deliveramt", ImportValue::Number},
                 {"安装提成", "installamt", ImportValue::Number}, {"条码", "barcode"}, {"备注", "remark"}, {"自定义1", "userdef1"},
                 {"自定义2", "userdef2"}, {"自定义3", "userdef3"}, {"自定义4", "userdef4"}, {"自定义5", "userdef5"},
                 {"自加工标志", "myprocess", ImportValue::Flag}, {"设计员提成标志", "dispatch_ds", ImportValue::Flag},
                 {"制作员提成标志", "dispatch_wk", ImportValue::Flag}, {"送货员提成标志", "dispatch_ex", ImportValue::Flag},
                 {"安装员提成标志", "dispatch_is", ImportValue::Flag}, {"允许负库存标志", "losestock", ImportValue::Flag}}};
        t[2] = {QStringLiteral("aa_company"), QStringLiteral("companyid"), QStringLiteral("编号"), 1, QStringLiteral("customer"),
                QStringLiteral("客户目录"), rights::right("客户目录", "新增").text(), rights::right("客户目录", "修改").text(), companyColumns(true)};
        t[3] = {QStringLiteral("aa_company"), QStringLiteral("companyid"), QStringLiteral("编号"), 2, QStringLiteral("provider"),
                QStringLiteral("厂商目录"), rights::right("厂商目录", "新增").text(), rights::right("厂商目录", "修改").text(), companyColumns(false)};
        return t;
    }();
    return type >= 0 && type < targets.size() ? &targets[type] : nullptr;
}

// The fields a row of the type must carry, as the wizard marks them with "*" (its check of the
// mapping is the client's; the server holds every row to them whatever the captions say).
QStringList requiredFields(int type)
{
    // Type 1 demands the code as well, so a product row never gets as far as the automatic
    // numbering in importRow; staff and companies may leave the code out. The default branch
    // serves both company types.
    switch (type) {
    case 0: return {QStringLiteral("姓名")};
    case 1: return {QStringLiteral("编号"), QStringLiteral("名称")};
    default: return {QStringLiteral("名称")};
    }
}

// A row without a required field, or with it empty, is refused naming the field's column
// (the wizard's failure line names the sheet row before the refusal: "导入失败！行(7)“*编号”为空：…");
// nothing of it is stored.
void requireRequiredFields(int type, const QStringList &captions, const QStringList &values)
{
    // A missing caption and a blank cell end the same way: value stays empty and the row is
    // refused.
    for (const QString &field : requiredFields(type)) {
        QString value;
        for (int i = 0; i < captions.size(); ++i) {
            const QString caption = captions[i].trimmed();
            // Strips the star just as importRow does, so "*名称" and "名称" name the same field in
            // both places.
            if ((caption.startsWith(QLatin1Char('*')) ? caption.mid(1) : caption) == field)
                value = values.value(i).trimmed();
        }
        if (value.isEmpty())
            throw MethodError(400, QStringLiteral("“*%1”为空：带*号的为必选字段，请填写后重新导入！").arg(field));
    }
}

// Being noreturn, it lets importValue go on after a failed check without an else, for instance by
// reading the parsed number.
[[noreturn]] void refuseValue(const QString &caption, const QString &value, const QString &what)
{
    throw MethodError(400, QStringLiteral("%1“%2”%3").arg(caption, value, what));
}

// Gives the date as yyyy-MM-dd, or an empty string for text that is no date, which importValue
// turns into a refusal. "2024年3月5日" becomes "2024-03-05".
QString importDate(const QString &text)
{
    // A time after a space or "T" is accepted and dropped: "2024-3-5 14:30" gives 2024-03-05.
    // Other text behind the day fails the match.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?(?:[ T].*)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    // The pattern checks only the shape; QDate checks the calendar. "2024/2/30" matches but is not
    // a valid date, so it gives an empty string.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The value the column of the target's table is written with; refuses what the column cannot take.
QVariant importValue(Database &db, const ImportTarget &t, const ImportColumn &c, const QString &caption, const QString &value)
{
    // importRow passes only trimmed, non-empty text, so no branch has to deal with a blank cell.
    switch (c.kind) {
    case ImportValue::Text:
        return value;
    case ImportValue::Number:
    case ImportValue::WholeNumber: {
        // The one rule of numbers (core/numberrule.h); a whole number has no decimals.
        Money::ParseError why = Money::ParseError::None;
        const std::optional<Money> n = Money::parse(value, &why);
        // The units are the number scaled by kUnit, so a remainder means decimals: for 信用天数, 30
        // passes and 30.5 is refused.
        if (!n || (c.kind == ImportValue::WholeNumber && n->units() % Money::kUnit != 0))
            refuseValue(caption, value, QStringLiteral("不是有效的数字%1！").arg(numberRuleReason(why)));
        // A figure of a narrower bound than the rule's (参考进价), as every write holds it.
        requireWithinColumnBound(t.table, QLatin1String(c.column), *n);
        return n->stored();
    }
    case ImportValue::Date: {
        const QString d = importDate(value);
        if (d.isEmpty())
            refuseValue(caption, value, QStringLiteral("不是有效的日期！"));
        return d;
    }
    case ImportValue::Flag: {
        static const QStringList yes = {QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("是"), QStringLiteral("√"),
                                        QStringLiteral("y"), QStringLiteral("yes"), QStringLiteral("true")};
        static const QStringList no = {QStringLiteral("0"), QStringLiteral("否"), QStringLiteral("n"), QStringLiteral("no"),
                                       QStringLiteral("false")};
        // Upper and lower case are alike, so "Yes" passes. "-1" also counts as yes but is stored
        // as 1.
        if (yes.contains(value, Qt::CaseInsensitive))
            return 1;
        if (no.contains(value, Qt::CaseInsensitive))
            return 0;
        refuseValue(caption, value, QStringLiteral("不正确，应为“是”或“否”！"));
    }
    case ImportValue::Sex:
    case ImportValue::GoodsFlag:
    case ImportValue::CalcType: {
        // The position in the list is the stored value: 女 gives 1, 材料 gives 2, 长边x数量x单价 gives 3.
        // Reordering a list or inserting a word before others would change what is written for the
        // same sheet.
        const QStringList names = c.kind == ImportValue::Sex         ? QStringList{QStringLiteral("男"), QStringLiteral("女"), QStringLiteral("未知")}
                                  : c.kind == ImportValue::GoodsFlag ? QStringList{QStringLiteral("配件"), QStringLiteral("项目"), QStringLiteral("材料")}
                                                           : QStringList{QStringLiteral("数量x单价"), QStringLiteral("份数x单价"),
                                                                         QStringLiteral("面积x数量x单价"), QStringLiteral("长边x数量x单价")};
        const int at = int(names.indexOf(value));
        if (at < 0)
            refuseValue(caption, value, QStringLiteral("不正确，应为%1之一！").arg(names.join(QLatin1Char('/'))));
        return at;
    }
    case ImportValue::Lookup: {
        // The name is bound, and only the table's own constants are put into the text. When
        // several accepted rows carry the same name, the one with the lowest key is taken, so
        // repeated imports choose alike.
        const DataSet ds = db.query(QStringLiteral("select %1 from %2 where name=?1 and (%3) order by %1 limit 1")
                                        .arg(QLatin1String(c.lookupKey), QLatin1String(c.lookupTable), QLatin1String(c.lookupWhere)),
                                    {value});
        if (ds.rows.isEmpty())
            refuseValue(caption, value, QStringLiteral("不存在或已停用！"));
        return ds.rows[0].value(0);
    }
    }
    // Each kind above returns or throws, so this only gives the function an end after the switch.
    return value;
}

// Refuses the row unless the operator holds the right given by code. The action is only the word
// shown in the refusal, so it must name the same right as code does.
void requireImportRight(CallContext &ctx, Database &db, const ImportTarget &t, const QString &code, const QString &action)
{
    if (!holdsRight(ctx, db, code))
        throw MethodError(403, QStringLiteral("操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组->基础数据->%1中添加【%2】权限！")
                                   .arg(t.place, action));
}

// Imports the row; gives the key of the record written.
qint64 importRow(CallContext &ctx, Database &db, const ImportTarget &t, const QStringList &captions, const QStringList &values)
{
    // The two lists grow together: columns[i] is written with params[i], which is bound as ?(i+1).
    // Anything added to one must be added to the other at the same moment.
    QStringList columns;
    QVariantList params;
    QString code;
    QString name;
    bool hasName = false;
    for (int i = 0; i < captions.size(); ++i) {
        const QString caption = captions[i].trimmed();
        const QString key = caption.startsWith(QLatin1Char('*')) ? caption.mid(1) : caption;
        const QString value = values.value(i).trimmed();
        // The sheet's caption only selects an entry; the column name that reaches the SQL comes
        // from the entry. A caption outside the target's list refuses the whole row.
        const auto c = std::find_if(t.columns.begin(), t.columns.end(), [&](const ImportColumn &col) { return key == QString::fromUtf8(col.caption); });
        if (c == t.columns.end())
            throw MethodError(400, QStringLiteral("不能导入的字段：%1").arg(caption));
        if (columns.contains(QLatin1String(c->column)))
            throw MethodError(400, QStringLiteral("字段重复：%1").arg(caption));
        // The code is kept out of the columns because it decides between update and insert. An
        // update therefore never writes tablecode, and the insert adds it at the end.
        if (key == t.codeCaption) {
            code = value;
            continue;
        }
        // hasName keeps a missing name column apart from an empty name: an empty one is refused
        // for both paths, a missing one only when a record is to be added.
        if (QLatin1String(c->column) == QLatin1String("name")) {
            hasName = true;
            name = value;
        }
        if (value.isEmpty()) // an empty cell leaves the field as it is
            continue;
        // Standing after the test for an empty cell, this lets a restricted operator import a
        // sheet whose 默认外协价 is blank; a filled cell refuses the row.
        if (QLatin1String(c->column) == QLatin1String("outprice") && heldByRestriction(ctx, db, rights::restriction("查看外协价格")))
            throw MethodError(403, restrictionRefusalText(rights::restriction("查看外协价格")));
        columns << QLatin1String(c->column);
        params << importValue(db, t, *c, key, value);
    }
    if (hasName && name.isEmpty())
        throw MethodError(400, QStringLiteral("%1不能为空！").arg(t.table == QLatin1String("aa_staff") ? QStringLiteral("姓名") : QStringLiteral("名称")));
    if (!t.kindColumn.isEmpty()) {
        columns << t.kindColumn;
        params << 1;
    }

    qint64 id = 0;
    // The lowest key wins if several records share the code. Without a code, or with one nobody
    // has, id stays 0 and the row is inserted.
    if (!code.isEmpty())
        id = db.scalar(QStringLiteral("select %1 from %2 where tablecode=?1 order by %1 limit 1").arg(t.key, t.table), {code}).toLongLong();
    // Numbered SQL parameters: from 1 with n 3 gives ?1, ?2, ?3.
    const auto placeholders = [](int from, int n) {
        QStringList p;
        for (int i = 0; i < n; ++i)
            p << QStringLiteral("?%1").arg(from + i);
        return p;
    };
    if (id > 0) {
        // Which right is needed depends on whether the code was found, so it can be checked only
        // here, after the lookup and before anything is written.
        requireImportRight(ctx, db, t, t.editRight, QStringLiteral("修改"));
        masterdata::beforeUpdate(db, t.table, QStringLiteral("%1=%2").arg(t.key).arg(id));
        if (!columns.isEmpty()) {
            QStringList set;
            const QStringList p = placeholders(1, int(columns.size()));
            for (int i = 0; i < columns.size(); ++i)
                set << columns[i] + QLatin1Char('=') + p[i];
            // The key goes in last, so its number is the new size of params: three columns give ?1
            // to ?3 in the SET and "=?4" in the condition.
            params << id;
            db.exec(QStringLiteral("update %1 set %2 where %3=?%4").arg(t.table, set.join(QLatin1Char(',')), t.key).arg(params.size()), params);
        }
    } else {
        if (!hasName)
            throw MethodError(400, QStringLiteral("%1不能为空！").arg(t.table == QLatin1String("aa_staff") ? QStringLiteral("姓名") : QStringLiteral("名称")));
        requireImportRight(ctx, db, t, t.addRight, QStringLiteral("新增"));
        // Comes after the right check, so a row refused for want of the right asks for no new
        // code.
        if (code.isEmpty())
            code = nextMasterCode(db, t.table, QStringLiteral("tablecode"), seriesPrefix(t.series));
        // Must come before the statement is built, as the number of placeholders is taken from the
        // size of columns.
        columns << QStringLiteral("tablecode");
        params << code;
        db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(t.table, columns.join(QLatin1Char(',')), placeholders(1, int(columns.size())).join(QLatin1Char(','))),
                params);
        // Read directly after the insert, before another insert on this connection could change
        // it.
        id = db.lastInsertId();
    }
    // Runs for updates and inserts alike, and before inputData commits, so a record refused here
    // is not kept.
    masterdata::checkWritten(db, t.table, {id});
    return id;
}

// [type, n, operator, sheet row, new-business flag] + captions + values -> [error text]
QJsonValue inputData(CallContext &ctx)
{
    // Handles one call for one row: header checks first, then the restriction and required fields,
    // then the write. Refusals and database errors come back as the reply's text.
    const QStringList h = ctx.array(0);
    try {
        if (h.size() < 5)
            throw MethodError(400, QStringLiteral("导入表头应有5个元素"));
        ctx.requireSelf(h[2]);
        const int type = int(intAt(h, 0, QStringLiteral("导入类别")));
        const ImportTarget *t = importTarget(type);
        if (!t)
            throw MethodError(400, QStringLiteral("不支持的导入类别：%1").arg(type));
        const QStringList captions = ctx.array(1);
        const QStringList values = ctx.array(2);
        const qint64 n = intAt(h, 1, QStringLiteral("字段数"));
        // Captions and values are paired by index. A shorter values list would otherwise read as
        // empty cells, and importRow would skip those fields without a word.
        if (n != captions.size() || captions.size() != values.size())
            throw MethodError(400, QStringLiteral("字段数与字段名、值的个数不符"));
        // Each column can be written once, so a row with more fields than the target has columns
        // cannot be valid.
        if (n > t->columns.size())
            throw MethodError(400, QStringLiteral("字段数过多：%1").arg(n));
        Database &db = ctx.db();
        // The menu's restriction holds on the server too.
        if (heldByRestriction(ctx, db, rights::restriction("数据导入")))
            throw MethodError(403, restrictionRefusalText(rights::restriction("数据导入")));
        // Only checked to be a number; the result is not kept.
        intAt(h, 3, QStringLiteral("导入行号"));
        // Done before the transaction begins, so an incomplete row never opens one.
        requireRequiredFields(type, captions, values);
        // The commit is reached only when importRow returns; whatever it throws skips the commit
        // and leaves this scope.
        Transaction tx(db);
        importRow(ctx, db, *t, captions, values);
        tx.commit();
        // An empty text tells the client that the row was imported.
        return textReply({QString()});
    } catch (const CallRefusal &) {
        // Passed on to whoever called this method, not turned into a reply text like the two kinds
        // below.
        throw;
    } catch (const MethodError &e) {
        return textReply({e.text()});
    } catch (const DbError &e) {
        // The prefix marks a failure of the database; the refusals above already carry a full
        // sentence for the operator.
        return textReply({QStringLiteral("导入失败：") + e.text()});
    }
}

} // namespace

void registerImportMethods(MethodRegistry &r)
{
    // The call name clients use. Everything else here sits in the unnamed namespace and is reached
    // only through it.
    r.add(QStringLiteral("AA_InputData"), inputData);
}

} // namespace xh::server
