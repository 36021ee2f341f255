// The server requests of the dictionary windows, built from a member of the family
// (DictionaryMember.h) and the record's values: pure functions, tested against the exact
// request texts. Every text between single quotes goes through the quoting helper; numbers
// are written from parsed values in the C locale.
//
//   insert  AA_Insert1 [table, columns, values, "name='<name>'"[" and typeflag=0"], caption, key]
//   update  AA_Update1 [table, SET list, "<key>=<id>", duplicate condition, "<key>=<id>"]
//           (the duplicate condition "<key><0" when the name is unchanged)
//   delete  AA_Delete1 [table, "<key>=<id>"]; 全部删除 [table, the member's condition]
#pragma once

#include "client/foundation/helpers/TypedFigures.h"

#include "client/masterdata/dictionaries/DictionaryMember.h"
#include "common/dataset.h"

#include <QHash>
#include <QJsonArray>
#include <QVariant>
#include <optional>

namespace xh::client {

// A record's values by column: a QString for Name, Code, Text and Rate (the rate as typed),
// an int for Category, a qint64 for Account (0 for none), a bool for Flag.
using DictionaryValues = QHash<QString, QVariant>;

// What a new record shows: empty texts, the first category, no account, the rate "1",
// every flag clear.
DictionaryValues BlankDictionaryValues(const DictionaryMember &member);

// A check before a save that failed: the message and the field to focus.
struct DictionaryCheckFailure {
    QString text;
    QString column;
};
// The checks before a save, in this order: a name that is empty or blanks only; a rate that
// is no figure the rate takes (DictionaryRateRefusal: "提成比例必须是不小于0的数字！", "提成比例
// 最多保留4位小数，请重新输入！"); a ticked flag whose needed field is not set (自动审核入账
// without a default account).
std::optional<DictionaryCheckFailure> CheckDictionaryValues(const DictionaryMember &member, const DictionaryValues &values);

// A field's caption as a message names it: its label without the "：" ("提成比例").
QString DictionaryFieldCaption(const DictionaryField &field);
// What a rate field takes: a figure not below 0, of at most four places, in a field's words.
FigureRule DictionaryRateRule();
// The rate a rate field holds, read by DictionaryRateRule; nothing when it holds no figure it
// takes (an empty box included).
std::optional<double> DictionaryRate(const QVariant &typed);
// Why the rate field refuses what it holds, in its caption ("提成比例"); empty for a rate.
QString DictionaryRateRefusal(const QString &caption, const QVariant &typed);

// Whether a field's values differ: texts exactly (case and blanks count), codes, ids and
// flags by value, rates as numbers (1.00 is 1).
bool DictionaryFieldChanged(const DictionaryField &field, const QVariant &loaded, const QVariant &shown);
bool DictionaryValuesChanged(const DictionaryMember &member, const DictionaryValues &loaded, const DictionaryValues &shown);

// "name='<name>'" and the member's fixed columns ("... and typeflag=0").
QString DictionaryDuplicateCondition(const DictionaryMember &member, const QString &name);

// The values must pass CheckDictionaryValues.
QJsonArray DictionaryInsertRequest(const DictionaryMember &member, const DictionaryValues &values);
// Nothing when no field changed: then nothing is sent.
std::optional<QJsonArray> DictionaryUpdateRequest(const DictionaryMember &member, qint64 id, const DictionaryValues &loaded,
                                                  const DictionaryValues &shown);
QJsonArray DictionaryDeleteRequest(const DictionaryMember &member, qint64 id);

// The list row that stands for a saved record which cannot be read back: the key, each field
// as saved (a rate as its number, a flag as 1 or 0), the member's fixed columns, and the texts
// its view gives ("by_<category>" the category's caption, "by_<flag>" "√" for a ticked flag,
// an account's shown field its name).
xh::DataSet DictionarySavedRow(const DictionaryMember &member, qint64 key, const DictionaryValues &values,
                               const QString &accountText);
QJsonArray DictionaryDeleteAllRequest(const DictionaryMember &member);

// --- Pickers -------------------------------------------------------------------------------

// The condition of the pickers' first load: only active rows.
inline const QString ActiveRowsCondition = QStringLiteral("useflag=0");
// "useflag=0 and (c1 like '%<typed>%' or c2 like '%<typed>%' ...)": a picker's keyword search.
QString PickerSearchCondition(const QString &typed, const QStringList &columns);
// The settlement items of one kind that are active: "useflag=0 and typeflag=<kind>".
QString ChargeItemPickerCondition(int itemType);

} // namespace xh::client
