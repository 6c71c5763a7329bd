#include "ObjectFile.h"

#include "iff/MemoryHandle.h"
#include "iff/Recon.h"

namespace cli {

std::unique_ptr<iff::iResFile> OpenObjectFile(const char* path)
{
    std::unique_ptr<iff::iResFile> file = std::make_unique<iff::IFFResFile2>();
    file->SetReadOnlyOpen(true);
    if (file->Open(path) == iff::kNoError)
        return file;
    file = std::make_unique<iff::IFFResFile>();
    file->SetReadOnlyOpen(true);
    if (file->Open(path) == iff::kNoError)
        return file;
    return nullptr;
}

std::vector<std::uint8_t> TakePayload(iff::iResFile& file, iff::Handle handle)
{
    std::span<const std::uint8_t> bytes = iff::HandleBytes(handle);
    std::vector<std::uint8_t> payload(bytes.begin(), bytes.end());
    file.ReleaseAndDispose(handle);
    return payload;
}

std::optional<std::array<QRgb, 256>> ReadPalette(iff::iResFile& file, std::uint32_t id)
{
    iff::Handle handle = file.GetResource(iff::kTypePalette, static_cast<std::int16_t>(id));
    if (!handle)
        return std::nullopt;
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    std::vector<std::uint8_t> payload = TakePayload(file, handle);
    std::uint32_t count = iff::PALTColourCount(payload).value_or(0);
    for (std::uint32_t i = 0; i < count && i < 256; ++i) {
        std::size_t at = iff::kPALTHeaderSize + 3 * std::size_t(i);
        if (at + 3 > payload.size())
            break;
        colours[i] = qRgb(payload[at], payload[at + 1], payload[at + 2]);
    }
    return colours;
}

}  // namespace cli
