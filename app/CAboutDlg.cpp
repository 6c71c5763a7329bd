/*
 * Builds the About dialog in code: labels placed in dialog units from a table, an icon, a version
 * line, a movie decoded from a resource, a picture, and OK and HELP buttons. It then fits the
 * dialog and plays a sound. The movie reads through a QBuffer over a byte-array member, which is
 * why the destructor deletes it early.
 */
#include "app/CAboutDlg.h"

#include "app/CBitmapButton.h"
#include "app/Readme.h"
#include "app/DialogLook.h"
#include "platform/resources/Resources.h"
#include "platform/system/Shell.h"
#include "sound/PlaySound.h"

#include <QLabel>
#include <QMovie>

namespace {

// One label: its text and its box in dialog units, converted by DialogUnits.
struct Text {
    const char* text;
    int x, y, width, height;
};

const Text kTexts[] = {
    {"Programming and the little 3D painter by the Pictoria team at Torva.", 186, 7, 150, 18},
    {"Pictoria turns your own pictures into framed paintings for the walls of your Nimos home: "
     "pick a style, load a picture, frame it and hang it in the game.\n\n"
     "Art and sounds: the Torva studio.\nGilo modelled after a real painter's assistant.",
     186, 29, 150, 92},
    {"Pictoria is free for players of The Nimos. The paintings you make are yours.", 61, 34, 118, 40},
    {"Questions or ideas? Press HELP: the readme tells how to reach the Torva team.", 13, 81, 166, 22},
    {"For every player who ever wanted their own picture on the wall.", 13, 105, 166, 18},
};

QLabel* AddLabel(QDialog& dialog, const QString& text, int x, int y, int width, int height)
{
    // Parented to the dialog, which deletes it.
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(app::DialogUnits(dialog, x, y, width, height));
    return label;
}

}  // namespace

CAboutDlg::CAboutDlg(std::string programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_programFolder(std::move(programFolder))
{
    app::ApplyDialogLook(*this, "Comic Sans MS", 8);

    auto* icon = new QLabel(this);
    const QRect iconBox = app::DialogUnits(*this, 26, 7, 20, 20);
    icon->setGeometry(iconBox);
    icon->setAlignment(Qt::AlignCenter);
    // Scaled to fit the icon box but never past 32 x 32, keeping its aspect ratio.
    icon->setPixmap(
        QPixmap::fromImage(platform::ResourceImage(128))
            .scaled(iconBox.size().boundedTo(QSize(32, 32)), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // PICTORIA_VERSION is joined to the literal at compile time, so it has to expand to a string
    // literal.
    auto* version = AddLabel(*this, "Version " PICTORIA_VERSION, 52, 7, 122, 8);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    for (const Text& text : kTexts)
        AddLabel(*this, QString::fromUtf8(text.text), text.x, text.y, text.width, text.height);

    auto* animation = new QLabel(this);
    animation->setObjectName(QString::number(kAnimationControl));
    animation->setGeometry(app::DialogUnits(*this, 13, 38, 45, 33));
    animation->setAlignment(Qt::AlignCenter);
    if (auto bytes = platform::ResourceBytes(251)) {
        // The bytes are copied into a member, so the buffer and the movie read from storage that
        // lives as long as the dialog. The empty format lets QMovie detect it from the data. An
        // invalid movie leaves the label empty and AnimationPlaying false.
        m_animationBytes = *bytes;
        m_animationReader.setBuffer(&m_animationBytes);
        m_animation = new QMovie(&m_animationReader, QByteArray(), this);
        if (m_animation->isValid()) {
            animation->setMovie(m_animation);
            m_animation->start();
        }
    }

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(platform::ResourceImage(290)));
    // Only the corner of the unit box is used; adjustSize sizes the label to the picture.
    picture->move(app::DialogUnits(*this, 138, 126, 69, 23).topLeft());
    picture->adjustSize();

    QWidget* ok = app::AddOkButton(*this, {235, 127, 84, 18});
    app::CBitmapButton* help = app::AddDialogButton(*this, "HELP", kHelpButton, {23, 127, 84, 18});
    // With autoDefault off, focusing HELP does not make it the default button for Return.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, &CAboutDlg::OnHelp);

    app::FitDialog(*this, 345, 159);
    setWindowTitle("About Pictoria");
    sound::PlaySound("Finished", sound::PlayMode::Async);
    ok->setFocus();
}

// QDialog's destructor deletes child objects only after the members, the buffer among them, are
// destroyed. Deleting the movie here also removes it from the children.
CAboutDlg::~CAboutDlg()
{
    // The movie reads from a member; it goes first.
    delete m_animation;
}

bool CAboutDlg::AnimationPlaying() const { return m_animation && m_animation->state() == QMovie::Running; }

void CAboutDlg::accept()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    QDialog::accept();
}

void CAboutDlg::OnHelp()
{
    sound::PlaySound("Click", sound::PlayMode::Sync);
    OpenTextReadme(m_programFolder, this);
}

#include "moc_CAboutDlg.cpp"
