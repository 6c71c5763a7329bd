#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "iff/StringSet.h"

// The first byte chooses how the rest is read: bit 0 caret text, bit 1 all
// languages, bit 2 fallback, bit 3 stored without the native flag (converted
// first), bits 4-7 the set's language slot.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::uint8_t mode = data[0];
    std::vector<std::uint8_t> payload(data + 1, data + size);
    if (mode & 8)
        iff::ConvertStringPayload(payload.data(), static_cast<std::uint32_t>(payload.size()));

    iff::StringSet set;
    set.Bind(nullptr, 1, iff::kTypeStringTable, mode & 1, static_cast<std::uint8_t>(mode >> 4));
    set.ReadPayload(payload, mode & 1, mode & 2, mode & 4);

    // What is written must read back to the same strings; a set whose records do
    // not fit the payload's 16-bit count is refused instead.
    std::size_t total = 0;
    for (int slot = 0; slot < iff::kLanguageSlots; ++slot)
        total += static_cast<std::size_t>(set.Count(slot));
    std::optional<std::vector<std::uint8_t>> written = set.WritePayload();
    if (written.has_value() != (total <= iff::kMaxStringRecords))
        std::abort();
    if (!written)
        return 0;
    iff::StringSet again;
    again.Bind(nullptr, 1, iff::kTypeStringTable, false, set.Language());
    again.ReadPayload(*written, false, true, false);
    for (int slot = 0; slot < iff::kLanguageSlots; ++slot) {
        if (set.Count(slot) == 0)
            continue;
        if (again.Count(slot) != set.Count(slot))
            std::abort();
        for (int i = 1; i <= set.Count(slot); ++i) {
            const char* a = set.GetString(i, slot);
            const char* b = again.GetString(i, slot);
            if (!b || std::strcmp(a ? a : "", b) != 0)
                std::abort();
        }
    }

    iff::CatalogStrings strings = iff::ParseOldCatalogStrings(payload);
    (void)strings;
    return 0;
}
