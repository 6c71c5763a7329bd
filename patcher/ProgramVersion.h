#pragma once

#include <optional>
#include <string>

// The version a Pictoria program file says it is, from the mark every build links into it
// ("<mark><version>\n", the mark given by the build); nothing for a program without one (made
// before the mark existed, or not Pictoria at all) or a file that cannot be read.
std::optional<std::string> ProgramVersion(const std::string& programFile);
