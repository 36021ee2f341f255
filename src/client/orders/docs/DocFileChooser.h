// Where the picture and document dialogs of orders ask for files: the system's open-file
// dialog, or, in tests, a chooser installed in its place.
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

// The filter of the picture kinds this build reads: "图片 (*.bmp *.jpg ...)".
QString DocPictureFilter();

} // namespace xh::client
