// Opening a client dataset of 100,000 rows (a customer list with dates) from the JSON the
// server sends, beside the time to parse that JSON alone, in one run. Opening is what the
// client does with a reply: read the dataset straight from the reply's text, and open the
// ClientDataSet (typed values, dates read). The baselines: Qt's parse of the same text
// into a JSON document, and rapidjson's parse of it into its own document. The way through
// Qt's document (parse, read the dataset out of it, open) is timed as well. Not part of the
// test command: run build/bench/client_dataset/bench_client_dataset.
#include "benchtiming.h"
#include "client/foundation/forms/Startup.h"
#include "platform/dataset/ClientDataSet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>
#include <rapidjson/document.h>
#include <string>

namespace {
constexpr int Rows = 100000;
constexpr int Repeats = 7;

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
    QList<double> qtParse, rapidParse, viaTree, read, open;
    for (int r = 0; r < Repeats; ++r) {
        // Baselines: the text parsed into a document by Qt and by rapidjson.
        std::string text = json.toStdString();
        QElapsedTimer t;
        t.start();
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        qtParse << xh::bench::MsSince(t);
        {
            rapidjson::Document rdoc;
            t.restart();
            rdoc.ParseInsitu(text.data());
            rapidParse << xh::bench::MsSince(t);
            if (rdoc.HasParseError())
                return 1;
        }
        // The way through Qt's document, as the client read replies before.
        t.restart();
        {
            xh::DataSet ds = xh::dataSetFromJson(doc.object().value(QStringLiteral("result")).toObject());
            xh::data::ClientDataSet cds;
            cds.open(std::move(ds));
            viaTree << qtParse.last() + xh::bench::MsSince(t);
        }
        // Opening as the client does it now: the reply's text in, an open dataset out.
        text = json.toStdString();
        t.restart();
        xh::DataSet ds = xh::dataSetFromJsonText(std::move(text), "result");
        read << xh::bench::MsSince(t);
        t.restart();
        xh::data::ClientDataSet cds;
        cds.open(std::move(ds));
        open << xh::bench::MsSince(t);
        if (cds.recordCount() != Rows || !cds.asDateTime(QStringLiteral("updatetime")).isValid())
            return 1;
        if (qEnvironmentVariableIsSet("XH_BENCH_VERBOSE"))
            out << qtParse.last() << " " << rapidParse.last() << " " << read.last() << " " << open.last() << "\n";
    }
    out << QStringLiteral("first (cold) round: Qt parse %1 ms, opening %2 ms\n")
               .arg(qtParse[0], 0, 'f', 1)
               .arg(read[0] + open[0], 0, 'f', 1);
    const double qp = xh::bench::Median(qtParse), rp = xh::bench::Median(rapidParse), tree = xh::bench::Median(viaTree), rd = xh::bench::Median(read), o = xh::bench::Median(open);
    out << "medians of " << Repeats << " rounds:\n";
    out << QStringLiteral("parse JSON, Qt document (baseline)        %1 ms\n").arg(qp, 9, 'f', 1);
    out << QStringLiteral("parse JSON, rapidjson document            %1 ms\n").arg(rp, 9, 'f', 1);
    out << QStringLiteral("read the dataset from the text            %1 ms\n").arg(rd, 9, 'f', 1);
    out << QStringLiteral("open the ClientDataSet                    %1 ms\n").arg(o, 9, 'f', 1);
    out << QStringLiteral("opening in all                            %1 ms\n").arg(rd + o, 9, 'f', 1);
    out << QStringLiteral("opening through Qt's document (before)    %1 ms\n").arg(tree, 9, 'f', 1);
    out << QStringLiteral("ratio opening / Qt parse                  %1   (goal <= 2)\n").arg((rd + o) / qp, 9, 'f', 2);
    out << QStringLiteral("ratio opening / rapidjson parse           %1\n").arg((rd + o) / rp, 9, 'f', 2);
    out << QStringLiteral("ratio through Qt's document / Qt parse    %1\n").arg(tree / qp, 9, 'f', 2);
    return 0;
}
