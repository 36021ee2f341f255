/*
 * An application-wide event filter catches a Qt file dialog as it is shown and sets a delegate on
 * the date column of its detail view. From then on the delegate replaces the text Qt prepared for
 * a row with the modification time in a fixed format.
 */
#include "client/foundation/helpers/FileDialogDates.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>

namespace xh::client {

namespace {

// The column of the modification time in a file system model.
constexpr int FileDateColumn = 3;

class FileDialogWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QFileDialog *>(watched))
                UseClientDatesIn(dialog);
        // False lets the event go on to the dialog, which still has to show itself.
        return false;
    }
};

} // namespace

QString FileDialogDateDelegate::dateText(const QModelIndex &index) const
{
    QDateTime when;
    // The cast fails when the view sits on a proxy model; the file's path, asked for by role, then
    // leads to the same time.
    if (const auto *files = qobject_cast<const QFileSystemModel *>(index.model()))
        when = files->lastModified(index);
    else if (const QString path = index.data(QFileSystemModel::FilePathRole).toString(); !path.isEmpty())
        when = QFileInfo(path).lastModified();
    return when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

void FileDialogDateDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call fills the option's text, so it has to come first; a row without a valid time
    // keeps that text.
    QStyledItemDelegate::initStyleOption(option, index);
    if (const QString text = dateText(index); !text.isEmpty())
        option->text = text;
}

void UseClientDatesIn(QFileDialog *dialog)
{
    auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details || qobject_cast<FileDialogDateDelegate *>(details->itemDelegateForColumn(FileDateColumn)))
        return;
    // A view does not own its delegates, so the delegate is made its child to be deleted with it.
    details->setItemDelegateForColumn(FileDateColumn, new FileDialogDateDelegate(details));
}

void UseClientDatesInFileDialogs()
{
    static QObject *watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new FileDialogWatch(qApp);
    qApp->installEventFilter(watch);
}

} // namespace xh::client
