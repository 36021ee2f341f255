/*
 * Converts the shared rights table into Qt strings once and answers every lookup from that copy.
 * ReadRightCode checks only the form of a code, and IsCatalogueCode then checks its numbers
 * against the catalogue. The caption and count functions go through groupAt, which turns an
 * unknown group into an empty or zero answer. The two refusal texts combine these steps.
 */
#include "PermissionCatalogue.h"

#include "client/foundation/helpers/StoredText.h"

#include "client/foundation/helpers/Rights.h"
#include "common/rightcodes.h"

namespace xh::client {

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The catalogue of rights both programs share (common/rightcodes.h), as the permission groups'
// editor shows it.
std::vector<CatalogueGroup> buildCatalogue()
{
    std::vector<CatalogueGroup> out;
    for (const rights::Group &g : rights::groups()) {
        CatalogueGroup c{text(g.caption), {}, {}};
        for (const std::string_view f : g.functions)
            c.functions << text(f);
        for (const std::string_view a : g.actions)
            c.actions << text(a);
        out.push_back(c);
    }
    return out;
}

// Takes the group number counted from 1 and returns null outside the catalogue. The pointer stays
// valid because the catalogue is a static that is never changed.
const CatalogueGroup *groupAt(int group)
{
    const auto &c = PermissionCatalogue();
    return group >= 1 && group <= int(c.size()) ? &c[size_t(group - 1)] : nullptr;
}

} // namespace

const std::vector<CatalogueGroup> &PermissionCatalogue()
{
    static const std::vector<CatalogueGroup> catalogue = buildCatalogue();
    return catalogue;
}

// Does not look the numbers up in the catalogue; IsCatalogueCode does that for the finished text.
QString MakeRightCode(int group, int function, int action)
{
    return rights::Code(group, function, action).text();
}

std::optional<RightCodeParts> ReadRightCode(const QString &code)
{
    if (code.size() != 7)
        return std::nullopt;
    // Compares with ASCII digits, since QChar::isDigit would also accept the digits of other
    // scripts.
    for (QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const auto part = [&code](int at, int size) { return int(StoredWhole(code.mid(at, size)).value_or(0)); };
    // Cuts at offsets 0, 2 and 5: "0100103" gives 01, 001 and 03, that is group 1, function 1,
    // action 3.
    return RightCodeParts{part(0, 2), part(2, 3), part(5, 2)};
}

bool IsCatalogueCode(const QString &code)
{
    const auto p = ReadRightCode(code);
    const CatalogueGroup *g = p ? groupAt(p->group) : nullptr;
    // Functions count from 1 but actions from 2, so a group with three actions accepts 2, 3 and 4
    // and refuses 1 and 5.
    return g && p->function >= 1 && p->function <= g->functions.size() && p->action >= FirstActionNumber
           && p->action < FirstActionNumber + g->actions.size();
}

QStringList AllRightCodes()
{
    QStringList codes;
    const auto &c = PermissionCatalogue();
    // Group and function run from 1 as in the code, while the action runs as a list index from 0
    // and is shifted when the code is made.
    for (int g = 1; g <= int(c.size()); ++g)
        for (int f = 1; f <= c[size_t(g - 1)].functions.size(); ++f)
            for (int a = 0; a < c[size_t(g - 1)].actions.size(); ++a)
                codes << MakeRightCode(g, f, a + FirstActionNumber);
    return codes;
}

QString GroupCaption(int group)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? g->caption : QString();
}

QString FunctionCaption(int group, int function)
{
    const CatalogueGroup *g = groupAt(group);
    // QList::value yields an empty string for an index out of range, including the -1 that
    // function 0 produces.
    return g ? g->functions.value(function - 1) : QString();
}

QString ActionCaption(int group, int action)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? g->actions.value(action - FirstActionNumber) : QString();
}

int FunctionCount(int group)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? int(g->functions.size()) : 0;
}

int ActionCount(int group)
{
    const CatalogueGroup *g = groupAt(group);
    return g ? int(g->actions.size()) : 0;
}

QString MissingRightText(const QString &code)
{
    const auto p = ReadRightCode(code);
    // Malformed and unknown codes both give an empty text, so the captions used below always
    // exist.
    if (!p || !IsCatalogueCode(code))
        return {};
    QString place = GroupCaption(p->group);
    // A group with a single function is named by its caption alone; otherwise the place reads like
    // "group->function".
    if (FunctionCount(p->group) > 1)
        place += QStringLiteral("->") + FunctionCaption(p->group, p->function);
    return RightToAddText(place, ActionCaption(p->group, p->action));
}

QString RestrictionInForceText(const QString &code)
{
    const auto p = ReadRightCode(code);
    if (!p || !IsCatalogueCode(code))
        return {};
    // Unlike MissingRightText, this names the function even when the group has just one, and
    // leaves the action out.
    return RestrictionToLiftText(GroupCaption(p->group) + QStringLiteral("->") + FunctionCaption(p->group, p->function));
}

} // namespace xh::client
