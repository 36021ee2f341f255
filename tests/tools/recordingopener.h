// A file opener for tests: it records what the code would open with the desktop's program,
// and answers as a desktop that opens it (opens) or cannot.
#pragma once

#include "platform/office/FileOpener.h"

#include <QStringList>

namespace xh::test {

class RecordingOpener : public xh::office::FileOpener {
public:
    bool openFile(const QString &path) override
    {
        opened << path;
        return opens;
    }
    QStringList opened;
    bool opens = true;
};

} // namespace xh::test
