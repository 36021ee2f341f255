// The bill tests' requests: change arrays sent as null, and one step of a script of bill requests through real HTTP, as the bill tests run them: the
// call is sent for the script's bill, its element 0 checked (empty for success, else the
// beginning of the refusal expected); a save's element 1 must be a whole number, and the id
// of a save that succeeded with one becomes the bill of the steps that follow.
#pragma once

#include "testserver.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QTest>
#include <optional>

namespace xh::test {

// An array of the change arrays as the bill windows send it: the texts, or null where the
// window builds none.
inline QJsonValue textsOrNull(const std::optional<QStringList> &items)
{
    return items ? QJsonValue(TestClient::texts(*items)) : QJsonValue(QJsonValue::Null);
}

// Records a test failure when the reply is not as expected; the caller ends its script when
// QTest::currentTestFailed().
inline void runBillStep(TestClient &client, const QString &what, const QString &method, const QJsonArray &request,
                        const QString &reply, qint64 &bill)
{
    const HttpReply r = client.call(method, request);
    QVERIFY2(r.status == 200, qPrintable(what + QStringLiteral(": HTTP %1 %2").arg(r.status).arg(r.error())));
    const QString got = r.at(0);
    QVERIFY2(reply.isEmpty() ? got.isEmpty() : got.startsWith(reply),
             qPrintable(QStringLiteral("%1: replied \"%2\", expected \"%3\"").arg(what, got, reply)));
    if (method == QLatin1String("AA_EditBill")) {
        // Element 1 is always a whole number; a refused new bill answers 0.
        bool ok = false;
        const qint64 id = r.at(1).toLongLong(&ok);
        QVERIFY2(ok, qPrintable(what + QStringLiteral(": element 1 \"%1\"").arg(r.at(1))));
        if (got.isEmpty() && id != 0)
            bill = id;
    }
}

} // namespace xh::test
