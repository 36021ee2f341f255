// The one place where the client opens message boxes (information, questions, errors) and
// the open and save dialogs of files. Tests install an answerer that sees what is shown and
// chooses the answer in place of a person: one for the boxes, one for the file dialogs. A box is
// shown all the same, application-modal as the operator sees it, and the answer is pressed on it
// by the test tools' presser (setDialogPresser), so that the focus leaves the window and comes
// back as it does for the operator.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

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

// Gets what is shown; for a question its result is the answer (true for Yes), for the other
// kinds it is ignored. It answers a question with Cancel as Yes or No.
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
// A refusal that names a field: the information box, then the field brought forward with the
// focus in it (FocusField: its tab page made current, whatever tab the operator is on).
void RefuseAt(const QString &text, QWidget *field);
// Error box: caption "错误", the short text and optional details the user can unfold.
void ShowError(const QString &text, const QString &details = {});

// Installs an answerer in place of the person at the boxes (an empty one leaves them to him);
// returns the one it replaces. A choice answerer, while installed, goes first.
DialogAnswerer setDialogAnswerer(DialogAnswerer answerer);
DialogChoiceAnswerer setDialogChoiceAnswerer(DialogChoiceAnswerer answerer);

// What answers a box while an answerer is installed: it gets the box before it is shown, and
// answer, which asks the answerer which of the box's buttons it presses (nullptr while the box
// is not shown, or not the active window). It is to ask once the box is shown and active, and
// to press that button on the box as a person does (a key, a click); the box then closes by
// itself. The test tools install it (tests/tools/boxpresser.h); an answerer installed without
// a presser stops the program, as no box may be answered unseen.
using DialogPresser = std::function<void(QMessageBox &box, const std::function<QAbstractButton *()> &answer)>;
DialogPresser setDialogPresser(DialogPresser presser);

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

// What an open or save dialog of files asks.
struct FileRequest {
    enum class Mode { Open, OpenMany, Save };
    Mode mode = Mode::Open;
    QString caption;  // the dialog's caption ("" for the system's)
    QString proposed; // the file name or folder offered
    QString filter;   // "图片 (*.jpg *.bmp)"; empty for any file
};

// Asks the operator for files: the chosen paths, none when cancelled; at most one unless the
// mode is OpenMany.
QStringList ChooseFiles(QWidget *parent, const FileRequest &request);
// The chosen path, empty when cancelled.
QString ChooseFile(QWidget *parent, const FileRequest &request);

// The file dialogs' one test seam: the answerer gets the request and gives the paths in place
// of a dialog (an empty one brings the dialogs back); returns the one it replaces.
using FileAnswerer = std::function<QStringList(const FileRequest &request)>;
FileAnswerer setFileAnswerer(FileAnswerer answerer);

// Installs a file answerer for the lifetime of the object, then restores the previous one.
class ScopedFileAnswerer {
public:
    explicit ScopedFileAnswerer(FileAnswerer answerer) : previous_(setFileAnswerer(std::move(answerer))) {}
    ~ScopedFileAnswerer() { setFileAnswerer(std::move(previous_)); }
    ScopedFileAnswerer(const ScopedFileAnswerer &) = delete;
    ScopedFileAnswerer &operator=(const ScopedFileAnswerer &) = delete;

private:
    FileAnswerer previous_;
};

} // namespace xh::client
