// Renders the supplier windows offscreen to PNG for the docs, against a real server on
// loopback with the demo's sample data:
// build/tests/client/masterdata/customers/xh_supplier_screens <folder>.
#include "supplierfixture.h"

#include "client/frames/bill/BillLineGrid.h"
#include "client/masterdata/customers/Aa_provider.h"
#include "client/masterdata/customers/Aa_provider_edit1.h"
#include "client/pickers/Aa_provider_select1.h"
#include "client/pickers/Aa_provider_select2.h"
#include "client/pickers/Aa_provider_select3.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTextStream>

using namespace xh::client;

namespace {

// Walks through the supplier windows in one function, each shown by main before saveScreen lets
// pending events run and writes the grabbed image. Unlike a run that collects failures, the first
// image that can't be saved ends the program with 1, and the later ones are not made. The windows
// live until main returns, all on the one database the fixture set up.
bool saveScreen(QWidget &w, const QString &folder, const QString &name)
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::SupplierFixture f;
    // Done before any window is built. Companies 7 and 8 get a payable and the same figure negated
    // as balance: 4200 gives -4200. The price row ties goods 1 to provider 10 and is there for the
    // price picker below, which asks for GoodsId 1.
    f.db().execScript(QStringLiteral("update aa_company set ap=4200, balance=-4200 where companyid=7;"
                                     "update aa_company set ap=1860.5, balance=-1860.5 where companyid=8;"
                                     "insert into aa_goodsproviderprice (goodsid, providerid, price) values (1, 10, 10.8);"));

    TForm_AA_Provider list;
    list.resize(1100, 600);
    list.show();
    list.setTicked(1, true);
    list.selectRow(3);
    if (!saveScreen(list, out, QStringLiteral("suppliers.png")))
        return 1;

    // The editor gets the address of this list, so the list is declared first and outlives it.
    // Index 0 in keys is record 7, the one opened.
    xh::test::IdListCaller caller;
    caller.keys = {7};
    caller.current = 0;
    TForm_AA_Provider_Edit1 editor;
    editor.setOpening({1, 7, &caller, 0, QString()});
    editor.show();
    editor.PageControl1->setCurrentWidget(editor.TabSheet2);
    editor.DBGridEh4->selectCell(1, QStringLiteral("phone"));
    if (!saveScreen(editor, out, QStringLiteral("supplier_editor_linkmen.png")))
        return 1;
    editor.hide();

    TForm_AA_Provider_Select1 picker;
    picker.resize(1000, 560);
    picker.show();
    picker.selectRow(1);
    if (!saveScreen(picker, out, QStringLiteral("supplier_picker.png")))
        return 1;

    TForm_AA_Provider_Select2 outsourcers;
    outsourcers.resize(560, 500);
    outsourcers.show();
    outsourcers.setTicked(0, true);
    outsourcers.setTicked(2, true);
    if (!saveScreen(outsourcers, out, QStringLiteral("outsourcer_picker.png")))
        return 1;

    TForm_AA_Provider_Select3 prices;
    // Set before show, so the goods are known when the window opens.
    prices.GoodsId = 1;
    prices.resize(560, 500);
    prices.show();
    prices.selectRow(0);
    if (!saveScreen(prices, out, QStringLiteral("outsourcer_price_picker.png")))
        return 1;
    return 0;
}
