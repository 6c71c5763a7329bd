/*
 * Loads a shared library by name and resolves entries given in decorated form. A bare name becomes
 * lib<name>.so unless it has an extension, and it is looked for in the working folder first, then
 * beside the running program. A name with a folder is used as it stands. Entry strips the
 * decoration before dlsym.
 */
#include "platform/library/DynamicLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty path when /proc/self/exe cannot be read, so Candidates leaves that location out.
    return error ? std::filesystem::path() : program.parent_path();
}

std::vector<std::filesystem::path> Candidates(const std::string& name)
{
    std::filesystem::path given(name);
    if (given.has_parent_path())
        return {given};
    std::string file = given.has_extension() ? name : "lib" + name + ".so";
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    auto current = std::filesystem::current_path(error);
    if (!error)
        candidates.push_back(current / file);
    auto beside = ProgramFolder();
    if (!beside.empty())
        candidates.push_back(beside / file);
    return candidates;
}

}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& name)
{
    for (const auto& candidate : Candidates(name)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error))
            continue;
        // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here
        // and the next candidate is tried.
        if (void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
            return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle, candidate.string()));
    }
    return nullptr;
}

DynamicLibrary::DynamicLibrary(void* handle, std::string path)
    : m_handle(handle)
    , m_path(std::move(path))
{
}

DynamicLibrary::~DynamicLibrary() { dlclose(m_handle); }

void* DynamicLibrary::Entry(std::string_view exportedName) const
{
    return dlsym(m_handle, PlainEntryName(exportedName).c_str());
}

std::string PlainEntryName(std::string_view exportedName)
{
    std::string_view name = exportedName;
    auto at = name.rfind('@');
    // Counted as decorated only when '@' is followed by one or more digits and nothing else:
    // "_PIXLODE_gopen@8" becomes "PIXLODE_gopen", while "name@" or "a@b" come back unchanged.
    bool decorated = at != std::string_view::npos && at + 1 < name.size()
        && name.find_first_not_of("0123456789", at + 1) == std::string_view::npos;
    if (!decorated)
        return std::string(name);
    name = name.substr(0, at);
    if (!name.empty() && name.front() == '_')
        name.remove_prefix(1);
    return std::string(name);
}

}  // namespace platform
