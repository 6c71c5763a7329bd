// pictoria-cli: the command named by the first word runs with the words after it.

#include "Commands.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace {

struct Command {
    std::string_view name;
    int (*run)(int argc, char** argv);
    std::string_view summary;  // one line for the overview
};

constexpr Command kCommands[] = {
    {"catalog", cli::RunCatalog, "prints the catalog name and description of an object"},
    {"catalog-set", cli::RunCatalogSet, "stores the catalog title, description and price of an object"},
    {"clone", cli::RunClone, "copies an object as a new one, with an identifier of its own"},
    {"export", cli::RunExport, "saves pictures as framed paintings, as the wizard does"},
    {"games", cli::RunGames, "lists the installations of the game and their objects folders"},
    {"iff", cli::RunIff, "lists, reads and edits the resources of an object file"},
    {"list", cli::RunList, "lists the objects of a folder with their title, price and frames"},
    {"preview", cli::RunPreview, "draws every frame of an object's sprite over a wall"},
    {"render", cli::RunRender, "renders the painting model as the preview or a save shows it"},
    {"sprite", cli::RunSprite, "writes a sprite's frames as PNG pictures, or takes them back"},
    {"strings", cli::RunStrings, "prints a string set in every language it holds"},
};

const Command* FindCommand(std::string_view name)
{
    for (const Command& command : kCommands)
        if (command.name == name)
            return &command;
    return nullptr;
}

bool IsHelp(std::string_view word) { return word == "--help" || word == "-h" || word == "help"; }

void PrintOverview(FILE* out)
{
    std::fputs("usage: pictoria-cli COMMAND [ARGUMENTS...]\n"
               "       pictoria-cli COMMAND --help     what COMMAND does and all its options\n"
               "       pictoria-cli --help | --version\n"
               "\n"
               "Inspects and edits the Nimos game's object files, saves pictures as paintings, and\n"
               "renders Pictoria's painting model.\n"
               "\n"
               "export and render start from the painting Pictoria's Preferences window sets up (style,\n"
               "frame colour and texture, catalog title, price and description); their options override\n"
               "it. export --game and games use the installation chosen there.\n"
               "\n"
               "commands:\n",
               out);
    std::size_t width = 0;
    for (const Command& command : kCommands)
        width = std::max(width, command.name.size());
    for (const Command& command : kCommands)
        std::fprintf(out, "  %-*.*s  %.*s\n", static_cast<int>(width), static_cast<int>(command.name.size()),
                     command.name.data(), static_cast<int>(command.summary.size()), command.summary.data());
}

int UnknownCommand(std::string_view name)
{
    std::fprintf(stderr, "pictoria-cli: unknown command '%.*s'\n", static_cast<int>(name.size()), name.data());
    PrintOverview(stderr);
    return 2;
}

QtMessageHandler qtHandler = nullptr;

// No command opens a window, so what Qt says about the desktop session (its runtime folder,
// when the session sets none) is nothing the user of a command can act on.
void QuietDesktopSessionWarnings()
{
    qtHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && text.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR")))
            return;
        qtHandler(type, context, text);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    // Results go out a line at a time: a script reading them through a pipe sees each as it
    // is made, and none is lost when the process ends without flushing.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) {
        PrintOverview(stderr);
        return 2;
    }
    const std::string_view first = argv[1];
    if (first == "--version") {
        std::printf("pictoria-cli %s\n", PICTORIA_VERSION);
        return 0;
    }
    if (IsHelp(first) && argc < 3) {
        PrintOverview(stdout);
        return 0;
    }
    // "help NAME" is "NAME --help".
    const std::string_view name = IsHelp(first) ? std::string_view(argv[2]) : first;
    const Command* command = FindCommand(name);
    if (!command)
        return UnknownCommand(name);
    QuietDesktopSessionWarnings();
    if (IsHelp(first)) {
        char help[] = "--help";
        char* words[] = {argv[2], help, nullptr};
        return command->run(2, words);
    }
    return command->run(argc - 1, argv + 1);
}
