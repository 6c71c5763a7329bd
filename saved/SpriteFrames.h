#pragma once

#include "export/core/Sprite2.h"
#include "foundation/Refusable.h"
#include "saved/ObjectAccess.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A sprite's frames as pictures and back. Only a sprite laid out as the save lays it out is
// taken back: one frame after another, each encoded as the save encodes it, so that a frame
// exported and imported unchanged gives the same bytes.

namespace saved {

// "frame_07.png"; the depth beside it is "frame_07_depth.png".
std::string FrameFileName(std::size_t k);

// The decoded sprite, or the reason it is laid out other than as the save lays it out.
foundation::Refusable<exporter::DecodedSprite2> DecodeSavedLayout(std::span<const std::uint8_t> payload);

// The frame encoded as the save encodes it: the empty 4-byte frame for no pixels.
std::optional<std::vector<std::uint8_t>> EncodeLikeSave(const exporter::DecodedSprite2Frame& frame);

// The index of the colour nearest to `rgb` (squared distance, the first of equals); `kept`
// when its colour is `rgb` exactly, so a palette's repeated colours keep their indices.
std::uint8_t NearestColour(std::span<const Colour> palette, Colour rgb, std::uint8_t kept);

// Frame k's two pictures in `folder` (FrameFileName(k) and its depth beside it): the colour
// through `palette`, black past its end, undrawn pixels transparent; the depth as grey.
foundation::Done WriteFramePictures(const exporter::DecodedSprite2Frame& frame, std::span<const Colour> palette,
                                    const std::string& folder, std::size_t k);

// The pictures of every painted frame written, each shared frame once.
foundation::Done WriteSpriteFrames(std::span<const std::uint8_t> payload, std::span<const Colour> palette,
                                   const std::string& folder);

// The sprite with every painted frame's colours read from its picture in `folder`. Counted
// in `approximated`, when given: the pixels whose colour the palette lacks, given its nearest.
foundation::Refusable<std::vector<std::uint8_t>> RetouchedSprite(std::span<const std::uint8_t> payload,
                                                                 std::span<const Colour> palette,
                                                                 const std::string& folder,
                                                                 std::size_t* approximated = nullptr);

}  // namespace saved
