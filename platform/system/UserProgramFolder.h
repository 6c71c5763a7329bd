#pragma once

#include "foundation/Refusable.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// An installed Pictoria keeps its programs in P/bin, its codec library in P/lib/pictoria/codec
// and its data in P/share/pictoria, none of which the user may write to. The program still wants one
// writable program folder as its working directory (the run log and the temporary picture are
// written there, the data and the codec library are looked up there), so it runs in a per-user
// folder whose entries link to the installed ones. The build's program folder is complete as
// it stands and is used as before.

namespace platform {

struct Installation {
    std::filesystem::path programFolder;               // where the programs are: P/bin
    std::vector<std::filesystem::path> sourceFolders;  // whose entries the user's folder offers
};

// The installation a program in `programFolder` belongs to; nothing when that folder is not
// the bin folder of an installation (the build's program folder, for one).
std::optional<Installation> FindInstallation(const std::filesystem::path& programFolder);

// The folder of the running program.
std::filesystem::path RunningProgramFolder();

// $XDG_DATA_HOME/pictoria, by default ~/.local/share/pictoria.
std::filesystem::path UserProgramFolder();

// --- Deciding what to do (no disk access) ---

// One entry of an installed source folder. The stamp is the newest modification time in it:
// a copy made from it is refreshed when the stamp moves.
struct InstalledEntry {
    std::string name;
    std::string source;  // full path
    std::int64_t stamp = 0;
};

// What stands under a name in the user's folder now.
struct PresentEntry {
    enum Kind { Missing, Link, Other } kind = Missing;
    std::string linkTarget;  // for a link
    bool dangling = false;   // a link whose target is gone
};

// An entry this program placed in the user's folder, as the record there remembers it.
// Anything not in the record belongs to the user and is never changed or removed.
struct PlacedEntry {
    std::string name;
    std::string source;
    std::int64_t stamp = 0;
    bool copied = false;  // a copy where the file system refused a link
    bool operator==(const PlacedEntry&) const = default;
};

struct FolderStep {
    enum Action {
        Link,     // link `name` to `source`, replacing a link of ours that stands there
        Refresh,  // copy `source` over our earlier copy
        Remove,   // remove our link: the installation no longer has the entry
    } action;
    std::string name;
    std::string source;
    bool operator==(const FolderStep&) const = default;
};

struct FolderPlan {
    std::vector<FolderStep> steps;
    std::vector<PlacedEntry> record;  // the record once every step has worked
};

FolderPlan PlanUserFolder(const std::vector<InstalledEntry>& installed, const std::vector<PlacedEntry>& record,
                          const std::map<std::string, PresentEntry>& present);

// The links of ours that point nowhere, once their installation is removed: each recorded link
// that still stands as placed and whose target is gone. Copies and everything the record does
// not name stay.
FolderPlan PlanDanglingLinkRemoval(const std::vector<PlacedEntry>& record,
                                   const std::map<std::string, PresentEntry>& present);

// The record's file format: one line per entry, fields separated by tabs. Lines that do not
// parse are dropped, so a damaged record only forgets entries (which are then left alone).
std::string FormatPlacedRecord(const std::vector<PlacedEntry>& record);
std::vector<PlacedEntry> ParsePlacedRecord(const std::string& text);

// --- Doing it ---

// Brings `folder` up to date with the installation: creates it, links (or, where links are
// refused, copies) every installed entry into it, drops links to entries that are gone, and
// keeps everything of the user's. Refused with what failed.
foundation::Done PrepareUserFolder(const Installation& installation, const std::filesystem::path& folder);

// Removes the dangling links of ours from `folder`, for a Pictoria that is not installed (the
// installed one follows its installation with PrepareUserFolder). A missing folder is left
// missing. Refused with what failed.
foundation::Done RemoveDanglingLinks(const std::filesystem::path& folder);

// The hidden file in the user's folder that records what was placed there.
inline constexpr char kPlacedRecordName[] = ".installed";

}  // namespace platform
