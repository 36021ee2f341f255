// The xhserver program started as a process of its own, for the tests of what only the
// program does (signals, a kill -9, its SMS daemon as a child).
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>

namespace xh::test {

// A loopback port nothing listens on now (0 when none could be had).
inline int freeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// Starts xhserver with the arguments and "--port port", and waits until this very process says
// it listens. port is tried first (0: a free one). Another program may take the port between
// the probe and the start (tests run side by side): the server then ends, and the start is
// tried again on a free port, written back to port. Connecting to the port would not tell: it
// would find the other program.
inline bool startServerProcess(QProcess &p, const QStringList &arguments, int &port)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0 || port <= 0)
            port = freeLoopbackPort();
        p.setProgram(QStringLiteral(XHSERVER_PATH));
        p.setArguments(arguments + QStringList{QStringLiteral("--port"), QString::number(port)});
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        if (!p.waitForStarted(5000))
            return false;
        QByteArray out;
        while (!out.contains("xhserver 正在监听") && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            out += p.readAll();
        }
        if (out.contains("xhserver 正在监听"))
            return true;
        p.waitForFinished(5000);
        qWarning("xhserver did not start: %s", (out + p.readAll()).constData());
    }
    return false;
}

} // namespace xh::test
