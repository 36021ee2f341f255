#include "client/foundation/helpers/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTest>
#include <memory>

using namespace xh::client;

namespace {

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
    QTimer::singleShot(10, [seen, press, triesLeft] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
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
        box->button(press)->click();
    });
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void answererSeesEveryKind();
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
};

void TestDialogs::answererSeesEveryKind()
{
    QList<DialogRequest> seen;
    ScopedDialogAnswerer answerer([&seen](const DialogRequest &r) {
        seen << r;
        return true;
    });
    ShowInfo(QStringLiteral("保存成功！"));
    ShowInfo(QString());
    ShowError(QStringLiteral("保存失败！"), QStringLiteral("server said no"));

    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].kind, DialogKind::Information);
    QCOMPARE(seen[0].caption, QStringLiteral("提示"));
    QCOMPARE(seen[0].text, QStringLiteral("保存成功！"));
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
    QTest::newRow("choice cancel") << true << int(DialogAnswer::Cancel) << int(DialogAnswer::Cancel) << false;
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
    QApplication::setApplicationDisplayName(QStringLiteral("鑫海广告标识业务管理系统"));
    SeenBox seen;
    answerRealBox(&seen, QMessageBox::Yes);
    QVERIFY(AskQuestion(QStringLiteral("是否确定审核？")));
    QApplication::setApplicationDisplayName(before);
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("询问 \u2014 鑫海广告标识业务管理系统"));
    QVERIFY2(seen.width >= title + 100, qPrintable(QStringLiteral("%1 < %2").arg(seen.width).arg(title + 100)));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
