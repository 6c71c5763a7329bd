/*
 * The main window. Its constructor plans the patch once and shows what the plan says. If the plan
 * cannot patch, it disables OK and makes Cancel the default. OK plays the click, runs Patcher with
 * CPatchDialogs parented to this window, and then closes. Cancel and the context menu's Close both
 * go through reject, so the click plays there too.
 */
#include "CPatcherDlg.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "Artwork.h"
#include "CAboutDlg.h"
#include "CBitmapButton.h"
#include "CPatchDialogs.h"
#include "ClickSound.h"
#include "DialogLook.h"

namespace {
// Milliseconds to wait after the click, so the sound is heard before the work or the closing
// starts.
constexpr int kClickPause = 200;
}  // namespace

CPatcherDlg::CPatcherDlg(PatchPlaces places, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_places(std::move(places))
{
    ApplyDialogLook(*this, 12);
    setWindowTitle(QStringLiteral("Pictoria Patcher"));
    setWindowIcon(ProgramIcon());

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(LoadBitmap(kMainPictureBitmap)));
    picture->setAlignment(Qt::AlignCenter);

    auto* text = new QLabel(this);
    text->setAlignment(Qt::AlignCenter);
    text->setObjectName(QStringLiteral("introduction"));

    auto* ok = new CBitmapButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
    auto* cancel = new CBitmapButton(QStringLiteral("CANCEL"), QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CPatcherDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CPatcherDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 12, 10, 12);
    layout->setSpacing(6);
    layout->addWidget(picture);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    // The size must be fixed before the folder is elided below, because that code measures the
    // room from width().
    setFixedSize(DialogUnitsToPixels(*this, 128, 123));
    ok->setFocus();

    // A long folder is shortened in its middle to fit; the whole of it is in the tool tip.
    const PatchPlan plan = PlanPatch(m_places);
    QString shownFolder;
    if (plan.installation) {
        text->setToolTip(*plan.installation);
        // The room is the dialog's width less the layout margins and the width of "in ", which
        // PatchIntroduction puts before the folder.
        const int room = width() - layout->contentsMargins().left() - layout->contentsMargins().right()
                       - text->fontMetrics().horizontalAdvance(QStringLiteral("in "));
        // For example, a folder path too wide for the room keeps its start and end and loses its
        // middle to an ellipsis.
        shownFolder = text->fontMetrics().elidedText(*plan.installation, Qt::ElideMiddle, room);
    }
    // shownFolder stays empty when no installation was found; the NotFound text does not use it.
    text->setText(PatchIntroduction(plan, shownFolder));
    // The first screen already says why there is nothing to patch: Cancel is the way out.
    if (!PlanCanPatch(plan)) {
        // OK is also stripped of the default, so Enter falls to Cancel.
        ok->setEnabled(false);
        ok->setDefault(false);
        cancel->setDefault(true);
        cancel->setFocus();
    }
}

// Patch repeats every check itself, so a state that has changed since the constructor planned is
// still caught.
void CPatcherDlg::accept()
{
    PlayClick();
    Pause(kClickPause);
    CPatchDialogs view(this);
    // Returns only after every message has been closed, because ShowMessage blocks.
    Patcher(view, m_places).Patch();
    QDialog::accept();
}

void CPatcherDlg::reject()
{
    PlayClick();
    Pause(kClickPause);
    QDialog::reject();
}

void CPatcherDlg::ShowAbout()
{
    CAboutDlg about(this);
    about.exec();
}

// A right-click anywhere in the dialog opens this menu; it runs modally at the pointer's position.
void CPatcherDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Close"), this, &CPatcherDlg::reject);
    menu.addSeparator();
    menu.addAction(QStringLiteral("&About PictoriaPatcher..."), this, &CPatcherDlg::ShowAbout);
    menu.exec(event->globalPos());
}

#include "moc_CPatcherDlg.cpp"
