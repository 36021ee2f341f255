// 自动分配 of an offset bill (应收应付对冲开单 and its editor): the offset amount T both grids
// settle, and what each line settles of it. Pure reckoning, exact (Money), tested by its case
// table; the forms write the amounts into their lines.
//
// With X the typed 对冲金额, R what is open of the receivable lines and P of the payable lines
// (each 0 when its grid has no lines):
//
//     lines present      X not 0          X = 0
//     both grids         min(X, R, P)     min(R, P)
//     receivables only   min(X, R)        R
//     payables only      min(X, P)        P
//     neither            X (nothing to allocate: the typed amount stands)
//
// Each grid is then walked from its first line with the rest A = T: a line whose open amount
// o is at least A settles A and the walk stops (the lines after it keep what they settle);
// otherwise it settles o and A falls by o.
#pragma once

#include "common/money.h"

#include <QList>
#include <QString>
#include <optional>

namespace xh::client {

struct OffsetAllocation {
    xh::Money amount;                                // T: what 对冲金额 shows afterwards
    QList<std::optional<xh::Money>> receivables;     // per receivable line: what it settles, or nothing (kept)
    QList<std::optional<xh::Money>> payables;        // per payable line likewise
};

// The allocation over the lines' open amounts (by_shouldamt, in grid order) for the typed
// amount.
OffsetAllocation AllocateOffset(const QList<xh::Money> &receivableOpen, const QList<xh::Money> &payableOpen, xh::Money typed);

// What one grid's lines settle of the amount, walked in order (nothing: the line is kept).
QList<std::optional<xh::Money>> SpreadOffset(const QList<xh::Money> &open, xh::Money amount);

// Whether 对冲金额 as typed is a side's settled sum, compared as figures (read as every amount
// typed is: " 100.00 " is 100); a text that is no amount matches no sum.
bool OffsetAmountMatches(const QString &typed, xh::Money settled);

} // namespace xh::client
