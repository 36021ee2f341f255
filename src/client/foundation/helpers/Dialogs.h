// The one place where the client opens message boxes: information, questions and
// errors. Tests install an answerer that records what would be shown and answers the
// questions instead of a person.
#pragma once

#include <QString>
#include <functional>

namespace xh::client {

enum class DialogKind { Information, Question, Error, QuestionWithCancel };

// The answer to a question that offers Cancel as well.
enum class DialogAnswer { Yes, No, Cancel };

struct DialogRequest {
    DialogKind kind = DialogKind::Information;
    QString caption;
    QString text;
    QString details;
};

// Gets what would be shown; for a question its result is the answer (true for Yes),
// for the other kinds it is ignored. It answers a question with Cancel as Yes or No.
using DialogAnswerer = std::function<bool(const DialogRequest &)>;
// The same, able to answer Cancel too; for a plain question anything but Yes is No.
using DialogChoiceAnswerer = std::function<DialogAnswer(const DialogRequest &)>;

// Information box: caption "提示", one OK button, the information icon; application-modal.
void ShowInfo(const QString &text);
// The same with details the operator can unfold (what the server answered, ...).
void ShowInfo(const QString &text, const QString &details);
// Question box: caption "询问", Yes and No; true when the answer is Yes.
bool AskQuestion(const QString &text);
// Question box: caption "询问", Yes, No and Cancel, the question icon; closing the box
// answers Cancel.
DialogAnswer AskYesNoCancel(const QString &text);
// Error box: caption "错误", the short text and optional details the user can unfold.
void ShowError(const QString &text, const QString &details = {});

// Installs an answerer in place of the real boxes (an empty one brings them back);
// returns the one it replaces. A choice answerer, while installed, goes first.
DialogAnswerer setDialogAnswerer(DialogAnswerer answerer);
DialogChoiceAnswerer setDialogChoiceAnswerer(DialogChoiceAnswerer answerer);

// Installs an answerer for the lifetime of the object, then restores the previous one.
class ScopedDialogAnswerer {
public:
    explicit ScopedDialogAnswerer(DialogAnswerer answerer)
        : previous_(setDialogAnswerer(std::move(answerer))) {}
    explicit ScopedDialogAnswerer(DialogChoiceAnswerer answerer)
        : previousChoice_(setDialogChoiceAnswerer(std::move(answerer))), choice_(true) {}
    ~ScopedDialogAnswerer()
    {
        if (choice_)
            setDialogChoiceAnswerer(std::move(previousChoice_));
        else
            setDialogAnswerer(std::move(previous_));
    }
    ScopedDialogAnswerer(const ScopedDialogAnswerer &) = delete;
    ScopedDialogAnswerer &operator=(const ScopedDialogAnswerer &) = delete;

private:
    DialogAnswerer previous_;
    DialogChoiceAnswerer previousChoice_;
    bool choice_ = false;
};

} // namespace xh::client
