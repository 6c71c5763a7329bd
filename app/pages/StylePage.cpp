#include "app/pages/StylePage.h"

#include "app/pages/WizardSession.h"
#include "foundation/RunLog.h"
#include "screen/Screen.h"

namespace app {

using enum screen::ElementId;

namespace {

// The caption under the style's preview: two lines of the interface font.
constexpr int kCaptionGap = 6;
constexpr int kCaptionHalfWidth = 150;
constexpr int kCaptionHeight = 46;

}  // namespace

StylePage::StylePage(PageHost& host)
    : WizardPage(host, Step::Style,
                 {.heading = "Choose a picture type.",
                  .name = "Select Painting Style",
                  .tip = "Choose from the variety of painting styles to determine the final look and size of "
                         "your painting. Click on the arrows to scroll through them.",
                  .shown = {NextUp, BackUp, StyleLeft, StyleRight, StylePreview},
                  .easel = EaselChoose})
{
    using enum Feedback;
    constexpr screen::ElementId kNone = Exit;  // no pressed image
    // clang-format off
    m_rows = {
        host.AssistantRow(),
        host.BackRow(),
        host.NextRow(),
        // hit       last hit    feedback pressed wait                up     when  action
        {StyleLeft,  StyleLeft,  Click,   kNone,  kPressMilliseconds, false, {},   [this] { ChangeStyle(-1); }},
        {StyleRight, StyleRight, Click,   kNone,  kPressMilliseconds, false, {},   [this] { ChangeStyle(1); }},
    };
    // clang-format on
}

// The user's picture gives way to the style's default picture whenever the step is entered.
void StylePage::Enter() { LoadStylePictures(); }

void StylePage::Tick()
{
    m_host.Session().nothingUnsaved = false;
    ShowChoice();
}

// The style's name under its preview, from the first look at the step on.
void StylePage::ShowChoice()
{
    screen::Screen& screen = m_host.Screen();
    const painting::StyleList& styles = m_host.Session().styles;
    const int count = static_cast<int>(styles.entries.size());
    if (styles.current < 0 || styles.current >= count) {
        screen.SetCaptions({});
        return;
    }
    const screen::Point at = screen.ElementPos(StylePreview);
    const screen::Size size = screen.ElementSize(StylePreview);
    const int centre = at.x + size.width / 2;
    const int top = at.y + size.height + kCaptionGap;
    screen.SetCaptions({{ChoiceCaption(styles.entries[styles.current].name, styles.current, count),
                         {centre - kCaptionHalfWidth, top, centre + kCaptionHalfWidth, top + kCaptionHeight}}});
}

void StylePage::ChangeStyle(int delta)
{
    WizardState& wizard = m_host.Wizard();
    WizardSession& session = m_host.Session();
    painting::StyleList& styles = session.styles;
    styles.current = painting::WrapIndex(styles.current, delta, static_cast<int>(styles.entries.size()));
    if (!styles.entries.empty()) {
        const std::string& name = styles.entries[styles.current].name;
        ApplyStyle(wizard, name);
        foundation::WriteLogValue("Changed Painting Style:", name.c_str());
        SetStatusNote("Style: " + name);
        LoadStylePictures();
    }
    m_host.Refresh();
}

// The style's preview, then its default picture in place of the user's.
void StylePage::LoadStylePictures()
{
    const WizardState& wizard = m_host.Wizard();
    WizardSession& session = m_host.Session();
    const int index = session.styles.current;
    const bool listed = index < static_cast<int>(session.styles.entries.size());
    const std::string preview = listed ? session.styles.entries[index].preview : "*";
    m_host.Screen().LoadElement(StylePreview, InProgramFolder(wizard, wizard.design.style.name + "\\" + preview),
                                screen::kStylePreviewPosition);
    LoadDefaultPicture(m_host.Screen(), wizard, session);
}

}  // namespace app
