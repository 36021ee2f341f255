// The tool bar's stored form: the XT_Toolbarcfg request and the 20-entry limit.
#include "client/foundation/helpers/Dialogs.h"
#include "client/shell/ToolbarEntries.h"

#include <QTest>

using namespace xh::client;

// Checks the functions behind the stored form directly, without a server or a window:
// ToolbarSaveRequest turns chosen entries into the request's two arrays, and AddToolbarEntry
// guards the length of the list.
class TstToolbarEntries : public QObject {
    Q_OBJECT

private slots:
    void request_data()
    {
        QTest::addColumn<QList<ToolbarEntry>>("chosen");
        QTest::addColumn<QJsonArray>("header");
        QTest::addColumn<QJsonArray>("rows");
        const QString fields = QStringLiteral("opid,menuitem,btnno,imageno,btnflag");
        // The header holds the number of rows, the field names and the operator's id, as strings.
        // An empty choice still sends it, with "0" and no rows.
        QTest::newRow("empty") << QList<ToolbarEntry>() << QJsonArray{QStringLiteral("0"), fields, QStringLiteral("7")} << QJsonArray();
        // A row is opid, quoted item, position in the list, picture and separator flag. The
        // separator at position 1 becomes 7,'N0',1,-1,1, and the line break after N5 must not
        // reach the quoted item.
        QTest::newRow("with a separator")
            << QList<ToolbarEntry>{{QStringLiteral("业务开单"), QStringLiteral("N53"), 9},
                                   {SeparatorCaption, SeparatorItem, -1},
                                   {QStringLiteral("退出系统"), QStringLiteral("N5\r\n"), -1}}
            << QJsonArray{QStringLiteral("3"), fields, QStringLiteral("7")}
            << QJsonArray{QStringLiteral("7,'N53',0,9,0"), QStringLiteral("7,'N0',1,-1,1"), QStringLiteral("7,'N5',2,-1,0")};
    }
    void request()
    {
        QFETCH(QList<ToolbarEntry>, chosen);
        QFETCH(QJsonArray, header);
        QFETCH(QJsonArray, rows);
        const ToolbarRequest r = ToolbarSaveRequest(7, chosen);
        QCOMPARE(r.ArgArray3, header);
        QCOMPARE(r.ArgArray7, rows);
    }

    void twentyFirstRefused()
    {
        QStringList boxes;
        // Records each box and answers it at once, so the refusal does not wait for a click.
        ScopedDialogAnswerer answer([&](const DialogRequest &req) {
            boxes << req.text;
            return true;
        });
        QList<ToolbarEntry> chosen;
        // Nineteen commands and one separator make twenty. The next entry is refused even though
        // it is only a separator, with one box and the list left as it was.
        for (int i = 0; i < 19; ++i)
            QVERIFY(AddToolbarEntry(chosen, {QStringLiteral("项%1").arg(i), QStringLiteral("N%1").arg(300 + i), 0}));
        QVERIFY(AddToolbarEntry(chosen, {SeparatorCaption, SeparatorItem, -1})); // separators count
        QVERIFY(boxes.isEmpty());
        QVERIFY(!AddToolbarEntry(chosen, {SeparatorCaption, SeparatorItem, -1}));
        QCOMPARE(chosen.size(), 20);
        QCOMPARE(boxes, QStringList{QStringLiteral("当前工具栏按钮不能超过20个！")});
    }

    void defaults()
    {
        const QList<ToolbarEntry> d = DefaultToolbarEntries();
        QCOMPARE(d.size(), 10);
        QCOMPARE(d.first().menuitem, QStringLiteral("N92"));
        QCOMPARE(d.last().menuitem, QStringLiteral("N5"));
        QCOMPARE(d.at(2).imageno, 9);
    }
};

QTEST_MAIN(TstToolbarEntries)
#include "tst_toolbarentries.moc"
