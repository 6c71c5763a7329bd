#pragma once

#include <optional>
#include <string>

// Per-user settings of Software\Torva\Pictoria\<section> live in
// $XDG_CONFIG_HOME/Torva/Pictoria.ini (one group per section). Machine-wide keys such as
// Software\Torva\The Nimos live in Torva/<last key part>.ini under the first folder of
// $XDG_CONFIG_DIRS (default /etc/xdg), values at the top level.

namespace platform {

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& fallback);
bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value);

// Empty when the key or the value does not exist. The game's folder (NIMOS_DATA of
// Software\Torva\The Nimos) is the installation GameSettings.h finds: under Wine the game's
// registry is its prefix's, and its Windows paths are the prefix's.
std::optional<std::string> ReadMachineValue(const std::string& keyPath, const std::string& valueName);
// Only what our own machine-wide file holds.
std::optional<std::string> ReadOwnMachineValue(const std::string& keyPath, const std::string& valueName);
bool WriteMachineValue(const std::string& keyPath, const std::string& valueName, const std::string& value);

// Values at the top level of the per-user settings, outside every section.
std::optional<std::string> ReadUserValue(const std::string& valueName);
bool WriteUserValue(const std::string& valueName, const std::string& value);

std::string UserSettingsFile();
std::string MachineSettingsFile(const std::string& keyPath);

}  // namespace platform
