/*
 * Resolves entry functions from shared libraries loaded on demand and remembers each result for
 * the life of the process. One mutex covers both the lookup and the loading, so threads asking at
 * the same time load a module once.
 */
#include "Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace xh::platform {

QFunctionPointer ModuleEntry(const char *builtPath, const char *symbol)
{
    static QMutex lock;
    static QHash<QByteArray, QFunctionPointer> entries; // by "path|symbol", failures too
    const QByteArray key = QByteArray(builtPath) + '|' + symbol;
    const QMutexLocker locked(&lock);
    if (const auto found = entries.constFind(key); found != entries.constEnd())
        return found.value();
    const QString built = QString::fromLocal8Bit(builtPath);
    QStringList places;
    // The program's own folder is known only once an application object exists; before that only
    // the built path is tried.
    if (QCoreApplication::instance())
        places << QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(built).fileName());
    places << built;
    QFunctionPointer entry = nullptr;
    QString why;
    for (const QString &path : places) {
        QLibrary module(path); // stays loaded: the library is never unloaded
        if (!module.load()) {
            if (why.isEmpty())
                why = module.errorString();
            continue;
        }
        entry = module.resolve(symbol);
        if (entry)
            break;
        why = QStringLiteral("it has no entry %1").arg(QString::fromLatin1(symbol));
    }
    if (!entry)
        qWarning("the module %s could not be loaded: %s", qPrintable(QFileInfo(built).fileName()), qPrintable(why));
    // A null entry is stored as well, so a failed module is neither retried nor warned about
    // again.
    entries.insert(key, entry);
    return entry;
}

} // namespace xh::platform
