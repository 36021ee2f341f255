#include "client/foundation/helpers/Dialogs.h"
#include "client/foundation/helpers/WindowHelpers.h"

#include <QFileDialog>

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>

namespace xh::client {

namespace {

DialogAnswerer &answerer()
{
    static DialogAnswerer current;
    return current;
}

DialogChoiceAnswerer &choiceAnswerer()
{
    static DialogChoiceAnswerer current;
    return current;
}

// Room of a title bar beside its text: the window's icon and its buttons.
constexpr int TitleBarRoom = 110;

// A box is at least as wide as its title as the desktop shows it: the caption, then " — " and
// the program's name. A box of a short text would otherwise be narrower, and its title cut.
void keepTitleWhole(QMessageBox &box)
{
    QString title = box.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && program != title)
        title += QStringLiteral(" \u2014 ") + program;
    const int width = QFontMetrics(QApplication::font()).horizontalAdvance(title) + TitleBarRoom;
    // A message box sizes itself from its layout: a spacer of that width sets its least width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1, grid->columnCount());
}

DialogPresser &presser()
{
    static DialogPresser current;
    return current;
}

// The installed answerer's answer to the request: a choice answerer's as it gives it (a plain
// question takes anything but Yes as No), a plain answerer's as Yes or No.
DialogAnswer answerOf(const DialogRequest &request)
{
    if (choiceAnswerer()) {
        const DialogAnswer a = choiceAnswerer()(request);
        return request.kind == DialogKind::QuestionWithCancel || a == DialogAnswer::Yes ? a : DialogAnswer::No;
    }
    return answerer()(request) ? DialogAnswer::Yes : DialogAnswer::No;
}

// The button of the box that gives the answer: OK for a box that asks nothing.
QMessageBox::StandardButton buttonOf(DialogKind kind, DialogAnswer answer)
{
    if (kind == DialogKind::Information || kind == DialogKind::Error)
        return QMessageBox::Ok;
    switch (answer) {
    case DialogAnswer::Yes:
        return QMessageBox::Yes;
    case DialogAnswer::No:
        return QMessageBox::No;
    case DialogAnswer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

DialogAnswer present(const DialogRequest &request)
{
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
    case DialogKind::QuestionWithCancel:
        icon = QMessageBox::Question;
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        defaultButton = QMessageBox::Yes;
        break;
    case DialogKind::Error:
        icon = QMessageBox::Critical;
        break;
    }
    // Over the window the operator is in: the active one, else (a window manager giving the
    // activation back after another box a moment later) the modal one on top.
    QWidget *over = QApplication::activeWindow();
    if (!over)
        over = QApplication::activeModalWidget();
    QMessageBox box(icon, request.caption, request.text, buttons, over);
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    keepTitleWhole(box);
    if (answerer() || choiceAnswerer()) {
        if (!presser())
            qFatal("A box was to be answered by an answerer with nothing to press its buttons: \"%s\"", qUtf8Printable(request.text));
        // The answer only for the box shown and active, as a person sees it.
        presser()(box, [&box, request]() -> QAbstractButton * {
            if (!box.isVisible() || QApplication::activeModalWidget() != &box || QApplication::activeWindow() != &box)
                return nullptr;
            return box.button(buttonOf(request.kind, answerOf(request)));
        });
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return DialogAnswer::Yes;
    case QMessageBox::No:
        return DialogAnswer::No;
    default:
        return DialogAnswer::Cancel;
    }
}

} // namespace

void ShowInfo(const QString &text)
{
    present({DialogKind::Information, QStringLiteral("提示"), text, {}});
}

void ShowInfo(const QString &text, const QString &details)
{
    present({DialogKind::Information, QStringLiteral("提示"), text, details});
}

void RefuseAt(const QString &text, QWidget *field)
{
    // The box runs events: the field may go meanwhile (its line deleted, its window closed).
    const QPointer<QWidget> at(field);
    ShowInfo(text);
    FocusField(at);
}

bool AskQuestion(const QString &text)
{
    return present({DialogKind::Question, QStringLiteral("询问"), text, {}}) == DialogAnswer::Yes;
}

DialogAnswer AskYesNoCancel(const QString &text)
{
    return present({DialogKind::QuestionWithCancel, QStringLiteral("询问"), text, {}});
}

void ShowError(const QString &text, const QString &details)
{
    present({DialogKind::Error, QStringLiteral("错误"), text, details});
}

DialogAnswerer setDialogAnswerer(DialogAnswerer next)
{
    DialogAnswerer previous = std::move(answerer());
    answerer() = std::move(next);
    return previous;
}

DialogChoiceAnswerer setDialogChoiceAnswerer(DialogChoiceAnswerer next)
{
    DialogChoiceAnswerer previous = std::move(choiceAnswerer());
    choiceAnswerer() = std::move(next);
    return previous;
}

DialogPresser setDialogPresser(DialogPresser next)
{
    DialogPresser previous = std::move(presser());
    presser() = std::move(next);
    return previous;
}

namespace {

FileAnswerer &fileAnswerer()
{
    static FileAnswerer answerer;
    return answerer;
}

} // namespace

QStringList ChooseFiles(QWidget *parent, const FileRequest &request)
{
    if (fileAnswerer()) {
        QStringList paths = fileAnswerer()(request);
        paths.removeAll(QString());
        if (request.mode != FileRequest::Mode::OpenMany && paths.size() > 1)
            paths = paths.mid(0, 1);
        return paths;
    }
    switch (request.mode) {
    case FileRequest::Mode::OpenMany:
        return QFileDialog::getOpenFileNames(parent, request.caption, request.proposed, request.filter);
    case FileRequest::Mode::Save: {
        const QString path = QFileDialog::getSaveFileName(parent, request.caption, request.proposed, request.filter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    case FileRequest::Mode::Open:
        break;
    }
    const QString path = QFileDialog::getOpenFileName(parent, request.caption, request.proposed, request.filter);
    return path.isEmpty() ? QStringList() : QStringList{path};
}

QString ChooseFile(QWidget *parent, const FileRequest &request)
{
    const QStringList paths = ChooseFiles(parent, request);
    return paths.isEmpty() ? QString() : paths.first();
}

FileAnswerer setFileAnswerer(FileAnswerer next)
{
    FileAnswerer previous = std::move(fileAnswerer());
    fileAnswerer() = std::move(next);
    return previous;
}

} // namespace xh::client
