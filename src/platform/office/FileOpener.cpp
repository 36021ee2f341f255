/*
 * Chooses who opens a finished file: one process-wide pointer, null at first, is looked up on each
 * fileOpener() call, and the desktop's opener serves while it is null.
 */
#include "FileOpener.h"

#include "platform/desktop/DesktopOpen.h"

namespace xh::office {

namespace {

class DesktopFileOpener : public FileOpener {
public:
    bool openFile(const QString &path) override { return xh::desktop::openFile(path); }
};

// Not owned: a replacement must outlive its time here.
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
