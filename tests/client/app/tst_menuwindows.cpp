// Every window of the menu, as xhclient registers it, opened over a real server with the
// demo's data and a fresh application folder: each of its grids (on every tab) has columns.
// A grid whose columns come from an operator's layout falls back on the shipped default
// layout of its grid name, so a grid name a window asks for and resources/localdb/grids.sql
// does not ship leaves that grid without a column: this walk finds it, whichever window it is.
#include "dictionaryfixture.h"

#include "client/app/Forms.h"
#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Dialogs.h"
#include "client/frames/lookups/LookupFrame.h"
#include "client/shell/MenuTable.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace xh::client;

namespace {

bool insideLookupFrame(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const LookupFrame *>(w))
            return true;
    return false;
}

// The grids of a window without a column: "objectName" of each (the class where it has none).
QStringList gridsWithoutColumns(QWidget *window)
{
    QStringList empty;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        const bool grid = qobject_cast<QTableView *>(view) || qobject_cast<QTreeView *>(view);
        // A combo box's own list, and the grid of a lookup frame (its columns come with the
        // rows it is asked for), are no grid of the window.
        if (!grid || !view->model() || view->window() != window || insideLookupFrame(view))
            continue;
        if (view->model()->columnCount() == 0)
            empty << (view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className()) : view->objectName());
    }
    return empty;
}

// Shows every tab of the window once, so that grids read when their tab first shows are read.
void visitTabs(QWidget *window)
{
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
}

} // namespace

class TstMenuWindows : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<xh::test::DictionaryFixture> f;

private slots:
    void initTestCase()
    {
        f = std::make_unique<xh::test::DictionaryFixture>();
        RegisterApplicationForms(Forms());
        // Boxes a window shows while it loads are answered No and counted against nothing here.
        setDialogAnswerer([](const DialogRequest &) { return false; });
    }
    void cleanupTestCase()
    {
        setDialogAnswerer({});
        f.reset();
    }

    void everyGridOfEveryWindowHasColumns_data()
    {
        QTest::addColumn<QString>("item");
        int windows = 0;
        for (const MenuCommand &row : MenuCommands()) {
            if (row.open != MenuOpen::Mdi && row.open != MenuOpen::Modeless && row.open != MenuOpen::Modal)
                continue;
            const FormEntry *entry = Forms().find(row.itemName());
            if (!entry || !entry->create)
                continue;
            ++windows;
            QTest::newRow(qPrintable(row.itemName() + QLatin1Char(' ') + row.captionText())) << row.itemName();
        }
        // The walk covers the menu: far more than the handful of windows a broken lookup would leave.
        QVERIFY2(windows >= 40, qPrintable(QString::number(windows)));
    }
    void everyGridOfEveryWindowHasColumns()
    {
        QFETCH(QString, item);
        const MenuCommand *row = FindMenuCommand(item);
        QVERIFY(row);
        QPointer<QWidget> window = Forms().find(item)->create(nullptr);
        QVERIFY(window);
        window->show();
        QCoreApplication::processEvents();
        visitTabs(window);
        const QStringList empty = gridsWithoutColumns(window);
        delete window.data();
        QVERIFY2(empty.isEmpty(), qPrintable(QStringLiteral("grids without columns: ") + empty.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TstMenuWindows)
#include "tst_menuwindows.moc"
