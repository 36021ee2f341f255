// The list export as forms call it: the save dialog (through the dialogs facade) proposes a
// name in the export folder; the workbook lands where the operator chose, with the list's
// totals row after the rows, and is opened by the desktop and named to the operator; a
// cancelled dialog writes nothing and says nothing; when the workbook cannot be written, the
// two error-log entries of the day and the CSV fallback in the application folder.
#include "recordingopener.h"

#include "client/foundation/helpers/ErrorLog.h"
#include "client/frames/lists/ListExport.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/forms/SharedForms.h"
#include "platform/localdb/ConfigIni.h"
#include "platform/office/SheetReader.h"
#include "testday.h"

#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QTest>

using namespace xh::client;

namespace {

// The day's log without its byte-order marks.
QString exportErrorLogText(const QString &appDir)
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

// What an export shows besides the file: the desktop asked to open it, the export notice, the
// boxes; restored when it ends.
struct ExportWatch {
    xh::test::RecordingOpener opener;
    xh::office::ScopedFileOpener scope{&opener};
    QStringList noticed;
    ExportNotice before = SetExportNotice([this](const QString &path) { noticed << path; });
    QStringList shown;
    ScopedDialogAnswerer answer{DialogAnswerer([this](const DialogRequest &r) {
        shown << r.text;
        return true;
    })};
    ~ExportWatch() { SetExportNotice(before); }
};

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

    // The save dialog proposes "<list>-<time>.xlsx" in the export folder; the workbook lands
    // where the operator chose (its folder made when missing, ".xlsx" added when he typed none),
    // never in Tmp; the desktop opens it and its name goes to the export notice.
    void workbookGoesWhereTheOperatorChose()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        xh::localdb::ConfigIni(dir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出/列表"));
        ExportWatch watch;
        QList<FileRequest> asked;
        const QString chosen = dir.filePath(QStringLiteral("月底/客户清单"));
        ScopedFileAnswerer choose([&](const FileRequest &r) {
            asked << r;
            return QStringList{chosen};
        });
        auto model = twoRows();
        const auto r = ExportList(*model, {{0, QStringLiteral("名称"), 100}, {1, QStringLiteral("数量"), 60}}, QStringLiteral("客户/目录"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].mode, FileRequest::Mode::Save);
        QCOMPARE(QFileInfo(asked[0].proposed).absolutePath(), QDir(dir.filePath(QStringLiteral("导出/列表"))).absolutePath());
        QVERIFY2(QRegularExpression(QStringLiteral("^客户_目录-\\d{8}-\\d{6}\\.xlsx$")).match(QFileInfo(asked[0].proposed).fileName()).hasMatch(),
                 qPrintable(asked[0].proposed));
        QCOMPARE(r.kind, xh::office::ExportResult::Kind::Workbook);
        QCOMPARE(r.path, chosen + QStringLiteral(".xlsx"));
        QCOMPARE(watch.opener.opened, QStringList{r.path});
        QVERIFY(!QDir(dir.filePath(QStringLiteral("Tmp"))).exists());
        QVERIFY(QFileInfo(r.path).size() > 0);
        QCOMPARE(watch.noticed, QStringList{r.path});
        QVERIFY(watch.shown.isEmpty()); // the desktop opened it
        QVERIFY(exportErrorLogText(dir.path()).isEmpty());

        // A workbook the desktop cannot open is named to the operator, so that he finds it.
        watch.opener.opens = false;
        const auto again = ExportList(*model, {{0, QStringLiteral("名称"), 100}});
        QCOMPARE(watch.shown, QStringList{QStringLiteral("已导出到：") + QDir::toNativeSeparators(again.path)});
        // Without a name of its own the list proposes 导出数据.
        QVERIFY(QFileInfo(asked.last().proposed).fileName().startsWith(QStringLiteral("导出数据-")));
    }

    // The dialog cancelled: no file, no box, nothing opened, nothing noticed.
    void cancelledDialogWritesNothingAndSaysNothing()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        xh::localdb::ConfigIni(dir.path()).setValue(QStringLiteral("Export/Folder"), QStringLiteral("导出"));
        ExportWatch watch;
        int asked = 0;
        ScopedFileAnswerer cancel([&asked](const FileRequest &) {
            ++asked;
            return QStringList();
        });
        auto model = twoRows();
        const auto r = ExportList(*model, {{0, QStringLiteral("名称"), 100}}, QStringLiteral("客户目录"));
        QCOMPARE(asked, 1);
        QCOMPARE(r.kind, xh::office::ExportResult::Kind::Nothing);
        QVERIFY(watch.opener.opened.isEmpty());
        QVERIFY(watch.noticed.isEmpty());
        QVERIFY(watch.shown.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"config.ini"}));
        QVERIFY(exportErrorLogText(dir.path()).isEmpty());
        // A list without rows asks nothing.
        QStandardItemModel empty(0, 1);
        QCOMPARE(ExportList(empty, {{0, QStringLiteral("名称"), 100}}).kind, xh::office::ExportResult::Kind::Nothing);
        QCOMPARE(asked, 1);
    }

    // The list's totals row follows the rows it exports; with rows checked, only they go, and
    // the totals of every row do not.
    void theTotalsRowFollowsTheRows()
    {
        QTemporaryDir dir;
        signIn().AppDir = dir.path();
        xh::test::RecordingOpener opener;
        xh::office::ScopedFileOpener scope(&opener);
        int n = 0;
        ScopedFileAnswerer choose([&](const FileRequest &) { return QStringList{dir.filePath(QStringLiteral("清单%1.xlsx").arg(++n))}; });
        auto model = twoRows();
        const QList<xh::office::ExportColumn> columns{{0, QStringLiteral("名称"), 100}, {1, QStringLiteral("数量"), 60}};
        const auto all = ExportList(*model, columns, QStringLiteral("总库存"), {QStringLiteral("-"), QStringLiteral("3")});
        QCOMPARE(all.kind, xh::office::ExportResult::Kind::Workbook);
        const xh::office::SheetReader book(all.path);
        const xh::office::Sheet sheet = book.readSheet(QStringLiteral("数据表1"));
        QCOMPARE(sheet.header, (QStringList{"名称", "数量"}));
        QCOMPARE(sheet.rows, (QList<QStringList>{{"甲", "1"}, {"乙", "2"}, {"-", "3"}}));

        model->item(1, 0)->setCheckable(true);
        model->item(1, 0)->setCheckState(Qt::Checked);
        const auto checked = ExportList(*model, columns, QStringLiteral("总库存"), {QStringLiteral("-"), QStringLiteral("3")});
        QCOMPARE(xh::office::SheetReader(checked.path).readSheet(QStringLiteral("数据表1")).rows, (QList<QStringList>{{"乙", "2"}}));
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
        ScopedFileAnswerer choose([&dir](const FileRequest &) { return QStringList{dir.filePath(QStringLiteral("导出/清单.xlsx"))}; });
        auto model = twoRows();
        const auto r = ExportList(*model, {{0, QStringLiteral("名称"), 100}});
        QCOMPARE(r.kind, xh::office::ExportResult::Kind::Csv);
        QCOMPARE(r.path, dir.filePath(QStringLiteral("导出数据.csv")));
        QCOMPARE(opener.opened, QStringList{r.path});

        const QString log = exportErrorLogText(dir.path());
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
        ScopedFileAnswerer choose([&dir](const FileRequest &) { return QStringList{dir.filePath(QStringLiteral("清单.xlsx"))}; });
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
