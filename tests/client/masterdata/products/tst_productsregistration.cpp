// The menu command 产品目录 opens the product list through the form registry.
#include "goodsfixture.h"

#include "client/masterdata/products/Aa_goods.h"
#include "client/pickers/GoodsEditorOpener.h"
#include "client/masterdata/products/ProductsRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/MenuTable.h"

using namespace xh::client;

class TstProductsRegistration : public QObject {
    Q_OBJECT

private slots:
    // Follows the command N230 from the menu row to the registry entry and on to the window that
    // entry creates.
    void productListOpensFromItsCommand()
    {
        // Declared first and so destroyed last, after the window and the registry below.
        xh::test::CustomerFixture f;
        FormRegistry r;
        // Checked before the registration, so that the checks after it prove what
        // RegisterProductForms added.
        QVERIFY(!r.opens(Openable::Product, OpenMode::New));
        RegisterProductForms(r);
        // The registration brings the product editor behind 新增, 修改 and 复制产品.
        QVERIFY(r.opens(Openable::Product, OpenMode::New));
        QVERIFY(r.opens(Openable::Product, OpenMode::Edit));
        const MenuCommand *row = FindMenuCommand(QStringLiteral("N230"));
        QVERIFY(row);
        QCOMPARE(row->captionText(), QStringLiteral("产品目录"));
        QCOMPARE(row->open, MenuOpen::Mdi);
        QCOMPARE(QString::fromLatin1(row->target), QStringLiteral("TForm_AA_Goods"));
        const FormEntry *entry = r.find(QStringLiteral("N230"));
        // Both the entry and its create function are tested, since the next line calls through
        // them.
        QVERIFY(entry && entry->create);
        // Created without a parent, so nothing else would delete the window; the unique_ptr owns
        // it.
        std::unique_ptr<QWidget> made(entry->create(nullptr));
        auto *list = qobject_cast<TForm_AA_Goods *>(made.get());
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("产品目录"));
        QVERIFY(!list->parentWidget());
    }
};

QTEST_MAIN(TstProductsRegistration)
#include "tst_productsregistration.moc"
