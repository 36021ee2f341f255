/*
 * Works out from the menu table what the signed-in operator does not see, and tests a single row
 * to tell whether he may run it. HiddenMenuItems takes the table one top menu at a time and
 * decides plain items before the submenus that depend on them. CommandRefusal looks at one row's
 * test and returns the text to show. Neither result feeds the other.
 */
#include "MenuRights.h"

#include "client/foundation/helpers/Rights.h"

namespace xh::client {

namespace {
QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}
} // namespace

QString BrowseRefusalText(const QString &names)
{
    return RightToAddText(names, QStringLiteral("浏览"));
}

QString RestrictionRefusalText(const QString &names)
{
    return RestrictionToLiftText(names);
}

QString AdministratorRefusalText()
{
    return kRightDeniedPrefix + QStringLiteral("增加系统管理员权限！");
}

QSet<QString> HiddenMenuItems()
{
    QSet<QString> hidden;
    if (IsAdministrator())
        return hidden;
    const auto rows = MenuCommands();
    for (size_t top = 0; top < rows.size(); ++top) {
        if (rows[top].level != 1)
            continue;
        // The block runs to the next row of level 1 or lower. The level 0 row N40 thus ends the
        // block of N104, and the outer loop passes over it, so it is never hidden.
        size_t end = top + 1;
        while (end < rows.size() && rows[end].level > 1)
            ++end;
        if (rows[top].hide == MenuHide::Code && HasRight(rows[top].hideCode.text())) {
            hidden.insert(rows[top].itemName());
            top = end - 1;
            continue;
        }
        for (size_t i = top + 1; i < end; ++i) {
            const MenuCommand &row = rows[i];
            if (row.hide == MenuHide::Always || (row.hide == MenuHide::Code && HasRight(row.hideCode.text())))
                hidden.insert(row.itemName());
        }
        // Submenus last, once all their items are decided.
        for (size_t i = top + 1; i < end; ++i) {
            if (rows[i].hide != MenuHide::Children)
                continue;
            bool allHidden = true;
            // Keeps a submenu without items from counting as one whose items are all hidden.
            bool any = false;
            for (size_t j = i + 1; j < end && rows[j].level > rows[i].level; ++j) {
                any = true;
                allHidden = allHidden && hidden.contains(rows[j].itemName());
            }
            if (any && allHidden)
                hidden.insert(rows[i].itemName());
        }
        top = end - 1;
    }
    return hidden;
}

QString CommandRefusal(const MenuCommand &row)
{
    if (row.sameAs)
        if (const MenuCommand *same = FindMenuCommand(QString::fromLatin1(row.sameAs)))
            return CommandRefusal(*same);
    switch (row.test) {
    case MenuTest::None:
        return {};
    case MenuTest::Browse:
        return HasRight(row.testCode.text()) ? QString() : BrowseRefusalText(text(row.refusalNames));
    case MenuTest::Restriction:
        // A restriction works the other way round from a right: holding the code is what refuses
        // the command, except for an administrator.
        return HasRight(row.testCode.text()) && !IsAdministrator() ? RestrictionRefusalText(text(row.refusalNames)) : QString();
    case MenuTest::Administrator:
        return IsAdministrator() ? QString() : AdministratorRefusalText();
    }
    return {};
}

} // namespace xh::client
