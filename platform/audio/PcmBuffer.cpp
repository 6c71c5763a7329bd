/*
 * Plays an in-memory PCM sound through Qt's default audio output. Create checks the format, trims
 * a partial trailing frame and builds a QAudioSink that reads from a QBuffer over the samples the
 * buffer owns. Play rewinds that reader and restarts the sink. WaitUntilDone runs a local event
 * loop until the sink stops, the processed time reaches the sound's length, or a fallback timer
 * fires. A process-wide switch makes Create refuse every new buffer.
 */
#include "platform/audio/PcmBuffer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace platform {

namespace {

// While true, Create returns null and HasAudioOutput reports false; buffers created before the
// switch keep working.
bool g_disabled = false;

// Time for the sound system to start and drain its own buffers after the last sample.
constexpr int kDrainMarginMs = 500;
constexpr int kPollMs = 5;

}  // namespace

void DisableAudioOutput(bool disabled) { g_disabled = disabled; }

bool HasAudioOutput() { return !g_disabled && !QMediaDevices::defaultAudioOutput().isNull(); }

std::unique_ptr<PcmBuffer> PcmBuffer::Create(const PcmFormat& format, QByteArray samples)
{
    if (g_disabled || format.channels < 1 || format.channels > 2 || format.samplesPerSecond <= 0)
        return nullptr;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return nullptr;
    const int frameBytes = format.channels * format.bitsPerSample / 8;
    // Drops a trailing partial frame: for 16-bit stereo frameBytes is 4, so 10 bytes become 8.
    samples.truncate(samples.size() - samples.size() % frameBytes);
    if (samples.isEmpty())
        return nullptr;

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return nullptr;
    QAudioFormat audioFormat;
    audioFormat.setSampleRate(format.samplesPerSecond);
    audioFormat.setChannelCount(format.channels);
    audioFormat.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!device.isFormatSupported(audioFormat))
        return nullptr;

    std::unique_ptr<PcmBuffer> buffer(new PcmBuffer);
    buffer->m_samples = std::move(samples);
    buffer->m_reader.setBuffer(&buffer->m_samples);
    // Length from the byte count: 44100 bytes of 16-bit mono at 22050 Hz give 44100 * 1000 /
    // (22050 * 2) = 1000 ms; the 64-bit product keeps long sounds from overflowing.
    buffer->m_milliseconds =
        static_cast<int>(int64_t(buffer->m_samples.size()) * 1000 / (int64_t(format.samplesPerSecond) * frameBytes));
    buffer->m_sink = std::make_unique<QAudioSink>(device, audioFormat);
    return buffer;
}

PcmBuffer::~PcmBuffer()
{
    if (m_sink)
        m_sink->stop();
}

void PcmBuffer::Play()
{
    // Stopping first makes a second Play start again from the first sample instead of carrying on.
    m_sink->stop();
    if (!m_reader.isOpen())
        m_reader.open(QIODevice::ReadOnly);
    m_reader.seek(0);
    m_sink->start(&m_reader);
}

void PcmBuffer::Stop() { m_sink->stop(); }

bool PcmBuffer::IsPlaying() const { return m_sink->state() == QAudio::ActiveState; }

int PcmBuffer::PlayedMilliseconds() const { return static_cast<int>(m_sink->processedUSecs() / 1000); }

void PcmBuffer::WaitUntilDone()
{
    if (!IsPlaying())
        return;
    // The sink goes idle once it has taken the last sample, before that sample is heard; what
    // it has played out tells when the sound is over.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (m_sink->state() == QAudio::StoppedState || PlayedMilliseconds() >= m_milliseconds)
            loop.quit();
    });
    poll.start(kPollMs);
    // Upper bound on the wait, so it ends even if the processed time never reaches m_milliseconds.
    QTimer::singleShot(m_milliseconds + kDrainMarginMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // User input events are held back until the loop returns, while paint and timer events still
    // run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace platform
