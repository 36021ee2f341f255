/*
 * Fills a FileRequest for the open or save case and passes it to the dialogs facade, whose answer
 * goes back unchanged; the picture filter is built at run time from the formats Qt's image reader
 * reports.
 */
#include "client/orders/docs/DocFileChooser.h"

#include "client/foundation/helpers/Dialogs.h"

#include <QImageReader>

namespace xh::client {

QStringList chooseDocFiles(QWidget *parent, bool many, const QString &filter)
{
    FileRequest r;
    r.mode = many ? FileRequest::Mode::OpenMany : FileRequest::Mode::Open;
    r.filter = filter;
    return ChooseFiles(parent, r);
}

QString chooseDocSavePath(QWidget *parent, const QString &proposed)
{
    FileRequest r;
    r.mode = FileRequest::Mode::Save;
    r.proposed = proposed;
    return ChooseFile(parent, r);
}

QString DocPictureFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
    {
        // Both spellings: names on this file system are case-sensitive (A.JPG is a picture too).
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toUpper();
    }
    // With bmp and jpg reported, the text becomes "图片 (*.bmp *.BMP *.jpg *.JPG)".
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace xh::client
