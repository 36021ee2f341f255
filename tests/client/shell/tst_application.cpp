// The client's application object: an exception of a clicked command or one that escapes
// an event handler is shown and logged, and the main window goes on; Qt's own texts come in
// Chinese.
#include "shellsession.h"

#include "client/foundation/forms/FormRegistry.h"
#include "client/foundation/helpers/Application.h"
#include "client/foundation/helpers/ErrorLog.h"
#include "client/foundation/helpers/FileDialogDates.h"
#include "client/foundation/helpers/Program.h"
#include "client/shell/Main.h"
#include "client/shell/ShellForms.h"
#include "client/shell/Toolbar.h"
#include "platform/localdb/SecretStore.h"
#include "testday.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <stdexcept>

using namespace xh::client;
using namespace shelltest;

namespace {

QString errorLogText(const QString &appDir)
{
    QFile f(ErrorLogFilePath(appDir, xh::test::testDay()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2).remove(QChar(0xFEFF));
}

QToolButton *buttonOf(TForm_main &main, const QString &item)
{
    for (QAction *a : main.ToolBar1->actions())
        if (ToolbarButtonItem(a) == item)
            return qobject_cast<QToolButton *>(main.ToolBar1->widgetForAction(a));
    return nullptr;
}

} // namespace

class TstApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        xh::localdb::setSecretStore(std::make_unique<xh::localdb::MemorySecretStore>());
        SetProgramEndHandler([] {});
        RegisterShellForms(Forms());
    }

    // A window's handler that fails unexpectedly, started by a click on its toolbar button or
    // its menu item: the failure is shown and logged before it could unwind through Qt's
    // event delivery, and the program goes on.
    void anExceptionOfAClickedCommandIsShownAndTheWindowGoesOn_data()
    {
        QTest::addColumn<bool>("fromToolbar");
        QTest::newRow("toolbar button") << true;
        QTest::newRow("menu item") << false;
    }
    void anExceptionOfAClickedCommandIsShownAndTheWindowGoesOn()
    {
        QFETCH(bool, fromToolbar);
        Session s;
        s.start();
        s.login(s.srv->demo().adminStaffId, xh::test::AdminPassword);
        // 价格查询 stands for a window whose handler fails unexpectedly.
        Forms().addAction(QStringLiteral("N92"), [](FormHost &) { throw std::runtime_error("价格表读取时出错"); });
        QPointer<TForm_main> main = new TForm_main;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QToolButton *price = buttonOf(*main, QStringLiteral("N92"));
        QVERIFY(price && price->isEnabled());

        QList<DialogRequest> shown;
        {
            ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
                shown << r;
                return true;
            });
            if (fromToolbar)
                QTest::mouseClick(price, Qt::LeftButton);
            else
                main->MenuItem(QStringLiteral("N92"))->trigger();
        }
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, DialogKind::Error);
        QCOMPARE(shown[0].text, QStringLiteral("程序发生错误"));
        QCOMPARE(shown[0].details, QStringLiteral("价格表读取时出错"));
        QVERIFY2(errorLogText(s.appDir->path()).contains(QStringLiteral("\t错误代码：90200\t错误信息：价格表读取时出错\r\n")),
                 qPrintable(errorLogText(s.appDir->path())));

        // The program goes on: the window is there and its commands work.
        QVERIFY(main && main->isVisible());
        QVERIFY(main->RunCommand(QStringLiteral("N93")));
        QVERIFY(main->ActivateChild(QStringLiteral("升级日志")));
        QCOMPARE(main->Children().size(), 2);

        Forms().remove(QStringLiteral("N92"));
        delete main.data();
        s.stop();
    }

    // The last resort: an exception that escapes an event handler ends in notify(), which
    // shows and logs it; the event counts as not handled.
    void anExceptionThatEscapesAnEventHandlerIsShown()
    {
        QTemporaryDir appDir;
        signIn().AppDir = appDir.path();
        struct Failing : QObject {
            bool event(QEvent *e) override
            {
                if (e->type() == QEvent::User)
                    throw std::runtime_error("事件处理出错");
                return QObject::event(e);
            }
        } failing;
        QList<DialogRequest> shown;
        ScopedDialogAnswerer answer([&shown](const DialogRequest &r) {
            shown << r;
            return true;
        });
        QEvent event(QEvent::User);
        QVERIFY(!QCoreApplication::sendEvent(&failing, &event));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].kind, DialogKind::Error);
        QCOMPARE(shown[0].text, QStringLiteral("程序发生错误"));
        QCOMPARE(shown[0].details, QStringLiteral("事件处理出错"));
        QVERIFY(errorLogText(appDir.path()).contains(QStringLiteral("\t错误代码：90200\t错误信息：事件处理出错\r\n")));
        signIn().AppDir.clear();
    }

    void qtTextsAreChinese()
    {
        QVERIFY(Application::InstallQtTranslations());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }

    // The calendar of every date box, whatever the machine's locale: Chinese month and day
    // names. The file dialogs: "文件夹" for a folder, dates as the client writes them.
    void calendarsAndFileDialogsAreChinese()
    {
        Application::InstallClientLook();
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2026, 12, 14));
        calendar.show();
        auto *month = calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("十二月"));
        auto *days = calendar.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        QStringList dayNames;
        for (int c = 0; c < days->model()->columnCount(); ++c)
            dayNames << days->model()->index(0, c).data().toString();
        QVERIFY2(dayNames.contains(QStringLiteral("周一")) && dayNames.contains(QStringLiteral("周日")), qPrintable(dayNames.join(QLatin1Char(' '))));
        QVERIFY(!QApplication::windowIcon().isNull());
        // Each size drawn from its own file; a size between two from the larger, made smaller;
        // one above them all from the largest; the disabled look differs from the normal one.
        const QIcon icon = QApplication::windowIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        for (const int side : {16, 32, 256}) {
            const QImage own = QImage(QStringLiteral(":/icons/xhclient-%1.png").arg(side)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY(!own.isNull());
            QCOMPARE(icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), own);
        }
        QCOMPARE(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
        QCOMPARE(icon.actualSize(QSize(40, 40)), QSize(40, 40));
        QCOMPARE(icon.pixmap(QSize(300, 300)).size(), QSize(256, 256));
        QCOMPARE(icon.actualSize(QSize(300, 300)), QSize(256, 256));
        QVERIFY(icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage() != icon.pixmap(QSize(32, 32)).toImage());

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("设计稿")));
        QFileDialog dialog(nullptr, QStringLiteral("选择文件"), dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(details);
        QModelIndex folder;
        QTRY_VERIFY((folder = details->model()->index(0, 0, details->rootIndex())).isValid());
        QCOMPARE(folder.data().toString(), QStringLiteral("设计稿"));
        QCOMPARE(folder.siblingAtColumn(2).data().toString(), QStringLiteral("文件夹"));
        auto *dates = qobject_cast<FileDialogDateDelegate *>(details->itemDelegateForColumn(3));
        QVERIFY(dates);
        QTRY_VERIFY(!dates->dateText(folder.siblingAtColumn(3)).isEmpty());
        QCOMPARE(dates->dateText(folder.siblingAtColumn(3)),
                 QFileInfo(QDir(dir.path()).filePath(QStringLiteral("设计稿"))).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
};

XH_TEST_MAIN_APP(TstApplication, Application)

#include "tst_application.moc"
