// Driving modal dialogs in offscreen GUI tests: a check runs on the next modal dialog of a
// type as soon as it is open (whenModalOpens: polling every 5 ms, about two seconds at most;
// ModalWatch: every 20 ms for as long as the watch lives). A message box a test's answerer
// answers (boxpresser.h marks it) is none of theirs. runQueuedWork lets what an action queued
// run before the test says that nothing opened.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace xh::test {

// The running test function and data row, "function/row".
inline QByteArray currentTestCase()
{
    const char *function = QTest::currentTestFunction();
    const char *row = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '/' + QByteArray(row ? row : "");
}

// The dynamic property of a message box the test tools answer on behalf of a test's answerer.
inline constexpr char AnsweredBoxProperty[] = "xhAnsweredByTheTest";

// The modal widget of type T now open that a watch may take: none while it is a box the test
// tools answer.
template <typename T>
T *watchedModal()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal->property(AnsweredBoxProperty).toBool())
        return nullptr;
    return qobject_cast<T *>(modal);
}

template <typename Dialog>
void pollForModal(std::function<void(Dialog *)> check, bool *seen, int triesLeft, const QByteArray &startedIn);

// Runs check on the modal dialog of type Dialog as soon as it is open; a dialog the check
// leaves open is rejected. *seen tells whether it opened.
// The watch belongs to the test case (function and data row) that started it: once
// another case runs it stops without touching check or seen, which may refer to the ended
// case's variables. A case that expects no dialog is better watched with ModalWatch.
template <typename Dialog>
void whenModalOpens(std::function<void(Dialog *)> check, bool *seen, int triesLeft = 400)
{
    *seen = false;
    const QByteArray startedIn = currentTestCase();
    pollForModal<Dialog>(std::move(check), seen, triesLeft, startedIn);
}

template <typename Dialog>
void pollForModal(std::function<void(Dialog *)> check, bool *seen, int triesLeft, const QByteArray &startedIn)
{
    QTimer::singleShot(5, [check, seen, triesLeft, startedIn] {
        if (currentTestCase() != startedIn)
            return; // its case has ended
        auto *d = watchedModal<Dialog>();
        if (!d || !d->isVisible()) {
            if (triesLeft > 0)
                pollForModal<Dialog>(check, seen, triesLeft - 1, startedIn);
            return;
        }
        *seen = true;
        check(d);
        if (d->isVisible())
            d->reject();
    });
}

// Runs fn on the next modal dialog of type T that appears (checked every 20 ms), for as long
// as the watch lives: a watch whose dialog never came stops with its scope, so that it
// cannot act on a later test's dialog (nor reach the ended scope's variables).
template <typename T>
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(T *)> fn) : timer_(new QTimer)
    {
        QObject::connect(timer_, &QTimer::timeout, [this, fn] {
            if (auto *d = watchedModal<T>()) {
                timer_->stop();
                ++seen;
                fn(d);
            }
        });
        timer_->start(20);
    }
    ~ModalWatch() { delete timer_; }
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;
    int seen = 0;

private:
    QTimer *timer_;
};

// Runs the event loop until everything queued before this call has run: the events posted
// and the timers due at once (a dialog that a deferred call opens opens meanwhile, where a
// watch sees it). A check that something did not happen comes after it: the code has then had
// its chance, however busy the machine, where a fixed wait proves nothing. False when the
// queue was not through within a minute.
[[nodiscard]] inline bool runQueuedWork()
{
    // Posted behind what is queued now, and from there a timer due at once behind the timers
    // already due.
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp, [reached] { QTimer::singleShot(0, qApp, [reached] { *reached = true; }); }, Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; }, 60'000);
}

} // namespace xh::test
