/*
 * Keeps numbered slots of sound buffers built from WAVE resources. LoadSound decodes a resource
 * through CreateBufferFromWave and stores the buffer with its name and module, PlaySlot plays a
 * loaded slot and marks it played, and FreeSlot resets a slot to empty. Every access goes through
 * SlotAt, which gives null outside 0 to kSlotCount-1, so out-of-range slots are ignored rather
 * than touched. Whether an output exists is read once, at construction; without one, loads return
 * false and plays do nothing.
 */
#include "sound/DXSound.h"

#include "platform/audio/PcmBuffer.h"
#include "platform/resources/Resources.h"
#include "platform/settings/Preferences.h"
#include "sound/WaveImage.h"

namespace sound {

namespace {

// The only format tag CreateBufferFromWave accepts; any other tag gives a null buffer.
constexpr std::uint16_t kPcm = 1;

}  // namespace

ResourceModule ProgramModule()
{
    return [](const std::string& name) { return platform::ResourceBytes(name); };
}

DXSound::DXSound(QWidget* window, ResourceModule instance, int)
    : m_hasOutput(platform::HasAudioOutput())
    , m_window(window)
    , m_instance(std::move(instance))
{
}

// Each slot is reset, which destroys its buffer, so no buffer outlives the object.
DXSound::~DXSound()
{
    for (int slot = 0; slot < kSlotCount; ++slot)
        FreeSlot(slot);
}

DXSound::Slot* DXSound::SlotAt(int slot)
{
    return slot >= 0 && slot < kSlotCount ? &m_slots[static_cast<size_t>(slot)] : nullptr;
}

const DXSound::Slot* DXSound::SlotAt(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? &m_slots[static_cast<size_t>(slot)] : nullptr;
}

bool DXSound::LoadSound(int slot, const std::string& name, const ResourceModule& module)
{
    Slot* record = SlotAt(slot);
    if (!m_hasOutput || !record)
        return false;
    // Reloading an occupied slot first destroys the old buffer and clears its played mark.
    if (record->buffer)
        FreeSlot(slot);
    record->buffer = CreateBufferFromWave(name, module);
    record->module = module;
    // At most 259 characters are kept; a 300-character name keeps its first 259.
    record->name = name.substr(0, 259);
    record->threeDEnabled = false;
    // The name and module stay recorded even when decoding failed; SlotLoaded then reports false.
    return record->buffer != nullptr;
}

void DXSound::FreeSlot(int slot)
{
    // Assigning a fresh Slot destroys the buffer, clears the played mark and empties name and
    // module in one step.
    if (Slot* record = SlotAt(slot))
        *record = Slot{};
}

void DXSound::PlaySlot(int slot)
{
    Slot* record = SlotAt(slot);
    // The Preferences switch is checked on every play, so switching sounds off takes effect
    // without reloading slots.
    if (!m_hasOutput || !record || !record->buffer || !platform::SoundsEnabled())
        return;
    record->buffer->Play();
    record->played = true;
}

std::unique_ptr<platform::PcmBuffer> DXSound::CreateBufferFromWave(const std::string& name,
                                                                   const ResourceModule& module)
{
    if (!module)
        return nullptr;
    const std::optional<QByteArray> bytes = module(name);
    if (!bytes)
        return nullptr;
    const auto image =
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()), static_cast<size_t>(bytes->size()));
    std::span<const std::uint8_t> formatChunk;
    std::span<const std::uint8_t> samples;
    // Only the format and sample spans are wanted; the size output is not requested.
    if (!ParseWave(image, &formatChunk, &samples, nullptr))
        return nullptr;
    const std::optional<WaveFormat> format = ReadWaveFormat(formatChunk);
    if (!format || format->formatTag != kPcm)
        return nullptr;
    // The samples are copied into a QByteArray because the spans point into bytes that are freed
    // when this function returns.
    return platform::PcmBuffer::Create(
        {format->channels, static_cast<int>(format->samplesPerSecond), format->bitsPerSample},
        QByteArray(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(samples.size())));
}

bool DXSound::SlotLoaded(int slot) const
{
    const Slot* record = SlotAt(slot);
    return record && record->buffer;
}

bool DXSound::SlotPlayed(int slot) const
{
    const Slot* record = SlotAt(slot);
    return record && record->played;
}

}  // namespace sound
