// A call's body as the HTTP route reads it: large bodies are read element by element, with
// large arrays of byte values (files) kept as their bytes; whatever the shape, the inputs
// and the refusals are those of reading the body as one JSON document. A method reads a
// file's bytes the same way whichever path they came by.
#include "bills/registries.h"
#include "core/callcontext.h"
#include "core/request.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace xh::server;

namespace {

QByteArray requestBytes(qsizetype n, int seed)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 31 + seed) % 256);
    return b;
}

QByteArray requestNumbers(const QByteArray &bytes, const char *separator = ",")
{
    QByteArray out("[");
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            out += separator;
        out += QByteArray::number(int(uchar(bytes[i])));
    }
    return out + "]";
}

// The inputs with every byte input put back as its numbers, as one document reads them.
QJsonArray requestAsJson(const CallParams &p)
{
    QJsonArray values = p.values;
    for (auto t = p.base64Texts.cbegin(); t != p.base64Texts.cend(); ++t)
        values[t.key()] = p.value(t.key());
    for (auto b = p.bytes.cbegin(); b != p.bytes.cend(); ++b) {
        if (p.values.at(b.key()).isNull()) {
            values[b.key()] = p.value(b.key()); // a Base64 text, made again from its bytes
            continue;
        }
        QJsonArray numbers;
        for (const char c : b.value())
            numbers.append(int(uchar(c)));
        values[b.key()] = numbers;
    }
    return values;
}

} // namespace

class TstServerRequest : public QObject {
    Q_OBJECT

private slots:
    void bodiesReadAsOneDocumentReadsThem_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("byteInputs"); // inputs kept as bytes; -1: refused
        const QByteArray file = requestNumbers(requestBytes(70000, 1));
        const QByteArray header = R"(["0","0","opid,filename","1,'{A}.zipx'","{A}.zipx","","0","3","1"])";
        const QByteArray small = requestNumbers(requestBytes(100, 2));
        QTest::newRow("a file as the client sends it") << "{\"params\":[" + header + "," + file + ",[]]}" << 1;
        QTest::newRow("two files and null") << "{\"params\":[" + header + "," + file + "," + file + ",null]}" << 2;
        QTest::newRow("blanks everywhere") << " {\n \"params\" : [ " + header + " ,\r\n" + requestNumbers(requestBytes(70000, 3), " , ")
                                                   + " , [ ] ] }\n"
                                           << 1;
        QTest::newRow("a small byte array stays JSON") << "{\"params\":[" + small + ",\"" + QByteArray(70000, 'x') + "!\"]}" << 0;
        QTest::newRow("a long Base64 text is a file too") << "{\"params\":[" + small + ",\"" + requestBytes(70000, 4).toBase64() + "\"]}" << 1;
        QTest::newRow("a long text with an escape stays JSON") << "{\"params\":[\"" + QByteArray(70000, 'x') + "\\n\"]}" << 0;
        QTest::newRow("texts with brackets and escapes") << "{\"params\":[[\"a]\\\"[\",\"\\\\\",{\"k\":[1,{\"x\":\"]\"}]}]," + file + ",-1.5e3,true]}"
                                                         << 1;
        QTest::newRow("numbers that are no bytes stay JSON") << "{\"params\":[" + file.chopped(1) + ",256]]}" << 0;
        QTest::newRow("another key beside params") << "{\"x\":1,\"params\":[" + file + "]}" << 0;
        QTest::newRow("params twice") << "{\"params\":[1],\"params\":[" + file + "]}" << 0;
        QTest::newRow("no params") << "{\"other\":" + file + "}" << 0;
        QTest::newRow("a small body") << QByteArray("{\"params\":[[1,2,3]]}") << 0;
        QTest::newRow("empty params") << "{\"params\":[ ]" + QByteArray(70000, ' ') + "}" << 0;
        QTest::newRow("refused: cut off") << "{\"params\":[" + file << -1;
        QTest::newRow("refused: a trailing comma") << "{\"params\":[" + file + ",]}" << -1;
        QTest::newRow("refused: text after the end") << "{\"params\":[" + file + "]}x" << -1;
        QTest::newRow("refused: an unterminated text") << "{\"params\":[" + file + ",\"abc]}" << -1;
        QTest::newRow("refused: a bad number in the file") << "{\"params\":[" + file.chopped(1) + ",01]]}" << -1;
        QTest::newRow("refused: params not an array") << "{\"params\":\"" + QByteArray(70000, 'y') + "\"}" << -1;
        QTest::newRow("refused: not JSON") << QByteArray(70000, '[') << -1;
    }
    void bodiesReadAsOneDocumentReadsThem()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, byteInputs);
        const std::string text = body.toStdString();
        QString plainError, splitError;
        const std::optional<QJsonArray> plain = parseCallBody(text, &plainError);
        const std::optional<CallParams> split = parseCallParams(text, &splitError);
        QCOMPARE(split.has_value(), plain.has_value());
        QCOMPARE(splitError, plainError);
        QCOMPARE(byteInputs < 0, !split.has_value());
        if (!split)
            return;
        QCOMPARE(int(split->bytes.size()), byteInputs);
        // Each input is held once: as bytes or as a text, never both.
        for (auto b = split->bytes.cbegin(); b != split->bytes.cend(); ++b)
            QVERIFY(!split->base64Texts.contains(b.key()));
        QCOMPARE(requestAsJson(*split), *plain);
        // A byte array's place holds an empty array; a Base64 text stays the text of its bytes.
        for (auto b = split->bytes.cbegin(); b != split->bytes.cend(); ++b) {
            const QJsonValue kept = split->value(b.key());
            if (kept.isString())
                QCOMPARE(QByteArray::fromBase64(kept.toString().toLatin1()), b.value());
            else
                QCOMPARE(kept, QJsonValue(QJsonArray()));
        }
    }

    // CallContext::bytes: kept bytes, a JSON array of byte values, null; anything else refused.
    void methodsReadFileBytesEitherWay()
    {
        QTemporaryDir dir;
        Catalog catalog(dir.path(), xh::server::sql::DialectFunctions{});
        const Registries registries;
        Session session;
        ServerConfig config;
        CallParams params(QJsonArray{QJsonArray{0, 127, 255}, QJsonValue(), QJsonArray{1, 256}, QStringLiteral("x"), QJsonArray(),
                                     QJsonArray{1.5}});
        params.bytes.insert(4, requestBytes(5000, 9));
        CallContext ctx(session, catalog, config, registries, params);
        QCOMPARE(ctx.bytes(0), std::optional<QByteArray>(QByteArray("\x00\x7f\xff", 3)));
        QCOMPARE(ctx.bytes(1), std::optional<QByteArray>());
        QCOMPARE(ctx.bytes(4), std::optional<QByteArray>(requestBytes(5000, 9)));
        QCOMPARE(ctx.bytes(9), std::optional<QByteArray>()); // absent: as null
        for (int refused : {2, 3, 5}) {
            try {
                ctx.bytes(refused);
                QFAIL("accepted");
            } catch (const MethodError &e) {
                QCOMPARE(e.status, 400);
            }
        }
    }

    // A long Base64 input read from a body: its bytes for a method that reads a file, its
    // text for one that reads a text, the same whichever is read first and however often; it
    // is held once, as its bytes. A long text of Base64 letters that is no Base64 is a text
    // and refused as a file; one with stray bits in its last group (its bytes would encode to
    // another text) is held as its text and gives both its text and its bytes.
    void longBase64InputsReadAsBytesAndAsText()
    {
        const QByteArray file = requestBytes(70001, 5);
        const QByteArray encoded = file.toBase64();
        const QByteArray notBase64(70001, 'x');
        const QByteArray oneByteLeft = requestBytes(70000, 6); // its last group: two letters and "=="
        QByteArray strayBits = oneByteLeft.toBase64();
        QVERIFY(strayBits.endsWith("=="));
        // The four bits beyond the last byte set.
        const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
        strayBits[strayBits.size() - 3] = alphabet[alphabet.indexOf(strayBits[strayBits.size() - 3]) | 0x0f];
        QCOMPARE(QByteArray::fromBase64(strayBits), oneByteLeft);
        const std::string body =
            ("{\"params\":[\"" + encoded + "\",\"" + notBase64 + "\",7,\"" + strayBits + "\"]}").toStdString();
        QString error;
        std::optional<CallParams> parsed = parseCallParams(body, &error);
        QVERIFY2(parsed.has_value(), qPrintable(error));
        QCOMPARE(parsed->bytes.keys(), QList<int>{0});
        QCOMPARE(parsed->base64Texts.size(), 2);
        QVERIFY(parsed->base64Texts.contains(1) && parsed->base64Texts.contains(3));
        QTemporaryDir dir;
        Catalog catalog(dir.path(), xh::server::sql::DialectFunctions{});
        const Registries registries;
        Session session;
        ServerConfig config;
        CallContext ctx(session, catalog, config, registries, std::move(*parsed));
        QCOMPARE(ctx.text(0), QString::fromLatin1(encoded));
        QCOMPARE(ctx.bytes(0), std::optional<QByteArray>(file));
        QCOMPARE(ctx.text(0), QString::fromLatin1(encoded));
        QCOMPARE(ctx.param(0), QJsonValue(QString::fromLatin1(encoded)));
        QVERIFY(!ctx.isNull(0));
        QVERIFY(!ctx.isNull(3));
        QCOMPARE(ctx.text(3), QString::fromLatin1(strayBits));
        QCOMPARE(ctx.bytes(3), std::optional<QByteArray>(oneByteLeft));
        QCOMPARE(ctx.text(1), QString::fromLatin1(notBase64));
        QCOMPARE(ctx.integer(2), 7);
        try {
            ctx.bytes(1);
            QFAIL("accepted");
        } catch (const MethodError &e) {
            QCOMPARE(e.status, 400);
        }
    }
};

QTEST_APPLESS_MAIN(TstServerRequest)
#include "tst_server_request.moc"
