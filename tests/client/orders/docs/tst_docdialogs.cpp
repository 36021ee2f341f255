// 图文信息 and 批量新增图文 offscreen against the real server, over a list configured like the
// 图文 list of the stage windows (v_ss_docdetail of one order, keyed by docdetailid).
// 图文信息: an add stores the record and the packed file and appends the selected row; a
// remark-only change sends no bytes and keeps the file; a change of nothing makes no call; a
// new file replaces the old one; a typed path is a new choice; a missing file and a refusal
// keep the dialog open; a row that cannot be read again is built from what was sent.
// 批量新增图文: the count label, the empty list, a failing third row with the server's text,
// a second run that sends nothing, a file gone from disk, and no closing during a run.
#include "dictionaryfixture.h"
#include "guiinput.h"

#include "client/frames/lists/ListRowsModel.h"
#include "client/frames/ListFrame.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/Ss_docdetail_edit1.h"
#include "client/orders/docs/Ss_docdetail_picbatch1.h"
#include "common/packedfile.h"

#include "core/database.h"
#include "core/schema.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::typeText;

namespace {

// The 图文 list of order 1.
std::unique_ptr<ListFrame> ddOrderDocList(qint64 order = 1)
{
    ListFrameConfig c;
    c.caption = QStringLiteral("图文");
    c.dialog = true;
    c.view = QStringLiteral("v_ss_docdetail");
    c.ownFields = QStringLiteral("docdetailid,filename,serviceid,opid");
    c.keyField = QStringLiteral("docdetailid");
    c.orderBy = QStringLiteral("docdetailid asc");
    c.paged = false;
    c.checkable = false;
    c.busyHint = false;
    c.showCondition = QStringLiteral("serviceid=") + QString::number(order);
    c.fixedColumns = {{0, QStringLiteral("图文名称"), QStringLiteral("图文名称"), 140, QStringLiteral("username"), 0},
                      {1, QStringLiteral("图文大小"), QStringLiteral("图文大小"), 60, QStringLiteral("filesize"), 0},
                      {2, QStringLiteral("图文类型"), QStringLiteral("图文类型"), 60, QStringLiteral("filetype"), 0},
                      {3, QStringLiteral("备注"), QStringLiteral("备注"), 120, QStringLiteral("remark"), 0},
                      {4, QStringLiteral("上传人"), QStringLiteral("上传人"), 80, QStringLiteral("by_op"), 0}};
    auto list = std::make_unique<ListFrame>(c);
    list->show();
    return list;
}

bool ddStoredForm(const QString &name)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}\\.zipx")));
    return form.match(name).hasMatch();
}

// The AA_Doc calls made while it lives: header texts, and the byte count of the file.
struct DocCalls {
    struct Call {
        QStringList header;
        int bytes = 0;
        int second = 0;
    };
    explicit DocCalls(xh::transport::ServerConnection &c) : conn(c)
    {
        conn.setCallObserver([this](const QString &method, const QJsonArray &params) {
            if (method != QLatin1String("AA_Doc"))
                return;
            Call call;
            for (const QJsonValue &v : params.at(0).toArray())
                call.header << v.toString();
            call.bytes = int(params.at(1).toArray().size());
            call.second = int(params.at(2).toArray().size());
            calls << call;
        });
    }
    ~DocCalls() { conn.setCallObserver({}); }
    xh::transport::ServerConnection &conn;
    QList<Call> calls;
};

// Answers the file dialog with the given paths while it lives.
struct ChosenFiles {
    explicit ChosenFiles(QStringList paths) : files(std::move(paths)), answers([this](const FileRequest &) { return files; }) {}
    QStringList files;
    ScopedFileAnswerer answers;
};

struct DdRestoreSchema {
    xh::server::Database &db;
    ~DdRestoreSchema() { xh::server::applySchema(db, xh::server::accountSetSchemaFiles()); }
};

} // namespace

class TstDocDialogs : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;
    std::unique_ptr<QTemporaryDir> files;

    QString makeFile(const QString &name, int size, char fill = 'x')
    {
        const QString path = QDir(files->path()).filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(size, fill)) != size)
            qFatal("cannot write a test file");
        return path;
    }
    QString storedFile(const QString &name) const { return QDir(f->srv.dataDir()).filePath(QStringLiteral("files/1/") + name); }
    QByteArray storedContent(const QString &name) const
    {
        QFile in(storedFile(name));
        return in.open(QIODevice::ReadOnly) ? xh::UnpackFileStream(in.readAll()) : QByteArray();
    }
    QVariant rec(const QString &column, qint64 id)
    {
        return f->scalar(QStringLiteral("select %1 from ss_docdetail where docdetailid=?1").arg(column), {id});
    }
    // Adds a file to order 1 through the dialog; gives the new record's id.
    qint64 addThroughDialog(ListFrame &list, const QString &path, const QString &remark = QString())
    {
        ChosenFiles chosen({path});
        TForm_SS_Docdetail_Edit1 d;
        d.ServiceId = 1;
        d.DocMode = 0;
        d.DocList = &list;
        d.DocItem = list.selectedRow();
        d.show();
        d.SpeedButton1->click();
        d.Edit4->setText(remark);
        d.BitBtn1->click();
        if (d.result() != QDialog::Accepted)
            qWarning("the add was not accepted");
        return d.recordId();
    }

private slots:
    void initTestCase() { f = std::make_unique<xh::test::DictionaryFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        files = std::make_unique<QTemporaryDir>();
        f->db().exec(QStringLiteral("delete from ss_docdetail where serviceid<>1 or docdetailid>2"));
    }

    // A file of 1,500 bytes chosen, a remark with a quote: the record, the packed file, and
    // the new row selected in the list with the id the server gave.
    void anAddStoresTheRecordAndAppendsTheRow()
    {
        xh::test::Boxes boxes; // a refusal would show a box, answered here instead of blocking
        auto list = ddOrderDocList();
        QTRY_COMPARE(list->listRowCount(), 2);
        const QString path = makeFile(QStringLiteral("门头'稿.png"), 1500, 'm');
        DocCalls calls(f->dm.ShareConn());
        ChosenFiles chosen({path});
        TForm_SS_Docdetail_Edit1 d;
        d.ServiceId = 1;
        d.DocList = list.get();
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("图文信息"));
        d.SpeedButton1->click();
        QCOMPARE(d.Edit3->text(), path);
        QCOMPARE(d.Edit1->text(), QStringLiteral("门头'稿.png"));
        typeText(d.Edit4, QStringLiteral("it's ok"));
        d.BitBtn1->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.shown, QStringList());
        const qint64 id = d.recordId();
        QVERIFY(id > 2);
        QCOMPARE(calls.calls.size(), 1);
        QCOMPARE(calls.calls[0].header.mid(0, 3),
                 (QStringList{"2", "0", "serviceid,opid,opdate,filename,filetype,filesize,filepath,remark,username"}));
        QCOMPARE(calls.calls[0].second, 0);
        QCOMPARE(rec(QStringLiteral("filesize"), id).toString(), QStringLiteral("1K"));
        QCOMPARE(rec(QStringLiteral("filetype"), id).toString(), QStringLiteral(".png"));
        QCOMPARE(rec(QStringLiteral("username"), id).toString(), QStringLiteral("门头'稿.png"));
        QCOMPARE(rec(QStringLiteral("remark"), id).toString(), QStringLiteral("it's ok"));
        QCOMPARE(rec(QStringLiteral("filepath"), id).toString(), path);
        QCOMPARE(rec(QStringLiteral("opid"), id).toInt(), xh::client::signIn().CurrentOperatorId);
        const QString stored = rec(QStringLiteral("filename"), id).toString();
        QVERIFY(ddStoredForm(stored));
        QCOMPARE(storedContent(stored), QByteArray(1500, 'm'));
        QCOMPARE(list->listRowCount(), 3);
        QCOMPARE(list->keyAt(list->selectedRow()), id);
        QCOMPARE(list->fieldText(list->selectedRow(), QStringLiteral("remark")), QStringLiteral("it's ok"));
    }

    // Only the remark changed: op 1, no columns, the remark's SET, equal names, no bytes; the
    // file stays and the row shows the new remark.
    void aRemarkOnlyChangeKeepsTheFile()
    {
        xh::test::Boxes boxes; // a refusal would show a box, answered here instead of blocking
        auto list = ddOrderDocList();
        QTRY_COMPARE(list->listRowCount(), 2);
        const qint64 id = addThroughDialog(*list, makeFile(QStringLiteral("a.txt"), 10), QStringLiteral("初稿"));
        const QString stored = rec(QStringLiteral("filename"), id).toString();
        DocCalls calls(f->dm.ShareConn());
        TForm_SS_Docdetail_Edit1 d;
        d.ServiceId = 1;
        d.DocMode = 1;
        d.DocList = list.get();
        d.DocItem = list->selectedRow();
        d.show();
        QCOMPARE(d.Edit4->text(), QStringLiteral("初稿"));
        d.Edit4->setText(QStringLiteral("终'稿"));
        d.BitBtn1->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.shown, QStringList());
        QCOMPARE(calls.calls.size(), 1);
        QCOMPARE(calls.calls[0].header,
                 (QStringList{"2", "1", "", "remark='终''稿'", stored, stored, QString::number(id), "1",
                              QString::number(xh::client::signIn().CurrentOperatorId)}));
        QCOMPARE(calls.calls[0].bytes, 0);
        QCOMPARE(rec(QStringLiteral("remark"), id).toString(), QStringLiteral("终'稿"));
        QCOMPARE(rec(QStringLiteral("filename"), id).toString(), stored);
        QCOMPARE(storedContent(stored), QByteArray(10, 'x'));
        QCOMPARE(list->fieldText(list->selectedRow(), QStringLiteral("remark")), QStringLiteral("终'稿"));
    }

    void aChangeOfNothingMakesNoCall()
    {
        auto list = ddOrderDocList();
        QTRY_COMPARE(list->listRowCount(), 2);
        list->selectRow(0);
        DocCalls calls(f->dm.ShareConn());
        TForm_SS_Docdetail_Edit1 d;
        d.DocMode = 1;
        d.DocList = list.get();
        d.DocItem = 0;
        d.show();
        QCOMPARE(d.Edit1->text(), QStringLiteral("闽江饮料门头.jpg"));
        d.BitBtn1->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(calls.calls.size(), 0);
    }

    // A new file, chosen or typed: uploaded under a new stored name, the old file removed.
    void aNewFileReplacesTheOldOne_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("chosen") << false;
        QTest::newRow("typed by hand") << true;
    }
    void aNewFileReplacesTheOldOne()
    {
        xh::test::Boxes boxes; // a refusal would show a box, answered here instead of blocking
        QFETCH(bool, typed);
        auto list = ddOrderDocList();
        QTRY_COMPARE(list->listRowCount(), 2);
        const qint64 id = addThroughDialog(*list, makeFile(QStringLiteral("old.txt"), 10));
        const QString oldStored = rec(QStringLiteral("filename"), id).toString();
        const QString next = makeFile(QStringLiteral("new.JPG"), 3000, 'n');
        ChosenFiles chosen({next});
        TForm_SS_Docdetail_Edit1 d;
        d.DocMode = 1;
        d.DocList = list.get();
        d.DocItem = list->selectedRow();
        d.show();
        if (typed) {
            d.Edit3->clear();
            typeText(d.Edit3, next);
        } else {
            d.SpeedButton1->click();
        }
        d.BitBtn1->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.shown, QStringList());
        const QString newStored = rec(QStringLiteral("filename"), id).toString();
        QVERIFY(ddStoredForm(newStored));
        QVERIFY(newStored != oldStored);
        QCOMPARE(rec(QStringLiteral("filetype"), id).toString(), QStringLiteral(".JPG"));
        QCOMPARE(rec(QStringLiteral("filesize"), id).toString(), QStringLiteral("2K"));
        QCOMPARE(rec(QStringLiteral("filepath"), id).toString(), next);
        QCOMPARE(storedContent(newStored), QByteArray(3000, 'n'));
        QVERIFY(!QFile::exists(storedFile(oldStored)));
    }

    // A path typed into an add: the file gets a stored name, type and size at save.
    void aTypedPathIsANewChoice()
    {
        xh::test::Boxes boxes; // a refusal would show a box, answered here instead of blocking
        auto list = ddOrderDocList();
        QTRY_COMPARE(list->listRowCount(), 2);
        const QString path = makeFile(QStringLiteral("typed.pdf"), 2100, 't');
        TForm_SS_Docdetail_Edit1 d;
        d.ServiceId = 1;
        d.DocList = list.get();
        d.show();
        typeText(d.Edit3, path);
        typeText(d.Edit1, QStringLiteral("报价单"));
        d.BitBtn1->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.shown, QStringList());
        const qint64 id = d.recordId();
        QVERIFY(id > 2);
        QVERIFY(ddStoredForm(rec(QStringLiteral("filename"), id).toString()));
        QCOMPARE(rec(QStringLiteral("filetype"), id).toString(), QStringLiteral(".pdf"));
        QCOMPARE(rec(QStringLiteral("filesize"), id).toString(), QStringLiteral("2K"));
        QCOMPARE(rec(QStringLiteral("username"), id).toString(), QStringLiteral("报价单"));
        QCOMPARE(storedContent(rec(QStringLiteral("filename"), id).toString()), QByteArray(2100, 't'));
    }

    // Saves that end with the dialog open and nothing stored.
    void aMissingFileOrAnEmptyPathKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/x.png") << QStringLiteral("图文不存在，请重新选择！");
        QTest::newRow("no file at all") << QString() << QStringLiteral("保存失败！");
    }
    void aMissingFileOrAnEmptyPathKeepsTheDialogOpen()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        auto list = ddOrderDocList();
        QTRY_COMPARE(list->listRowCount(), 2);
        xh::test::Boxes boxes;
        DocCalls calls(f->dm.ShareConn());
        TForm_SS_Docdetail_Edit1 d;
        d.ServiceId = 1;
        d.DocList = list.get();
        d.show();
        d.Edit3->setText(path);
        d.Edit1->setText(QStringLiteral("x"));
        d.BitBtn1->click();
        QVERIFY(d.isVisible());
        QCOMPARE(boxes.shown, QStringList{shown});
        QCOMPARE(calls.calls.size(), 0);
        QCOMPARE(f->count(QStringLiteral("ss_docdetail")), 2);
    }

    // The server refuses (no such order): its text, the dialog open; once the order exists
    // the same dialog adds the record cleanly, as a new record.
    void aRefusedAddCanBeSavedAgain()
    {
        auto list = ddOrderDocList(50);
        QTRY_VERIFY(list->isVisible());
        xh::test::Boxes boxes;
        DocCalls calls(f->dm.ShareConn());
        ChosenFiles chosen({makeFile(QStringLiteral("r.txt"), 5)});
        TForm_SS_Docdetail_Edit1 d;
        d.ServiceId = 50;
        d.DocList = list.get();
        d.show();
        d.SpeedButton1->click();
        d.BitBtn1->click();
        QVERIFY(d.isVisible());
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("业务单据不存在或已被删除！")});
        QCOMPARE(d.recordId(), qint64(0));
        f->db().exec(QStringLiteral("insert into ss_service (serviceid, billcode, billstate) values (50, 'YW50', 0)"));
        d.BitBtn1->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.shown.size(), 1); // the refusal only
        QCOMPARE(calls.calls.size(), 2);
        QCOMPARE(calls.calls[1].header.at(6), QStringLiteral("0"));
        QCOMPARE(f->count(QStringLiteral("ss_docdetail"), QStringLiteral("serviceid=50")), 1);
        QCOMPARE(list->listRowCount(), 1);
        f->db().exec(QStringLiteral("delete from ss_docdetail where serviceid=50"));
        f->db().exec(QStringLiteral("delete from ss_service where serviceid=50"));
    }

    // The view cannot be read after the save: the row is built from what was sent, with the id.
    void aRowThatCannotBeReadAgainIsBuiltFromWhatWasSent()
    {
        xh::test::Boxes boxes; // a refusal would show a box, answered here instead of blocking
        auto list = ddOrderDocList();
        QTRY_COMPARE(list->listRowCount(), 2);
        DdRestoreSchema restore{f->db()};
        ChosenFiles chosen({makeFile(QStringLiteral("v.txt"), 2048)});
        TForm_SS_Docdetail_Edit1 d;
        d.ServiceId = 1;
        d.DocList = list.get();
        d.show();
        d.SpeedButton1->click();
        d.Edit4->setText(QStringLiteral("视图坏了"));
        f->db().exec(QStringLiteral("drop view v_ss_docdetail"));
        d.BitBtn1->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.shown, QStringList());
        const qint64 id = d.recordId();
        QVERIFY(id > 2);
        QCOMPARE(list->listRowCount(), 3);
        const int row = list->selectedRow();
        QCOMPARE(list->keyAt(row), id);
        QCOMPARE(list->fieldText(row, QStringLiteral("username")), QStringLiteral("v.txt"));
        QCOMPARE(list->fieldText(row, QStringLiteral("filesize")), QStringLiteral("2K"));
        QCOMPARE(list->fieldText(row, QStringLiteral("remark")), QStringLiteral("视图坏了"));
        QCOMPARE(list->fieldText(row, QStringLiteral("filename")), rec(QStringLiteral("filename"), id).toString());
    }

    // ---------------------------------------------------------------- 批量新增图文

    void anEmptyBatchAsksForFiles()
    {
        xh::test::Boxes boxes;
        DocCalls calls(f->dm.ShareConn());
        TForm_SS_Docdetail_PicBatch1 d;
        d.ServiceId = 1;
        d.show();
        d.BitBtn4->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("请先选择图文！")});
        QVERIFY(d.BitBtn4->isEnabled());
        QVERIFY(!d.ProgressBar1->isVisible());
        QCOMPARE(calls.calls.size(), 0);
    }

    void theLabelCountsTheRows()
    {
        TForm_SS_Docdetail_PicBatch1 d;
        d.ServiceId = 1;
        d.show();
        QCOMPARE(d.Label2->text(), QStringLiteral("图文数量：0"));
        {
            ChosenFiles chosen({makeFile("1.txt", 1), makeFile("2.txt", 1)});
            d.SpBtAdd->click();
        }
        {
            // The same file again is a row of its own.
            ChosenFiles chosen({makeFile("3.txt", 1), makeFile("4.txt", 1), QDir(files->path()).filePath("1.txt")});
            d.SpBtAdd->click();
        }
        QCOMPARE(d.Label2->text(), QStringLiteral("图文数量：5"));
        QCOMPARE(d.rows().size(), 5);
        QVERIFY(d.rows()[0].storedName != d.rows()[4].storedName);
        const QAbstractItemModel *m = d.ListView1->model();
        QCOMPARE(m->data(m->index(4, 0)).toString(), QStringLiteral("等待上传"));
        QCOMPARE(m->data(m->index(4, 1)).toString(), QStringLiteral("1.txt"));
    }

    // Five files, the server refusing the third: only that row fails, with the server's
    // text as its tooltip; a second run sends nothing.
    void aFailedRowDoesNotStopTheBatch()
    {
        f->db().exec(QStringLiteral("create trigger dd_refuse before insert on ss_docdetail when new.username='c.txt' "
                                    "begin select raise(abort, '磁盘空间不足'); end"));
        struct DropTrigger {
            xh::server::Database &db;
            ~DropTrigger() { db.exec(QStringLiteral("drop trigger if exists dd_refuse")); }
        } dropTrigger{f->db()};
        TForm_SS_Docdetail_PicBatch1 d;
        d.ServiceId = 1;
        d.show();
        ChosenFiles chosen({makeFile("a.txt", 1500), makeFile("b'x.txt", 10), makeFile("c.txt", 10), makeFile("d.txt", 10),
                            makeFile("e.txt", 10)});
        d.SpBtAdd->click();
        DocCalls calls(f->dm.ShareConn());
        d.BitBtn4->click();
        QTRY_VERIFY(!d.isRunning());
        QStringList states;
        for (const auto &r : d.rows())
            states << r.state;
        QCOMPARE(states, (QStringList{"上传成功", "上传成功", "上传失败", "上传成功", "上传成功"}));
        const QAbstractItemModel *m = d.ListView1->model();
        QVERIFY2(m->data(m->index(2, 0), Qt::ToolTipRole).toString().contains(QStringLiteral("磁盘空间不足")),
                 qPrintable(m->data(m->index(2, 0), Qt::ToolTipRole).toString()));
        QCOMPARE(m->data(m->index(2, 0)).toString(), QStringLiteral("上传失败"));
        QCOMPARE(calls.calls.size(), 5);
        for (const auto &c : calls.calls) {
            QCOMPARE(c.header.at(6), QStringLiteral("0"));
            QCOMPARE(c.header.at(4), c.header.at(5));
        }
        QCOMPARE(calls.calls[1].header.at(3).contains(QStringLiteral("'b''x.txt'")), true);
        QCOMPARE(f->count(QStringLiteral("ss_docdetail"), QStringLiteral("remark='批量新增图文'")), 4);
        QCOMPARE(f->count(QStringLiteral("ss_docdetail"), QStringLiteral("username='a.txt' and filesize='1K'")), 1);
        QVERIFY(d.BitBtn1->isEnabled() && d.SpBtAdd->isEnabled() && d.ListView1->isEnabled());
        QVERIFY(!d.ProgressBar1->isVisible());

        d.BitBtn4->click();
        QTRY_VERIFY(!d.isRunning());
        QCOMPARE(calls.calls.size(), 5);
    }

    // A file gone before the run stays waiting and is tried again by the next run.
    void aRemovedFileStaysWaiting()
    {
        TForm_SS_Docdetail_PicBatch1 d;
        d.ServiceId = 1;
        d.show();
        const QString gone = makeFile("gone.txt", 10);
        ChosenFiles chosen({makeFile("here.txt", 10), gone});
        d.SpBtAdd->click();
        QFile::remove(gone);
        d.BitBtn4->click();
        QTRY_VERIFY(!d.isRunning());
        QCOMPARE(d.rows()[0].state, QStringLiteral("上传成功"));
        QCOMPARE(d.rows()[1].state, QStringLiteral("等待上传"));
        makeFile("gone.txt", 10);
        DocCalls calls(f->dm.ShareConn());
        d.BitBtn4->click();
        QTRY_VERIFY(!d.isRunning());
        QCOMPARE(d.rows()[1].state, QStringLiteral("上传成功"));
        QCOMPARE(calls.calls.size(), 1);
    }

    // From the press of 上传(&O) on the dialog cannot be closed, not even before the run
    // has started; afterwards it can.
    void noClosingDuringARun()
    {
        TForm_SS_Docdetail_PicBatch1 d;
        d.ServiceId = 1;
        d.show();
        ChosenFiles chosen({makeFile("1.txt", 10), makeFile("2.txt", 10), makeFile("3.txt", 10)});
        d.SpBtAdd->click();
        bool stillOpenDuringRun = false;
        bool exitDisabledDuringRun = false;
        f->dm.ShareConn().setCallObserver([&](const QString &method, const QJsonArray &) {
            if (method != QLatin1String("AA_Doc"))
                return;
            d.close();
            QTest::keyClick(&d, Qt::Key_Escape);
            stillOpenDuringRun = d.isVisible();
            exitDisabledDuringRun = !d.BitBtn1->isEnabled();
        });
        struct NoObserver {
            xh::transport::ServerConnection &c;
            ~NoObserver() { c.setCallObserver({}); }
        } noObserver{f->dm.ShareConn()};
        d.BitBtn4->click();
        // Disabled at once, before the run starts.
        QVERIFY(!d.BitBtn4->isEnabled());
        QVERIFY(!d.BitBtn1->isEnabled());
        d.close();
        QVERIFY(d.isVisible());
        QTRY_VERIFY(!d.isRunning());
        QVERIFY(stillOpenDuringRun);
        QVERIFY(exitDisabledDuringRun);
        QVERIFY(d.isVisible());
        d.BitBtn1->click();
        QVERIFY(!d.isVisible());
    }

    void sortingAndDeleting()
    {
        xh::test::Boxes boxes;
        TForm_SS_Docdetail_PicBatch1 d;
        d.ServiceId = 1;
        d.show();
        ChosenFiles chosen({makeFile("b.txt", 10), makeFile("A.txt", 10), makeFile("c.txt", 10)});
        d.SpBtAdd->click();
        auto names = [&] {
            QStringList out;
            for (const auto &r : d.rows())
                out << r.name;
            return out;
        };
        d.ListView1ColumnClick(1);
        QCOMPARE(names(), (QStringList{"c.txt", "b.txt", "A.txt"}));
        d.ListView1ColumnClick(1);
        QCOMPARE(names(), (QStringList{"A.txt", "b.txt", "c.txt"}));
        d.ListView1->selectRow(1);
        d.N1Click();
        QCOMPARE(names(), (QStringList{"A.txt", "c.txt"}));
        QCOMPARE(boxes.shown.last(), QStringLiteral("询问|是否确定删除数据？"));
        d.N2Click();
        QCOMPARE(boxes.shown.last(), QStringLiteral("询问|是否确定清空全部数据？"));
        QVERIFY(d.rows().isEmpty());
    }
};

QTEST_MAIN(TstDocDialogs)
#include "tst_docdialogs.moc"
