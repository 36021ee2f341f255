// The small server calls of the client helpers and the category tree as the server builds
// it and the client loads it, against the real server on loopback.
#include "signedclient.h"
#include "testday.h"
#include "testserver.h"

#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ServerHelpers.h"
#include "client/foundation/helpers/ShareDM1.h"
#include "client/foundation/helpers/SignInState.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <QTest>

using namespace xh::client;
using xh::transport::replyText;
using xh::transport::textArray;

// Each test gets its own server and a data module signed in to it. The module registers itself as
// the global ShareDM1, which is how the test bodies reach the proxy.
class TstServerHelpers : public QObject {
    Q_OBJECT

private:
    // Declared before the module so that the implicit destruction, which runs in reverse order,
    // also takes the module down first.
    std::unique_ptr<xh::test::TestServer> srv;
    std::unique_ptr<TShareDM1> dm;

    // Writes the tree as text: siblings joined by commas, children in brackets after their parent,
    // a leaf bare. The default invalid parent stands for the top level, and only column 0 is read.
    QString dump(const QAbstractItemModel *m, const QModelIndex &parent = {})
    {
        QStringList parts;
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            QString s = i.data().toString();
            if (m->rowCount(i) > 0)
                s += QLatin1Char('(') + dump(m, i) + QLatin1Char(')');
            parts << s;
        }
        return parts.join(QLatin1Char(','));
    }

private slots:
    void init()
    {
        srv = std::make_unique<xh::test::TestServer>();
        dm = std::make_unique<TShareDM1>();
        // A failed comparison here makes Qt Test skip the test body, so no test runs without a
        // sign-in.
        QCOMPARE(xh::test::signInDataModule(*dm, *srv), QStringLiteral("0"));
    }
    void cleanup()
    {
        // The module holds a connection to the server, so it goes first.
        dm.reset();
        srv.reset();
    }

    void newBillCodeAndRememberedQueryField()
    {
        // For a test day of 2017-08-04 this is YW201708040001. The 0001 holds only while no
        // earlier code of this kind was taken from this server.
        QCOMPARE(NewBillCode(7), QStringLiteral("YW") + xh::test::testDay().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001"));
        // A kind without a code gives an empty string, not an error.
        QCOMPARE(NewBillCode(99), QString());
        // With 0 first the call reads, with 1 it stores. The 4 stored by the second call comes
        // back in the third, although that one passes 0 as its last argument.
        QCOMPARE(RememberQueryField(0, QStringLiteral("客户目录"), 0), 0);
        QCOMPARE(RememberQueryField(1, QStringLiteral("客户目录"), 4), 4);
        QCOMPARE(RememberQueryField(0, QStringLiteral("客户目录"), 0), 4);
        // With the server gone both give their empty answers instead of raising.
        srv->server().stop();
        QCOMPARE(NewBillCode(7), QString());
        // The 4 stored above is out of reach now, so a caller sees the same 0 as when nothing was
        // remembered.
        QCOMPARE(RememberQueryField(0, QStringLiteral("客户目录"), 0), 0);
    }

    void treeBuiltByTheServerLoadsIntoTheClientsTree()
    {
        // Adds one category under the given parent and returns its new id, the second text of the
        // reply, which the next calls use as their parent.
        auto add = [&](const QString &name, int parent) {
            const QJsonArray r = ShareDM1->ServerProxy().AA_Tree1(
                0, textArray({"aa_goodstype", QStringLiteral("'%1','',%2").arg(name).arg(parent), "tablecode='qav2016'", "goodstypeid",
                              QString::number(parent), ""}));
            return replyText(r, 1).toInt();
        };
        // A parent of -1 puts the category at the top level. Parents must be added before their
        // children, whose calls need the id.
        const int outdoor = add(QStringLiteral("户外"), -1);
        const int light = add(QStringLiteral("灯箱"), outdoor);
        add(QStringLiteral("吸塑灯箱"), light);
        add(QStringLiteral("喷绘"), outdoor);
        add(QStringLiteral("室内"), -1);
        QTreeView tree;
        LoadTreeTable(1, &tree, QStringLiteral("aa_goodstype"), QStringLiteral("goodstypeid"));
        // 全部 is not among the added rows; it comes as the one root above them.
        QCOMPARE(dump(tree.model()), QStringLiteral("全部(户外(灯箱(吸塑灯箱),喷绘),室内)"));
        // The lists select a category with its whole subtree by its levelcode.
        const QModelIndex outdoorIndex = tree.model()->index(0, 0, tree.model()->index(0, 0));
        // The inner index is the root 全部, the outer one its first child 户外.
        const auto node = NodeDataOf(outdoorIndex);
        QVERIFY(node);
        const auto rows = FetchDataSet(0, QStringLiteral("aa_goodstype"), QStringLiteral("name"), QStringLiteral("tablecode asc"), 1,
                                       QStringLiteral("levelcode like '%1%'").arg(node->levelcode));
        QVERIFY(rows);
        // The prefix match takes the node itself too: 户外, 灯箱, 吸塑灯箱 and 喷绘 make 4, and 室内 stays
        // out.
        QCOMPARE(rows->rowCount(), 4);
    }
};

QTEST_MAIN(TstServerHelpers)
#include "tst_serverhelpers.moc"
