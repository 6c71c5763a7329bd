#pragma once

#include "sound/ResourceModule.h"

#include <array>
#include <memory>
#include <string>

class QWidget;

namespace platform {
class PcmBuffer;
}

namespace sound {

// The interface's button sounds: numbered slots, each holding one sound in its own buffer,
// so that playing a slot again restarts it at once instead of overlapping it. Without a
// sound output the object still exists: loads fail and plays do nothing.
class DXSound {
public:
    static constexpr int kSlotCount = 512;

    // The last argument has no effect; callers pass 0.
    DXSound(QWidget* window, ResourceModule instance, int unused = 0);
    ~DXSound();
    DXSound(const DXSound&) = delete;
    DXSound& operator=(const DXSound&) = delete;

    // Loads the WAVE resource `name` of `module` into `slot`; true when the slot holds a sound.
    bool LoadSound(int slot, const std::string& name, const ResourceModule& module);
    void FreeSlot(int slot);
    // Plays the slot once from its start.
    void PlaySlot(int slot);

    // A buffer holding the WAVE resource, or null (missing, malformed, unplayable, no output).
    static std::unique_ptr<platform::PcmBuffer> CreateBufferFromWave(const std::string& name,
                                                                     const ResourceModule& module);

    bool HasOutput() const { return m_hasOutput; }
    bool SlotLoaded(int slot) const;
    bool SlotPlayed(int slot) const;

private:
    struct Slot {
        std::unique_ptr<platform::PcmBuffer> buffer;
        std::string name;
        ResourceModule module;
        bool threeDEnabled = false;  // our output has no positional sound; kept for the record
        bool played = false;
    };

    Slot* SlotAt(int slot);
    const Slot* SlotAt(int slot) const;

    std::array<Slot, kSlotCount> m_slots;
    bool m_hasOutput = false;
    QWidget* m_window = nullptr;
    ResourceModule m_instance;
};

}  // namespace sound
