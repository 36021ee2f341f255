// Opening by name in the form registry: each mode reaches the window registered for it and
// no other, a later registration of a mode replaces that mode only, removing a name takes its
// windows and picker away, and what nobody registered opens nothing (0) and picks nothing.
#include "client/foundation/forms/FormRegistry.h"

#include <QTest>

using namespace xh::client;

// Fake windows made by window() stand in for real forms: each writes a line into the shared asked
// list and returns a fixed answer. A test registers them in a FormRegistry of its own, opens by
// name, then checks both the answer and the list, because the answer 0 alone cannot tell a window
// that ran from a name that opened nothing. The last test works on the process-wide registry from
// Forms() instead and has to take its openers out again.
class TstFormRegistry : public QObject {
    Q_OBJECT

private:
    // What each window was asked, as "window:mode:id".
    QStringList asked;
    // The opener copies name and answer but reaches asked through this, so it may be called only
    // while the test object lives. The mode is written as its number: an Edit request for id 7 to
    // "editor" gives "editor:1:7".
    Opener window(const QString &name, int answer)
    {
        return [this, name, answer](const OpenRequest &q) {
            asked << QStringLiteral("%1:%2:%3").arg(name).arg(int(q.mode)).arg(q.id);
            return answer;
        };
    }

private slots:
    // QTest calls this before every data row as well, so asked holds the calls of one row only.
    void init() { asked.clear(); }

    void eachModeReachesItsWindow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("new: the entry") << int(OpenMode::New) << 0 << QStringList{"entry:0:7"};
        QTest::newRow("edit: the editor, which saved") << int(OpenMode::Edit) << 1 << QStringList{"editor:1:7"};
        QTest::newRow("view-only: the viewer") << int(OpenMode::ViewOnly) << 0 << QStringList{"viewer:2:7"};
    }
    void eachModeReachesItsWindow()
    {
        QFETCH(int, mode);
        QFETCH(int, answer);
        QFETCH(QStringList, expected);
        FormRegistry r;
        r.addOpener(QStringLiteral("pp_order"), {OpenMode::New}, window(QStringLiteral("entry"), 0));
        r.addOpener(QStringLiteral("pp_order"), {OpenMode::Edit}, window(QStringLiteral("editor"), 1));
        r.addOpener(QStringLiteral("pp_order"), {OpenMode::ViewOnly}, window(QStringLiteral("viewer"), 0));
        OpenRequest q;
        q.id = 7;
        // The mode travels through the data table as an int and is turned back into the enum here.
        q.mode = OpenMode(mode);
        QCOMPARE(r.open(QStringLiteral("pp_order"), q), answer);
        QCOMPARE(asked, expected);
    }

    void laterRegistrationReplacesItsModesOnly()
    {
        FormRegistry r;
        r.addOpener(QStringLiteral("ss_service"), {OpenMode::Edit, OpenMode::ViewOnly}, window(QStringLiteral("editor"), 1));
        // The two registrations overlap in ViewOnly alone, so Edit must still reach the editor and
        // answer 1 while ViewOnly now answers 0.
        r.addOpener(QStringLiteral("ss_service"), {OpenMode::ViewOnly}, window(QStringLiteral("viewer"), 0));
        QVERIFY(!r.opens(QStringLiteral("ss_service"), OpenMode::New));
        OpenRequest q;
        q.id = 3;
        q.mode = OpenMode::Edit;
        QCOMPARE(r.open(QStringLiteral("ss_service"), q), 1);
        q.mode = OpenMode::ViewOnly;
        QCOMPARE(r.open(QStringLiteral("ss_service"), q), 0);
        q.mode = OpenMode::New;
        // The viewer answers 0 too; it is the missing third entry in asked that shows no window
        // ran for New.
        QCOMPARE(r.open(QStringLiteral("ss_service"), q), 0);
        QCOMPARE(asked, (QStringList{"editor:1:3", "viewer:2:3"}));
    }

    void removedAndUnknownNamesOpenAndPickNothing()
    {
        FormRegistry r;
        r.addOpener(Openable::Customer, {OpenMode::New, OpenMode::Edit}, window(QStringLiteral("customer"), 0));
        r.addPicker(Pickable::Operators, [](QWidget *) { return std::optional<QList<PickedRecord>>(QList<PickedRecord>{{5, "005", "赵"}}); });
        QVERIFY(r.opens(Openable::Customer, OpenMode::Edit));
        QVERIFY(r.picks(Pickable::Operators));
        QCOMPARE(r.pick(Pickable::Operators, nullptr), std::optional<QList<PickedRecord>>(QList<PickedRecord>{{5, "005", "赵"}}));
        r.remove(Openable::Customer);
        r.remove(Pickable::Operators);
        OpenRequest q;
        q.mode = OpenMode::Edit;
        QCOMPARE(r.open(Openable::Customer, q), 0);
        QCOMPARE(r.open(Openable::Supplier, q), 0);
        QVERIFY(!r.opens(Openable::Customer, OpenMode::Edit));
        // No picker gives an empty optional, which is not the same as a picker that returns an
        // empty list.
        QVERIFY(!r.pick(Pickable::Operators, nullptr));
        QVERIFY(!r.pick(Pickable::PermissionGroups, nullptr));
        QCOMPARE(asked, QStringList());
    }

    // The process's registry through the two helpers: one record in a mode with its caller,
    // several records at once in a new window.
    void helpersFillTheRequest()
    {
        QList<OpenRequest> requests;
        // The comma expression stores the request first and then yields 0 as the answer.
        Forms().addOpener(Openable::StaffMessages, {OpenMode::New}, [&](const OpenRequest &q) { return requests << q, 0; });
        Forms().addOpener(Openable::Staff, {OpenMode::Edit}, [&](const OpenRequest &q) { return requests << q, 0; });
        QCOMPARE(OpenForRecords(Openable::StaffMessages, nullptr, {3, 5}), 0);
        QCOMPARE(OpenRecord(Openable::Staff, nullptr, 9, OpenMode::Edit), 0);
        // Staff is registered for Edit only, so this request reaches no opener and the count below
        // stays at 2.
        QCOMPARE(OpenRecord(Openable::Staff, nullptr, 9, OpenMode::New), 0);
        // The openers refer to the local requests list, and this registry outlives the function,
        // so both names are removed before it returns.
        Forms().remove(Openable::StaffMessages);
        Forms().remove(Openable::Staff);
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].mode, OpenMode::New);
        QCOMPARE(requests[0].ids, (QList<qint64>{3, 5}));
        QCOMPARE(requests[1].mode, OpenMode::Edit);
        QCOMPARE(requests[1].id, qint64(9));
    }
};

QTEST_MAIN(TstFormRegistry)
#include "tst_formregistry.moc"
