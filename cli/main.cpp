#include "Command.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

namespace cli {

static std::map<std::string, Command>& Registry()
{
    static std::map<std::string, Command> commands;
    return commands;
}

void RegisterCommand(const Command& command) { Registry()[command.name] = command; }

}  // namespace cli

namespace {

bool IsHelp(std::string_view word) { return word == "--help" || word == "-h" || word == "help"; }

// Every line of a multi-line text after `lead`; lines that continue the one before (they start
// with a space) get spaces as wide as `lead` instead.
void PrintIndented(FILE* out, const char* text, std::string_view lead)
{
    const std::string blank(lead.size(), ' ');
    for (std::string_view rest = text; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        const std::string_view indent = line.starts_with(' ') ? std::string_view(blank) : lead;
        std::fprintf(out, "%.*s%.*s\n", static_cast<int>(indent.size()), indent.data(), static_cast<int>(line.size()),
                     line.data());
        rest = line.size() < rest.size() ? rest.substr(line.size() + 1) : std::string_view();
    }
}

void PrintUsage(FILE* out)
{
    std::fprintf(out,
                 "usage: pictoria-cli COMMAND [ARGUMENTS...]\n"
                 "       pictoria-cli COMMAND --help     what COMMAND does and all its options\n"
                 "       pictoria-cli --help | --version\n"
                 "\n"
                 "Inspects and edits the Nimos game's object files, and renders Pictoria's painting model.\n"
                 "\n"
                 "commands:\n");
    for (const auto& [name, command] : cli::Registry())
        PrintIndented(out, command.usage, "  ");
}

void PrintCommandHelp(const cli::Command& command)
{
    std::printf("usage:\n");
    PrintIndented(stdout, command.usage, "  pictoria-cli ");
    if (command.help) {
        std::printf("\n");
        std::printf("%s\n", command.help);
    }
}

int UnknownCommand(const char* name)
{
    std::fprintf(stderr, "pictoria-cli: unknown command '%s'\n", name);
    PrintUsage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("pictoria-cli %s\n", PICTORIA_VERSION);
        return 0;
    }
    if (IsHelp(argv[1])) {
        if (argc < 3) {
            PrintUsage(stdout);
            return 0;
        }
        auto it = cli::Registry().find(argv[2]);
        if (it == cli::Registry().end())
            return UnknownCommand(argv[2]);
        PrintCommandHelp(it->second);
        return 0;
    }
    auto it = cli::Registry().find(argv[1]);
    if (it == cli::Registry().end())
        return UnknownCommand(argv[1]);
    if (argc >= 3 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
        PrintCommandHelp(it->second);
        return 0;
    }
    return it->second.run(argc - 1, argv + 1);
}
