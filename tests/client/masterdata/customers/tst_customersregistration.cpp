// The menu commands 客户目录, 客户分类, 产品分类 and 厂商/外协分类 open the customer list and
// the category editor through the form registry.
#include "customerfixture.h"

#include "client/masterdata/customers/Aa_customer.h"
#include "client/frames/trees/Aa_tree.h"
#include "client/masterdata/customers/CustomersRegistration.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/shell/MenuTable.h"

using namespace xh::client;

// Each data row names one menu item and is followed from the menu table through the form registry
// to the window its create function returns; caption, opening mode and target class have to agree
// along the way.
class TstCustomersRegistration : public QObject {
    Q_OBJECT

private slots:
    void menuCommandsOpenTheirWindows_data()
    {
        // The table and key columns are compared for modal rows alone, so the customer list row
        // leaves them empty.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("客户目录") << "N135" << "客户目录" << false << QString() << QString();
        QTest::newRow("客户分类") << "N133" << "客户分类" << true << "aa_customertype" << "customertypeid";
        // The tree window handles the other category tables too: their commands are no dead ends.
        QTest::newRow("产品分类") << "N19" << "产品分类" << true << "aa_goodstype" << "goodstypeid";
        QTest::newRow("厂商/外协分类") << "N312" << "厂商/外协分类" << true << "aa_providertype" << "providertypeid";
    }

    void menuCommandsOpenTheirWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(bool, modal);
        QFETCH(QString, table);
        QFETCH(QString, key);
        // Declared first, the fixture is destroyed last and outlives the registry and the window
        // made below.
        xh::test::CustomerFixture f;
        FormRegistry r;
        RegisterCustomerForms(r);
        const MenuCommand *row = FindMenuCommand(item);
        // QVERIFY leaves the function on failure, so row is not dereferenced when the item has no
        // menu command.
        QVERIFY(row);
        QCOMPARE(row->captionText(), caption);
        QCOMPARE(row->open, modal ? MenuOpen::Modal : MenuOpen::Mdi);
        const FormEntry *entry = r.find(item);
        QVERIFY(entry && entry->create);
        // Dialogs are owned by the main window, MDI children by nobody until they are placed.
        QWidget owner;
        QWidget *made = entry->create(modal ? &owner : nullptr);
        // A modal window is deleted by owner, its parent. An MDI child is created without one, so
        // this pointer deletes it, also when a later check returns early.
        std::unique_ptr<QWidget> unowned(modal ? nullptr : made);
        if (modal) {
            // The cast gives null for a window of any other class, which the next check catches
            // before the members are read.
            auto *tree = qobject_cast<TForm_AA_Tree *>(made);
            QVERIFY(tree);
            QCOMPARE(tree->parentWidget(), &owner);
            QCOMPARE(tree->TreeMode, 0);
            QCOMPARE(tree->TableName, table);
            QCOMPARE(tree->KeyField, key);
            QCOMPARE(tree->windowTitle(), caption);
            QCOMPARE(QString::fromLatin1(row->target), QStringLiteral("TForm_AA_Tree"));
        } else {
            auto *list = qobject_cast<TForm_AA_Customer *>(made);
            QVERIFY(list);
            QCOMPARE(list->windowTitle(), caption);
            QCOMPARE(QString::fromLatin1(row->target), QStringLiteral("TForm_AA_Customer"));
        }
    }
};

QTEST_MAIN(TstCustomersRegistration)
#include "tst_customersregistration.moc"
