// Renders the order picture dialogs offscreen to PNG for the docs, against a real server on
// loopback with the demo's sample data: 图文信息 changing a record of the first order, 批量新增图文
// after a run with one refused file, and 图文自动匹配项目 with matched and unmatched rows:
// build/tests/client/orders/docs/xh_doc_screens <folder>.
#include "dictionaryfixture.h"

#include "client/frames/ListFrame.h"
#include "client/orders/docs/Ss_docdetail_edit1.h"
#include "client/orders/docs/Ss_docdetail_picbatch1.h"
#include "client/orders/docs/Ss_docdetail_picbatch2.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

using namespace xh::client;

namespace {

// Drives three dialogs through their public members and saves a picture of each. The fixture, the
// sign-in settings, a temporary folder and a list of order 1's records are set up first and
// outlive the dialogs, which each live in their own block. The edit dialog works on that list,
// while the other two are fed files made in the temporary folder. A failed save is remembered but
// does not stop the later pictures; it only turns the exit code to 1.
bool screenSave(QWidget *w, const QString &path)
{
    w->show();
    // Lets the queued show, layout and paint events run before the widget is grabbed.
    QApplication::processEvents();
    const bool ok = w->grab().save(path);
    if (ok)
        QTextStream(stdout) << path << "\n";
    return ok;
}

// Makes a file of the given length filled with x, so a .jpg from here has a name and a size but no
// image data. The file is closed on return, before the caller hands the path on.
QString screenFile(const QTemporaryDir &dir, const QString &name, int size)
{
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(size, 'x'));
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::DictionaryFixture f;
    QTemporaryDir dir;
    // Taken by reference, so the places set below reach the object signIn() hands out and not a
    // copy.
    auto &s = signIn();
    s.AmtPoint = 2;
    s.AcreagePoint = 3;

    ListFrameConfig c;
    c.caption = QStringLiteral("图文");
    c.dialog = true;
    c.view = QStringLiteral("v_ss_docdetail");
    c.ownFields = QStringLiteral("docdetailid,filename,serviceid,opid");
    c.keyField = QStringLiteral("docdetailid");
    c.orderBy = QStringLiteral("docdetailid asc");
    c.paged = false;
    c.checkable = false;
    // The same order the batch dialog is given below as its ServiceId.
    c.showCondition = QStringLiteral("serviceid=1");
    c.fixedColumns = {{0, QStringLiteral("图文名称"), QStringLiteral("图文名称"), 140, QStringLiteral("username"), 0},
                      {1, QStringLiteral("备注"), QStringLiteral("备注"), 120, QStringLiteral("remark"), 0}};
    ListFrame list(c);
    list.show();
    QApplication::processEvents();
    list.selectRow(0);

    bool ok = true;
    {
        TForm_SS_Docdetail_Edit1 d;
        d.DocMode = 1;
        // The dialog gets a plain pointer, so the list has to outlive it; it is declared outside
        // this block for that.
        d.DocList = &list;
        d.DocItem = 0;
        // The &= still evaluates its right side after an earlier failure, so each picture is
        // attempted.
        ok &= screenSave(&d, QDir(out).filePath(QStringLiteral("order_doc_edit.png")));
    }
    {
        TForm_SS_Docdetail_PicBatch1 d;
        d.ServiceId = 1;
        d.show();
        d.AddFiles({screenFile(dir, QStringLiteral("门头效果图.jpg"), 245000), screenFile(dir, QStringLiteral("施工说明.docx"), 38000),
                    screenFile(dir, QStringLiteral("现场照片1.jpg"), 1830000)});
        // Makes SQLite refuse the insert of one file name with this message, while the other two
        // names do not meet the condition. It has to exist before UploadPicRows runs.
        f.db().exec(QStringLiteral("create trigger screen_refuse before insert on ss_docdetail when new.username='施工说明.docx' "
                                   "begin select raise(abort, '磁盘空间不足'); end"));
        d.UploadPicRows();
        f.db().exec(QStringLiteral("drop trigger screen_refuse"));
        // Added after the run and never uploaded, so the picture also shows a file still waiting.
        d.AddFiles({screenFile(dir, QStringLiteral("现场照片2.jpg"), 1620000)});
        ok &= screenSave(&d, QDir(out).filePath(QStringLiteral("order_doc_batch.png")));
    }
    {
        TForm_SS_Docdetail_PicBatch2 d;
        d.CustomerId = 1;
        // Rendered without showing: a shown window is kept to the offscreen screen's size,
        // narrower than the list's columns.
        d.FormShow();
        // Clears a maximized or full-screen state, so the size set next is the one grabbed.
        d.setWindowState(Qt::WindowNoState);
        d.resize(1420, 380);
        d.MatchFiles({screenFile(dir, QStringLiteral("户外喷绘-3000-2000-2-刀刮布.jpg"), 1), screenFile(dir, QStringLiteral("名片-5-铜版纸.jpg"), 1),
                      screenFile(dir, QStringLiteral("亚克力发光字-600-600-8.jpg"), 1), screenFile(dir, QStringLiteral("未知项目-1.jpg"), 1)});
        // A real image, unlike the x-filled files. At 3780 dots per metre, about 96 dpi, its 1000
        // by 500 pixels measure roughly 26.5 by 13.2 cm.
        QImage image(1000, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        const QString pic = QDir(dir.path()).filePath(QStringLiteral("室内写真-4-相纸.png"));
        image.save(pic, "PNG");
        d.MatchPictures({pic});
        const QString path = QDir(out).filePath(QStringLiteral("order_doc_match.png"));
        // Grabs directly because screenSave would show the window first.
        const bool saved = d.grab().save(path);
        if (saved)
            QTextStream(stdout) << path << "\n";
        ok &= saved;
    }
    return ok ? 0 : 1;
}
