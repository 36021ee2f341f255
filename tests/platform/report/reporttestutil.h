// Helpers of the report tests: fixture files, fixture data and golden comparisons.
#pragma once

#include "common/dataset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace xh::test {

inline QString sourceDir()
{
    return qEnvironmentVariable("XH_SOURCE_DIR", QStringLiteral(".."));
}

inline QString reportFixture(const QString &name)
{
    return QDir(sourceDir()).filePath(QStringLiteral("tests/fixtures/report/") + name);
}

// n bill lines: 品名 "品名k", 数量 k % 7 + 1, 单价 k * 1.25, 金额 数量 × 单价.
inline xh::DataSet billLines(int n)
{
    xh::DataSet ds;
    ds.columns = {{QStringLiteral("品名"), xh::ColumnType::Text},
                  {QStringLiteral("数量"), xh::ColumnType::Int},
                  {QStringLiteral("单价"), xh::ColumnType::Float},
                  {QStringLiteral("金额"), xh::ColumnType::Float}};
    for (int k = 1; k <= n; ++k) {
        const qint64 qty = k % 7 + 1;
        const double price = k * 1.25;
        ds.rows.append({QStringLiteral("品名%1").arg(k), qty, price, double(qty) * price});
    }
    return ds;
}

inline double billLinesTotal(int n)
{
    double total = 0;
    for (int k = 1; k <= n; ++k)
        total += double(k % 7 + 1) * (k * 1.25);
    return total;
}

inline xh::DataSet billHeader()
{
    xh::DataSet ds;
    ds.columns = {{QStringLiteral("单号"), xh::ColumnType::Text}, {QStringLiteral("客户"), xh::ColumnType::Text}};
    ds.rows.append({QStringLiteral("YW20170804001"), QStringLiteral("翔衡广告")});
    return ds;
}

// Compares text with the reference file under tests/fixtures/report/. A missing
// reference (or XH_UPDATE_GOLDEN=1) writes it and fails, so that a person looks at it.
inline bool compareGolden(const QString &actual, const QString &name, QString *why)
{
    const QString path = reportFixture(name);
    QFile f(path);
    if (qEnvironmentVariableIsSet("XH_UPDATE_GOLDEN") || !f.exists()) {
        if (f.open(QIODevice::WriteOnly))
            f.write(actual.toUtf8());
        *why = QStringLiteral("reference written, check it: ") + path;
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("cannot read ") + path;
        return false;
    }
    const QStringList want = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(want.size(), got.size()); ++i)
        if (want.value(i) != got.value(i)) {
            *why = QStringLiteral("line %1 differs from %2\n  want: %3\n  got:  %4").arg(i + 1).arg(name, want.value(i), got.value(i));
            return false;
        }
    return true;
}

// Runs a poppler tool; false when it cannot be run or fails. out gets its standard output.
inline bool runTool(const QString &program, const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

inline int pdfPageCount(const QString &pdf)
{
    QByteArray out;
    if (!runTool(QStringLiteral("pdfinfo"), {pdf}, &out))
        return -1;
    const QString info = QString::fromUtf8(out);
    for (const QString &line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The text of one page (1-based) of a PDF as pdftotext reads it. The CJK font draws some
// characters and their radical forms with one glyph (广 and ⼴, 页 and ⻚), and Qt names
// such a glyph by its lowest code; the text is therefore read in compatibility form, and
// the one supplement radical our fixtures meet is mapped back by hand.
inline QString pdfPageText(const QString &pdf, int page)
{
    QByteArray out;
    runTool(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-layout"),
             pdf, QStringLiteral("-")},
            &out);
    return QString::fromUtf8(out)
        .normalized(QString::NormalizationForm_KC)
        .replace(QChar(0x2eda), QChar(0x9875));
}

} // namespace xh::test
