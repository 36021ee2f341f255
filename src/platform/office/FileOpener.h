// Opening a finished file with the program the desktop associates with it (the exported
// workbook, the CSV fallback). Behind a small interface so that tests can watch what
// would be opened instead of starting a program.
#pragma once

#include <QString>

namespace xh::office {

class FileOpener {
public:
    virtual ~FileOpener() = default;
    // True when the desktop took the file.
    virtual bool openFile(const QString &path) = 0;
};

// The desktop's default program for the file (platform/desktop's opener, whose handler tests
// replace too).
FileOpener &desktopFileOpener();

// The opener the export uses when its caller names none: the desktop's, unless replaced.
FileOpener &fileOpener();
// Replaces it (nullptr brings the desktop's back); returns the one it replaces.
FileOpener *setFileOpener(FileOpener *opener);

// Replaces the opener for the lifetime of the object.
class ScopedFileOpener {
public:
    explicit ScopedFileOpener(FileOpener *opener) : previous_(setFileOpener(opener)) {}
    ~ScopedFileOpener() { setFileOpener(previous_); }
    ScopedFileOpener(const ScopedFileOpener &) = delete;
    ScopedFileOpener &operator=(const ScopedFileOpener &) = delete;

private:
    FileOpener *previous_;
};

} // namespace xh::office
