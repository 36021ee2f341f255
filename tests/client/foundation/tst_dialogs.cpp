/*
 * Drives the client's message boxes in two ways: through a scoped answerer that receives the
 * request and returns the answer, and through a timer that finds the real modal box, reads it and
 * clicks a button. A box call returns only when its box is finished, so the answerer or timer has
 * to be in place before the call, and the results are compared after it. The later tests also
 * watch the keyboard and mouse input that reaches a box, the focus around it, and what happens
 * when a box never becomes active.
 */
#include "client/foundation/helpers/Dialogs.h"

#include "boxpresser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace xh::client;

namespace {

// Holds copies of what the box showed, because the box is already gone when the test gets to
// compare. The defaults are values that the checks on a real box would not accept.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool applicationModal = false;
    int width = 0;
};

// Waits for the real box to come up, reads it and presses one of its buttons.
void answerRealBox(SeenBox *seen, QMessageBox::StandardButton press, int triesLeft = 500)
{
    // The timer is set before the caller opens its box and fires inside that box's own event loop.
    // The caller's SeenBox must therefore live until the box call has returned.
    QTimer::singleShot(10, [seen, press, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            // With no box up yet it sets a new timer and counts down. Starting from 500 that makes
            // up to 501 looks at 10 ms apart, about five seconds, after which it gives up.
            if (triesLeft > 0)
                answerRealBox(seen, press, triesLeft - 1);
            return;
        }
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->buttons = box->standardButtons();
        seen->icon = box->icon();
        seen->applicationModal = box->windowModality() == Qt::ApplicationModal;
        seen->width = box->width();
        // The click comes last because it ends the box; everything has to be read before it. The
        // button pressed must be one the box has, otherwise there is no button to click.
        box->button(press)->click();
    });
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void answererSeesEveryKind();
    // Qt Test calls a slot with the _data ending first and then runs the slot of the plain name
    // once for each row it added.
    void questionTakesTheAnswer_data();
    void questionTakesTheAnswer();
    void scopedAnswererRestoresPrevious();
    void realInformationBox();
    void realQuestionBox_data();
    void realQuestionBox();
    void yesNoCancelTakesTheAnswer_data();
    void yesNoCancelTakesTheAnswer();
    void realYesNoCancelBox_data();
    void realYesNoCancelBox();
    void shortBoxShowsItsWholeTitle();
    void anAnswerIsPressedOnTheShownBox_data();
    void anAnswerIsPressedOnTheShownBox();
    void aBoxNeverActiveFailsItsTest();
};

void TestDialogs::answererSeesEveryKind()
{
    QList<DialogRequest> seen;
    ScopedDialogAnswerer answerer([&seen](const DialogRequest &r) {
        seen << r;
        // The value matters to questions alone; ShowInfo and ShowError return nothing to their
        // caller.
        return true;
    });
    ShowInfo(QStringLiteral("保存成功！"));
    ShowInfo(QString());
    ShowError(QStringLiteral("保存失败！"), QStringLiteral("server said no"));

    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].kind, DialogKind::Information);
    QCOMPARE(seen[0].caption, QStringLiteral("提示"));
    QCOMPARE(seen[0].text, QStringLiteral("保存成功！"));
    // An empty text does not suppress the box: the request still arrives, which is why three were
    // counted above.
    QCOMPARE(seen[1].text, QString());
    QCOMPARE(seen[2].kind, DialogKind::Error);
    QCOMPARE(seen[2].text, QStringLiteral("保存失败！"));
    QCOMPARE(seen[2].details, QStringLiteral("server said no"));
}

void TestDialogs::questionTakesTheAnswer_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestDialogs::questionTakesTheAnswer()
{
    QFETCH(bool, answer);
    DialogRequest asked;
    ScopedDialogAnswerer answerer([&asked, answer](const DialogRequest &r) {
        // The request is copied out, since it is examined after the call that passed it has ended.
        asked = r;
        return answer;
    });
    QCOMPARE(AskQuestion(QStringLiteral("确定要删除吗？")), answer);
    QCOMPARE(asked.kind, DialogKind::Question);
    QCOMPARE(asked.caption, QStringLiteral("询问"));
    QCOMPARE(asked.text, QStringLiteral("确定要删除吗？"));
}

void TestDialogs::scopedAnswererRestoresPrevious()
{
    QStringList outer;
    QStringList inner;
    ScopedDialogAnswerer first([&outer](const DialogRequest &r) {
        outer << r.text;
        return false;
    });
    {
        // The inner answerer takes over while it lives, and the closing brace gives the outer one
        // back. So "a" is answered true by the inner and "b" false by the outer, each seeing just
        // its own question.
        ScopedDialogAnswerer second([&inner](const DialogRequest &r) {
            inner << r.text;
            return true;
        });
        QVERIFY(AskQuestion(QStringLiteral("a")));
    }
    QVERIFY(!AskQuestion(QStringLiteral("b")));
    QCOMPARE(inner, QStringList{QStringLiteral("a")});
    QCOMPARE(outer, QStringList{QStringLiteral("b")});
}

void TestDialogs::realInformationBox()
{
    SeenBox seen;
    // No answerer is installed in this test, so the box is finished by the timer's click.
    answerRealBox(&seen, QMessageBox::Ok);
    ShowInfo(QStringLiteral("已完成"));
    QCOMPARE(seen.title, QStringLiteral("提示"));
    QCOMPARE(seen.text, QStringLiteral("已完成"));
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QVERIFY(seen.applicationModal);
}

void TestDialogs::realQuestionBox_data()
{
    // Buttons and answers travel through the tables as int and are cast back in the test, so their
    // enum types need no declaration for QVariant.
    QTest::addColumn<int>("press");
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestDialogs::realQuestionBox()
{
    QFETCH(int, press);
    QFETCH(bool, answer);
    SeenBox seen;
    answerRealBox(&seen, QMessageBox::StandardButton(press));
    QCOMPARE(AskQuestion(QStringLiteral("是否退出？")), answer);
    QCOMPARE(seen.title, QStringLiteral("询问"));
    QCOMPARE(seen.text, QStringLiteral("是否退出？"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.icon, QMessageBox::Question);
}

void TestDialogs::yesNoCancelTakesTheAnswer_data()
{
    QTest::addColumn<bool>("choice");      // a choice answerer, else a yes/no one
    QTest::addColumn<int>("given");        // what the answerer gives
    QTest::addColumn<int>("expected");     // what AskYesNoCancel returns
    QTest::addColumn<bool>("plainAnswer"); // what a plain question gets from the same answerer
    QTest::newRow("choice yes") << true << int(DialogAnswer::Yes) << int(DialogAnswer::Yes) << true;
    QTest::newRow("choice no") << true << int(DialogAnswer::No) << int(DialogAnswer::No) << false;
    // A plain question has no third way out, so Cancel counts as no there: AskYesNoCancel returns
    // Cancel and AskQuestion returns false.
    QTest::newRow("choice cancel") << true << int(DialogAnswer::Cancel) << int(DialogAnswer::Cancel) << false;
    // An answerer that knows only yes and no can never give Cancel; true becomes Yes and false
    // becomes No.
    QTest::newRow("yes/no answerer, yes") << false << 1 << int(DialogAnswer::Yes) << true;
    QTest::newRow("yes/no answerer, no") << false << 0 << int(DialogAnswer::No) << false;
}

void TestDialogs::yesNoCancelTakesTheAnswer()
{
    QFETCH(bool, choice);
    QFETCH(int, given);
    QFETCH(int, expected);
    QFETCH(bool, plainAnswer);
    QList<DialogRequest> asked;
    // Held by pointer because the kind of answerer is chosen at run time and has to outlive the
    // if. The two lambdas differ in their return type, DialogAnswer or bool, and that is what
    // makes them a choice or a yes/no answerer.
    std::unique_ptr<ScopedDialogAnswerer> answerer;
    if (choice)
        answerer = std::make_unique<ScopedDialogAnswerer>([&asked, given](const DialogRequest &r) {
            asked << r;
            return DialogAnswer(given);
        });
    else
        answerer = std::make_unique<ScopedDialogAnswerer>([&asked, given](const DialogRequest &r) {
            asked << r;
            return given != 0;
        });
    QCOMPARE(int(AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"))), expected);
    QCOMPARE(AskQuestion(QStringLiteral("是否退出？")), plainAnswer);
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, DialogKind::QuestionWithCancel);
    QCOMPARE(asked[0].caption, QStringLiteral("询问"));
    QCOMPARE(asked[0].text, QStringLiteral("当前数据已更改，是否保存？"));
    QCOMPARE(asked[1].kind, DialogKind::Question);
}

void TestDialogs::realYesNoCancelBox_data()
{
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes) << int(DialogAnswer::Yes);
    QTest::newRow("no") << int(QMessageBox::No) << int(DialogAnswer::No);
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << int(DialogAnswer::Cancel);
}

void TestDialogs::realYesNoCancelBox()
{
    QFETCH(int, press);
    QFETCH(int, answer);
    SeenBox seen;
    answerRealBox(&seen, QMessageBox::StandardButton(press));
    QCOMPARE(int(AskYesNoCancel(QStringLiteral("当前数据已更改，是否保存？"))), answer);
    QCOMPARE(seen.title, QStringLiteral("询问"));
    QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(seen.icon, QMessageBox::Question);
}

// A box of a short text is still as wide as its title as the desktop shows it (the caption,
// " — " and the program's name) and the title bar's icon and buttons: the title is not cut.
void TestDialogs::shortBoxShowsItsWholeTitle()
{
    const QString before = QApplication::applicationDisplayName();
    // The display name belongs to the whole application, so the old one is put back for the tests
    // that follow.
    QApplication::setApplicationDisplayName(QStringLiteral("鑫海广告标识业务管理系统"));
    SeenBox seen;
    answerRealBox(&seen, QMessageBox::Yes);
    QVERIFY(AskQuestion(QStringLiteral("是否确定审核？")));
    QApplication::setApplicationDisplayName(before);
    // The full title is spelled out and measured in the application font. The 100 pixels added
    // below stand for the icon and buttons of the title bar, so a title of 300 would ask for a box
    // at least 400 wide.
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("询问 \u2014 鑫海广告标识业务管理系统"));
    QVERIFY2(seen.width >= title + 100, qPrintable(QStringLiteral("%1 < %2").arg(seen.width).arg(title + 100)));
}

namespace {

// What reached the box's buttons from the keyboard and the mouse while the box was up.
class BoxInput : public QObject {
public:
    QStringList seen;

protected:
    // Installed on the application, so it gets the events of all its objects and has to pick out
    // those of a visible message box. It returns false throughout, so that watching swallows
    // nothing and the box still reacts.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = qobject_cast<QWidget *>(watched);
        auto *box = w ? qobject_cast<QMessageBox *>(w->window()) : nullptr;
        // When a widget leaves a key unhandled, the same event object is passed to its parent and
        // comes through here again. Comparing addresses is enough to skip it; the stored pointer
        // is never followed.
        if (!box || !box->isVisible() || event == last_)
            return false;
        last_ = event; // a key goes up from the button to the box: seen once
        if (event->type() == QEvent::KeyPress)
            seen << QStringLiteral("key %1").arg(QKeySequence(static_cast<QKeyEvent *>(event)->key()).toString());
        else if (event->type() == QEvent::MouseButtonRelease)
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                seen << QStringLiteral("click %1").arg(box->standardButton(b));
        return false;
    }

private:
    const QEvent *last_ = nullptr;
};

} // namespace

void TestDialogs::anAnswerIsPressedOnTheShownBox_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("click");
    QTest::addColumn<int>("button"); // the button the answer is
    QTest::addColumn<QString>("key"); // the key pressed for it
    // Each entry gives two test rows, one by key and one by click. Esc means No on a box with Yes
    // and No, but Cancel where there is a Cancel button, so No needs the key N there. Information
    // and error boxes have just Ok, whatever the answer.
    const struct {
        const char *name;
        DialogKind kind;
        DialogAnswer answer;
        QMessageBox::StandardButton button;
        const char *key;
    } rows[] = {
        {"information", DialogKind::Information, DialogAnswer::Yes, QMessageBox::Ok, "Return"},
        {"error", DialogKind::Error, DialogAnswer::No, QMessageBox::Ok, "Return"},
        {"question, yes", DialogKind::Question, DialogAnswer::Yes, QMessageBox::Yes, "Return"},
        {"question, no", DialogKind::Question, DialogAnswer::No, QMessageBox::No, "Esc"},
        {"three ways, yes", DialogKind::QuestionWithCancel, DialogAnswer::Yes, QMessageBox::Yes, "Return"},
        {"three ways, no", DialogKind::QuestionWithCancel, DialogAnswer::No, QMessageBox::No, "N"},
        {"three ways, cancel", DialogKind::QuestionWithCancel, DialogAnswer::Cancel, QMessageBox::Cancel, "Esc"},
    };
    for (const auto &r : rows) {
        QTest::addRow("%s, by a key", r.name) << int(r.kind) << int(r.answer) << false << int(r.button) << QString::fromLatin1(r.key);
        QTest::addRow("%s, by a click", r.name) << int(r.kind) << int(r.answer) << true << int(r.button) << QString();
    }
}

// An answerer is asked only once its box is shown as the active window with the focus in it
// (the window it came over no longer active), and its answer is pressed on the box: the key for
// that button reaches the box, or a click on the button; the box's answer is the answerer's, the
// box gone after and its window active again.
void TestDialogs::anAnswerIsPressedOnTheShownBox()
{
    QFETCH(int, kind);
    QFETCH(int, answer);
    QFETCH(bool, click);
    QFETCH(int, button);
    QFETCH(QString, key);
    // A window with a focused field gives the box something to take the focus from, and something
    // to hand it back to at the end.
    QWidget window;
    auto *edit = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(edit);
    window.show();
    window.activateWindow();
    // Without this wait the window might not be active yet when the box opens, and the later
    // checks on activation and focus would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    const QString text = QStringLiteral("宽不是有效的数字，请重新输入！");
    QStringList asked;
    ScopedDialogAnswerer answerer(DialogChoiceAnswerer([&](const DialogRequest &r) {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        const QWidget *focus = QApplication::focusWidget();
        // The four observations are made at the moment of asking and joined into one line, so a
        // single comparison after the box shows which of them failed.
        asked << QStringLiteral("%1 %2 %3 %4")
                     .arg(box && box->text() == r.text && box->isVisible() ? QStringLiteral("shown") : QStringLiteral("not shown"),
                          box && QApplication::activeWindow() == box ? QStringLiteral("active") : QStringLiteral("not active"),
                          box && focus && box->isAncestorOf(focus) ? QStringLiteral("focused") : QStringLiteral("unfocused"),
                          edit->hasFocus() ? QStringLiteral("the box still has it") : QStringLiteral("the window's box has lost it"));
        return DialogAnswer(answer);
    }));
    // The choice between key and click holds as long as this object lives, so it must not be a
    // temporary.
    const xh::test::AnswerBoxesBy by(click ? xh::test::AnsweredBy::Click : xh::test::AnsweredBy::Key);
    BoxInput input;
    qApp->installEventFilter(&input);
    // The counter keeps running across tests, so the value before the box is kept and the
    // difference checked.
    const int answered = xh::test::BoxesAnswered();
    DialogAnswer got = DialogAnswer::Cancel;
    switch (DialogKind(kind)) {
    case DialogKind::Information:
        ShowInfo(text);
        // ShowInfo returns nothing, so the expected answer is filled in and the comparison below
        // holds by itself; the pressed button is proved by the input seen.
        got = DialogAnswer(answer);
        break;
    case DialogKind::Error:
        ShowError(text);
        got = DialogAnswer(answer);
        break;
    case DialogKind::Question:
        got = AskQuestion(text) ? DialogAnswer::Yes : DialogAnswer::No;
        break;
    case DialogKind::QuestionWithCancel:
        got = AskYesNoCancel(text);
        break;
    }
    // Taken off before the checks, so that only input from the time of the box is compared.
    qApp->removeEventFilter(&input);
    QCOMPARE(asked, QStringList{QStringLiteral("shown active focused the window's box has lost it")});
    QCOMPARE(int(got), answer);
    QCOMPARE(xh::test::BoxesAnswered(), answered + 1);
    QCOMPARE(input.seen, QStringList{click ? QStringLiteral("click %1").arg(button) : QStringLiteral("key ") + key});
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(QApplication::focusWidget(), edit);
}

// The check every test has: a box that is not shown as the active window (another modal window
// comes over it at once and stays) is not answered; the test fails, and the box is closed
// unanswered so that the test goes on.
void TestDialogs::aBoxNeverActiveFailsItsTest()
{
    const xh::test::BoxPatience patience(300);
    int asked = 0;
    ScopedDialogAnswerer answerer([&asked](const DialogRequest &) {
        ++asked;
        return true;
    });
    QDialog over;
    over.setWindowModality(Qt::ApplicationModal);
    QTimer cover;
    // An interval of 0 fires on each pass of the event loop, so the cover comes up as soon as the
    // box is the modal widget. The timer stops first, and show returns at once, so the box's loop
    // goes on beneath.
    connect(&cover, &QTimer::timeout, this, [&] {
        if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            cover.stop();
            over.show();
        }
    });
    cover.start(0);
    const int unanswered = xh::test::BoxesUnanswered();
    // Applies to the next check made, which is the one failing inside ShowInfo, so no other check
    // may be put between the two. Continue lets the test run on to its own comparisons.
    QEXPECT_FAIL("", "the box never was the active window: the test fails", Continue);
    ShowInfo(QStringLiteral("已完成"));
    // Hidden before the checks, since a failing one returns at once and would otherwise do so with
    // a modal window still up.
    over.hide();
    QCOMPARE(asked, 0);
    QCOMPARE(xh::test::BoxesUnanswered(), unanswered + 1);
}

// Real widgets are shown here, so a full application object is needed.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
