// Where the picture and document dialogs of orders ask for files, and where a downloaded one
// goes: the dialogs facade's open and save dialogs (ChooseFiles, ChooseFile; tests install
// their answerer).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace xh::client {

// Gets the parent, whether several files may be chosen and the filter ("" for any file);
// gives the chosen paths, none when cancelled.
QStringList chooseDocFiles(QWidget *parent, bool many, const QString &filter);

// The save dialog of a download (the dialogs facade's, proposing the file's name): no
// filter, no default extension; the chosen path, empty when cancelled.
QString chooseDocSavePath(QWidget *parent, const QString &proposed);

// The filter of the picture kinds this build reads: "图片 (*.bmp *.jpg ...)".
QString DocPictureFilter();

} // namespace xh::client
