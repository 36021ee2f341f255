// The one table of what the generic writes may touch: every table a write composed from a
// client's fragments reaches through the row writes (AA_Insert1, AA_Insert2, AA_Update1,
// AA_Delete1), a master record and its detail tables (AA_MutliTB), a category tree
// (AA_Tree1), a stored file's record (AA_Doc) or a long text (AA_BigFld) has a row here, with
// the rights the windows that write it test and the rows its writer may reach. A table
// without a row, or reached by a method its row does not name, is refused whoever asks; the
// bills are written by their own saves (bills.h) and the books by their postings.
//
// Besides the rights of an add, a change and a delete, a row may say:
// - owner: the table holds rows of one operator each (his column layouts, remembered
//   queries): an operator who is no administrator writes only his own;
// - ownRowColumns: columns of the operator's own row (the key is his staffid) that he changes
//   without the right to change the table (his lock minutes);
// - notOwn: the table holds rows about operators that decide what each may do (the departments
//   he is restricted to): an operator who is no administrator writes them for others alone, no
//   row of his own before or after the write, refused in the words of ownRefusal;
// - uploader: the column naming who added a row: the writer on an add, never changed; with
//   uploaderOnly, a row is changed and deleted by its uploader (or an administrator) alone;
// - columns: the only columns a change may set;
// - master: a detail table of a master record, written with it under the master's rights;
// - adminsToo: the owner and uploader rules and the row scope hold for administrators as well
//   (rows private to one operator: his mail, his notes).
// Whatever a row says, a table the caller reads only in part (rowscope.h: the orders he may
// not see, their pictures, ...) is written only in the rows he reads, and a new row must be
// one he reads.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace xh::server::sql {

// The server methods through which a generic write reaches a table.
namespace route {
constexpr unsigned Rows = 1;     // AA_Insert1, AA_Insert2, AA_Update1, AA_Delete1
constexpr unsigned Record = 2;   // AA_MutliTB: the master record
constexpr unsigned Detail = 4;   // AA_MutliTB: a detail table of the master record
constexpr unsigned Tree = 8;     // AA_Tree1
constexpr unsigned File = 16;    // AA_Doc: a stored file's record
constexpr unsigned LongText = 32; // AA_BigFld
} // namespace route

// Who may do one kind of write (an add, a change or a delete) of the rows a condition names.
struct WriteRight {
    enum class Who {
        Administrator, // administrators only
        Everyone,      // every operator signed in
        Holder,        // an operator holding one of the codes
        Unrestricted,  // every operator whom the restriction (the one code) does not hold, administrators always
    };
    Who who = Who::Holder;
    QStringList codes; // Holder: any one of them passes
    QString place;     // where the right is granted, as the refusal names it: "基础数据->客户目录"
    QString action;    // the right's caption: "新增" (a restriction's: "限制", which the refusal asks to lift)
    // The rows the right covers: a condition on the table's own columns in the client's
    // dialect; empty: every row. A new row needs every right whose rows it is among; a changed
    // or deleted row needs one of them, before and after a change.
    QString rows = {};
};

struct TableWrites {
    QString table; // lower case; "xt_*": every table of that prefix without a row of its own
    unsigned routes = 0;
    std::vector<WriteRight> add = {}, change = {}, remove = {}; // empty: no generic write does it
    QString refusal = {};       // the refusal of a write the row does not allow; empty: "<table>不能直接修改！"
    QString owner = {};         // per-operator rows: the column naming the operator
    QStringList ownRowColumns = {};
    QString notOwn = {};        // rows about operators: the column naming the operator
    QString ownRefusal = {};
    QString uploader = {};
    bool uploaderOnly = false;
    QString notYoursChange = {}, notYoursRemove = {}; // uploaderOnly: the refusals of another's row
    // uploaderOnly: the view that lists every row to every operator (共享文档's) though the
    // table's row scope keeps the rows to their uploaders: another's row seen there is refused
    // as his, not as missing.
    QString listedIn = {};
    // A row that none of the rights' rows covers (a commission line of an order, which only its
    // editor changes): refused in these words rather than the first right's.
    QString outsideRows = {};
    QStringList columns = {};   // the only columns a change may set; empty: any the guard allows
    QString master = {};        // Detail: the master record's table
    bool adminsToo = false;
};

// The row of a table (lower or mixed case), or nullptr when no generic write reaches it.
const TableWrites *tableWrites(const QString &table);
// Every row, the prefix rows last.
const std::vector<TableWrites> &allTableWrites();

// The refusal of a generic write of a table that is not in the table for its method.
QString notWritableRefusal(const QString &table);

} // namespace xh::server::sql
