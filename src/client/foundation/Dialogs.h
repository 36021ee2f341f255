// The one place where the client opens message boxes: information, questions and
// errors. Tests install an answerer that records what would be shown and answers the
// questions instead of a person.
#pragma once

#include <QString>
#include <functional>

namespace xh::client {

enum class DialogKind { Information, Question, Error };

struct DialogRequest {
    DialogKind kind = DialogKind::Information;
    QString caption;
    QString text;
    QString details;
};

// Gets what would be shown; for a question its result is the answer (true for Yes),
// for the other kinds it is ignored.
using DialogAnswerer = std::function<bool(const DialogRequest &)>;

// Information box: caption "提示", one OK button, the information icon; application-modal.
void ShowInfo(const QString &text);
// Question box: caption "询问", Yes and No; true when the answer is Yes.
bool AskQuestion(const QString &text);
// Error box: caption "错误", the short text and optional details the user can unfold.
void ShowError(const QString &text, const QString &details = {});

// Installs an answerer in place of the real boxes (an empty one brings them back);
// returns the one it replaces.
DialogAnswerer setDialogAnswerer(DialogAnswerer answerer);

// Installs an answerer for the lifetime of the object, then restores the previous one.
class ScopedDialogAnswerer {
public:
    explicit ScopedDialogAnswerer(DialogAnswerer answerer)
        : previous_(setDialogAnswerer(std::move(answerer))) {}
    ~ScopedDialogAnswerer() { setDialogAnswerer(std::move(previous_)); }
    ScopedDialogAnswerer(const ScopedDialogAnswerer &) = delete;
    ScopedDialogAnswerer &operator=(const ScopedDialogAnswerer &) = delete;

private:
    DialogAnswerer previous_;
};

} // namespace xh::client
