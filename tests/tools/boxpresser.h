// How the tests answer the client's message boxes. A test installs an answerer (Dialogs.h:
// ScopedDialogAnswerer) that sees what a box says and chooses the answer; the box is shown all
// the same, application-modal, and this presser, linked into every program that runs the
// client's code under test (xh_testboxes), asks the answerer once the box is shown as the active
// window with the focus in it, then presses the answer on the box as a person does: a key
// (Return for its default button, Escape for the button Escape presses, else the button's own
// key) or a click on the button. The focus leaves the window for the box and comes back as it
// does for the operator.
//
// A box that is not shown as the active window with the focus in it within the patience
// (BoxPatience, ten seconds by default) fails the running test and is closed unanswered; so
// does a box that closes by another button than the one pressed.
#pragma once

class QWidget;

namespace xh::test {

enum class AnsweredBy { Key, Click };

// How the boxes are answered while the object lives (by a key when none lives).
class AnswerBoxesBy {
public:
    explicit AnswerBoxesBy(AnsweredBy by);
    ~AnswerBoxesBy();
    AnswerBoxesBy(const AnswerBoxesBy &) = delete;
    AnswerBoxesBy &operator=(const AnswerBoxesBy &) = delete;

private:
    AnsweredBy previous_;
};

// How long a box may take to come up as the active window while the object lives, in ms.
class BoxPatience {
public:
    explicit BoxPatience(int ms);
    ~BoxPatience();
    BoxPatience(const BoxPatience &) = delete;
    BoxPatience &operator=(const BoxPatience &) = delete;

private:
    int previous_;
};

// The boxes answered through the box so far in this process, and those closed unanswered.
int BoxesAnswered();
int BoxesUnanswered();

// Whether the window manager holds the window as its active one (the root window's
// _NET_ACTIVE_WINDOW), as it must before a key answers a box: one answered sooner leaves no
// window active once it goes (openbox, slowed down). True offscreen and where no window manager
// keeps the property.
bool activeForTheWindowManager(const QWidget &window);

} // namespace xh::test
