/*
 * Maps registry-style settings onto INI files found through the XDG base-directory variables. Each
 * call opens a fresh QSettings on the file, so nothing is cached and every read sees the latest
 * contents. Writers sync before returning the status. Machine-wide values come from a file named
 * after the key path's last part, and ReadMachineValue sends the game's folder value to
 * ReadGameFolder instead.
 */
#include "platform/settings/Settings.h"

#include "platform/settings/GameSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString ConfigHome()
{
    // An empty XDG_CONFIG_HOME counts as unset and falls back to ~/.config.
    QByteArray home = qgetenv("XDG_CONFIG_HOME");
    if (!home.isEmpty())
        return QString::fromLocal8Bit(home);
    return QDir::homePath() + "/.config";
}

QString FirstConfigDir()
{
    QByteArray dirs = qgetenv("XDG_CONFIG_DIRS");
    // Only the first entry of the colon-separated list is used. If the variable is unset, empty or
    // starts with ':', the first section is empty and "/etc/xdg" is used.
    QString first = QString::fromLocal8Bit(dirs).section(':', 0, 0);
    return first.isEmpty() ? QStringLiteral("/etc/xdg") : first;
}

QString LastKeyPart(const std::string& keyPath)
{
    QString key = QString::fromStdString(keyPath);
    key.replace('/', '\\');
    // Example: "A/B/C D" becomes "A\B\C D" and yields "C D". SectionSkipEmpty ignores a trailing
    // backslash, so "A\B\" yields "B".
    return key.section('\\', -1, -1, QString::SectionSkipEmpty);
}

}  // namespace

std::string UserSettingsFile() { return (ConfigHome() + "/Torva/Pictoria.ini").toStdString(); }

std::string MachineSettingsFile(const std::string& keyPath)
{
    return (FirstConfigDir() + "/Torva/" + LastKeyPart(keyPath) + ".ini").toStdString();
}

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& fallback)
{
    QSettings settings(QString::fromStdString(UserSettingsFile()), QSettings::IniFormat);
    settings.beginGroup(QString::fromStdString(section));
    QVariant value = settings.value(QString::fromStdString(key));
    // Only a missing key gives the fallback; a stored empty string is returned as it is.
    if (!value.isValid())
        return fallback;
    return value.toString().toStdString();
}

bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value)
{
    QSettings settings(QString::fromStdString(UserSettingsFile()), QSettings::IniFormat);
    settings.beginGroup(QString::fromStdString(section));
    settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<std::string> ReadUserValue(const std::string& valueName)
{
    QSettings settings(QString::fromStdString(UserSettingsFile()), QSettings::IniFormat);
    // There is no beginGroup here, so the name is looked up at the top level, outside every
    // section.
    QVariant value = settings.value(QString::fromStdString(valueName));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

bool WriteUserValue(const std::string& valueName, const std::string& value)
{
    QSettings settings(QString::fromStdString(UserSettingsFile()), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(valueName), QString::fromStdString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<std::string> ReadMachineValue(const std::string& keyPath, const std::string& valueName)
{
    // The game's folder value is resolved through the installations GameSettings finds, not read
    // from our own file.
    if (IsGameFolderValue(keyPath, valueName))
        return ReadGameFolder();
    return ReadOwnMachineValue(keyPath, valueName);
}

std::optional<std::string> ReadOwnMachineValue(const std::string& keyPath, const std::string& valueName)
{
    QString file = QString::fromStdString(MachineSettingsFile(keyPath));
    // A missing file reads the same as a missing value.
    if (!QFileInfo::exists(file))
        return std::nullopt;
    QSettings settings(file, QSettings::IniFormat);
    QVariant value = settings.value(QString::fromStdString(valueName));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().toStdString();
}

bool WriteMachineValue(const std::string& keyPath, const std::string& valueName, const std::string& value)
{
    // QSettings creates the file if it is absent; a failure to write shows up in status() after
    // sync.
    QSettings settings(QString::fromStdString(MachineSettingsFile(keyPath)), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(valueName), QString::fromStdString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace platform
