// pictoria-cli list [DIR | --game [N]] [--json]: the object files of a folder as the player
// sees them in the game's catalog, one line each, or as JSON for scripts.

#include "Arguments.h"
#include "Commands.h"
#include "GameFolders.h"

#include "saved/PaintingList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace cli {

namespace {

// Filled by the option parser through the references ListLine binds; game stays -1 unless --game
// is given, which is how RunList tells DIR from --game.
struct ListOptions {
    int game = -1;  // -1: DIR; 0: the installation paintings go to; N: the Nth of `games`
    bool json = false;
};

// Binds --game and --json to the fields of `o`, so `o` must outlive the parse; --game alone stores
// 0, --game N stores N from 1 up, and zero or one operand (DIR) is taken.
CommandLine ListLine(ListOptions& o)
{
    return {"list",
            {"[--json] (DIR | --game [N])"},
            "Lists the object files (*.iff) of the folder DIR, or of the game's objects folder, by name: file name, "
            "catalog price, id of the sprite shown (the ID `sprite export` and `sprite import` take), number of its "
            "frames and catalog title, as the game's catalog shows them. A file that is not a readable object is "
            "listed with the reason; a damaged painting (its picture missing or broken) has the reason after its "
            "title. No file is changed.",
            {OptionalInteger("--game", "N",
                             "the game's objects folder instead of DIR: the installation paintings go to, or "
                             "installation N",
                             o.game, 1, INT_MAX, 0)
                 .Values("the numbers `pictoria-cli games` lists"),
             Switch("--json",
                    "prints one JSON object instead: \"folder\" and \"paintings\", each with \"file\", \"path\", "
                    "\"modified\" (seconds since 1970) and either \"problem\" or \"title\", \"description\", "
                    "\"price\", \"sprite\" (when there is one), \"frames\" and, for a damaged painting, "
                    "\"damaged\": true and the reason in \"thumbnailProblem\"",
                    o.json)},
            0,
            1};
}

// As a terminal may show it: control characters (which could move the cursor or recolour the
// terminal) become U+FFFD, and so does what is not UTF-8.
QString Shown(const QString& text)
{
    // Works code unit by code unit, so a tab, a newline or an escape each becomes one U+FFFD and
    // the text keeps its length.
    QString shown = text;
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    return shown;
}

// Titles and descriptions come from the game as Latin-1, while file names and paths are bytes in
// the system's local encoding, so each gets its own decoding.
QString FromLatin1(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }
QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); }

// Each file is described, printed and let go before the next: memory stays the same however
// many files the folder holds.
void PrintTable(const std::vector<std::string>& paths)
{
    // Starts at 4, the width of the FILE heading, and grows to the longest name as it will be
    // printed after Shown, so the columns line up; the PRICE, SPRITE and FRAMES headings fill
    // their widths of 5, 6 and 6 exactly.
    qsizetype width = 4;
    for (const std::string& path : paths)
        width = std::max(width, Shown(FromLocal(std::filesystem::path(path).filename().string())).size());
    const auto print = [&](const QString& file, const QString& price, const QString& sprite, const QString& frames,
                           const QString& rest) {
        // Columns are two spaces apart; a price wider than 5 or an id wider than 6 digits is not
        // cut, it pushes the rest of its line right.
        std::printf("%s  %s  %s  %s  %s\n", file.leftJustified(width).toUtf8().constData(),
                    price.rightJustified(5).toUtf8().constData(), sprite.rightJustified(6).toUtf8().constData(),
                    frames.rightJustified(6).toUtf8().constData(), rest.toUtf8().constData());
    };
    print("FILE", "PRICE", "SPRITE", "FRAMES", "TITLE");
    for (const std::string& path : paths) {
        const saved::PaintingEntry entry = saved::DescribePainting(path);
        const QString file = Shown(FromLocal(entry.fileName));
        // An unreadable file still gets its row, with dashes for the numbers, so every path
        // appears once.
        if (!entry.Readable()) {
            print(file, "-", "-", "-", "(unreadable: " + Shown(QString::fromStdString(entry.problem)) + ")");
            continue;
        }
        QString title = Shown(FromLatin1(entry.title));
        // An empty title gets no leading space, so a damaged painting without a title shows just
        // "(damaged: ...)".
        if (!entry.Whole())
            title += (title.isEmpty() ? "(damaged: " : " (damaged: ") + QString::fromStdString(entry.damage) + ")";
        print(file, QString::number(entry.price), entry.spriteId ? QString::number(*entry.spriteId) : "-",
              QString::number(entry.frameCount), title);
    }
}

QJsonObject JsonEntry(const saved::PaintingEntry& entry)
{
    // No Shown here: the JSON writer escapes control characters itself, so scripts get the exact
    // text.
    QJsonObject object{{"file", FromLocal(entry.fileName)},
                       {"path", FromLocal(entry.path)},
                       {"modified", qint64(entry.modified)}};
    // Unreadable entries carry only file, path, modified and problem; scripts tell the two kinds
    // apart by whether "problem" is present.
    if (!entry.Readable()) {
        object.insert("problem", QString::fromStdString(entry.problem));
        return object;
    }
    object.insert("title", FromLatin1(entry.title));
    object.insert("description", FromLatin1(entry.description));
    object.insert("price", entry.price);
    if (entry.spriteId)
        object.insert("sprite", *entry.spriteId);
    object.insert("frames", qint64(entry.frameCount));
    if (!entry.Whole()) {
        object.insert("damaged", true);
        object.insert("thumbnailProblem", QString::fromStdString(entry.damage));
    }
    return object;
}

void PrintJson(const std::string& folder, const std::vector<std::string>& paths)
{
    // Unlike the table, every entry is held until the end, since the document is written in one
    // piece.
    QJsonArray list;
    for (const std::string& path : paths)
        list.append(JsonEntry(saved::DescribePainting(path)));
    const QJsonObject root{{"folder", FromLocal(folder)}, {"paintings", list}};
    std::fputs(QJsonDocument(root).toJson(QJsonDocument::Indented).constData(), stdout);
}

}  // namespace

int RunList(int argc, char** argv)
{
    ListOptions options;
    const CommandLine line = ListLine(options);
    const Arguments arguments = ParseArguments(line, argc, argv);
    if (arguments.exitStatus)
        return *arguments.exitStatus;
    // True exactly when neither or both are given. No DIR and no --game compares true with true;
    // DIR with --game 2 compares false with false. Either way the command is refused.
    if (arguments.operands.empty() == (options.game < 0))
        return Refuse(line, arguments.operands.empty() ? "DIR or --game is required" : "DIR and --game cannot be combined");
    std::string folder = options.game < 0 ? arguments.operands.front() : std::string();
    if (options.game >= 0) {
        const foundation::Refusable<std::string> objects = GameObjectsFolder(options.game, true);
        if (!objects)
            return Fail(line.name, objects.Reason());
        folder = *objects;
    }
    // A folder that cannot be read is a failure, not an empty list.
    std::error_code error;
    // Opened only for its error code and then dropped; the listing itself comes from
    // PaintingFiles.
    std::filesystem::directory_iterator probe(folder, error);
    if (error)
        return Fail(line.name, "cannot read the folder " + folder + ": " + error.message());

    const std::vector<std::string> paths = saved::PaintingFiles(folder);
    if (options.json)
        PrintJson(folder, paths);
    else
        PrintTable(paths);
    // Exit status is 0 even when some files are unreadable or damaged; those are reported in the
    // listing, not as a failure.
    return 0;
}

}  // namespace cli
