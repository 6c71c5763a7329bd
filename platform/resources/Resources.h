#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

// Program resources (bitmaps, WAVE sounds, icons) carried in the Qt resource system under
// ":/pictoria/". They are found by name without regard to case and whatever their
// extension; numbered resources are named by their number ("267").

namespace platform {

std::optional<QByteArray> ResourceBytes(const std::string& name);
QImage ResourceImage(const std::string& name);  // null image when missing
std::optional<QByteArray> ResourceBytes(int number);
QImage ResourceImage(int number);

}  // namespace platform
