// The picture window against the real server, offscreen: an owner without pictures and one
// with the demo's; adding (the new picture current and last, a quote in its name), replacing
// (the old file goes), deleting (the row and its file go), stepping through; a file that is
// no JPEG and one above the cap refused before anything is sent; the export writing the
// stored bytes.
#include "dictionaryfixture.h"

#include "client/foundation/helpers/PanelStatusBar.h"
#include "client/masterdata/pictures/Aa_picconfig.h"
#include "client/foundation/helpers/Dialogs.h"
#include "common/packedfile.h"
#include "platform/dataset/ClientDataSet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace xh::client;
using xh::test::Boxes;
using xh::test::DictionaryFixture;

namespace {

// Gives the encoded bytes rather than an image, so that a test can write them to a file and later
// compare them one by one with what the window shows. Another colour or width gives other bytes,
// which is how the tests tell two pictures apart.
QByteArray jpegPicture(const QColor &colour, int width = 64)
{
    QImage image(width, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class TstPicconfig : public QObject {
    Q_OBJECT

private:
    // Made anew by init for each test function and each data row and released by cleanup. A window
    // is a local of its test, so it is gone before the fixture is.
    std::unique_ptr<DictionaryFixture> f;
    // Lives as long as the test object, not one test, so files of earlier tests stay in it. New
    // tests need file names of their own, above all where they check that a file is absent.
    QTemporaryDir local;
    QStringList answers; // the paths the file dialogs give, in turn

    // Overwrites a file of the same name. A failed or short write ends the whole run through
    // qFatal, since the test would otherwise judge the window on wrong input. The file is closed
    // on return, so its bytes are complete before the window reads them.
    QString localFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(local.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Reads the server's folder directly, so a test sees what is on disk and not what the window
    // believes. QDir sorts by name by default, which lets two listings be compared as they are.
    QStringList storedFiles()
    {
        return QDir(QDir(f->srv.dataDir()).filePath(QStringLiteral("files/1"))).entryList({QStringLiteral("*.zipx")}, QDir::Files);
    }

    // The total, the position of the current picture counted from 1 (0 when there is none), and
    // the name.
    QStringList panels(const TForm_AA_Picconfig &w)
    {
        return {w.StatusBar1->panelText(0), w.StatusBar1->panelText(1), w.StatusBar1->panelText(2)};
    }

    // In the order first, prior, next, last. The first two are enabled only when a picture
    // precedes the current one, the last two only when one follows; a single picture leaves all
    // four off.
    QList<bool> navigation(const TForm_AA_Picconfig &w)
    {
        return {w.SpBtFirst->isEnabled(), w.SpBtPrior->isEnabled(), w.SpBtNext->isEnabled(), w.SpBtLast->isEnabled()};
    }

    // The owner is set before show, and the tests read the panels as soon as this returns, so the
    // pictures must be loaded by then. Kind 0 takes a staff id as owner.
    std::unique_ptr<TForm_AA_Picconfig> open(int kind, qint64 owner)
    {
        auto w = std::make_unique<TForm_AA_Picconfig>();
        w->OwnerKind = kind;
        w->OwnerId = owner;
        w->resize(800, 600);
        w->show();
        return w;
    }

private slots:
    void init()
    {
        f = std::make_unique<DictionaryFixture>();
        answers.clear();
        // Each file dialog uses up one answer whatever it asks for, and gets an empty list once
        // they run out. A test must therefore queue its path before the click that opens the
        // dialog.
        setFileAnswerer([this](const FileRequest &) { return answers.isEmpty() ? QStringList() : QStringList{answers.takeFirst()}; });
    }
    void cleanup()
    {
        // The answerer captures this test object, so it is taken out again after each test.
        setFileAnswerer({});
        f.reset();
    }

    void anOwnerWithoutPictures()
    {
        auto w = open(0, 3);
        QCOMPARE(w->windowTitle(), QStringLiteral("员工图片"));
        QCOMPARE(panels(*w), (QStringList{"总张数：0", "当前张：0", "图片名称："}));
        QCOMPARE(navigation(*w), (QList<bool>{false, false, false, false}));
        QVERIFY(!w->HasPicture());
        // 修改, 删除 and 导出 do nothing while no picture is shown.
        Boxes b;
        w->ToolButton2->click();
        w->ToolButton3->click();
        w->ToolButton5->click();
        QCOMPARE(b.shown, QStringList{});
    }

    // One window goes through all the steps, and each step builds on the rows and files the one
    // before it left, so their order matters.
    void addReplaceDeleteAndStep()
    {
        const int before = f->count(QStringLiteral("aa_staffpic"));
        auto w = open(0, 6); // 王小红 and her picture of the demo
        QCOMPARE(panels(*w), (QStringList{"总张数：1", "当前张：1", "名称：王小红.jpg"}));
        QVERIFY(w->HasPicture());
        QCOMPARE(navigation(*w), (QList<bool>{false, false, false, false}));

        // A second picture, its name with a quote: stored, current and last.
        const QByteArray red = jpegPicture(Qt::red);
        answers << localFile(QStringLiteral("工作'照.jpg"), red);
        Boxes b;
        w->ToolButton1->click();
        QCOMPARE(b.shown, QStringList{});
        QCOMPARE(f->count(QStringLiteral("aa_staffpic")), before + 1);
        // The highest staffpicid is the row just added. Joining the fields with a bar checks all
        // four in one comparison.
        const QVariant username = f->scalar(QStringLiteral("select username||'|'||filesize||'|'||filetype||'|'||opid from aa_staffpic "
                                                           "where staffid=6 order by staffpicid desc limit 1"));
        // The size is in whole kilobytes, rounded down: 2500 bytes would give 2K.
        QCOMPARE(username.toString(), QStringLiteral("工作'照.jpg|%1K|.jpg|1").arg(red.size() / 1024));
        QCOMPARE(panels(*w), (QStringList{"总张数：2", "当前张：2", "图片名称：工作'照.jpg"}));
        QCOMPARE(navigation(*w), (QList<bool>{true, true, false, false}));
        QCOMPARE(w->ShownBytes(), red);

        // Stepping reads each picture from the server again.
        w->SpBtFirst->click();
        QCOMPARE(panels(*w), (QStringList{"总张数：2", "当前张：1", "名称：王小红.jpg"}));
        QCOMPARE(navigation(*w), (QList<bool>{false, false, true, true}));
        w->SpBtNext->click();
        QCOMPARE(w->ShownBytes(), red);
        QCOMPARE(navigation(*w), (QList<bool>{true, true, false, false}));

        // Replacing the shown picture drops its old file.
        const QString oldName = w->ClientDataSet1->asString(QStringLiteral("filename"));
        QVERIFY(storedFiles().contains(oldName));
        const QByteArray blue = jpegPicture(Qt::blue, 80);
        answers << localFile(QStringLiteral("换.JPG"), blue);
        w->ToolButton2->click();
        QCOMPARE(b.shown, QStringList{});
        const QString newName = w->ClientDataSet1->asString(QStringLiteral("filename"));
        QVERIFY(newName != oldName);
        QVERIFY(!storedFiles().contains(oldName));
        QVERIFY(storedFiles().contains(newName));
        QCOMPARE(f->scalar(QStringLiteral("select filename||'|'||username from aa_staffpic where staffid=6 order by staffpicid desc limit 1"))
                     .toString(),
                 newName + QStringLiteral("|换.JPG"));
        // After a replace the panel shows the stored file name, while the row's username holds
        // 换.JPG.
        QCOMPARE(w->StatusBar1->panelText(2), QStringLiteral("图片名称：") + newName);
        QCOMPARE(w->ShownBytes(), blue);

        // Deleting asks, then the row and its file go; the one left is shown.
        {
            // This inner Boxes answers No and records the question itself until the block ends.
            // That is why b, checked after the second click, holds the question once and not
            // twice.
            Boxes no(DialogAnswer::No);
            w->ToolButton3->click();
            QCOMPARE(no.shown, QStringList{"询问|是否确定删除图片？"});
            QCOMPARE(f->count(QStringLiteral("aa_staffpic")), before + 1);
        }
        w->ToolButton3->click();
        QCOMPARE(b.shown, QStringList{"询问|是否确定删除图片？"});
        QCOMPARE(f->count(QStringLiteral("aa_staffpic")), before);
        QVERIFY(!storedFiles().contains(newName));
        QCOMPARE(panels(*w), (QStringList{"总张数：1", "当前张：1", "名称：王小红.jpg"}));
        QCOMPARE(navigation(*w), (QList<bool>{false, false, false, false}));
        QVERIFY(w->HasPicture());
    }

    // Refused before anything is sent: nothing stored, no file kept.
    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // In all three rows the name ends in .jpg, so the refusal has to come from the content or
        // the size.
        QTest::newRow("not a JPEG") << "假图.jpg" << QByteArray("GIF89a this is no picture") << "新增的图片有误，请重新导入！";
        QTest::newRow("a PNG named .jpg") << "png.jpg" << QByteArray("\x89PNG\r\n\x1a\n", 8) << "新增的图片有误，请重新导入！";
        // One byte above the cap. The content is no JPEG either, so the message also shows that
        // the size is checked before the content.
        QTest::newRow("above the cap") << "大图.jpg" << QByteArray(xh::kPictureMaxSize + 1, 'x') << "图片不能大于10M，请重新选择！";
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // Comparing names and not just their number would also catch one file put in place of
        // another.
        const QStringList files = storedFiles();
        const int before = f->count(QStringLiteral("aa_staffpic"));
        auto w = open(0, 3);
        answers << localFile(name, content);
        Boxes b;
        w->ToolButton1->click();
        QCOMPARE(b.shown, QStringList{message});
        QCOMPARE(f->count(QStringLiteral("aa_staffpic")), before);
        QCOMPARE(storedFiles(), files);
        QCOMPARE(panels(*w), (QStringList{"总张数：0", "当前张：0", "图片名称："}));
    }

    void aReplaceByANonJpegKeepsThePicture()
    {
        auto w = open(0, 6);
        const QString name = w->ClientDataSet1->asString(QStringLiteral("filename"));
        const QByteArray shown = w->ShownBytes();
        answers << localFile(QStringLiteral("坏.jpg"), QByteArray("no picture"));
        Boxes b;
        w->ToolButton2->click();
        // The wording differs from the refusal when adding: 修改 here, 新增 there.
        QCOMPARE(b.shown, QStringList{"修改的图片有误，请重新导入！"});
        QCOMPARE(f->scalar(QStringLiteral("select filename from aa_staffpic where staffid=6")).toString(), name);
        QCOMPARE(w->ShownBytes(), shown);
    }

    // The export writes the picture as stored, byte for byte, with ".jpg" added only where needed.
    void exportWritesTheStoredBytes_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "导出" << "导出.jpg";
        QTest::newRow(".JPG") << "导出.JPG" << "导出.JPG";
        QTest::newRow(".jpeg") << "导出.jpeg" << "导出.jpeg";
    }
    void exportWritesTheStoredBytes()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        auto w = open(0, 6);
        const QString stored = f->scalar(QStringLiteral("select filename from aa_staffpic where staffid=6")).toString();
        QFile packed(QDir(f->srv.dataDir()).filePath(QStringLiteral("files/1/") + stored));
        QVERIFY(packed.open(QIODevice::ReadOnly));
        // The file on disk is packed, so it is unpacked here to get the expected bytes without
        // help from the window.
        const QByteArray original = xh::UnpackFileStream(packed.readAll());
        answers << QDir(local.path()).filePath(chosen);
        Boxes b;
        w->ToolButton5->click();
        QCOMPARE(b.shown, QStringList{});
        QFile out(QDir(local.path()).filePath(written));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), original);
        // Nothing else is written: not the chosen name when ".jpg" was added, nor a ".jpg" more.
        const QString other = written == chosen ? chosen + QStringLiteral(".jpg") : chosen;
        QVERIFY(!QFile::exists(QDir(local.path()).filePath(other)));
    }
};

QTEST_MAIN(TstPicconfig)
#include "tst_picconfig.moc"
