// Opening things with the desktop's default handlers: web addresses in the browser or
// mail program, files in the program registered for them, folders in the file manager.
// Everything goes through one replaceable handler, so that tests can watch what would
// be opened instead of starting programs.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace xh::desktop {

enum class OpenKind { WebAddress, File, Folder };

struct OpenRequest {
    OpenKind kind = OpenKind::WebAddress;
    QUrl url; // http(s)/ftp/mailto for web addresses, an absolute file URL otherwise
    bool operator==(const OpenRequest &) const = default;
};

// Gets each request that passed the checks; returns whether it was opened.
using OpenHandler = std::function<bool(const OpenRequest &)>;

// Opens a web address (http, https, ftp or mailto). Anything else, a relative or an
// empty address, is refused with false before the handler sees it.
bool openWebAddress(const QUrl &url);
// The same for the text of an address as it appears in a document: "www.x.cn" is
// taken as http://www.x.cn.
bool openWebAddress(const QString &text);
// Opens an existing file; false when the path names no file.
bool openFile(const QString &path);
// Opens an existing folder; false when the path names no folder.
bool openFolder(const QString &path);

// The URL a web address text stands for; invalid when the text is none.
QUrl webAddressUrl(const QString &text);

// Installs a handler in place of the desktop (an empty one brings the desktop back);
// returns the one it replaces.
OpenHandler setOpenHandler(OpenHandler handler);

// Installs a handler for the lifetime of the object, then restores the previous one.
class ScopedOpenHandler {
public:
    explicit ScopedOpenHandler(OpenHandler handler) : previous_(setOpenHandler(std::move(handler))) {}
    ~ScopedOpenHandler() { setOpenHandler(std::move(previous_)); }
    ScopedOpenHandler(const ScopedOpenHandler &) = delete;
    ScopedOpenHandler &operator=(const ScopedOpenHandler &) = delete;

private:
    OpenHandler previous_;
};

} // namespace xh::desktop
