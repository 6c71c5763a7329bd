/*
 * Plays one program sound at a time. PlaySound reports the request to the listener, stops the
 * current buffer, builds a new one from the program's resources and plays it, waiting in Sync
 * mode. The single current buffer is a function-local static that a Qt post routine releases when
 * the application object goes.
 */
#include "sound/PlaySound.h"

#include "platform/audio/PcmBuffer.h"
#include "platform/settings/Preferences.h"
#include "sound/DXSound.h"

#include <QCoreApplication>

#include <memory>

namespace sound {

namespace {

SoundListener& Listener()
{
    static SoundListener listener;
    return listener;
}

// The sound playing now. Released with the application, before the sound system goes.
std::unique_ptr<platform::PcmBuffer>& Current()
{
    static std::unique_ptr<platform::PcmBuffer> current;
    // The initialiser runs once, on first use, so the post routine is registered exactly once.
    static const bool releasedWithApplication = [] {
        qAddPostRoutine([] { current.reset(); });
        return true;
    }();
    (void)releasedWithApplication;
    return current;
}

}  // namespace

void SetSoundListener(SoundListener listener) { Listener() = std::move(listener); }

void PlaySound(const std::string& name, PlayMode mode)
{
    if (!platform::SoundsEnabled())
        return;
    if (Listener())
        Listener()(name, mode);
    // The old sound is halted before its buffer is replaced and destroyed on the next line.
    StopSound();
    std::unique_ptr<platform::PcmBuffer>& current = Current();
    current = DXSound::CreateBufferFromWave(name, ProgramModule());
    if (!current)
        return;
    current->Play();
    if (mode == PlayMode::Sync)
        current->WaitUntilDone();
}

void StopSound()
{
    if (std::unique_ptr<platform::PcmBuffer>& current = Current())
        current->Stop();
}

}  // namespace sound
