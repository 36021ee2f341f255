// Writing a bill's header for the save: the column and value lists of a new bill, item by
// item, and an editor's SET list of the fields that differ from the row it loaded.
#pragma once

#include "client/frames/bill/BillCalls.h"
#include "client/frames/bill/BillLoadedRow.h"

#include <QDate>
#include <QStringList>
#include <QVariantHash>

namespace xh::client {

struct NewHeaderLists {
    QStringList cols, vals;
    // A value already written as the list wants it (a number, "null").
    void add(const char *column, const QString &value);
    // An id; none (0) leaves the column out.
    void addId(const char *column, qint64 id);
    // A text, quoted; an empty one leaves the column out.
    void addText(const char *column, const QString &text);
    BillHeaderLists lists() const;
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
    // A value already written as the list wants it, where the caller found it differs.
    void changed(const char *column, bool differs, const QString &value);
    BillHeaderLists lists() const;
};

} // namespace xh::client
