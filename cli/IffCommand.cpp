// pictoria-cli iff: inspects and edits object files through the resource-file
// classes. Every call opens and closes the file, so a change gets the close-time
// compaction and map rebuild exactly as the library does it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Arguments.h"
#include "Command.h"
#include "foundation/TypeCode.h"
#include "iff/IFFFormat.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"

namespace {
namespace iff_command {

using namespace iff;

const char* ErrorText(std::int32_t error)
{
    switch (error) {
    case kErrBadChunk: return "chunk has the wrong type or an impossible size";
    case kErrDeleteFailed: return "delete failed";
    case kErrNoFileToDelete: return "file does not exist";
    case kErrCreateFailed: return "create failed";
    case kErrFileExists: return "file already exists";
    case kErrReadOnly: return "file is read-only";
    case kErrShortWrite: return "short write";
    case kErrAlreadyOpen: return "already open";
    case kErrShortRead: return "short read or failed seek";
    case kErrNotOpen: return "not open";
    case kErrOpenFailed: return "cannot open the file";
    case kErrNoVariants: return "this layout has no variants";
    case kErrNotIFF: return "not an IFF file of a supported layout";
    case kErrNotSupported: return "not supported";
    case kErrNotFound: return "resource not found";
    case kErrNameNotFound: return "resource not found";
    case kErrTypeIndex: return "type index out of range";
    case kErrHandleLocked: return "memory handle is locked";
    case kErrHandleNotLive: return "not a live memory handle";
    case kErrOutOfMemory: return "out of memory";
    default: return "error";
    }
}

int Fail(std::int32_t error)
{
    std::fprintf(stderr, "pictoria-cli iff: error %d: %s\n", error, ErrorText(error));
    return 1;
}

int Usage(const char* why)
{
    std::fprintf(stderr, "pictoria-cli iff: %s\n", why);
    return 2;
}

bool ParseInt(const char* text, long low, long high, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 0);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// The file in whichever layout it has: 2.x first, then 1.0.
struct OpenedFile {
    std::unique_ptr<IFFResFile2> v2;
    std::unique_ptr<IFFResFile> v10;
    iResFile& file() { return v2 ? static_cast<iResFile&>(*v2) : static_cast<iResFile&>(*v10); }
};

// Inspection opens read-only: a writable open of a 1.0 file adds a name list or
// compacts it at close.
std::int32_t OpenAny(const char* path, OpenedFile& opened, bool readOnly)
{
    auto v2 = std::make_unique<IFFResFile2>();
    v2->SetReadOnlyOpen(readOnly);
    std::int32_t error = v2->Open(path);
    if (error == kNoError) {
        opened.v2 = std::move(v2);
        return kNoError;
    }
    if (error != kErrNotIFF)
        return error;
    auto v10 = std::make_unique<IFFResFile>();
    v10->SetReadOnlyOpen(readOnly);
    error = v10->Open(path);
    if (error == kNoError)
        opened.v10 = std::move(v10);
    return error;
}

std::string PayloadSize(iResFile& file, std::uint32_t type, std::int32_t index)
{
    Handle h = file.GetIndResource(type, index);
    if (!h)
        return "-";
    std::string size = std::to_string(GetHandleSize(h));
    file.ReleaseAndDispose(h);
    return size;
}

int List(const char* path)
{
    OpenedFile opened;
    if (std::int32_t error = OpenAny(path, opened, true))
        return Fail(error);
    iResFile& file = opened.file();
    if (opened.v2) {
        std::printf("IFF %u.%u\tmap %u\tfree %d\n", opened.v2->Version() >> 8, opened.v2->Version() & 0xFF,
                    opened.v2->MapOffset(), opened.v2->FreeBytes());
        for (const IFFTypeEntry& type : opened.v2->Map().types) {
            std::int32_t index = 0;
            for (const IFFResEntry& entry : type.entries) {
                std::string size = PayloadSize(file, type.type, ++index);
                std::printf("%s\t%d\t%u\t0x%04X\t%d\t%s\t%s\n", foundation::TypeCodeText(type.type).c_str(), entry.id,
                            entry.Variant(), entry.diskFlags, entry.offset, size.c_str(), entry.label.c_str());
            }
        }
    } else {
        std::printf("IFF 1.0\tmap 0\tfree %d\n", opened.v10->FreeBytes());
        for (const IFFResFile::TypeNode& type : opened.v10->Types()) {
            std::int32_t index = 0;
            for (const IFFResFile::Node& node : type.entries) {
                std::string size = PayloadSize(file, type.type, ++index);
                std::printf("%s\t%d\t0\t0x%04X\t%d\t%s\t%s\n", foundation::TypeCodeText(type.type).c_str(), node.id,
                            node.diskFlags, node.offset, size.c_str(), opened.v10->NameOfKey(node.nameKey).c_str());
            }
        }
    }
    if (std::int32_t error = file.Close())
        return Fail(error);
    return 0;
}

// Finds exactly the asked variant (the library falls back to variant 0 on its own).
Handle FindExact(iResFile& file, std::uint32_t type, std::int16_t id, std::uint8_t variant)
{
    Handle h = file.GetResourceVariant(type, id, variant);
    if (h && file.GetResVariant(h) != variant) {
        file.SetError(kErrNotFound);
        return nullptr;
    }
    return h;
}

int Run(int argc, char** argv)
{
    if (argc < 3)
        return Usage("missing arguments (see pictoria-cli help)");
    std::string_view verb = argv[1];
    const char* path = argv[2];

    // Options may stand anywhere after the file.
    long variant = 0;
    bool native = false;
    std::vector<const char*> args;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--native") == 0) {
            native = true;
        } else if (std::strcmp(argv[i], "--variant") == 0) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], 0, 255, variant))
                return Usage("--variant needs a number from 0 to 255");
            ++i;
        } else {
            args.push_back(argv[i]);
        }
    }

    if (verb == "create" || verb == "create-1.0") {
        std::int32_t error = verb == "create" ? IFFResFile2().Create(path) : IFFResFile().Create(path);
        return error ? Fail(error) : 0;
    }
    if (verb == "list")
        return List(path);

    std::uint32_t type = 0;
    long id = 0;
    if (args.size() < 2 || !cli::ParseTypeCode(args[0], type))
        return Usage("expected a four-character type and an id");
    if (!ParseInt(args[1], -32768, 32767, id))
        return Usage("the id must be a number from -32768 to 32767");

    OpenedFile opened;
    if (std::int32_t error = OpenAny(path, opened, verb == "get"))
        return Fail(error);
    iResFile& file = opened.file();
    std::int32_t error = kNoError;
    auto v = static_cast<std::uint8_t>(variant);
    auto rid = static_cast<std::int16_t>(id);

    if (verb == "get" && args.size() == 2) {
        Handle h = FindExact(file, type, rid, v);
        if (!h) {
            error = file.GetError();
        } else {
            auto bytes = HandleBytes(h);
            if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
                error = kErrShortWrite;
        }
    } else if (verb == "put" && args.size() == 3) {
        std::vector<std::uint8_t> payload;
        std::uint8_t block[65536];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;)
            payload.insert(payload.end(), block, block + n);
        if (payload.size() > kMaxPayloadSize) {
            error = kErrBadChunk;
        } else {
            Handle h = NewHandle(static_cast<std::uint32_t>(payload.size()));
            if (!h) {
                error = kErrOutOfMemory;
            } else {
                if (!payload.empty())
                    std::memcpy(HandleBytes(h).data(), payload.data(), payload.size());
                // A 1.0 file has names but no variants: its AddResourceVariant would drop
                // the name and ignore the variant, so it gets AddResource or a refusal.
                if (opened.v10)
                    error = v ? kErrNoVariants : file.AddResource(h, type, rid, args[2], native);
                else
                    error = file.AddResourceVariant(h, type, rid, args[2], v, native);
                if (error)
                    DisposeHandle(h);
                else
                    error = file.WriteResource(h);
            }
        }
    } else if (verb == "remove" && args.size() == 2) {
        Handle h = FindExact(file, type, rid, v);
        error = h ? file.RemoveResource(h) : file.GetError();
    } else if (verb == "rename" && args.size() == 4) {
        long newId = 0;
        if (!ParseInt(args[2], -32768, 32767, newId)) {
            file.Close();
            return Usage("the new id must be a number from -32768 to 32767");
        }
        Handle h = FindExact(file, type, rid, v);
        error = h ? file.SetResInfo(h, static_cast<std::int16_t>(newId), args[3], v) : file.GetError();
    } else {
        file.Close();
        return Usage("unknown command or wrong number of arguments (see pictoria-cli help)");
    }
    std::int32_t closeError = file.Close();
    if (error)
        return Fail(error);
    return closeError ? Fail(closeError) : 0;
}

const cli::CommandRegistrar registrar({
    "iff",
    "iff create FILE | create-1.0 FILE | list FILE\n"
    "iff get FILE TYPE ID [--variant V]            payload to standard output\n"
    "iff put FILE TYPE ID LABEL [--variant V] [--native]   payload from standard input\n"
    "iff remove FILE TYPE ID [--variant V] | rename FILE TYPE ID NEW_ID NEW_LABEL",
    Run,
    "Inspects and edits an object file (IFF 2.x, or 1.0 where it says so) through the\n"
    "resource-file classes; every change is written back with the file's compaction and\n"
    "rebuilt resource map.\n"
    "\n"
    "  create FILE            a new, empty IFF 2.5 file (fails if FILE exists)\n"
    "  create-1.0 FILE        a new, empty IFF 1.0 file\n"
    "  list FILE              one line per resource: type, id, variant, flags, offset, size, label\n"
    "  get FILE TYPE ID       the resource's payload, to standard output\n"
    "  put FILE TYPE ID LABEL adds a resource whose payload is read from standard input\n"
    "  remove FILE TYPE ID    removes the resource\n"
    "  rename FILE TYPE ID NEW_ID NEW_LABEL   gives the resource a new id and label\n"
    "\n"
    "TYPE is four characters (STR#, SPR2, OBJD, ...); ids run from -32768 to 32767.\n"
    "options, anywhere after FILE:\n"
    "  --variant V   the resource variant, 0 to 255 (default 0); 1.0 files have none\n"
    "  --native      put: the payload is already in native (little-endian) order",
});

}  // namespace iff_command
}  // namespace
