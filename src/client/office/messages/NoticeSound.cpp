/*
 * Plays and stops the notice sound through one pair of functions shared by the whole process. The
 * pair is made on first use and looks up the sound module at the time of a call;
 * ReplaceNoticeSoundPlayer() swaps it as a whole.
 */
#include "NoticeSound.h"

#include "client/foundation/helpers/SignInState.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#ifdef XH_SOUND_MODULE
#include "platform/modules/Modules.h"
#include "platform/modules/sound/SoundModule.h"
#endif

namespace xh::client {

namespace {

NoticeSoundPlayer moduleSound()
{
    NoticeSoundPlayer p;
    p.play = [](const QString &path) {
#ifdef XH_SOUND_MODULE
        // The sound module, with Qt Multimedia and its audio libraries, is loaded with the first sound.
        if (const auto play = xh::platform::ModuleEntryAs<xh::platform::PlaySoundFile>(XH_SOUND_MODULE, xh::platform::PlaySoundFileSymbol)) {
            play(path);
            return;
        }
#endif
        // Reached when the module or its entry is not available. The beep still depends on the
        // file, so that removing notice.wav silences the pop-up here too.
        if (QFileInfo::exists(path))
            QApplication::beep();
    };
    p.stop = [] {
#ifdef XH_SOUND_MODULE
        if (const auto stop = xh::platform::ModuleEntryAs<xh::platform::StopSoundFile>(XH_SOUND_MODULE, xh::platform::StopSoundFileSymbol))
            stop();
#endif
    };
    return p;
}

NoticeSoundPlayer &player()
{
    static NoticeSoundPlayer p = moduleSound();
    return p;
}

} // namespace

QString NoticeSoundFile()
{
    return QDir(signIn().AppDir).filePath(QStringLiteral("notice.wav"));
}

void PlayNoticeSound()
{
    // The sound still playing goes first, whatever comes after it.
    if (player().stop)
        player().stop();
    // Either function of a replacement may be left empty; calling an empty std::function would
    // throw.
    if (player().play)
        player().play(NoticeSoundFile());
}

void StopNoticeSound()
{
    if (player().stop)
        player().stop();
}

NoticeSoundPlayer ReplaceNoticeSoundPlayer(NoticeSoundPlayer replacement)
{
    NoticeSoundPlayer before = std::move(player());
    player() = std::move(replacement);
    return before;
}

} // namespace xh::client
