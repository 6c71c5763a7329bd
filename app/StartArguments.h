#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// What the wizard was asked on its command line: pictures to open, or a word about itself.
// Qt takes its own options (-platform, -style...) before these are read.

namespace app {

struct StartRequest {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::vector<std::string> pictures;  // absolute paths, in the order given
    std::string problem;                // what was wrong, for Refuse
};

// `arguments` without the program's name; relative pictures are taken from `currentFolder`.
// "--" ends the options, so a picture may start with a dash.
StartRequest ReadStartArguments(std::span<const std::string> arguments, const std::string& currentFolder);

// Help or version asked for anywhere before "--": answered before a display is opened, so
// both work in a terminal with none.
std::optional<StartRequest::Action> AskedAboutItself(std::span<const std::string> arguments);

std::string StartUsage();
std::string VersionText();

// The exit status of a command line that was not understood, as command-line tools use it.
inline constexpr int kUsageStatus = 2;

}  // namespace app
