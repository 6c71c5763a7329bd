// DGRP payloads of any version: reading never leaves the payload, and whatever was read
// writes out as version 20004 and reads back to the same bytes.
#include "export/core/DrawGroups.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto images = exporter::ReadDrawGroupPayload({data, size});
    if (!images)
        return 0;
    exporter::DrawGroupList list{"", std::move(*images)};
    std::vector<uint8_t> written = exporter::WriteDrawGroupPayload(list);
    if (written.size() != exporter::DrawGroupPayloadSize(list))
        std::abort();
    auto again = exporter::ReadDrawGroupPayload(written);
    if (!again || exporter::WriteDrawGroupPayload({"", std::move(*again)}) != written)
        std::abort();
    return 0;
}
