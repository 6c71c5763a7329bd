// pictoria-cli clone SOURCE DESTINATION: a copy of an object that the game takes for a new
// one, with an identifier drawn as the save draws it.

#include "Arguments.h"
#include "Commands.h"

#include "export/pipeline/ObjectCloner.h"
#include "export/pipeline/SaveName.h"
#include "foundation/NoCase.h"
#include "foundation/Refusable.h"
#include "saved/PaintingEdits.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace cli {

namespace {

// Copies an object file so that the game loads the copy as a new object, and prints the new path
// and identifier. RunClone parses one switch and two operands. TargetFor then turns DESTINATION
// into a path the game will load, or into a reason to refuse. saved::ClonePainting writes the copy
// and calls back for a fresh identifier, which the callback also keeps so it can be printed. A
// note on how the path was derived goes to standard error only once the copy has succeeded.
struct CloneTarget {
    std::string path;
    std::string note;  // how the path came from the name given, if it did not stand as given
};

// DESTINATION as the game will load it: a folder takes SOURCE's name (or the next free one),
// a name without ".iff" gets it. The reason it cannot be, else: an existing file is named,
// not replaced, without `replace`.
foundation::Refusable<CloneTarget> TargetFor(const std::string& source, const std::string& destination, bool replace)
{
    namespace fs = std::filesystem;
    using Result = foundation::Refusable<CloneTarget>;
    // The error_code overloads do not throw: a failing is_directory returns false, so DESTINATION
    // is then handled as a file name.
    std::error_code error;
    if (fs::is_directory(destination, error)) {
        // SOURCE's file name with .iff ensured, so a folder DESTINATION yields DIR/<source
        // name>.iff unless that name is taken.
        const std::string wanted = exporter::WithObjectExtension(fs::path(source).filename().string());
        const std::string name = exporter::FreeFileName(destination, wanted);
        // FreeFileName gives an empty name when no free one is left.
        if (name.empty())
            return Result::Refuse(destination + ": a folder with no free name left for " + wanted);
        CloneTarget target{(fs::path(destination) / name).string(), {}};
        // For example, cloning Lamp.iff into a folder out that already holds Lamp.iff gives the
        // note "out is a folder: the copy is named Lamp 2.iff, as Lamp.iff exists there".
        target.note = destination + " is a folder: the copy is named " + name
            + (name == wanted ? "" : ", as " + wanted + " exists there");
        return target;
    }
    const std::string name = fs::path(destination).filename().string();
    CloneTarget target{destination, {}};
    // Only the file name is completed: "dir/chair" becomes "dir/chair.iff", and a name that
    // WithObjectExtension leaves unchanged stays as given.
    if (const std::string completed = exporter::WithObjectExtension(name); completed != name) {
        target.path += ".iff";
        target.note = "the game loads only names ending in .iff: the copy is named " + completed;
    }
    // The check runs after completion, so it judges the name that will actually be written.
    if (const foundation::Done loadable = exporter::CheckObjectFileName(fs::path(target.path).filename().string());
        !loadable)
        return Result::Refuse(target.path + ": the name " + loadable.Reason() + ".");
    const fs::path folder = fs::path(target.path).parent_path();
    // An empty parent means the current folder, which always exists.
    if (!folder.empty() && !fs::is_directory(folder, error))
        return Result::Refuse(target.path + ": the folder " + folder.string() + " does not exist.");
    const std::string given = fs::path(target.path).filename().string();
    // A listing error ends the loop quietly, so an unreadable folder skips the case check. An
    // exact match is skipped here and left to the existence check below.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end; it.increment(error)) {
        const std::string other = it->path().filename().string();
        if (other != given && foundation::EqualNoCase(other, given))
            return Result::Refuse(target.path + ": the game takes it for " + other
                                  + ", which exists there (it does not tell upper and lower case apart).");
    }
    // is_symlink is checked as well because exists follows links, so a dangling link would
    // otherwise be overwritten.
    if (!replace && (fs::exists(target.path, error) || fs::is_symlink(target.path, error)))
        return Result::Refuse(target.path + " already exists; it was left as it is. Give --replace to replace it.");
    return target;
}

}  // namespace

int RunClone(int argc, char** argv)
{
    bool replace = false;
    const CommandLine line{"clone",
                           {"[--replace] SOURCE DESTINATION"},
                           "Copies the object file SOURCE to DESTINATION as a new object: it gets an identifier of "
                           "its own, drawn as a save draws it, SOURCE's identifier is kept where a save keeps its "
                           "template's, and the object definition is named after the new file. Every other resource "
                           "keeps its bytes; SOURCE is not changed. The new file's path and identifier are printed.\n\n"
                           "DESTINATION may be a folder: the copy takes SOURCE's name there, or the next free one "
                           "(NAME 2.iff). A name without .iff gets it, as the game loads no other; a name the game's "
                           "system refuses is refused. An existing DESTINATION is left as it is unless --replace "
                           "is given.",
                           {Switch("--replace", "replace DESTINATION when it exists", replace)},
                           2,
                           2};
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    const std::string& source = arguments.operands[0];
    const foundation::Refusable<CloneTarget> target = TargetFor(source, arguments.operands[1], replace);
    if (!target)
        return Fail(line.name, target.Reason());
    // Holds the last identifier the callback drew; it is printed only after a successful copy.
    std::uint32_t drawn = 0;
    const foundation::Done cloned = saved::ClonePainting(
        source, target->path,
        [&drawn] {
            drawn = exporter::DrawObjectIdentifier();
            return drawn;
        },
        replace);
    if (!cloned)
        return Fail(line.name, source + ": " + cloned.Reason());
    if (!target->note.empty())
        std::fprintf(stderr, "pictoria-cli clone: %s\n", target->note.c_str());
    // The identifier is printed as eight hex digits, so 0xABCD prints as 0x0000ABCD.
    std::printf("%s: a copy of %s with identifier 0x%08X\n", target->path.c_str(), source.c_str(), drawn);
    return 0;
}

}  // namespace cli
