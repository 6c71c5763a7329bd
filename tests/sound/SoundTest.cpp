#include "sound/DXSound.h"
#include "sound/PlaySound.h"

#include "platform/audio/PcmBuffer.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// With no sound output every call returns at once: loads fail, plays are silent.
class NoSoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override { platform::DisableAudioOutput(true); }
    void TearDown() override
    {
        platform::DisableAudioOutput(false);
        sound::SetSoundListener(nullptr);
    }
};

TEST_F(NoSoundOutputTest, TheSlotObjectStaysSilent)
{
    sound::DXSound sound(nullptr, sound::ProgramModule());
    EXPECT_FALSE(sound.HasOutput());
    EXPECT_FALSE(sound.LoadSound(1, "Click", sound::ProgramModule()));
    sound.PlaySlot(1);
    EXPECT_FALSE(sound.SlotPlayed(1));
    for (int slot : {-1, 512, 100000}) {
        EXPECT_FALSE(sound.LoadSound(slot, "Click", sound::ProgramModule()));
        sound.PlaySlot(slot);
        sound.FreeSlot(slot);
    }
}

TEST_F(NoSoundOutputTest, PlayingByNameNeverWaits)
{
    std::vector<std::pair<std::string, sound::PlayMode>> heard;
    sound::SetSoundListener([&](const std::string& name, sound::PlayMode mode) { heard.emplace_back(name, mode); });

    // A wait would run the event loop, and with it this timer (gone with the test).
    bool eventLoopRan = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { eventLoopRan = true; });
    sound::PlaySound("Finished", sound::PlayMode::Sync);
    sound::PlaySound("Nimos", sound::PlayMode::Async);
    sound::StopSound();
    sound::PlaySound("NoSuchSound", sound::PlayMode::Sync);
    EXPECT_FALSE(eventLoopRan);

    const std::vector<std::pair<std::string, sound::PlayMode>> expected = {
        {"Finished", sound::PlayMode::Sync}, {"Nimos", sound::PlayMode::Async}, {"NoSuchSound", sound::PlayMode::Sync}};
    EXPECT_EQ(heard, expected);
}

TEST(CreateBufferFromWaveTest, RefusesWhatCannotPlay)
{
    // These fail before any output is asked for, so the answer is the same on every machine.
    auto module = [](const std::string& name) -> std::optional<QByteArray> {
        if (name == "ShortFormat")
            return QByteArray("RIFF\x22\0\0\0WAVE"
                              "fmt \x0d\0\0\0"
                              "\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02"
                              "\0"  // 13 bytes, pad
                              "data\0\0\0\0",
                              42);
        if (name == "NotWave")
            return QByteArray("RIFF\x04\0\0\0AVI ", 12);
        return std::nullopt;
    };
    for (const char* name : {"ShortFormat", "NotWave", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sound::DXSound::CreateBufferFromWave(name, module), nullptr);
    }
    EXPECT_EQ(sound::DXSound::CreateBufferFromWave("Click", nullptr), nullptr);
}

// Only where a sound output exists (a PulseAudio null sink will do).
TEST(SoundOutputTest, PlayingAgainRestartsFromTheStart)
{
    if (!platform::HasAudioOutput())
        GTEST_SKIP() << "no sound output";
    auto buffer = sound::DXSound::CreateBufferFromWave("Finished", sound::ProgramModule());
    ASSERT_NE(buffer, nullptr);
    buffer->Play();
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    const int played = buffer->PlayedMilliseconds();
    EXPECT_GT(played, 0);
    EXPECT_TRUE(buffer->IsPlaying());
    buffer->Play();
    EXPECT_LT(buffer->PlayedMilliseconds(), played);

    // A synchronous play returns with the sound played out, not just handed over.
    auto click = sound::DXSound::CreateBufferFromWave("Click", sound::ProgramModule());
    ASSERT_NE(click, nullptr);
    click->Play();
    click->WaitUntilDone();
    EXPECT_FALSE(click->IsPlaying());
    EXPECT_GE(click->PlayedMilliseconds(), 53) << "all 1,180 samples heard";
}

}  // namespace
