// Where the picture and document dialogs of orders ask for files, and where a downloaded one
// goes: the system's open-file and save-file dialogs, or, in tests, choosers installed in
// their place.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace xh::client {

// Gets the parent, whether several files may be chosen and the filter ("" for any file);
// gives the chosen paths, none when cancelled.
using DocFileChooser = std::function<QStringList(QWidget *parent, bool many, const QString &filter)>;

// Installs a chooser in place of the dialog (an empty one brings the dialog back); returns the
// one it replaces.
DocFileChooser setDocFileChooser(DocFileChooser chooser);
QStringList chooseDocFiles(QWidget *parent, bool many, const QString &filter);

// Gets the parent and the proposed file name; gives the chosen path, empty when cancelled.
using DocSaveChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
DocSaveChooser setDocSaveChooser(DocSaveChooser chooser);
// The save dialog of a download: no filter, no default extension.
QString chooseDocSavePath(QWidget *parent, const QString &proposed);

// The filter of the picture kinds this build reads: "图片 (*.bmp *.jpg ...)".
QString DocPictureFilter();

} // namespace xh::client
