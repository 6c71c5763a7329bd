// pictoria-cli strings, catalog and catalog-set: string sets and catalog strings
// of an object file.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Arguments.h"
#include "Command.h"
#include "foundation/TypeCode.h"
#include "iff/ChainResFile.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"

namespace {
namespace strings_command {

int Fail(const char* command, const char* what, std::int32_t error)
{
    std::fprintf(stderr, "pictoria-cli %s: %s (error %d)\n", command, what, static_cast<int>(error));
    return 1;
}

int Usage(const char* usage)
{
    std::fprintf(stderr, "usage: pictoria-cli %s\n", usage);
    return 2;
}

bool ParseId(const char* text, std::int16_t& id)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!*text || *end != '\0' || value < -32768 || value > 32767)
        return false;
    id = static_cast<std::int16_t>(value);
    return true;
}

// An object file in either layout, with its companion file when the path has no
// extension; any other name as a single 2.x, then 1.0 file. Commands that only look
// open read-only: a writable open of a 1.0 file adds a name list or compacts it.
std::unique_ptr<iff::iResFile> OpenResFile(const char* path, bool readOnly, std::int32_t& error)
{
    auto chain = std::make_unique<iff::StdResFile>();
    chain->SetReadOnlyOpen(readOnly);
    error = chain->Open(path);
    if (error == iff::kNoError)
        return chain;
    if (error != iff::kErrNoKindApplies)
        return nullptr;
    auto file2 = std::make_unique<iff::IFFResFile2>();
    file2->SetReadOnlyOpen(readOnly);
    error = file2->Open(path);
    if (error == iff::kNoError)
        return file2;
    auto file1 = std::make_unique<iff::IFFResFile>();
    file1->SetReadOnlyOpen(readOnly);
    error = file1->Open(path);
    if (error == iff::kNoError)
        return file1;
    return nullptr;
}

constexpr const char* kStringsUsage =
    "strings FILE TYPE ID     every language of a string set: language, index, text, comment";

int RunStrings(int argc, char** argv)
{
    std::uint32_t type = 0;
    std::int16_t id = 0;
    if (argc != 4 || !cli::ParseTypeCode(argv[2], type) || !ParseId(argv[3], id))
        return Usage(kStringsUsage);
    std::int32_t error = 0;
    std::unique_ptr<iff::iResFile> file = OpenResFile(argv[1], true, error);
    if (!file)
        return Fail("strings", "cannot open the file", error);
    iff::StringSet set;
    set.Bind(file.get(), id, type, type == iff::kTypeCaretStrings, iff::kCurrentLanguage);
    error = set.Read(true, false);
    if (error != iff::kNoError) {
        file->Close();
        return Fail("strings", "no such string set", error);
    }
    std::printf("%s\t%d\t%s\n", foundation::TypeCodeText(type).c_str(), id, set.Name().Data());
    // Languages other than the first show only when they hold strings of their own;
    // the rest are copies of the first.
    for (int slot = 0; slot < iff::kLanguageSlots; ++slot) {
        bool own = slot == 0;
        for (int i = 1; !own && i <= set.Count(slot); ++i)
            own = set.IsOwn(i, slot);
        if (!own)
            continue;
        for (int i = 1; i <= set.Count(slot); ++i) {
            const char* text = set.GetString(i, slot);
            const char* comment = set.GetComment(i, slot);
            std::printf("%d\t%d\t%s\t%s\n", slot + 1, i, text ? text : "", comment ? comment : "");
        }
    }
    file->Close();
    return 0;
}

constexpr const char* kCatalogUsage = "catalog FILE [ID]     the catalog name and description (id 2000 by default)";

int RunCatalog(int argc, char** argv)
{
    std::int16_t id = iff::kCatalogStringsId;
    if (argc < 2 || argc > 3 || (argc == 3 && !ParseId(argv[2], id)))
        return Usage(kCatalogUsage);
    std::int32_t error = 0;
    std::unique_ptr<iff::iResFile> file = OpenResFile(argv[1], true, error);
    if (!file)
        return Fail("catalog", "cannot open the file", error);
    iff::CatalogStrings strings;
    error = iff::ReadCatalogStrings(*file, id, true, strings);
    file->Close();
    if (error != iff::kNoError)
        return Fail("catalog", "no catalog strings", error);
    std::printf("name: %s\ndescription: %s\n", strings.name.c_str(), strings.description.c_str());
    return 0;
}

constexpr const char* kCatalogSetUsage =
    "catalog-set FILE NAME DESCRIPTION [ID]     stores the catalog name and description";

int RunCatalogSet(int argc, char** argv)
{
    std::int16_t id = iff::kCatalogStringsId;
    if (argc < 4 || argc > 5 || (argc == 5 && !ParseId(argv[4], id)))
        return Usage(kCatalogSetUsage);
    std::int32_t error = 0;
    std::unique_ptr<iff::iResFile> file = OpenResFile(argv[1], false, error);
    if (!file)
        return Fail("catalog-set", "cannot open the file", error);
    if (!file->IsWritable()) {
        file->Close();
        return Fail("catalog-set", "the file is read-only", iff::kErrReadOnly);
    }
    error = iff::WriteCatalogStrings(*file, id, {argv[2], argv[3]});
    std::int32_t closed = file->Close();
    if (error != iff::kNoError)
        return Fail("catalog-set", "cannot store the catalog strings", error);
    if (closed != iff::kNoError)
        return Fail("catalog-set", "cannot close the file", closed);
    return 0;
}

const cli::CommandRegistrar
    kStrings({"strings", kStringsUsage, RunStrings,
              "Prints the string set TYPE ID of the object file FILE, one line per string of every\n"
              "language that has strings of its own: language slot, index, text and comment, separated\n"
              "by tabs. TYPE is four characters (STR#, CTSS) or a number such as 0x00435354. FILE without\n"
              "an extension opens the object file together with its companion file. No options."});
const cli::CommandRegistrar
    kCatalog({"catalog", kCatalogUsage, RunCatalog,
              "Prints the catalog name and description that the game shows for the object in FILE,\n"
              "read from its catalog strings ID (2000 unless given). No options."});
const cli::CommandRegistrar
    kCatalogSet({"catalog-set", kCatalogSetUsage, RunCatalogSet,
                 "Stores NAME and DESCRIPTION as the catalog strings ID (2000 unless given) of the object\n"
                 "in FILE (CTSS strings 1 and 2; an old CATS resource of that id is removed), and writes the\n"
                 "file back. No options."});

}  // namespace strings_command
}  // namespace
