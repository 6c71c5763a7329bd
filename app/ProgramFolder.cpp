#include "app/ProgramFolder.h"

#include "platform/settings/Settings.h"
#include "platform/system/UserProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

Outcome Refuse(const std::filesystem::path& folder, const std::string& why)
{
    return Outcome::Failed("Pictoria cannot set up its folder " + folder.string() + ":\n" + why);
}

}  // namespace

Outcome EnterProgramFolder()
{
    const std::optional<platform::Installation> installation =
        platform::FindInstallation(platform::RunningProgramFolder());
    if (!installation) {
        // Links an installation placed in the user's folder dangle once it is removed; a run
        // from the build's folder tidies them too (a failure here is no reason not to start).
        platform::RemoveDanglingLinks(platform::UserProgramFolder());
        return Outcome::Done();
    }

    const std::filesystem::path folder = platform::UserProgramFolder();
    const std::string failure = platform::PrepareUserFolder(*installation, folder);
    if (!failure.empty())
        return Refuse(folder, failure);
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error)
        return Refuse(folder, error.message());

    // The patcher replaces the program file in this folder; the user's own settings hold it,
    // since a user cannot write the machine-wide ones.
    const std::string programFolder = installation->programFolder.string();
    if (platform::ReadUserValue("PICTORIA_PATH") != programFolder)
        platform::WriteUserValue("PICTORIA_PATH", programFolder);
    return Outcome::Done();
}

}  // namespace app
