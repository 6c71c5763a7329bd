/*
 * Turns the wizard's command line into a StartRequest and supplies the usage and version texts.
 * Help and version are looked for first, so they win over anything before "--". After that, one
 * left-to-right pass turns the remaining arguments into picture paths, or refuses at the first
 * unknown option.
 */
#include "app/StartArguments.h"

#include "picture/PictureFormat.h"

#include <filesystem>

namespace app {

namespace {

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }
bool IsVersion(const std::string& argument) { return argument == "--version"; }

}  // namespace

std::optional<StartRequest::Action> AskedAboutItself(std::span<const std::string> arguments)
{
    for (const std::string& argument : arguments) {
        // Everything after "--" is a file name, so "--help" placed there is a picture, not a
        // request.
        if (argument == "--")
            break;
        if (IsHelp(argument))
            return StartRequest::Action::Help;
        if (IsVersion(argument))
            return StartRequest::Action::Version;
    }
    return std::nullopt;
}

StartRequest ReadStartArguments(std::span<const std::string> arguments, const std::string& currentFolder)
{
    StartRequest request;
    if (std::optional<StartRequest::Action> asked = AskedAboutItself(arguments)) {
        request.action = *asked;
        return request;
    }
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
            continue;
        }
        // A lone "-" would be standard input, which a window cannot read a picture from.
        if (options && argument.starts_with("-")) {
            // A refusal drops the pictures gathered so far. For example, "a.jpg -x" gives no
            // pictures and the problem "unknown option -x".
            request.action = StartRequest::Action::Refuse;
            request.problem = "unknown option " + argument;
            request.pictures.clear();
            return request;
        }
        // An empty argument is skipped rather than becoming the current folder itself.
        if (argument.empty())
            continue;
        // A relative name is joined to currentFolder and normalised: "../b.png" from
        // "/home/u/pics" gives "/home/u/b.png". An absolute argument replaces the folder in the
        // join.
        request.pictures.push_back((std::filesystem::path(currentFolder) / argument).lexically_normal().string());
    }
    return request;
}

std::string StartUsage()
{
    return "Usage: Pictoria [OPTION] [PICTURE...]\n"
           "Turns a picture of your own into a framed wall painting for the Nimos game.\n"
           "\n"
           "With one picture (" + picture::FormatNames() + "), the wizard starts at step 2 with it loaded.\n"
           "With several, each becomes a painting in the style and frame the wizard starts with, titled\n"
           "after its file name and saved where paintings go; a painting already there is never replaced.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "pictoria-cli does the same and more without a window; see pictoria-cli --help.\n";
}

std::string VersionText() { return std::string("Pictoria ") + PICTORIA_VERSION + "\n"; }

}  // namespace app
