/*
 * Turns a PostingKind's description of a bill table into the posting of one bill. The header is
 * read in one query, the five columns common to all kinds first and the kind's own after them; the
 * first five become the PostedBill, and the rest reach the rule as a PostedHeader read by column
 * name. postingOf wraps posting and reversal as callbacks that take the bill and the poster from
 * the BillContext.
 */
#include "postingkind.h"

#include "bills/bills.h"
#include "core/database.h"

namespace xh::server::books {

namespace {

// The header's own columns every posting reads first, then the rule's.
constexpr int kOwnColumns = 5;

// The rows of a bill's header; refused (404) when it is not there.
DataSet billThere(DataSet h, const QString &bill)
{
    if (h.rows.isEmpty())
        throw MethodError(404, QStringLiteral("%1不存在或已被删除！").arg(bill));
    return h;
}

DataSet readHeader(Database &db, const PostingKind &kind, qint64 billId)
{
    QString further;
    for (const QString &c : kind.columns)
        further += QStringLiteral(", ") + c;
    // billOf reads these columns by position, so their order must match its indexes, and a sixth
    // fixed column would need kOwnColumns raised. substr keeps the day of a date with a time:
    // "2024-03-05 10:20:00" gives "2024-03-05".
    return billThere(db.queryKept(QStringLiteral("select billcode, substr(%1, 1, 10), coalesce(departmentid, 0), coalesce(salesmanid, 0), "
                                                 "coalesce(opid, 0)%2 from %3 where %4=?1")
                                      .arg(kind.dateColumn, further, kind.table, kind.key),
                                  {billId}),
                     kind.name);
}

QStringList columnNames(const DataSet &rows)
{
    QStringList names;
    names.reserve(rows.columns.size());
    for (const DataColumn &c : rows.columns)
        names << c.name;
    return names;
}

PostedBill billOf(const PostingKind &kind, qint64 billId, const QVariantList &r)
{
    PostedBill bill;
    bill.table = kind.table;
    bill.id = billId;
    bill.code = r.value(0).toString();
    bill.date = r.value(1).toString();
    bill.reportKind = kind.reportKind;
    bill.departmentId = r.value(2).toLongLong();
    bill.salesmanId = r.value(3).toLongLong();
    bill.opId = r.value(4).toLongLong();
    return bill;
}

} // namespace

PostedHeader::PostedHeader(const DataSet &rows, int row) : columns_(columnNames(rows)), values_(rows.rows.value(row)) {}

PostedHeader::PostedHeader(const Statement &row)
{
    const int n = row.columnCount();
    columns_.reserve(n);
    values_.reserve(n);
    for (int i = 0; i < n; ++i) {
        columns_ << row.columnName(i);
        values_ << row.value(i);
    }
}

// Case is ignored and the first match wins. A name that was not read throws 500, since the mistake
// lies in the rule and not in the bill.
qsizetype PostedHeader::indexOf(const char *column) const
{
    const QLatin1StringView name(column);
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw MethodError(500, QStringLiteral("单据规则读取了未声明的列：%1").arg(name));
}

PostedHeader readBillHeader(Database &db, const QString &select, qint64 billId, const QString &bill)
{
    return PostedHeader(billThere(db.query(select, {billId}), bill), 0);
}

PostedBill postedBill(Database &db, const PostingKind &kind, qint64 billId)
{
    return billOf(kind, billId, readHeader(db, kind, billId).rows[0]);
}

void post(Database &db, const PostingKind &kind, qint64 billId, const Poster &by)
{
    const QVariantList r = readHeader(db, kind, billId).rows[0];
    // Index 5 of the row becomes index 0 here, in line with the first of kind.columns.
    const PostedHeader header(kind.columns, r.mid(kOwnColumns));
    post(db, billOf(kind, billId, r), by, [&](Posting &p) { kind.rule(p, header); });
}

void reverse(Database &db, const PostingKind &kind, qint64 billId)
{
    // The header is not read, so a reversal does not depend on the bill's row; kind.table is the
    // key billOf posted under.
    reverse(db, kind.table, billId);
}

BillPosting postingOf(const PostingKind &kind)
{
    // The callbacks keep this pointer, not a copy, so the kind must outlive the BillPosting.
    const PostingKind *k = &kind;
    return {[k](BillContext &bc) { post(bc.db, *k, bc.billId, posterOf(bc)); }, [k](BillContext &bc) { reverse(bc.db, *k, bc.billId); }};
}

Poster posterOf(BillContext &bc)
{
    return {bc.call.session.operatorId, bc.call.now()};
}

} // namespace xh::server::books
