#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class PatchView;

// The main program's file, both the new one beside the patcher and the installed one.
inline constexpr char kProgramFileName[] = "Pictoria";

struct PatchPlaces {
    QString sourceFolder;      // where the new program file lies: the folder the patcher started in
    QString settingsFile;      // the machine-wide settings that name the installation folder
    QString userSettingsFile;  // the user's own, where an installed Pictoria names its folder
    // Program folders where an installation may stand that no settings name (one that has never
    // been started), tried in order.
    QStringList programFolders = {};
    // The package manager's file lists: an installation a package owns is the package manager's
    // to update.
    QString packageLists = QStringLiteral("/var/lib/dpkg/info");
};

// What OK would do, worked out before it is pressed, so the first screen can say it.
struct PatchPlan {
    enum class State { NotFound, PatchFileMissing, PackageOwned, UpToDate, ProgramRunning, Ready };
    State state = State::NotFound;
    std::optional<QString> installation;
    QString installedVersion;  // empty when the installed program does not say
    QString package;           // the package that owns the installed program
};

PatchPlan PlanPatch(const PatchPlaces& places);

// The program folders an installation is looked for in: the patcher's own folder, then the bin
// folders of ~/.local, the install rules' default prefix, /usr/local and the package's prefix.
QStringList StandardProgramFolders();

// Whether `folder` is the program folder of an installed Pictoria: it holds the program file and
// the installation's data lies beside it (the build's program folder, holding both, is not).
bool IsInstalledProgramFolder(const QString& folder);

// Torva/Pictoria.ini under the first folder of $XDG_CONFIG_DIRS (default /etc/xdg).
QString MachineSettingsFile();

// Torva/Pictoria.ini under $XDG_CONFIG_HOME (default ~/.config).
QString UserSettingsFile();

// The installation folder recorded as "PICTORIA_PATH"; nothing when the settings or the value
// are missing, unreadable or empty.
std::optional<QString> FindInstallation(const QString& settingsFile);

// The installation to patch: the one the user's settings name, while it still holds the program
// file (an installed Pictoria records itself there when it starts), else the machine-wide one,
// else the first of the program folders that is an installation.
std::optional<QString> FindInstallation(const PatchPlaces& places);

// The patcher's first words: the installed version and the new one, the folder (`shownFolder`,
// the installation's folder as it fits the dialog), and what OK will do or why there is nothing
// to do.
QString PatchIntroduction(const PatchPlan& plan, const QString& shownFolder);

// Whether OK has something to do: patch, or patch once Pictoria is closed.
bool PlanCanPatch(const PatchPlan& plan);

// Replaces the installed main program with the new one. Every outcome ends in one message.
class Patcher {
public:
    Patcher(PatchView& view, PatchPlaces places);

    void Patch();

private:
    PatchView& m_view;
    PatchPlaces m_places;
};
