#pragma once

#include "app/CatalogFields.h"
#include "game/GameChoice.h"
#include "painting/PaintingStyles.h"
#include "platform/settings/Preferences.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;

// Settings in one place: which installation of The Nimos paintings go to (one found, or a
// folder of the user's choice), what a new painting starts as (style, frame colour and
// texture, catalog title, price and description), Gilo, and the sounds. OK refuses catalog
// values the catalog dialog would refuse, in its words, and stores only what was changed;
// Cancel stores nothing.
class PreferencesDlg : public QDialog {
    Q_OBJECT

public:
    // The folder of the user's choice, or nothing; tests answer here.
    using FolderPicker = std::function<std::string(QWidget* owner, const std::string& from)>;

    PreferencesDlg(const std::string& programFolder, const painting::StyleList& styles,
                   const painting::TextureList& textures, game::GameChoice game, QWidget* parent = nullptr,
                   FolderPicker pickFolder = {});

    // The installations as the dialog left them: after OK, the one chosen.
    const game::GameChoice& Game() const { return m_game; }
    // After OK: whether what new paintings start as has changed.
    bool NewPaintingChanged() const { return m_newPaintingChanged; }

public slots:
    void accept() override;
    void reject() override;

private:
    void FillInstallations();
    void ChooseFolder();
    platform::NewPaintingValues ChangedValues() const;
    bool Store();

    game::GameChoice m_game;
    std::optional<std::size_t> m_openedInstallation;
    FolderPicker m_pickFolder;

    QComboBox* m_installation;
    QComboBox* m_style;
    QComboBox* m_colour;
    QComboBox* m_texture;
    app::CatalogFields m_fields;
    QCheckBox* m_gilo;
    QCheckBox* m_sounds;

    // What the fields showed when the dialog opened, to store only what the user changed.
    struct Shown {
        int style, colour, texture;
        std::string price, title, description;
        bool gilo, sounds;
    };
    Shown Current() const;
    Shown m_opened;
    bool m_newPaintingChanged = false;
};

namespace app {

class PageHost;

// Ctrl+, as desktop programs have it, and the desktop's own Preferences key where it has one.
bool IsPreferencesKey(const QKeyEvent& event);

// Runs Preferences over the main window: the game as it is now, the defaults as stored. On OK
// the window takes Gilo and the sounds at once; a painting not yet begun (`newPainting`, the
// start screen) starts again as the new defaults have it, one in progress keeps its values.
void OpenPreferences(PageHost& host, bool newPainting);

}  // namespace app
