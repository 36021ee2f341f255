/*
 * Translates between right codes and the captions of the catalogue, by position: a group or
 * function number is its index plus 1, an action number its index plus 2. Moving an entry within
 * its table therefore changes the code it stands for. The lookups by caption search the tables,
 * while those by code index them directly and need a code whose parts the catalogue holds.
 */
#include "rightcodes.h"

#include <iterator>
#include <string>

namespace xh::rights {

namespace {
// Group 20's group number.
constexpr int RestrictionGroup = 20;
// Moving the groups so that another one stands at 20 stops the build here, before restriction
// codes are made with the wrong number.
static_assert(catalogue::groups[RestrictionGroup - 1].caption == std::string_view("其它"));
} // namespace

// Searches the group's actions: "新增" on function 1 of group 14 is at index 2, so action 4 and code
// 1400104. The function number goes into the code as it is.
Code Function::action(std::string_view caption) const
{
    if (group >= 1 && group <= int(std::size(catalogue::groups))) {
        const Group &g = catalogue::groups[size_t(group) - 1];
        for (size_t a = 0; a < g.actions.size(); ++a)
            if (g.actions[a] == caption)
                return Code(group, number, int(a) + 2);
    }
    // An empty Function, with group 0, ends here too.
    qFatal("the catalogue of rights has no action %s in group %d", std::string(caption).c_str(), group);
}

QString Function::place() const
{
    const Group &g = catalogue::groups[size_t(group) - 1];
    const QString caption = QString::fromUtf8(g.caption.data(), qsizetype(g.caption.size()));
    if (g.functions.size() == 1)
        return caption;
    const std::string_view f = g.functions[size_t(number) - 1];
    return caption + QStringLiteral("->") + QString::fromUtf8(f.data(), qsizetype(f.size()));
}

Function functionOf(Code code)
{
    return {code.group(), code.function()};
}

QString placeOf(Code code)
{
    return functionOf(code).place();
}

// The code's group must grant its action, since the index is not checked.
QString actionOf(Code code)
{
    const std::string_view a = catalogue::groups[size_t(code.group()) - 1].actions[size_t(code.action()) - 2];
    return QString::fromUtf8(a.data(), qsizetype(a.size()));
}

// Goes from the figure to a caption, then to that caption's position: IncomingPrice gives "查看入库价",
// the twelfth restriction, so 2001202.
Code restrictionHiding(Figure figure)
{
    for (const HidingRestriction &h : catalogue::hiding)
        if (h.figure == figure)
            for (size_t f = 0; f < std::size(catalogue::restrictions); ++f)
                if (catalogue::restrictions[f] == h.restriction)
                    return Code(RestrictionGroup, int(f) + 1, 2);
    return {};
}

// The reverse of restrictionHiding, found by trying each hiding entry's code. The figure is
// written on a match alone.
bool figureHiddenBy(const QString &restriction, Figure *figure)
{
    for (const HidingRestriction &h : catalogue::hiding)
        if (restrictionHiding(h.figure).view() == restriction) {
            if (figure)
                *figure = h.figure;
            return true;
        }
    return false;
}

QStringList allRestrictions()
{
    QStringList out;
    for (size_t f = 0; f < std::size(catalogue::restrictions); ++f)
        out << Code(RestrictionGroup, int(f) + 1, 2).text();
    return out;
}

QStringList everyFunction(std::string_view group, std::string_view action)
{
    for (size_t g = 0; g < std::size(catalogue::groups); ++g) {
        const Group &grp = catalogue::groups[g];
        if (grp.caption != group)
            continue;
        for (size_t a = 0; a < grp.actions.size(); ++a) {
            if (grp.actions[a] != action)
                continue;
            // Actions belong to the group, so one match serves all its functions: "统计报表" with "浏览"
            // gives 1800103 to 1802503.
            QStringList out;
            for (size_t f = 0; f < grp.functions.size(); ++f)
                out << Code(int(g) + 1, int(f) + 1, int(a) + 2).text();
            return out;
        }
    }
    qFatal("the catalogue of rights has no action %s in a group %s", std::string(action).c_str(), std::string(group).c_str());
}

} // namespace xh::rights
