#pragma once

#include <QByteArray>
#include <QBuffer>

#include <memory>

class QAudioSink;

// Sound output: PCM buffers on the desktop's default output. Without an output device every
// buffer is null, so callers stay silent and nothing ever waits for a sound.

namespace platform {

struct PcmFormat {
    int channels = 1;
    int samplesPerSecond = 22050;
    int bitsPerSample = 16;  // 8 (unsigned) or 16 (signed, little-endian)
};

// False when the desktop has no sound output, or while tests have switched output off.
bool HasAudioOutput();
void DisableAudioOutput(bool disabled);

// One sound held in memory; playing it again restarts it from its first sample.
class PcmBuffer {
public:
    // Null without an output device, for a format the device cannot play, or for no samples.
    static std::unique_ptr<PcmBuffer> Create(const PcmFormat& format, QByteArray samples);
    ~PcmBuffer();
    PcmBuffer(const PcmBuffer&) = delete;
    PcmBuffer& operator=(const PcmBuffer&) = delete;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // How much of the sound the output has taken since the last Play.
    int PlayedMilliseconds() const;

    // Returns once the sound has played out (or was stopped). Windows keep painting and timers
    // keep firing meanwhile, user input waits; never longer than the sound lasts plus a margin.
    void WaitUntilDone();

private:
    PcmBuffer() = default;

    QByteArray m_samples;
    QBuffer m_reader;
    std::unique_ptr<QAudioSink> m_sink;
    int m_milliseconds = 0;
};

}  // namespace platform
