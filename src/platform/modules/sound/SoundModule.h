// What the sound module (xh_sound) and the programs that load it agree on.
#pragma once

#include <QString>

namespace xh::platform {

// Plays the sound file, stopping the one still playing; false, and nothing played, when the
// file does not exist (the one playing stops all the same).
using PlaySoundFile = bool (*)(const QString &path);
inline constexpr char PlaySoundFileSymbol[] = "xh_play_sound_file";

// Stops the sound playing, if any.
using StopSoundFile = void (*)();
inline constexpr char StopSoundFileSymbol[] = "xh_stop_sound_file";

} // namespace xh::platform
