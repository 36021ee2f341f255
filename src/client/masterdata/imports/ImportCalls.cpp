/*
 * Turns import input into requests, conditions and messages, keeping no state between calls. For a
 * sheet, ImportKeys gives the field names, PreselectedColumn and MissingRequiredKey work on the
 * column chosen for each of them, and InputDataRow packs one row; the key list and the column list
 * are matched by index, so their order must stay the same throughout. For a text file the path is
 * DecodeStocktakeText, StocktakeLines, SplitStocktakeLine, then StocktakeLineError before a stock
 * condition is built.
 */
#include "client/masterdata/imports/ImportCalls.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/StoredText.h"
#include "client/foundation/helpers/SqlValues.h"
#include "common/gbk.h"
#include "platform/transport/ServerProxy.h"


#include <QStringDecoder>
#include <QStringEncoder>

namespace xh::client {

QList<ImportTypeChoice> ImportTypesOffered(int openerType)
{
    if (openerType == StocktakeImport)
        return {{StocktakeImport, QStringLiteral("盘点明细")}};
    // A type other than 8 gets this list, so an opener passing 0 to 3 is offered the same four
    // entries.
    return {{0, QStringLiteral("员工资料")}, {1, QStringLiteral("产品资料")}, {2, QStringLiteral("客户资料")}, {3, QStringLiteral("厂商资料")}};
}

QStringList ImportKeys(int type)
{
    // The names are split at single spaces, so a name must not contain one. Customers have 出生日期
    // after 联系人 and suppliers do not, which shifts the later indexes by one.
    static const QString partner2 = QStringLiteral("编号 *名称 客户类别 客户区域 业务员 联系人 出生日期 联系电话 邮编 地址 e_mail qq 网址 "
                                                   "信用金额 信用天数 自定义1 自定义2 自定义3 自定义4 自定义5 备注");
    static const QString partner3 = QStringLiteral("编号 *名称 厂商类别 厂商区域 业务员 联系人 联系电话 邮编 地址 e_mail qq 网址 "
                                                   "信用金额 信用天数 自定义1 自定义2 自定义3 自定义4 自定义5 备注");
    switch (type) {
    case 0:
        return QStringLiteral("工号 *姓名 出生日期 性别 籍贯 学历 技术等级 职务 部门 工资账号 底薪 津贴 身份证号 联系电话 地址 入职日期 "
                              "离职日期 Email 邮编 备注 设计员标志 业务员标志 制作员标志 送货员标志 安装员标志 接收短信标志 替换短信标志")
            .split(QLatin1Char(' '));
    case 1:
        return QStringLiteral("*编号 *名称 产品类别 原厂编号 属性 计算方式 项目宽 项目高 材料类型 材料厚度 工艺要求 装订要求 型号 产地 单位 "
                              "品牌 颜色 默认仓库 参考进价 参考售价 默认外协 默认外协价 项目成本价 安装成本价 送货提成 安装提成 条码 备注 "
                              "自定义1 自定义2 自定义3 自定义4 自定义5 自加工标志 设计员提成标志 制作员提成标志 送货员提成标志 "
                              "安装员提成标志 允许负库存标志")
            .split(QLatin1Char(' '));
    case 2:
        return partner2.split(QLatin1Char(' '));
    case 3:
        return partner3.split(QLatin1Char(' '));
    case StocktakeImport:
        return {QStringLiteral("*编号"), QStringLiteral("*数量")};
    default:
        return {};
    }
}

QString ImportTemplateName(int type)
{
    switch (type) {
    case 0: return QStringLiteral("员工资料导入模板.xls");
    case 1: return QStringLiteral("产品资料导入模板.xls");
    case 2: return QStringLiteral("客户资料导入模板.xls");
    case 3: return QStringLiteral("厂商资料导入模板.xls");
    case StocktakeImport: return QStringLiteral("盘点明细导入模板.xls");
    default: return {};
    }
}

int PreselectedColumn(const QString &key, const QStringList &columns)
{
    // Names are compared exactly, without trimming. For the key "*名称" and the columns "编号", "名称",
    // index 0 matches neither way and index 1 matches once the star is put before it, so 1 is
    // returned.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i] == key || QLatin1Char('*') + columns[i] == key)
            return i;
    return -1;
}

std::optional<QString> MissingRequiredKey(const QStringList &keys, const QList<int> &columns)
{
    // A column list shorter than the keys counts as unmapped at its missing end, because value()
    // falls back to -1. The first gap ends the search.
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].contains(QLatin1Char('*')) && columns.value(i, -1) < 0)
            return QStringLiteral("带*号的为必选字段，请重新选择！");
    return std::nullopt;
}

InputDataRequest InputDataRow(int type, int operatorId, int sheetRow, const QStringList &keys, const QList<int> &columns,
                              const QStringList &cells)
{
    QStringList captions, values;
    // Unmapped keys are left out of both arrays, which keeps captions and values parallel. With
    // columns 2, -1, 0 for three keys, the first and third keys are sent with cells 2 and 0, and
    // the header's count is 2. A row with too few cells sends an empty value.
    for (int i = 0; i < keys.size(); ++i) {
        const int c = columns.value(i, -1);
        if (c < 0)
            continue;
        captions << keys[i];
        values << cells.value(c).trimmed();
    }
    InputDataRequest r;
    r.header = xh::transport::textArray({QString::number(type), QString::number(captions.size()), QString::number(operatorId),
                                         QString::number(sheetRow), QStringLiteral("1")});
    r.captions = xh::transport::textArray(captions);
    r.values = xh::transport::textArray(values);
    return r;
}

QJsonArray EmptyStocktakeRequest()
{
    // The condition balid=0 is there to get the fields without lines, giving the import an open
    // dataset to append to.
    return TableQuery(0, QStringLiteral("v_st_baldetail"), QStringLiteral("*"), QStringLiteral("baldetailid asc"), 1, QStringLiteral("balid=0"));
}

QString StockByCodeCondition(const QString &goodsNo, int storeId)
{
    return QStringLiteral(" by_goodsno='%1' and storeid=%2").arg(QuoteSql(goodsNo)).arg(storeId);
}

QString StockByBarcodeCondition(const QString &barcode, int storeId)
{
    return QStringLiteral(" barcode='%1' and storeid=%2").arg(QuoteSql(barcode)).arg(storeId);
}

std::optional<QString> StocktakeLineError(const QString &code, const QString &quantityText, int row, bool byBarcode, double *quantity)
{
    // The code is trimmed just for this test; the caller's text stays as it was.
    if (code.trimmed().isEmpty())
        return (byBarcode ? QStringLiteral("导入产品条码为空，请修改！行(") : QStringLiteral("导入产品编号为空，请修改！行(")) + QString::number(row)
               + QLatin1Char(')');
    const std::optional<double> read = StoredNumber(quantityText);
    // The 0 for unreadable text never gets further, since the next test returns. A quantity of 0
    // passes, and *quantity is written only when the line passes.
    const double q = read.value_or(0);
    if (!read)
        return QStringLiteral("导入产品的数量只能为数字，请重改！行(%1)").arg(row);
    if (q < 0)
        return QStringLiteral("导入产品数量为负，请重改！行(%1)").arg(row);
    if (quantity)
        *quantity = q;
    return std::nullopt;
}

QString ImportRowSucceeded(int row)
{
    return QStringLiteral("导入成功！行(%1)").arg(row);
}

QString ImportRowFailed(int row)
{
    return QStringLiteral("导入失败！行(%1)").arg(row);
}

QString StockNotFound(int row, bool byBarcode)
{
    return (byBarcode ? QStringLiteral("产品条码不存在或产品在该仓库中不存在！行(") : QStringLiteral("产品编号不存在或产品在该仓库中不存在！行("))
           + QString::number(row) + QLatin1Char(')');
}

QString DecodeStocktakeText(const QByteArray &bytes)
{
    // The byte-order mark is cut off before decoding, three bytes here and two for UTF-16; left
    // in, it could end up in the first barcode. UTF-8 text without a mark falls through to
    // GB18030.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringConverter::Utf16LE);
        return d.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringConverter::Utf16BE);
        return d.decode(bytes.mid(2));
    }
    // Whether Qt offers this codec by name depends on how it was built, so the program's own GBK
    // conversion stands in when it does not.
    QStringDecoder gb("GB18030");
    if (gb.isValid())
        return gb.decode(bytes);
    return xh::fromGbk(bytes);
}

QStringList StocktakeLines(const QString &text)
{
    QString t = text;
    // CR LF must be replaced first, or each one would turn into two line ends and add a blank
    // line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // One empty piece after the last line end is dropped: "a\n\n" gives "a" and "". Blank lines in
    // between stay, so row numbers still match the file. Empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

StocktakeFields SplitStocktakeLine(const QString &line, const QString &separator, int barcodeAt, int quantityAt)
{
    // An empty separator makes the whole line field 1, because split() would cut between all
    // characters. With ";" and positions 1 and 3, "6901;x;12" gives "6901" and "12"; position 4
    // would give an empty text.
    const QStringList fields = separator.isEmpty() ? QStringList{line} : line.split(separator);
    return {fields.value(barcodeAt - 1), fields.value(quantityAt - 1)};
}

FigureRule ColumnPositionRule()
{
    return FigureRule::field().whole().aboveZero().below(xh::Money::whole(10'000));
}

std::optional<int> ColumnPosition(const TypedFigure &figure)
{
    if (!figure.taken())
        return std::nullopt;
    // The bound in ColumnPositionRule keeps the figure well inside the range of int.
    return int(figure.whole());
}

QByteArray ImportResultFileBytes(const QStringList &lines)
{
    QString text;
    // The last line gets its CR LF too, and an empty list gives an empty file.
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    QStringEncoder gb("GB18030");
    if (gb.isValid())
        return gb.encode(text);
    return xh::toGbk(text);
}

} // namespace xh::client
