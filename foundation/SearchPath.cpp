#include "foundation/SearchPath.h"

#include <algorithm>

#include "foundation/HostPath.h"
#include "foundation/ResourceLocator.h"
#include "foundation/TypeCode.h"

namespace foundation {

namespace {

constexpr std::size_t kMaxFolder = 259;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether a folder is used as given rather than below the current folder.
bool IsAnchored(std::string_view folder)
{
    if (folder == ".")
        return true;
    if (folder.size() >= 3 && IsLetter(folder[0]) && folder[1] == ':' && folder[2] == '\\')
        return true;  // drive
    if (folder.size() >= 2 && folder[0] == '.' && folder[1] == '\\')
        return true;
    if (folder.size() >= 3 && folder[0] == '\\' && folder[1] == '\\' && IsLetter(folder[2]))
        return true;  // network
    // Our host has no drives: a rooted folder is an absolute host path, and
    // putting ".\" in front of it would make it relative.
    return !folder.empty() && folder[0] == '\\';
}

CTGString NormalisedFolder(std::string_view entry)
{
    std::string folder(entry.substr(0, kMaxFolder));
    std::replace(folder.begin(), folder.end(), '/', '\\');
    if (!IsAnchored(folder))
        folder.insert(0, ".\\");
    if (folder.back() != '\\')
        folder += '\\';
    return CTGString(folder);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void SearchPath::Parse(std::string_view text)
{
    m_folders.clear();
    m_text = CTGString(text);
    std::size_t pos = 0;
    if (!text.empty() && text[0] == ';') {
        m_folders.emplace_back();
        pos = 1;
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
    }
    while (pos < text.size()) {
        std::size_t end = text.find(';', pos);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > pos)
            m_folders.push_back(NormalisedFolder(text.substr(pos, end - pos)));
        pos = end;
        if (pos < text.size()) {
            ++pos;
            while (pos < text.size() && IsBlank(text[pos]))
                ++pos;
        }
    }
}

bool SearchPath::AllExist() const
{
    // A directory search for folder + "*.*" answers at least "." in any existing
    // folder, so this is a test of the folders' existence.
    return std::all_of(m_folders.begin(), m_folders.end(),
                       [](const CTGString& folder) { return DirectoryExists(folder.view()); });
}

int SearchPath::CollectTypes(std::vector<std::uint32_t>& types) const
{
    bool added = false;
    for (const CTGString& folder : m_folders) {
        for (const std::string& name : FindFiles(folder.str() + "*.*")) {
            std::size_t dot = name.find_last_of('.');
            if (dot == std::string::npos)
                continue;
            std::string_view extension = std::string_view(name).substr(dot + 1);
            if (extension.empty() || extension.size() > 3)
                continue;
            if (DirectoryExists(folder.str() + name))
                continue;
            std::uint32_t code = TypeCodeFromExtension(extension);
            if (std::find(types.begin(), types.end(), code) == types.end()) {
                types.push_back(code);
                added = true;
            }
        }
    }
    return added ? kLocated : kNotLocated;
}

}  // namespace foundation
