// The sound of the new-message pop-up: notice.wav of the application folder (a shop may put a
// sound of its own there; a fresh folder gets the shipped one), one sound of the process at a
// time. A new pop-up stops the sound an earlier one still plays before it plays its own;
// closing a pop-up stops the sound. Without the file the pop-up is silent; without the sound
// module (no Qt Multimedia) it beeps.
#pragma once

#include <QString>
#include <functional>

namespace xh::client {

// The file the pop-ups play: notice.wav in the application folder.
QString NoticeSoundFile();

void PlayNoticeSound();
void StopNoticeSound();

// What plays and stops the sound: the sound module by default. Tests put a recorder in its
// place (there is no sound device to listen to); the previous one is given back.
struct NoticeSoundPlayer {
    std::function<void(const QString &path)> play;
    std::function<void()> stop;
};
NoticeSoundPlayer ReplaceNoticeSoundPlayer(NoticeSoundPlayer player);

} // namespace xh::client
