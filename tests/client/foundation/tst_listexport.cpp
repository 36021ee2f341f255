// The list export as forms call it: the workbook in the export folder (which survives the
// session, unlike Tmp) opened by the desktop and named to the operator, or, when it cannot
// be written, the two error-log entries of the day and the CSV fallback in the application
// folder.
#include "recordingopener.h"

#include "client/foundation/helpers/ErrorLog.h"
#include "client/frames/lists/ListExport.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/forms/SharedForms.h"
#include "platform/localdb/ConfigIni.h"
#include "testday.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

using namespace xh::client;

namespace {

// The day's log without its byte-order marks.
QString errorLogText(const QString &appDir)
{
    QFile f(ErrorLogFilePath(appDir, xh::test::testDay()));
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

    // Without a setting the workbooks go to the documents folder; config.ini can name
    // another, relative to the application folder or absolute.
    void exportFolder()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QCOMPARE(ExportFolder(), documents.isEmpty() ? dir.path() : documents);
        xh::localdb::ConfigIni(dir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出"));
        QCOMPARE(ExportFolder(), dir.filePath(QStringLiteral("导出")));
        QTemporaryDir elsewhere;
        xh::localdb::ConfigIni(dir.path()).setValue(QStringLiteral("Export/Folder"), elsewhere.path());
        QCOMPARE(ExportFolder(), QDir::cleanPath(elsewhere.path()));
    }

    // The workbook lands in the export folder (made when missing), never in Tmp, which a
    // normal close deletes; its name is given to the export notice.
    void workbookGoesToTheExportFolder()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        xh::localdb::ConfigIni(dir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出/列表"));
        xh::test::RecordingOpener opener;
        xh::office::ScopedFileOpener scope(&opener);
        QStringList noticed;
        const ExportNotice before = SetExportNotice([&noticed](const QString &path) { noticed << path; });
        QStringList shown;
        ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
            shown << r.text;
            return true;
        });
        auto model = twoRows();
        const auto r = ExportList(*model, {{0, QStringLiteral("名称"), 100}, {1, QStringLiteral("数量"), 60}});
        SetExportNotice(before);
        QCOMPARE(r.kind, xh::office::ExportResult::Kind::Workbook);
        QCOMPARE(opener.opened, QStringList{r.path});
        QCOMPARE(QFileInfo(r.path).absolutePath(), QDir(dir.filePath(QStringLiteral("导出/列表"))).absolutePath());
        QVERIFY(!QDir(dir.filePath(QStringLiteral("Tmp"))).exists());
        QVERIFY(r.path.endsWith(QStringLiteral(".xlsx")));
        QVERIFY(QFileInfo(r.path).size() > 0);
        QCOMPARE(noticed, QStringList{r.path});
        QVERIFY(shown.isEmpty()); // the desktop opened it
        QVERIFY(errorLogText(dir.path()).isEmpty());

        // A workbook the desktop cannot open is named to the operator, so that he finds it.
        opener.opens = false;
        const auto again = ExportList(*model, {{0, QStringLiteral("名称"), 100}});
        QCOMPARE(shown, QStringList{QStringLiteral("已导出到：") + QDir::toNativeSeparators(again.path)});
    }

    void failedWorkbookIsLoggedAndTheCsvOpens()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        xh::localdb::ConfigIni(dir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出"));
        QFile blocker(dir.filePath(QStringLiteral("导出")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // no folder for the workbook
        xh::test::RecordingOpener opener;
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
            QVERIFY(m.captured(2).contains(QStringLiteral("导出")));
            codes << m.captured(1);
        }
        QCOMPARE(codes, (QStringList{QStringLiteral("90000"), QStringLiteral("90001")}));
    }

    // The progress window ("正在处理Excel") is gone before the operator is told where the
    // workbook went: the message is never hidden under it.
    void progressWindowIsGoneBeforeTheMessage()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        xh::localdb::ConfigIni(dir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出"));
        CreateSharedForms();
        xh::test::RecordingOpener opener;
        opener.opens = false;
        xh::office::ScopedFileOpener scope(&opener);
        QStringList progressSeen;
        ScopedDialogAnswerer answer([&progressSeen](const DialogRequest &r) {
            progressSeen << r.text + (Form_Importprocess->isVisible() ? QStringLiteral(" under the progress window") : QString());
            return true;
        });
        auto model = twoRows();
        const auto r = ExportList(*model, {{0, QStringLiteral("名称"), 100}});
        DestroySharedForms();
        QCOMPARE(r.kind, xh::office::ExportResult::Kind::Workbook);
        QCOMPARE(progressSeen, QStringList{QStringLiteral("已导出到：") + QDir::toNativeSeparators(r.path)});
    }
};

QTEST_MAIN(TstListExport)
#include "tst_listexport.moc"
