// Renders the staff windows offscreen to PNG for the docs, against a real server on loopback
// with the demo's sample data: the staff list, the editor, the commission formula, the
// birthday list and the picture window.
//     build/tests/client/masterdata/staff/xh_staff_screens <folder>
#include "stafffixture.h"

#include "client/masterdata/pictures/Aa_picconfig.h"
#include "client/masterdata/staff/Aa_staff.h"
#include "client/masterdata/staff/Aa_staff_birthday.h"
#include "client/masterdata/staff/Aa_staff_edit1.h"
#include "client/masterdata/staff/Aa_staff_formula.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>

using namespace xh::client;

namespace {

// Processes the pending events first, so that layouts and data shown by them are in the grabbed
// picture. It prints the path after a successful save and returns false when the file cannot be
// written; main then stops with exit code 1 and makes no further pictures.
bool saveStaffShot(QWidget &w, const QString &folder, const QString &name)
{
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
    // Has to be set before the QApplication is constructed, because the platform plugin is chosen
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Without an argument the folder is relative to the working directory, so the program is then
    // best started from the root of the source tree.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::StaffFixture f;
    // Fills in jobs, addresses and remarks before the first window loads, so that the pictures
    // show them.
    f.db().execScript(QStringLiteral(
        "update aa_staff set job='设计主管', adr='福州市鼓楼区东街12号', remark='负责门头设计' where staffid=3;"
        "update aa_staff set job='喷绘师傅', adr='福州市台江区上海路8号' where staffid=4;"
        "update aa_staff set job='业务经理', adr='福州市仓山区金山大道20号', remark='大客户' where staffid=2;"));

    TForm_AA_Staff list;
    list.resize(1100, 560);
    list.show();
    list.selectRow(5);
    if (!saveStaffShot(list, out, QStringLiteral("staff_list.png")))
        return 1;

    {
        // Each further window lives in a block of its own and is gone before the next one opens.
        // The list stays alive throughout, as this editor's parent.
        TForm_AA_Staff_Edit1 editor(&list);
        editor.setOpening({1, 2, &list, 0, {}});
        editor.show();
        if (!saveStaffShot(editor, out, QStringLiteral("staff_edit1.png")))
            return 1;
        // The second picture shows the same open editor turned to another page.
        editor.PageControl1->setCurrentWidget(editor.TabSheet4);
        if (!saveStaffShot(editor, out, QStringLiteral("staff_edit1_departments.png")))
            return 1;
        editor.BitBtn3->click();
    }
    {
        TForm_AA_Staff_Formula formula;
        formula.RichEdit1->setPlainText(QStringLiteral("<开单员>*<业务总额>*0.05+[<安装提成>-1]"));
        formula.show();
        if (!saveStaffShot(formula, out, QStringLiteral("staff_formula.png")))
            return 1;
    }
    {
        TForm_AA_Staff_Birthday birthdays;
        birthdays.resize(900, 420);
        birthdays.show();
        // Rows count from 0, so row 1 exists only from two rows on; with fewer the picture is
        // taken without a tick.
        if (birthdays.listRowCount() > 1)
            birthdays.setTicked(1, true);
        if (!saveStaffShot(birthdays, out, QStringLiteral("staff_birthday.png")))
            return 1;
    }
    {
        TForm_AA_Picconfig pictures;
        pictures.OwnerKind = 0;
        pictures.OwnerId = 6;
        pictures.resize(720, 480);
        pictures.show();
        if (!saveStaffShot(pictures, out, QStringLiteral("staff_pictures.png")))
            return 1;
    }
    return 0;
}
