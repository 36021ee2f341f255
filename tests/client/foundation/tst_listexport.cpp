// The list export as forms call it: the workbook under the application folder's Tmp
// opened by the desktop, or, when it cannot be written, the two error-log entries of the
// day and the CSV fallback in the application folder.
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/lists/ListExport.h"
#include "client/foundation/helpers/SignInState.h"
#include "platform/office/FileOpener.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace xh::client;

namespace {

class RecordingOpener : public xh::office::FileOpener {
public:
    bool openFile(const QString &path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

// The day's log without its byte-order marks.
QString errorLogText(const QString &appDir)
{
    QFile f(ErrorLogFilePath(appDir, QDate::currentDate()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray raw = f.readAll();
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(raw.constData()), raw.size() / 2);
    text.remove(QChar(0xFEFF));
    return text;
}

std::unique_ptr<QStandardItemModel> twoRows()
{
    auto m = std::make_unique<QStandardItemModel>(2, 2);
    m->setItem(0, 0, new QStandardItem(QStringLiteral("甲")));
    m->setItem(0, 1, new QStandardItem(QStringLiteral("1")));
    m->setItem(1, 0, new QStandardItem(QStringLiteral("乙")));
    m->setItem(1, 1, new QStandardItem(QStringLiteral("2")));
    return m;
}

} // namespace

class TstListExport : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signIn().AppDir.clear(); }

    void workbookOpensFromTmp()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        RecordingOpener opener;
        xh::office::ScopedFileOpener scope(&opener);
        auto model = twoRows();
        const auto r = ExportList(*model, {{0, QStringLiteral("名称"), 100}, {1, QStringLiteral("数量"), 60}});
        QCOMPARE(r.kind, xh::office::ExportResult::Kind::Workbook);
        QCOMPARE(opener.opened, QStringList{r.path});
        QCOMPARE(QFileInfo(r.path).absolutePath(), QDir(dir.filePath(QStringLiteral("Tmp"))).absolutePath());
        QVERIFY(r.path.endsWith(QStringLiteral(".xlsx")));
        QVERIFY(QFileInfo(r.path).size() > 0);
        QVERIFY(errorLogText(dir.path()).isEmpty());
    }

    void failedWorkbookIsLoggedAndTheCsvOpens()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        QFile tmp(dir.filePath(QStringLiteral("Tmp")));
        QVERIFY(tmp.open(QIODevice::WriteOnly)); // no folder for the workbook
        RecordingOpener opener;
        xh::office::ScopedFileOpener scope(&opener);
        auto model = twoRows();
        const auto r = ExportList(*model, {{0, QStringLiteral("名称"), 100}});
        QCOMPARE(r.kind, xh::office::ExportResult::Kind::Csv);
        QCOMPARE(r.path, dir.filePath(QStringLiteral("导出数据.csv")));
        QCOMPARE(opener.opened, QStringList{r.path});

        const QString log = errorLogText(dir.path());
        static const QRegularExpression entry(QStringLiteral(
            "^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\]\t错误代码：(9000[01])\t错误信息：([^\r\n]+)\r\n"));
        QStringList codes;
        for (const QString &line : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const auto m = entry.match(line + QStringLiteral("\r\n"));
            QVERIFY2(m.hasMatch(), qPrintable(line));
            QVERIFY(m.captured(2).contains(QStringLiteral("Tmp")));
            codes << m.captured(1);
        }
        QCOMPARE(codes, (QStringList{QStringLiteral("90000"), QStringLiteral("90001")}));
    }
};

QTEST_MAIN(TstListExport)
#include "tst_listexport.moc"
