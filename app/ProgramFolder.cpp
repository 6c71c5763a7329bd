#include "app/ProgramFolder.h"

#include "platform/settings/Settings.h"
#include "platform/system/UserProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {

constexpr char kCodecLibrary[] = "libpixlode.so";

foundation::Refusable<ProgramFolder> Refuse(const std::filesystem::path& folder, const std::string& why)
{
    return foundation::Refusable<ProgramFolder>::Refuse("Pictoria cannot set up its folder " + folder.string() + ":\n"
                                                        + why);
}

}  // namespace

ProgramFolder ProgramFolderAt(const std::string& path)
{
    std::error_code error;
    std::filesystem::path codec = std::filesystem::path(path) / kCodecLibrary;
    if (!std::filesystem::exists(codec, error)) {
        const std::filesystem::path beside = platform::RunningProgramFolder() / kCodecLibrary;
        if (std::filesystem::exists(beside, error))
            codec = beside;
    }
    return {path, codec.string()};
}

foundation::Refusable<ProgramFolder> EnterProgramFolder()
{
    const std::optional<platform::Installation> installation =
        platform::FindInstallation(platform::RunningProgramFolder());
    if (!installation) {
        // Links an installation placed in the user's folder dangle once it is removed; a run
        // from the build's folder tidies them too (a failure here is no reason not to start).
        [[maybe_unused]] const foundation::Done tidied = platform::RemoveDanglingLinks(platform::UserProgramFolder());
        std::error_code error;
        return ProgramFolderAt(std::filesystem::current_path(error).string());
    }

    const std::filesystem::path folder = platform::UserProgramFolder();
    if (const foundation::Done prepared = platform::PrepareUserFolder(*installation, folder); !prepared)
        return Refuse(folder, prepared.Reason());
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error)
        return Refuse(folder, error.message());

    // The patcher replaces the program file in this folder; the user's own settings hold it,
    // since a user cannot write the machine-wide ones.
    const std::string programFolder = installation->programFolder.string();
    if (platform::ReadUserValue("PICTORIA_PATH") != programFolder)
        platform::WriteUserValue("PICTORIA_PATH", programFolder);
    return ProgramFolderAt(folder.string());
}

}  // namespace app
