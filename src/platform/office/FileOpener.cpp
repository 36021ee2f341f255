#include "FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace xh::office {

namespace {

class DesktopFileOpener : public FileOpener {
public:
    bool openFile(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

FileOpener *&replacement()
{
    static FileOpener *current = nullptr;
    return current;
}

} // namespace

FileOpener &desktopFileOpener()
{
    static DesktopFileOpener opener;
    return opener;
}

FileOpener &fileOpener()
{
    return replacement() ? *replacement() : desktopFileOpener();
}

FileOpener *setFileOpener(FileOpener *opener)
{
    FileOpener *previous = replacement();
    replacement() = opener;
    return previous;
}

} // namespace xh::office
