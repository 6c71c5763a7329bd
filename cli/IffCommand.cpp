// pictoria-cli iff: inspects and edits object files through the resource-file classes.
// Every call opens and closes the file, so a change gets the close-time compaction and map
// rebuild exactly as the library does it.

#include "Arguments.h"
#include "Commands.h"
#include "foundation/Latin1.h"
#include "ObjectFile.h"

#include "foundation/TypeCode.h"
#include "foundation/WorkingFile.h"
#include "iff/ChainResFile.h"
#include "iff/IFFFormat.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

using foundation::Latin1FromUtf8;
using foundation::Latin1Text;
using foundation::Utf8FromLatin1;

namespace {

// Inspects and edits object files from the command line, one verb per run. RunIff matches the verb
// against kVerbs, checks the operand count, and handles create and list itself. The other verbs go
// to EditResource: it parses TYPE, ID, NEW_ID and the label, locks the file for any change, opens
// it through OpenObject and runs one action. It closes the file whatever the outcome, reporting
// the action's error ahead of the close's.
struct Verb {
    std::string_view name;
    std::size_t operands;  // after the verb, FILE included
};
// The counts include FILE but not the verb, so RunIff compares them with the operand count minus
// one. For example, rename takes FILE TYPE ID NEW_ID NEW_LABEL: 5, so 6 operands in all.
constexpr Verb kVerbs[] = {{"create", 1}, {"create-1.0", 1}, {"list", 1},  {"get", 3},
                           {"put", 4},    {"remove", 3},     {"rename", 5}};

struct IffOptions {
    // Limited to 0..255 by its option, so the casts to uint8_t below keep its value.
    int variant = 0;
    bool native = false;
};

CommandLine IffLine(IffOptions& o)
{
    return {"iff",
            {"create FILE", "create-1.0 FILE", "list FILE", "get FILE TYPE ID [--variant V]",
             "put FILE TYPE ID LABEL [--variant V] [--native]", "remove FILE TYPE ID [--variant V]",
             "rename FILE TYPE ID NEW_ID NEW_LABEL [--variant V]"},
            "Inspects and edits an object file (IFF 2.x, or 1.0 where it says so) through the resource-file classes; "
            "every change is written back with the file's compaction and rebuilt resource map.\n"
            "\n"
            "  create      a new, empty IFF 2.5 file (fails if FILE exists)\n"
            "  create-1.0  a new, empty IFF 1.0 file\n"
            "  list        each resource: type, id, variant, flags, offset, size and label\n"
            "  get         the resource's payload, to standard output\n"
            "  put         adds a resource whose payload is read from standard input\n"
            "  remove      removes the resource\n"
            "  rename      gives the resource a new id and label\n"
            "\n"
            "TYPE is four characters (STR#, SPR2, OBJD, ...) or a number such as 0x00435354; ids run from -32768 to "
            "32767. Labels are shown and taken as UTF-8 and kept in Latin-1. A FILE without an extension that names no "
            "file is the object kept as FILE.iff and FILE.spf.",
            {Integer("--variant", "V", "the resource variant; 1.0 files have none", o.variant, 0, 255),
             Switch("--native", "put: the payload is already in native (little-endian) order", o.native)},
            2};
}

// The resource is loaded just to measure it, then released; "-" marks one that could not be
// loaded.
std::string PayloadSize(iff::iResFile& file, std::uint32_t type, std::int32_t index)
{
    iff::Handle h = file.GetIndResource(type, index);
    if (!h)
        return "-";
    std::string size = std::to_string(iff::GetHandleSize(h));
    file.ReleaseAndDispose(h);
    return size;
}

void ListLayout2(iff::IFFResFile2& file)
{
    // The version holds the major number in its high byte and the minor in its low byte, so 0x0205
    // prints as "2.5".
    std::printf("IFF %u.%u\tmap %u\tfree %d\n", file.Version() >> 8, file.Version() & 0xFF, file.MapOffset(),
                file.FreeBytes());
    for (const iff::IFFTypeEntry& type : file.Map().types) {
        std::int32_t index = 0;
        for (const iff::IFFResEntry& entry : type.entries) {
            // index is raised before use, so the first entry of each type asks for index 1.
            std::string size = PayloadSize(file, type.type, ++index);
            std::printf("%s\t%d\t%u\t0x%04X\t%d\t%s\t%s\n", foundation::TypeCodeText(type.type).c_str(), entry.id,
                        entry.Variant(), entry.diskFlags, entry.offset, size.c_str(),
                        Utf8FromLatin1(entry.label).c_str());
        }
    }
}

void ListLayout10(iff::IFFResFile& file)
{
    // A 1.0 file prints map 0 and a variant of 0, so its columns line up with 2.x listings.
    std::printf("IFF 1.0\tmap 0\tfree %d\n", file.FreeBytes());
    for (const iff::IFFResFile::TypeNode& type : file.Types()) {
        std::int32_t index = 0;
        for (const iff::IFFResFile::Node& node : type.entries) {
            std::string size = PayloadSize(file, type.type, ++index);
            std::printf("%s\t%d\t0\t0x%04X\t%d\t%s\t%s\n", foundation::TypeCodeText(type.type).c_str(), node.id,
                        node.diskFlags, node.offset, size.c_str(),
                        Utf8FromLatin1(file.NameOfKey(node.nameKey)).c_str());
        }
    }
}

// An object kept as several files is listed file by file.
void List(iff::iResFile& file)
{
    // Each member of a chain is listed in turn, each with its own header line.
    if (auto* chain = dynamic_cast<iff::ChainResFile*>(&file)) {
        for (int member = 0; member < chain->MemberCount(); ++member)
            List(*chain->Member(member));
    } else if (auto* layout2 = dynamic_cast<iff::IFFResFile2*>(&file)) {
        ListLayout2(*layout2);
    } else if (auto* layout10 = dynamic_cast<iff::IFFResFile*>(&file)) {
        ListLayout10(*layout10);
    }
}

// Finds exactly the asked variant (the library falls back to variant 0 on its own).
iff::Handle FindExact(iff::iResFile& file, std::uint32_t type, std::int16_t id, std::uint8_t variant)
{
    iff::Handle h = file.GetResourceVariant(type, id, variant);
    // A fallback variant is turned into not-found, so the caller's GetError reports the miss.
    if (h && file.GetResVariant(h) != variant) {
        file.SetError(iff::kErrNotFound);
        return nullptr;
    }
    return h;
}

std::int32_t Get(iff::iResFile& file, std::uint32_t type, std::int16_t id, std::uint8_t variant)
{
    iff::Handle h = FindExact(file, type, id, variant);
    if (!h)
        return file.GetError();
    auto bytes = iff::HandleBytes(h);
    // An empty payload writes nothing and still succeeds.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        return iff::kErrShortWrite;
    return iff::kNoError;
}

std::int32_t Put(iff::iResFile& file, std::uint32_t type, std::int16_t id, const std::string& label,
                 const IffOptions& options)
{
    std::vector<std::uint8_t> payload;
    // Standard input is read in 64 KiB blocks until end of file.
    std::uint8_t block[65536];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, stdin)) > 0;)
        payload.insert(payload.end(), block, block + n);
    // The size is checked before it is narrowed to uint32_t for NewHandle.
    if (payload.size() > iff::kMaxPayloadSize)
        return iff::kErrBadChunk;
    iff::Handle h = iff::NewHandle(static_cast<std::uint32_t>(payload.size()));
    if (!h)
        return iff::kErrOutOfMemory;
    if (!payload.empty())
        std::memcpy(iff::HandleBytes(h).data(), payload.data(), payload.size());
    // A 1.0 file has names but no variants: its AddResourceVariant would drop the name and
    // ignore the variant, so it gets AddResource or a refusal.
    const auto variant = static_cast<std::uint8_t>(options.variant);
    std::int32_t error = iff::kNoError;
    // A 1.0 file with a nonzero variant is refused; with variant 0 it gets AddResource, which
    // keeps the label.
    if (dynamic_cast<iff::IFFResFile*>(&file))
        error = variant ? iff::kErrNoVariants : file.AddResource(h, type, id, label, options.native);
    else
        error = file.AddResourceVariant(h, type, id, label, variant, options.native);
    // When the add fails, the handle is disposed here before the error is returned.
    if (error) {
        iff::DisposeHandle(h);
        return error;
    }
    return file.WriteResource(h);
}

// get, put, remove and rename: the resource TYPE ID of the opened file.
int EditResource(const CommandLine& line, std::string_view verb, const std::vector<std::string>& operands,
                 const IffOptions& options)
{
    // operands[0] is the verb and operands[1] the file, so TYPE is operands[2] and ID operands[3].
    const std::optional<std::uint32_t> type = ParseTypeCode(operands[2]);
    if (!type)
        return Refuse(line, "TYPE is four characters or a number such as 0x00435354, not " + operands[2]);
    const std::optional<long long> id = ParseInteger(operands[3], kLowestId, kHighestId);
    if (!id)
        return Refuse(line, NotAWholeNumber("ID", kLowestId, kHighestId, operands[3]));
    // For verbs other than rename, NEW_ID is ID, so this check passes.
    const std::optional<long long> newId = verb == "rename" ? ParseInteger(operands[4], kLowestId, kHighestId) : id;
    if (!newId)
        return Refuse(line, NotAWholeNumber("NEW_ID", kLowestId, kHighestId, operands[4]));
    // Labels are Latin-1 in the file, as the game's texts are.
    const bool labelled = verb == "put" || verb == "rename";
    // operands.back() is LABEL for put and NEW_LABEL for rename; other verbs convert an empty
    // string.
    const Latin1Text label = Latin1FromUtf8(labelled ? operands.back() : std::string());
    if (!label)
        return Refuse(line, (verb == "put" ? "LABEL " : "NEW_LABEL ") + label.Reason().problem);

    // Changed where it stands: another writer of the file waits for us, and we for it.
    std::optional<foundation::FileLock> lock;
    // Only get goes without the lock.
    if (verb != "get")
        lock.emplace(operands[1]);
    const std::unique_ptr<iff::iResFile> opened = OpenObject(line.name, operands[1], verb == "get");
    if (!opened)
        return 1;
    iff::iResFile& file = *opened;
    // ID has already been checked against kLowestId..kHighestId before it is narrowed to int16_t.
    const auto rid = static_cast<std::int16_t>(*id);
    const auto variant = static_cast<std::uint8_t>(options.variant);
    std::int32_t error = iff::kNoError;
    if (verb == "get") {
        error = Get(file, *type, rid, variant);
    } else if (verb == "put") {
        error = Put(file, *type, rid, *label, options);
    } else {
        iff::Handle h = FindExact(file, *type, rid, variant);
        if (!h)
            error = file.GetError();
        else if (verb == "remove")
            error = file.RemoveResource(h);
        else
            error = file.SetResInfo(h, static_cast<std::int16_t>(*newId), *label, variant);
    }
    // The file is closed even after a failed action; the action's error is reported first, and the
    // close error only when the action succeeded.
    const std::int32_t closeError = file.Close();
    if (error)
        return FailWithError(line.name, operands[1], "cannot " + std::string(verb), error);
    return closeError ? FailWithError(line.name, operands[1], "cannot close it", closeError) : 0;
}

}  // namespace

int RunIff(int argc, char** argv)
{
    IffOptions options;
    const CommandLine line = IffLine(options);
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::vector<std::string>& operands = arguments.operands;
    const std::string_view verb = operands[0];
    const Verb* known = nullptr;
    for (const Verb& candidate : kVerbs)
        if (candidate.name == verb)
            known = &candidate;
    if (!known)
        return Refuse(line, "no command iff " + operands[0]);
    // For example, "iff get FILE TYPE" gives 4 operands where get needs 4 + 1 = 5.
    if (operands.size() != known->operands + 1)
        return Refuse(line, "wrong number of arguments for iff " + operands[0]);

    const std::string& path = operands[1];
    if (verb == "create" || verb == "create-1.0") {
        // A temporary file object of the matching layout creates the file.
        const std::int32_t error = verb == "create" ? iff::IFFResFile2().Create(path) : iff::IFFResFile().Create(path);
        return error ? FailWithError(line.name, operands[1], "cannot " + std::string(verb), error) : 0;
    }
    if (verb == "list") {
        // list opens the file with the same flag as get.
        const std::unique_ptr<iff::iResFile> opened = OpenObject(line.name, path, true);
        if (!opened)
            return 1;
        List(*opened);
        const std::int32_t error = opened->Close();
        return error ? FailWithError(line.name, operands[1], "cannot close it", error) : 0;
    }
    return EditResource(line, verb, operands, options);
}

}  // namespace cli
