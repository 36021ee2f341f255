// Renders the product list, the calculation-type picker and the product editor (基本信息 and
// 存放仓库) offscreen to PNG for the docs,
// against a real server on loopback with the demo products:
// build/tests/client/masterdata/products/xh_product_screens <folder>.
#include "goodsfixture.h"

#include "client/pickers/Aa_calctype_select1.h"
#include "client/masterdata/products/Aa_goods.h"
#include "client/masterdata/products/Aa_goods_edit1.h"
#include "client/frames/ListCaller.h"

#include "client/frames/lists/SortedListView.h"

#include <QApplication>
#include <QTabWidget>
#include <QDir>
#include <QTextStream>
#include <QTreeView>

using namespace xh::client;

namespace {

// The one product the editor shows.
class ProductScreenCaller : public ListCaller {
public:
    // Holds the product key for the editor, which asks for a list behind it. No real list window
    // is needed for the picture.
    explicit ProductScreenCaller(int key) : key_(key) {}
    int listRowCount() const override { return 1; }
    int listCurrentRow() const override { return 0; }
    // With a single row the current row stays 0, so a request to move is ignored.
    void setListCurrentRow(int) override {}
    // Answers the same key whatever row is asked for, in agreement with the one row reported
    // above.
    int listKeyAt(int) const override { return key_; }
    void listRefreshRecord(int) override {}

private:
    int key_;
};

} // namespace

// Takes four pictures in three blocks, each window being destroyed at the end of its block. The
// first save that fails ends the program with exit code 1, so pictures already written stay in the
// folder.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Without an argument the folder is relative to the working directory, so the program is then
    // meant to be started where docs/screenshots should lie.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::GoodsFixture f;
    QTextStream log(stdout);
    {
        TForm_AA_Goods list;
        list.resize(1100, 600);
        list.show();
        list.TreeView1->expandAll();
        // Ticks and the selected row are separate states: rows 3 and 5 are ticked while row 1 is
        // selected, so the picture shows both.
        list.setTicked(3, true);
        list.setTicked(5, true);
        list.selectRow(1);
        QApplication::processEvents();
        const QString path = QDir(out).filePath(QStringLiteral("products.png"));
        if (!list.grab().save(path))
            return 1;
        log << path << "\n";
    }
    {
        TForm_AA_Calctype_Select1 picker;
        picker.show();
        // Index 2 counts from 0, so the third calculation type, 面积x数量x单价, is highlighted.
        picker.ListView1->setCurrentIndex(picker.ListView1->model()->index(2, 0));
        QApplication::processEvents();
        const QString path = QDir(out).filePath(QStringLiteral("calctype.png"));
        if (!picker.grab().save(path))
            return 1;
        log << path << "\n";
    }
    {
        // CP0017 (LED模组): kept in 主仓库 and 材料仓 with limits.
        ProductScreenCaller caller(17);
        TForm_AA_Goods_Edit1 editor;
        // Key 17 is passed here and is also what the caller returns, so both name the same
        // product. The editor receives a pointer to the caller, which is declared first and
        // therefore outlives it.
        editor.setOpening({1, 17, &caller, 0, QString()});
        editor.show();
        QApplication::processEvents();
        const QString basic = QDir(out).filePath(QStringLiteral("product-editor.png"));
        if (!editor.grab().save(basic))
            return 1;
        log << basic << "\n";
        // Turns the same open editor to its second page. Events are processed again before the
        // grab, because the page has not been laid out and painted until then.
        editor.PageControl1->setCurrentWidget(editor.TabSheet3);
        QApplication::processEvents();
        const QString stores = QDir(out).filePath(QStringLiteral("product-editor-stores.png"));
        if (!editor.grab().save(stores))
            return 1;
        log << stores << "\n";
        // Set before close(), because close() delivers the close event at once.
        editor.Cancelled = true;
        editor.close();
    }
    return 0;
}
