// Who may read what: one declaration per table and view, side by side. Each says
// - its readers: the windows that read it (a window's browse right opens what the window, its
//   pickers and the bills it opens read), every operator signed in, or every operator a
//   reminder's restriction does not hold; a grant may open some columns only, or all but some;
// - the columns only some of its readers see, each with the figure it carries (a salary, a
//   cost price, a purchase price, a balance, ...) or the figure it is a copy of: a column
//   carrying a figure reads as null to whom the figure is hidden (rights::Figure: the windows
//   that show it, the restriction that hides it);
// - its row scope: the rows an operator who is no administrator reads of it (the orders of
//   his departments, his own mail), read in the table's place wherever a statement names it.
// A table or view without a declaration is read by administrators alone; so is every table
// the server keeps to itself (what the books post, the numbering, the sessions). The guard
// (guard.h) holds every statement a client composes to these declarations for its whole life:
// the tables and views it reads, the columns it reads as null, the rows it reads. docs/RIGHTS.md
// tells how a read is decided and how a restriction is added.
#pragma once

#include "common/rightcodes.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace xh::server::sql {

class RowScopes;
using rights::Figure;

struct ReadGrant {
    enum class Who {
        Everyone,     // every operator signed in
        Holder,       // an operator holding one of the codes
        Unrestricted, // an operator who holds none of the codes (restrictions)
    };
    Who who = Who::Holder;
    QStringList codes;
    // The only columns the grant opens (lower case); empty: every column. The others read as
    // null to whom no other grant opens them.
    QStringList columns = {};
    // With no columns: the columns the grant does not open (lower case), every other one it
    // does. They read as null to whom no other grant opens them.
    QStringList withheld = {};
};

// How a write of a column is treated when its first figure is hidden from the writer by the
// restriction that hides it.
enum class FigureWrites {
    Allowed,       // read as null, written as any other column
    ColumnRefused, // not written either (an update naming it is refused)
    TableRefused,  // no row of the table is written at all (its rows are such values)
};

// A column that carries figures: hidden when any one of them is hidden from the caller.
struct FigureColumn {
    QString column; // lower case
    std::vector<Figure> figures;
    // Hidden only while this setting of the account set (xt_accountset) is not 0; empty: always.
    QString setting = {};
    FigureWrites writes = FigureWrites::Allowed;
    QString refusal = {}; // the refusal of a write that writes refuses
};

// The row scopes the declarations name; their conditions are scopeCondition()'s.
enum class RowScope {
    None,
    Orders,          // the orders of his departments and of the order restrictions
    Quotes,          // the quotes of his departments and of 查看其他业务员业务
    Commissions,     // commission lines of the orders he sees, and the others
    Outsourced,      // outsourcing bills, those made for an order going with it
    OutsourcedLines, // their lines
    OperationLog,    // the log of the orders and quotes he sees, and the others
    ReminderLog,     // the order viewer's log: of the orders alone to whom no bill list is open
    Charges,         // receipts and payments of his departments and of 查看收款单/查看付款单
    OpenItemPartners, // 未结应收应付查询's partners: no outsourcer under its restriction
    OpenItemQuery,   // 未结应收应付查询's open items: no outsourcer's under its restriction
    DueOpenItems,    // the reminders' receivables and payables, each side as its restriction says
    OwnSms,          // the SMS queue: the rows he queued
    OwnMail,         // internal messages: his own copies (administrators too)
    VisibleNotes,    // notes: his own and the shared ones (administrators too)
    OwnDocuments,    // shared documents' table: the uploader's rows (administrators too)
    AllDocuments,    // shared documents' list: every row to every reader
};

struct TableAccess {
    QString table;                    // lower case; "*": the columns in every table and view
    std::vector<ReadGrant> readers;   // empty: administrators alone
    std::vector<FigureColumn> columns;
    RowScope scope = RowScope::None;
    // The views that read this view inside them: whom one of them is open to reads it there
    // (and only there: a statement naming it is held to its own readers).
    QStringList readThrough = {};
};

// Every declaration, one per table and view (and the columns of "*").
const std::vector<TableAccess> &accessDeclarations();
// The declaration of a table or view (any case, brackets allowed), nullptr when none.
const TableAccess *tableAccess(const QString &table);

// The figures the declarations give the columns of a table or view (lower case; those of "*"
// count in every table): what a value stored there, or worked out of it, carries.
std::vector<Figure> columnFigures(const QString &table, const QStringList &columns);

// The windows that show a figure (their codes); empty: every reader of a table that carries it.
const QStringList &figureShownTo(Figure figure);

// The condition of a row scope over the scoped table's own columns (SQLite SQL that calls
// xh_caller(), xh_caller_restricted() and xh_session()); empty for RowScope::None.
QString scopeCondition(RowScope scope);
// Whether the scope holds for administrators as well.
bool scopeIsPrivate(RowScope scope);
// One order s (a row of main.ss_service) as the caller may see it; one quote q (main.ss_quote).
QString orderInScope();
QString quoteInScope();

// Gives every declared table its row scope.
void declareRowScopes(RowScopes &scopes);

} // namespace xh::server::sql
