#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <string>

namespace sound {

// Where sounds are loaded from: a WAVE resource's bytes by name, or nothing.
using ResourceModule = std::function<std::optional<QByteArray>(const std::string& name)>;

// The program's own resources, names matched without regard to case.
ResourceModule ProgramModule();

}  // namespace sound
