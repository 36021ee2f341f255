#include "rightcodes.h"

#include <iterator>
#include <string>

namespace xh::rights {

namespace {
// Group 20's group number.
constexpr int RestrictionGroup = 20;
static_assert(catalogue::groups[RestrictionGroup - 1].caption == std::string_view("其它"));
} // namespace

Code restrictionHiding(Figure figure)
{
    for (const HidingRestriction &h : catalogue::hiding)
        if (h.figure == figure)
            for (size_t f = 0; f < std::size(catalogue::restrictions); ++f)
                if (catalogue::restrictions[f] == h.restriction)
                    return Code(RestrictionGroup, int(f) + 1, 2);
    return {};
}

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
            QStringList out;
            for (size_t f = 0; f < grp.functions.size(); ++f)
                out << Code(int(g) + 1, int(f) + 1, int(a) + 2).text();
            return out;
        }
    }
    qFatal("the catalogue of rights has no action %s in a group %s", std::string(action).c_str(), std::string(group).c_str());
}

} // namespace xh::rights
