// The shipped tips (每日一贴, knows.mdb of a new application folder): where a tip sends the
// operator in the menu ("可在“工具→打印配置”中"), the path is one of the main menu's, entry by
// entry as the menu shows it; a folder made by an earlier version gets the corrected tip, a tip
// the shop wrote itself stays.
#include "client/shell/MenuTable.h"
#include "platform/localdb/LocalFolder.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace xh::client;

namespace {

// Runs the statement on the folder's knows.mdb; the first column of every row.
QStringList onKnows(const QString &appDir, const QString &sql)
{
    QStringList out;
    const QString name = QStringLiteral("tst_tips");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(appDir).filePath(QStringLiteral("knows.mdb")));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    out << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// A caption as the operator reads it: "工具(&G)" is 工具.
QString shown(QString caption)
{
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)$"));
    return caption.remove(accelerator).remove(QLatin1Char('&'));
}

// Whether the steps name entries of the main menu, each under the one before.
bool isMenuPath(const QStringList &steps)
{
    const MenuCommand *parent = nullptr;
    for (const QString &step : steps) {
        const MenuCommand *found = nullptr;
        for (const MenuCommand &row : MenuCommands())
            if (row.level > 0 && shown(row.captionText()) == step && ParentMenuCommand(row) == parent)
                found = &row;
        if (!found)
            return false;
        parent = found;
    }
    return !steps.isEmpty();
}

} // namespace

class TstTips : public QObject {
    Q_OBJECT

private slots:
    void aTipSendsTheOperatorWhereTheMenuIs()
    {
        QTemporaryDir dir;
        QCOMPARE(xh::localdb::prepareApplicationFolder(dir.path()), QString());
        const QStringList tips = onKnows(dir.path(), QStringLiteral("select content from knows order by recid"));
        QVERIFY(tips.size() >= 3);
        static const QRegularExpression place(QStringLiteral("在“([^”]+)”中"));
        int places = 0;
        for (const QString &tip : tips)
            for (auto it = place.globalMatch(tip); it.hasNext();) {
                const QStringList steps = it.next().captured(1).split(QStringLiteral("→"));
                QVERIFY2(isMenuPath(steps), qPrintable(tip));
                ++places;
            }
        QVERIFY(places >= 1);
    }

    // A folder seeded by an earlier version: the tip that named 打印配置 otherwise is corrected
    // when the folder is prepared again; a tip the shop changed is left as it is.
    void anEarlierFolderGetsTheCorrectedTip()
    {
        const QString earlier = QStringLiteral("单据保存时可勾选“打印单据”，保存后直接打印；打印样式可在“打印样式设置”中调整。");
        for (const bool ownText : {false, true}) {
            QTemporaryDir dir;
            QCOMPARE(xh::localdb::prepareApplicationFolder(dir.path()), QString());
            const QString text = ownText ? QStringLiteral("我们店的打印说明") : earlier;
            onKnows(dir.path(), QStringLiteral("update knows set content='%1' where recid=3").arg(text));
            onKnows(dir.path(), QStringLiteral("pragma user_version=1"));
            QCOMPARE(xh::localdb::prepareApplicationFolder(dir.path()), QString());
            const QString now = onKnows(dir.path(), QStringLiteral("select content from knows where recid=3")).value(0);
            if (ownText)
                QCOMPARE(now, text);
            else
                QCOMPARE(now, QStringLiteral("单据保存时可勾选“打印单据”，保存后直接打印；打印样式可在“工具→打印配置”中调整。"));
        }
    }
};

QTEST_MAIN(TstTips)
#include "tst_tips.moc"
