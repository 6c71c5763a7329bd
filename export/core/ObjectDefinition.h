#pragma once

#include "foundation/TypeCode.h"

#include <cstdint>
#include <span>

// The object definition (OBJD) fields the export changes; everything else in the payload is
// the template's. All fields are little-endian.

namespace exporter {

inline constexpr uint32_t kTypeObjectDefinition = foundation::TypeCode("OBJD");

constexpr size_t kObjdUniqueIdOffset = 28;
constexpr size_t kObjdPriceOffset = 36;
constexpr size_t kObjdTemplateIdOffset = 140;
constexpr size_t kObjdRoomScoreOffset = 176;

// (millisecond timer << 16) ^ calendar time in seconds ^ one draw of the C library's
// generator; the caller takes the three values, so the rule itself is repeatable.
uint32_t NewObjectIdentifier(uint32_t milliseconds, uint32_t calendarSeconds, uint32_t randomValue);

// The template's identifier moves to offset 140 and the new one takes offset 28. False, with
// nothing written, when the payload is too short.
bool SetObjectIdentifier(std::span<uint8_t> objd, uint32_t newIdentifier);

// price / 125, kept within 1 to 10.
int RoomScoreForPrice(int32_t price);

// The price's low 16 bits at offset 36 and its room score at offset 176. False, with nothing
// written, when the payload is too short.
bool SetObjectPrice(std::span<uint8_t> objd, int32_t price);

}  // namespace exporter
