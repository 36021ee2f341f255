// A date range of the condition builder on the real server: whatever the time of day a date
// is stored with (the day alone, to the minute or to the second, as the bills keep it), a row
// of the range's first or last day or of a day between is taken, one of the day before or
// after is not. Generated rows and ranges (seeded, reproducible) read through the client's
// own call, the rows' days reckoned here.
#include "signedclient.h"
#include "testday.h"
#include "testserver.h"

#include "client/foundation/helpers/ConditionBuilder.h"
#include "client/foundation/helpers/RowFetching.h"
#include "client/foundation/helpers/ShareDM1.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace xh::client;

namespace {

struct StoredDate {
    qint64 id;
    QDate day;
};

} // namespace

class TstDayRanges : public QObject {
    Q_OBJECT

    std::unique_ptr<xh::test::TestServer> srv;
    std::unique_ptr<TShareDM1> dm;
    QList<StoredDate> stored;

    // The ids the condition takes of the test's rows.
    QSet<qint64> taken(const QString &condition)
    {
        const std::optional<xh::DataSet> rows =
            FetchDataSet(0, QStringLiteral("ot_out a"), QStringLiteral("outid"), QStringLiteral("outid"), 1,
                         QStringLiteral("a.billcode like 'RQ%' and ") + condition);
        if (!rows)
            qFatal("the server did not read the rows under %s", qPrintable(condition));
        QSet<qint64> ids;
        for (int r = 0; r < rows->rowCount(); ++r)
            ids.insert(rows->value(r, QStringLiteral("outid")).toLongLong());
        return ids;
    }

    QSet<qint64> expected(const std::function<bool(const QDate &)> &keeps) const
    {
        QSet<qint64> ids;
        for (const StoredDate &s : stored)
            if (keeps(s.day))
                ids.insert(s.id);
        return ids;
    }

private slots:
    void initTestCase()
    {
        srv = std::make_unique<xh::test::TestServer>();
        dm = std::make_unique<TShareDM1>();
        QCOMPARE(xh::test::signInDataModule(*dm, *srv), QStringLiteral("0"));
        // Bills of the ninety days around the test day, a few on each day: stored as the day
        // alone, at the first and the last second of the day, to the minute, at a time drawn.
        const quint32 seed = 20261216;
        QRandomGenerator random(seed);
        const QDate first = xh::test::testDay().addDays(-60);
        for (int i = 0; i < 450; ++i) {
            const QDate day = first.addDays(random.bounded(90));
            const int secs = random.bounded(86400);
            QString text;
            switch (random.bounded(5)) {
            case 0:
                text = day.toString(Qt::ISODate);
                break;
            case 1:
                text = day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
                break;
            case 2:
                text = day.toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
                break;
            case 3:
                text = day.toString(Qt::ISODate) + QTime(0, 0).addSecs(secs).toString(QStringLiteral(" HH:mm"));
                break;
            default:
                text = day.toString(Qt::ISODate) + QTime(0, 0).addSecs(secs).toString(QStringLiteral(" HH:mm:ss"));
                break;
            }
            srv->db().exec(QStringLiteral("insert into ot_out (billcode, billdate) values (?1, ?2)"), {QStringLiteral("RQ%1").arg(i), text});
            stored << StoredDate{srv->db().scalar(QStringLiteral("select max(outid) from ot_out")).toLongLong(), day};
        }
    }
    void cleanupTestCase()
    {
        dm.reset();
        srv.reset();
    }

    // Ranges drawn over the rows' days (one day, a few, weeks; bounds on days with rows and
    // without): the rows of every day of the range, none other.
    void aRangeTakesItsDaysWhole()
    {
        const quint32 seed = 121;
        QRandomGenerator random(seed);
        const QDate first = xh::test::testDay().addDays(-65);
        for (int round = 0; round < 40; ++round) {
            const QDate from = first.addDays(random.bounded(100));
            const QDate to = from.addDays(round % 4 == 0 ? 0 : random.bounded(30));
            const QString condition = DaysBetween(QStringLiteral("a.billdate"), from, to);
            const QSet<qint64> want = expected([&](const QDate &d) { return d >= from && d <= to; });
            QVERIFY2(taken(condition) == want, qPrintable(QStringLiteral("seed %1, round %2: %3").arg(seed).arg(round).arg(condition)));
        }
    }

    // Up to a day drawn: the rows of that day and of every day before it.
    void upToADayTakesItWhole()
    {
        const quint32 seed = 1217;
        QRandomGenerator random(seed);
        const QDate first = xh::test::testDay().addDays(-65);
        for (int round = 0; round < 20; ++round) {
            const QDate to = first.addDays(random.bounded(100));
            const QString condition = DaysUpTo(QStringLiteral("a.billdate"), to);
            const QSet<qint64> want = expected([&](const QDate &d) { return d <= to; });
            QVERIFY2(taken(condition) == want, qPrintable(QStringLiteral("seed %1, round %2: %3").arg(seed).arg(round).arg(condition)));
        }
    }
};

QTEST_MAIN(TstDayRanges)
#include "tst_dayranges.moc"
