#pragma once

#include <memory>
#include <string>
#include <string_view>

// A dynamic library loaded by name, owned for as long as the object lives. Entries are
// asked for by their exported Windows names; see PlainEntryName.

namespace platform {

class DynamicLibrary {
public:
    // A bare name ("pixlode") means lib<name>.so, looked for in the current folder first,
    // then beside the running program; a name with a folder is opened as it stands.
    static std::unique_ptr<DynamicLibrary> Load(const std::string& name);

    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Null when the library has no such entry.
    void* Entry(std::string_view exportedName) const;

    const std::string& Path() const { return m_path; }

private:
    DynamicLibrary(void* handle, std::string path);
    void* m_handle;
    std::string m_path;
};

// ELF symbols cannot carry the "@N" of decorated names, so "_PIXLODE_gopen@8" is exported
// as "PIXLODE_gopen": the leading underscore and the argument-size suffix are dropped.
// Undecorated names pass unchanged.
std::string PlainEntryName(std::string_view exportedName);

}  // namespace platform
