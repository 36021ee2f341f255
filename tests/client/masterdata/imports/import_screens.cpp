// Renders the commission lines editor and the two import wizards offscreen to PNG for the
// docs, against a real server on loopback with the demo's sample data:
//     build/tests/client/masterdata/imports/xh_import_screens <folder> <source folder>
#include "importfixture.h"

#include "client/masterdata/imports/Aa_intodata_excel3.h"
#include "client/masterdata/imports/Aa_intodata_txt1.h"
#include "client/masterdata/staff/Aa_dispatchdetail_edit1.h"
#include "client/foundation/helpers/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QToolButton>

using namespace xh::client;

namespace {

// Writes the widget as it looks now into folder under name and prints the path. It returns false
// when the image cannot be saved, and main then ends with 1 before the remaining shots.
bool saveImportShot(QWidget &w, const QString &folder, const QString &name)
{
    // No event loop runs here, so layout and paint events left by show() or a click are delivered
    // now, before the grab.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    if (!w.grab().save(path))
        return false;
    QTextStream(stdout) << path << "\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks the platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    // ImportFixture::fixture() builds its paths from this variable, so it must be set before
    // customers.xls is asked for.
    if (argc > 2)
        qputenv("XH_SOURCE_DIR", argv[2]);
    else if (qEnvironmentVariableIsEmpty("XH_SOURCE_DIR"))
        qputenv("XH_SOURCE_DIR", QDir::currentPath().toLocal8Bit());
    QDir().mkpath(out);
    xh::test::ImportFixture f;

    {
        TForm_AA_Dispatchdetail_Edit1 e;
        e.SourceKind = 0;
        e.SourceId = 3;
        // A maximized state would win over the size asked for on the next line.
        e.setWindowState(Qt::WindowNoState);
        e.resize(900, 420);
        e.show();
        if (!saveImportShot(e, out, QStringLiteral("dispatchdetail_edit1.png")))
            return 1;
    }
    {
        TForm_AA_InToData_Excel3 w;
        w.ImportType = 2;
        w.show();
        // Answers the file request in code, so the click below does not wait for a person.
        setFileAnswerer([](const FileRequest &) { return QStringList{xh::test::ImportFixture::fixture(QStringLiteral("customers.xls"))}; });
        w.SpeedButton1->click();
        if (!saveImportShot(w, out, QStringLiteral("intodata_excel3.png")))
            return 1;
        // Goes from page 1 to the mapping page; the next click runs the import and shows its
        // results.
        w.BitBtn2->click();
        if (!saveImportShot(w, out, QStringLiteral("intodata_excel3_mapping.png")))
            return 1;
        w.BitBtn2->click();
        if (!saveImportShot(w, out, QStringLiteral("intodata_excel3_results.png")))
            return 1;
    }
    {
        TForm_AA_InToData_Txt1 w;
        w.StoreId = 2;
        w.StoreName = QStringLiteral("材料仓");
        w.show();
        // BitBtn2 is not clicked in this block, so the path is just shown and need not exist.
        w.Edit1->setText(QStringLiteral("D:\\盘点机\\20170804.txt"));
        if (!saveImportShot(w, out, QStringLiteral("intodata_txt1.png")))
            return 1;
    }
    setFileAnswerer({});
    return 0;
}
