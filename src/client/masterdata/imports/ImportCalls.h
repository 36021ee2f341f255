// What the data imports (数据导入 from sheets, 从盘点机导入数据 from text files) send and how
// they read their input, as pure functions tested against exact texts: the types and their
// keys, the preselected sheet columns, the AA_InputData arrays of a sheet row, the stock
// lookups, the stocktake text's encoding, lines and fields, the checks of a stocktake line,
// the result files and the samples' names.
#pragma once

#include "client/foundation/helpers/TypedFigures.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace xh::client {

// ImportType: 0 员工资料, 1 产品资料, 2 客户资料, 3 厂商资料 (one AA_InputData per row), 8 盘点明细.
inline constexpr int StocktakeImport = 8;

struct ImportTypeChoice {
    int type = 0;
    QString caption;
};
// The types the type box offers: the four master-data types below 8, only 盘点明细 for 8.
QList<ImportTypeChoice> ImportTypesOffered(int openerType);
// The system fields of a type, in order; a leading "*" marks a required one.
QStringList ImportKeys(int type);
// The sample under Template for a type ("" for none).
QString ImportTemplateName(int type);

// The sheet column preselected for a key: the first whose name equals the key, or the key
// without its "*"; -1 for none.
int PreselectedColumn(const QString &key, const QStringList &columns);
// "带*号的为必选字段，请重新选择！" when a required key has no column (-1), else nothing.
std::optional<QString> MissingRequiredKey(const QStringList &keys, const QList<int> &columns);

// One sheet row's AA_InputData: [type, n, operator, sheet row, "1"], the n mapped keys in the
// keys' order, and the trimmed cells of their columns.
struct InputDataRequest {
    QJsonArray header, captions, values;
};
InputDataRequest InputDataRow(int type, int operatorId, int sheetRow, const QStringList &keys, const QList<int> &columns,
                              const QStringList &cells);

// The empty stocktaking lines: ["0", "v_st_baldetail", "*", "baldetailid asc", "1", "balid=0"].
QJsonArray EmptyStocktakeRequest();
// " by_goodsno='<code>' and storeid=<id>" (sheets) and " barcode='<code>' and storeid=<id>"
// (text files), the code's quotes doubled.
QString StockByCodeCondition(const QString &goodsNo, int storeId);
QString StockByBarcodeCondition(const QString &barcode, int storeId);

// The checks of a stocktake line before its lookup, in order: an empty code, a quantity that
// is no number, a negative quantity. byBarcode chooses the words of the text import.
// Nothing when the line passes; the quantity is then *quantity.
std::optional<QString> StocktakeLineError(const QString &code, const QString &quantityText, int row, bool byBarcode,
                                          double *quantity = nullptr);
// "导入成功！行(n)", "导入失败！行(n)", and the refusal of a code the warehouse does not stock.
QString ImportRowSucceeded(int row);
QString ImportRowFailed(int row);
QString StockNotFound(int row, bool byBarcode);

// A stocktake text file's text: UTF-8 or UTF-16 by its byte-order mark, else GB18030.
QString DecodeStocktakeText(const QByteArray &bytes);
// Its lines (ended by CR LF, CR or LF; nothing after a last line end).
QStringList StocktakeLines(const QString &text);
// The barcode and quantity of a line: the fields at the 1-based positions between the
// separators (of any length); a field the line does not have is empty.
struct StocktakeFields {
    QString barcode;
    QString quantity;
    bool operator==(const StocktakeFields &) const = default;
};
StocktakeFields SplitStocktakeLine(const QString &line, const QString &separator, int barcodeAt, int quantityAt);
// The rule of a column position's box: a whole number above 0 ("条码列位置必须是大于0的整数！"
// for any other text, 0 and 2.5 alike).
FigureRule ColumnPositionRule();
// The column position a box's figure names (read by ColumnPositionRule); nothing when the box
// holds none.
std::optional<int> ColumnPosition(const TypedFigure &figure);

// A result list written for the shell's "OPEN": each line and CR LF, in the ANSI code page
// (GB18030), no byte-order mark.
QByteArray ImportResultFileBytes(const QStringList &lines);

} // namespace xh::client
