/*
 * Computes and patches the object-definition fields the export changes, writing little-endian
 * values at fixed offsets of a caller's payload; each setter first checks the length against its
 * farthest field.
 */
#include "export/core/ObjectDefinition.h"

#include "foundation/ByteIO.h"

#include <algorithm>
#include <optional>

namespace exporter {

uint32_t NewObjectIdentifier(uint32_t milliseconds, uint32_t calendarSeconds, uint32_t randomValue)
{
    // The shift drops the timer's top 16 bits: 0x12345 becomes 0x23450000 before the two XORs.
    return (milliseconds << 16) ^ calendarSeconds ^ randomValue;
}

bool SetObjectIdentifier(std::span<uint8_t> objd, uint32_t newIdentifier)
{
    if (objd.size() < kObjdTemplateIdOffset + 4)
        return false;
    foundation::ByteReader reader(objd);
    std::optional<uint32_t> templateIdentifier;
    // The old identifier is read before any write, since the new one overwrites offset 28.
    if (!reader.seek(kObjdUniqueIdOffset) || !(templateIdentifier = reader.u32le()))
        return false;
    foundation::ByteWriter writer(objd);
    writer.seek(kObjdTemplateIdOffset);
    writer.u32le(*templateIdentifier);
    writer.seek(kObjdUniqueIdOffset);
    writer.u32le(newIdentifier);
    return writer.ok();
}

// Division truncates, so 1249 gives 9 and any price under 250 gives 1.
int RoomScoreForPrice(int32_t price) { return std::clamp(price / 125, 1, 10); }

bool SetObjectPrice(std::span<uint8_t> objd, int32_t price)
{
    if (objd.size() < kObjdRoomScoreOffset + 2)
        return false;
    foundation::ByteWriter writer(objd);
    writer.seek(kObjdPriceOffset);
    writer.u16le(static_cast<uint16_t>(price));
    writer.seek(kObjdRoomScoreOffset);
    writer.u16le(static_cast<uint16_t>(RoomScoreForPrice(price)));
    return writer.ok();
}

}  // namespace exporter
