/*
 * Reckons on plain figures, without forms or data sets. AllocateOffset fixes one amount for both
 * sides and runs SpreadOffset over each with it; OffsetAmountMatches is the separate comparison of
 * a typed amount with a settled sum.
 */
#include "client/accounts/offsets/OffsetAllocation.h"

#include "client/accounts/receipts/AcChargeCalls.h"
#include "client/foundation/helpers/TypedFigures.h"

#include <algorithm>

namespace xh::client {

namespace {

xh::Money sumOf(const QList<xh::Money> &values)
{
    xh::Money sum;
    for (const xh::Money &v : values)
        sum += v;
    return sum;
}

} // namespace

// Open amounts 30, 50, 40 and an amount of 60 give 30, 30 and nothing for the third line.
QList<std::optional<xh::Money>> SpreadOffset(const QList<xh::Money> &open, xh::Money amount)
{
    QList<std::optional<xh::Money>> out(open.size());
    xh::Money rest = amount;
    for (qsizetype i = 0; i < open.size(); ++i) {
        // Equality stops here too, so a line that uses up the rest leaves the next one without a
        // value instead of a 0.
        if (rest <= open[i]) {
            out[i] = rest;
            break;
        }
        out[i] = open[i];
        rest -= open[i];
    }
    return out;
}

OffsetAllocation AllocateOffset(const QList<xh::Money> &receivableOpen, const QList<xh::Money> &payableOpen, xh::Money typed)
{
    const bool receivables = !receivableOpen.isEmpty();
    const bool payables = !payableOpen.isEmpty();
    const xh::Money r = sumOf(receivableOpen);
    const xh::Money p = sumOf(payableOpen);
    OffsetAllocation a;
    // Typed 100 against sums of 80 and 120 gives 80, and so does typed 0.
    if (receivables && payables)
        a.amount = typed.isZero() ? std::min(r, p) : std::min({typed, r, p});
    else if (receivables)
        a.amount = typed.isZero() ? r : std::min(typed, r);
    else if (payables)
        a.amount = typed.isZero() ? p : std::min(typed, p);
    else
        a.amount = typed;
    a.receivables = SpreadOffset(receivableOpen, a.amount);
    a.payables = SpreadOffset(payableOpen, a.amount);
    return a;
}

bool OffsetAmountMatches(const QString &typed, xh::Money settled)
{
    const TypedFigure amount = ReadTypedFigure(typed, FigureRule::amount());
    return amount.taken() && amount.value == settled;
}

} // namespace xh::client
