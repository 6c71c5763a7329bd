#pragma once

#include <optional>

#include <QString>

class PatchView;

// The main program's file, both the new one beside the patcher and the installed one.
inline constexpr char kProgramFileName[] = "Pictoria";

struct PatchPlaces {
    QString sourceFolder;  // where the new program file lies: the folder the patcher started in
    QString settingsFile;  // the machine-wide settings that name the installation folder
};

// Torva/Pictoria.ini under the first folder of $XDG_CONFIG_DIRS (default /etc/xdg).
QString MachineSettingsFile();

// The installation folder recorded as "PICTORIA_PATH"; nothing when the settings or the value
// are missing, unreadable or empty.
std::optional<QString> FindInstallation(const QString& settingsFile);

// Replaces the installed main program with the new one. Every outcome ends in one message.
class Patcher {
public:
    Patcher(PatchView& view, PatchPlaces places);

    void Patch();

private:
    PatchView& m_view;
    PatchPlaces m_places;
};
