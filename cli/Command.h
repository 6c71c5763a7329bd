#pragma once

// Each command of pictoria-cli lives in its own file and registers itself with a
// static CommandRegistrar, so subsystems add commands without touching main.cpp.

namespace cli {

struct Command {
    const char* name;     // first word on the command line, e.g. "iff"
    const char* usage;    // one or more lines shown by `pictoria-cli help`
    int (*run)(int argc, char** argv);  // argv[0] is the command name; returns the exit status
};

void RegisterCommand(const Command& command);

struct CommandRegistrar {
    explicit CommandRegistrar(const Command& command) { RegisterCommand(command); }
};

}  // namespace cli
