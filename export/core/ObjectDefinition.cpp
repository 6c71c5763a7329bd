#include "export/core/ObjectDefinition.h"

#include "export/core/ByteIO.h"

#include <algorithm>

namespace exporter {

uint32_t NewObjectIdentifier(uint32_t milliseconds, uint32_t calendarSeconds, uint32_t randomValue)
{
    return (milliseconds << 16) ^ calendarSeconds ^ randomValue;
}

bool SetObjectIdentifier(std::span<uint8_t> objd, uint32_t newIdentifier)
{
    uint32_t templateIdentifier;
    if (objd.size() < kObjdTemplateIdOffset + 4 || !bytes::ReadU32At(objd, kObjdUniqueIdOffset, templateIdentifier))
        return false;
    bytes::WriteU32At(objd, kObjdTemplateIdOffset, templateIdentifier);
    bytes::WriteU32At(objd, kObjdUniqueIdOffset, newIdentifier);
    return true;
}

int RoomScoreForPrice(int32_t price) { return std::clamp(price / 125, 1, 10); }

bool SetObjectPrice(std::span<uint8_t> objd, int32_t price)
{
    if (objd.size() < kObjdRoomScoreOffset + 2)
        return false;
    bytes::WriteU16At(objd, kObjdPriceOffset, static_cast<uint16_t>(price));
    bytes::WriteU16At(objd, kObjdRoomScoreOffset, static_cast<uint16_t>(RoomScoreForPrice(price)));
    return true;
}

}  // namespace exporter
