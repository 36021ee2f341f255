// The small shared forms: the date-time picker, the progress form and the busy hint
// (with their texts restored after every use), the shared image lists and the about box.
#include "client/foundation/forms/Frm_about.h"
#include "client/foundation/forms/Importprocess.h"
#include "client/foundation/forms/SharedForms.h"
#include "client/foundation/helpers/SignInState.h"
#include "client/foundation/forms/Xt_datetime_select1.h"
#include "client/foundation/forms/Xt_myhint.h"
#include "client/foundation/forms/Xt_sharecontrol.h"

#include "platform/desktop/DesktopOpen.h"
#include "platform/localdb/ConfigIni.h"
#include "testday.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeView>
#include <QTest>
#include <stdexcept>

using namespace xh::client;

// The shared forms are globals, made anew before each test and destroyed after it, so no text or
// progress value carries over. Pickers and about boxes are built inside the tests. ProgressRun and
// BusyHint are scope objects: they show and set up a shared form when constructed and restore it
// when destroyed, which is why the checks on restored state come after their blocks.
class TstSmallForms : public QObject {
    Q_OBJECT

private slots:
    void init() { CreateSharedForms(); }
    void cleanup() { DestroySharedForms(); }

    void pickerConfirmedAtOnceGivesNow()
    {
        TForm_XT_DateTime_Select1 picker;
        // Empty means nothing was chosen; the text is filled only on confirming.
        QCOMPARE(picker.SelectedDateTime, QString());
        // Taken before the picker appears, so it can serve as the lower bound for the time the
        // picker returns.
        const QDateTime shown = xh::test::testNow();
        picker.show();
        QTest::mouseClick(picker.b, Qt::LeftButton);
        QVERIFY(!picker.isVisible());
        // Checks the text itself for zero padding, a single space and nothing around it, as in
        // 2017-08-04 14:05:00. The parsing below then needs just the value.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(picker.SelectedDateTime).hasMatch());
        const QDateTime got = QDateTime::fromString(picker.SelectedDateTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(xh::test::stampedSince(got, shown), qPrintable(picker.SelectedDateTime));
    }

    void pickerGivesTheChosenDateAndTime()
    {
        TForm_XT_DateTime_Select1 picker;
        picker.show();
        // Date and time come from two separate editors and must be joined into one text, in
        // 24-hour form with seconds.
        picker.DateTimePicker1->setDate(QDate(2017, 8, 4));
        picker.DateTimePicker2->setTime(QTime(14, 5, 0));
        QTest::mouseClick(picker.b, Qt::LeftButton);
        QCOMPARE(picker.SelectedDateTime, QStringLiteral("2017-08-04 14:05:00"));
    }

    void pickerEscapeLeavesItEmpty()
    {
        TForm_XT_DateTime_Select1 picker;
        picker.show();
        // The window is activated by the window system in its own time, so the key is sent only
        // after that; a timeout fails the test here.
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.SelectedDateTime, QString());
        // Rejected is also the value a new dialog starts with, so it is the hidden window above
        // that shows the key was handled.
        QCOMPARE(picker.result(), int(QDialog::Rejected));
    }

    void progressRunRestoresTheForm_data()
    {
        // Both ways out of the loop run as separate rows, each with freshly made forms.
        QTest::addColumn<bool>("throws");
        QTest::newRow("loop ends") << false;
        QTest::newRow("loop raises") << true;
    }

    void progressRunRestoresTheForm()
    {
        QFETCH(bool, throws);
        TForm_Importprocess *form = Form_Importprocess;
        QVERIFY(form);
        QCOMPARE(form->size(), QSize(350, 150));
        QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form->StaticText1->text(), QStringLiteral("正在处理数据，请稍候......"));
        QList<int> values;
        try {
            // Constructed inside the try block, so that on a throw the unwinding destroys it, and
            // restores the form, before the checks below run.
            ProgressRun run(4, QStringLiteral("正在处理Excel，请稍候......"));
            QVERIFY(form->isVisible());
            QCOMPARE(form->ProgressBar1->maximum(), 4);
            QCOMPARE(form->StaticText1->text(), QStringLiteral("正在处理Excel，请稍候......"));
            for (int i = 0; i < 4; ++i) {
                run.step();
                values << form->ProgressBar1->value();
                if (i == 1) {
                    // Changing the text halfway must not disturb the count: the next step still
                    // gives 3.
                    run.setText(QStringLiteral("正在自动匹配项目中，请稍候......"));
                    QCOMPARE(form->StaticText1->text(), QStringLiteral("正在自动匹配项目中，请稍候......"));
                    if (throws)
                        throw std::runtime_error("stop");
                }
            }
        } catch (const std::runtime_error &) {
        }
        // When throwing, the pass with i = 1 records 2 and then leaves, so 3 and 4 are never
        // reached. The round brackets keep the commas of the lists from splitting the macro's
        // arguments.
        QCOMPARE(values, throws ? (QList<int>{1, 2}) : (QList<int>{1, 2, 3, 4}));
        // From here on the same state is expected for both rows, whether the loop ended or raised.
        QVERIFY(!form->isVisible());
        QCOMPARE(form->ProgressBar1->value(), 0);
        QCOMPARE(form->StaticText1->text(), QStringLiteral("正在处理数据，请稍候......"));
    }

    void busyHintRestoresItsText()
    {
        TForm_XT_MyHint *hint = Form_XT_MyHint;
        QVERIFY(hint);
        QCOMPARE(hint->windowTitle(), QStringLiteral("提示"));
        {
            BusyHint busy(QStringLiteral("正在备份数据，请稍候......"));
            QVERIFY(hint->isVisible());
            QCOMPARE(hint->StaticText1->text(), QStringLiteral("正在备份数据，请稍候......"));
        }
        // The end of the block above destroyed the hint object, which hides the form and puts its
        // text back.
        QVERIFY(!hint->isVisible());
        QCOMPARE(hint->StaticText1->text(), QStringLiteral("正在加载数据，请稍候......"));
        {
            // Without an argument the hint keeps the form's standard text. Coming after a hint
            // with its own text, this would also catch one left behind.
            BusyHint busy;
            QCOMPARE(hint->StaticText1->text(), QStringLiteral("正在加载数据，请稍候......"));
        }
    }

    void withoutTheSharedFormsNothingIsShown()
    {
        // The cleanup after this test destroys the forms a second time, so DestroySharedForms must
        // cope with forms already gone.
        DestroySharedForms();
        // The constructors, step, setText and, at the end of the function, both destructors run
        // here without any form, so each has to allow for a null global.
        ProgressRun run(3, QStringLiteral("x"));
        run.step();
        run.setText(QStringLiteral("y"));
        BusyHint busy(QStringLiteral("z"));
        // Neither helper may create the missing forms by itself.
        QVERIFY(!Form_Importprocess && !Form_XT_MyHint);
    }

    void imageLists()
    {
        const TForm_XT_ShareControl *images = Form_XT_ShareControl;
        QVERIFY(images);
        QVERIFY(!images->isVisible());
        QCOMPARE(images->ImgTree.count(), 2);
        QCOMPARE(images->ImgTree.size, QSize(16, 16));
        // Holds no images; a view given this list takes its size from it, which sets the row
        // height tested below.
        QCOMPARE(images->ImgBasicGrid_20.count(), 0);
        QCOMPARE(images->ImgBillState1.count(), 3);
        QCOMPARE(images->ImgShowPic.count(), 2);
        QCOMPARE(images->ImgShowPic.size, QSize(20, 20));
        // The tree icon shows image 0 normally and image 1 for the selected node.
        const QIcon node = images->treeNodeIcon();
        // Compared as images because QImage compares pixels, while icons and pixmaps have no such
        // comparison.
        QCOMPARE(node.pixmap(16, QIcon::Normal).toImage(), images->ImgTree.images[0].pixmap(16).toImage());
        QCOMPARE(node.pixmap(16, QIcon::Selected).toImage(), images->ImgTree.images[1].pixmap(16).toImage());
        // Were both list images alike, the two checks above could not tell the states apart.
        QVERIFY(node.pixmap(16, QIcon::Normal).toImage() != node.pixmap(16, QIcon::Selected).toImage());
    }

    void basicGridGivesRowsTwentyHigh()
    {
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("客户甲")));
        model.appendRow(new QStandardItem(QStringLiteral("客户乙")));
        QFont small;
        // The small font keeps the natural row height under 20, so a height of 20 can come only
        // from the image list. The plain view, with the same font and model, proves that.
        small.setPixelSize(9);
        QTreeView plain;
        plain.setFont(small);
        plain.setModel(&model);
        QTreeView grid;
        grid.setFont(small);
        grid.setModel(&model);
        Form_XT_ShareControl->useImageList(&grid, Form_XT_ShareControl->ImgBasicGrid_20);
        // Both views are shown before measuring, so that their rows are laid out.
        plain.show();
        grid.show();
        QVERIFY(plain.visualRect(model.index(0, 0)).height() < 20);
        QCOMPARE(grid.visualRect(model.index(0, 0)).height(), 20);
        QCOMPARE(grid.visualRect(model.index(1, 0)).height(), 20);
        QCOMPARE(grid.iconSize(), QSize(20, 20));
    }

    void aboutBox()
    {
        QTemporaryDir dir;
        // The about box is given no folder; it finds its settings through this one, so it has to
        // be set before the box is built.
        signIn().AppDir = dir.path();
        QCoreApplication::setApplicationVersion(QStringLiteral("6.1.0.0"));
        {
            TFrm_About about;
            about.show();
            QCOMPARE(about.windowTitle(), QStringLiteral("关于..."));
            QCOMPARE(about.Label7->text(), QStringLiteral("6.1.0.0000(Build2017080401)"));
            // No contact data set: those lines are left out.
            QVERIFY(!about.Label8->isVisible() && !about.Label2->isVisible() && !about.Label9->isVisible());
        }
        // Written after the first box is gone and before the second is built, so the two show the
        // same folder without and with contact data.
        xh::localdb::ConfigIni ini(dir.path());
        ini.setValue(QStringLiteral("About/Phone"), QStringLiteral("0591-12345678"));
        ini.setValue(QStringLiteral("About/Website"), QStringLiteral("www.example.cn"));
        // Declared before the handler that captures it by reference, so it outlives it.
        QList<QUrl> opened;
        xh::desktop::ScopedOpenHandler watch([&opened](const xh::desktop::OpenRequest &r) {
            opened << r.url;
            return true;
        });
        TFrm_About about;
        about.show();
        QCOMPARE(about.Label4->text(), QStringLiteral("0591-12345678"));
        QVERIFY(about.Label4->isVisible());
        // Each contact line depends on its own entry: this one has none and stays hidden while its
        // neighbours appear.
        QVERIFY(!about.Label2->isVisible());
        QCOMPARE(about.Label9->toolTip(), QStringLiteral("访问官方网站"));
        QTest::mouseClick(about.Label9, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.cn"))});
    }
};

QTEST_MAIN(TstSmallForms)
#include "tst_smallforms.moc"
