/*
 * Lets the user choose the game installation paintings go to and the defaults new paintings start
 * with, and set the Gilo and sound switches. The constructor fills the controls from the stored
 * values and DefaultPainting, then records what is shown in m_opened. On OK, accept checks the
 * fields, and Store writes only what differs from m_opened or from the installation chosen at
 * opening, reporting whether every write succeeded. ChooseFolder adds a picked folder to the
 * dialog's own copy of the game choice, which OpenPreferences takes back through Game() once the
 * dialog is accepted. OpenPreferences also uses NewPaintingChanged to decide whether to start a
 * new painting.
 */
#include "app/PreferencesDlg.h"

#include "app/CBitmapButton.h"
#include "app/DialogLook.h"
#include "app/pages/PageHost.h"
#include "app/pages/WizardSession.h"
#include "foundation/Latin1.h"
#include "foundation/RunLog.h"
#include "painting/DefaultPainting.h"
#include "platform/settings/GameSettings.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MessageBox.h"
#include "sound/PlaySound.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kCaption[] = "Preferences";
constexpr char kNotTheGame[] =
    "There is no GameData folder in this folder, so The Nimos would not see paintings saved there. Please "
    "choose the folder The Nimos is installed in.";
constexpr char kGameNotFound[] = "The Nimos was not found on this computer";
constexpr char kStyleOwn[] = "the style's own";
constexpr QSize kSwatch{32, 16};

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

QIcon ColourSwatch(const painting::FrameColour& colour)
{
    // The swatch is filled with the colour and outlined with the painter's default black pen, one
    // pixel in from the right and bottom so both edges show.
    QPixmap swatch(kSwatch);
    swatch.fill(QColor::fromRgbF(colour.red, colour.green, colour.blue));
    QPainter(&swatch).drawRect(QRect(QPoint(0, 0), kSwatch - QSize(1, 1)));
    return QIcon(swatch);
}

// A corner of the texture at its own scale, as the frame shows its grain.
QIcon TextureSwatch(const std::string& programFolder, const std::string& name)
{
    // A texture that is missing or unreadable gives no icon, but its name is still listed.
    const QImage texture(Text(programFolder + "/Textures/" + name + ".bmp"));
    if (texture.isNull())
        return {};
    // The swatch is the texture's top-left 32 by 16 corner, copied without scaling.
    return QIcon(QPixmap::fromImage(texture.copy(QRect(QPoint(0, 0), kSwatch))));
}

std::string FolderFromDialog(QWidget* owner, const std::string& from)
{
    return QFileDialog::getExistingDirectory(owner, "Choose the folder of The Nimos", Text(from)).toStdString();
}

}  // namespace

PreferencesDlg::PreferencesDlg(const std::string& programFolder, const painting::StyleList& styles,
                               const painting::TextureList& textures, game::GameChoice game, QWidget* parent,
                               FolderPicker pickFolder)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_game(std::move(game))
    , m_openedInstallation(m_game.chosen)
    , m_pickFolder(pickFolder ? std::move(pickFolder) : FolderFromDialog)
    , m_installation(new QComboBox(this))
    , m_style(new QComboBox(this))
    , m_colour(new QComboBox(this))
    , m_texture(new QComboBox(this))
    , m_fields(*this)
    , m_gilo(new QCheckBox("Show Gilo and his tips", this))
    , m_sounds(new QCheckBox("Play the sounds of buttons and windows", this))
{
    app::ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle(kCaption);
    const platform::NewPaintingValues stored = platform::ReadNewPaintingValues();
    const painting::PaintingSpec start = painting::DefaultPainting(stored, programFolder, styles, textures);

    auto* layout = new QVBoxLayout(this);
    // Stored choices that no longer match a style or a texture are listed, so the user can see why
    // the defaults shown differ from them.
    const std::vector<std::string> passedOver = painting::PassedOverDefaults(stored, styles, textures);
    if (!passedOver.empty()) {
        std::string text = "Some of your choices no longer fit, so new paintings take Pictoria's own instead:";
        for (const std::string& line : passedOver)
            text += "\n\u2022 " + line;
        auto* note = new QLabel(Text(text), this);
        note->setObjectName("passedOver");
        note->setWordWrap(true);
        layout->addWidget(note);
    }

    auto* gameBox = new QGroupBox("Paintings go to The Nimos in", this);
    auto* gameRow = new QHBoxLayout(gameBox);
    m_installation->setObjectName("installation");
    m_installation->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_installation->setMinimumContentsLength(40);
    gameRow->addWidget(m_installation, 1);
    auto* choose = new QPushButton("Choose Folder...", gameBox);
    choose->setObjectName("chooseFolder");
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &PreferencesDlg::ChooseFolder);
    gameRow->addWidget(choose);
    layout->addWidget(gameBox);
    FillInstallations();

    auto* paintingBox = new QGroupBox("New paintings start with", this);
    auto* form = new QFormLayout(paintingBox);
    m_style->setObjectName("style");
    for (const painting::StyleEntry& entry : styles.entries)
        m_style->addItem(Text(entry.name));
    // A style name that is not found selects the first entry.
    m_style->setCurrentIndex(std::max(0, m_style->findText(Text(start.style.name))));
    form->addRow("Style :", m_style);

    m_colour->setObjectName("colour");
    // Item 0 is the style's own colour, so frame colour i sits at index i + 1.
    m_colour->addItem(kStyleOwn);
    for (int i = 0; i < painting::kFrameColourCount; ++i)
        m_colour->addItem(ColourSwatch(painting::kFrameColours[i]), painting::kFrameColourNames[i]);
    m_colour->setIconSize(kSwatch);
    m_colour->setCurrentIndex(start.colourIndex + 1);
    form->addRow("Frame color :", m_colour);

    m_texture->setObjectName("texture");
    for (const std::string& name : textures.names)
        m_texture->addItem(TextureSwatch(programFolder, name), Text(name));
    // A starting texture missing from the list is added at the top so it can still be shown and
    // selected.
    if (m_texture->findText(Text(start.texture)) < 0)
        m_texture->insertItem(0, Text(start.texture));
    m_texture->setIconSize(kSwatch);
    m_texture->setCurrentIndex(m_texture->findText(Text(start.texture)));
    form->addRow("Frame texture :", m_texture);

    m_fields.Set(start.catalog.price, start.catalog.title, start.catalog.description);
    m_fields.price->setObjectName("price");
    // Wide enough for six digits, plus some room.
    m_fields.price->setMaximumWidth(m_fields.price->fontMetrics().horizontalAdvance("000000") + 16);
    m_fields.title->setObjectName("title");
    m_fields.description->setObjectName("description");
    // Room for four lines of description.
    m_fields.description->setFixedHeight(m_fields.description->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow("Title :", m_fields.title);
    form->addRow("Cost :", m_fields.price);
    form->addRow("Description :", m_fields.description);
    layout->addWidget(paintingBox);

    m_gilo->setObjectName("gilo");
    m_gilo->setChecked(platform::GiloEnabled());
    m_sounds->setObjectName("sounds");
    m_sounds->setChecked(platform::SoundsEnabled());
    layout->addWidget(m_gilo);
    layout->addWidget(m_sounds);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(app::AddOkButton(*this, {}));
    buttons->addStretch(1);
    buttons->addWidget(app::AddCancelButton(*this, {}));
    layout->addLayout(buttons);

    // This is taken after every control is filled, so ChangedValues and Store compare against what
    // was shown at opening.
    m_opened = Current();
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PreferencesDlg::FillInstallations()
{
    m_installation->clear();
    for (std::size_t i = 0; i < m_game.installations.size(); ++i) {
        const game::Installation& installation = m_game.installations[i];
        // Only usable installations are listed. Each item's data is its index in
        // m_game.installations, not its row, so skipped installations do not shift the mapping.
        if (installation.Usable())
            m_installation->addItem(Text(game::KindText(installation) + ": " + installation.gameFolder.string()),
                                    QVariant::fromValue<qulonglong>(i));
    }
    // The placeholder item has no data, so the box is disabled and Store finds no row.
    if (m_installation->count() == 0)
        m_installation->addItem(kGameNotFound);
    if (m_game.chosen)
        m_installation->setCurrentIndex(
            std::max(0, m_installation->findData(QVariant::fromValue<qulonglong>(*m_game.chosen))));
    // The box is enabled only when its first item has data, that is, when it is a real
    // installation.
    m_installation->setEnabled(m_installation->itemData(0).isValid());
}

void PreferencesDlg::ChooseFolder()
{
    const game::Installation* chosen = m_game.Chosen();
    const std::string folder = m_pickFolder(this, chosen ? chosen->gameFolder.string() : std::string());
    if (folder.empty())
        return;
    std::optional<game::Installation> picked = game::InstallationAt(folder, game::InstallationSource::Picked);
    // A folder that is not a usable installation is refused with the GameData message and leaves
    // the choice unchanged.
    if (!picked || !picked->Usable()) {
        platform::ShowMessage(
            {this, kNotTheGame, kCaption, platform::MessageIcon::Error, platform::MessageButtons::Ok});
        return;
    }
    // A folder already listed is chosen as listed.
    std::size_t index = 0;
    std::error_code error;
    // Folders are compared with filesystem::equivalent, so the same folder written differently is
    // matched. A comparison that fails counts as no match.
    while (index < m_game.installations.size()
           && !std::filesystem::equivalent(m_game.installations[index].gameFolder, picked->gameFolder, error))
        ++index;
    if (index == m_game.installations.size())
        m_game.installations.push_back(std::move(*picked));
    // Only the dialog's copy changes here; nothing is stored until OK.
    m_game.chosen = index;
    FillInstallations();
}

PreferencesDlg::Shown PreferencesDlg::Current() const
{
    return {m_style->currentIndex(), m_colour->currentIndex(), m_texture->currentIndex(), m_fields.PriceText(),
            m_fields.Title(),        m_fields.Description(),   m_gilo->isChecked(),       m_sounds->isChecked()};
}

platform::NewPaintingValues PreferencesDlg::ChangedValues() const
{
    const Shown now = Current();
    platform::NewPaintingValues values;
    if (now.style != m_opened.style)
        values.style = m_style->currentText().toStdString();
    if (now.colour != m_opened.colour)
        values.colour = now.colour > 0 ? std::to_string(now.colour - 1) : std::string();
    if (now.texture != m_opened.texture)
        values.texture = m_texture->currentText().toStdString();
    // The three catalog fields pass through StoredCatalog together, and only those changed since
    // opening are kept.
    const platform::NewPaintingValues catalog = painting::StoredCatalog(
        {.title = now.title, .price = app::PriceValue(now.price), .description = now.description});
    if (now.title != m_opened.title)
        values.title = catalog.title;
    if (now.price != m_opened.price)
        values.price = catalog.price;
    if (now.description != m_opened.description)
        values.description = catalog.description;
    return values;
}

bool PreferencesDlg::Store()
{
    // Each write is still tried after an earlier one fails, because the call comes before `&&
    // stored`. The result turns false once any write fails.
    bool stored = true;
    const std::optional<qulonglong> row = m_installation->currentData().isValid()
        ? std::optional(m_installation->currentData().toULongLong())
        : std::nullopt;
    // The installation is written only when the row differs from the one chosen at opening, so an
    // unchanged choice writes nothing.
    if (row && m_openedInstallation != *row) {
        const game::Installation& chosen = m_game.installations[*row];
        // Only a folder picked by hand is remembered as a picked folder; the chosen installation
        // is recorded in every case.
        if (chosen.source == game::InstallationSource::Picked)
            stored = platform::RememberPickedGameFolder(chosen.gameFolder.string()) && stored;
        stored = platform::ChooseInstallation(m_game, *row) && stored;
        foundation::WriteLogValue("Paintings go to:", chosen.objectsFolder.string().c_str());
    }
    const platform::NewPaintingValues values = ChangedValues();
    m_newPaintingChanged =
        values.style || values.colour || values.texture || values.title || values.price || values.description;
    if (m_newPaintingChanged)
        stored = platform::WriteNewPaintingValues(values) && stored;
    if (m_gilo->isChecked() != m_opened.gilo)
        stored = platform::RememberGiloEnabled(m_gilo->isChecked()) && stored;
    if (m_sounds->isChecked() != m_opened.sounds)
        stored = platform::RememberSoundsEnabled(m_sounds->isChecked()) && stored;
    return stored;
}

void PreferencesDlg::accept()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    // Fields the form refuses keep the dialog open.
    if (m_fields.Refuses(*this, kCaption))
        return;
    // A failed write keeps the dialog open; writes that already succeeded stay in place.
    if (!Store()) {
        platform::ShowMessage({this,
                               "Your preferences could not all be stored in " + platform::UserSettingsFile() + ".",
                               kCaption, platform::MessageIcon::Error, platform::MessageButtons::Ok});
        return;
    }
    QDialog::accept();
}

void PreferencesDlg::reject()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    QDialog::reject();
}

namespace app {

bool IsPreferencesKey(const QKeyEvent& event)
{
    // Ctrl+Comma is taken with or without the keypad flag, as well as the platform's own
    // Preferences shortcut.
    if (event.key() == Qt::Key_Comma && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
        return true;
    return event.matches(QKeySequence::Preferences);
}

void OpenPreferences(PageHost& host, bool newPainting)
{
    WizardSession& session = host.Session();
    bool accepted = false;
    bool changed = false;
    host.WhileBusy([&] {
        // The game as it is now, as My Paintings and the save see it.
        session.game = platform::FindGameNow();
        PreferencesDlg dialog(host.Wizard().programFolder, session.styles, session.textures, session.game,
                              host.Owner());
        // On Cancel, session.game keeps the fresh search, not anything picked in the dialog.
        if (host.RunDialog(dialog) != QDialog::Accepted)
            return;
        accepted = true;
        changed = dialog.NewPaintingChanged();
        session.game = dialog.Game();
    });
    if (accepted) {
        foundation::WriteLog("Preferences changed by the user.");
        host.TakePreferences();
        // The painting is restarted only when the caller asked for it and the new-painting
        // defaults changed.
        if (newPainting && changed)
            StartPainting(host.Wizard(), session);
    }
    host.Refresh();
}

}  // namespace app

#include "moc_PreferencesDlg.cpp"
