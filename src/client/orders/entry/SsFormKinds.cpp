/*
 * Builds the two constant rows that tell orders from quotes, and turns a row into what its windows
 * need. The entry configuration takes its line set from the quote flag and its code series and
 * print settings from the row; the editor configuration is that same one with two changes. The
 * refusal text is looked up through the row's catalogue function, which must be set.
 */
#include "client/orders/entry/SsFormKinds.h"
#include "common/rightcodes.h"

#include "client/orders/stages/OrderKinds.h"

#include <tuple>

namespace xh::client {

QString SsFormKind::saveRefusal() const
{
    return catalogue().entry.refusal(QStringLiteral("新增"));
}

SsBillConfig SsFormKind::entryConfig() const
{
    SsBillConfig c = quote ? QuoteLinesConfig({}) : OrderLinesConfig({});
    c.title = entryTitle;
    // Both ties must list the four fields in the same order, since they are paired by position.
    std::tie(c.billCodeKind, c.printRight, c.printKind1, c.printKind2) = std::tie(billCodeKind, printRight, printKind1, printKind2);
    return c;
}

SsBillConfig SsFormKind::editorConfig() const
{
    SsBillConfig c = entryConfig();
    c.title = QStringLiteral("修改单据");
    c.editor = true;
    return c;
}

// Built on the first call and kept until the program ends, so forms may hold the reference. Values
// follow the member order of SsFormKind.
const SsFormKind &OrderFormKind()
{
    static const SsFormKind kind{false, QStringLiteral("业务开单"), QStringLiteral("业务单"), 7, rights::right("业务开单", "打印").text(), 5, 0,
                                 rights::right("业务开单", "新增").text(), rights::right("业务开单", "确认").text(), QStringLiteral("保存成功！业务单已转入业务确认中！"),
                                 QStringLiteral("业务单不存在或已被删除！"), false, &OrderBillKind};
    return kind;
}

const SsFormKind &QuoteFormKind()
{
    // No 确认 and no message after a save; 保存 of the editor only for a quote not yet confirmed.
    static const SsFormKind kind{true, QStringLiteral("报价开单"), QStringLiteral("报价单"), 9, rights::right("报价开单", "打印").text(), 5, 6,
                                 rights::right("报价开单", "新增").text(), QString(), QString(), QStringLiteral("报价单不存在或已被删除！"), true, &QuoteBillKind};
    return kind;
}

} // namespace xh::client
