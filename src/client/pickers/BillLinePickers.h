// The column buttons every bill family with sized lines shares (orders, quotes, outsourcing
// bills): each opens its picker for the current line of a bill form, and what the operator
// confirms is written into the line, which is posted at once (area, amount and totals
// follow). Closing a picker without a choice writes nothing.
//
// | picker                                   | line field written                              |
// |------------------------------------------|-------------------------------------------------|
// | standard texts 材料, 工艺要求, 装订要求 (modes 2, 3, 4) | texture, ck_condition, bd_condition   |
// | calculation types                        | calctype                                        |
// | a file chosen (OpenDialog1)              | content: the file's name without folder and last extension |
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace xh::data {
class ClientDataSet;
}

namespace xh::client {

class BillForm;

// The current line's product; 0 on an empty line set.
qint64 CurrentLineGoods(const BillForm &form);
// Puts the current line in edit state, lets write set its fields and posts it; a post the
// line set refuses is undone, so that the line is browsed again.
void WriteCurrentLine(BillForm &form, const std::function<void(xh::data::ClientDataSet &)> &write);
// Sets a field of the line when the line set has it.
void SetLineField(xh::data::ClientDataSet &line, const char *field, const QVariant &value);

// The standard texts of mode 2 (texture), 3 (ck_condition) or 4 (bd_condition).
void PickLineStandardText(BillForm &form, int mode);
void PickLineCalcType(BillForm &form);
// A file chosen in the form's open dialog names the line's content.
void PickLineContent(BillForm &form);

// A file's name without its folder and without its last extension
// ("D:\\设计\\门头设计.final.jpg" gives "门头设计.final").
QString LineContentOfFile(const QString &path);

} // namespace xh::client
