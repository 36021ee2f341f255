// Renders 客户生日提醒, 选择客户, 选择往来单位, 新增资料 and 选择地址 offscreen to PNG for the
// docs, against a real server on loopback with the demo's sample data of today:
// build/tests/client/masterdata/customers/xh_picker_screens <folder>.
#include "customerfixture.h"

#include "client/frames/lists/SortedListView.h"
#include "client/frames/lookups/Aa_adr_select2.h"
#include "client/masterdata/customers/Aa_customer_birthday.h"
#include "client/pickers/Aa_company_edit1.h"
#include "client/pickers/Aa_company_select1.h"
#include "client/pickers/Aa_customer_select1.h"
#include "testday.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTextStream>
#include <QTreeView>

using namespace xh::client;

namespace {

// Builds each window in its own block of main, brings it into a state worth showing and hands it
// to saveShot, which shows it, lets pending events run and writes the grabbed image. All windows
// read the one database behind the shared fixture, and each is destroyed at the end of its block
// before the next is built. A failed save doesn't stop the run: it is kept in ok, the other
// windows are still rendered, and the exit code becomes 1.
bool saveShot(QWidget &w, const QString &folder, const QString &name)
{
    w.show();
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
    // Qt picks its platform plugin while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::CustomerFixture f;
    xh::server::addDemoSamples(f.srv.server().catalog(), f.srv.demo().accountSetId, xh::test::testDay());
    // Written before the birthday window exists, so whatever that window reads on opening already
    // holds 10.
    f.db().exec(QStringLiteral("update xt_accountset set cfgvalues='10' where cfgkey='birthdayahead'"));

    bool ok = true;
    {
        TForm_AA_Customer_Birthday list;
        list.setWindowState(Qt::WindowNoState);
        list.resize(980, 520);
        list.show();
        list.setTicked(0, true);
        // saveShot stands left of &&, so it runs even when ok is already false. The other way
        // round, one failure would skip every later shot.
        ok = saveShot(list, out, QStringLiteral("customer_birthday.png")) && ok;
    }
    {
        TForm_AA_Customer_Select1 picker;
        picker.setWindowState(Qt::WindowNoState);
        picker.resize(1100, 560);
        picker.show();
        picker.TreeView1->expandAll();
        picker.selectRow(2);
        ok = saveShot(picker, out, QStringLiteral("customer_picker.png")) && ok;
    }
    {
        TForm_AA_Company_Select1 picker;
        picker.resize(1000, 540);
        picker.show();
        picker.selectRow(1);
        ok = saveShot(picker, out, QStringLiteral("company_picker.png")) && ok;
    }
    {
        TForm_AA_Company_Edit1 quickAdd;
        quickAdd.CheckBox1->setChecked(true);
        quickAdd.CheckBox1->setEnabled(false);
        quickAdd.Edit1->setText(QStringLiteral("福州彩虹广告"));
        quickAdd.Edit2->setText(QStringLiteral("陈先生"));
        quickAdd.Edit4->setText(QStringLiteral("13805910088"));
        quickAdd.Edit3->setText(QStringLiteral("福州市鼓楼区五四路88号"));
        ok = saveShot(quickAdd, out, QStringLiteral("company_quickadd.png")) && ok;
    }
    {
        TForm_AA_Adr_Select2 addresses;
        addresses.CompanyId = 0;
        ok = saveShot(addresses, out, QStringLiteral("address_picker.png")) && ok;
    }
    return ok ? 0 : 1;
}
