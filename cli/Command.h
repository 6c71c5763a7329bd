#pragma once

// Each command of pictoria-cli lives in its own file and registers itself with a
// static CommandRegistrar, so subsystems add commands without touching main.cpp.
// `pictoria-cli --help` lists every registered command by its usage, and
// `pictoria-cli NAME --help` shows the usage followed by the command's help text;
// the manual page is made from the same two outputs.

namespace cli {

struct Command {
    const char* name;                   // first word on the command line, e.g. "iff"
    const char* usage;                  // one or more lines "NAME ARGUMENTS   what it does", without "pictoria-cli "
    int (*run)(int argc, char** argv);  // argv[0] is the command name; returns the exit status
    const char* help = nullptr;         // what the command does and every option, for NAME --help
};

void RegisterCommand(const Command& command);

struct CommandRegistrar {
    explicit CommandRegistrar(const Command& command) { RegisterCommand(command); }
};

}  // namespace cli
