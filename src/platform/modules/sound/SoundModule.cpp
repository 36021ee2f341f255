// The sound module: one sound effect of the process, played again for every sound.
#include "SoundModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <type_traits>

namespace {

QPointer<QSoundEffect> &theSound()
{
    static QPointer<QSoundEffect> sound;
    return sound;
}

} // namespace

extern "C" Q_DECL_EXPORT bool xh_play_sound_file(const QString &path)
{
    QPointer<QSoundEffect> &sound = theSound();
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

extern "C" Q_DECL_EXPORT void xh_stop_sound_file()
{
    if (QPointer<QSoundEffect> &sound = theSound())
        sound->stop();
}

// The entries' types as the programs call them.
static_assert(std::is_same_v<decltype(&xh_play_sound_file), xh::platform::PlaySoundFile>);
static_assert(std::is_same_v<decltype(&xh_stop_sound_file), xh::platform::StopSoundFile>);
