// 共享文档 and its editor against a real server: the rules of the calls unit as tables (who may
// download, the name a download is saved under, the search and the SET of a change); an upload
// shared with one colleague chosen in the staff picker, kept by his id; a file over the limit
// told when it is chosen and never sent; the download writing the file; a colleague left out
// refused the download, and a document not his refused its change and delete; the uploader's
// replace of the file and his delete.
#include "modal.h"
#include "signedclient.h"

#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/lists/ListRowsModel.h"
#include "client/office/documents/Oa_sharedoc.h"
#include "client/office/documents/Oa_sharedoc_edit1.h"
#include "client/office/documents/SharedDocCalls.h"
#include "client/pickers/StaffPickers.h"
#include "common/packedfile.h"
#include "core/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::whenModalOpens;

namespace {

// The commas at both ends let one code be looked up as ",code,". The same text gives operatorWith
// its server rows and signInAs the client's rights, so the two sides agree on what an operator may
// do.
const QString AllRights = QStringLiteral(",1700503,1700504,1700505,1700506,1700507,");

} // namespace

// The tests share one server and one database, and Qt Test runs the slots in the order they are
// declared. The upload test leaves the document that the download test reads, replaces and finally
// deletes, so those two must keep their order.
class TstSharedDocs : public QObject {
    Q_OBJECT

    xh::test::SignedClient signedIn;
    // Two folders: this one is the client's local folder, while the next holds the files offered
    // for upload and the target of the download.
    QTemporaryDir appDir;
    QTemporaryDir files;
    // Texts of the dialogs raised since the last clear. The tests compare the whole list, so an
    // extra message fails them as surely as a missing one.
    QStringList told;
    // Created in initTestCase, after the first sign-in. It writes into told, so it is declared
    // after it and destroyed before it.
    std::unique_ptr<ScopedDialogAnswerer> answers;
    int owner = 0, reader = 0, outsider = 0;

    xh::server::Database &db() { return signedIn.server->db(); }
    int number(const QString &sql) { return db().scalar(sql).toInt(); }
    QString text(const QString &sql) { return db().scalar(sql).toString(); }
    // Creates an operator with an authority group of his own that holds all the codes of
    // AllRights. As the three operators have equal rights, a refusal in these tests comes from the
    // share list or from who uploaded, not from a missing right.
    int operatorWith(const QString &name)
    {
        static int groups = 70;
        // Raised before use, so the first group is 71 and each further operator gets the next
        // number.
        const int group = ++groups;
        db().exec(QStringLiteral("insert into xt_authority (authorityid, name) values (?1, ?2)"), {group, name});
        // The text splits into seven pieces, of which the first and last are empty because of the
        // outer commas. Skipping them leaves five rows, one for each code.
        for (const QString &code : AllRights.split(QLatin1Char(','), Qt::SkipEmptyParts))
            db().exec(QStringLiteral("insert into xt_authoritydetail (authorityid, tablecode) values (?1, ?2)"), {group, code});
        const int staff = signedIn.server->addOperator(name, QStringLiteral("pw"));
        db().exec(QStringLiteral("insert into aa_staffauthority (staffid, authorityid) values (?1, ?2)"), {staff, group});
        return staff;
    }
    // Switches the one shared client to another operator. The role is a plain clerk's, because an
    // administrator may download whatever the share list says and the refusals could not be
    // tested.
    void signInAs(int staff, const QString &name)
    {
        QVERIFY(signedIn.signInAs(staff, name, QStringLiteral("pw")));
        signIn().CurrentOperatorRoles = QStringLiteral("文员");
        signIn().CurrentOperatorRights = AllRights;
    }
    // Writes the content under the given name in the files folder, replacing a file of that name.
    // The file is closed as the function returns, so the caller finds the bytes on disk.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        return path;
    }
    // Finds a document by its shown name, which is the field username here; the field filename
    // holds the name of the stored file. Gives the first match, or -1, which the delete test uses
    // as proof that the row is gone.
    static int rowOf(const TForm_OA_Sharedoc &list, const QString &shownName)
    {
        for (int r = 0; r < list.listRowCount(); ++r)
            if (list.fieldText(r, QStringLiteral("username")) == shownName)
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        xh::test::prepareAppFolder(appDir);
        signedIn.dm->setLocalFolder(appDir.path());
        signIn().AppDir = appDir.path();
        QVERIFY(signedIn.signInAs());
        // Records the text and answers yes, so a question such as the one before a delete goes
        // through and can still be checked afterwards.
        answers = std::make_unique<ScopedDialogAnswerer>([this](const DialogRequest &r) {
            told << r.text;
            return true;
        });
        // The names overlap on purpose of the test data: the reader's name contains both the
        // owner's and the outsider's. Matching sharers by a part of a name would let the outsider
        // in; matching by id does not.
        owner = operatorWith(QStringLiteral("王"));
        reader = operatorWith(QStringLiteral("王小五"));
        outsider = operatorWith(QStringLiteral("小五"));
    }
    // Qt Test calls this before each test function and each data row. A test that goes through
    // several operators has to clear the list itself in between.
    void init() { told.clear(); }

    void whoMayDownload_data()
    {
        // The values in the rows must have exactly the column's type, hence the explicit qint64
        // around the ids: a plain int is refused by Qt Test.
        QTest::addColumn<qint64>("uploader");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<qint64>("me");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("may");
        // An empty share list means the document is open to everybody.
        QTest::newRow("everybody") << qint64(3) << QString() << qint64(9) << false << true;
        QTest::newRow("listed") << qint64(3) << ",5,9," << qint64(9) << false << true;
        // The digit 9 occurs in both 19 and 91, but ",9," occurs nowhere in ",19,91,", so operator
        // 9 is refused.
        QTest::newRow("not listed, id a part of a listed one") << qint64(3) << ",19,91," << qint64(9) << false << false;
        QTest::newRow("the uploader left out of his list") << qint64(9) << ",5," << qint64(9) << false << true;
        // Operator 9 is neither the uploader nor in the list ",5,"; the administrator flag alone
        // decides.
        QTest::newRow("an administrator") << qint64(3) << ",5," << qint64(9) << true << true;
    }
    void whoMayDownload()
    {
        QFETCH(qint64, uploader);
        QFETCH(QString, shares);
        QFETCH(qint64, me);
        QFETCH(bool, admin);
        QFETCH(bool, may);
        QCOMPARE(SharedDocMayDownload(uploader, shares, me, admin), may);
    }

    void theDownloadNameIsABaseName_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "报价单.xlsx" << ".xlsx" << "报价单.xlsx";
        // A backslash counts as a separator too, so the last part is taken whatever system the
        // client runs on.
        QTest::newRow("a windows path") << "..\\..\\Windows\\system.ini" << "" << "system.ini";
        QTest::newRow("a unix path") << "../../etc/passwd" << "" << "passwd";
        // The colon, asterisk and question mark are dropped. What is left already ends in .txt, so
        // no second extension is added.
        QTest::newRow("odd characters") << "a:b*?.txt" << ".txt" << "ab.txt";
        QTest::newRow("hidden") << "..profile" << "" << "profile";
        // Nothing follows the last separator, so the fixed fallback name is used.
        QTest::newRow("nothing left") << "../" << "" << "共享文档";
        // A shown name without the file's extension gets it, so that the file opens.
        QTest::newRow("renamed without its extension") << "二季度计划" << ".docx" << "二季度计划.docx";
        // The extension is compared without regard to case; otherwise the result would be
        // 报价单.XLSX.xlsx.
        QTest::newRow("the extension in other capitals") << "报价单.XLSX" << ".xlsx" << "报价单.XLSX";
        QTest::newRow("nothing left, a type") << "../" << ".pdf" << "共享文档.pdf";
        // The type is text kept with the document as well. One containing separators is ignored,
        // since appending it would bring a path back into the cleaned name.
        QTest::newRow("a type that is no extension") << "计划" << "./../x" << "计划";
    }
    void theDownloadNameIsABaseName()
    {
        QFETCH(QString, shown);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QCOMPARE(SharedDocDownloadName(shown, type), name);
    }

    void theSearchAndTheChangeSet()
    {
        // The apostrophe is doubled to stay inside the SQL literal, and the six alternatives stand
        // in parentheses so that a condition joined with "and" applies to all of them.
        QCOMPARE(SharedDocSearchCondition(QStringLiteral("王's")),
                 QStringLiteral(" (filename like '%王''s%' or shareuser like '%王''s%' or username like '%王''s%' or remark like '%王''s%' or "
                                "by_op like '%王''s%' or by_opcode like '%王''s%')"));
        // Old and new values stand in pairs and only the remark differs, from empty to "it's", so
        // it alone enters the SET. The names in shareUser have no old value beside them: they are
        // left out while the ids are unchanged.
        SharedDocChange c{{"p", "p", "n", "n", "{A}.zipx", "{A}.zipx", ".txt", ".txt", "1K", "1K", "", "it's"}, ",3,", ",3,", "王"};
        QCOMPARE(SharedDocChangeSet(c), QStringLiteral("remark='it''s'"));
        // Now the ids differ from the old ",3,", and the names are written together with them.
        c.shareIds = QStringLiteral(",3,5,");
        c.shareUser = QStringLiteral("王、李");
        QCOMPARE(SharedDocChangeSet(c), QStringLiteral("remark='it''s',shareuser='王、李',shareids=',3,5,'"));
        // The new remark is empty again like the old one, so it drops out of the SET while the
        // share change remains.
        c.doc.remark.clear();
        QCOMPARE(SharedDocChangeSet(c), QStringLiteral("shareuser='王、李',shareids=',3,5,'"));
        QVERIFY(c.any());
        // The repeated 3 is dropped, and the outer commas let each id be found whole as ",5,". No
        // ids give an empty text, which whoMayDownload treats as shared with everybody.
        QCOMPARE(ShareIdsText({3, 5, 3}), QStringLiteral(",3,5,"));
        QCOMPARE(ShareIdsText({}), QString());
    }

    // 新增: the file chosen, one colleague ticked in the picker; the server keeps his id and
    // writes his name, the list shows the new row, the stored file is the packed file.
    void anUploadIsSharedByStaffId()
    {
        signInAs(owner, QStringLiteral("王"));
        TForm_OA_Sharedoc list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QString path = writeFile(QStringLiteral("计划.txt"), "the plan");
        ScopedFileAnswerer chosen([path](const FileRequest &) { return QStringList{path}; });
        bool opened = false;
        // The handler has to be in place before SpBtAdd is clicked, because the modal editor runs
        // inside that click. The picker within it is prepared the same way before SpeedButton2.
        // The flags opened and picked prove that the handlers really ran.
        whenModalOpens<TForm_OA_Sharedoc_Edit1>(
            [this](TForm_OA_Sharedoc_Edit1 *e) {
                e->SpeedButton1->click();
                bool picked = false;
                whenModalOpens<TForm_AA_Staff_Select2>(
                    [this](TForm_AA_Staff_Select2 *p) {
                        // The colleague is ticked by his key, the staff id, and not by the name
                        // shown.
                        for (int r = 0; r < p->listRowCount(); ++r)
                            if (p->keyAt(r) == reader)
                                p->setTicked(r, true);
                        p->ToolButton1->click();
                    },
                    &picked);
                e->SpeedButton2->click();
                QVERIFY(picked);
                QCOMPARE(e->Edit2->text(), QStringLiteral("王小五"));
                e->Edit4->setText(QStringLiteral("第一版"));
                e->BitBtn1->click();
            },
            &opened);
        list.SpBtAdd->click();
        QVERIFY(opened);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('|'))));
        // The query has no condition: it expects the table to hold nothing but this upload.
        QCOMPARE(text("select shareids || '|' || shareuser || '|' || username || '|' || remark || '|' || filesize from oa_sharedoc"),
                 QStringLiteral(",%1,|王小五|计划.txt|第一版|1K").arg(reader)); // 8 bytes: no empty "0K"
        const int row = rowOf(list, QStringLiteral("计划.txt"));
        QVERIFY(row >= 0);
        QCOMPARE(list.selectedRow(), row);
        QFile stored(QDir(signedIn.server->dataDir()).filePath(QStringLiteral("files/1/") + list.fieldText(row, QStringLiteral("filename"))));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(xh::UnpackFileStream(stored.readAll()), QByteArray("the plan"));
    }

    // A file over the limit is told when it is chosen; nothing is taken, nothing sent.
    void aFileOverTheLimitIsToldBeforeUpload()
    {
        signInAs(owner, QStringLiteral("王"));
        const QString path = QDir(files.path()).filePath(QStringLiteral("大.bin"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Sets the length to one byte over the limit without writing any content. The block
            // closes the file before the editor measures it.
            QVERIFY(f.resize(xh::kSharedDocumentMaxSize + 1));
        }
        ScopedFileAnswerer chosen([path](const FileRequest &) { return QStringList{path}; });
        // Compared with the count afterwards instead of with a fixed number, as the upload test
        // has already left a document.
        const int docs = number(QStringLiteral("select count(*) from oa_sharedoc"));
        TForm_OA_Sharedoc_Edit1 editor;
        editor.show();
        editor.SpeedButton1->click();
        QCOMPARE(told, QStringList{SharedDocTooLargeText()});
        QVERIFY(editor.Edit3->text().isEmpty());
        // Typed by hand, it is measured at 保存 and refused the same way.
        editor.Edit3->setText(path);
        editor.BitBtn1->click();
        // One message from choosing the file and one from saving, with no other in between.
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.last(), SharedDocTooLargeText());
        QCOMPARE(number(QStringLiteral("select count(*) from oa_sharedoc")), docs);
        // The editor stays open after the refusal, so another file can be chosen.
        QVERIFY(editor.isVisible());
    }

    // 下载 writes the document's file where the operator chose; a colleague left out of the
    // list is refused before anything is asked of the server; another's document is not his
    // to change or delete; its uploader deletes it.
    void downloadAndTheUploadersRules()
    {
        // Needs the document left by anUploadIsSharedByStaffId; without it the test stops here.
        QVERIFY(number(QStringLiteral("select count(*) from oa_sharedoc where username='计划.txt'")) == 1);
        const QString target = QDir(files.path()).filePath(QStringLiteral("下载.txt"));
        {
            signInAs(reader, QStringLiteral("王小五"));
            TForm_OA_Sharedoc list;
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            const int row = rowOf(list, QStringLiteral("计划.txt"));
            QVERIFY(row >= 0);
            list.selectRow(row);
            // Gives the target only for a save request that proposes the right name. Any other
            // request gets an empty list, as if cancelled, and the target could then not be opened
            // below.
            ScopedFileAnswerer chosen([target](const FileRequest &r) {
                return r.mode == FileRequest::Mode::Save && r.proposed == QStringLiteral("计划.txt") ? QStringList{target} : QStringList();
            });
            list.SpeedButton1->click();
            QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('|'))));
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("the plan"));
            // Its shown name changed to one without the extension: the download still proposes
            // the file's own extension.
            db().exec(QStringLiteral("update oa_sharedoc set username='本周计划' where username='计划.txt'"));
            // The name was changed directly in the database, so the list must be reloaded before
            // the row can be found under it.
            list.RefreshAction->trigger();
            list.selectRow(rowOf(list, QStringLiteral("本周计划")));
            QStringList proposed;
            {
                // Notes the proposed name and cancels, so no second file is written.
                ScopedFileAnswerer asked([&proposed](const FileRequest &r) {
                    proposed << r.proposed;
                    return QStringList();
                });
                list.SpeedButton1->click();
            }
            QCOMPARE(proposed, QStringList{QStringLiteral("本周计划.txt")});
            // The old name is put back because the later steps look the document up by it.
            db().exec(QStringLiteral("update oa_sharedoc set username='计划.txt' where username='本周计划'"));
            list.RefreshAction->trigger();
            list.selectRow(rowOf(list, QStringLiteral("计划.txt")));
            list.SpBtDelete->click();
            // The refusal is the one text recorded, so the confirming question was not asked.
            // Being on the share list allows the reader to download but not to delete.
            QCOMPARE(told, QStringList{QStringLiteral("该文档不是由您上传，不能删除！")});
        }
        told.clear();
        {
            signInAs(outsider, QStringLiteral("小五"));
            TForm_OA_Sharedoc list;
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            // The outsider's list still shows the document; it is the download and the change that
            // are refused, in that order.
            list.selectRow(rowOf(list, QStringLiteral("计划.txt")));
            bool asked = false;
            ScopedFileAnswerer chosen([&asked](const FileRequest &) {
                asked = true;
                return QStringList();
            });
            list.SpeedButton1->click();
            list.SpBtEdit->click();
            QCOMPARE(told, (QStringList{QStringLiteral("该文档您没有查看权限！"), QStringLiteral("该文档不是由您上传，不能修改！")}));
            QVERIFY(!asked);
        }
        told.clear();
        {
            signInAs(owner, QStringLiteral("王"));
            TForm_OA_Sharedoc list;
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
            list.selectRow(rowOf(list, QStringLiteral("计划.txt")));
            // The stored name before the change, kept to check below that the replacement gets a
            // new one and that the old file is removed.
            const QString first = list.fieldText(list.selectedRow(), QStringLiteral("filename"));
            // 修改: a new file replaces the stored one; the share list stays.
            const QString newer = writeFile(QStringLiteral("计划2.txt"), "the plan, second");
            {
                ScopedFileAnswerer chosen([newer](const FileRequest &) { return QStringList{newer}; });
                bool opened = false;
                whenModalOpens<TForm_OA_Sharedoc_Edit1>(
                    [](TForm_OA_Sharedoc_Edit1 *e) {
                        QCOMPARE(e->Edit2->text(), QStringLiteral("王小五"));
                        // His own path, which only he reads.
                        QVERIFY(QFileInfo(e->Edit3->text()).isAbsolute());
                        QCOMPARE(QFileInfo(e->Edit3->text()).fileName(), QStringLiteral("计划.txt"));
                        e->SpeedButton1->click();
                        // The file chosen is called 计划2.txt; setting the shown name keeps the row
                        // findable as 计划.txt.
                        e->Edit1->setText(QStringLiteral("计划.txt"));
                        e->BitBtn1->click();
                    },
                    &opened);
                list.SpBtEdit->click();
                QVERIFY(opened);
            }
            QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('|'))));
            const int row = rowOf(list, QStringLiteral("计划.txt"));
            QVERIFY(row >= 0);
            const QString stored = list.fieldText(row, QStringLiteral("filename"));
            QVERIFY(stored != first);
            QVERIFY(!QFile::exists(QDir(signedIn.server->dataDir()).filePath(QStringLiteral("files/1/") + first)));
            QFile replaced(QDir(signedIn.server->dataDir()).filePath(QStringLiteral("files/1/") + stored));
            QVERIFY(replaced.open(QIODevice::ReadOnly));
            QCOMPARE(xh::UnpackFileStream(replaced.readAll()), QByteArray("the plan, second"));
            QCOMPARE(text(QStringLiteral("select shareids from oa_sharedoc where filename='%1'").arg(stored)), QStringLiteral(",%1,").arg(reader));
            // The question is answered yes by the recorder. The delete must then take the row from
            // the list, the record from the table and the stored file from the disk.
            list.SpBtDelete->click();
            QCOMPARE(told, QStringList{QStringLiteral("是否确定删除文档资料？")});
            QCOMPARE(rowOf(list, QStringLiteral("计划.txt")), -1);
            QCOMPARE(number(QStringLiteral("select count(*) from oa_sharedoc where username='计划.txt'")), 0);
            QVERIFY(!QFile::exists(QDir(signedIn.server->dataDir()).filePath(QStringLiteral("files/1/") + stored)));
        }
    }
};

// The widgets need the QApplication this macro creates. As the class is declared in a .cpp file,
// its moc output has to be included after it.
QTEST_MAIN(TstSharedDocs)
#include "tst_shareddocs.moc"
