#pragma once

#include <memory>

#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QObject>

class QAudioSink;

// The button click: 1,180 samples of 16-bit mono PCM at 22,050 per second (2,360 bytes).
QByteArray ClickSamples();
QAudioFormat ClickFormat();

// Plays the click without waiting for it; a new click restarts it from its start. Without a
// sound device it stays silent.
class ClickSound : public QObject {
    Q_OBJECT
public:
    explicit ClickSound(QObject* parent = nullptr);
    ~ClickSound() override;

    // The program's one click, owned by the application object.
    static ClickSound& Instance();

    void Play();

private:
    QByteArray m_samples;
    QBuffer m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

inline void PlayClick() { ClickSound::Instance().Play(); }
