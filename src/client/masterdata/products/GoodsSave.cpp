/*
 * Describes a product to the shared master-record code as data. GoodsFields lists the columns with
 * their form controls and checks, and both GoodsFieldSpecs and the insert order in GoodsSaveSpec
 * are derived from that list. BuildGoodsSaveRequest combines them with the loaded and current
 * values into one save request. The remaining functions mainly give the lookups of the combo boxes
 * and the captions of the commission codes, where the position of a caption is its code.
 */
#include "GoodsSave.h"

#include "common/money.h"
#include "platform/dataset/ClientDataSet.h"

namespace xh::client {

namespace {

LookupSpec goodsWordLookup(const char *table, const char *key, const QString &missing)
{
    LookupSpec s(QString::fromLatin1(table), QString::fromLatin1(key));
    s.missingText = missing;
    return s;
}

} // namespace

// Each entry names its control as text, so the compiler does not notice when a control is renamed
// in the editor alone. The order counts as well, since GoodsSaveSpec takes the column order of an
// insert from it.
EditorFields GoodsFields(bool outsourcerPricesHidden)
{
    EditorFields f{
        TextField("name", "Edit1"),
        TextField("tablecode", "Edit2"),
        TextField("namecode", "Edit17"),
        TextField("providerno", "Edit19"),
        CodeField("goodsflag", "BoxGoodsFlag", "1", QStringLiteral("产品属性")),
        CodeField("calctype", "BoxGoodCalctype", "0", QStringLiteral("计算方式")),
        CodeField("dispatchflag", "BoxDispatchFlag", "0", QStringLiteral("提成方式"), "0"),
        LookupField("providerid", "BoxProvider", "by_provider"),
        LookupField("goodstypeid", "BoxType", "by_goodstype"),
        TextField("producingarea", "BoxProducingarea"),
        TextField("goodsmodal", "Edit4"),
        LookupField("unitid", "BoxUnit", "by_goodsunit"),
        LookupField("brandid", "BoxBand", "by_goodsbrand"),
        LookupField("colorid", "BoxColor", "by_goodscolor"),
        LookupField("storeid", "BoxStock1", "by_store"),
        NumberField("dispatchamount", "Edit5", QStringLiteral("提成金额")),
        NumberField("dispatchrate", "Edit6", QStringLiteral("提成比例")),
        TextField("barcode", "Edit7"),
        TextField("remark", "Edit8"),
        // The price purchase lines are proposed at: one they may carry, below the bound of prices.
        FigureField("pprice", "Edit9", QStringLiteral("参考进价"), FigureRule::field().below(xh::kPriceBound)),
        NumberField("sprice", "Edit10", QStringLiteral("参考售价")),
        NumberField("outprice", "Edit11", QStringLiteral("默认外协价")),
        NumberField("itemcostprice", "Edit12", QStringLiteral("项目成本价")),
        NumberField("installcostprice", "Edit13", QStringLiteral("安装成本价")),
        NumberField("deliveramt", "Edit3", QStringLiteral("送货提成")),
        NumberField("installamt", "Edit24", QStringLiteral("安装提成")),
        TextField("userdef1", "ZDY1"),
        TextField("userdef2", "ZDY2"),
        TextField("userdef3", "ZDY3"),
        TextField("userdef4", "ZDY4"),
        TextField("userdef5", "ZDY5"),
        FlagField("myprocess", "CheckBox1", true),
        FlagField("useflag", "CheckBox5", false),
        FlagField("losestock", "CheckBox6", false),
        FlagField("dispatch_ds", "CheckBox2", true),
        FlagField("dispatch_wk", "CheckBox3", true),
        FlagField("dispatch_ex", "CheckBox4", true),
        FlagField("dispatch_is", "CheckBox7", true),
        NumberField("width", "Edit14", QStringLiteral("项目宽")),
        NumberField("height", "Edit15", QStringLiteral("项目高")),
        TextField("texture", "ComboBox1"),
        TextField("textureheight", "Edit16"),
        TextField("ck_condition", "ComboBox2"),
        TextField("bd_condition", "ComboBox3"),
    };
    // Taking the field out of the list, and not just blanking its box, keeps the column out of the
    // specs too, so a save neither compares nor sends a price the operator was not shown.
    if (outsourcerPricesHidden)
        f.removeIf([](const EditorField &g) { return g.spec.column == QLatin1String("outprice"); });
    return f;
}

MasterFieldSpecs GoodsFieldSpecs(bool outsourcerPricesHidden)
{
    return FieldSpecsOf(GoodsFields(outsourcerPricesHidden));
}

MasterSaveSpec GoodsSaveSpec()
{
    MasterSaveSpec s;
    s.table = QStringLiteral("aa_goods");
    s.keyColumn = QStringLiteral("goodsid");
    s.codeSeries = 6;
    // An insert names the default outsourcer before the codes of the three lists.
    QStringList order;
    for (const EditorField &f : GoodsFields())
        order << f.spec.column;
    // providerid moves from index 7 to index 4, which gives providerno, providerid, goodsflag,
    // calctype, dispatchflag, goodstypeid. Both names have to stay in the list: for a missing one
    // indexOf returns -1, which move does not accept.
    order.move(order.indexOf(QStringLiteral("providerid")), order.indexOf(QStringLiteral("goodsflag")));
    s.insertOrder = order;
    // Warehouses, commission ranges, outsourcer prices: the same order as ClientDataSet1 to
    // ClientDataSet3 of the editor, whose readsDetail picks a detail by index. Each is tied to the
    // product by goodsid; the first and the third also name a view.
    s.details = {
        {QStringLiteral("aa_partstore"), QStringLiteral("partstoreid"), QStringLiteral("goodsid"), QStringLiteral("by_store asc"),
         QStringLiteral("v_aa_partstorelist"), {QStringLiteral("stock")}},
        {QStringLiteral("aa_goodsdispatchcfg"), QStringLiteral("goodsdispatchcfgid"), QStringLiteral("goodsid"),
         QStringLiteral("startamt asc")},
        {QStringLiteral("aa_goodsproviderprice"), QStringLiteral("goodsproviderpriceid"), QStringLiteral("goodsid"),
         QStringLiteral("by_providerno asc"), QStringLiteral("v_aa_goodsproviderpricelist")},
    };
    return s;
}

// The flag has to be the one the form was filled with. If the price was hidden there but not here,
// the specs would still contain outprice, a column the form never read.
std::optional<MutliTBRequest> BuildGoodsSaveRequest(int mode, qint64 id, const FieldValues &loaded, const FieldValues &current,
                                                    const QString &now, int operatorId, const DetailChanges &details,
                                                    bool outsourcerPricesHidden)
{
    MasterSaveInput in;
    in.mode = mode;
    in.id = id;
    in.loaded = loaded;
    in.current = current;
    in.now = now;
    in.operatorId = operatorId;
    in.details = details;
    return BuildMutliTBRequest(GoodsSaveSpec(), GoodsFieldSpecs(outsourcerPricesHidden), in);
}

LookupSpec GoodsTypeLookup()
{
    return goodsWordLookup("aa_goodstype", "goodstypeid", QStringLiteral("该产品类别不存在，请重新选择！"));
}

LookupSpec GoodsUnitLookup()
{
    return goodsWordLookup("aa_unit", "unitid", QStringLiteral("该单位不存在，请重新选择！"));
}

LookupSpec GoodsBrandLookup()
{
    return goodsWordLookup("aa_brand", "brandid", QStringLiteral("该品牌不存在，请重新选择！"));
}

LookupSpec GoodsColorLookup()
{
    return goodsWordLookup("aa_color", "colorid", QStringLiteral("该颜色不存在，请重新选择！"));
}

LookupSpec GoodsStoreLookup()
{
    LookupSpec s = goodsWordLookup("aa_store", "storeid", QStringLiteral("该仓库不存在，请重新选择！"));
    s.fields = QStringLiteral("name,storeid");
    return s;
}

LookupSpec GoodsProviderLookup()
{
    LookupSpec s(QStringLiteral("v_aa_company"), QStringLiteral("companyid"));
    // The limit travels in the field list, so orderBy decides which ten rows come back: the lowest
    // codes among the matches. A company beyond them is reached by typing more.
    s.fields = QStringLiteral("top 10 *");
    s.orderBy = QStringLiteral("tablecode asc");
    s.baseCondition = QStringLiteral("outflag=1");
    s.searchColumns = {QStringLiteral("name"),       QStringLiteral("namecode"), QStringLiteral("tablecode"),
                       QStringLiteral("adr"),        QStringLiteral("phone"),    QStringLiteral("name+phone"),
                       QStringLiteral("namecode+phone")};
    s.missingText = QStringLiteral("该厂商不存在，请重新选择！");
    return s;
}

QStringList GoodsWordTables()
{
    return {QStringLiteral("aa_texture"), QStringLiteral("aa_craftwork"), QStringLiteral("aa_bind")};
}

// The position is the dispatchflag, and CommissionFieldsOf and IsSingleRangeMethod test these
// numbers. A caption inserted in the middle would change the meaning of saved products; one added
// at the end needs the upper bound of 20 raised.
QStringList CommissionMethodCaptions()
{
    return {QString(),
            QStringLiteral("按固定金额*数量"),
            QStringLiteral("按固定金额*份数"),
            QStringLiteral("按固定金额*面积"),
            QStringLiteral("按固定金额*长边"),
            QStringLiteral("按金额比例"),
            QStringLiteral("按数量比例"),
            QStringLiteral("按份数比例"),
            QStringLiteral("按面积比例"),
            QStringLiteral("按长边比例"),
            QStringLiteral("按毛利比例"),
            QStringLiteral("按单价区间"),
            QStringLiteral("按数量区间"),
            QStringLiteral("按份数区间"),
            QStringLiteral("按面积区间"),
            QStringLiteral("按长边区间"),
            QStringLiteral("按毛利区间"),
            QStringLiteral("按固定金额+数量区间(只能设一个区间)"),
            QStringLiteral("按固定金额+份数区间(只能设一个区间)"),
            QStringLiteral("按固定金额+面积区间(只能设一个区间)"),
            QStringLiteral("按固定金额+长边区间(只能设一个区间)")};
}

std::optional<CommissionFieldUse> CommissionFieldsOf(int method)
{
    if (method < 0 || method > 20)
        return std::nullopt;
    CommissionFieldUse use;
    // Methods 1 to 4 and 17 to 20 use the amount, 5 to 10 the rate. So 3 gives the amount alone,
    // 18 gives it through IsSingleRangeMethod, 7 gives the rate, and 0 and 11 to 16 give neither.
    use.amount = (method >= 1 && method <= 4) || IsSingleRangeMethod(method);
    use.rate = method >= 5 && method <= 10;
    return use;
}

bool IsSingleRangeMethod(int method)
{
    return method >= 17 && method <= 20;
}

// ComboBox1Change and CommissionRangeTypeText split the types into first and not first, so a third
// entry would be treated there like the second.
QStringList CommissionRangeTypes()
{
    return {QStringLiteral("按固定金额"), QStringLiteral("按比例金额")};
}

QStringList CommissionRangeRoles()
{
    return {QStringLiteral("不限"),   QStringLiteral("业务员"), QStringLiteral("设计员"), QStringLiteral("开单员"),
            QStringLiteral("送货员"), QStringLiteral("安装员"), QStringLiteral("制作员")};
}

QString CommissionRangeTypeText(int typeFlag)
{
    return CommissionRangeTypes().at(typeFlag == 0 ? 0 : 1);
}

QString CommissionRangeRoleText(int roleType)
{
    // value() gives an empty text for a code outside the list, such as 7, where at() would need a
    // valid index.
    return CommissionRangeRoles().value(roleType);
}

QString CommissionRangeUseQtyText(bool useQty)
{
    return useQty ? QStringLiteral("√") : QString();
}

int GoodsDetailRowOf(const xh::data::ClientDataSet &rows, const QString &field, qint64 id)
{
    const int f = rows.isActive() ? rows.fieldIndex(field) : -1;
    if (f < 0)
        return -1;
    // The null test is needed because a null converts to 0 and would match an id of 0. The first
    // match wins, and the index holds only until rows are added, removed or reordered.
    for (int r = 0; r < rows.recordCount(); ++r)
        if (!rows.valueAt(r, f).isNull() && rows.valueAt(r, f).toLongLong() == id)
            return r;
    return -1;
}

} // namespace xh::client
