/*
 * Opens object files for the commands and reports on standard error, with exit status 1, why one
 * did not open. OpenObject asks saved::OpenObject for read or write access. On failure, FailToOpen
 * first probes the path and its sibling forms, so a missing object is named as missing and any
 * other failure gets the library's error text through FailWithError.
 */
#include "ObjectFile.h"

#include "iff/MemoryHandle.h"
#include "iff/Recon.h"

#include "Arguments.h"
#include "foundation/FileSystem.h"
#include "foundation/HostPath.h"

#include <string>

namespace cli {

int FailWithError(std::string_view command, std::string_view file, std::string_view what, std::int32_t error)
{
    return Fail(command, std::string(file) + ": " + std::string(what) + ": " + iff::ResErrorText(error));
}

// Whether anything an open could read is there: the file, or the files of an object kept
// as several.
static bool AnythingAt(const std::string& path)
{
    using foundation::FileSystem;
    // A path "chair" with only chair.iff beside it counts as present, so the reason shown is the
    // library's and not "does not exist".
    return FileSystem::Exists(path) || foundation::DirectoryExists(path) || FileSystem::Exists(path + ".iff")
        || FileSystem::Exists(path + ".spf") || foundation::DirectoryExists(path + ".dir");
}

int FailToOpen(std::string_view command, std::string_view path, std::int32_t error)
{
    const std::string name(path);
    if (!AnythingAt(name))
        return Fail(command, name + " does not exist");
    return FailWithError(command, name, "cannot open it as an object file", error);
}

std::unique_ptr<iff::iResFile> OpenObject(std::string_view command, std::string_view path, bool readOnly)
{
    saved::OpenedObject opened =
        saved::OpenObject(std::string(path), readOnly ? saved::Access::Read : saved::Access::Write);
    if (opened)
        return std::move(*opened);
    FailToOpen(command, path, opened.Reason().error);
    return nullptr;
}

}  // namespace cli
