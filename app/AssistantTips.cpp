/*
 * Puts Gilo on the screen. Animate hides all his frames and shows the one AdvanceAssistant picks,
 * or only hides them while the setting is off. The tip box opens with the stored tip, PressOk
 * marks the tip seen, and HideBox takes the box down.
 */
#include "app/AssistantTips.h"

#include "foundation/RunLog.h"
#include "painting/PictureFitting.h"
#include "platform/settings/Preferences.h"
#include "screen/Screen.h"
#include "sound/PlaySound.h"

namespace app {

namespace {

using enum screen::ElementId;

// The user has to know how he comes back once hidden.
constexpr const char* kTipKeyHint = " (Space hides me and brings me back.)";

}  // namespace

std::string TipBoxText(std::string_view tip) { return std::string(tip) + kTipKeyHint; }

void AssistantTips::ReadSetting() { m_enabled = platform::GiloEnabled(); }

void AssistantTips::Toggle()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    m_enabled = !m_enabled;
    platform::RememberGiloEnabled(m_enabled);
}

void AssistantTips::Restart()
{
    m_seen = false;
    // kEndSequence ends the current sequence at the next frame; with the tip unseen, painting or
    // holding then gives way to waving.
    m_assistant.frame = kEndSequence;
}

void AssistantTips::HideFrames()
{
    for (int id = screen::Index(screen::kFirstAssistantFrame); id <= screen::Index(screen::kLastAssistantFrame); ++id)
        m_screen.Hide(screen::IdAt(id));
}

void AssistantTips::Animate(bool startScreen)
{
    // While off, his state does not advance, so he resumes where he stopped.
    if (!m_enabled) {
        HideFrames();
        return;
    }
    if (std::optional<screen::ElementId> frame = AdvanceAssistant(m_assistant, startScreen, m_seen)) {
        // Every frame is hidden first, so only the picked one is visible.
        HideFrames();
        m_screen.Show(*frame);
    }
}

void AssistantTips::OpenBox()
{
    constexpr screen::Point kOkOffset{155, 150};  // from the tip box's corner
    // The OK face is loaded with the box but stays hidden until PressOk shows it pressed.
    m_screen.LoadElement(TipBox, "GILOTIPBOX", screen::kTipBoxLoadPosition);
    m_screen.LoadElement(TipBoxOk, "GILOTIPBOXOK", screen::kTipBoxLoadPosition);
    m_screen.Hide(TipBoxOk);
    m_boxOpen = true;
    m_screen.Show(TipBox);
    foundation::WriteLogValue("Displaying Gilo Tip:", m_tip.c_str());
    m_screen.DrawElementText(TipBox, TipBoxText(m_tip), kTipTextRect);

    // The box is centred by its element size, and OK follows it at the fixed offset.
    const screen::Point box = painting::CentredPosition(m_screen.ElementSize(TipBox));
    m_screen.SetElementPos(TipBox, box);
    m_screen.SetElementPos(TipBoxOk, {box.x + kOkOffset.x, box.y + kOkOffset.y});
}

void AssistantTips::PressOk()
{
    foundation::WriteLog("Gilo Tip Box OK selected by user.");
    m_screen.Show(TipBoxOk);
    m_boxOpen = false;
    m_seen = true;
}

void AssistantTips::HideBox()
{
    m_screen.Hide(TipBoxOk);
    m_screen.Hide(TipBox);
}

}  // namespace app
