#include "client/orders/docs/DocFileChooser.h"

#include <QFileDialog>
#include <QImageReader>

namespace xh::client {

namespace {

DocFileChooser &docChooserHook()
{
    static DocFileChooser hook;
    return hook;
}

DocSaveChooser &docSaveHook()
{
    static DocSaveChooser hook;
    return hook;
}

} // namespace

DocSaveChooser setDocSaveChooser(DocSaveChooser chooser)
{
    DocSaveChooser previous = std::move(docSaveHook());
    docSaveHook() = std::move(chooser);
    return previous;
}

QString chooseDocSavePath(QWidget *parent, const QString &proposed)
{
    if (docSaveHook())
        return docSaveHook()(parent, proposed);
    return QFileDialog::getSaveFileName(parent, QString(), proposed);
}

DocFileChooser setDocFileChooser(DocFileChooser chooser)
{
    DocFileChooser previous = std::move(docChooserHook());
    docChooserHook() = std::move(chooser);
    return previous;
}

QStringList chooseDocFiles(QWidget *parent, bool many, const QString &filter)
{
    if (docChooserHook())
        return docChooserHook()(parent, many, filter);
    if (many)
        return QFileDialog::getOpenFileNames(parent, QString(), QString(), filter);
    const QString one = QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    return one.isEmpty() ? QStringList() : QStringList{one};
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
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace xh::client
