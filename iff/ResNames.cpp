#include "iff/ResNames.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "iff/IFFFormat.h"

namespace iff {

std::string CutName(std::string_view name)
{
    name = name.substr(0, std::min(name.find('\0'), kMaxLabelLength));
    return std::string(name);
}

void NumberUntilFree(foundation::FixedString& name, const std::function<bool(std::string_view)>& taken)
{
    if (!taken(name.View()))
        return;
    std::string base(name.View());
    for (int n = 0;; ++n) {
        char number[16];
        int digits = std::snprintf(number, sizeof number, "%d", n);
        // Keep the number whole: a base that fills the buffer gives up its last bytes,
        // else every candidate would be cut back to the taken name and never end.
        std::size_t room = name.capacity > digits ? static_cast<std::size_t>(name.capacity - 1 - digits) : 0;
        name.Assign(base.substr(0, std::min(base.size(), room)).c_str());
        name.Append(number);
        if (!taken(name.View()))
            return;
    }
}

}  // namespace iff
