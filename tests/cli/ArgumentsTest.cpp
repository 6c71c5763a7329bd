// The argument layer, without a process.

#include "Arguments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Only plain decimal digits with an optional leading minus are taken, and both ends of the range
// are included; signs, spaces, hex, fractions, empty text and numbers past long long are refused.
TEST(ParseInteger, TakesWholeNumbersInRangeOnly)
{
    struct Case {
        const char* text;
        long long low, high;
        std::optional<long long> expected;
    };
    const Case cases[] = {
        {"125", 0, 15000, 125},
        {"0", 0, 15000, 0},
        {"15000", 0, 15000, 15000},
        {"15001", 0, 15000, std::nullopt},
        {"70000", 0, 15000, std::nullopt},  // a 16-bit price word would have kept 4464 of it
        {"99999999999999999999", 0, 15000, std::nullopt},
        {"-1", 0, 15000, std::nullopt},
        {"-32768", -32768, 32767, -32768},
        {"+5", 0, 10, std::nullopt},
        {" 5", 0, 10, std::nullopt},
        {"5 ", 0, 10, std::nullopt},
        {"5x", 0, 10, std::nullopt},
        {"0x10", 0, 100, std::nullopt},
        {"1.5", 0, 10, std::nullopt},
        {"", 0, 10, std::nullopt},
        {"-", 0, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cli::ParseInteger(c.text, c.low, c.high), c.expected);
    }
}

TEST(ParseTypeCode, FourCharactersOrAHexNumber)
{
    // Four characters pack with the first in the highest byte: 'S' 0x53, 'T' 0x54, 'R' 0x52, '#'
    // 0x23.
    EXPECT_EQ(cli::ParseTypeCode("STR#"), 0x53545223u);
    EXPECT_EQ(cli::ParseTypeCode("0x00435354"), 0x00435354u);
    // Three or five characters, a bare or bad hex prefix, and a hex value beyond 32 bits are all
    // refused.
    for (const char* bad : {"STR", "STR##", "0x", "0x1G", "0x100000000", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(cli::ParseTypeCode(bad), std::nullopt);
    }
}

// A command of each option kind, parsed from words as main hands them over.
struct Parsed {
    cli::Arguments arguments;
    int number = 7;
    bool flag = false;
    std::string text = "plain";
    std::string choice;
    std::string catalog = "Fine";
    int game = -1;
    std::string out, err;  // what the parser printed
};

// Builds a command whose options are bound to fields of the result, parses the words with "demo"
// put in front as the program's own name, and keeps what the parser printed.
Parsed Parse(std::vector<std::string> words)
{
    Parsed parsed;
    const cli::CommandLine line{
        "demo",
        {"[OPTIONS] FILE..."},
        "Demonstrates.",
        {cli::Integer("--number", "N", "a number", parsed.number, 0, 15000),
         cli::Switch("--flag", "a switch", parsed.flag), cli::Text("--text", "TEXT", "any text", parsed.text),
         cli::Choice("--choice", "NAME", "one of three", parsed.choice, "choice", {"Metal", "WoodMd", "Plastic"}),
         cli::GameText("--catalog", "TEXT", "Latin-1", parsed.catalog, 5),
         cli::OptionalInteger("--game", "N", "a number or none", parsed.game, 1, 99, 0)},
        1};
    // The argv pointers point into words, which lives until Parse returns, so they stay valid
    // during the parse.
    words.insert(words.begin(), "demo");
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // Both streams are captured around the parse so the tests can check where help and refusals
    // go.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    parsed.arguments = cli::ParseArguments(line, static_cast<int>(argv.size()), argv.data());
    parsed.out = testing::internal::GetCapturedStdout();
    parsed.err = testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(ParseArguments, FillsTheOptionsAndKeepsTheOperands)
{
    // A lone word like "-5" stays an operand, everything after "--" is an operand, "--text=x=y"
    // splits at the first "=", and "woodmd" matches regardless of case.
    Parsed p =
        Parse({"a.bmp", "--number", "15000", "-5", "--flag", "--text=x=y", "--choice", "woodmd", "--", "--number"});
    EXPECT_EQ(p.arguments.exitStatus, std::nullopt);
    EXPECT_EQ(p.arguments.operands, (std::vector<std::string>{"a.bmp", "-5", "--number"}));
    EXPECT_EQ(p.number, 15000);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.text, "x=y");
    EXPECT_EQ(p.choice, "WoodMd") << "the choice's own spelling";

    // The UTF-8 bytes C3 A9 for e acute are stored as the single Latin-1 byte E9.
    p = Parse({"--catalog", "Caf\xC3\xA9", "a"});
    EXPECT_EQ(p.catalog, "Caf\xE9") << "stored as Latin-1";

    // An option whose value may be left out takes the next word only when it is a value.
    struct Case {
        std::vector<std::string> words;
        int game;
        std::vector<std::string> operands;
    };
    // A missing or unusable value leaves the option's none value 0; "100" lies outside 1 to 99, so
    // it stays an operand, while "--game=100" gives the value explicitly and is refused.
    const Case optional[] = {
        {{"--game", "a"}, 0, {"a"}}, {{"--game", "3", "a"}, 3, {"a"}},          {{"--game=4", "a"}, 4, {"a"}},
        {{"a", "--game"}, 0, {"a"}}, {{"--game", "100", "a"}, 0, {"100", "a"}}, {{"--game", "--flag", "a"}, 0, {"a"}},
    };
    for (const Case& c : optional) {
        p = Parse(c.words);
        EXPECT_EQ(p.arguments.exitStatus, std::nullopt);
        EXPECT_EQ(p.game, c.game);
        EXPECT_EQ(p.arguments.operands, c.operands);
    }
    EXPECT_EQ(Parse({"--game=100", "a"}).arguments.exitStatus, 2);
}

TEST(ParseArguments, RefusesWhatTheOptionsDoNotTake)
{
    struct Case {
        std::vector<std::string> words;
        const char* refusal;  // the first line on standard error
    };
    // Each refusal's first stderr line, after the "pictoria-cli " prefix the test adds.
    const Case cases[] = {
        {{"--number", "15001", "a"}, "demo: --number takes a whole number from 0 to 15000, not 15001"},
        {{"--number", "-1", "a"}, "demo: --number takes a whole number from 0 to 15000, not -1"},
        {{"--number", "a"}, "demo: --number takes a whole number from 0 to 15000, not a"},
        {{"a", "--number"}, "demo: --number needs a value N"},
        {{"--choice", "Gold", "a"}, "demo: no choice Gold; the choices are: Metal, WoodMd, Plastic"},
        {{"--flag=1", "a"}, "demo: --flag takes no value"},
        {{"--unknown", "a"}, "demo: unknown option --unknown"},
        {{"--catalog", "5\xE2\x82\xAC", "a"},
         "demo: --catalog holds \xE2\x82\xAC (U+20AC), which the game's Latin-1 text cannot hold"},
        {{"--catalog", "\xE9", "a"}, "demo: --catalog is not UTF-8 text"},
        {{"--catalog", "sixsix", "a"}, "demo: --catalog takes at most 5 characters, not 6"},
        {{}, "demo: wrong number of arguments (0)"},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& word : c.words)
            words += word + " ";
        SCOPED_TRACE(words);
        Parsed p = Parse(c.words);
        EXPECT_EQ(p.arguments.exitStatus, 2);
        // The refusal goes first on standard error, with the usage line after it and nothing on
        // standard output.
        EXPECT_EQ(p.err.substr(0, p.err.find('\n')), std::string("pictoria-cli ") + c.refusal);
        EXPECT_NE(p.err.find("\nusage: pictoria-cli demo [OPTIONS] FILE...\n"), std::string::npos) << p.err;
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(p.number, 7) << "a refused value is not stored";
        EXPECT_EQ(p.catalog, "Fine");
    }
    // Help wins with exit status 0 and goes to standard output, even with an unknown option after
    // it.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"--help", "--unknown"}, {"a", "-h"}}) {
        Parsed p = Parse(words);
        EXPECT_EQ(p.arguments.exitStatus, 0);
        EXPECT_TRUE(p.out.starts_with("usage:\n  pictoria-cli demo [OPTIONS] FILE...\n")) << p.out;
        EXPECT_EQ(p.err, "");
    }
}

TEST(HelpText, AlignsTheOptionsAndShowsTheirValuesAndDefaults)
{
    // The help shows each bound variable's current value as its default, quotes text defaults,
    // uses a Default given explicitly instead, and marks Required options.
    int price = 125;
    std::string texture = "WoodMd", title = "A fine User Created Painting", out;
    bool mirror = false;
    const cli::CommandLine line{
        "export",
        {"[OPTIONS] --out DIR PICTURE..."},
        "Saves pictures.",
        {cli::Text("--out", "DIR", "where the paintings go", out).Required(),
         cli::Integer("--price", "N", "the catalog price", price, 0, 15000),
         cli::Choice("--texture", "NAME", "the frame texture", texture, "texture", {"Metal", "Plastic", "WoodMd"}),
         cli::GameText("--title", "TEXT", "the catalog title", title, 39),
         cli::Switch("--mirror", "mirrors the picture", mirror),
         cli::Integer("--a-very-long-option-name", "VALUE", "its help goes on the next line", price, 0, 1)
             .Default("as it is")}};
    const std::string help = cli::HelpText(line);
    // Option names pad to column 18; a name too long for that column gets its own line and its
    // help starts on the next.
    EXPECT_EQ(help,
              "usage:\n"
              "  pictoria-cli export [OPTIONS] --out DIR PICTURE...\n"
              "\n"
              "Saves pictures.\n"
              "\n"
              "options:\n"
              "  --out DIR       where the paintings go (required)\n"
              "  --price N       the catalog price\n"
              "                  values: 0 to 15000\n"
              "                  default: 125\n"
              "  --texture NAME  the frame texture\n"
              "                  values: Metal, Plastic, WoodMd\n"
              "                  default: WoodMd\n"
              "  --title TEXT    the catalog title\n"
              "                  values: at most 39 characters of Latin-1\n"
              "                  default: \"A fine User Created Painting\"\n"
              "  --mirror        mirrors the picture\n"
              "  --a-very-long-option-name VALUE\n"
              "                  its help goes on the next line\n"
              "                  values: 0 to 1\n"
              "                  default: as it is\n"
              "  --help          shows this help\n");
}

// A 92-character description and a list of 12 choices force the help to wrap.
TEST(HelpText, BreaksLongLinesBetweenWordsAndListsBetweenItems)
{
    std::string choice;
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i)
        many.push_back("Choice number " + std::to_string(i));
    const cli::CommandLine line{"demo",
                                {"FILE"},
                                std::string(30, 'a') + " " + std::string(30, 'b') + " " + std::string(30, 'c'),
                                {cli::Choice("--choice", "NAME", "one of many", choice, "choice", many)}};
    const std::string help = cli::HelpText(line);
    std::size_t valuesColumn = 0;
    // Walks the help one line at a time, up to each newline.
    for (std::size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string text = help.substr(at, end - at);
        SCOPED_TRACE(text);
        // No line may be longer than 79 characters.
        EXPECT_LE(text.size(), 79u);
        if (text.find("values:") != std::string::npos) {
            valuesColumn = text.find("values:");
        } else if (text.find("Choice number") != std::string::npos) {
            // Wrapped choice lines start at the column where "values:" starts.
            EXPECT_EQ(text.find_first_not_of(' '), valuesColumn) << "continued under the values";
        }
        if (text.find("Choice number") != std::string::npos) {
            EXPECT_TRUE(text.ends_with(",") || text.ends_with("11")) << "broken between items";
        }
    }
    EXPECT_NE(valuesColumn, 0u);
    // The description breaks at the space after the b's, the one place where the a's and b's still
    // fit together.
    EXPECT_NE(help.find("\n" + std::string(30, 'a') + " " + std::string(30, 'b') + "\n" + std::string(30, 'c')),
              std::string::npos);
}

}  // namespace
