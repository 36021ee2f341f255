// 业务确认 and 设计样图 against the real server on loopback: 通过 over ticked orders with one
// refused, 删除 taking the order with everything it has, 修改 through the order editor of the
// form registry, the moves of 设计样图 by the order's flags, the 图文 tab (add, download,
// the uploader's rule, delete, a failed download told) and the rights each control tests.
#include "orderlistfixture.h"

#include "modal.h"

#include "client/foundation/forms/Aa_showbillinfo.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/frames/ListFrame.h"
#include "client/frames/bill/BillKinds.h"
#include "client/frames/lists/ListColumnLayout.h"
#include "client/orders/docs/DocFileChooser.h"
#include "client/orders/docs/Ss_docdetail_edit1.h"
#include "client/orders/entry/OrdersEntryRegistration.h"
#include "client/orders/entry/Ss_edit2.h"
#include "client/orders/stagewindows/OrderDocsTab.h"
#include "client/orders/stagewindows/Ss_design.h"
#include "client/orders/stagewindows/Ss_pass.h"
#include "client/orders/stagewindows/StageWindowsRegistration.h"
#include "common/packedfile.h"

#include <QAction>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUuid>

using namespace xh::client;
using xh::test::AnsweredBoxes;
using xh::test::OrderListFixture;

class TstStageWindows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<OrderListFixture> f;
    std::unique_ptr<QTemporaryDir> files;

    static QString refusalOf(const QString &right) { return OrderRefusal(right); }

    QString storedFile(const QString &name) const
    {
        return QDir(f->srv.dataDir()).filePath(QStringLiteral("files/%1/").arg(f->srv.demo().accountSetId) + name);
    }
    // A file on the operator's disk.
    QString localFile(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(files->path()).filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            qFatal("cannot write a test file");
        return path;
    }
    // A picture of the order uploaded by another operator (stored as the server stores it).
    QString othersUpload(qint64 order, int opId, const QString &userName)
    {
        const QString stored = QUuid::createUuid().toString(QUuid::WithBraces).toUpper() + QStringLiteral(".zipx");
        QFile out(storedFile(stored));
        if (!out.open(QIODevice::WriteOnly) || out.write(xh::PackFileStream("his")) < 0)
            qFatal("cannot store a test file");
        f->db().exec(QStringLiteral("insert into ss_docdetail (serviceid, opid, opdate, filename, filetype, filesize, filepath, remark, "
                                    "username) values (?1, ?2, '2017-05-03 08:00:00', ?3, '.png', '1K', 'D:\\\\his.png', '', ?4)"),
                     {order, opId, stored, userName});
        return stored;
    }
    int countOf(const QString &table, qint64 order)
    {
        return f->db().scalar(QStringLiteral("select count(*) from %1 where serviceid=?1").arg(table), {order}).toInt();
    }
    static int rowOf(const OrderListWindow &w, const QString &code) { return int(xh::test::shownOrderCodes(w).indexOf(code)); }
    static QStringList docNames(const OrderDocsTab &t)
    {
        QStringList out;
        for (int r = 0; r < t.DocList->listRowCount(); ++r)
            out << t.DocList->fieldText(r, QStringLiteral("username"));
        return out;
    }
    // The 图文 tab of the window with the order of the code selected.
    static OrderDocsTab *showDocsOf(OrderListWindow &w, OrderDocsTab *tab, const QString &code)
    {
        w.selectRow(rowOf(w, code));
        w.LowerPages->setCurrentWidget(tab);
        return tab;
    }
    // A non-administrator holding these rights (the client's tests; the server holds the
    // signed-in administrator's session).
    static void holdRights(const QString &rights)
    {
        signIn().CurrentOperatorRoles = QStringLiteral("业务员");
        signIn().CurrentOperatorRights = rights;
    }

private slots:
    void init()
    {
        f = std::make_unique<OrderListFixture>();
        files = std::make_unique<QTemporaryDir>();
        RegisterOrderEntryForms(Forms());
    }
    void cleanup()
    {
        Forms().remove(BillTables::Order);
        setFileAnswerer({});
        f.reset();
    }

    // The window in the menu and its controls: 修改, 删除, 通过 beside the list, the list menu
    // with the SMS entries, the lower tabs.
    void confirmationWindowLayout()
    {
        RegisterStageWindows(Forms());
        const FormEntry *entry = Forms().find(QStringLiteral("N143"));
        QVERIFY(entry && entry->create);
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *w = qobject_cast<TForm_SS_Pass *>(made.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("业务确认"));
        QStringList buttons;
        for (int i = 0; i < w->Panel5->layout()->count(); ++i)
            if (auto *b = qobject_cast<QPushButton *>(w->Panel5->layout()->itemAt(i)->widget()))
                buttons << b->objectName() + QLatin1Char(' ') + b->text();
        QCOMPARE(buttons, (QStringList{"BitBtn1 修改", "BitBtn3 删除", "BitBtn2 通过"}));
        const QStringList entries = xh::test::shownMenuEntries(w->PopupMenu1);
        QCOMPARE(entries, (QStringList{"刷新", "全选", "全清", "反选", "-", "发送短信", "短信派工(设计)", "短信派工(加工)", "操作日志", "-",
                                       "表格列配置"}));
        QCOMPARE(w->LowerPages->count(), 2);
        QCOMPARE(w->LowerPages->tabText(0), QStringLiteral("项目"));
        QCOMPARE(w->LowerPages->tabText(1), QStringLiteral("图文"));
        QCOMPARE(w->LowerPages->currentIndex(), 0);
        Forms().remove(QStringLiteral("N143"));
        Forms().remove(QStringLiteral("N54"));
    }

    // Every list of the stage windows, their own and each lower tab's, has a default layout in
    // the shipped config.mdb: an operator without a layout of his own sees columns, and the
    // column dialog has columns to offer. The grid names are the ones the windows read.
    void everyListOfTheStageWindowsHasADefaultLayout()
    {
        RegisterStageWindows(Forms());
        for (int stage = 0; stage <= 5; ++stage)
            f->ensureOrders(stage, 1);
        QSet<QString> read;
        const QRegularExpression quoted(QStringLiteral("'((?:[^']|'')*)'"));
        f->dm.ShareConn().setCallObserver([&](const QString &, const QJsonArray &params) {
            const QJsonArray a = params.at(0).toArray();
            if (a.at(1).toString() != QLatin1String("aa_stafflvcfg"))
                return;
            for (auto m = quoted.globalMatch(a.at(5).toString()); m.hasNext();)
                read.insert(m.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'")));
        });
        for (const char *item : {"N143", "N54", "N55", "N57", "N142", "N25"}) {
            const FormEntry *entry = Forms().find(QString::fromLatin1(item));
            QVERIFY2(entry && entry->create, item);
            std::unique_ptr<QWidget> made(entry->create(nullptr));
            auto *w = qobject_cast<OrderListWindow *>(made.get());
            QVERIFY2(w, item);
            w->show();
            QVERIFY(w->listRowCount() > 0);
            w->selectRow(0);
            for (int page = 0; page < w->LowerPages->count(); ++page) {
                w->LowerPages->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
        }
        f->dm.ShareConn().setCallObserver({});
        for (const char *item : {"N143", "N54", "N55", "N57", "N142", "N25"})
            Forms().remove(QString::fromLatin1(item));
        // Six windows, each with its own list and at least one tab.
        QVERIFY2(read.size() >= 12, qPrintable(QStringList(read.values()).join(QLatin1Char(','))));
        QVERIFY(read.contains(QStringLiteral("送货安装明细2")) && read.contains(QStringLiteral("送货安装明细3")));
        QStringList bare, offerNothing;
        for (const QString &grid : read) {
            if (ReadDefaultColumnLayout(grid).isEmpty())
                bare << grid;
            if (ReadAvailableColumns(grid).isEmpty())
                offerNothing << grid;
        }
        QCOMPARE(bare, QStringList());
        QCOMPARE(offerNothing, QStringList());
    }

    // Three ticked orders, one of which somebody else confirmed meanwhile: two rows leave,
    // the failure list has one line, "billcode：the server's text".
    void confirmThreeTickedOneRefused()
    {
        TForm_SS_Pass w;
        w.show();
        w.TickAllAction->trigger();
        QCOMPARE(w.TickedCount(), 3);
        f->db().exec(QStringLiteral("update ss_service set billstate=1 where billcode='T0001'"));
        AnsweredBoxes boxes;
        bool seen = false;
        QString memo;
        xh::test::whenModalOpens<TForm_AA_ShowBillInfo>([&](TForm_AA_ShowBillInfo *d) { memo = d->Memo1->toPlainText(); }, &seen);
        QTest::mouseClick(w.ActionButton(QStringLiteral("BitBtn2")), Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定确认通过？")});
        QVERIFY(seen);
        QCOMPARE(memo, QStringLiteral("T0001：业务单不在业务确认中，不能确认！"));
        QCOMPARE(xh::test::shownOrderCodes(w), QStringList{"T0001"});
        QCOMPARE(f->stateOf(QStringLiteral("T0002")), 3);
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 1);
    }

    // 删除 takes the order with its lines, pictures (and their stored files), staff and
    // materials; the other orders keep theirs.
    void deleteTakesTheOrderWithAllItHas()
    {
        TForm_SS_Pass w;
        w.show();
        const QString stored = othersUpload(101, 4, QStringLiteral("效果图.png"));
        const QString kept = othersUpload(102, 4, QStringLiteral("留着.png"));
        f->db().exec(QStringLiteral("insert into ss_staffdetail (serviceid, typeflag, staffid) values (101, 2, 4), (102, 2, 4)"));
        f->db().exec(QStringLiteral("insert into ss_goodsdetail (serviceid, goodsid, qty) values (101, 1, 2)"));
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        AnsweredBoxes boxes;
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> failures([](TForm_AA_ShowBillInfo *d) { d->reject(); });
        w.ActionButton(QStringLiteral("BitBtn3"))->click();
        QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除？")});
        QCOMPARE(failures.seen, 0);
        QCOMPARE(rowOf(w, QStringLiteral("T0001")), -1);
        for (const char *table : {"ss_service", "ss_servicedetail", "ss_docdetail", "ss_staffdetail", "ss_goodsdetail"})
            QVERIFY2(countOf(QString::fromLatin1(table), 101) == 0, table);
        QVERIFY(!QFile::exists(storedFile(stored)));
        QCOMPARE(countOf(QStringLiteral("ss_docdetail"), 102), 1);
        QCOMPARE(countOf(QStringLiteral("ss_staffdetail"), 102), 1);
        QVERIFY(QFile::exists(storedFile(kept)));
    }

    // 修改 and the double click open the order editor from the form registry; after a save
    // the row shows the new remark where it was; without the right, the refusal alone.
    void editThroughTheRegisteredEditor()
    {
        TForm_SS_Pass w;
        w.show();
        const int row = rowOf(w, QStringLiteral("T0001"));
        w.selectRow(row);
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Edit2>(
            [](TForm_SS_Edit2 *e) {
                e->Edit2->setText(QStringLiteral("改到下周一"));
                QTest::mouseClick(e->BitBtn1, Qt::LeftButton);
            },
            &seen);
        w.BitBtn1->click();
        QVERIFY(seen);
        QCOMPARE(f->db().scalar(QStringLiteral("select remark from ss_service where serviceid=101")).toString(), QStringLiteral("改到下周一"));
        QCOMPARE(rowOf(w, QStringLiteral("T0001")), row);
        QCOMPARE(w.fieldText(row, QStringLiteral("remark")), QStringLiteral("改到下周一"));
        QCOMPARE(w.SelectedOrderId, qint64(101));

        holdRights(QStringLiteral("0500103,0500105"));
        AnsweredBoxes boxes;
        xh::test::ModalWatch<TForm_SS_Edit2> editors([](TForm_SS_Edit2 *e) { e->reject(); });
        w.ListView1DblClick();
        QCOMPARE(boxes.shown, QStringList{refusalOf(QStringLiteral("0500104"))});
        QCOMPARE(editors.seen, 0);
    }

    // The moves of 设计样图: 设计完工 goes to the next stage the order passes (加工制作 with
    // b_work, else 送货安装 with b_ex_is, else 业务结算); 返回业务确认 back to stage 0.
    void designMoves_data()
    {
        QTest::addColumn<int>("bWork");
        QTest::addColumn<int>("bExIs");
        QTest::addColumn<bool>("back");
        QTest::addColumn<int>("to");
        QTest::newRow("设计完工 with b_work") << 1 << 1 << false << 2;
        QTest::newRow("设计完工 without b_work") << 0 << 1 << false << 3;
        QTest::newRow("设计完工, nothing after") << 0 << 0 << false << 4;
        QTest::newRow("返回业务确认") << 1 << 1 << true << 0;
    }
    void designMoves()
    {
        QFETCH(int, bWork);
        QFETCH(int, bExIs);
        QFETCH(bool, back);
        QFETCH(int, to);
        f->db().exec(QStringLiteral("update ss_service set billstate=1, b_design=1, b_work=?1, b_ex_is=?2 where billcode='T0001'"),
                     {bWork, bExIs});
        TForm_SS_Design w;
        w.show();
        const int others = w.listRowCount() - 1;
        QVERIFY(rowOf(w, QStringLiteral("T0001")) >= 0);
        w.selectRow(rowOf(w, QStringLiteral("T0001")));
        AnsweredBoxes boxes;
        xh::test::ModalWatch<TForm_AA_ShowBillInfo> failures([](TForm_AA_ShowBillInfo *d) { d->reject(); });
        if (back)
            w.ActionEntry(QStringLiteral("N8"))->trigger();
        else
            w.ActionButton(QStringLiteral("BitBtn2"))->click();
        QCOMPARE(boxes.shown, QStringList{back ? QStringLiteral("是否确定返回业务确认？") : QStringLiteral("是否确定设计完工？")});
        QCOMPARE(failures.seen, 0);
        QCOMPARE(rowOf(w, QStringLiteral("T0001")), -1);
        QCOMPARE(w.listRowCount(), others);
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), to);
    }

    // The design window's list menu, in its order, and the rights of its own controls.
    void designMenuAndRights()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=1 where billcode='T0001'"));
        TForm_SS_Design w;
        w.show();
        const QStringList entries = xh::test::shownMenuEntries(w.PopupMenu1);
        QCOMPARE(entries, (QStringList{"刷新", "全选", "全清", "反选", "-", "返回业务确认", "-", "修改单据", "-", "发送短信", "短信派工(设计)",
                                       "短信派工(加工)", "操作日志", "-", "表格列配置"}));
        OrderDocsTab *docs = showDocsOf(w, w.Docs, QStringLiteral("T0001"));
        othersUpload(101, signIn().CurrentOperatorId, QStringLiteral("稿.png"));
        w.LoadLowerTab();
        QCOMPARE(docs->DocList->listRowCount(), 1);
        holdRights(QStringLiteral("0600103"));
        AnsweredBoxes boxes;
        w.ActionButton(QStringLiteral("BitBtn2"))->click();
        w.ActionEntry(QStringLiteral("N8"))->trigger();
        w.N13->trigger();
        docs->SpBtAdd->click();
        docs->SpeedButton5->click();
        QCOMPARE(boxes.shown, (QStringList{refusalOf("0600104"), refusalOf("0600105"), refusalOf("0600109"), refusalOf("0600107"),
                                           refusalOf("0600108")}));
        QVERIFY(boxes.shown.last().contains(QStringLiteral("【下载图文】")));
        QCOMPARE(f->stateOf(QStringLiteral("T0001")), 1);
    }

    // The SMS entries of 设计样图: each tests the window's SMS right, then opens the SMS dialog
    // about the selected order with its recipients (the customer, the designers, production
    // staff); without a registered SMS dialog they are disabled.
    void designSmsEntries()
    {
        f->db().exec(QStringLiteral("update ss_service set billstate=1 where billcode='T0001'"));
        QList<QList<qint64>> opened; // target, sub-kind, order
        Forms().addOpener(Openable::RecordMessage, {OpenMode::New}, [&opened](const OpenRequest &q) {
            opened << QList<qint64>{q.details.value(QStringLiteral("target")).toInt(), q.details.value(QStringLiteral("subkind")).toInt(), q.id};
            return 0;
        });
        {
            TForm_SS_Design w;
            w.show();
            w.selectRow(rowOf(w, QStringLiteral("T0001")));
            for (const char *name : {"N10", "N11", "N17"}) {
                QAction *entry = w.findChild<QAction *>(QLatin1String(name));
                QVERIFY(entry && entry->isEnabled());
                entry->trigger();
            }
            QCOMPARE(opened, (QList<QList<qint64>>{{0, 0, 101}, {1, 0, 101}, {1, 6, 101}}));
            holdRights(QStringLiteral("0600103"));
            AnsweredBoxes boxes;
            w.findChild<QAction *>(QStringLiteral("N11"))->trigger();
            QCOMPARE(boxes.shown, QStringList{refusalOf("0600106")});
            QCOMPARE(opened.size(), 3);
        }
        Forms().remove(Openable::RecordMessage);
        TForm_SS_Design w;
        QVERIFY(!w.findChild<QAction *>(QStringLiteral("N10"))->isEnabled());
    }

    // The 图文 tab of 业务确认: a file added through 图文信息 shows at the end, selected; its
    // download is the uploaded bytes; another operator's file is neither changed nor deleted
    // (told before anything is sent); the own file is deleted with its stored file; a download
    // whose stored file is gone is told.
    void picturesTab()
    {
        TForm_SS_Pass w;
        w.show();
        OrderDocsTab *docs = showDocsOf(w, w.Docs, QStringLiteral("T0001"));
        QCOMPARE(docs->OrderId, qint64(101));
        // The list is part of the tab, not a window of its own.
        QVERIFY(!docs->DocList->isWindow());
        QVERIFY(docs->ListView3->isVisible());
        QCOMPARE(docs->ListView3->window(), &w);
        QCOMPARE(docs->DocList->listRowCount(), 0);
        othersUpload(101, 4, QStringLiteral("他的.png"));
        w.LowerPages->setCurrentIndex(0);
        w.LowerPages->setCurrentIndex(1);
        QCOMPARE(docNames(*docs), QStringList{"他的.png"});

        QByteArray content(70000, 'q');
        for (int i = 0; i < content.size(); ++i)
            content[i] = char((i * 7 + i / 300) & 0xff);
        const QString path = localFile(QStringLiteral("门头效果图.jpg"), content);
        setFileAnswerer([path](const FileRequest &) { return QStringList{path}; });
        bool seen = false;
        xh::test::whenModalOpens<TForm_SS_Docdetail_Edit1>(
            [](TForm_SS_Docdetail_Edit1 *d) {
                d->SpeedButton1->click();
                d->BitBtn1->click();
            },
            &seen);
        docs->SpBtAdd->click();
        QVERIFY(seen);
        QCOMPARE(docNames(*docs), (QStringList{"他的.png", "门头效果图.jpg"}));
        QCOMPARE(docs->DocList->selectedRow(), 1);
        QCOMPARE(docs->DocList->fieldValue(1, QStringLiteral("opid")).toInt(), signIn().CurrentOperatorId);

        const QString saved = QDir(files->path()).filePath(QStringLiteral("下载/门头.jpg"));
        QDir().mkpath(QFileInfo(saved).path());
        QString proposed;
        setFileAnswerer([&](const FileRequest &r) {
            proposed = r.proposed;
            return r.mode == FileRequest::Mode::Save ? QStringList{saved} : QStringList();
        });
        {
            AnsweredBoxes none;
            docs->SpeedButton5->click();
            QCOMPARE(none.shown, QStringList());
        }
        QCOMPARE(proposed, QStringLiteral("门头效果图.jpg"));
        QFile got(saved);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), content);
        got.close();

        // Another operator's file: the administrator is held to the rule as well.
        docs->DocList->selectRow(0);
        {
            AnsweredBoxes boxes;
            xh::test::ModalWatch<TForm_SS_Docdetail_Edit1> editors([](TForm_SS_Docdetail_Edit1 *d) { d->reject(); });
            docs->SpBtEdit->click();
            docs->SpBtDelete->click();
            QCOMPARE(boxes.shown, (QStringList{"该项目图文不是由您上传，不能修改！", "该项目图文不是由您上传，不能删除！"}));
            QCOMPARE(editors.seen, 0);
            QCOMPARE(countOf(QStringLiteral("ss_docdetail"), 101), 2);
        }

        // The own file: asked, deleted on the server with its stored file, its row gone.
        docs->DocList->selectRow(1);
        const QString stored = docs->DocList->fieldText(1, QStringLiteral("filename"));
        QVERIFY(QFile::exists(storedFile(stored)));
        {
            AnsweredBoxes boxes;
            docs->SpBtDelete->click();
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("是否确定删除项目图文？")});
        }
        QCOMPARE(docNames(*docs), QStringList{"他的.png"});
        QCOMPARE(countOf(QStringLiteral("ss_docdetail"), 101), 1);
        QVERIFY(!QFile::exists(storedFile(stored)));

        // A stored file that is gone: the download tells it and writes nothing.
        QFile::remove(storedFile(docs->DocList->fieldText(0, QStringLiteral("filename"))));
        QFile::remove(saved);
        docs->DocList->selectRow(0);
        {
            AnsweredBoxes boxes;
            docs->SpeedButton5->click();
            QCOMPARE(boxes.shown, QStringList{QStringLiteral("下载图文失败！")});
        }
        QVERIFY(!QFile::exists(saved));
    }

    // A delete the server refuses (the record went meanwhile) is told and the row stays;
    // without 修改单据 the editing buttons show the refusal, while 下载 needs no right here.
    void picturesTabRefusals()
    {
        TForm_SS_Pass w;
        w.show();
        othersUpload(101, signIn().CurrentOperatorId, QStringLiteral("我的.png"));
        OrderDocsTab *docs = showDocsOf(w, w.Docs, QStringLiteral("T0001"));
        QCOMPARE(docs->DocList->listRowCount(), 1);
        f->db().exec(QStringLiteral("delete from ss_docdetail where serviceid=101"));
        {
            AnsweredBoxes boxes;
            docs->SpBtDelete->click();
            QCOMPARE(boxes.shown, (QStringList{"是否确定删除项目图文？", "记录不存在或已被删除！"}));
            QCOMPARE(docs->DocList->listRowCount(), 1);
        }
        holdRights(QStringLiteral("0500103"));
        const QString saved = QDir(files->path()).filePath(QStringLiteral("x.png"));
        setFileAnswerer([&](const FileRequest &) { return QStringList{saved}; });
        AnsweredBoxes boxes;
        docs->SpBtAdd->click();
        docs->SpBtEdit->click();
        docs->SpBtDelete->click();
        docs->SpeedButton1->click();
        docs->SpeedButton5->click();
        const QString refusal = refusalOf(QStringLiteral("0500104"));
        QCOMPARE(boxes.shown, (QStringList{refusal, refusal, refusal, refusal, QStringLiteral("下载图文失败！")}));
        QVERIFY(refusal.contains(QStringLiteral("业务确认中添加【修改单据】")));
    }
};

QTEST_MAIN(TstStageWindows)
#include "tst_stagewindows.moc"
