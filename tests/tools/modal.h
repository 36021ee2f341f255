// Driving modal dialogs in offscreen GUI tests: a check runs on the next modal dialog of a
// type as soon as it is open (polling every 5 ms, about two seconds at most).
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace xh::test {

// Runs check on the modal dialog of type Dialog as soon as it is open; a dialog the check
// leaves open is rejected. *seen tells whether it opened.
template <typename Dialog>
void whenModalOpens(std::function<void(Dialog *)> check, bool *seen, int triesLeft = 400)
{
    *seen = false;
    QTimer::singleShot(5, [check, seen, triesLeft] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) {
            if (triesLeft > 0)
                whenModalOpens<Dialog>(check, seen, triesLeft - 1);
            return;
        }
        *seen = true;
        check(d);
        if (d->isVisible())
            d->reject();
    });
}

} // namespace xh::test
