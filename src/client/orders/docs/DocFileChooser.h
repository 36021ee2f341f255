// Where the picture and document dialogs of orders ask for files: the dialogs facade's open
// dialog (ChooseFiles, whose answerer tests install).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace xh::client {

// Gets the parent, whether several files may be chosen and the filter ("" for any file);
// gives the chosen paths, none when cancelled.
QStringList chooseDocFiles(QWidget *parent, bool many, const QString &filter);

// The filter of the picture kinds this build reads: "图片 (*.bmp *.jpg ...)".
QString DocPictureFilter();

} // namespace xh::client
