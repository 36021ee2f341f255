// The sound module: one sound effect of the process, played again for every sound.
#include "SoundModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <type_traits>

extern "C" Q_DECL_EXPORT bool xh_play_sound_file(const QString &path)
{
    static QPointer<QSoundEffect> sound;
    if (sound)
        sound->stop();
    if (!QFileInfo::exists(path))
        return false;
    if (!sound)
        sound = new QSoundEffect(QCoreApplication::instance());
    sound->setSource(QUrl::fromLocalFile(path));
    sound->play();
    return true;
}

// The entry's type as the programs call it.
static_assert(std::is_same_v<decltype(&xh_play_sound_file), xh::platform::PlaySoundFile>);
