/*
 * Synthesises the button click once as 16-bit mono PCM and plays it through the default output
 * device. A single ClickSound, owned by the application object, keeps the samples, a QBuffer over
 * them and the current QAudioSink. Each Play tears down the previous sink, so clicks never
 * overlap.
 */
#include "ClickSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>

namespace {

constexpr int kSampleRate = 22050;
// 1,180 samples at 22,050 per second last about 53.5 ms.
constexpr int kSampleCount = 1180;

}  // namespace

QByteArray ClickSamples()
{
    // A wooden tick: a short noise burst over two decaying tones.
    QByteArray bytes(kSampleCount * 2, '\0');
    // The noise generator starts from a fixed seed, so every call returns identical bytes.
    std::uint32_t noise = 0x2545F491u;
    for (int i = 0; i < kSampleCount; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits of the state are scaled to the range [-1, 1).
        const double white = static_cast<double>(noise >> 8) / double(1u << 24) * 2.0 - 1.0;
        // The attack rises linearly over the first 12 samples and then stays at 1, which avoids a
        // hard click at the start.
        const double attack = std::min(1.0, i / 12.0);
        const double body = std::sin(2 * std::numbers::pi * 1850 * t) * std::exp(-t * 160) * 0.55
            + std::sin(2 * std::numbers::pi * 740 * t) * std::exp(-t * 90) * 0.35;
        // The noise decays much faster than either tone, so it is only the tick's onset.
        const double tick = white * std::exp(-t * 900) * 0.5;
        const double value = std::clamp(attack * (body + tick), -1.0, 1.0);
        // Scaling by 26000 keeps headroom below the 16-bit limit of 32767.
        const auto sample = static_cast<std::int16_t>(std::lround(value * 26000));
        // Each sample is written low byte first.
        bytes[2 * i] = static_cast<char>(sample & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((sample >> 8) & 0xFF);
    }
    return bytes;
}

QAudioFormat ClickFormat()
{
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

ClickSound::ClickSound(QObject* parent)
    : QObject(parent)
    , m_samples(ClickSamples())
{
}

ClickSound::~ClickSound() = default;

// Created on first use with the application object as parent. The destroyed signal clears the
// pointer, so a call after the application object is gone builds a new instance.
ClickSound& ClickSound::Instance()
{
    static ClickSound* instance = nullptr;
    if (!instance) {
        instance = new ClickSound(QCoreApplication::instance());
        QObject::connect(instance, &QObject::destroyed, [] { instance = nullptr; });
    }
    return *instance;
}

void ClickSound::Play()
{
    // Stopping and dropping the old sink lets a new click restart from the first sample.
    if (m_sink) {
        m_sink->stop();
        m_sink.reset();
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // With no device, or one that rejects the format, the click stays silent.
    if (device.isNull() || !device.isFormatSupported(ClickFormat()))
        return;

    // Closing and reopening the buffer rewinds it to the start of the samples.
    m_buffer.close();
    m_buffer.setData(m_samples);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, ClickFormat());
    m_sink->start(&m_buffer);
}

#include "moc_ClickSound.cpp"
