// 打印配置 and 编辑样式, driven offscreen through their buttons, the style dialog and the
// file dialogs' hook, over a real application folder (print.mdb from its seed, Print and
// Print_bak) and a real server for designing and printing: styles are numbered per kind
// and their files named after it, imports are checked by the template loader, exports
// and restores copy byte for byte, and a failed restore leaves the style's file alone.
#include "../../platform/report/reporttestutil.h"
#include "guiinput.h"
#include "signedclient.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/printing/Pr_printconfig.h"
#include "client/foundation/printing/Pr_printconfig_edit1.h"
#include "client/foundation/printing/Printing.h"
#include "client/foundation/helpers/Program.h"
#include "platform/localdb/LocalFolder.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/TemplateIO.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace xh::client;

namespace {

// Gives an empty array for a path that cannot be opened, which looks the same as an empty file;
// where the difference matters, the cases ask QFile::exists as well.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so an existing file is replaced as a whole. The folder must
// already be there, since QFile does not create it, and a short write counts as failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What the style dialog showed when it opened, and whether 保存(&S) closed it.
struct DialogRun {
    // Stays false when the click brought up no style dialog, for example when an import is refused
    // beforehand; the other fields then hold nothing but their initial values.
    bool opened = false;
    bool closed = false;
    // Read before fill touches the dialog, so these are the values it offered on opening, not what
    // the test typed afterwards.
    QString kind, name, title, file;
    bool kindEnabled = false;
    bool isDefault = false;
    QString importFile;
};

} // namespace

// Each case runs between init and cleanup on its own server, sign-in and application folder, so no
// case depends on rows or files of another. Dialogs never wait for a person: message boxes go to
// answerer, file dialogs to the hook set in initTestCase, and the style dialog to runDialog.
class TstPrintConfig : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::SignedClient> client;
    std::unique_ptr<QTemporaryDir> appDir;
    std::unique_ptr<TForm_PR_PrintConfig> form;
    std::unique_ptr<ScopedDialogAnswerer> answerer;
    // Filled by the answerer from init, questions apart from all other dialogs. Many cases compare
    // the whole list, so a case with several steps clears messages in between or counts on from
    // the earlier ones.
    QStringList messages, questions;
    // The answer to the next questions; a case sets it before the click, because the answerer
    // reads it while the click is still running.
    bool yes = true;
    // One entry for each file dialog asked for, with what it proposed and filtered, so a case can
    // also prove that none was opened.
    QList<PrintFileRequest> fileRequests;
    // The path the file dialog hands back. Empty stands for a cancelled dialog.
    QString chosenFile;
    QByteArray serviceDefault; // the default template of 业务单 in Print_bak

    // Resolves against the folder of the running case, so it can be used only after init has made
    // appDir.
    QString path(const QString &relative) const { return QDir(appDir->path()).filePath(relative); }

    // Reads through a new model each time, so the result shows what is stored and not what the
    // form's grid happens to have loaded.
    QList<PrintStyleRow> rows()
    {
        PrintConfigModel m;
        m.reload();
        return m.rows();
    }

    // Picks a kind in the dialog's list with the arrow keys, as a person does.
    static void chooseKind(TForm_PR_PrintConfig_Edit1 *d, const QString &caption)
    {
        // findText gives -1 for an unknown caption. QVERIFY then leaves only this helper: the case
        // is marked as failed but its caller runs on.
        const int want = d->BoxKind->findText(caption);
        QVERIFY(want >= 0);
        d->BoxKind->setFocus();
        // At most one of the two loops moves: from 业务单 to 报价单, which is item 0, the first is
        // skipped and the second presses Up. The box must be enabled, because a disabled one
        // ignores the keys and the index would never reach want.
        while (d->BoxKind->currentIndex() < want)
            QTest::keyClick(d->BoxKind, Qt::Key_Down);
        while (d->BoxKind->currentIndex() > want)
            QTest::keyClick(d->BoxKind, Qt::Key_Up);
    }

    // Clicks the button that opens the style dialog, lets fill do its part, then clicks
    // 保存(&S); a dialog that stays open is cancelled.
    DialogRun runDialog(QPushButton *button, const std::function<void(TForm_PR_PrintConfig_Edit1 *)> &fill)
    {
        // Filled from inside the timer's handler below, which holds it by reference, and returned
        // once the dialog has let go of the click.
        DialogRun run;
        // Must be queued before the click. The modal dialog runs its own event loop inside
        // button->click(), and this handler is what that loop picks up; code placed after the
        // click would not run until the dialog was gone.
        QTimer::singleShot(0, this, [&] {
            // The cast leaves any other modal window alone, and without a style dialog the handler
            // returns with opened still false.
            auto *d = qobject_cast<TForm_PR_PrintConfig_Edit1 *>(QApplication::activeModalWidget());
            if (!d)
                return;
            run.opened = true;
            run.kind = d->BoxKind->currentText();
            run.kindEnabled = d->BoxKind->isEnabled();
            run.name = d->EditName->text();
            run.title = d->EditTitle->text();
            run.file = d->EditFile->text();
            run.isDefault = d->CheckDefault->isChecked();
            run.importFile = d->ImportFileName;
            if (fill)
                fill(d);
            // Any complaint goes through the answerer during this call, so by the next line it is
            // in messages and the dialog has either closed or stayed.
            d->BtnSave->click();
            run.closed = !d->isVisible();
            // A refused save leaves the dialog open, and its event loop would keep button->click()
            // from returning.
            if (d->isVisible())
                d->BtnCancel->click();
        });
        button->click();
        return run;
    }

    // Makes a style as a user would, through 新 button, kind list and name box. The title is left
    // to follow the kind, and the returned run tells whether the save went through. An empty name
    // is passed on as it is, for the case that expects its refusal.
    DialogRun createStyle(const QString &kind, const QString &name)
    {
        return runDialog(form->BtnAdd, [&](TForm_PR_PrintConfig_Edit1 *d) {
            chooseKind(d, kind);
            d->EditName->clear();
            xh::test::typeText(d->EditName, name);
        });
    }

    // Moves the grid's cursor, which decides the style the form's buttons act on. Mouse events go
    // to the viewport because visualRect is in its coordinates; the row must be scrolled into view
    // for the click to land on it.
    void clickRow(int row)
    {
        QTableView *grid = form->DBGridEh6;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
        QCOMPARE(grid->currentIndex().row(), row);
    }

    // A style row written straight into print.mdb, for rows the dialog never makes.
    int insertRow(const QString &name, const QString &kind, const QString &file)
    {
        // Fills in the same number 1, flags 5 and 0 and quantity 2 whatever the kind, and neither
        // makes a file in Print nor tells the open form. A case that wants to click on the row
        // calls reopenForm first.
        QSqlQuery q(ShareDM1->printDb());
        q.prepare(QStringLiteral("insert into PrintConfig (stylename, defaultstyle, DefaultName, MydefineName, PrintFile, curno, "
                                 "flag1, flag2, qty) values (?, 0, ?, '', ?, 1, 5, 0, 2)"));
        q.addBindValue(name);
        q.addBindValue(kind);
        q.addBindValue(file);
        // Ends the whole test program, since a case without its prepared row would prove nothing.
        if (!q.exec())
            qFatal("cannot add a style row");
        return q.lastInsertId().toInt();
    }

    // Replaces the form so that its grid loads rows written behind its back. The new form is built
    // before the old one is destroyed, and the wait makes sure it is on screen before anything is
    // clicked.
    void reopenForm()
    {
        form = std::make_unique<TForm_PR_PrintConfig>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

private slots:
    void initTestCase()
    {
        SetProgramEndHandler([] {});
        // Set once for all cases, as it reads the members that init resets. It records the request
        // before answering, so a cancelled dialog is on record too.
        setFileAnswerer([this](const FileRequest &r) {
            PrintFileRequest asked;
            asked.save = r.mode == FileRequest::Mode::Save;
            asked.caption = r.caption;
            asked.proposed = r.proposed;
            asked.filter = r.filter;
            fileRequests << asked;
            return chosenFile.isEmpty() ? QStringList() : QStringList{chosenFile};
        });
    }
    // The hook holds this object's address, so it is taken out before the object goes away.
    void cleanupTestCase()
    {
        setFileAnswerer({});
    }

    // The order matters: the folder is prepared and its templates installed before the client is
    // pointed at it, the seeded styles are cleared after that, and the form opens last so that its
    // grid starts out empty.
    void init()
    {
        client = std::make_unique<xh::test::SignedClient>();
        QVERIFY(client->signInAs());
        appDir = std::make_unique<QTemporaryDir>();
        QCOMPARE(xh::localdb::prepareApplicationFolder(appDir->path()), QString());
        QCOMPARE(InstallDefaultPrintTemplates(appDir->path()), QString());
        // Known bytes stand in for two of the installed defaults, so the cases do not change when
        // the shipped templates do.
        serviceDefault = readFile(xh::test::reportFixture(QStringLiteral("bill60.fr3")));
        QVERIFY(writeFile(path(QStringLiteral("Print_bak/ss_service.fr3")), serviceDefault));
        // The appended mark makes the two defaults differ; with equal bytes, a style copied from
        // the wrong kind's template would go unnoticed.
        QVERIFY(writeFile(path(QStringLiteral("Print_bak/ss_quote.fr3")), serviceDefault + "<!-- quote -->"));
        client->dm->setLocalFolder(appDir->path());
        // The cases start from an empty style list and style folder (the shipped label style is
        // looked at by itself).
        QVERIFY(QSqlQuery(ShareDM1->printDb()).exec(QStringLiteral("delete from PrintConfig")));
        const QDir styleFolder(path(QStringLiteral("Print")));
        // Shows that the install step really put styles here; otherwise the emptying below could
        // pass on a folder that never had any.
        QVERIFY(styleFolder.exists(QStringLiteral("ss_service1.fr3")));
        // The list of names is read once before the loop starts, so removing files does not
        // disturb the walk through it.
        for (const QString &seeded : styleFolder.entryList(QDir::Files))
            QVERIFY(QFile::remove(styleFolder.filePath(seeded)));
        // This is shared state that outlives a case, so the values the cases rely on are set anew
        // each time. The company name turns up again in the heading of the printed open items
        // list.
        SignInState &s = signIn();
        s.AppDir = appDir->path();
        s.CompanyName = QStringLiteral("翔衡广告");
        s.UseAccountName = false;
        s.PrintPreview = false;
        messages.clear();
        questions.clear();
        fileRequests.clear();
        chosenFile.clear();
        yes = true;
        // Answers at once in place of a box on screen. Questions get the value of yes; everything
        // else is only recorded, and its false has no meaning for a plain message.
        answerer = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            if (r.kind == DialogKind::Question) {
                questions << r.text;
                return yes;
            }
            messages << r.text;
            return false;
        });
        reopenForm();
    }
    // The form goes first, while the answerer and the signed-in client it was opened with still
    // exist. The folder stays until the next init replaces it.
    void cleanup()
    {
        form.reset();
        answerer.reset();
        client.reset();
        // The report object is shared by all cases, so a PDF path left in it would send a later
        // case's printing into a temporary folder that is gone.
        frxReport1().setPrintToFile(QString());
    }

    // One 报价单 and then three 业务单: counted per kind they get 1 and then 1, 2, 3, whereas a count
    // over the whole table would give the last three 2, 3, 4.
    void threeStylesOfAKindAreNumberedOneTwoThree()
    {
        // A style of another kind first: numbers count per kind.
        QVERIFY(createStyle(QStringLiteral("报价单"), QStringLiteral("报价")).closed);
        for (int i = 1; i <= 3; ++i) {
            const DialogRun run = createStyle(QStringLiteral("业务单"), QStringLiteral("业务%1").arg(i));
            QVERIFY(run.opened);
            QVERIFY(run.closed);
            // A new style starts on 业务单 with its caption as the title and no file yet.
            QCOMPARE(run.kind, QStringLiteral("业务单"));
            QVERIFY(run.kindEnabled);
            QCOMPARE(run.title, QStringLiteral("业务单"));
            QCOMPARE(run.file, QString());
        }
        QCOMPARE(messages, QStringList());
        // The rows come in the order they were made, so r[0] is the quote and r[i] is the business
        // style number i.
        const QList<PrintStyleRow> r = rows();
        QCOMPARE(r.size(), 4);
        QCOMPARE(r[0].PrintFile, QStringLiteral("ss_quote1.fr3"));
        QCOMPARE(r[0].curno, 1);
        // Proves that the template was picked by kind, since only the quote's default carries the
        // mark.
        QCOMPARE(readFile(path(QStringLiteral("Print/ss_quote1.fr3"))), serviceDefault + "<!-- quote -->");
        for (int i = 1; i <= 3; ++i) {
            const PrintStyleRow &s = r[i];
            QCOMPARE(s.stylename, QStringLiteral("业务%1").arg(i));
            QCOMPARE(s.curno, i);
            QCOMPARE(s.PrintFile, QStringLiteral("ss_service%1.fr3").arg(i));
            QCOMPARE(s.DefaultName, QStringLiteral("业务单"));
            QCOMPARE(s.MydefineName, QStringLiteral("业务单"));
            // These three come from the kind, not from the dialog: the business kind has flags 5
            // and 0 and quantity 2, while the import case below sees 5, 6 and 2 for the quote.
            QCOMPARE((QList<int>{s.flag1, s.flag2, s.qty}), (QList<int>{5, 0, 2}));
            QVERIFY(!s.defaultstyle);
            QCOMPARE(readFile(path(QStringLiteral("Print/") + s.PrintFile)), serviceDefault);
        }
        // The grid shows them at once, the cursor on the style just made.
        QAbstractItemModel *m = form->DBGridEh6->model();
        QCOMPARE(m->rowCount(), 4);
        // Rows count from 0, so the fourth style is row 3.
        QCOMPARE(form->DBGridEh6->currentIndex().row(), 3);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("样式名称"));
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("默认样式"));
        QCOMPARE(m->index(3, 2).data().toString(), QStringLiteral("ss_service3.fr3"));
        // Every second row on the tooltip colour.
        QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(m->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QApplication::palette().color(QPalette::ToolTipBase));
    }

    // Five styles lose numbers 3 and 4, and the next one made must become 6. Counting the rows
    // would give 4 and filling the first gap 3; both could bring back the file name of a style
    // that was deleted.
    void numbersLeftByDeletedStylesAreNotReused()
    {
        for (int i = 1; i <= 5; ++i)
            QVERIFY(createStyle(QStringLiteral("业务单"), QStringLiteral("样式%1").arg(i)).closed);
        // No keeps the style; Yes deletes it and its file.
        clickRow(2);
        // After No the cursor is still on row 2, so the next click needs no new clickRow and asks
        // about the same style.
        yes = false;
        form->BtnDelete->click();
        QCOMPARE(questions, QStringList{QStringLiteral("是否确定删除？")});
        QCOMPARE(rows().size(), 5);
        yes = true;
        form->BtnDelete->click();
        // With number 3 gone, number 4 has moved up into row 2, so clicking the same row again
        // deletes the next style.
        clickRow(2);
        form->BtnDelete->click();
        // A successful delete says nothing beyond its question.
        QCOMPARE(messages, QStringList());
        QList<int> left;
        for (const PrintStyleRow &r : rows())
            left << r.curno;
        QCOMPARE(left, (QList<int>{1, 2, 5}));
        QVERIFY(!QFile::exists(path(QStringLiteral("Print/ss_service3.fr3"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("Print/ss_service4.fr3"))));
        QVERIFY(QFile::exists(path(QStringLiteral("Print/ss_service5.fr3"))));

        // The highest number left is 5, so this one gets 6 although only three styles are in the
        // table.
        QVERIFY(createStyle(QStringLiteral("业务单"), QStringLiteral("样式6")).closed);
        QCOMPARE(rows().last().curno, 6);
        QCOMPARE(rows().last().PrintFile, QStringLiteral("ss_service6.fr3"));
        QCOMPARE(readFile(path(QStringLiteral("Print/ss_service6.fr3"))), serviceDefault);
    }

    // An import takes its style name from the chosen file, but the stored file is named after the
    // kind and number. The kind is changed in the dialog on purpose, to show that this leaves the
    // name alone.
    void anImportKeepsItsNameAndTakesTheKindsFileName()
    {
        QTemporaryDir elsewhere;
        // A second dot and a suffix in capitals: only the last suffix may be cut, so the name must
        // come out as 我的报价单.v2.
        chosenFile = elsewhere.filePath(QStringLiteral("我的报价单.v2.FR3"));
        const QByteArray bytes = readFile(xh::test::reportFixture(QStringLiteral("features.fr3")));
        QVERIFY(writeFile(chosenFile, bytes));
        // A file already under the computed name is replaced.
        QVERIFY(writeFile(path(QStringLiteral("Print/ss_quote1.fr3")), "old"));
        const DialogRun run = runDialog(form->BtnImport, [](TForm_PR_PrintConfig_Edit1 *d) { chooseKind(d, QStringLiteral("报价单")); });
        QCOMPARE(fileRequests.size(), 1);
        QVERIFY(!fileRequests[0].save);
        QCOMPARE(fileRequests[0].proposed, QString());
        QVERIFY(fileRequests[0].filter.contains(QStringLiteral("*.fr3")));
        // Both spellings are in the filter because name patterns can be case sensitive, and the
        // file chosen here ends in capitals.
        QVERIFY(fileRequests[0].filter.contains(QStringLiteral("*.FR3")));
        QVERIFY(run.closed);
        QCOMPARE(run.name, QStringLiteral("我的报价单.v2"));
        // The dialog gets the full path of the source, since the copy is made only when the style
        // is saved.
        QCOMPARE(run.importFile, chosenFile);
        const PrintStyleRow r = rows().last();
        QCOMPARE(r.stylename, QStringLiteral("我的报价单.v2"));
        QCOMPARE(r.DefaultName, QStringLiteral("报价单"));
        QCOMPARE(r.MydefineName, QStringLiteral("报价单"));
        QCOMPARE(r.PrintFile, QStringLiteral("ss_quote1.fr3"));
        QCOMPARE((QList<int>{r.flag1, r.flag2, r.qty}), (QList<int>{5, 6, 2}));
        // Equal bytes show both that the old content was replaced as a whole and that the template
        // was not rewritten on its way in.
        QCOMPARE(readFile(path(QStringLiteral("Print/ss_quote1.fr3"))), bytes);
        QVERIFY(!QFile::exists(path(QStringLiteral("Print/我的报价单.v2.FR3"))));
    }

    // Each row gives a file's content and a part of the message that must come up; only that part
    // is compared, so the rest of the wording may change.
    void importsTheLoaderRefusesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("script") << QByteArray("<report format=\"xh-report\"><band kind=\"summary\" height=\"5\" OnBeforePrint=\"Run\"/></report>")
                                << "脚本";
        QTest::newRow("another engine's template") << QByteArray("<TfrxReport Version=\"4.0\"><TfrxReportPage/></TfrxReport>")
                                                    << "不是本系统格式";
        QTest::newRow("no template at all") << QByteArray("MZ\x90\x00") << "格式错误";
    }
    void importsTheLoaderRefusesAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir elsewhere;
        chosenFile = elsewhere.filePath(QStringLiteral("外来.fr3"));
        QVERIFY(writeFile(chosenFile, content));
        // No fill is needed: the file is checked before the style dialog opens, so opened stays
        // false and the message comes from the import itself.
        const DialogRun run = runDialog(form->BtnImport, {});
        QVERIFY(!run.opened);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(reason), qPrintable(messages[0]));
        QCOMPARE(rows().size(), 0);
        // A refusal leaves neither a row nor a file, not even one under the name the import would
        // have got.
        QCOMPARE(QDir(path(QStringLiteral("Print"))).entryList(QDir::Files), QStringList());
    }

    void anExportIsAByteForByteCopy()
    {
        QVERIFY(createStyle(QStringLiteral("业务单"), QStringLiteral("导出的样式")).closed);
        // The style's file is changed after it was made, so an export that took the kind's default
        // instead would show. The line end of carriage return and line feed would show a copy made
        // in text mode.
        const QByteArray edited = serviceDefault + "<!-- 改过的 -->\r\n";
        QVERIFY(writeFile(path(QStringLiteral("Print/ss_service1.fr3")), edited));
        QTemporaryDir out;
        chosenFile = out.filePath(QStringLiteral("备份.fr3"));
        QVERIFY(writeFile(chosenFile, "an older file of that name"));
        form->BtnExport->click();
        QCOMPARE(fileRequests.size(), 1);
        QVERIFY(fileRequests[0].save);
        // The proposal is built from the style's name, not from its file name ss_service1.fr3.
        QCOMPARE(fileRequests[0].proposed, QStringLiteral("导出的样式.fr3"));
        QCOMPARE(messages, QStringList{QStringLiteral("导出成功！")});
        QCOMPARE(readFile(chosenFile), edited);
        // Cancelled: nothing is written and nothing said.
        chosenFile.clear();
        form->BtnExport->click();
        // Still the one message from the first export, so the cancelled one added none.
        QCOMPARE(messages.size(), 1);
    }

    // The setup word tells the test below what to spoil before the dialog opens; an empty one
    // leaves the folder as init made it.
    void aNewStyleIsRefusedWithTheReason_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("default template lost") << "盘点单" << "盘点" << "lost" << "模板报表文件不存在或丢失！";
        QTest::newRow("empty name") << "业务单" << "" << "" << "样式名称不能为空！";
        // The row already there belongs to another kind, 安装单, so this also shows that names must
        // be unique over all kinds and not just within one.
        QTest::newRow("name in use") << "业务单" << "已有" << "taken" << "样式名称重复！";
        QTest::newRow("file cannot be written") << "业务单" << "新的" << "blocked" << "保存失败！";
    }
    void aNewStyleIsRefusedWithTheReason()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        // Only the row is needed here, as the check is on the name; no file is made for it.
        if (setup == QLatin1String("taken"))
            insertRow(QStringLiteral("已有"), QStringLiteral("安装单"), QStringLiteral("ss_install1.fr3"));
        // A folder bearing the name the new style's file would get, number 1 of the kind, makes
        // the write fail without touching permissions.
        if (setup == QLatin1String("blocked"))
            QVERIFY(QDir(path(QStringLiteral("Print"))).mkdir(QStringLiteral("ss_service1.fr3")));
        if (setup == QLatin1String("lost"))
            QVERIFY(QFile::remove(path(QStringLiteral("Print_bak/st_bal.fr3"))));
        // QDir::Files leaves out folders, so the blocking folder does not appear in either list.
        const QStringList filesBefore = QDir(path(QStringLiteral("Print"))).entryList(QDir::Files);
        // One in the case of the taken name, otherwise none; comparing with it shows that a
        // refused style leaves no row behind.
        const int before = int(rows().size());
        const DialogRun run = createStyle(kind, name);
        QVERIFY(run.opened);
        QVERIFY(!run.closed);
        // Exactly one message: the first reason ends the attempt, and no second complaint follows
        // it.
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(int(rows().size()), before);
        QCOMPARE(QDir(path(QStringLiteral("Print"))).entryList(QDir::Files), filesBefore);
    }

    // Every kind whose bill exists ships its default template: a new style of it starts from
    // that template; a kind whose template is missing says so (none is, as shipped).
    void aNewStyleOfEveryKindStartsFromItsShippedDefault()
    {
        const QDir shipped(QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak")));
        QStringList made, missing;
        // Each kind gets its first style here, so the number is 1 throughout and the expected file
        // is the kind's prefix with 1.fr3, for example st_bal1.fr3 for 盘点单.
        for (const PrintKind &kind : PrintKinds()) {
            // Cleared on each pass so that the comparisons below see only what this kind's dialog
            // said.
            messages.clear();
            const DialogRun run = createStyle(kind.caption, kind.caption + QStringLiteral("样式"));
            QVERIFY(run.opened);
            const QString file = path(QStringLiteral("Print/") + kind.prefix + QStringLiteral("1.fr3"));
            if (!shipped.exists(kind.prefix + QStringLiteral(".fr3"))) {
                QCOMPARE(messages, QStringList{QStringLiteral("模板报表文件不存在或丢失！")});
                QVERIFY(!run.closed);
                QVERIFY(!QFileInfo::exists(file));
                missing << kind.caption;
                // Nothing was stored for this kind, so the checks on the last row and its file
                // would look at the kind before it.
                continue;
            }
            QCOMPARE(messages, QStringList());
            QVERIFY(run.closed);
            QCOMPARE(rows().last().PrintFile, kind.prefix + QStringLiteral("1.fr3"));
            // What the dialog copied is the installed default (业务单 and 报价单 are replaced by
            // this test's own), and the loader takes it.
            QCOMPARE(readFile(file), readFile(path(QStringLiteral("Print_bak/%1.fr3").arg(kind.prefix))));
            if (kind.prefix != QLatin1String("ss_service") && kind.prefix != QLatin1String("ss_quote")) {
                QCOMPARE(readFile(file), readFile(shipped.filePath(kind.prefix + QStringLiteral(".fr3"))));
                // Loading proves that the shipped template passes the same loader that checks
                // imports, and its inner name must be the kind's caption.
                QCOMPARE(xh::report::loadTemplateFile(file).name, kind.caption);
            }
            made << kind.caption;
        }
        // Spelled out in the order of the table of kinds, 28 in all, so a kind that is lost, added
        // or moved shows up here.
        QCOMPARE(made, (QStringList{"报价单", "业务单", "设计单", "制作单", "送货单", "安装单", "结算单", "外协单", "采购订单", "采购入库单",
                                    "采购退货单", "入库单", "出库单", "调拨单", "盘点单", "调价单", "收款单", "付款单", "其它收入单", "费用开支单",
                                    "账户转账单", "补充应收单", "补充应付单", "应收应付对冲单", "借款单", "还款单", "产品标签", "应收应付清单"}));
        QCOMPARE(missing, QStringList());
    }

    // The last column tells whether the style's file should end up as the default or keep the
    // user's bytes; an empty message means that nothing may be said.
    void restoringTheDefault_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("restored");
        QTest::newRow("yes") << true << "" << "恢复成功！" << true;
        QTest::newRow("no") << false << "" << "" << false;
        // The copy fails: the style's own file must still be there, unchanged.
        QTest::newRow("copy fails") << true << "unreadable default" << "恢复失败！" << false;
        QTest::newRow("default missing") << true << "no default" << "报表文件不存在或丢失！" << false;
        QTest::newRow("kind outside the table") << true << "unknown kind" << "报表文件不存在或丢失！" << false;
        QTest::newRow("no file named") << true << "no file" << "请选择您要恢复的报表！" << false;
    }
    void restoringTheDefault()
    {
        QFETCH(bool, answer);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(bool, restored);
        const QByteArray mine = "<report format=\"xh-report\"/><!-- my own edits -->";
        // The branch without a file empties this inside its insertRow call, and the later steps
        // that write or compare the file are skipped by that.
        QString file = QStringLiteral("ss_service1.fr3");
        if (setup == QLatin1String("unknown kind"))
            insertRow(QStringLiteral("别的"), QStringLiteral("其它单"), file);
        else if (setup == QLatin1String("no file"))
            insertRow(QStringLiteral("没文件"), QStringLiteral("业务单"), file = QString());
        else
            QVERIFY(createStyle(QStringLiteral("业务单"), QStringLiteral("我的业务单")).closed);
        // Two of the setups write their row straight into the table, so the grid must load again
        // before 恢复 has a style to act on.
        reopenForm();
        if (!file.isEmpty())
            QVERIFY(writeFile(path(QStringLiteral("Print/") + file), mine));
        const QString def = path(QStringLiteral("Print_bak/ss_service.fr3"));
        if (setup == QLatin1String("unreadable default")) {
            QVERIFY(QFile::remove(def));
            // A folder of this name passes a check for existence but cannot be opened as a file,
            // so the failure comes at the copy itself, after the other checks are through. This is
            // the moment at which a careless order of steps would already have lost the style's
            // file.
            QVERIFY(QDir().mkdir(def)); // there, but no file that can be read
        } else if (setup == QLatin1String("no default")) {
            QVERIFY(QFile::remove(def));
        }
        yes = answer;
        form->BtnRestore->click();
        // Holds in every data row, also where no file is named or the default is missing: the
        // question comes first and the checks follow the answer.
        QCOMPARE(questions, QStringList{QStringLiteral("是否确定恢复默认样式？")});
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        if (!file.isEmpty())
            QCOMPARE(readFile(path(QStringLiteral("Print/") + file)), restored ? serviceDefault : mine);
        QCOMPARE(rows().size(), 1); // the row is not touched
    }

    void changingTheTitleOfAStyle()
    {
        QVERIFY(createStyle(QStringLiteral("业务单"), QStringLiteral("甲")).closed);
        // The quotes in the name would break an SQL text put together without doubling them, both
        // when the style is stored and when names are compared.
        QVERIFY(createStyle(QStringLiteral("应收应付清单"), QStringLiteral("O'Brien's")).closed);
        QCOMPARE(messages, QStringList());
        clickRow(1);
        // The name of another style is refused (the quote is doubled in the test).
        DialogRun run = runDialog(form->BtnTitle, [](TForm_PR_PrintConfig_Edit1 *d) { d->EditName->setText(QStringLiteral("甲")); });
        QVERIFY(run.opened);
        QVERIFY(!run.closed);
        QCOMPARE(messages, QStringList{QStringLiteral("样式名称重复！")});
        QCOMPARE(run.kind, QStringLiteral("应收应付清单"));
        // The kind is fixed once a style exists, since its file name and number were derived from
        // it.
        QVERIFY(!run.kindEnabled);
        QCOMPARE(run.name, QStringLiteral("O'Brien's"));
        QCOMPARE(run.title, QStringLiteral("应收应付清单"));
        QCOMPARE(run.file, QStringLiteral("aa_counteract1.fr3"));
        // Its own name is taken as it is; title and default mark change, nothing else.
        messages.clear();
        run = runDialog(form->BtnTitle, [](TForm_PR_PrintConfig_Edit1 *d) {
            d->EditTitle->setText(QStringLiteral("往来清单"));
            d->CheckDefault->setChecked(true);
        });
        QVERIFY(run.closed);
        QCOMPARE(messages, QStringList());
        // Still the second row, so the edit changed it in place and did not make a new one.
        const PrintStyleRow r = rows().at(1);
        QCOMPARE(r.stylename, QStringLiteral("O'Brien's"));
        QCOMPARE(r.MydefineName, QStringLiteral("往来清单"));
        QVERIFY(r.defaultstyle);
        QCOMPARE(r.PrintFile, QStringLiteral("aa_counteract1.fr3"));
        // Number 1 although it is the second row, being the first style of its kind.
        QCOMPARE(r.curno, 1);
        QCOMPARE((QList<int>{r.flag1, r.flag2, r.qty}), (QList<int>{7, 1, 1}));
        QSqlQuery q(ShareDM1->printDb());
        QVERIFY(q.exec(QStringLiteral("select defaultstyle from PrintConfig where RecID=%1").arg(r.RecID)) && q.next());
        // The mark is stored as -1 for true, the same value the rows of an older print.mdb carry;
        // the model turns it into a bool, so only a direct query shows it.
        QCOMPARE(q.value(0).toInt(), -1);
        QCOMPARE(form->DBGridEh6->model()->index(1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    // Opens the dialog by itself and not modally, so the test keeps control between keys and needs
    // no timer. It takes its Query from the form, as it has none of its own yet.
    void enterWalksThroughTheDialog()
    {
        TForm_PR_PrintConfig_Edit1 d;
        d.Query = form->Query();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.BoxKind->count(), 28);
        QCOMPARE(d.BoxKind->itemText(0), QStringLiteral("报价单"));
        QCOMPARE(d.BoxKind->itemText(27), QStringLiteral("应收应付清单"));
        QCOMPARE(d.BoxKind->maxVisibleItems(), 30);
        QCOMPARE(d.EditName->maxLength(), 50);
        QVERIFY(d.EditFile->isReadOnly());
        QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.EditName));
        // This also moves the focus to the kind list, from where the walk with Enter starts.
        chooseKind(&d, QStringLiteral("制作单"));
        // The title follows the kind when it is changed by hand, which is why createStyle never
        // has to type one.
        QCOMPARE(d.EditTitle->text(), QStringLiteral("制作单"));
        QTest::keyClick(d.BoxKind, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.EditName));
        QTest::keyClick(d.EditName, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.EditTitle));
        QTest::keyClick(d.EditTitle, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.EditFile));
        // The file box is read-only but still part of the walk; Enter there must reach 保存(&S)
        // without pressing it.
        QTest::keyClick(d.EditFile, Qt::Key_Return);
        QCOMPARE(d.focusWidget(), static_cast<QWidget *>(d.BtnSave));
        QVERIFY(d.isVisible()); // Enter saves only from the button
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(rows().size(), 0);
    }

    // The table is empty after init, so none of these buttons has a style under the cursor; each
    // must return without a dialog, a message, a question or a file request.
    void buttonsThatNeedAStyleDoNothingOnAnEmptyTable()
    {
        bool dialogShown = false;
        for (QPushButton *b : {form->BtnDesign, form->BtnTitle, form->BtnExport, form->BtnRestore, form->BtnDelete}) {
            // If a button did open a modal dialog, its event loop would hold up the click. The
            // handler notes the dialog and closes it, so the case fails instead of hanging.
            QTimer::singleShot(0, this, [&] {
                if (QWidget *w = QApplication::activeModalWidget(); w && w != form.get()) {
                    dialogShown = true;
                    w->close();
                }
            });
            b->click();
            // When the click opens nothing, no event loop has run and the handler is still
            // waiting. It is let run here, before the next button queues its own.
            QApplication::processEvents();
        }
        QVERIFY(!dialogShown);
        QCOMPARE(messages, QStringList());
        QCOMPARE(questions, QStringList());
        QCOMPARE(fileRequests.size(), 0);
    }

    void designingChecksTheFileThenOpensTheDesigner()
    {
        // These two rows tell the refusals apart: the first names no file at all, the second names
        // one that is not in Print.
        insertRow(QStringLiteral("没文件"), QStringLiteral("业务单"), QString());
        insertRow(QStringLiteral("文件丢了"), QStringLiteral("业务单"), QStringLiteral("ss_service9.fr3"));
        QVERIFY(createStyle(QStringLiteral("应收应付清单"), QStringLiteral("往来清单")).closed);
        reopenForm();
        clickRow(0);
        form->BtnDesign->click();
        clickRow(1);
        form->BtnDesign->click();
        QCOMPARE(messages, (QStringList{QStringLiteral("请选择您要编辑的报表！"), QStringLiteral("报表文件不存在或丢失！")}));

        // The designer opens on the style's file with the kind's data set from the server.
        messages.clear();
        QStringList fields;
        QString file;
        // The designer blocks the click in the same way as the style dialog, so the work inside it
        // is queued beforehand. It is looked for among the visible top-level windows by type.
        QTimer::singleShot(0, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<xh::report::ReportDesigner *>(w); d && d->isVisible()) {
                    // Guards first() against an empty list; fields then stays empty and the
                    // comparison after the click reports it.
                    if (!d->designData().dataSets.isEmpty())
                        fields = d->designData().dataSets.first().fields;
                    file = d->fileName();
                    // A memo added and saved lands in the style's file.
                    d->addFieldMemo(QStringLiteral("frxDBDataset1"), QStringLiteral("地址"), 2, {0, 0});
                    QVERIFY(d->save());
                    // Closes the designer and lets the click return. The template was saved
                    // before, so the new memo is already in the file.
                    d->reject();
                }
        });
        clickRow(2);
        form->BtnDesign->click();
        QCOMPARE(messages, QStringList());
        // The field names come from the server's data set, not from the template, and 地址 must be
        // among them for the memo added above.
        QCOMPARE(fields, (QStringList{"编号", "名称", "联系人", "电话", "地址", "应收款", "应付款", "往来余款"}));
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("aa_counteract1.fr3"));
        const xh::report::ReportTemplate t = xh::report::loadTemplateFile(path(QStringLiteral("Print/aa_counteract1.fr3")));
        // Read back from disk, not from the designer. get_if gives null when the object is missing
        // or of another type, so the next check covers both.
        const auto *memo = std::get_if<xh::report::MemoObject>(t.findObject(QStringLiteral("Memo1")));
        QVERIFY(memo);
        QCOMPARE(memo->text, QStringLiteral("[frxDBDataset1.\"地址\"]"));
    }

    // Goes the whole way from rows on the server to text in a PDF, with a style made from the
    // shipped template of 应收应付清单, which init leaves as installed.
    void theOpenItemsListPrintsThroughTheShippedDefault()
    {
        auto &db = client->server->db();
        // T001 and T002 have open amounts and are in use; T003 has an amount too but its useflag
        // is 1, so only the condition keeps it off the list.
        db.exec(QStringLiteral("insert into aa_company (tablecode, name, linkman, phone, customer, useflag, ar, ap, balance) values "
                               "('T001', '星光灯箱', '王五', '13800000001', 1, 0, 1200.5, 0, 300), "
                               "('T002', '大众喷绘', '赵六', '13800000002', 1, 0, 0, 80.25, 0), "
                               "('T003', '停用客户', '钱七', '13800000003', 1, 1, 99, 0, 0)"));
        QVERIFY(createStyle(QStringLiteral("应收应付清单"), QStringLiteral("往来清单")).closed);
        const int rec = rows().last().RecID;
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("list.pdf"));
        // Sends the output to a file that can be read back; cleanup clears the path again.
        frxReport1().setPrintToFile(pdf);
        // The condition uses the alias a of the server's own query, and rec picks the style to
        // print with.
        PrintBill(false, 0, QStringLiteral("a.tablecode like 'T%' and a.useflag=0 and (a.ar<>0 or a.ap<>0 or a.balance<>0)"), rec);
        QCOMPARE(messages, QStringList());
        QCOMPARE(xh::test::pdfPageCount(pdf), 1);
        const QString text = xh::test::pdfPageText(pdf, 1);
        // Brings the expected words into the compatibility form in which they are looked for in
        // the PDF's text. Full-width brackets become plain ones, so 合计（2家） is searched as 合计(2家).
        const auto compat = [](const QString &s) { return s.normalized(QString::NormalizationForm_KC); };
        QVERIFY2(text.contains(compat(QStringLiteral("翔衡广告应收应付清单"))), qPrintable(text));
        QVERIFY(text.contains(compat(QStringLiteral("星光灯箱"))));
        QVERIFY(text.contains(compat(QStringLiteral("大众喷绘"))));
        QVERIFY(!text.contains(compat(QStringLiteral("停用客户"))));
        // The stored 1200.5 must come out with a thousands separator and two decimals.
        QVERIFY(text.contains(QStringLiteral("1,200.50")));
        QVERIFY(text.contains(QStringLiteral("80.25")));
        QVERIFY2(text.contains(compat(QStringLiteral("合计（2家）"))), qPrintable(text));

        // The condition is read-only on the server: a write smuggled into it is refused.
        QVERIFY_THROWS_EXCEPTION(xh::transport::CallError,
                                 PrintBill(false, 0, QStringLiteral("1=1); delete from aa_company where (1=1"), rec));
        // All three rows are still there, T003 included, so nothing of the second statement was
        // carried out.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from aa_company where tablecode like 'T%'")).toInt(), 3);
    }

    // Every kind that ships a default template has a style on a fresh install, its kind's
    // default, starting from that template: 打印 offers it before anyone opens 打印配置.
    void aNewFolderHasAStyleOfEveryKindThatShipsATemplate()
    {
        QTemporaryDir fresh;
        QCOMPARE(xh::localdb::prepareApplicationFolder(fresh.path()), QString());
        QCOMPARE(InstallDefaultPrintTemplates(fresh.path()), QString());
        // Turns the client to the new folder, since rows() reads whichever print.mdb it has open;
        // the last line of the case turns it back to appDir.
        client->dm->setLocalFolder(fresh.path());
        const QList<PrintStyleRow> styles = rows();
        const QDir shipped(QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak")));
        const QStringList templates = shipped.entryList({QStringLiteral("*.fr3")}, QDir::Files);
        // A floor on the count, so that a wrong source path giving an empty list cannot let the
        // loop below pass without checking anything.
        QVERIFY(templates.size() >= 18);
        QCOMPARE(styles.size(), templates.size());
        for (const QString &file : templates) {
            // Points into the table that PrintKinds() returns, so that table has to outlive the
            // search loop. A template whose name fits no kind leaves it null and fails the check.
            const PrintKind *kind = nullptr;
            for (const PrintKind &k : PrintKinds())
                if (k.prefix + QStringLiteral(".fr3") == file)
                    kind = &k;
            QVERIFY2(kind, qPrintable(file));
            int found = 0;
            for (const PrintStyleRow &r : styles) {
                // The pair of flags identifies the kind; the caption is left for the comparisons
                // below, so a row with a wrong name is reported instead of skipped.
                if (r.flag1 != kind->flag1 || r.flag2 != kind->flag2)
                    continue;
                ++found;
                QVERIFY2(r.defaultstyle, qPrintable(kind->caption));
                QCOMPARE(r.stylename, kind->caption);
                QCOMPARE(r.DefaultName, kind->caption);
                QCOMPARE(r.qty, kind->qty);
                QCOMPARE(r.PrintFile, kind->prefix + QStringLiteral("1.fr3"));
                const QString styleFile = QDir(fresh.path()).filePath(QStringLiteral("Print/") + r.PrintFile);
                QCOMPARE(readFile(styleFile), readFile(shipped.filePath(file)));
                QCOMPARE(xh::report::loadTemplateFile(styleFile).name, kind->caption);
            }
            // Exactly one: none would mean a template without a style, more would mean a style
            // added twice.
            QVERIFY2(found == 1, qPrintable(kind->caption));
        }
        // The first three keep the places they always had.
        QCOMPARE((QStringList{styles[0].stylename, styles[1].stylename, styles[2].stylename}),
                 (QStringList{QStringLiteral("业务单"), QStringLiteral("报价单"), QStringLiteral("产品标签")}));
        const QString file = QDir(fresh.path()).filePath(QStringLiteral("Print/") + styles[2].PrintFile);
        // The user's own edits of the file stay; a style he deleted does not come back.
        QVERIFY(writeFile(file, "<report format=\"xh-report\"/>"));
        // Removes every style but leaves the files, then both install steps run again as on a
        // later start. They may bring back neither the rows nor the shipped content of the edited
        // file.
        QVERIFY(QSqlQuery(ShareDM1->printDb()).exec(QStringLiteral("delete from PrintConfig")));
        QCOMPARE(xh::localdb::prepareApplicationFolder(fresh.path()), QString());
        QCOMPARE(InstallDefaultPrintTemplates(fresh.path()), QString());
        QCOMPARE(readFile(file), QByteArray("<report format=\"xh-report\"/>"));
        QCOMPARE(rows().size(), 0);
        client->dm->setLocalFolder(appDir->path());
    }

    // A folder made before the order and quote styles were shipped (it has the label style and
    // a business-order style of the user's own) gets them once; one deleted afterwards stays
    // deleted, and nothing is added twice.
    void anOlderFolderGetsTheStylesShippedSince()
    {
        QTemporaryDir old;
        // A connection of its own name keeps this database apart from the one the client has open.
        const QString connection = QStringLiteral("tst_old_print");
        // Puts each row into one text of name, default mark and file, such as
        // 报价单|-1|ss_quote1.fr3, in the order of RecID. A failed query returns its error text,
        // which then shows up in the comparison.
        auto styles = [&] {
            QStringList out;
            QSqlQuery q(QSqlDatabase::database(connection));
            if (!q.exec(QStringLiteral("select stylename||'|'||defaultstyle||'|'||PrintFile from PrintConfig order by RecID")))
                return QStringList{q.lastError().text()};
            while (q.next())
                out << q.value(0).toString();
            return out;
        };
        {
            // The inner block ends the life of db and q before the connection is used elsewhere;
            // removeDatabase at the end wants no such objects left.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QDir(old.path()).filePath(QStringLiteral("print.mdb")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral(
                "create table PrintConfig (RecID integer primary key autoincrement, stylename text, defaultstyle integer not null default 0, "
                "DefaultName text, MydefineName text, PrintFile text, curno integer not null default 0, flag1 integer not null default 0, "
                "flag2 integer not null default 0, qty integer not null default 1)")));
            // The user's own business style has number 2, so ss_service1.fr3 is free for the
            // shipped one that is added later.
            QVERIFY(q.exec(QStringLiteral("insert into PrintConfig (stylename, defaultstyle, DefaultName, MydefineName, PrintFile, curno, flag1, flag2, qty) "
                                          "values ('产品标签', -1, '产品标签', '', 'aa_goodsbarcode1.fr3', 1, 7, 0, 1), "
                                          "('我的业务单', -1, '业务单', '', 'ss_service2.fr3', 2, 5, 0, 2)")));
        }
        QCOMPARE(xh::localdb::prepareApplicationFolder(old.path()), QString());
        // The user's business-order style stays the kind's default; the quote has none, so its
        // shipped style is.
        // Every other kind shipped since has no style of the user's: each gets its shipped one as
        // its default.
        const QStringList since{"设计单|-1|ss_design1.fr3",       "制作单|-1|ss_work1.fr3",        "送货单|-1|ss_express1.fr3",
                                "安装单|-1|ss_install1.fr3",      "结算单|-1|ss_charge1.fr3",      "外协单|-1|ot_out1.fr3",
                                "采购订单|-1|pp_order1.fr3",      "采购入库单|-1|pp_purchasein1.fr3", "采购退货单|-1|pp_purchaseout1.fr3",
                                "入库单|-1|st_otherin1.fr3",      "出库单|-1|st_otherout1.fr3",    "调拨单|-1|st_allot1.fr3",
                                "盘点单|-1|st_bal1.fr3",          "调价单|-1|st_adjust1.fr3",      "应收应付清单|-1|aa_counteract1.fr3",
                                "收款单|-1|ac_chargein1.fr3",     "付款单|-1|ac_chargeout1.fr3",
                                "补充应收单|-1|ac_othercounteractin1.fr3", "补充应付单|-1|ac_othercounteractout1.fr3",
                                "借款单|-1|ac_loan1.fr3",         "还款单|-1|ac_repayment1.fr3",
                                "其它收入单|-1|ac_cashin1.fr3",   "费用开支单|-1|ac_cashout1.fr3", "账户转账单|-1|ac_bankmove1.fr3",
                                "应收应付对冲单|-1|ac_income1.fr3"};
        // The two old rows come first and unchanged, then the added ones. The shipped 业务单 has mark
        // 0 because the user's style is already the default of that kind; 报价单 has no rival and
        // gets -1.
        QCOMPARE(styles(), (QStringList{"产品标签|-1|aa_goodsbarcode1.fr3", "我的业务单|-1|ss_service2.fr3", "业务单|0|ss_service1.fr3",
                                        "报价单|-1|ss_quote1.fr3"}
                            + since));
        QCOMPARE(InstallDefaultPrintTemplates(old.path()), QString());
        QVERIFY(QFileInfo::exists(QDir(old.path()).filePath(QStringLiteral("Print/ss_quote1.fr3"))));
        // Deletes the row alone, as if the user had dropped the shipped quote style; the next
        // preparation must not take its absence as a reason to add it again.
        QVERIFY(QSqlQuery(QSqlDatabase::database(connection)).exec(QStringLiteral("delete from PrintConfig where PrintFile='ss_quote1.fr3'")));
        QCOMPARE(xh::localdb::prepareApplicationFolder(old.path()), QString());
        QCOMPARE(styles(), (QStringList{"产品标签|-1|aa_goodsbarcode1.fr3", "我的业务单|-1|ss_service2.fr3", "业务单|0|ss_service1.fr3"} + since));
        // Closed and then removed by name, so the file is released before the temporary folder is
        // deleted and the name can be used again.
        QSqlDatabase::database(connection).close();
        QSqlDatabase::removeDatabase(connection);
    }

    // A template of a shipped name is brought back to the shipped bytes on each install, so users'
    // changes belong in Print and not in Print_bak.
    void shippedDefaultsAreInstalledAndKeptCurrent()
    {
        const QString shipped = QDir(xh::test::sourceDir()).filePath(QStringLiteral("resources/Print_bak/aa_counteract.fr3"));
        const QString installed = path(QStringLiteral("Print_bak/aa_counteract.fr3"));
        QCOMPARE(readFile(installed), readFile(shipped));
        // The next install has to write over this copy, which a read-only file would prevent.
        QVERIFY(QFileInfo(installed).isWritable());
        QVERIFY(writeFile(installed, "damaged"));
        QVERIFY(writeFile(path(QStringLiteral("Print_bak/my_own.fr3")), serviceDefault));
        QCOMPARE(InstallDefaultPrintTemplates(appDir->path()), QString());
        QCOMPARE(readFile(installed), readFile(shipped));
        // A template put there by others, of no shipped name, stays.
        QCOMPARE(readFile(path(QStringLiteral("Print_bak/my_own.fr3"))), serviceDefault);
        // The path is built from the kind's prefix in the folder the client has open. A kind
        // outside the table gives an empty string, the case in which restoring reports a missing
        // file.
        QCOMPARE(DefaultTemplatePath(QStringLiteral("还款单")), path(QStringLiteral("Print_bak/ac_repayment.fr3")));
        QCOMPARE(DefaultTemplatePath(QStringLiteral("其它单")), QString());
    }
};

// Supplies main with the QApplication the widgets need and runs the private slots in the order
// they are declared. The moc include below is needed because the class with Q_OBJECT is declared
// in a cpp file.
QTEST_MAIN(TstPrintConfig)
#include "tst_printconfig.moc"
