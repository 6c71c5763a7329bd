#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/CTGString.h"

namespace foundation {

// An ordered list of folders, each ending with '\', in which resources stored one
// per file are looked up (ResourceLocator.h).
class SearchPath {
public:
    SearchPath() = default;
    explicit SearchPath(std::string_view text) { Parse(text); }

    // Folders separated by ';'. A ';' at the very start adds the current folder as
    // an empty entry; blanks after a ';' are skipped; other empty entries are
    // dropped. Relative folders get ".\" in front, every folder a trailing '\'.
    void Parse(std::string_view text);

    // Every folder exists (an empty list: true).
    bool AllExist() const;

    // Adds, in order of discovery, the code of every one-to-three-character file
    // extension found in the folders and not yet in `types`. 0 when something was
    // added, else 5.
    int CollectTypes(std::vector<std::uint32_t>& types) const;

    const std::vector<CTGString>& Folders() const { return m_folders; }
    // The text given to Parse.
    const CTGString& Text() const { return m_text; }

private:
    std::vector<CTGString> m_folders;
    CTGString m_text;
};

}  // namespace foundation
