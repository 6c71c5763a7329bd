#include "Arguments.h"

#include <cstdlib>
#include <string_view>

#include "foundation/TypeCode.h"

namespace cli {

bool ParseTypeCode(const char* text, std::uint32_t& type)
{
    std::string_view view(text);
    if (view.size() > 2 && view[0] == '0' && (view[1] == 'x' || view[1] == 'X')) {
        char* end = nullptr;
        unsigned long value = std::strtoul(text, &end, 16);
        if (*end != '\0' || value > 0xFFFFFFFFul)
            return false;
        type = static_cast<std::uint32_t>(value);
        return true;
    }
    if (view.size() != 4)
        return false;
    type = foundation::TypeCodeFromText(view);
    return true;
}

}  // namespace cli
