/*
 * Fills a per-user folder with symbolic links, or copies where links fail, to the entries of an
 * installation's library and data folders, and removes what it placed once those entries are gone.
 * FindInstallation derives the installation from the running program's bin folder.
 * PrepareUserFolder lists the installed entries, reads the tab-separated record of what was placed
 * before, inspects what is there now, and lets PlanUserFolder turn these three inputs into steps
 * and a new record. It then carries out the steps, drops failed names from the record and rewrites
 * the record only when its text changed. RemoveDanglingLinks follows the same path for links whose
 * target has vanished.
 */
#include "platform/system/UserProgramFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <system_error>

// Where an installation keeps its parts, relative to its prefix; set by the install rules.
#if !defined(PICTORIA_INSTALL_BINDIR) || !defined(PICTORIA_INSTALL_LIBRARYDIR) || !defined(PICTORIA_INSTALL_DATADIR)
#error "the install rules define PICTORIA_INSTALL_BINDIR, PICTORIA_INSTALL_LIBRARYDIR and PICTORIA_INSTALL_DATADIR"
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {

// The prefix whose bin folder `programFolder` is, or nothing.
std::optional<fs::path> PrefixOf(const fs::path& programFolder)
{
    // Normalising keeps a trailing separator, which leaves an empty filename. Taking the parent
    // makes "/p/bin/" compare like "/p/bin".
    fs::path folder = programFolder.lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    const fs::path bin(PICTORIA_INSTALL_BINDIR);
    fs::path prefix = folder;
    // Climbs one level per component of the bin path: with "bin" and "/opt/x/bin" the prefix is
    // "/opt/x". The comparison below rejects any folder that does not end in that path.
    for (auto depth = std::distance(bin.begin(), bin.end()); depth > 0; --depth)
        prefix = prefix.parent_path();
    if (prefix / bin != folder)
        return std::nullopt;
    return prefix;
}

std::int64_t NewestChange(const fs::path& path)
{
    std::error_code error;
    // The stamp is the raw file-time count and is only compared and maximised. A folder takes the
    // newest time found anywhere beneath it, so a change deep inside alters the stamp.
    std::int64_t newest = fs::last_write_time(path, error).time_since_epoch().count();
    if (error || !fs::is_directory(path, error))
        return newest;
    for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        // On error last_write_time returns the minimum time, so an unreadable entry never raises
        // the result.
        newest = std::max<std::int64_t>(newest, fs::last_write_time(it->path(), ignored).time_since_epoch().count());
    }
    return newest;
}

std::vector<InstalledEntry> ListInstalled(const Installation& installation)
{
    std::vector<InstalledEntry> entries;
    std::set<std::string> seen;
    // Folders are scanned in order, and the first one holding a name wins; later duplicates are
    // skipped. Sorting makes the order stable, and names starting with a dot are left out.
    for (const fs::path& source : installation.sourceFolders) {
        std::error_code error;
        std::vector<fs::path> children;
        for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error))
            children.push_back(it->path());
        std::sort(children.begin(), children.end());
        for (const fs::path& child : children) {
            std::string name = child.filename().string();
            if (name.empty() || name.front() == '.' || !seen.insert(name).second)
                continue;
            entries.push_back({name, child.string(), NewestChange(child)});
        }
    }
    return entries;
}

PresentEntry Inspect(const fs::path& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is missing still counts as
    // present.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status))
        return {};
    if (fs::is_symlink(status)) {
        std::error_code targetError;
        // Only not_found counts as dangling; a target that cannot be checked for another reason is
        // not treated as gone.
        const bool dangling = fs::status(path, targetError).type() == fs::file_type::not_found;
        return {PresentEntry::Link, fs::read_symlink(path, error).string(), dangling};
    }
    return {PresentEntry::Other, {}};
}

std::string ReadFileText(const fs::path& path)
{
    // A missing or unreadable file yields empty text, which parses as an empty record.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Describe(const std::string& what, const std::error_code& error) { return what + ": " + error.message(); }

void AddFailure(std::string& failures, const std::string& failure)
{
    // Failures are joined one per line.
    failures += (failures.empty() ? "" : "\n") + failure;
}

// Done when nothing failed.
foundation::Done Failures(const std::string& failures)
{
    return failures.empty() ? foundation::Done() : foundation::Done::Refuse(failures);
}

// Replaces the record in `folder` when `newText` differs from what it holds; an empty record
// is no file at all.
void WriteRecord(const fs::path& folder, const std::string& oldText, const std::string& newText, std::string& failures)
{
    // Comparing with the text read at the start leaves the file untouched when nothing changed.
    if (newText == oldText)
        return;
    const fs::path recordPath = folder / kPlacedRecordName;
    std::error_code writeError;
    if (newText.empty()) {
        // Removing a record that does not exist is no error.
        fs::remove(recordPath, writeError);
    } else {
        // Written beside and renamed over, so a start that is cut short never leaves half a record.
        const fs::path temporary = folder / (std::string(kPlacedRecordName) + ".new");
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << newText;
        file.close();
        // close() flushes, and a failure there is caught by this check. The rename then replaces
        // the old record in one step.
        if (!file)
            writeError = std::make_error_code(std::errc::io_error);
        else
            fs::rename(temporary, recordPath, writeError);
        if (writeError) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
        }
    }
    if (writeError)
        AddFailure(failures, Describe(kPlacedRecordName, writeError));
}

}  // namespace

std::optional<Installation> FindInstallation(const fs::path& programFolder)
{
    const std::optional<fs::path> prefix = PrefixOf(programFolder);
    // A program not started from an installed layout has no installation.
    if (!prefix)
        return std::nullopt;
    std::error_code error;
    if (!fs::is_directory(*prefix / PICTORIA_INSTALL_DATADIR, error))
        return std::nullopt;
    // The codec library first: a data entry of the same name must not hide it.
    return Installation{programFolder, {*prefix / PICTORIA_INSTALL_LIBRARYDIR, *prefix / PICTORIA_INSTALL_DATADIR}};
}

fs::path RunningProgramFolder()
{
    std::error_code error;
    // On Linux /proc/self/exe links to the running executable. An empty path is returned when it
    // cannot be read.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

fs::path UserProgramFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as desktops do.
    if (dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "pictoria";
    const char* home = std::getenv("HOME");
    // With HOME unset the result is a relative path, taken from the current folder.
    return fs::path(home ? home : "") / ".local/share/pictoria";
}

FolderPlan PlanUserFolder(const std::vector<InstalledEntry>& installed, const std::vector<PlacedEntry>& record,
                          const std::map<std::string, PresentEntry>& present)
{
    // Indexes the previous record by name; with a duplicate name, the last entry wins.
    std::map<std::string, const PlacedEntry*> ours;
    for (const PlacedEntry& entry : record)
        ours[entry.name] = &entry;
    // Names that are not in present read as the default entry.
    auto presentAt = [&](const std::string& name) {
        auto it = present.find(name);
        return it == present.end() ? PresentEntry{} : it->second;
    };

    FolderPlan plan;
    std::set<std::string> stillInstalled;
    for (const InstalledEntry& entry : installed) {
        stillInstalled.insert(entry.name);
        const PresentEntry now = presentAt(entry.name);
        const auto placed = ours.find(entry.name);
        const bool isOurs = placed != ours.end();
        const PlacedEntry linked{entry.name, entry.source, entry.stamp, false};

        // A link already pointing at the source is kept. A missing name, or a link we placed
        // before that now points elsewhere, is relinked. A copy we made is refreshed when its
        // source or stamp changed: a copy recorded with stamp 100 and now at 120 gets a Refresh
        // step and is recorded at 120.
        if (now.kind == PresentEntry::Link && now.linkTarget == entry.source) {
            plan.record.push_back(linked);
        } else if (now.kind == PresentEntry::Missing || (now.kind == PresentEntry::Link && isOurs)) {
            plan.steps.push_back({FolderStep::Link, entry.name, entry.source});
            plan.record.push_back(linked);
        } else if (now.kind == PresentEntry::Other && isOurs && placed->second->copied) {
            const PlacedEntry& copy = *placed->second;
            if (copy.source != entry.source || copy.stamp != entry.stamp)
                plan.steps.push_back({FolderStep::Refresh, entry.name, entry.source});
            // The copy is recorded with the current source and stamp, whether or not a refresh was
            // needed.
            plan.record.push_back({entry.name, entry.source, entry.stamp, true});
        }
        // Anything else under this name is the user's own and stays as it is.
    }
    // Entries that are no longer installed drop out of the new record. Only those recorded as
    // links, and still links now, are removed.
    for (const PlacedEntry& entry : record) {
        if (stillInstalled.count(entry.name))
            continue;
        // A copy is left where it is: the user may have changed it, and it does no harm.
        if (!entry.copied && presentAt(entry.name).kind == PresentEntry::Link)
            plan.steps.push_back({FolderStep::Remove, entry.name, {}});
    }
    return plan;
}

FolderPlan PlanDanglingLinkRemoval(const std::vector<PlacedEntry>& record,
                                   const std::map<std::string, PresentEntry>& present)
{
    FolderPlan plan;
    // Every entry kept is carried over unchanged, so the record still covers all that was not
    // removed.
    for (const PlacedEntry& entry : record) {
        const auto now = present.find(entry.name);
        // Only the very link that was placed: one the user has pointed elsewhere is theirs now.
        if (!entry.copied && now != present.end() && now->second.kind == PresentEntry::Link
            && now->second.linkTarget == entry.source && now->second.dangling)
            plan.steps.push_back({FolderStep::Remove, entry.name, {}});
        else
            plan.record.push_back(entry);
    }
    return plan;
}

std::string FormatPlacedRecord(const std::vector<PlacedEntry>& record)
{
    std::string text;
    for (const PlacedEntry& entry : record) {
        // A tab or line end inside a field cannot be written back; such an entry is not
        // remembered, so a later start leaves it alone.
        if (entry.name.find_first_of("\t\n") != std::string::npos
            || entry.source.find_first_of("\t\n") != std::string::npos)
            continue;
        text += entry.copied ? "copy\t" : "link\t";
        // One entry per line: kind, name, source and stamp joined by tabs.
        text += entry.name + '\t' + entry.source + '\t' + std::to_string(entry.stamp) + '\n';
    }
    return text;
}

std::vector<PlacedEntry> ParsePlacedRecord(const std::string& text)
{
    std::vector<PlacedEntry> record;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        // A line without exactly four fields, with an unknown kind, or with an empty name or
        // source is skipped.
        if (fields.size() != 4 || (fields[0] != "link" && fields[0] != "copy") || fields[1].empty()
            || fields[2].empty())
            continue;
        char* end = nullptr;
        const long long stamp = std::strtoll(fields[3].c_str(), &end, 10);
        // The number must fill the whole field, so an empty field or one like "12x" is rejected.
        if (fields[3].empty() || *end != '\0')
            continue;
        record.push_back({fields[1], fields[2], stamp, fields[0] == "copy"});
    }
    return record;
}

foundation::Done PrepareUserFolder(const Installation& installation, const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    // The second check catches a path that exists but is not a folder; its message uses
    // not_a_directory when no error code was set.
    if (error || !fs::is_directory(folder, error))
        return foundation::Done::Refuse(
            Describe("cannot create the folder", error ? error : std::make_error_code(std::errc::not_a_directory)));

    const fs::path recordPath = folder / kPlacedRecordName;
    const std::string recordText = ReadFileText(recordPath);
    const std::vector<PlacedEntry> record = ParsePlacedRecord(recordText);
    const std::vector<InstalledEntry> installed = ListInstalled(installation);

    // Both installed and recorded names are inspected, so the planner sees the current state of
    // every name it may touch.
    std::map<std::string, PresentEntry> present;
    for (const InstalledEntry& entry : installed)
        present[entry.name] = Inspect(folder / entry.name);
    for (const PlacedEntry& entry : record)
        present[entry.name] = Inspect(folder / entry.name);

    FolderPlan plan = PlanUserFolder(installed, record, present);
    std::string failures;
    // A failed step takes its name out of the new record, so nothing unconfirmed is recorded as
    // ours.
    auto fail = [&](const FolderStep& step, const std::error_code& why) {
        AddFailure(failures, Describe(step.name, why));
        std::erase_if(plan.record, [&](const PlacedEntry& entry) { return entry.name == step.name; });
        // A link that could not be removed stays ours, for the next start to try again.
        if (step.action == FolderStep::Remove)
            for (const PlacedEntry& entry : record)
                if (entry.name == step.name)
                    plan.record.push_back(entry);
    };
    constexpr auto kCopy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;

    for (const FolderStep& step : plan.steps) {
        const fs::path target = folder / step.name;
        std::error_code stepError;
        switch (step.action) {
        case FolderStep::Link:
            // create_symlink fails on an existing name, so an old link is removed first.
            if (present[step.name].kind == PresentEntry::Link)
                fs::remove(target, stepError);
            if (!stepError)
                fs::create_symlink(step.source, target, stepError);
            if (stepError) {
                // Some file systems refuse links: a copy serves as well.
                stepError.clear();
                // Any failure above, including a failed removal of the old link, falls back to
                // copying. The entry is then marked copied, so later starts refresh it instead of
                // relinking.
                fs::copy(step.source, target, kCopy, stepError);
                if (!stepError)
                    for (PlacedEntry& entry : plan.record)
                        if (entry.name == step.name)
                            entry.copied = true;
            }
            break;
        // The copy is overwritten in place; files the source no longer has stay in it.
        case FolderStep::Refresh: fs::copy(step.source, target, kCopy, stepError); break;
        case FolderStep::Remove: fs::remove(target, stepError); break;
        }
        if (stepError)
            fail(step, stepError);
    }

    // The record is written even when steps failed, so the steps that succeeded are remembered.
    WriteRecord(folder, recordText, FormatPlacedRecord(plan.record), failures);
    return Failures(failures);
}

foundation::Done RemoveDanglingLinks(const fs::path& folder)
{
    std::error_code error;
    // With no folder there is nothing to clean, and that counts as success.
    if (!fs::is_directory(folder, error))
        return {};
    const std::string recordText = ReadFileText(folder / kPlacedRecordName);
    const std::vector<PlacedEntry> record = ParsePlacedRecord(recordText);
    std::map<std::string, PresentEntry> present;
    for (const PlacedEntry& entry : record)
        present[entry.name] = Inspect(folder / entry.name);

    FolderPlan plan = PlanDanglingLinkRemoval(record, present);
    std::string failures;
    for (const FolderStep& step : plan.steps) {
        std::error_code stepError;
        // Removing a link removes the link only, not its target.
        fs::remove(folder / step.name, stepError);
        if (stepError) {
            AddFailure(failures, Describe(step.name, stepError));
            // Still ours: the next start tries again.
            for (const PlacedEntry& entry : record)
                if (entry.name == step.name)
                    plan.record.push_back(entry);
        }
    }
    WriteRecord(folder, recordText, FormatPlacedRecord(plan.record), failures);
    return Failures(failures);
}

}  // namespace platform
