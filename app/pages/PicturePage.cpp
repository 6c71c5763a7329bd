/*
 * Loads the user's picture for the picture step by three routes: the load button's file dialog, a
 * dropped file, or dropped or pasted image data. All three end in ShowLoaded. Request builds the
 * request they share from host state: owner window, program folder, codec library, last picture
 * folder, a busy callback and the dialog runner. ShowLoaded stores what the load produced in the
 * session, refits and if needed enlarges the shown picture, puts the held load button up, redraws,
 * and warns about any problem.
 */
#include "app/pages/PicturePage.h"

#include "app/DialogPlaces.h"
#include "app/RecentPictures.h"
#include "app/pages/WizardSession.h"
#include "platform/ui/MessageBox.h"
#include "screen/Screen.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace app {

using enum screen::ElementId;

// The load row uses Hold feedback, so LoadPictureDown stays shown while the dialog runs and
// ShowLoaded hides it. The shared assistant, Back and Next rows are tried before it.
PicturePage::PicturePage(PageHost& host)
    : WizardPage(host, Step::Picture,
                 {.heading = "Select a graphic.",
                  .name = "Select Art",
                  .tip = "The default picture is a nice one of me but I recommend you choose one of your own. "
                         "Click on load and select a picture. You can resize it later.",
                  .shown = {NextUp, BackUp, CentreWell, LoadPictureUp, SelectArtPicture},
                  .easel = EaselChoose})
{
    using enum Feedback;
    // clang-format off
    m_rows = {
        host.AssistantRow(),
        host.BackRow(),
        host.NextRow(),
        // hit          last hit       feedback pressed          wait                up     when  action
        {LoadPictureUp, LoadPictureUp, Hold,    LoadPictureDown, kPressMilliseconds, false, {},   [this] { OnLoadPicture(); }},
    };
    // clang-format on
}

// Centres the picture again on every tick, so it stays centred after a load changes its size.
void PicturePage::Tick() { CentrePicture(m_host.Screen(), SelectArtPicture); }

// Serves the dialog, drop and paste routes alike; only OnLoadPicture adds the places, because only
// it opens the file dialog.
picture::PictureRequest PicturePage::Request()
{
    picture::PictureRequest request;
    request.owner = m_host.Owner();
    request.programFolder = m_host.Wizard().programFolder;
    request.codecLibrary = m_host.Wizard().codecLibrary;
    request.startFolder = m_host.Session().lastPictureFolder;
    request.busy = [this](bool busy) { m_host.SetBusy(busy); };
    request.runDialog = m_host.PictureDialogRunner();
    return request;
}

void PicturePage::OnLoadPicture()
{
    picture::PictureRequest request = Request();
    request.places = FindGamePlaces(m_host.Session().game);
    ShowLoaded(picture::LoadPicture(request, m_host.Screen()));
}

// The first URL decides: a local file goes to LoadFile. A non-local first URL falls through to the
// image check. Data with neither gets NotAPicture, so the user is warned rather than nothing
// happening. The result is true only when the load yielded a working path.
bool PicturePage::LoadFrom(const QMimeData& data)
{
    picture::LoadedPicture loaded;
    const QList<QUrl> urls = data.urls();
    if (!urls.isEmpty() && urls.front().isLocalFile())
        return LoadFile(urls.front().toLocalFile().toStdString());
    if (data.hasImage())
        loaded = picture::LoadPastedPicture(Request(), qvariant_cast<QImage>(data.imageData()), m_host.Screen());
    else
        loaded.problem = picture::PictureProblem::NotAPicture;
    ShowLoaded(loaded);
    return loaded.path.has_value();
}

bool PicturePage::LoadFile(const std::string& path)
{
    const picture::LoadedPicture loaded = picture::LoadDroppedPicture(Request(), path, m_host.Screen());
    ShowLoaded(loaded);
    return loaded.path.has_value();
}

// Each loaded field is applied only when present, so a failed load keeps the earlier folder and
// working picture. When SmallerThanCrop finds the fitted element below the wizard's crop size, the
// working picture is enlarged so the crop can cover it.
void PicturePage::ShowLoaded(const picture::LoadedPicture& loaded)
{
    screen::Screen& screen = m_host.Screen();
    WizardSession& session = m_host.Session();
    if (loaded.folder)
        session.lastPictureFolder = *loaded.folder;
    if (loaded.path)
        session.workingPicture = *loaded.path;
    if (loaded.chosen) {
        session.sourcePicture = *loaded.chosen;
        RememberRecentPicture(*loaded.chosen);
    }

    const Size crop = CropSize(m_host.Wizard());
    FitPicture(screen, SelectArtPicture, session.workingPicture);
    if (painting::SmallerThanCrop(screen.ElementSize(SelectArtPicture), crop))
        EnlargeForCrop(screen, session.workingPicture, crop);
    // Takes down the pressed image the Hold row left shown, before Refresh draws the button up.
    screen.Hide(LoadPictureDown);
    m_host.Refresh();
    // Warns only after the redraw, so the message sits over the updated screen.
    if (loaded.problem)
        TellPictureProblem({*loaded.problem, loaded.problemText});
    // The tip counts as seen even when the load failed.
    m_host.MarkTipSeen();
}

// A failed load keeps the picture shown before; without a word the user would go on with it.
void PicturePage::TellPictureProblem(const picture::PictureRefusal& refusal)
{
    platform::MessageRequest message;
    message.owner = m_host.Owner();
    message.caption = "Pictoria";
    message.text = std::string("Could not load this picture.\n\n") + picture::ProblemText(refusal);
    // A too-large picture gets advice on top of the problem text.
    if (refusal.problem == picture::PictureProblem::TooLarge)
        message.text += "\n\nMake it smaller in a picture editor (or save a smaller copy) and load that.";
    message.icon = platform::MessageIcon::Warning;
    // Runs the modal message inside WhileBusy, so the timer does not redraw under it.
    m_host.WhileBusy([&] { platform::ShowMessage(message); });
}

}  // namespace app
