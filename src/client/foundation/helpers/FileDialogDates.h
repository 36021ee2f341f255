// The file dialogs' date column in the client's own form ("yyyy-MM-dd HH:mm"). Qt writes it
// in the system locale, which it reads from the environment before the program can say
// otherwise; a machine without a Chinese locale (a fresh one has none) would show English
// dates ("14 Dec 2026").
#pragma once

#include <QStyledItemDelegate>

class QFileDialog;

namespace xh::client {

class FileDialogDateDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The text shown for a row's modification time; empty when the row has none.
    QString dateText(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// Gives the dialog's detail view the delegate (once per dialog).
void UseClientDatesIn(QFileDialog *dialog);

// Does so for every file dialog the application shows from now on.
void UseClientDatesInFileDialogs();

} // namespace xh::client
