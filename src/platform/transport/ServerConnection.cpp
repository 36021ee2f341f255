#include "ServerConnection.h"
#include "platform/transport/HttpSocket.h"

#include "common/bytenumbers.h"
#include "common/filebytes.h"
#include "common/protocol.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

namespace xh::transport {

namespace {

// Whether the text holds ASCII characters only (a Base64 text read through JSON).
bool isAsciiText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QString clientSignature(const QString &programVersion, int buildNumber)
{
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    if (host.size() > 64)
        host.truncate(64);
    const QString os = QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    const QString version = programVersion.isEmpty() ? QStringLiteral("()") : programVersion;
    return QStringLiteral("<%1> <%2> <%3(Build%4)>").arg(QString::fromUtf8(host), os, version).arg(buildNumber);
}

ServerConnection::ServerConnection() = default;

ServerConnection::ServerConnection(ConnectionParams params) : params_(std::move(params)) {}

ServerConnection::~ServerConnection() = default;

void ServerConnection::setParams(ConnectionParams params)
{
    close();
    params_ = std::move(params);
}

void ServerConnection::open()
{
    close();
    client_ = std::make_unique<HttpSocket>(params_, password());
}

void ServerConnection::close()
{
    client_.reset(); // closes a kept-alive socket
    // A call ahead not yet taken keeps its socket until it is.
    ahead_.reset();
}

namespace {

bool isSignInLost(const CallError &e)
{
    return e.kind() == CallError::Kind::Server && e.status() == 403 && e.text() == protocol::NotSignedInText;
}

} // namespace

std::string ServerConnection::exchange(bool post, const QString &path, std::string body, const BodySink &sink)
{
    if (!client_)
        throw CallError(CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
    // The request takes the body over (no copy); a reply of stated length is read into one
    // string made that large at once (not grown, and copied, as it arrives).
    const HttpRequest request = client_->request(post, path, std::move(body));
    try {
        client_->send(request);
        // Not sent again when the connection breaks before the reply: a call may write.
        return client_->receive(request, false, sink);
    } catch (const CallError &e) {
        if (isSignInLost(e) && signInLost_)
            signInLost_();
        throw;
    }
}

QJsonValue ServerConnection::resultOfReply(const std::string &reply)
{
    QJsonParseError perr{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(reply.data(), qsizetype(reply.size())), &perr);
    const QJsonObject obj = doc.object();
    if (perr.error != QJsonParseError::NoError || !doc.isObject() || !obj.contains(protocol::ResultKey))
        throw CallError(CallError::Kind::Malformed, QStringLiteral("服务器的回复格式不正确"), 200);
    return obj.value(protocol::ResultKey);
}

xh::DataSet ServerConnection::dataSetOfReply(std::string reply, const QString &method)
{
    static const std::string resultKey = protocol::ResultKey.toStdString();
    try {
        return dataSetFromJsonText(std::move(reply), resultKey.c_str());
    } catch (const DataSetFormatError &e) {
        using Fault = DataSetFormatError::Fault;
        QString text;
        if (e.fault == Fault::NotJson || e.fault == Fault::NoMember)
            text = QStringLiteral("服务器的回复格式不正确");
        else if (method.isEmpty())
            text = e.fault == Fault::NotADataSet
                       ? QStringLiteral("服务器提供的数据格式不正确")
                       : QStringLiteral("服务器提供的数据格式不正确：") + QString::fromUtf8(e.what());
        else
            text = e.fault == Fault::NotADataSet
                       ? QStringLiteral("%1 的回复不是数据集").arg(method)
                       : QStringLiteral("%1 的回复数据集格式不正确：%2").arg(method, QString::fromUtf8(e.what()));
        throw CallError(CallError::Kind::Malformed, text, 200);
    }
}

std::string ServerConnection::requestBody(const QJsonArray &params, const ByteParams &bytes)
{
    if (bytes.isEmpty())
        return QJsonDocument(QJsonObject{{protocol::ParamsKey, params}}).toJson(QJsonDocument::Compact).toStdString();
    // Written element by element: the files' bytes straight as their Base64 strings.
    qsizetype room = 0;
    for (const QByteArray &b : bytes)
        room += filebytes::jsonTextSize(b.size());
    std::string body;
    body.reserve(size_t(room) + 64);
    body.append("{\"").append(protocol::ParamsKey.toStdString()).append("\":[");
    for (int i = 0; i < params.size(); ++i) {
        if (i > 0)
            body.push_back(',');
        if (const auto b = bytes.constFind(i); b != bytes.cend()) {
            const size_t at = body.size();
            body.resize(at + size_t(filebytes::jsonTextSize(b->size())));
            char *const start = body.data() + at;
            body.resize(at + size_t(filebytes::writeJson(start, *b) - start));
        } else {
            // One value written as the single element of an array, whose brackets are dropped.
            const QByteArray one = QJsonDocument(QJsonArray{params.at(i)}).toJson(QJsonDocument::Compact);
            body.append(one.constData() + 1, size_t(one.size() - 2));
        }
    }
    body.append("]}");
    return body;
}

void ServerConnection::observe(const QString &method, const QJsonArray &params, const ByteParams &bytes) const
{
    if (!observer_)
        return;
    if (bytes.isEmpty()) {
        observer_(method, params);
        return;
    }
    // Observers see the files' bytes as their byte values, whatever form the wire gives them.
    QJsonArray shown = params;
    for (auto b = bytes.cbegin(); b != bytes.cend(); ++b) {
        QJsonArray numbers;
        for (const char c : b.value())
            numbers.append(int(uchar(c)));
        if (b.key() < shown.size())
            shown[b.key()] = numbers;
    }
    observer_(method, shown);
}

QJsonValue ServerConnection::call(const QString &method, const QJsonArray &params, const ByteParams &bytes)
{
    observe(method, params, bytes);
    return resultOfReply(exchange(true, protocol::MethodPath + method, requestBody(params, bytes)));
}

namespace {

// A file reply read as it arrives: the server's own form {"result":"<Base64>"} is turned
// into bytes part by part, never held as text. Any other reply (blanks or escapes, the
// earlier array of byte values, an error) is kept as its text, to be read as JSON.
class FileReplyReader {
public:
    void take(const char *data, size_t length, uint64_t total)
    {
        // Room for the bytes is made at once up to 256 MB of stated length (a larger
        // reply grows as it comes, whatever a peer states).
        if (total > 0 && total <= (uint64_t(1) << 28))
            stated_ = total;
        const char *const end = data + length;
        while (data < end) {
            switch (state_) {
            case State::Head: {
                const size_t k = std::min(size_t(end - data), head().size() - text_.size());
                text_.append(data, k);
                data += k;
                if (head().compare(0, text_.size(), text_) != 0) {
                    state_ = State::Text;
                } else if (text_.size() == head().size()) {
                    state_ = State::Bytes;
                    decoder_.emplace(qsizetype(stated_ > head().size() ? (stated_ - head().size()) / 4 * 3 : 0));
                }
                break;
            }
            case State::Bytes: {
                const auto *close = static_cast<const char *>(std::memchr(data, '"', size_t(end - data)));
                const char *const stop = close ? close : end;
                if (std::memchr(data, '\\', size_t(stop - data))) {
                    // An escape in the string: the text again as far as it came, read as JSON.
                    text_ = text() + std::string(data, size_t(end - data));
                    decoder_.reset();
                    state_ = State::Text;
                    data = end;
                    break;
                }
                if (!decoder_->feed(QByteArrayView(data, stop - data))) {
                    state_ = State::NotFile;
                    data = end;
                    break;
                }
                data = stop;
                if (close) {
                    bytes_ = decoder_->finish();
                    state_ = bytes_ ? State::After : State::NotFile;
                    ++data;
                }
                break;
            }
            case State::After:
                after_.append(data, size_t(end - data));
                data = end;
                break;
            case State::Text:
                text_.append(data, size_t(end - data));
                data = end;
                break;
            case State::NotFile:
                data = end;
                break;
            }
        }
    }

    // The reply held a string that is not Base64.
    bool notFile() const { return state_ == State::NotFile; }
    // The bytes when the reply was the server's own form: the string, blanks, the brace.
    std::optional<QByteArray> bytes() const
    {
        if (state_ != State::After)
            return std::nullopt;
        const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
        const auto brace = std::find_if_not(after_.cbegin(), after_.cend(), blank);
        if (brace == after_.cend() || *brace != '}' || !std::all_of(brace + 1, after_.cend(), blank))
            return std::nullopt;
        return bytes_;
    }
    // The reply's text, when it was not in that form.
    std::string text() const
    {
        if (state_ == State::Bytes && decoder_)
            return text_ + decoder_->bytesSoFar().toBase64().toStdString()
                   + std::string(decoder_->pendingText().data(), size_t(decoder_->pendingText().size()));
        if (state_ == State::After)
            return text_ + bytes_->toBase64().toStdString() + '"' + after_;
        return text_;
    }

private:
    enum class State { Head, Bytes, After, Text, NotFile };
    static const std::string &head()
    {
        static const std::string h = "{\"" + protocol::ResultKey.toStdString() + "\":\"";
        return h;
    }

    State state_ = State::Head;
    std::string text_;
    std::string after_;
    uint64_t stated_ = 0;
    std::optional<filebytes::Base64Decoder> decoder_;
    std::optional<QByteArray> bytes_;
};

} // namespace

QByteArray ServerConnection::callForBytes(const QString &method, const QJsonArray &params)
{
    observe(method, params, {});
    FileReplyReader reader;
    std::string reply = exchange(true, protocol::MethodPath + method, requestBody(params),
                                 [&reader](const char *data, size_t length, uint64_t total) { reader.take(data, length, total); });
    const auto notFile = [&method] {
        return CallError(CallError::Kind::Malformed, QStringLiteral("%1 的回复不是文件内容").arg(method), 200);
    };
    if (std::optional<QByteArray> bytes = reader.bytes())
        return std::move(*bytes);
    if (reader.notFile())
        throw notFile();
    if (reply.empty())
        reply = reader.text();
    // The earlier form, {"result":[...]}, read straight into bytes.
    static const std::string head = "{\"" + protocol::ResultKey.toStdString() + "\":";
    if (reply.compare(0, head.size(), head) == 0) {
        const char *const limit = reply.data() + reply.size();
        const char *const start = reply.data() + head.size();
        const char *after = nullptr;
        if (start < limit && *start == '[') {
            if (std::optional<QByteArray> bytes = bytenumbers::read(start, limit, &after)) {
                while (after < limit && (*after == ' ' || *after == '\n' || *after == '\r' || *after == '\t'))
                    ++after;
                if (after + 1 == limit && *after == '}')
                    return std::move(*bytes);
            }
        }
    }
    // Any other well-formed reply (escapes in the string, blanks) is read as JSON; it must
    // still hold a file.
    const QJsonValue result = resultOfReply(reply);
    if (result.isString()) {
        std::optional<QByteArray> bytes = filebytes::fromBase64(result.toString().toLatin1());
        if (!bytes || !isAsciiText(result.toString()))
            throw notFile();
        return std::move(*bytes);
    }
    if (!result.isArray())
        throw notFile();
    const QJsonArray numbers = result.toArray();
    QByteArray out;
    out.reserve(numbers.size());
    for (const QJsonValue &v : numbers) {
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d < 0 || d > 255 || d != double(int(d)))
            throw notFile();
        out.append(char(int(d)));
    }
    return out;
}

xh::DataSet ServerConnection::callForDataSet(const QString &method, const QJsonArray &params)
{
    observe(method, params, {});
    return dataSetOfReply(exchange(true, protocol::MethodPath + method, requestBody(params)), method);
}

xh::DataSet ServerConnection::fetchProvider()
{
    return dataSetOfReply(exchange(false, protocol::ProviderPath, {}), QString());
}

CallAhead::CallAhead(QString method, QJsonArray params, std::function<void()> signInLost)
    : method_(std::move(method)), params_(std::move(params)), signInLost_(std::move(signInLost))
{
}

CallAhead::~CallAhead()
{
    // A reply never read must not be taken for the next call's.
    if (socket_)
        socket_->drop();
}

QJsonValue CallAhead::take()
{
    if (!socket_)
        throw CallError(CallError::Kind::NotConnected, QStringLiteral("未连接服务器"));
    const std::shared_ptr<HttpSocket> socket = std::move(socket_);
    try {
        // A read: sent again once when the kept connection turns out closed under it.
        return ServerConnection::resultOfReply(socket->receive(*request_, true));
    } catch (const CallError &e) {
        if (isSignInLost(e) && signInLost_)
            signInLost_();
        throw;
    }
}

std::unique_ptr<CallAhead> ServerConnection::sendAhead(const QString &method, const QJsonArray &params)
{
    if (!client_)
        return nullptr;
    if (!ahead_)
        ahead_ = std::make_shared<HttpSocket>(params_, password());
    if (ahead_->busy())
        return nullptr;
    observe(method, params, {});
    std::unique_ptr<CallAhead> ahead(new CallAhead(method, params, signInLost_));
    ahead->request_ = std::make_unique<HttpRequest>(ahead_->request(true, protocol::MethodPath + method, requestBody(params)));
    ahead_->send(*ahead->request_);
    ahead->socket_ = ahead_;
    return ahead;
}

} // namespace xh::transport
