// Renders the product picker with its basket, the price query and the price history offscreen
// to PNG for the docs, against a real server on loopback with the demo products and bills:
// build/tests/client/masterdata/products/xh_product_picker_screens <folder>.
#include "goodsfixture.h"

#include "client/pickers/Aa_goods_select4.h"
#include "client/pickers/Aa_price_select1.h"
#include "client/pickers/Aa_price_select2.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextStream>
#include <QTreeView>

using namespace xh::client;

namespace {

// Draws a window that is already shown into folder/name and returns whether the file was written.
// The path goes to the log only after a successful save, so a path on stdout means a picture
// exists.
bool saveScreen(QWidget &w, const QString &folder, const QString &name, QTextStream &log)
{
    // Lets pending show, layout and paint events run first; otherwise the picture could catch the
    // window half laid out.
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name);
    if (!w.grab().save(path))
        return false;
    log << path << "\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, since the platform plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    // Built after QApplication and before the windows, so the signed-in client and sample rows
    // exist when they load. The inner blocks destroy each window while the fixture is still alive.
    xh::test::GoodsFixture f;
    QTextStream log(stdout);
    {
        TForm_AA_Goods_Select4 picker;
        picker.PriceCaption = QStringLiteral("参考售价");
        picker.CustomerId = 1;
        // Clears a maximised state so that the size asked for next is the size of the picture.
        picker.setWindowState(Qt::WindowNoState);
        picker.resize(1100, 640);
        picker.show();
        picker.TreeView1->expandAll();
        // The handler takes no row, so the row is selected before each call. Row 6 comes twice: a
        // product already in the basket has its quantity raised by 1, so the basket shows two
        // lines, one of quantity 2.
        for (int row : {3, 6, 6}) {
            picker.selectRow(row);
            picker.ListView1DblClick();
        }
        picker.selectRow(1);
        if (!saveScreen(picker, out, QStringLiteral("product-picker.png"), log))
            return 1;
    }
    {
        TForm_AA_Price_Select1 query;
        query.resize(1100, 500);
        query.show();
        query.CheckBox1->setChecked(false);
        query.Edit2->setText(QStringLiteral("CP000"));
        // Calls the search handler directly, once the check box and the text it runs with are in
        // place.
        query.SpeedButton2Click();
        if (!saveScreen(query, out, QStringLiteral("price-query.png"), log))
            return 1;
    }
    {
        TForm_AA_Price_Select2 popup;
        // The product and the mode are set before show(), as PickerBill::PickPrice sets them
        // before it opens the same window.
        popup.GoodsId = 4;
        popup.SelectMode = 2;
        popup.setWindowState(Qt::WindowNoState);
        popup.resize(1100, 400);
        popup.show();
        popup.selectRow(0);
        if (!saveScreen(popup, out, QStringLiteral("price-history.png"), log))
            return 1;
    }
    return 0;
}
