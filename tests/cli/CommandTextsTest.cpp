// What pictoria-cli says: its refusals, its help, catalog texts crossing between the
// terminal's UTF-8 and the game's Latin-1, and nothing from Qt about the desktop session.

#include "CliRun.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each test gets its own temporary folder and runs the program from it, so relative paths in the
// arguments resolve there and files one test makes are not seen by another.
class CommandTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means the temporary folder could not be made, and the test stops before
        // anything runs.
        ASSERT_FALSE(m_temp.Path().empty());
        m_folder = m_temp.Path();
    }

    // Runs pictoria-cli in the test's folder with both output streams merged into one string;
    // `environment` goes before the program on the shell line, as in "env -u NAME".
    CliRun Run(const std::string& arguments, const std::string& environment = "")
    {
        return RunCliIn(m_folder, arguments, environment);
    }

    TempFolder m_temp{"pictoria-cli-texts"};
    std::filesystem::path m_folder;
};

// Declared here so the export test can use it; it is defined after that test.
std::vector<std::string> Lines(const std::string& text);

// Every refusal names what was wrong and ends with status 2; what is accepted goes on to
// the pictures, where a missing one is reported as missing (status 1).
TEST_F(CommandTexts, ExportRefusesWhatTheWizardWouldNotTake)
{
    // An option set, the exit status it must end with, and a piece of text the merged output must
    // contain.
    struct Case {
        const char* options;
        int status;
        const char* said;
    };
    // Rows with status 2 are refused while the options are read. Rows with status 1 get past the
    // options and fail only because missing.jpg is absent, which shows the option was accepted.
    // For example, "--price 15000" is the top of the range, "--texture metal" shows that texture
    // names match without regard to case, and the 40-digit title is one character over the 39
    // allowed.
    const Case cases[] = {
        {"--price 15001", 2, "pictoria-cli export: Painting price must be less than \u00a715,000. Please lower the price.\n"},
        {"--price 99999999", 2, "Painting price must be less than \u00a715,000. Please lower the price."},
        {"--price -5", 2, "Painting price must be greater than or equal to \u00a70. Please raise the price."},
        {"--price 5x", 2, "--price takes a whole number, not 5x"},
        {"--price 15000", 1, "missing.jpg: error: the file does not exist"},
        {"--price 0", 1, "missing.jpg: error: the file does not exist"},
        {"--texture Gold", 2,
         "pictoria-cli export: no texture Gold; the textures are: Metal, Plastic, WoodDk, WoodLt, WoodMd\n"},
        {"--texture metal", 1, "missing.jpg: error: the file does not exist"},
        {"--style Nope", 2, "no style Nope; the styles are: Landscape, Panorama, Portrait, Square"},
        {"--colour 9", 2, "--colour takes a whole number from 0 to 8, not 9"},
        {"--title 'Caf\xC3\xA9 au lait'", 1, "missing.jpg: error: the file does not exist"},
        {"--title '5 \xE2\x82\xAC'", 2,
         "--title holds \xE2\x82\xAC (U+20AC), which the game's Latin-1 text cannot hold"},
        {"--title 1234567890123456789012345678901234567890", 2, "--title takes at most 39 characters, not 40"},
        {"--jobs 0", 2, "--jobs takes a whole number from 1 to 256, not 0"},
        {"--frame Gold", 2, "unknown option --frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The options come before "--out paintings missing.jpg", so the only picture named never
        // exists.
        const CliRun run = Run(std::string("export ") + c.options + " --out paintings missing.jpg");
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        // Every refusal is followed by the export usage line.
        if (c.status == 2) {
            EXPECT_NE(run.output.find("usage: pictoria-cli export [OPTIONS] (--out DIR | --game [N]) PICTURE...\n"),
                      std::string::npos)
                << run.output;
        }
        // A missing picture is reported as missing, never as a file of the wrong format.
        EXPECT_EQ(run.output.find("not a BMP"), std::string::npos) << run.output;
    }
    // Without --out or --game the export has nowhere to write, and it says so.
    EXPECT_NE(Run("export missing.jpg").output.find("--out DIR or --game is required"), std::string::npos);
    // One refusal, one wording: the price the catalog dialog refuses is refused so by every
    // command that takes one.
    for (const char* price : {"-5", "15001", "5x"}) {
        SCOPED_TRACE(price);
        // Each output's first line loses its program-and-command prefix before the comparison.
        // "pictoria-cli export: Painting price..." and "pictoria-cli catalog-set: Painting
        // price..." both become ": Painting price...", so only the wording after the command name
        // is compared.
        const std::string exported = Run(std::string("export --out paintings missing.jpg --price ") + price).output;
        const std::string set = Run(std::string("catalog-set missing.iff --price ") + price).output;
        EXPECT_EQ(Lines(exported).front().substr(std::string("pictoria-cli export").size()),
                  Lines(set).front().substr(std::string("pictoria-cli catalog-set").size()));
    }
    // Options with no picture are refused as a usage error.
    EXPECT_EQ(Run("export --out paintings").status, 2) << "no picture";
}

// Splits at each newline. A last piece with no newline after it is dropped, and empty text gives
// no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    // `at` is where a line starts and `end` is its newline; the loop stops when no newline follows
    // `at`.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    return lines;
}

// The column where the text after a "  NAME  " line's first gap of two spaces starts.
std::size_t SecondColumn(const std::string& line)
{
    // The search starts at 2 to skip the two-space indent. For "  export    Makes", the gap is
    // found at 8 and 12 is returned, the first non-space after it. With no gap it returns 0, which
    // callers take to mean there is no second column.
    const std::size_t gap = line.find("  ", 2);
    return gap == std::string::npos ? 0 : line.find_first_not_of(' ', gap);
}

TEST_F(CommandTexts, HelpExplainsEveryOptionInAlignedColumns)
{
    // In the general help, every line after "commands:" is taken as one command's entry.
    const CliRun overview = Run("--help");
    ASSERT_EQ(overview.status, 0);
    std::vector<std::string> commands;
    std::size_t column = 0;
    bool listing = false;
    for (const std::string& line : Lines(overview.output)) {
        if (listing) {
            // The command's name runs from column 2 up to the next space.
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
            // The first entry sets the column, and every later entry's description must start at
            // that same column.
            column = column ? column : SecondColumn(line);
            EXPECT_EQ(SecondColumn(line), column) << line;
        }
        // The flag is set only after the check, so the "commands:" line itself is not taken as an
        // entry.
        listing = listing || line == "commands:";
    }
    EXPECT_EQ(commands,
              (std::vector<std::string>{"catalog", "catalog-set", "clone", "export", "games", "iff", "list",
                                        "preview", "render", "sprite", "strings"}));

    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const CliRun help = Run(command + " --help");
        EXPECT_EQ(help.status, 0);
        // "help X" must print exactly what "X --help" prints.
        EXPECT_EQ(Run("help " + command).output, help.output);
        // The second form allows for a command that takes no arguments.
        EXPECT_TRUE(help.output.starts_with("usage:\n  pictoria-cli " + command + " ")
                    || help.output.starts_with("usage:\n  pictoria-cli " + command + "\n"))
            << help.output;
        // The column is reset because each command's help aligns its own options.
        column = 0;
        listing = false;
        for (const std::string& line : Lines(help.output)) {
            // Every help line fits within 79 characters.
            EXPECT_LE(line.size(), 79u) << line;
            // An option line with a description on it sets or matches the column. An option line
            // whose name fills the line (SecondColumn gives 0) is passed over, and its description
            // then comes on the lines below it.
            if (listing && line.starts_with("  --") && SecondColumn(line)) {
                column = column ? column : SecondColumn(line);
                EXPECT_EQ(SecondColumn(line), column) << line;
            } else if (listing && !line.starts_with("  --")) {
                EXPECT_EQ(line.find_first_not_of(' '), column) << "continues under the help: " << line;
            }
            listing = listing || line == "options:";
        }
    }

    // Export's help must name each option with its argument and state the ranges and defaults the
    // refusals above enforce.
    const std::string exportHelp = Run("export --help").output;
    for (const char* said :
         {"--out DIR", "--game [N]", "--style NAME", "--colour N", "--texture NAME", "--title TEXT", "--price N",
          "--description TEXT", "--template FILE", "--jobs N", "values: 0 to 15000", "default: 125",
          "values: Landscape, Panorama, Portrait, Square", "values: Metal, Plastic, WoodDk, WoodLt, WoodMd",
          "default: WoodMd", "0 black", "8 green", "at most 39 characters", "at most 299 characters"}) {
        EXPECT_NE(exportHelp.find(said), std::string::npos) << said << " in\n" << exportHelp;
    }
}

TEST_F(CommandTexts, CatalogTextsAreUtf8OutsideAndLatin1Inside)
{
    // Makes an empty object file for catalog-set to write into.
    ASSERT_EQ(Run("iff create obj.iff").status, 0);
    const std::string name = "Caf\xC3\xA9 \xC2\xA7"
                             "5";  // "Café §5"
    // A second text in UTF-8, as a terminal passes it, holding characters beyond ASCII.
    const std::string description = "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                    "e";
    // The positional arguments are the name, then the description, each shell-quoted.
    CliRun run = Run("catalog-set obj.iff '" + name + "' '" + description + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    // catalog prints both texts back in UTF-8, unchanged.
    run = Run("catalog obj.iff");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "name: " + name + "\ndescription: " + description + "\n");
    // strings shows the same two texts from resource CTSS 2000, one row each.
    run = Run("strings obj.iff CTSS 2000");
    EXPECT_NE(run.output.find("1\t1\t" + name + "\t\n1\t2\t" + description + "\t\n"), std::string::npos) << run.output;
    // In the file, one byte per character, as the game reads it.
    const std::string stored = Run("iff get obj.iff CTSS 2000").output;
    // The length of 8 takes in the terminating zero byte, where a plain literal would stop, so the
    // stored name must also be followed by a zero byte.
    EXPECT_NE(stored.find(std::string("Caf\xE9 \xA7"
                                      "5\0",
                                      8)),
              std::string::npos);
    EXPECT_NE(stored.find("Cr\xE8me br\xFBl\xE9"
                          "e"),
              std::string::npos);

    struct Case {
        std::string arguments;
        const char* said;
    };
    // The refusals cover a character outside Latin-1 in either text, bytes that are not UTF-8, and
    // an ID outside the 16-bit signed range.
    const Case refused[] = {
        {"'5 \xE2\x82\xAC' 'fine'", "NAME holds \xE2\x82\xAC (U+20AC), which the game's Latin-1 text cannot hold"},
        {"'fine' 'a \xF0\x9F\x96\xBC'", "DESCRIPTION holds \xF0\x9F\x96\xBC (U+1F5BC)"},
        {"'Caf\xE9' 'fine'", "NAME is not UTF-8 text"},
        {"'fine' 'fine' 99999", "ID takes a whole number from -32768 to 32767, not 99999"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.arguments);
        run = Run("catalog-set obj.iff " + c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        // After each refusal the catalog still holds the texts set first, so a refused command
        // writes nothing.
        EXPECT_EQ(Run("catalog obj.iff").output, "name: " + name + "\ndescription: " + description + "\n");
    }
    // A file that is not there is named in the message.
    EXPECT_NE(Run("catalog nothing.iff").output.find("pictoria-cli catalog: nothing.iff does not exist"),
              std::string::npos);

    // Resource labels cross the same way.
    ASSERT_EQ(Run("iff put obj.iff STR# 5 '" + name + "'").status, 0);
    // iff list prints the label after a tab, converted back to UTF-8.
    EXPECT_NE(Run("iff list obj.iff").output.find("\t" + name + "\n"), std::string::npos);
    // Renaming to ID 6 with a label outside Latin-1 is a usage error, and the message names the
    // NEW_LABEL argument.
    run = Run("iff rename obj.iff STR# 5 6 '\xE2\x82\xAC'");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("NEW_LABEL holds \xE2\x82\xAC"), std::string::npos) << run.output;
}

TEST_F(CommandTexts, NoWordFromQtAboutTheDesktopSession)
{
    // A picture shipped with the program gives the exports real input.
    std::filesystem::copy_file(std::filesystem::path(PICTORIA_PROGRAM_DIR) / "Landscape/Default.bmp", m_folder / "shore.bmp");
    // The commands cover one job, two jobs, and a preview that reads the painting the first export
    // wrote.
    for (const char* command : {"export --jobs 1 --out paintings shore.bmp", "export --jobs 2 --out more shore.bmp",
                                "preview paintings/shore.iff views.png"}) {
        SCOPED_TRACE(command);
        // Qt then keeps a runtime folder of its own under TMPDIR: the test's folder.
        const CliRun run = Run(command, "env -u XDG_RUNTIME_DIR TMPDIR=" + m_folder.string());
        // With both streams merged, any Qt warning about the runtime folder would show up here.
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("XDG_RUNTIME_DIR"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("QStandardPaths"), std::string::npos) << run.output;
    }
}

}  // namespace
