// pictoria-cli strings, catalog and catalog-set: string sets and catalog strings of an
// object file. The game keeps them in Latin-1; they are shown and taken as UTF-8.

#include "Arguments.h"
#include "Commands.h"
#include "foundation/Latin1.h"
#include "ObjectFile.h"

#include "foundation/TypeCode.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"
#include "painting/CatalogLimits.h"
#include "saved/PaintingEdits.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <memory>
#include <string>

namespace cli {

using foundation::Latin1FromUtf8;
using foundation::Utf8FromLatin1;
using foundation::Latin1Text;

namespace {

// Appended to the help of all three commands in this file, so each describes FILE in the same
// words.
constexpr const char* kFileNote =
    "FILE is an object file in either layout (IFF 2.x or 1.0); a FILE without an extension that names no file "
    "is the object kept as FILE.iff with its graphics in FILE.spf.";

// The last two numbers match the usage: FILE TYPE ID is exactly three operands, so the ID default
// in IdAt is never reached for this command.
CommandLine StringsLine()
{
    return {"strings",
            {"FILE TYPE ID"},
            std::string("Prints the string set TYPE ID of the object in FILE, one line per string of every language "
                        "that has strings of its own: language slot, index, text and comment, separated by tabs. TYPE "
                        "is four characters (STR#, CTSS) or a number such as 0x00435354.\n\n")
                + kFileNote,
            {},
            3,
            3};
}

// One or two operands. With only FILE, IdAt(operands, 1) falls back to iff::kCatalogStringsId.
CommandLine CatalogLine()
{
    return {"catalog",
            {"FILE [ID]"},
            std::string("Prints the catalog name and description that the game shows for the object in FILE, read "
                        "from its catalog strings ID (2000 unless given).\n\n")
                + kFileNote,
            {},
            1,
            2};
}

// The options parse into title, description and price. Optional copies each one into `change` only
// when its option is taken, so the optionals in `change` record which options were given. The -1
// price is a starting value that --price overwrites.
struct CatalogSetOptions {
    saved::CatalogChange change;
    std::string title;
    std::string description;
    int price = -1;
};

// The option stores its value in `target` once it is taken.
template <typename Value>
Option Optional(Option option, Value& value, std::optional<Value>& target)
{
    // Wraps the option's own parser. `value` is read only after take returns, so `target` gets the
    // parsed value only on success, and a refused word leaves it empty. The lambda keeps
    // references, so `value` and `target` must outlive the option; here both live in the
    // CatalogSetOptions of RunCatalogSet.
    option.take = [take = std::move(option.take), &value, &target](std::string_view word) {
        foundation::Done taken = take(word);
        if (taken)
            target = value;
        return taken;
    };
    return option;
}

// Converts the stored Latin-1 text to UTF-8 for the terminal, then adds the quotes.
std::string InQuotes(const std::string& latin1) { return "\"" + Utf8FromLatin1(latin1) + "\""; }

// Returns 0 so callers can hand the result straight back as the exit status.
int SaidStored(const std::string& path, std::int16_t id, const iff::CatalogStrings& strings)
{
    std::printf("%s: catalog strings %d: name %s, description %s\n", path.c_str(), id, InQuotes(strings.name).c_str(),
                InQuotes(strings.description).c_str());
    return 0;
}

// What the options changed, as stored: the rest of the catalog stayed as it was.
int SaidChanged(const std::string& path, const saved::CatalogChange& change)
{
    std::string said;
    // Puts ", " before every part but the first. Title and price alone give `title "X", price 5`.
    // The order is always title, price, description, whatever the order on the command line.
    const auto add = [&said](const std::string& part) { said += (said.empty() ? "" : ", ") + part; };
    if (change.title)
        add("title " + InQuotes(change.title->substr(0, painting::kTitleCharacters)));
    if (change.price)
        add("price " + std::to_string(*change.price));
    if (change.description)
        add("description " + InQuotes(change.description->substr(0, painting::kDescriptionCharacters)));
    std::printf("%s: %s\n", path.c_str(), said.c_str());
    return 0;
}

// Two usages share the operand range 1 to 4, and RunCatalogSet tells them apart. The options keep
// references into `o`, so `o` must outlive argument parsing.
CommandLine CatalogSetLine(CatalogSetOptions& o)
{
    return {"catalog-set",
            {"FILE [--title TEXT] [--description TEXT] [--price N]", "FILE NAME DESCRIPTION [ID]"},
            std::string("With options: stores the catalog title, description and price of the object in FILE as the "
                        "catalog dialog takes them; what no option gives stays as it is. The file is changed in one "
                        "step (a copy beside it put in its place), and every other resource keeps its bytes.\n\n"
                        "With NAME and DESCRIPTION: stores them as the catalog strings ID (2000 unless given) of the "
                        "object in FILE (CTSS strings 1 and 2; an old CATS resource of that id is removed), changing "
                        "the file in one step too.\n\n"
                        "The game keeps its texts in Latin-1: characters beyond it are refused.\n\n")
                + kFileNote,
            {Optional(GameText("--title", "TEXT", "the catalog title", o.title, painting::kTitleCharacters), o.title,
                      o.change.title),
             Optional(GameText("--description", "TEXT", "the catalog description; lines break where TEXT does",
                               o.description, painting::kDescriptionCharacters),
                      o.description, o.change.description),
             Optional(Price("--price", "the catalog price", o.price), o.price, o.change.price)},
            1,
            4};
}

// The id word at `at`, the catalog strings' id when there is none; nothing when the word is
// no id.
std::optional<std::int16_t> IdAt(const std::vector<std::string>& operands, std::size_t at)
{
    // A missing word is not an error. For example, `catalog FILE` has one operand, so at = 1
    // yields the catalog strings id.
    if (operands.size() <= at)
        return iff::kCatalogStringsId;
    // A non-number, or a number outside kLowestId..kHighestId, gives nullopt, which callers turn
    // into RefuseId.
    const std::optional<long long> id = ParseInteger(operands[at], kLowestId, kHighestId);
    return id ? std::optional<std::int16_t>(static_cast<std::int16_t>(*id)) : std::nullopt;
}

int RefuseId(const CommandLine& line, const std::string& word)
{
    return Refuse(line, NotAWholeNumber("ID", kLowestId, kHighestId, word));
}

// FILE NAME DESCRIPTION [ID]: the catalog strings ID written on a copy put in the file's place.
int StoreCatalogStrings(const CommandLine& line, const std::vector<std::string>& operands)
{
    // IdAt fails only when a fourth word exists, so operands[3] is in range on the refusal path.
    const std::optional<std::int16_t> id = IdAt(operands, 3);
    if (!id)
        return RefuseId(line, operands[3]);
    // Both texts are converted before the file is touched, so a character beyond Latin-1 refuses
    // the command with nothing written.
    const Latin1Text name = Latin1FromUtf8(operands[1]);
    if (!name)
        return Refuse(line, "NAME " + name.Reason().problem);
    const Latin1Text description = Latin1FromUtf8(operands[2]);
    if (!description)
        return Refuse(line, "DESCRIPTION " + description.Reason().problem);
    const iff::CatalogStrings strings{*name, *description};
    std::error_code error;
    // The error_code overload does not throw. A path that is missing or unreadable yields false
    // and goes to the several-file branch below.
    if (std::filesystem::is_regular_file(operands[0], error)) {
        // ChangeObject runs the lambda on the file it opens. A nonzero ResFile code becomes a
        // refusal carrying its text, which comes back in `stored`.
        const foundation::Done stored = saved::ChangeObject(operands[0], [&](iff::iResFile& file) {
            const std::int32_t written = iff::WriteCatalogStrings(file, *id, strings);
            return written == iff::kNoError ? foundation::Done()
                                            : foundation::Done::Refuse("cannot store the catalog strings: "
                                                                       + std::string(iff::ResErrorText(written)));
        });
        if (!stored)
            return Fail(line.name, operands[0] + ": " + stored.Reason());
        return SaidStored(operands[0], *id, strings);
    }
    // An object kept as several files (FILE.iff and FILE.spf) is written where it stands.
    std::unique_ptr<iff::iResFile> file = OpenObject(line.name, operands[0], false);
    if (!file)
        return 1;
    // Writability is checked before writing, and the file is closed before failing, so no handle
    // stays open.
    if (!file->IsWritable()) {
        file->Close();
        return FailWithError(line.name, operands[0], "cannot store the catalog strings", iff::kErrReadOnly);
    }
    // Close runs whatever the write returned, and a write error is reported ahead of a close
    // error.
    const std::int32_t written = iff::WriteCatalogStrings(*file, *id, strings);
    const std::int32_t closed = file->Close();
    if (written != iff::kNoError)
        return FailWithError(line.name, operands[0], "cannot store the catalog strings", written);
    if (closed != iff::kNoError)
        return FailWithError(line.name, operands[0], "cannot close it", closed);
    return SaidStored(operands[0], *id, strings);
}

}  // namespace

int RunStrings(int argc, char** argv)
{
    const CommandLine line = StringsLine();
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::vector<std::string>& operands = arguments.operands;
    // Accepts four characters or a number. Anything else stops here before the file is opened.
    const std::optional<std::uint32_t> type = ParseTypeCode(operands[1]);
    if (!type)
        return Refuse(line, "TYPE is four characters or a number such as 0x00435354, not " + operands[1]);
    const std::optional<std::int16_t> id = IdAt(operands, 2);
    if (!id)
        return RefuseId(line, operands[2]);
    std::unique_ptr<iff::iResFile> file = OpenObject(line.name, operands[0], true);
    if (!file)
        return 1;
    iff::StringSet set;
    // The fourth argument is true only when TYPE equals iff::kTypeCaretStrings.
    set.Bind(file.get(), *id, *type, *type == iff::kTypeCaretStrings, iff::kCurrentLanguage);
    // On a read failure the file is closed before the failure is reported.
    const std::int32_t error = set.Read(true, false);
    if (error != iff::kNoError) {
        file->Close();
        return FailWithError(line.name, operands[0], "no such string set", error);
    }
    // A header line comes first: type, id and the set's name, separated by tabs.
    std::printf("%s\t%d\t%s\n", foundation::TypeCodeText(*type).c_str(), *id,
                Utf8FromLatin1(set.Name().View()).c_str());
    // Languages other than the first show only when they hold strings of their own;
    // the rest are copies of the first.
    for (int slot = 0; slot < iff::kLanguageSlots; ++slot) {
        // Slot 0 always prints. Another slot prints only if some string in it is its own; for
        // example, a slot with three copied strings is skipped. A slot with zero strings is
        // skipped too.
        bool own = slot == 0;
        for (int i = 1; !own && i <= set.Count(slot); ++i)
            own = set.IsOwn(i, slot);
        if (!own)
            continue;
        for (int i = 1; i <= set.Count(slot); ++i) {
            // A null text or comment prints as an empty field, so each line keeps four
            // tab-separated columns.
            const char* text = set.GetString(i, slot);
            const char* comment = set.GetComment(i, slot);
            // Slot and index both print counted from 1.
            std::printf("%d\t%d\t%s\t%s\n", slot + 1, i, Utf8FromLatin1(text ? text : "").c_str(),
                        Utf8FromLatin1(comment ? comment : "").c_str());
        }
    }
    file->Close();
    return 0;
}

int RunCatalog(int argc, char** argv)
{
    const CommandLine line = CatalogLine();
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::optional<std::int16_t> id = IdAt(arguments.operands, 1);
    if (!id)
        return RefuseId(line, arguments.operands[1]);
    std::unique_ptr<iff::iResFile> file = OpenObject(line.name, arguments.operands[0], true);
    if (!file)
        return 1;
    iff::CatalogStrings strings;
    // The file is closed before the error is checked, so both paths leave it closed.
    const std::int32_t error = iff::ReadCatalogStrings(*file, *id, true, strings);
    file->Close();
    if (error != iff::kNoError)
        return FailWithError(line.name, arguments.operands[0], "no catalog strings", error);
    std::printf("name: %s\ndescription: %s\n", Utf8FromLatin1(strings.name).c_str(),
                Utf8FromLatin1(strings.description).c_str());
    return 0;
}

int RunCatalogSet(int argc, char** argv)
{
    CatalogSetOptions options;
    const CommandLine line = CatalogSetLine(options);
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::vector<std::string>& operands = arguments.operands;
    const saved::CatalogChange& change = options.change;
    // True when any of Optional's targets was filled, which means the option appeared and parsed.
    const bool anyOption = change.title || change.description || change.price;
    // The cases cover every operand count. One operand needs options; two is refused; three or
    // four must come without options. For example, `FILE --price 5` takes the SetCatalog path, and
    // `FILE N D 2001` takes StoreCatalogStrings.
    if (operands.size() == 1 && !anyOption)
        return Refuse(line, "give --title, --description or --price, or NAME and DESCRIPTION");
    if (operands.size() > 1 && anyOption)
        return Refuse(line, "NAME and DESCRIPTION cannot be combined with --title, --description or --price");
    if (operands.size() == 2)
        return Refuse(line, "NAME needs DESCRIPTION after it");
    if (anyOption) {
        // SetCatalog receives only the optionals that were given, so unset fields stay as they
        // are.
        if (const foundation::Done changed = saved::SetCatalog(operands[0], change); !changed)
            return Fail(line.name, operands[0] + ": " + changed.Reason());
        return SaidChanged(operands[0], change);
    }
    return StoreCatalogStrings(line, operands);
}

}  // namespace cli
