// The permission catalogue as the permission groups' editor walks it: the catalogue of rights
// both programs share (common/rightcodes.h), 20 groups, each with its functions and the actions
// granted on each of them. A code is seven digits: group (2), function (3), action (2); actions
// start at 02, so the action number is also the column of the rights grid that shows it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace xh::client {

struct CatalogueGroup {
    QString caption;
    QStringList functions; // function f is functions[f - 1]
    QStringList actions;   // action a is actions[a - 2]
};

// The 20 groups in catalogue order (group g is at index g - 1). Built once, never changed.
const std::vector<CatalogueGroup> &PermissionCatalogue();

inline constexpr int CatalogueGroupCount = 20;
inline constexpr int FirstActionNumber = 2;
inline constexpr int LastActionNumber = 19; // the highest action the rights editor scans
inline constexpr int MaxFunctionNumber = 99;

struct RightCodeParts {
    int group = 0;
    int function = 0;
    int action = 0;
    bool operator==(const RightCodeParts &) const = default;
};

// The code of group 1, function 1, action 3 (系统字典's 浏览) from 1, 1, 3.
QString MakeRightCode(int group, int function, int action);
// The three numbers of a seven-digit code; nothing for anything else.
std::optional<RightCodeParts> ReadRightCode(const QString &code);
// Whether the code names a function and action of the catalogue.
bool IsCatalogueCode(const QString &code);

// Every code of the catalogue, in group, function, action order.
QStringList AllRightCodes();

// Captions of the catalogue's parts; empty outside the catalogue.
QString GroupCaption(int group);
QString FunctionCaption(int group, int function);
QString ActionCaption(int group, int action);
int FunctionCount(int group);
int ActionCount(int group);

// The refusal text for a missing right: names the group alone when it has one function,
// group and function otherwise, and the action.
QString MissingRightText(const QString &code);
// The refusal text for a restriction of group 20 in force.
QString RestrictionInForceText(const QString &code);

} // namespace xh::client
