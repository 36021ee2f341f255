// Writing a bill's header for the save: the column and value lists of a new bill, item by
// item, and an editor's SET list of the fields that differ from the row it loaded.
#pragma once

#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillLoadedRow.h"

#include <QDate>
#include <QStringList>
#include <QVariantHash>

namespace xh::client {

// An amount typed into a box, as a list writes it (helpers/TypedFigures.h, the rule of an
// amount not below 0): the figure as typed without its blanks and thousands separators
// ("1,000.5" is 1000.5, "100.00" stays 100.00), an empty box 0; a text that is no such amount
// gives no value and its refusal in the box's caption. A save refuses such a box where it is
// before any list is made (FigureBoxesHoldFigures); lists made of a form's fields alone refuse
// it here (BillHeaderLists::error), never writing another figure for it.
struct ListAmount {
    QString value;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};
ListAmount ListAmountOf(const QString &typed, const QString &caption);

struct NewHeaderLists {
    QStringList cols, vals;
    // A value already written as the list wants it (a number, "null").
    void add(const char *column, const QString &value);
    // An id; none (0) leaves the column out.
    void addId(const char *column, qint64 id);
    // A text, quoted; an empty one leaves the column out.
    void addText(const char *column, const QString &text);
    // An amount typed into the box captioned caption (ListAmountOf); the first refused makes the
    // lists' error, naming the box.
    void addTypedAmount(const char *column, const QString &typed, const QString &caption);
    BillHeaderLists lists() const;
    QString error = {}; // the first refusal of a typed amount, and the caption it names
    QString field = {};
};

struct ChangedHeaderSet {
    const QVariantHash &loaded;
    QStringList set;
    void day(const char *column, const QDate &value);
    void id(const char *column, qint64 value);
    void text(const char *column, const QString &value);
    // An amount: value (as the list wants it) where shown, the amount as the form shows it,
    // differs from the stored one as the form shows it ("100.5" is not "100.50").
    void amount(const char *column, const QString &shown, const QString &value);
    // An amount typed into the box captioned caption (ListAmountOf), compared as amount() does;
    // the first refused makes the list's error, naming the box.
    void typedAmount(const char *column, const QString &typed, const QString &caption);
    QString error = {}; // the first refusal of a typed amount, and the caption it names
    QString field = {};
    // A value already written as the list wants it, where the caller found it differs.
    void changed(const char *column, bool differs, const QString &value);
    BillHeaderLists lists() const;
};

} // namespace xh::client
