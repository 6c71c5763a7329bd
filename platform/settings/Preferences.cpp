/*
 * Reads and writes preferences kept in sections of the per-user INI file. The new-painting values
 * go through QSettings directly, driven by one table that pairs each key with a member pointer of
 * NewPaintingValues, so reading and writing share the same key list. The on/off preferences go
 * through GetProfileString and WriteProfileString.
 */
#include "platform/settings/Preferences.h"

#include "platform/settings/Settings.h"

#include <QSettings>

#include <utility>

namespace platform {

namespace {

constexpr char kNewPaintings[] = "New Paintings";
constexpr char kGilo[] = "Gilo Tips";
constexpr char kSounds[] = "Sounds";
constexpr char kEnabled[] = "Enabled";

// The fields of NewPaintingValues and the keys they are stored under.
using Field = std::optional<std::string> NewPaintingValues::*;
// A field added to NewPaintingValues needs an entry here, or it is neither read nor written.
constexpr std::pair<const char*, Field> kNewPaintingKeys[] = {
    {"Style", &NewPaintingValues::style},     {"Colour", &NewPaintingValues::colour},
    {"Texture", &NewPaintingValues::texture}, {"Title", &NewPaintingValues::title},
    {"Price", &NewPaintingValues::price},     {"Description", &NewPaintingValues::description},
};

}  // namespace

NewPaintingValues ReadNewPaintingValues()
{
    QSettings settings(QString::fromStdString(UserSettingsFile()), QSettings::IniFormat);
    settings.beginGroup(kNewPaintings);
    NewPaintingValues values;
    for (const auto& [key, field] : kNewPaintingKeys) {
        const QVariant value = settings.value(key);
        // An absent key leaves the field as nullopt, which keeps "never set" apart from a stored
        // empty string.
        if (value.isValid())
            values.*field = value.toString().toStdString();
    }
    return values;
}

bool WriteNewPaintingValues(const NewPaintingValues& values)
{
    QSettings settings(QString::fromStdString(UserSettingsFile()), QSettings::IniFormat);
    settings.beginGroup(kNewPaintings);
    for (const auto& [key, field] : kNewPaintingKeys)
        if (const std::optional<std::string>& value = values.*field)
            settings.setValue(key, QString::fromStdString(*value));
    settings.endGroup();
    // sync flushes to disk first, so status() can report a write failure before this returns.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Only the exact string counts here: a stored "yes" hides the tips, while SoundsEnabled would read
// that same "yes" as on.
bool GiloEnabled() { return GetProfileString(kGilo, kEnabled, "Yes") == "Yes"; }

bool RememberGiloEnabled(bool enabled) { return WriteProfileString(kGilo, kEnabled, enabled ? "Yes" : "No"); }

bool SoundsEnabled() { return GetProfileString(kSounds, kEnabled, "Yes") != "No"; }

bool RememberSoundsEnabled(bool enabled) { return WriteProfileString(kSounds, kEnabled, enabled ? "Yes" : "No"); }

}  // namespace platform
