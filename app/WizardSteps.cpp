// The step machine: what each step shows and does, going from step to step, and the work
// of the steps.

#include "app/CEaselwrightDlg.h"

#include "foundation/RunLog.h"
#include "render/CD3DGraphics.h"

#include <QDir>

#include <initializer_list>
#include <iterator>

namespace {

using enum screen::ElementId;
using screen::ElementId;

// One row per step, indexed by m_step: the status-bar title, the line GoToStep(int) logs, the
// elements shown on every apply, and the easel shown last.
struct StepRow {
    const char* title;
    const char* logLine;
    std::initializer_list<ElementId> shown;
    ElementId easel;
};

const StepRow kSteps[] = {
    {"Click on the Nimo for help when he waves with an idea balloon.",
     "Step changed to Step 0: Start",
     {StartUp, AboutUp},
     EaselStart},
    {"Step 1 of 6: Choose a picture type.",
     "Step changed to Step 1: Select Painting Style",
     {NextUp, BackUp, StyleLeft, StyleRight, StylePreview},
     EaselChoose},
    {"Step 2 of 6: Select a graphic.",
     "Step changed to Step 2: Select Art",
     {NextUp, BackUp, CentreWell, LoadPictureUp, SelectArtPicture},
     EaselChoose},
    {"Step 3 of 6: Resize the art",
     "Step changed to Step 3: Resize Art",
     {NextUp, BackUp, LeftWell, MiddleWell, RightWell, AutoresizeUp, BiggerUp, SmallerUp, ResizeArtPicture},
     EaselResize},
    {"Step 4 of 6: Select Frame",
     "Step changed to Step 4: Select Frame",
     {NextUp, BackUp, CentreWell, ColorUp, TextureUp, MiddleWell},
     EaselResize},
    {"Step 5 of 6: Set Catalog Information.",
     "Step changed to Step 5: Set Catalog Info",
     {NextUp, BackUp, CentreWell, CatalogUp},
     EaselFinish},
    {"Step 6 of 6: Save the painting.", "Step changed to Step 6: Save Painting", {SaveUp, BackUp}, EaselFinish},
};
// Ties the table to kLastStep, so a step added to the dialog without a row here fails to compile.
static_assert(std::size(kSteps) == CEaselwrightDlg::kLastStep + 1);

// Hidden only when a different step is entered; this covers every element a row shows, the four
// easels and CropFrame, but not the tip box, which stays as it was.
constexpr ElementId kHiddenOnStepChange[] = {
    StartUp,      AboutUp,          BackUp,     LoadPictureUp, CentreWell,   StyleLeft,        StyleRight,
    StylePreview, SelectArtPicture, EaselStart, EaselChoose,   EaselResize,  EaselFinish,      LeftWell,
    MiddleWell,   RightWell,        BiggerUp,   SmallerUp,     AutoresizeUp, ResizeArtPicture, CropFrame,
    CatalogUp,    SaveUp,           ColorUp,    TextureUp,     NextUp};

constexpr char kCutOutBitmap[] = "CutOut.bmp";

}  // namespace

// --- Applying a step and going to one ------------------------------------------------------

void CEaselwrightDlg::ShowStepTitle() { m_screen.SetStatusText(kSteps[m_step].title); }

void CEaselwrightDlg::ApplyStep()
{
    const StepRow& row = kSteps[m_step];
    // Applying the same step again neither hides elements nor repeats entry work, so CropFrame,
    // which only step work shows, stays up.
    const bool entered = m_step != m_wizard.lastAppliedStep;

    ShowStepTitle();
    if (entered)
        for (ElementId id : kHiddenOnStepChange)
            m_screen.Hide(id);
    // Shown after the hides, so a row's elements end visible even though the hide list contains
    // them.
    for (ElementId id : row.shown)
        m_screen.Show(id);
    DoStepWork(entered);

    m_tipText = app::TipText(m_step);
    m_screen.Show(row.easel);
    // Recorded last, so the next apply compares against this step.
    m_wizard.lastAppliedStep = m_step;
}

// Work marked "on entry" runs only when the step differs from the last one applied.
void CEaselwrightDlg::DoStepWork(bool entered)
{
    switch (m_step) {
    case 0: m_nothingUnsaved = true; break;
    case 1:
        m_nothingUnsaved = false;
        // Runs on every apply, not only on entry, so each apply of step 1 resets m_workingPicture
        // to the style's default picture.
        LoadStylePictures();
        break;
    case 2: app::CentrePicture(m_screen, SelectArtPicture); break;
    case app::kCropStep:
        if (entered)
            EnterResizeStep();
        // Centring repeats on every apply, but the crop is recentred and CropFrame shown only on
        // entry, which leaves a moved crop in place.
        app::CentrePicture(m_screen, ResizeArtPicture);
        if (entered) {
            app::CentreCrop(m_screen, m_cropOffset, CropSize());
            m_screen.Show(CropFrame);
        }
        break;
    case 4:
        if (entered)
            EnterFrameStep();
        // Entry builds the painting once; the colour is applied on every pass.
        ApplyFrameColour();
        break;
    case 5: m_nothingUnsaved = false; break;
    // Each apply of the last step clears any earlier save confirmation.
    case kLastStep: m_wizard.saveConfirmed = false; break;
    default: break;
    }
}

// The assistant starts his sequence anew and waits for the tip to be asked again.
void CEaselwrightDlg::RestartAssistant()
{
    m_tipSeen = false;
    m_assistant.frame = app::kEndSequence;
}

void CEaselwrightDlg::GoToStep(int step, const char* logLine)
{
    // The log line is written before m_step changes, and the assistant restarts on every call,
    // even one to the same step.
    foundation::WriteLog(logLine);
    RestartAssistant();
    m_step = step;
    Refresh();
}

// step indexes kSteps directly, so it must lie in 0 to kLastStep.
void CEaselwrightDlg::GoToStep(int step) { GoToStep(step, kSteps[step].logLine); }

// --- Step work -----------------------------------------------------------------------------

screen::Size CEaselwrightDlg::CropSize() const { return {m_wizard.style.cropWidth, m_wizard.style.cropHeight}; }

std::string CEaselwrightDlg::InProgramFolder(const std::string& relative) const
{
    // Joined with a backslash: folder C:\App and "Oils\CutOut.bmp" give C:\App\Oils\CutOut.bmp.
    return m_wizard.programFolder + "\\" + relative;
}

// The style's preview, then its default picture in place of the user's.
void CEaselwrightDlg::LoadStylePictures()
{
    const painting::PaintingStyle& style = m_wizard.style;
    const int index = m_styles.current;
    // Only the upper bound is checked; an index at or past the list's end loads the name "*" under
    // the style's folder instead of an entry's preview.
    const bool listed = index < static_cast<int>(m_styles.entries.size());
    const std::string preview = listed ? m_styles.entries[index].preview : "*";
    m_screen.LoadElement(StylePreview, InProgramFolder(style.name + "\\" + preview), screen::kStylePreviewPosition);
    LoadDefaultPicture();
}

void CEaselwrightDlg::LoadDefaultPicture()
{
    const painting::PaintingStyle& style = m_wizard.style;
    m_workingPicture = InProgramFolder(style.name + "\\" + style.defaultPicture);
    m_screen.LoadElement(SelectArtPicture, m_workingPicture, screen::kPictureLoadPosition);
    app::FitPicture(m_screen, SelectArtPicture, m_workingPicture);
}

void CEaselwrightDlg::EnterResizeStep()
{
    if (render::CD3DGraphics* renderer = m_display.Renderer())
        render::ResetModel(*renderer);
    // The file dialogs open in the current folder; the program folder is it again here.
    QDir::setCurrent(QString::fromStdString(m_wizard.programFolder));
    m_screen.LoadElement(CropFrame, InProgramFolder(m_wizard.style.name + "\\" + kCutOutBitmap),
                         screen::kCropFrameLoadPosition);
    m_screen.LoadElement(ResizeArtPicture, m_workingPicture, screen::kPictureLoadPosition);
    app::FitPicture(m_screen, ResizeArtPicture, m_workingPicture);
    // When SmallerThanCrop reports the fitted picture against the crop size, AutoResize is run on
    // it with the crop offset.
    if (painting::SmallerThanCrop(m_screen.ElementSize(ResizeArtPicture), CropSize()))
        app::AutoResize(m_screen, m_workingPicture, m_cropOffset, CropSize());
}

// The step-3 picture as the painting's picture, the first frame texture, the chosen colour.
void CEaselwrightDlg::EnterFrameStep()
{
    // Starts from the default painting, so every field not set below keeps its default; the
    // picture is ResizeArtPicture's surface, loaded on entering step 3.
    painting::PaintingSpec spec = painting::kDefaultPainting;
    spec.style = m_wizard.style;
    spec.crop = m_cropOffset;
    spec.colourIndex = m_colourIndex;
    spec.viewAngles = m_wizard.viewAngles;
    m_display.BuildPainting(spec, m_screen.Element(ResizeArtPicture).surface.get(), m_wizard.programFolder);
}

void CEaselwrightDlg::ApplyFrameColour()
{
    // m_colourIndex is used as an index into m_colours as it stands; ChangeStyle sets it from the
    // applied style.
    const painting::FrameColour& colour = m_colours[m_colourIndex];
    if (render::CD3DGraphics* renderer = m_display.Renderer())
        render::SetFrameColour(*renderer, colour.red, colour.green, colour.blue);
}

void CEaselwrightDlg::ChangeStyle(int delta)
{
    m_styles.current = painting::WrapIndex(m_styles.current, delta, static_cast<int>(m_styles.entries.size()));
    // The index is wrapped before this check, so an empty list still updates m_styles.current but
    // applies no style.
    if (m_styles.entries.empty())
        return;
    const std::string& name = m_styles.entries[m_styles.current].name;
    painting::ApplyStyle(m_wizard.style, m_wizard.programFolder, name);
    foundation::WriteLogValue("Changed Painting Style:", name.c_str());
    // Changing style replaces the user's frame colour with the style's own.
    m_colourIndex = m_wizard.style.colourIndex;
    LoadStylePictures();
}

// The tip box, centred in the picture area, with the step's tip written on it.
void CEaselwrightDlg::OpenTipBox()
{
    constexpr screen::Rect kTipTextRect{106, 25, 398, 138};
    constexpr screen::Point kOkOffset{155, 150};  // from the tip box's corner
    // Both pictures load at the same position; the OK button starts hidden, and the text is drawn
    // before the box is moved.
    m_screen.LoadElement(TipBox, "GILOTIPBOX", screen::kTipBoxLoadPosition);
    m_screen.LoadElement(TipBoxOk, "GILOTIPBOXOK", screen::kTipBoxLoadPosition);
    m_screen.Hide(TipBoxOk);
    m_tipBoxOpen = true;
    m_screen.Show(TipBox);
    foundation::WriteLogValue("Displaying Gilo Tip:", m_tipText.c_str());
    m_screen.DrawElementText(TipBox, m_tipText, kTipTextRect);

    const app::Point box = painting::CentredPosition(m_screen.ElementSize(TipBox));
    m_screen.SetElementPos(TipBox, box);
    // The OK button keeps its offset from the box's corner, so a box centred at (100, 80) puts it
    // at (255, 230).
    m_screen.SetElementPos(TipBoxOk, {box.x + kOkOffset.x, box.y + kOkOffset.y});
}
