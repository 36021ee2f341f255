// The small master tables of the base data (settlement accounts, items and methods, the
// system dictionary's fourteen entries, departments, technical grades, warehouses) are kept
// through one list dialog (DictionaryList.h) and one record dialog (DictionaryRecord.h).
// What tells them apart is a member of the dictionary family, declared once in the table
// of DictionaryMember.cpp: the table and view, the key and order, the list's columns, the
// record's fields with how an insert and an update write them, the messages, the rights and
// their refusal texts, the condition of 全部删除 and the field that marks locked system rows.
// The requests a member's windows send are built from it in DictionaryCalls.h.
#pragma once

#include "client/frames/lists/ListColumnLayout.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

namespace xh::client {

enum class DictionaryKind {
    ChargeAccount, // 结算账户
    ChargeItem,    // 结算项目
    ChargeType,    // 结算方式
    BaseInfo,      // 系统字典 (fourteen entries)
    Department,    // 部门目录
    DispatchGrade, // 技术等级
    Store,         // 仓库目录
};

enum class DictionaryFieldKind {
    Name,     // the record's name: required, not blanks only; unique (the server decides)
    Code,     // the mnemonic code: the name's pinyin initials when left empty
    Text,     // free text
    Category, // a fixed drop-down list; the chosen item's index is the code written
    Account,  // the active settlement accounts, read at every drop-down; 0 for none
    Rate,     // a number not below 0, typed as text; 1 for a new record
    Flag,     // a check box
};

// What an insert writes of a field.
enum class DictionaryInsert {
    Always,     // texts and codes as they are, a flag as -1 or 0
    WhenSet,    // a flag only when ticked, written 1; an account only when one is chosen
    WhenNotOne, // a rate only when it is not 1, so that the server's default applies
};

struct DictionaryField {
    QString column;
    DictionaryFieldKind kind = DictionaryFieldKind::Text;
    QString control;    // objectName of its control: "Edit1", "ComboBox1", "CheckBox1"
    QString caption;    // the label ("账户名称：") or the check box's text ("停用标志")
    int maxLength = 0;  // edit boxes; 0 for no limit
    DictionaryInsert insert = DictionaryInsert::Always;
    QStringList choices;   // Category: the items, the code is the index
    QString shownField;    // Account: the list field that names the chosen account
    QString needs;         // Flag: a field that must be set while the flag is ticked
    QString needsText;     // its message
};

// A right code and the text shown to an operator without it.
struct DictionaryRight {
    QString code;
    QString refusal;
};

struct DictionaryMember {
    DictionaryKind kind = DictionaryKind::ChargeAccount;
    QString menuItem;      // the main menu's command: "N140"
    QString listName;      // objectName of the list dialog: "Form_AA_Chargeaccount"
    QString recordName;    // objectName of the record dialog: "Form_AA_Chargeaccount_Edit1"
    QString listCaption;   // "结算账户"
    QString recordCaption; // "账户资料"
    QString nodeText;      // the system dictionary's tree entry ("计量单位"); empty for the others

    // Rows.
    QString table;         // written: "aa_chargeaccount"
    QString view;          // read by the list: "v_aa_chargeaccount"
    QString key;           // "chargeaccountid"
    QString orderBy;       // "typeflag asc"
    QString listFields;    // the fields the list reads: "*", or with the stop mark where the table has none
    QString listFilter;    // the WHERE of the list ("typeflag=0"); empty for every row
    ListColumnLayouts columns; // the list's columns (alignment 0 sorts as text)

    // The record.
    QList<DictionaryField> fields; // in the dialog's order (and the Enter key's)
    QStringList insertOrder;       // the columns of an insert, when not the dialog's order
    QStringList setOrder;          // the columns of a SET list, when not the dialog's order
    // Columns every insert writes (the direction of an in/out type); they also scope the
    // name: a name is unique among the rows that agree on them.
    QList<QPair<QString, qint64>> fixedColumns;
    QString duplicateCaption;      // names the field in the server's duplicate refusal: "账户名称"
    QString blankNameText;         // "账户名称不能为空！"
    QString deleteAllCondition;    // the WHERE of 全部删除 (empty: every row of the table)
    QString systemFlag;            // a yes/no field set on the system's own rows, which stay locked

    // Rights (the menu tests the browse right before the list opens).
    DictionaryRight add, edit, remove, removeAll, exportList;

    QSize listSize;      // the list dialog when it opens
    QSize listMinimum;   // never smaller
    QSize recordSize;    // the record dialog

    const DictionaryField *field(const QString &column) const;
    const DictionaryField *fieldOfKind(DictionaryFieldKind kind) const;
    QString nameColumn() const;
    QString codeColumn() const;
};

// The family, in one table: the seven members, the system dictionary's fourteen entries in
// the order of its tree (each a member of kind BaseInfo).
const QList<DictionaryMember> &DictionaryMembers();
// The member of a kind; for BaseInfo its first entry (计量单位).
const DictionaryMember &Dictionary(DictionaryKind kind);
// The system dictionary's entries in the order of its tree.
QList<const DictionaryMember *> SystemDictionaryEntries();

// "操作被阻止！\r\n原因：您没有此项权限！\r\n建议：请联系管理员在权限组-><group>-><place>中添加【<action>】权限！"
QString DictionaryRefusal(const QString &group, const QString &place, const QString &action);

} // namespace xh::client
