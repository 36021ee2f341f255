// The SNTP exchange against a responder on loopback whose clock runs ahead by a known amount.
#include "client/shell/Sntp.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>
#include <QTest>

using namespace xh::client;

namespace {
// Whether a measured offset can come from a responder aheadMs ahead when the exchange took
// spentMs: the responder read its clock somewhere between the request and the answer, so the
// measurement is off by half the exchange at most (and a few milliseconds of rounding). A
// busy machine makes the exchange longer, never the check false.
bool sntpOffsetFits(qint64 offsetMs, qint64 aheadMs, qint64 spentMs)
{
    return qAbs(offsetMs - aheadMs) <= spentMs / 2 + 5;
}

// Answers one request on its own thread, with its clock `aheadMs` ahead.
class SntpResponder : public QThread {
public:
    explicit SntpResponder(qint64 aheadMs, bool answer = true) : ahead_(aheadMs), answer_(answer)
    {
        socket_.bind(QHostAddress::LocalHost, 0);
        socket_.moveToThread(this);
    }
    quint16 port() const { return socket_.localPort(); }

protected:
    void run() override
    {
        if (!socket_.waitForReadyRead(5000))
            return;
        QByteArray req(int(socket_.pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 fromPort = 0;
        socket_.readDatagram(req.data(), req.size(), &from, &fromPort);
        if (!answer_)
            return;
        QByteArray reply(48, '\0');
        reply[0] = char(0x24); // version 4, server
        reply[1] = 1;
        reply.replace(24, 8, req.mid(40, 8));
        const qint64 now = QDateTime::currentMSecsSinceEpoch() + ahead_;
        for (int at : {32, 40}) {
            qToBigEndian<quint32>(quint32(now / 1000 + 2208988800LL), reply.data() + at);
            qToBigEndian<quint32>(quint32(((now % 1000) << 32) / 1000), reply.data() + at + 4);
        }
        socket_.writeDatagram(reply, from, fromPort);
    }

private:
    QUdpSocket socket_;
    qint64 ahead_;
    bool answer_;
};
} // namespace

class TstSntp : public QObject {
    Q_OBJECT

private slots:
    void offset_data()
    {
        QTest::addColumn<qint64>("ahead");
        QTest::newRow("ahead 90 s") << qint64(90000);
        QTest::newRow("behind 3.5 s") << qint64(-3500);
    }
    void offset()
    {
        QFETCH(qint64, ahead);
        SntpResponder r(ahead);
        r.start();
        QElapsedTimer spent;
        spent.start();
        const SntpResult result = QuerySntp(QStringLiteral("127.0.0.1"), r.port(), 10000);
        const qint64 spentMs = spent.elapsed();
        r.wait();
        QVERIFY(result.answered);
        QVERIFY2(sntpOffsetFits(result.offsetMs, ahead, spentMs), qPrintable(QStringLiteral("%1 in %2 ms").arg(result.offsetMs).arg(spentMs)));
        qInfo("measured offset %lld ms (responder %lld ms)", result.offsetMs, ahead);
    }

    // A failure says why.
    void silentServerFails()
    {
        SntpResponder r(0, false);
        r.start();
        QString report;
        QVERIFY(!SyncStandardTime(QStringLiteral("127.0.0.1"), r.port(), 300, &report));
        r.wait();
        QCOMPARE(report, QStringLiteral("同步失败！时间服务器 127.0.0.1 在 0.3 秒内没有应答，请检查网络连接。"));
    }

    void unknownServerFails()
    {
        QString report;
        QVERIFY(!SyncStandardTime(QStringLiteral("time.xiangheng.invalid"), 123, 300, &report));
        QCOMPARE(report, QStringLiteral("同步失败！找不到时间服务器 time.xiangheng.invalid，请检查网络连接。"));
    }

    // Setting the clock needs privileges; without them the report names the offset.
    void clockSetting_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("set") << true;
        QTest::newRow("not permitted") << false;
    }
    void clockSetting()
    {
        QFETCH(bool, allowed);
        SntpResponder r(90000);
        r.start();
        QString report;
        qint64 asked = 0;
        // The clock asked for is the local clock when it was set, somewhere between these, plus
        // the measured offset.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const bool set = SyncStandardTime(QStringLiteral("127.0.0.1"), r.port(), 10000, &report, [&](qint64 ms) {
            asked = ms;
            return allowed;
        });
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        r.wait();
        QCOMPARE(set, allowed);
        const qint64 slack = (after - before) / 2 + 5; // what the measured offset may be off by
        QVERIFY2(asked >= before + 90000 - slack && asked <= after + 90000 + slack,
                 qPrintable(QStringLiteral("%1 between %2 and %3").arg(asked).arg(before).arg(after)));
        if (allowed) {
            QCOMPARE(report, QStringLiteral("同步成功！"));
        } else {
            const QRegularExpressionMatch told = QRegularExpression(QStringLiteral("相差 (\\d+)\\.(\\d{3}) 秒")).match(report);
            QVERIFY2(told.hasMatch(), qPrintable(report));
            QVERIFY2(sntpOffsetFits(told.captured(1).toLongLong() * 1000 + told.captured(2).toLongLong(), 90000, after - before), qPrintable(report));
            QVERIFY(report.contains(QStringLiteral("不能被设置")));
        }
    }
};

QTEST_GUILESS_MAIN(TstSntp)
#include "tst_sntp.moc"
