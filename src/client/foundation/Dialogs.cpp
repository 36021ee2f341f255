/*
 * Puts every message and question through one function, present(), which either asks an installed
 * answerer or shows a modal message box. The answerer is process-wide state, so replacing it
 * affects all later dialogs.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace xh::client {

namespace {

DialogAnswerer &answerer()
{
    // Built on first use, which makes it independent of the initialization order of other static
    // objects.
    static DialogAnswerer current;
    return current;
}

bool present(const DialogRequest &request)
{
    if (answerer())
        return answerer()(request);

    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    switch (request.kind) {
    case DialogKind::Information:
        break;
    case DialogKind::Question:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Yes | QMessageBox::No;
        defaultButton = QMessageBox::Yes;
        break;
    case DialogKind::Error:
        icon = QMessageBox::Critical;
        break;
    }
    QMessageBox box(icon, request.caption, request.text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    // True only for Yes. Information and error boxes offer just Ok and so give false, which their
    // callers ignore.
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void ShowInfo(const QString &text)
{
    present({DialogKind::Information, QStringLiteral("提示"), text, {}});
}

bool AskQuestion(const QString &text)
{
    return present({DialogKind::Question, QStringLiteral("询问"), text, {}});
}

void ShowError(const QString &text, const QString &details)
{
    present({DialogKind::Error, QStringLiteral("错误"), text, details});
}

DialogAnswerer setDialogAnswerer(DialogAnswerer next)
{
    // The previous answerer goes back to the caller, who can install it again later; an empty one
    // brings the message boxes back.
    DialogAnswerer previous = std::move(answerer());
    answerer() = std::move(next);
    return previous;
}

} // namespace xh::client
