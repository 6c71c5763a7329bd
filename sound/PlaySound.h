#pragma once

#include <functional>
#include <string>

// The desktop's simple play-sound service over the program's WAVE resources: one sound at a
// time, a new one stops the one playing. A missing resource plays nothing (no default sound);
// without a sound output nothing plays and nothing waits. With the sounds switched off in
// Preferences nothing is asked for at all.

namespace sound {

enum class PlayMode {
    Async,  // returns at once
    Sync,   // returns when the sound has played out
};

void PlaySound(const std::string& name, PlayMode mode);
void StopSound();

// Tests hear every request here, whether or not a sound output exists (none while the
// sounds are off).
using SoundListener = std::function<void(const std::string& name, PlayMode mode)>;
void SetSoundListener(SoundListener listener);

}  // namespace sound
