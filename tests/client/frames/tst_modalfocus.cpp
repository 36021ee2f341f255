// What a real application-modal message box does to the focus of a cell's editor, on the
// platform the tests run on (offscreen) and under an X server with a window manager (Xvfb and
// openbox), the same steps on both: a table's cell editor has the focus in the active window; a
// box comes up over it as the client's boxes do; it is answered by Return. The trace of what the
// editor, the box and the window went through is written down step by step on both platforms:
// the box takes the focus from the editor on both (the editor is told so, by the reason of a
// window's activation) and is the active window with the focus on its default button. Once
// answered, openbox hands the activation back to the window, the offscreen platform gives it to
// no window; a box the tests answer (a test's answerer, the test tools pressing the answer on the
// box) goes the same way on both, the window active again as under the window manager.
#include "boxpresser.h"
#include "modal.h"
#include "testdesktop.h"

#include "client/foundation/helpers/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString reasonName(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::MouseFocusReason:
        return QStringLiteral("mouse");
    case Qt::TabFocusReason:
        return QStringLiteral("tab");
    case Qt::ActiveWindowFocusReason:
        return QStringLiteral("window activation");
    case Qt::PopupFocusReason:
        return QStringLiteral("popup");
    case Qt::OtherFocusReason:
        return QStringLiteral("other");
    default:
        return QString::number(int(reason));
    }
}

// Writes down the focus events of the editors the delegate makes.
class TracingDelegate : public QStyledItemDelegate {
public:
    explicit TracingDelegate(QStringList *trace, QObject *parent) : QStyledItemDelegate(parent), trace_(trace) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        QObject::connect(editor, &QObject::destroyed, [trace = trace_] { *trace << QStringLiteral("editor closed"); });
        return editor;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)
            *trace_ << QStringLiteral("editor %1 by %2")
                           .arg(event->type() == QEvent::FocusOut ? QStringLiteral("loses the focus") : QStringLiteral("gets the focus"),
                                reasonName(static_cast<QFocusEvent *>(event)->reason()));
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QStringList *trace_;
};

QString focusName(const QWidget *window, const QWidget *box)
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("nothing");
    if (box && box->isAncestorOf(focus)) {
        const auto *button = qobject_cast<const QPushButton *>(focus);
        return button && button->isDefault() ? QStringLiteral("the box's default button") : QStringLiteral("the box");
    }
    if (qobject_cast<const QLineEdit *>(focus) && focus->objectName() != QLatin1String("other"))
        return QStringLiteral("the editor");
    if (qobject_cast<const QTableView *>(focus))
        return QStringLiteral("the table");
    return window->isAncestorOf(focus) ? QStringLiteral("another widget of the window") : QStringLiteral("another window");
}

QString activeName(const QWidget *window, const QWidget *box)
{
    const QWidget *active = QApplication::activeWindow();
    return active == window ? QStringLiteral("the window") : active && active == box ? QStringLiteral("the box") : active ? QStringLiteral("another window") : QStringLiteral("none");
}

} // namespace

class TstModalFocus : public QObject {
    Q_OBJECT

private:
    // The steps, traced: the editor opened and typed into, the box shown over it and answered by
    // Return (a box alone, pressed on here; or one of the client's through a test's answerer),
    // then a moment for the window to come back.
    static QStringList traceABoxOverACellEditor(bool answerer)
    {
        QStringList trace;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *view = new QTableView(&window);
        auto *other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("other"));
        layout->addWidget(view);
        layout->addWidget(other);
        QStandardItemModel model(2, 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("%1").arg(r * 2 + c)));
        view->setModel(&model);
        view->setItemDelegate(new TracingDelegate(&trace, view));
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return {QStringLiteral("the window did not become active")};
        view->setFocus();
        view->setCurrentIndex(model.index(0, 0));
        QTest::keyClick(view, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor)
            return {QStringLiteral("no editor opened")};
        QTest::keyClicks(editor, QStringLiteral("1,5"));
        trace << QStringLiteral("before the box: %1 active, focus in %2").arg(activeName(&window, nullptr), focusName(&window, nullptr));

        const QString text = QStringLiteral("宽不是有效的数字，请重新输入！");
        if (answerer) {
            xh::client::ScopedDialogAnswerer answers([&](const xh::client::DialogRequest &) {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                trace << QStringLiteral("box shown: %1 active, the active modal widget %2, focus in %3")
                             .arg(activeName(&window, box),
                                  box && box->text() == text ? QStringLiteral("is the box") : QStringLiteral("is not the box"),
                                  focusName(&window, box));
                return true;
            });
            const int answered = xh::test::BoxesAnswered();
            xh::client::ShowInfo(text);
            trace << QStringLiteral("answered: %1").arg(xh::test::BoxesAnswered() == answered + 1 ? QStringLiteral("OK") : QStringLiteral("not OK"));
        } else {
            QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, &window);
            box.setWindowModality(Qt::ApplicationModal);
            // Once the box is up and the window system has settled (the active window is the
            // box, for the window manager too, or ten seconds passed), what is where; then
            // Return where the focus is.
            QTimer poll;
            QElapsedTimer waited;
            waited.start();
            QObject::connect(&poll, &QTimer::timeout, [&] {
                const bool settled = QApplication::activeWindow() == &box && xh::test::activeForTheWindowManager(box);
                if (!box.isVisible() || (!settled && waited.elapsed() < 10000))
                    return;
                poll.stop();
                trace << QStringLiteral("box shown: %1 active, the active modal widget %2, focus in %3")
                             .arg(activeName(&window, &box),
                                  QApplication::activeModalWidget() == &box ? QStringLiteral("is the box") : QStringLiteral("is not the box"),
                                  focusName(&window, &box));
                QWidget *at = QApplication::focusWidget();
                QTest::keyClick(at ? at : &box, Qt::Key_Return);
            });
            poll.start(5);
            box.exec();
            trace << QStringLiteral("answered: %1").arg(box.clickedButton() == box.button(QMessageBox::Ok) ? QStringLiteral("OK") : QStringLiteral("not OK"));
        }
        // The window comes back as the window system gives it back: offscreen at once or not at
        // all, under a window manager once it has seen the box go.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            static_cast<void>(xh::test::runQueuedWork());
        else
            static_cast<void>(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window && QApplication::focusWidget(); }, 10000));
        trace << QStringLiteral("after the box: %1 active, focus in %2").arg(activeName(&window, nullptr), focusName(&window, nullptr));
        trace << QStringLiteral("the cell holds %1").arg(model.item(0, 0)->text());
        return trace;
    }

    // The trace of a run of this program on a desktop of its own (Xvfb, openbox managing it).
    static QStringList traceUnderAWindowManager(const QString &row, QString *failed)
    {
        xh::test::TestDesktop desktop(QSize(1024, 768));
        if (const QString why = desktop.start(true); !why.isEmpty()) {
            *failed = why;
            return {};
        }
        QTemporaryDir dir;
        const QString traceFile = dir.filePath(QStringLiteral("trace.txt"));
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XH_MODALFOCUS_TRACE"), traceFile);
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("frames_modalfocus"), QStringLiteral("aBoxTakesTheFocusFromACellEditor:") + row});
        if (!run.waitForFinished(120000) || run.exitCode() != 0) {
            *failed = QString::fromUtf8(run.readAll());
            return {};
        }
        QFile in(traceFile);
        if (!in.open(QIODevice::ReadOnly)) {
            *failed = QStringLiteral("no trace written: ") + QString::fromUtf8(run.readAll());
            return {};
        }
        return QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    }

    static bool haveADesktop()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty();
    }

private slots:
    void aBoxTakesTheFocusFromACellEditor_data()
    {
        QTest::addColumn<bool>("answerer");
        QTest::newRow("a box alone") << false;
        QTest::newRow("a box a test answers") << true;
    }

    // On this platform.
    void aBoxTakesTheFocusFromACellEditor()
    {
        QFETCH(bool, answerer);
        const QStringList trace = traceABoxOverACellEditor(answerer);
        if (const QString file = qEnvironmentVariable("XH_MODALFOCUS_TRACE"); !file.isEmpty()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(trace.join(QLatin1Char('\n')).toUtf8());
        }
        qInfo().noquote() << QStringLiteral("on %1:\n  ").arg(QGuiApplication::platformName()) + trace.join(QStringLiteral("\n  "));
        QVERIFY2(trace.contains(QStringLiteral("editor loses the focus by window activation")), qPrintable(trace.join(QLatin1Char('\n'))));
        QVERIFY2(trace.contains(QStringLiteral("box shown: the box active, the active modal widget is the box, focus in the box's default button")),
                 qPrintable(trace.join(QLatin1Char('\n'))));
        QVERIFY2(trace.contains(QStringLiteral("answered: OK")), qPrintable(trace.join(QLatin1Char('\n'))));
    }

    // The same steps in a run of this program under openbox: the box takes the focus the same
    // way; openbox gives the window back where the offscreen platform leaves no window active,
    // and a box the tests answer goes the same way on both.
    void underAWindowManager()
    {
        if (!haveADesktop()) {
            if (qEnvironmentVariableIsSet("XH_TESTS_NEED_DESKTOP"))
                QFAIL("Xvfb or openbox is not installed (scripts/setup installs them)");
            QSKIP("Xvfb or openbox is not installed");
        }
        const QString back = QStringLiteral("after the box: the window active, focus in the table");
        for (const bool answerer : {false, true}) {
            const QString row = answerer ? QStringLiteral("a box a test answers") : QStringLiteral("a box alone");
            const QStringList here = traceABoxOverACellEditor(answerer);
            QString failed;
            const QStringList there = traceUnderAWindowManager(row, &failed);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            qInfo().noquote() << QStringLiteral("%1, here:\n  %2\nunder openbox:\n  %3").arg(row, here.join(QStringLiteral("\n  ")), there.join(QStringLiteral("\n  ")));
            QVERIFY(there.contains(back));
            if (answerer) {
                QCOMPARE(here, there);
                continue;
            }
            // Alone, the same but for the window given back.
            QCOMPARE(here.size(), there.size());
            for (int i = 0; i < here.size(); ++i)
                if (there.at(i) != back)
                    QCOMPARE(here.at(i), there.at(i));
                else
                    QCOMPARE(here.at(i), QStringLiteral("after the box: none active, focus in nothing"));
        }
    }
};

QTEST_MAIN(TstModalFocus)
#include "tst_modalfocus.moc"
