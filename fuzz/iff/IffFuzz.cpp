// Arbitrary bytes as an object file of either layout: open, load every resource,
// add and write one, close (which may compact and rebuild the map). Also feeds the
// bytes straight to the map and name-list readers.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/ScratchFolder.h"
#include "iff/IFFResMap.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"

namespace {

template <typename File> void Exercise(const std::string& path)
{
    File file;
    if (file.Open(path) != iff::kNoError)
        return;
    for (std::int16_t t = 1; t <= file.CountTypes(); ++t) {
        std::uint32_t type = file.GetIndType(t);
        for (std::int16_t i = 1; i <= file.CountResources(type); ++i)
            file.GetIndResource(type, i, iff::ReconConverter);
    }
    iff::Handle h = iff::NewHandle(5);
    bool written = false;
    if (file.AddResource(h, foundation::TypeCode("SPR2"), 1, "fuzz", false) == iff::kNoError)
        written = file.WriteResource(h) == iff::kNoError;
    else
        iff::DisposeHandle(h);
    if (file.Close() != iff::kNoError || !written)
        return;
    // A write reported as done lands where the file's own reading finds it.
    if (file.Open(path) != iff::kNoError || !file.GetResource(foundation::TypeCode("SPR2"), 1))
        std::abort();
    file.Close();
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return;
    if (size)
        std::fwrite(data, 1, size, out);
    std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = ScratchFolder("iff-fuzz") + "/object.iff";
    WriteFile(path, data, size);
    Exercise<iff::IFFResFile2>(path);
    WriteFile(path, data, size);
    Exercise<iff::IFFResFile>(path);

    iff::Handle h = iff::NewHandle(static_cast<std::uint32_t>(size));
    if (h && size)
        std::copy(data, data + size, iff::HandleBytes(h).begin());
    iff::IFFResMap map;
    iff::SimpleReconObject<iff::IFFResMap> mapRecon(map, iff::kTypeMap);
    iff::DeserialiseObject(mapRecon, h);
    iff::IFFNameList names;
    iff::SimpleReconObject<iff::IFFNameList> namesRecon(names, iff::kTypeNameList);
    iff::DeserialiseObject(namesRecon, h);
    iff::DisposeHandle(h);
    return 0;
}
