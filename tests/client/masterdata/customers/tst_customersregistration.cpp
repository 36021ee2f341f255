// The menu commands 客户目录 and 客户分类 open the customer list and the customer category
// editor through the form registry.
#include "customerfixture.h"

#include "client/masterdata/customers/Aa_customer.h"
#include "client/masterdata/customers/Aa_tree.h"
#include "client/masterdata/customers/CustomersRegistration.h"
#include "client/shell/FormRegistry.h"
#include "client/shell/MenuTable.h"

using namespace xh::client;

class TstCustomersRegistration : public QObject {
    Q_OBJECT

private slots:
    void menuCommandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("modal");
        QTest::newRow("客户目录") << "N135" << "客户目录" << false;
        QTest::newRow("客户分类") << "N133" << "客户分类" << true;
    }

    void menuCommandsOpenTheirWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(bool, modal);
        xh::test::CustomerFixture f;
        FormRegistry r;
        RegisterCustomerForms(r);
        const MenuCommand *row = FindMenuCommand(item);
        QVERIFY(row);
        QCOMPARE(row->captionText(), caption);
        QCOMPARE(row->open, modal ? MenuOpen::Modal : MenuOpen::Mdi);
        const FormEntry *entry = r.find(item);
        QVERIFY(entry && entry->create);
        // Dialogs are owned by the main window, MDI children by nobody until they are placed.
        QWidget owner;
        QWidget *made = entry->create(modal ? &owner : nullptr);
        std::unique_ptr<QWidget> unowned(modal ? nullptr : made);
        if (modal) {
            auto *tree = qobject_cast<TForm_AA_Tree *>(made);
            QVERIFY(tree);
            QCOMPARE(tree->parentWidget(), &owner);
            QCOMPARE(tree->TreeMode, 0);
            QCOMPARE(tree->TableName, QStringLiteral("aa_customertype"));
            QCOMPARE(tree->KeyField, QStringLiteral("customertypeid"));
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
