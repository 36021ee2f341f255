// Renders the product list and the calculation-type picker offscreen to PNG for the docs,
// against a real server on loopback with the demo products:
// build/tests/client/masterdata/products/xh_product_screens <folder>.
#include "goodsfixture.h"

#include "client/masterdata/products/Aa_calctype_select1.h"
#include "client/masterdata/products/Aa_goods.h"

#include "client/foundation/lists/SortedListView.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>
#include <QTreeView>

using namespace xh::client;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(out);
    xh::test::GoodsFixture f;
    QTextStream log(stdout);
    {
        TForm_AA_Goods list;
        list.resize(1100, 600);
        list.show();
        list.TreeView1->expandAll();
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
        picker.ListView1->setCurrentIndex(picker.ListView1->model()->index(2, 0));
        QApplication::processEvents();
        const QString path = QDir(out).filePath(QStringLiteral("calctype.png"));
        if (!picker.grab().save(path))
            return 1;
        log << path << "\n";
    }
    return 0;
}
