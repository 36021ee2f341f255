/*
 * Checks web addresses, files and folders and turns each accepted one into an OpenRequest.
 * dispatch() passes it to the installed handler or, when there is none, to QDesktopServices. The
 * handler is one value shared by the whole process, and setOpenHandler() swaps it.
 */
#include "DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace xh::desktop {

namespace {

// Returns a reference so that setOpenHandler() can replace the value in place; the static is
// created on first use.
OpenHandler &handler()
{
    static OpenHandler current;
    return current;
}

bool dispatch(const OpenRequest &request)
{
    if (handler())
        return handler()(request);
    return QDesktopServices::openUrl(request.url);
}

bool isWebScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")
        || scheme == QLatin1String("mailto");
}

} // namespace

QUrl webAddressUrl(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.contains(QLatin1Char(' ')))
        return {};
    QUrl url = t.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QUrl(QStringLiteral("http://") + t, QUrl::StrictMode)
                                                                           : QUrl(t, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || !isWebScheme(url.scheme().toLower()))
        return {};
    // A mailto address sits in the path and has no host; the other schemes need one.
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0 && url.host().isEmpty())
        return {};
    return url;
}

bool openWebAddress(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || !isWebScheme(url.scheme().toLower()))
        return false;
    return dispatch({OpenKind::WebAddress, url});
}

bool openWebAddress(const QString &text)
{
    const QUrl url = webAddressUrl(text);
    return url.isValid() && openWebAddress(url);
}

bool openFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    // A relative path is resolved against the current directory, because the handler is promised
    // an absolute URL.
    return dispatch({OpenKind::File, QUrl::fromLocalFile(info.absoluteFilePath())});
}

bool openFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    return dispatch({OpenKind::Folder, QUrl::fromLocalFile(info.absoluteFilePath())});
}

OpenHandler setOpenHandler(OpenHandler next)
{
    // The old handler is moved out before the new one is stored, so that ScopedOpenHandler can put
    // it back.
    OpenHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace xh::desktop
