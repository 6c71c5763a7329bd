#include "Command.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace cli {

static std::map<std::string, Command>& Registry()
{
    static std::map<std::string, Command> commands;
    return commands;
}

void RegisterCommand(const Command& command) { Registry()[command.name] = command; }

}  // namespace cli

static void PrintUsage(FILE* out)
{
    std::fprintf(out, "usage: pictoria-cli COMMAND ...\n");
    for (const auto& [name, command] : cli::Registry())
        std::fprintf(out, "%s\n", command.usage);
}

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    auto it = cli::Registry().find(argv[1]);
    if (it == cli::Registry().end()) {
        std::fprintf(stderr, "pictoria-cli: unknown command '%s'\n", argv[1]);
        PrintUsage(stderr);
        return 2;
    }
    return it->second.run(argc - 1, argv + 1);
}
