// The server connection and the proxy: what goes over the wire for each of the 39
// methods, the identity in Basic authentication, keep-alive, how failures surface, and
// calls to the real server on loopback, also across a stop and restart of the server.
#include "fakeserver.h"
#include "testserver.h"

#include "common/protocol.h"
#include "platform/transport/ServerProxy.h"

#include <algorithm>
#include <atomic>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QThread>
#include <QRandomGenerator>
#include <QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace xh::transport;
using xh::test::CannedReply;
using xh::test::FakeServer;
using xh::test::SeenRequest;

using Invoke = std::function<void(TServerMethods1Client &)>;
Q_DECLARE_METATYPE(Invoke)
Q_DECLARE_METATYPE(CallError::Kind)

namespace {

const QString Session = QStringLiteral("{0F2A0E9C-1111-4C2B-9D3E-ABCDEFABCDEF}");
const QString Signature = QStringLiteral("<host> <os> <()(Build2017080401)>");

ConnectionParams paramsFor(int port)
{
    ConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.port = port;
    p.sessionId = Session;
    p.signature = Signature;
    // Long enough for a busy machine: the tests that are about a time-out set their own.
    p.connectTimeout = std::chrono::minutes(1);
    p.readTimeout = std::chrono::minutes(2);
    return p;
}

// How long the client keeps an idle connection (ServerConnection gives it up after that).
constexpr int TransportIdleReconnectMs = 2000;

// The state of the loopback TCP connection from localPort to remotePort, as the kernel lists
// it in /proc/net/tcp; 0 when there is none.
constexpr int TcpCloseWait = 0x08; // the other end has closed, this end not yet
int transportTcpState(int localPort, int remotePort)
{
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly))
        return 0;
    const auto portOf = [](const QByteArray &address) { return address.mid(address.indexOf(':') + 1).toInt(nullptr, 16); };
    for (const QByteArray &line : tcp.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 3 && portOf(fields[1]) == localPort && portOf(fields[2]) == remotePort)
            return fields[3].toInt(nullptr, 16);
    }
    return 0;
}

const QByteArray EmptyDataSet = R"({"result":{"columns":[{"name":"id","type":"int"}],"rows":[[7]]}})";

// Replies of the right kind for each method: a dataset, a text or an array.
CannedReply replyFor(const SeenRequest &r)
{
    if (r.path.endsWith(QLatin1String("/AA_GetDataSet")) || r.path.endsWith(QLatin1String("/XT_GetAccout"))
        || r.path.endsWith(QLatin1String("/RE_AllReport")))
        return {200, EmptyDataSet, 0};
    if (r.path.endsWith(QLatin1String("/EchoString")))
        return {200, R"({"result":"pong"})", 0};
    return {};
}

QJsonArray a(std::initializer_list<const char *> items)
{
    QJsonArray out;
    for (const char *s : items)
        out.append(QString::fromUtf8(s));
    return out;
}

// A server that answers each request with the bytes the test gives, as they stand (for
// replies the real server never gives, read by the client's own HTTP reader), one after the
// other on the connections the client makes: a connection is closed after an answer that
// says so (Connection: close) and after the last answer, or, holdOpen, only once the client
// has closed it.
class RawServer {
public:
    explicit RawServer(QList<QByteArray> answers, bool holdOpen = false) : answers_(std::move(answers)), holdOpen_(holdOpen)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr *>(&at), sizeof at);
        ::listen(fd_, 4);
        socklen_t length = sizeof at;
        ::getsockname(fd_, reinterpret_cast<sockaddr *>(&at), &length);
        port_ = ntohs(at.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RawServer()
    {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }
    // Connections accepted so far.
    int connections() const { return connections_; }

private:
    void serve()
    {
        qsizetype next = 0;
        while (next < answers_.size()) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            ++connections_;
            while (next < answers_.size()) {
                // The request: its head, then the body its length states.
                QByteArray in;
                char buffer[4096];
                while (!in.contains("\r\n\r\n")) {
                    const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                    if (n <= 0)
                        break;
                    in.append(buffer, n);
                }
                if (!in.contains("\r\n\r\n"))
                    break; // the client went without asking
                const int head = in.indexOf("\r\n\r\n") + 4;
                const int lengthAt = in.toLower().indexOf("content-length:");
                const int body = lengthAt < 0 ? 0 : in.mid(lengthAt + 15, in.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toInt();
                while (in.size() < head + body) {
                    const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                    if (n <= 0)
                        break;
                    in.append(buffer, n);
                }
                const QByteArray &answer = answers_.at(next++);
                ::send(c, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
                if (answer.toLower().contains("\r\nconnection: close\r\n"))
                    break;
            }
            if (holdOpen_ && next == answers_.size()) {
                char buffer[4096];
                while (::recv(c, buffer, sizeof buffer, 0) > 0) {
                }
            }
            ::close(c);
        }
    }

    QList<QByteArray> answers_;
    bool holdOpen_;
    std::atomic<int> connections_ = 0;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A reply of the given status and body with its stated length.
QByteArray rawReply(const QByteArray &body, const QByteArray &status = "200 OK", const QByteArray &moreHeaders = {})
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\n" + moreHeaders
           + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The same body in chunks of the given sizes, in turn (the last size repeated), with a
// chunk extension on the first one and a trailer.
QByteArray chunkedReply(const QByteArray &body, const QList<int> &sizes)
{
    QByteArray out = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    qsizetype at = 0;
    for (int i = 0; at < body.size(); ++i) {
        const QByteArray part = body.mid(at, sizes.at(std::min<qsizetype>(i, sizes.size() - 1)));
        out += QByteArray::number(part.size(), 16) + (i == 0 ? ";piece=first" : "") + "\r\n" + part + "\r\n";
        at += part.size();
    }
    return out + "0\r\nX-Pieces: done\r\n\r\n";
}

// One call of each proxy method and the parameters it must send, in the server class's
// order (checked against the method table by everyServerMethodHasARow).
struct MethodRow {
    QString method;
    Invoke invoke;
    QByteArray params;
};

QList<MethodRow> methodRows()
{
    QList<MethodRow> rows;
    const std::nullopt_t no = std::nullopt;
    auto row = [&rows](const char *method, Invoke fn, const char *params) {
        rows.append({QString::fromLatin1(method), std::move(fn), QByteArray(params)});
    };
    row("EchoString", [](auto &p) { p.EchoString(QString()); }, R"([""])");
    row("AA_GetPackData", [](auto &p) { p.AA_GetPackData(a({"0", "aa_staff", "*", "", "1", ""})); },
        R"([["0","aa_staff","*","","1",""]])");
    row("AA_GetDataSet", [](auto &p) { p.AA_GetDataSet(a({"1", "v_aa_company a", "*", "companyid asc", "2", ""})); },
        R"([["1","v_aa_company a","*","companyid asc","2",""]])");
    row("AA_GetRowsPages", [](auto &p) { p.AA_GetRowsPages(a({"2", "t", "*", "", "1", ""})); },
        R"([["2","t","*","","1",""]])");
    row("AA_Insert1", [](auto &p) { p.AA_Insert1(a({"t", "name", "'x'", "", "", "tid"})); },
        R"([["t","name","'x'","","","tid"]])");
    row("AA_Insert2", [](auto &p) { p.AA_Insert2(a({"t", "c", "v", "", "", "k", "1", "2", "5"})); },
        R"([["t","c","v","","","k","1","2","5"]])");
    row("AA_Update1", [](auto &p) { p.AA_Update1(a({"t", "name=null", "k=3", "k=0 or k<0", "k=3"})); },
        R"([["t","name=null","k=3","k=0 or k<0","k=3"]])");
    row("AA_Delete1", [](auto &p) { p.AA_Delete1(a({"t", "k=3"})); }, R"([["t","k=3"]])");
    row("XT_CheckSrvState", [](auto &p) { p.XT_CheckSrvState(QStringLiteral("code")); }, R"(["code"])");
    row("XT_GetUserInfo", [](auto &p) { p.XT_GetUserInfo(); }, R"([])");
    row("XT_LoginUser", [](auto &p) { p.XT_LoginUser(a({"-1", "5", "5", "", "1", "{S}"})); },
        R"([["-1","5","5","","1","{S}"]])");
    row("XT_LoginAccout", [](auto &p) { p.XT_LoginAccout(3); }, R"([3])");
    row("XT_GetAccout", [](auto &p) { p.XT_GetAccout(); }, R"([])");
    row("AA_Tree1", [](auto &p) { p.AA_Tree1(2, a({"aa_goodstype"})); }, R"([2,["aa_goodstype"]])");
    row("AA_MutliTB", [no](auto &p) {
        p.AA_MutliTB(a({"0", "1", "1"}), a({"1", "1", "5"}), a({"m"}), no, a({"aa_companyadr"}), a({"1"}),
                     a({"c", "v", "k=0", "", "k"}), a({"0"}), no, a({"0"}), no);
    }, R"([["0","1","1"],["1","1","5"],["m"],null,["aa_companyadr"],["1"],["c","v","k=0","","k"],["0"],null,["0"],null])");
    row("XT_LoginPWD", [](auto &p) { p.XT_LoginPWD(a({"2", "old", "new", "5", "5", "n"})); },
        R"([["2","old","new","5","5","n"]])");
    row("AA_RecFile", [](auto &p) { p.AA_RecFile(a({"1", "{G}.zipx"})); }, R"([["1","{G}.zipx"]])");
    row("XT_RemeberQuery", [](auto &p) { p.XT_RemeberQuery(a({"0", "5", "客户", "0"})); },
        R"([["0","5","客户","0"]])");
    row("AA_EditBill", [no](auto &p) { p.AA_EditBill(a({"h"}), a({"1"}), a({"i"}), a({"0"}), no, a({"0"}), no); },
        R"([["h"],["1"],["i"],["0"],null,["0"],null])");
    row("XT_Refresh", [](auto &p) { p.XT_Refresh(4, 5); }, R"([4,5])");
    row("AA_BigFld", [](auto &p) { p.AA_BigFld(a({"0", "oa", "c", "v", "0"})); }, R"([["0","oa","c","v","0"]])");
    row("XT_Toolbarcfg", [](auto &p) { p.XT_Toolbarcfg(a({"1", "cols", "5"}), a({"5,'m',1,2,0"})); },
        R"([["1","cols","5"],["5,'m',1,2,0"]])");
    row("XT_Authority1", [](auto &p) { p.XT_Authority1(a({"1", "2", "5"})); }, R"([["1","2","5"]])");
    row("XT_Authority2", [no](auto &p) { p.XT_Authority2(a({"2", "1", "0", "5"}), a({"0400103"}), no); },
        R"([["2","1","0","5"],["0400103"],null])");
    row("AA_InputData", [no](auto &p) { p.AA_InputData(a({"x"}), no, a({"y"})); }, R"([["x"],null,["y"]])");
    row("PR_Print", [](auto &p) { p.PR_Print(a({"5", "0", "1", "12", "", "5"})); },
        R"([["5","0","1","12","","5"]])");
    row("XT_ColCfg", [](auto &p) { p.XT_ColCfg(a({"5", "grid", "0"})); }, R"([["5","grid","0"]])");
    row("XT_ColCopy", [](auto &p) { p.XT_ColCopy(a({"5", "6", "grid"})); }, R"([["5","6","grid"]])");
    row("AA_Doc", [](auto &p) { p.AA_Doc(a({"1", "0"}), QByteArray("\x01\x02\xff", 3), QByteArray()); },
        R"([["1","0"],"AQL/",""])");
    row("XT_CreateBill", [](auto &p) { p.XT_CreateBill(a({"4", "0", "5"})); }, R"([["4","0","5"]])");
    row("AA_NoPassDelBill", [](auto &p) { p.AA_NoPassDelBill(a({"1", "0", "2", "12", "5"})); },
        R"([["1","0","2","12","5"]])");
    row("TT_Tmp", [](auto &p) { p.TT_Tmp(QJsonArray{}); }, R"([[]])");
    row("SO_EditBill", [no](auto &p) { p.SO_EditBill(a({"1"}), no, no, no, no, no, no); },
        R"([["1"],null,null,null,null,null,null])");
    row("OA_OPnotice", [](auto &p) { p.OA_OPnotice(a({"2", "5", "", "", "1", "0"}), a({"5"})); },
        R"([["2","5","","","1","0"],["5"]])");
    row("OA_Mysms", [](auto &p) { p.OA_Mysms(a({"h"}), a({"1", "n", "139"})); }, R"([["h"],["1","n","139"]])");
    row("AA_InsertStore", [](auto &p) { p.AA_InsertStore(a({"0", "3", "4", "5"})); }, R"([["0","3","4","5"]])");
    row("CO_EditBill", [no](auto &p) { p.CO_EditBill(a({"h"}), a({"0"}), no, a({"1"}), a({"u"}), a({"0"}), no); },
        R"([["h"],["0"],null,["1"],["u"],["0"],null])");
    row("RE_AllReport", [](auto &p) { p.RE_AllReport(a({"100", "0", "", "", "", "", "0", "0"})); },
        R"([["100","0","","","","","0","0"]])");
    row("XT_BakMyData", [](auto &p) { p.XT_BakMyData(a({"1", "管理员"})); }, R"([["1","管理员"]])");
    return rows;
}

} // namespace

class TstTransport : public QObject {
    Q_OBJECT

private slots:
    void eachMethodSendsItsParameters_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<Invoke>("invoke");
        QTest::addColumn<QByteArray>("params");
        for (const MethodRow &r : methodRows())
            QTest::newRow(qPrintable(r.method)) << r.method << r.invoke << r.params;
    }

    void eachMethodSendsItsParameters()
    {
        QFETCH(QString, method);
        QFETCH(Invoke, invoke);
        QFETCH(QByteArray, params);

        FakeServer fake;
        fake.setAnswer(replyFor);
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        invoke(proxy);

        const QList<SeenRequest> seen = fake.seen();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].method, QStringLiteral("POST"));
        QCOMPARE(seen[0].path, QStringLiteral("/datasnap/rest/TServerMethods1/") + method);
        const QJsonDocument body = QJsonDocument::fromJson(seen[0].body);
        QVERIFY(body.isObject());
        QCOMPARE(body.object().keys(), QStringList{QStringLiteral("params")});
        const QJsonDocument expected = QJsonDocument::fromJson("{\"params\":" + params + "}");
        QVERIFY2(!expected.isNull(), "expected parameters are not JSON");
        QCOMPARE(body.toJson(QJsonDocument::Compact), expected.toJson(QJsonDocument::Compact));
    }

    // Files go over the wire as Base64 strings, written and read straight from the bytes:
    // what is sent is the Base64 of the file (a missing file as null, the observer sees the
    // byte values); a reply is read in the server's own form, the earlier array of byte
    // values or any other well-formed one, and anything but a file is a malformed reply.
    void filesTravelAsBase64()
    {
        QByteArray file(5000, Qt::Uninitialized);
        for (int i = 0; i < file.size(); ++i)
            file[i] = char(i * 7 % 256);
        FakeServer fake;
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        int observed = -1;
        conn.setCallObserver([&observed](const QString &, const QJsonArray &params) { observed = int(params.at(1).toArray().size()); });
        TServerMethods1Client proxy(&conn);
        proxy.AA_Doc(a({"1", "0"}), file, std::nullopt);
        QCOMPARE(observed, 5000);
        const QJsonArray sent = QJsonDocument::fromJson(fake.seen().at(0).body).object().value(QStringLiteral("params")).toArray();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).toArray(), a({"1", "0"}));
        QVERIFY(sent.at(2).isNull());
        QVERIFY(sent.at(1).isString());
        QCOMPARE(sent.at(1).toString().toLatin1(), file.toBase64());
        // Sizes around the groups of three bytes, padding and all.
        for (const QByteArray &small : {QByteArray(), QByteArray("\xff", 1), QByteArray("ab"), QByteArray("abc"), QByteArray("abcd")}) {
            proxy.AA_Doc(a({"1", "0"}), small, std::nullopt);
            const QJsonArray p = QJsonDocument::fromJson(fake.seen().last().body).object().value(QStringLiteral("params")).toArray();
            QCOMPARE(p.at(1).toString().toLatin1(), small.toBase64());
        }

        struct Reply {
            QByteArray body;
            std::optional<QByteArray> bytes; // nothing: a malformed reply
        };
        const QList<Reply> replies = {
            {R"({"result":"AAF/gP8="})", QByteArray("\x00\x01\x7f\x80\xff", 5)},
            {R"({"result":""})", QByteArray()},
            {"{ \"result\" : \"AwQ=\" }", QByteArray("\x03\x04", 2)},
            {R"({"result":"\/w=="})", QByteArray("\xff", 1)},
            {R"({"result":"AAF"})", std::nullopt},
            {R"({"result":"AA F/gP8="})", std::nullopt},
            {R"({"result":"AA*="})", std::nullopt},
            {R"({"result":"A==="})", std::nullopt},
            {R"({"result":"AAF/gP8=")", std::nullopt},
            {R"({"result":[0,1,127,128,255]})", QByteArray("\x00\x01\x7f\x80\xff", 5)},
            {R"({"result":[]})", QByteArray()},
            {"{ \"result\" : [ 3 ,\n 4 ] }", QByteArray("\x03\x04", 2)},
            {R"({"result":[256]})", std::nullopt},
            {R"({"result":[1.5]})", std::nullopt},
            {R"({"result":[-1]})", std::nullopt},
            {R"({"result":["1"]})", std::nullopt},
            {R"({"result":[01]})", std::nullopt},
            {R"({"result":"x"})", std::nullopt},
            {R"({"result":[1,2)", std::nullopt},
        };
        for (const Reply &r : replies) {
            fake.setAnswer([&r](const SeenRequest &) { return CannedReply{200, r.body, 0}; });
            try {
                const QByteArray got = proxy.AA_RecFile(a({"0", "{G}.zipx"}));
                QVERIFY2(r.bytes, r.body.constData());
                QCOMPARE(got, *r.bytes);
            } catch (const CallError &e) {
                QVERIFY2(!r.bytes, r.body.constData());
                QCOMPARE(e.kind(), CallError::Kind::Malformed);
            }
        }
    }

    // A large file arrives in many parts and is read as it comes: byte for byte, whatever
    // its length; the same file with an escape deep inside its string still reads as JSON;
    // a character outside Base64 deep inside makes it no file; a reply cut short is malformed;
    // an error status keeps its text.
    void largeFileRepliesReadAsTheyArrive()
    {
        FakeServer fake;
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        QRandomGenerator gen(44);
        for (const int size : {3 * 1024 * 1024, 3 * 1024 * 1024 + 1, 3 * 1024 * 1024 + 2}) {
            QByteArray file(size, Qt::Uninitialized);
            for (char &c : file)
                c = char(gen.bounded(256));
            const QByteArray b64 = file.toBase64();
            struct Case {
                QByteArray body;
                std::optional<QByteArray> bytes;
                int status = 200;
            };
            QByteArray escaped = b64;
            const qsizetype slash = escaped.indexOf('/', escaped.size() * 3 / 4);
            QVERIFY(slash > 0);
            escaped.replace(slash, 1, "\\/");
            QByteArray stray = b64;
            stray[stray.size() / 2] = '*';
            const QList<Case> cases = {
                {"{\"result\":\"" + b64 + "\"}", file},
                {"{\"result\":\"" + b64 + "\" \n}", file},
                {"{\"result\":\"" + escaped + "\"}", file},
                {"{\"result\":\"" + stray + "\"}", std::nullopt},
                {"{\"result\":\"" + b64.left(b64.size() - 1) + "\"}", std::nullopt},
                {"{\"result\":\"" + b64, std::nullopt},
                {"{\"result\":\"" + b64 + "\"} x", std::nullopt},
                {R"({"error":"文件不存在"})", std::nullopt, 404},
            };
            for (const Case &c : cases) {
                fake.setAnswer([&c](const SeenRequest &) { return CannedReply{c.status, c.body, 0}; });
                try {
                    const QByteArray got = proxy.AA_RecFile(a({"0", "{G}.zipx"}));
                    QVERIFY2(c.bytes, c.body.right(40).constData());
                    QVERIFY(got == *c.bytes);
                } catch (const CallError &e) {
                    QVERIFY2(!c.bytes, c.body.right(40).constData());
                    if (c.status == 200) {
                        QCOMPARE(e.kind(), CallError::Kind::Malformed);
                    } else {
                        QCOMPARE(e.kind(), CallError::Kind::Server);
                        QCOMPARE(e.text(), QStringLiteral("文件不存在"));
                    }
                }
            }
        }
    }

    void everyServerMethodHasARow()
    {
        QStringList names;
        for (const MethodRow &r : methodRows())
            names << r.method;
        QCOMPARE(names.size(), 39);
        QCOMPARE(names, xh::protocol::MethodNames);
    }

    void repliesArriveAsTheirKind()
    {
        FakeServer fake;
        fake.setAnswer(replyFor);
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        QCOMPARE(proxy.EchoString(QString()), QStringLiteral("pong"));
        const xh::DataSet ds = proxy.AA_GetDataSet(a({"0", "t", "*", "", "1", ""}));
        QCOMPARE(ds.columns.size(), 1);
        QCOMPARE(ds.value(0, QStringLiteral("id")).toLongLong(), 7);
        fake.setAnswer([](const SeenRequest &) { return CannedReply{200, R"({"result":["","42"]})", 0}; });
        const QJsonArray r = proxy.AA_Insert1(a({"t", "c", "v", "", "", "k"}));
        QCOMPARE(replyText(r, 0), QString());
        QCOMPARE(replyInteger(r, 1), 42);
    }

    void identityTravelsInBasicAuthentication()
    {
        FakeServer fake;
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        proxy.XT_GetUserInfo();
        const QByteArray auth = fake.seen().value(0).authorization;
        QVERIFY(auth.startsWith("Basic "));
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(auth.mid(6))), Session + QStringLiteral(":PC[") + Signature + "]");
    }

    void callsShareOneKeptAliveConnection()
    {
        FakeServer fake;
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        proxy.XT_GetUserInfo();
        proxy.XT_GetUserInfo();
        proxy.XT_CheckSrvState(QString());
        const QList<SeenRequest> seen = fake.seen();
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[1].remotePort, seen[0].remotePort);
        QCOMPARE(seen[2].remotePort, seen[0].remotePort);
    }

    // The client gives up a connection idle for over two seconds itself, before a server
    // with the default idle limit of five could close it under a request. A call that comes
    // within the two seconds (on the connection's clock, which the test moves) goes on the
    // kept connection; a call after a longer pause goes on a new one.
    void connectionIdleLongIsGivenUpBeforeTheServerDoes()
    {
        FakeServer fake(30);
        xh::test::ManualClock clock;
        ConnectionParams params = paramsFor(fake.port());
        params.clockMs = clock.source();
        ServerConnection conn(params);
        conn.open();
        TServerMethods1Client proxy(&conn);
        proxy.XT_GetUserInfo();
        for (const int pause : {600, TransportIdleReconnectMs}) {
            clock.advance(std::chrono::milliseconds(pause));
            proxy.XT_GetUserInfo();
            const QList<SeenRequest> seen = fake.seen();
            const SeenRequest &before = seen.at(seen.size() - 2), &last = seen.last();
            QCOMPARE(last.remotePort, before.remotePort); // still kept
        }
        clock.advance(std::chrono::milliseconds(TransportIdleReconnectMs + 300));
        proxy.XT_GetUserInfo(); // made anew
        const QList<SeenRequest> seen = fake.seen();
        QVERIFY(seen.last().remotePort != seen.at(seen.size() - 2).remotePort);
    }

    // The server closes the kept connection while it is idle (the test waits until the
    // client's end of it has been closed from the server's side): the next call is made on
    // a new one, and answered.
    void connectionClosedWhileIdleIsMadeAgain()
    {
        FakeServer fake(1);
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        proxy.XT_GetUserInfo();
        QTRY_COMPARE_WITH_TIMEOUT(transportTcpState(fake.seen().value(0).remotePort, fake.port()), TcpCloseWait, 60'000);
        proxy.XT_GetUserInfo();
        const QList<SeenRequest> seen = fake.seen();
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[1].remotePort != seen[0].remotePort);
    }

    void failedCallsRaise_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("wantDataSet");
        QTest::addColumn<CallError::Kind>("kind");
        QTest::addColumn<QString>("text");

        QTest::newRow("server error carries its text")
            << 500 << QByteArray(R"({"error":"保存失败：磁盘已满"})") << false << CallError::Kind::Server
            << QStringLiteral("保存失败：磁盘已满");
        QTest::newRow("refusal carries its text")
            << 403 << QByteArray(R"({"error":"未登录或登录已失效，请重新登录！"})") << false << CallError::Kind::Server
            << QStringLiteral("未登录或登录已失效，请重新登录！");
        QTest::newRow("error page without JSON") << 502 << QByteArray("<html>bad gateway</html>") << false
                                                 << CallError::Kind::Server << QStringLiteral("服务器返回了错误（HTTP 502）");
        QTest::newRow("reply that is no JSON") << 200 << QByteArray("not json") << false << CallError::Kind::Malformed
                                               << QStringLiteral("服务器的回复格式不正确");
        QTest::newRow("reply without result") << 200 << QByteArray(R"({"answer":[]})") << false
                                              << CallError::Kind::Malformed << QStringLiteral("服务器的回复格式不正确");
        QTest::newRow("text where an array belongs") << 200 << QByteArray(R"({"result":"x"})") << false
                                                     << CallError::Kind::Malformed << QStringLiteral("AA_Delete1 的回复不是数组");
        QTest::newRow("dataset with a row too short")
            << 200 << QByteArray(R"({"result":{"columns":[{"name":"a","type":"int"},{"name":"b","type":"text"}],"rows":[[1]]}})")
            << true << CallError::Kind::Malformed << QString();
        QTest::newRow("array where a dataset belongs") << 200 << QByteArray(R"({"result":[]})") << true
                                                       << CallError::Kind::Malformed << QStringLiteral("AA_GetDataSet 的回复不是数据集");
    }

    void failedCallsRaise()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, wantDataSet);
        QFETCH(CallError::Kind, kind);
        QFETCH(QString, text);

        FakeServer fake;
        fake.setAnswer([=](const SeenRequest &) { return CannedReply{status, body, 0}; });
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        try {
            if (wantDataSet)
                proxy.AA_GetDataSet(a({"0", "t", "*", "", "1", ""}));
            else
                proxy.AA_Delete1(a({"t", "k=1"}));
            QFAIL("the call did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), kind);
            if (!text.isEmpty())
                QCOMPARE(e.text(), text);
            else
                QVERIFY(!e.text().isEmpty());
            if (kind == CallError::Kind::Server)
                QCOMPARE(e.status(), status);
        }
    }

    // A read sent ahead goes out at once on a connection of its own, the caller goes on, and
    // its answer is taken later exactly as call() gives it; the observer is told when it is
    // sent. Meanwhile the connection's own calls go on. The server holds the answer to the
    // read until the test lets it go: whatever waited for it would wait at that gate.
    void callsSentAheadAreAnsweredMeanwhile()
    {
        FakeServer fake;
        fake.answer = replyFor;
        auto gate = std::make_shared<xh::test::TestGate>();
        fake.holdReplies(QStringLiteral("/AA_GetDataSet"), gate);
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        QStringList told;
        conn.setCallObserver([&told](const QString &method, const QJsonArray &) { told << method; });
        const QJsonArray params{a({"0", "t", "*", "", "1", ""})};
        std::unique_ptr<CallAhead> ahead = conn.sendAhead(QStringLiteral("AA_GetDataSet"), params);
        QVERIFY(ahead);
        QVERIFY2(!gate->gaveUp(), "sending ahead waited for the answer");
        QCOMPARE(told, QStringList{QStringLiteral("AA_GetDataSet")});
        QCOMPARE(ahead->method(), QStringLiteral("AA_GetDataSet"));
        QCOMPARE(ahead->params(), params);
        // It is at the server before anybody takes it.
        QTRY_COMPARE_WITH_TIMEOUT(gate->waiting(), 1, 60'000);
        // The connection's own call is answered while the one ahead is still held.
        QCOMPARE(conn.call(QStringLiteral("EchoString"), a({"ping"})).toString(), QStringLiteral("pong"));
        QVERIFY2(!gate->gaveUp(), "the call waited for the one ahead");
        QCOMPARE(gate->waiting(), 1);
        gate->open();
        const QJsonValue result = ahead->take();
        QVERIFY(!gate->gaveUp());
        QCOMPARE(result, conn.call(QStringLiteral("AA_GetDataSet"), params));
        QList<SeenRequest> reads, echoes;
        for (const SeenRequest &r : fake.seen())
            (r.path.endsWith(QLatin1String("/EchoString")) ? echoes : reads) << r;
        QCOMPARE(reads.size(), 2);
        QCOMPARE(echoes.size(), 1);
        QCOMPARE(reads[0].body, reads[1].body); // the same request either way
        QCOMPARE(reads[0].authorization, reads[1].authorization);
        // Ahead on a connection of its own; afterwards the connection's own call on its own.
        QVERIFY(reads[0].remotePort != echoes[0].remotePort && reads[1].remotePort != reads[0].remotePort);
        QCOMPARE(reads[1].remotePort, echoes[0].remotePort);
    }

    // A failure comes out where the answer is taken, as call() raises it; a lost sign-in is
    // told there, on the caller's thread, once.
    void callsSentAheadFailAsCallsDo()
    {
        FakeServer fake;
        fake.answer = [](const SeenRequest &) {
            return CannedReply{403, R"({"error":"未登录或登录已失效，请重新登录！"})", 0};
        };
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        int lost = 0;
        const Qt::HANDLE caller = QThread::currentThreadId();
        bool toldElsewhere = false;
        conn.setSignInLostHandler([&] {
            ++lost;
            toldElsewhere = toldElsewhere || QThread::currentThreadId() != caller;
        });
        std::unique_ptr<CallAhead> ahead = conn.sendAhead(QStringLiteral("AA_GetDataSet"), QJsonArray{a({"0", "t"})});
        QVERIFY(ahead);
        QTRY_COMPARE_WITH_TIMEOUT(fake.answered(), 1, 60'000); // answered: nobody told of it yet
        QCOMPARE(lost, 0);
        try {
            ahead->take();
            QFAIL("the call did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), CallError::Kind::Server);
            QCOMPARE(e.status(), 403);
            QCOMPARE(e.text(), QStringLiteral("未登录或登录已失效，请重新登录！"));
        }
        QCOMPARE(lost, 1);
        QVERIFY(!toldElsewhere);

        // Nobody answering: the connection failure, in the client's words.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int deadPort = probe.serverPort();
        probe.close();
        ServerConnection dead(paramsFor(deadPort));
        dead.open();
        std::unique_ptr<CallAhead> nowhere = dead.sendAhead(QStringLiteral("AA_GetDataSet"), QJsonArray{a({"0", "t"})});
        QVERIFY(nowhere);
        try {
            nowhere->take();
            QFAIL("the call did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), CallError::Kind::Connection);
            QVERIFY(e.text().contains(QStringLiteral("连接不上服务器")));
        }
    }

    // One call ahead at a time: a second before the first is taken is not sent (the caller
    // calls when it needs it); once taken, the next goes out on the same kept connection. A
    // call ahead left untaken never hands its reply to the next. Nothing is sent ahead
    // without an open connection, nor after it is closed.
    void oneCallAheadAtATime()
    {
        FakeServer fake;
        // Each reply names the request it answers.
        fake.answer = [](const SeenRequest &r) {
            const QString asked = QJsonDocument::fromJson(r.body).object().value(QStringLiteral("params")).toArray().at(0).toArray().at(1).toString();
            return CannedReply{200, QStringLiteral(R"({"result":"%1"})").arg(asked).toUtf8(), 100};
        };
        ServerConnection conn(paramsFor(fake.port()));
        QVERIFY(!conn.sendAhead(QStringLiteral("AA_GetDataSet"), {}));
        conn.open();
        const auto ask = [&conn](const char *what) {
            return conn.sendAhead(QStringLiteral("AA_GetDataSet"), QJsonArray{a({"0", what})});
        };
        std::unique_ptr<CallAhead> first = ask("a");
        QVERIFY(first);
        QVERIFY(!ask("b"));
        QCOMPARE(first->take().toString(), QStringLiteral("a"));
        std::unique_ptr<CallAhead> second = ask("c");
        QVERIFY(second);
        QCOMPARE(second->take().toString(), QStringLiteral("c"));
        QVERIFY(ask("d")); // dropped untaken
        std::unique_ptr<CallAhead> fourth = ask("e");
        QVERIFY(fourth);
        QCOMPARE(fourth->take().toString(), QStringLiteral("e"));
        QList<SeenRequest> seen = fake.seen();
        QVERIFY(!std::any_of(seen.cbegin(), seen.cend(), [](const SeenRequest &r) { return r.body.contains("\"b\""); }));
        QCOMPARE(seen[1].remotePort, seen[0].remotePort); // "c" on the connection "a" came on
        conn.close();
        QVERIFY(!conn.sendAhead(QStringLiteral("AA_GetDataSet"), {}));
    }

    // The kept connection closed by the server while idle: the call ahead is sent once more on
    // a new one, and answered.
    void callAheadOutlivesAClosedConnection()
    {
        FakeServer fake(1);
        fake.answer = [](const SeenRequest &) { return CannedReply{200, R"({"result":"ok"})", 0}; };
        ServerConnection conn(paramsFor(fake.port()));
        conn.open();
        QCOMPARE(conn.sendAhead(QStringLiteral("AA_GetDataSet"), QJsonArray{a({"0", "t"})})->take().toString(), QStringLiteral("ok"));
        // The server drops the idle connection.
        QTRY_COMPARE_WITH_TIMEOUT(transportTcpState(fake.seen().value(0).remotePort, fake.port()), TcpCloseWait, 60'000);
        QCOMPARE(conn.sendAhead(QStringLiteral("AA_GetDataSet"), QJsonArray{a({"0", "t"})})->take().toString(), QStringLiteral("ok"));
        const QList<SeenRequest> seen = fake.seen();
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[1].remotePort != seen[0].remotePort);
    }

    // Replies in the forms HTTP allows, to the connection's own calls and to calls ahead (one
    // reader reads both): a stated length, chunks, a body that ends with the connection; a
    // reply that is not HTTP, cut short, or whose head has no end (the server holding the
    // connection open) is a failure in the client's words, not a wait nor a head held
    // without bound.
    void everyFormOfReplyIsRead_data()
    {
        QTest::addColumn<bool>("ahead");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("holdOpen");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("failure");
        const QByteArray body = R"({"result":"好"})";
        const QString cut = QStringLiteral("读取服务器的回复时连接中断");
        struct Row {
            const char *name;
            QByteArray reply;
            bool holdOpen;
            QString result, failure;
        };
        const QList<Row> rows = {
            {"stated length", rawReply(body), false, QStringLiteral("好"), {}},
            {"chunks", QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"res\r\n")
                           + QByteArray::number(body.size() - 5, 16) + "\r\n" + body.mid(5) + "\r\n0\r\n\r\n",
             false, QStringLiteral("好"), {}},
            {"chunks with an extension and a trailer", chunkedReply(body, {1, 3, 100}), false, QStringLiteral("好"), {}},
            {"ends with the connection", QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") + body, false,
             QStringLiteral("好"), {}},
            {"HTTP/1.0", QByteArray("HTTP/1.0 200 OK\r\ncontent-length: ") + QByteArray::number(body.size()) + "\r\n\r\n" + body,
             false, QStringLiteral("好"), {}},
            {"refusal with its text", rawReply(R"({"error":"磁盘已满"})", "500 Internal Server Error"), false, {},
             QStringLiteral("磁盘已满")},
            {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", false, {}, cut},
            {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"result\"", false, {}, cut},
            {"a length no reply has", "HTTP/1.1 200 OK\r\nContent-Length: 1099511627775\r\n\r\n{}", false, {}, cut},
            {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n{\"result\":1}", true, {}, cut},
            {"chunks that are not", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n\r\n", false, {}, cut},
            {"a chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}XX0\r\n\r\n", true, {},
             cut},
            {"a head without end", "HTTP/1.1 200 OK\r\nX-Padding: " + QByteArray(1 << 20, 'a'), true, {}, cut},
        };
        for (const bool ahead : {false, true})
            for (const Row &r : rows)
                QTest::addRow("%s: %s", ahead ? "ahead" : "call", r.name) << ahead << r.reply << r.holdOpen << r.result << r.failure;
    }

    void everyFormOfReplyIsRead()
    {
        QFETCH(bool, ahead);
        QFETCH(QByteArray, reply);
        QFETCH(bool, holdOpen);
        QFETCH(QString, result);
        QFETCH(QString, failure);
        RawServer raw({reply}, holdOpen);
        ServerConnection conn(paramsFor(raw.port()));
        conn.open();
        const QString method = QStringLiteral("AA_GetDataSet");
        const QJsonArray params{a({"0", "t"})};
        std::unique_ptr<CallAhead> sent = ahead ? conn.sendAhead(method, params) : nullptr;
        QCOMPARE(bool(sent), ahead);
        try {
            const QJsonValue v = ahead ? sent->take() : conn.call(method, params);
            QVERIFY2(failure.isEmpty(), "a failure was taken for an answer");
            QCOMPARE(v.toString(), result);
        } catch (const CallError &e) {
            QVERIFY2(!failure.isEmpty(), qPrintable(e.text()));
            QVERIFY2(e.text().contains(failure), qPrintable(e.text()));
            QCOMPARE(e.kind(), failure == cutText() ? CallError::Kind::Connection : CallError::Kind::Server);
        }
    }

    // Replies of several megabytes, chunked or of stated length, are read as they arrive,
    // byte for byte, and the connection carries the next call after each: a file, a refusal
    // (the lost sign-in told once), a chunked dataset. A reply that closes the connection
    // sends the next call on a new one.
    void largeRepliesKeepTheConnection()
    {
        QRandomGenerator gen(45);
        QByteArray file(3 * 1024 * 1024 + 1, Qt::Uninitialized);
        for (char &c : file)
            c = char(gen.bounded(256));
        const QByteArray fileReply = "{\"result\":\"" + file.toBase64() + "\"}";
        RawServer raw({
            chunkedReply(fileReply, {1, 4093, 65536, 300001}),
            rawReply(fileReply),
            rawReply(QByteArray(R"({"error":")") + xh::protocol::NotSignedInText.toUtf8() + "\"}", "403 Forbidden"),
            chunkedReply(EmptyDataSet, {9}),
            rawReply(R"({"result":"pong"})", "200 OK", "Connection: close\r\n"),
            rawReply(R"({"result":"pong again"})"),
        });
        ServerConnection conn(paramsFor(raw.port()));
        conn.open();
        int lost = 0;
        conn.setSignInLostHandler([&lost] { ++lost; });
        TServerMethods1Client proxy(&conn);
        QVERIFY(proxy.AA_RecFile(a({"0", "{G}.zipx"})) == file);
        QVERIFY(proxy.AA_RecFile(a({"0", "{G}.zipx"})) == file);
        try {
            proxy.XT_GetUserInfo();
            QFAIL("the refused call did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), CallError::Kind::Server);
            QCOMPARE(e.status(), 403);
            QCOMPARE(e.text(), xh::protocol::NotSignedInText);
        }
        QCOMPARE(lost, 1);
        const xh::DataSet ds = proxy.AA_GetDataSet(a({"0", "t", "*", "", "1", ""}));
        QCOMPARE(ds.value(0, QStringLiteral("id")).toLongLong(), 7);
        QCOMPARE(raw.connections(), 1);
        QCOMPARE(proxy.EchoString(QString()), QStringLiteral("pong"));
        QCOMPARE(proxy.EchoString(QString()), QStringLiteral("pong again"));
        QCOMPARE(raw.connections(), 2);
    }

    // Nobody listening on the port: the failure is told in Chinese, never in the network
    // library's own English words.
    void refusedConnectionIsToldInChinese()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int deadPort = probe.serverPort();
        probe.close();
        ServerConnection conn(paramsFor(deadPort));
        conn.open();
        TServerMethods1Client proxy(&conn);
        try {
            proxy.XT_GetUserInfo();
            QFAIL("the call did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), CallError::Kind::Connection);
            QCOMPARE(e.text(), QStringLiteral("无法与服务器 127.0.0.1:%1 通讯：连接不上服务器（服务器未运行或端口不对）").arg(deadPort));
        }
    }

    // A server that does not answer within the read time: the call raises at that time, while
    // the server still holds its answer.
    void slowServerRaisesAtTheTimeout()
    {
        FakeServer fake;
        auto gate = std::make_shared<xh::test::TestGate>();
        fake.holdReplies(QStringLiteral("/XT_GetUserInfo"), gate);
        ConnectionParams p = paramsFor(fake.port());
        p.readTimeout = std::chrono::milliseconds(300);
        ServerConnection conn(p);
        conn.open();
        TServerMethods1Client proxy(&conn);
        try {
            proxy.XT_GetUserInfo();
            QFAIL("the call did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), CallError::Kind::Timeout);
        }
        const bool stillHeld = !gate->gaveUp();
        gate->open();
        QVERIFY2(stillHeld, "the call waited for the answer past its read time");
    }

    void callsNeedAnOpenConnection()
    {
        try {
            TServerMethods1Client proxy(nullptr);
            QFAIL("a proxy without a connection was made");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
        }
        ServerConnection conn(paramsFor(1));
        TServerMethods1Client proxy(&conn);
        try {
            proxy.XT_GetUserInfo();
            QFAIL("a call on a connection never opened did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), CallError::Kind::NotConnected);
        }
    }

    void signatureHasItsThreeParts()
    {
        const QString s = clientSignature(QString(), 2017080401);
        QVERIFY(s.startsWith(QLatin1Char('<')));
        QVERIFY(s.endsWith(QStringLiteral("> <()(Build2017080401)>")));
        QCOMPARE(s.count(QStringLiteral("> <")), 2);
        QVERIFY(clientSignature(QStringLiteral("6.1.0.0032"), 7).endsWith(QStringLiteral("<6.1.0.0032(Build7)>")));
    }

    // ---- the real server ----

    void realServerSignsInAndServesRows()
    {
        xh::test::TestServer srv;
        ServerConnection conn(paramsFor(srv.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        const QJsonArray state = proxy.XT_CheckSrvState(QString());
        QCOMPARE(replyInteger(state, 2), xh::protocol::BuildNumber);
        signIn(proxy, srv.demo().adminStaffId);

        const xh::DataSet staff = proxy.AA_GetDataSet(a({"0", "aa_staff", "staffid,name", "staffid asc", "1", ""}));
        QCOMPARE(staff.columns.value(0).name, QStringLiteral("staffid"));
        QCOMPARE(staff.rowCount(), srv.db().scalar(QStringLiteral("select count(*) from aa_staff")).toInt());

        // The provider hands over what the preparing call put aside.
        proxy.AA_GetPackData(a({"0", "aa_department", "departmentid,name", "departmentid asc", "1", ""}));
        const xh::DataSet prepared = conn.fetchProvider();
        QCOMPARE(prepared.columns.size(), 2);
        QCOMPARE(prepared.rowCount(), srv.db().scalar(QStringLiteral("select count(*) from aa_department")).toInt());

        // A refusal of the server raises with the server's text.
        try {
            proxy.AA_GetDataSet(a({"0", "sqlite_master", "*", "", "1", ""}));
            QFAIL("a refused read did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), CallError::Kind::Server);
            QVERIFY(!e.text().isEmpty());
        }
    }

    void stoppedServerRaisesAndTheSessionGoesOn()
    {
        xh::test::TestServer srv;
        ServerConnection conn(paramsFor(srv.port()));
        conn.open();
        TServerMethods1Client proxy(&conn);
        signIn(proxy, srv.demo().adminStaffId);
        const QJsonArray counts = a({"2", "aa_staff", "*", "", "1", ""});
        const qint64 before = replyInteger(proxy.AA_GetRowsPages(counts), 1);

        const int port = srv.port();
        srv.server().stop();
        // The stopped server closed the kept connection and takes no new one: the call says
        // so at once (waiting, it would end only at the read time of two minutes, as a time-out).
        try {
            proxy.AA_GetRowsPages(counts);
            QFAIL("a call to a stopped server did not raise");
        } catch (const CallError &e) {
            QCOMPARE(e.kind(), CallError::Kind::Connection);
        }

        QCOMPARE(srv.server().start(), port);
        // Same SessionId: the server still knows the login.
        QCOMPARE(replyInteger(proxy.AA_GetRowsPages(counts), 1), before);
    }

private:
    static QString cutText() { return QStringLiteral("读取服务器的回复时连接中断"); }
    static void signIn(TServerMethods1Client &proxy, int staffId)
    {
        QCOMPARE(replyText(proxy.XT_LoginAccout(1), 0), QString());
        const QJsonArray reply = proxy.XT_LoginUser(textArray({QStringLiteral("1"), QString::number(staffId),
                                                               QString::number(staffId), xh::test::AdminPassword,
                                                               QStringLiteral("1"), Session}));
        QCOMPARE(replyText(reply, 0), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TstTransport)
#include "tst_transport.moc"
