// For the staff windows' tests: the signed-in demo administrator on a real server on
// loopback with the demo's sample data (staff with phones, roles, birthdays and a picture),
// and a way to sign the data module in as another operator.
#pragma once

#include "dictionaryfixture.h"

#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/ListFrame.h"

#include <QTest>
#include <QTreeView>

namespace xh::test {

class StaffFixture : public DictionaryFixture {
public:
    // Signs the data module in on its session as the staff member, with the roles and rights
    // the client then believes he has (the server knows better).
    void signInAs(int staffId, const QString &password, const QString &roles, const QString &rights = QString())
    {
        const QJsonArray r = dm.ServerProxy().XT_LoginUser(xh::transport::textArray(
            {"1", QString::number(staffId), QString::number(staffId), password, "1", xh::client::signIn().SessionId}));
        const QString status = xh::transport::replyText(r, 0);
        if (status != QLatin1String("0") && status != QLatin1String("1"))
            qFatal("login refused: %s", qPrintable(status));
        auto &s = xh::client::signIn();
        s.CurrentOperatorId = staffId;
        s.CurrentOperatorName = QStringLiteral("柜台");
        s.CurrentOperatorRoles = roles;
        s.CurrentOperatorRights = rights;
    }
};

// The staffids of a list's rows as shown.
inline QList<qint64> keysOf(const xh::client::ListFrame &list)
{
    QList<qint64> out;
    for (int r = 0; r < list.listRowCount(); ++r)
        out << list.keyAt(r);
    return out;
}

// Clicks the node of the tree captioned so (全部 or a department); false when there is none.
inline bool clickTreeNode(QTreeView *tree, const QString &caption)
{
    QAbstractItemModel *m = tree->model();
    const QModelIndexList found = m->match(m->index(0, 0), Qt::DisplayRole, caption, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tree->scrollTo(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(found.first()).center());
    return tree->currentIndex() == found.first();
}

} // namespace xh::test
