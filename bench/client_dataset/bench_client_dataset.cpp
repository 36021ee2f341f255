// Opening a client dataset of 100,000 rows (a customer list with dates) from the JSON the
// server sends, beside the time to parse that JSON alone, in one run. Opening is what the
// client does with a reply: parse, read the dataset, and open the ClientDataSet (typed
// values, dates read). Not part of the test command: run
// build/bench/client_dataset/bench_client_dataset.
#include "client/foundation/forms/Startup.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>

namespace {
constexpr int Rows = 100000;
constexpr int Repeats = 7;

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The reply of a customer list as the server writes it.
QByteArray replyJson()
{
    QByteArray out = "{\"result\":{\"rows\":[";
    for (int i = 1; i <= Rows; ++i) {
        if (i > 1)
            out += ',';
        out += QStringLiteral("[%1,\"KB%2\",\"客户%1广告有限公司\",\"KH%1\",\"联系人%3\",\"1380000%4\",\"福州市测试路%1号\",%5,%6,false,"
                              "\"2017-08-%7 09:%8:00\",\"2024-01-02 03:04:05\"]")
                   .arg(i)
                   .arg(i, 6, 10, QLatin1Char('0'))
                   .arg(i % 500)
                   .arg(i % 10000, 4, 10, QLatin1Char('0'))
                   .arg((i % 977) * 10.5)
                   .arg((i % 313) - 100.25)
                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    out += "],\"columns\":[{\"name\":\"companyid\",\"type\":\"int\"},{\"name\":\"tablecode\",\"type\":\"text\"},"
           "{\"name\":\"name\",\"type\":\"text\"},{\"name\":\"namecode\",\"type\":\"text\"},{\"name\":\"linkman\",\"type\":\"text\"},"
           "{\"name\":\"phone\",\"type\":\"text\"},{\"name\":\"adr\",\"type\":\"text\"},{\"name\":\"ar\",\"type\":\"float\"},"
           "{\"name\":\"balance\",\"type\":\"float\"},{\"name\":\"useflag\",\"type\":\"bool\"},"
           "{\"name\":\"startdate\",\"type\":\"datetime\"},{\"name\":\"updatetime\",\"type\":\"datetime\"}]}}";
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    // As the client starts.
    xh::client::PinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QByteArray json = replyJson();
    out << Rows << " rows, " << json.size() / 1024 << " KB of JSON\n";
    // Opening = parsing + reading the dataset out of the parsed JSON + opening the
    // ClientDataSet; the parse alone is the baseline. Freeing is outside every figure.
    QList<double> parse, read, open;
    for (int r = 0; r < Repeats; ++r) {
        QElapsedTimer t;
        t.start();
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        parse << msSince(t);
        t.restart();
        xh::DataSet ds = xh::dataSetFromJson(doc.object().value(QStringLiteral("result")).toObject());
        read << msSince(t);
        t.restart();
        xh::data::ClientDataSet cds;
        cds.open(std::move(ds)); // as the client opens a reply it has just read
        open << msSince(t);
        if (cds.recordCount() != Rows || !cds.asDateTime(QStringLiteral("updatetime")).isValid())
            return 1;
        if (qEnvironmentVariableIsSet("XH_BENCH_VERBOSE"))
            out << parse.last() << " " << read.last() << " " << open.last() << "\n";
    }
    out << QStringLiteral("first (cold) round: parse %1 ms, opening %2 ms\n").arg(parse[0], 0, 'f', 1).arg(parse[0] + read[0] + open[0], 0, 'f', 1);
    const double p = median(parse), rd = median(read), o = median(open);
    out << "medians of " << Repeats << " rounds:\n";
    out << QStringLiteral("parse JSON (baseline)      %1 ms\n").arg(p, 9, 'f', 1);
    out << QStringLiteral("read the dataset from it   %1 ms\n").arg(rd, 9, 'f', 1);
    out << QStringLiteral("open the ClientDataSet     %1 ms\n").arg(o, 9, 'f', 1);
    out << QStringLiteral("opening in all             %1 ms\n").arg(p + rd + o, 9, 'f', 1);
    out << QStringLiteral("ratio opening/parse        %1\n").arg((p + rd + o) / p, 9, 'f', 2);
    return 0;
}
