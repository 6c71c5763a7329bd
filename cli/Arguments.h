#pragma once

#include "foundation/Refusable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one argument layer of pictoria-cli. Each command declares its options in a table bound
// to its own variables; the parser fills them and the help is made from the same table, so
// an option, its values and its default are written down once.

namespace cli {

// A whole decimal number from `low` to `high`, with an optional leading minus; nothing for
// anything else (blanks, a plus sign, a fraction, text after the digits, out of range).
std::optional<long long> ParseInteger(std::string_view text, long long low, long long high);

// The refusal of a value that ParseInteger did not take: "ID takes a whole number from
// -32768 to 32767, not 40000".
std::string NotAWholeNumber(std::string_view what, long long low, long long high, std::string_view text);

// Resource ids are signed 16-bit numbers.
inline constexpr long long kLowestId = -32768;
inline constexpr long long kHighestId = 32767;

// Four characters ("STR#"), or a number ("0x00435354" for the caret text type).
std::optional<std::uint32_t> ParseTypeCode(std::string_view text);

struct Option {
    std::string name;         // "--price"
    std::string valueName;    // "N"; empty for a switch, which takes no value
    std::string help;         // what it does
    std::string values;       // what it accepts ("0 to 15000", "Metal, Plastic"); empty: anything
    std::string defaultText;  // what applies without it; empty: nothing to say
    // Stores the value in the command's variable, or says why it is refused.
    std::function<foundation::Done(std::string_view value)> take;
    bool required = false;       // the command cannot do without it
    bool valueOptional = false;  // it may stand alone: then it takes "" as its value

    Option&& Values(std::string text) &&;
    Option&& Default(std::string text) &&;
    Option&& Required() &&;
};

// The common kinds, each bound to the command's variable. The variable's value when the
// option is made is the default its help shows (when it is one the option accepts).
Option Switch(std::string name, std::string help, bool& target);
Option Text(std::string name, std::string valueName, std::string help, std::string& target);
Option Integer(std::string name, std::string valueName, std::string help, int& target, int low, int high);
// Text the game keeps in Latin-1 (catalog texts): taken as UTF-8, stored as Latin-1, at most
// `most` characters; what Latin-1 cannot hold is refused.
Option GameText(std::string name, std::string valueName, std::string help, std::string& target, std::size_t most);
// A catalog price: out of range it gets the catalog dialog's own words, so every command that
// takes a price refuses it alike.
Option Price(std::string name, std::string help, int& target);
// A whole number from `low` to `high`, or none: the option alone stores `alone`. The word
// after it is its value only when it is such a number.
Option OptionalInteger(std::string name, std::string valueName, std::string help, int& target, int low, int high,
                       int alone);
// One of `choices`, without regard to case; the target gets the choice's own spelling.
// `noun` names one value in the refusal ("no texture Gold; the textures are: ...").
Option Choice(std::string name, std::string valueName, std::string help, std::string& target, std::string noun,
              std::vector<std::string> choices);

struct CommandLine {
    std::string name;                // "export"
    std::vector<std::string> usage;  // one line per form, after "pictoria-cli NAME "
    std::string about;               // what the command does; paragraphs split by blank lines
    std::vector<Option> options;
    std::size_t fewestOperands = 0;  // the words besides the options it takes
    std::size_t mostOperands = SIZE_MAX;
};

// The operands left once the options are taken (in their order), or the status the command
// ends with at once: 0 after --help (printed to standard output), 2 after a refusal (printed
// to standard error with the usage). Options may stand anywhere; "--" ends them. A word with
// one dash is an operand (ids may be negative), except -h. A missing required option and too
// few or too many operands are refused too.
struct Arguments {
    std::vector<std::string> operands;
    std::optional<int> exitStatus;
};
Arguments ParseArguments(const CommandLine& command, int argc, char** argv);

// What `pictoria-cli NAME --help` prints.
std::string HelpText(const CommandLine& command);

// "pictoria-cli NAME: PROBLEM" and the usage on standard error; returns 2, the status of a
// wrong command line.
int Refuse(const CommandLine& command, std::string_view problem);

// "pictoria-cli NAME: PROBLEM" on standard error; returns 1, the status of a failure.
int Fail(std::string_view command, std::string_view problem);

}  // namespace cli
