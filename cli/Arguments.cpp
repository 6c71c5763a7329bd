/*
 * Option factories bind each Option's take closure to a caller's variable, and ParseArguments
 * walks argv and hands option words to TakeOption, which finds the Option and calls take. Each
 * option word is recorded in a list so that missing required options can be found after the loop.
 * The operand count is checked last. HelpText builds the usage lines, the about text and the
 * option table from the same Options, wrapping everything at kLineWidth with AppendWrapped. Refuse
 * and Fail write to standard error and return the exit status, 2 or 1.
 */
#include "Arguments.h"

#include "foundation/Latin1.h"

#include "foundation/NoCase.h"
#include "foundation/TypeCode.h"
#include "painting/CatalogLimits.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace cli {

using foundation::Latin1FromUtf8;
using foundation::Latin1Text;
using foundation::Utf8FromLatin1;

namespace {

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kWidestLabelColumn = 26;  // a longer option label has its help on the next line

// The separator goes only between words, so one word comes back alone and an empty list gives an
// empty string.
std::string Joined(const std::vector<std::string>& words, std::string_view separator)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : std::string(separator)) + word;
    return text;
}

// Appends `text` from column `column` of the line `out` ends in; later lines start after
// `indent` spaces. A line break in the text starts a new line; a line too long for
// kLineWidth columns is broken after a `separator` (a list is broken between its items), a
// line that fits is kept as written.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column, std::size_t indent,
                   std::string_view separator = " ")
{
    const std::string margin(indent, ' ');
    // The separator without its trailing blanks ends a broken line, so a list split at ", " ends
    // the line with "," and no stray space. For " ", find_last_not_of gives npos, npos + 1 wraps
    // to 0, and lineEnd is empty.
    const std::string_view lineEnd = separator.substr(0, separator.find_last_not_of(' ') + 1);
    // Each pass writes one newline-ended line. The <= runs the loop once for empty text, which
    // writes a lone "\n". With "a\nb", the first pass covers "a" and moves next to 2, the second
    // covers "b" and moves next to 4, and then the loop stops.
    for (std::size_t at = 0, next = 0; at <= text.size(); at = next) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        next = end + 1;
        std::string_view line = text.substr(at, end - at);
        // The first line continues from the caller's column; every later line is indented by the
        // margin.
        if (at > 0) {
            out += margin;
            column = indent;
        }
        if (column + line.size() <= kLineWidth) {
            out.append(line);
        } else {
            // The first piece on a line is always written, so a single piece wider than the line
            // overflows rather than being cut.
            for (bool first = true; !line.empty(); first = false) {
                const std::string_view piece = line.substr(0, line.find(separator));
                // The min covers the last piece, after which no separator follows.
                line.remove_prefix(std::min(line.size(), piece.size() + separator.size()));
                // At column 72 with separator " " and a 7-character piece, 72 + 1 + 7 = 80 > 79,
                // so the line breaks before the piece.
                if (!first && column + separator.size() + piece.size() > kLineWidth) {
                    out += std::string(lineEnd) + "\n" + margin;
                    column = indent;
                } else if (!first) {
                    out.append(separator);
                    column += separator.size();
                }
                out.append(piece);
                column += piece.size();
            }
        }
        out += '\n';
    }
}

// Empty stays empty, so an empty target shows no default line instead of "".
std::string Quoted(const std::string& text) { return text.empty() ? text : "\"" + text + "\""; }

// For example "--price N", or "--level [N]" when the value may be left out.
std::string Label(const Option& option)
{
    if (option.valueName.empty())
        return option.name;
    return option.name + (option.valueOptional ? " [" + option.valueName + "]" : " " + option.valueName);
}

// The column is the widest label of at most kWidestLabelColumn characters, --help included, plus
// 4. With "--price N" as the widest, it is 9 + 4 = 13.
void AppendOptions(std::string& out, const std::vector<Option>& options)
{
    const Option help{"--help", "", "shows this help", "", "", nullptr};
    std::size_t column = Label(help).size();
    for (const Option& option : options)
        if (Label(option).size() <= kWidestLabelColumn)
            column = std::max(column, Label(option).size());
    column += 4;  // two spaces before the label, two after
    auto append = [&](const Option& option) {
        std::string label = "  " + Label(option);
        out += label;
        // The label already carries its two leading spaces; one too long for the column puts its
        // help on the next line, at the column.
        if (label.size() + 2 > column)
            out += "\n" + std::string(column, ' ');
        else
            out += std::string(column - label.size(), ' ');
        AppendWrapped(out, option.help + (option.required ? " (required)" : ""), column, column);
        if (!option.values.empty()) {
            // AppendWrapped indents only the lines after its first, so the first line here gets
            // its indent written by hand.
            out += std::string(column, ' ');
            AppendWrapped(out, "values: " + option.values, column, column, ", ");
        }
        if (!option.defaultText.empty()) {
            out += std::string(column, ' ');
            AppendWrapped(out, "default: " + option.defaultText, column, column);
        }
    };
    for (const Option& option : options)
        append(option);
    // --help is listed last but is not in command.options, so FindOption never finds it;
    // ParseArguments handles it before calling TakeOption.
    append(help);
}

// Exact, case-sensitive match; the first option with the name wins.
const Option* FindOption(const CommandLine& command, std::string_view name)
{
    for (const Option& option : command.options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// One option word taken (and the value it takes from the next word), or the problem with it.
foundation::Done TakeOption(const CommandLine& command, int argc, char** argv, int& i,
                            std::vector<const Option*>& given)
{
    // The word is split at its first '=': "--price=5" gives the name "--price" and the value "5".
    const std::string_view word = argv[i];
    const std::size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const Option* option = FindOption(command, name);
    if (!option)
        return foundation::Done::Refuse("unknown option " + std::string(name));
    given.push_back(option);
    if (option->valueName.empty()) {
        // A switch refuses any '=', even an empty value after it.
        if (equals != std::string_view::npos)
            return foundation::Done::Refuse(std::string(name) + " takes no value");
        return option->take("");
    }
    // "--name=" passes an empty value, which an OptionalInteger reads as standing alone.
    if (equals != std::string_view::npos)
        return option->take(word.substr(equals + 1));
    if (option->valueOptional) {
        // The next word is used only when it doesn't start with "--" and take accepts it. So
        // "--level 3" uses 3, while "--level x" leaves x as an operand and passes "" to take.
        if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--") && option->take(argv[i + 1])) {
            ++i;
            return {};
        }
        return option->take("");
    }
    // A required value takes the next word whatever it is, so "--name --x" stores "--x".
    if (i + 1 >= argc)
        return foundation::Done::Refuse(std::string(name) + " needs a value " + option->valueName);
    // The pre-increment makes ParseArguments' loop skip the value word.
    return option->take(argv[++i]);
}

// One line per form after `lead` (the first) or `next`; a long form goes on under its
// arguments.
std::string UsageLines(const CommandLine& command, std::string_view lead, std::string_view next)
{
    // Later lines of a form are indented past the margin, the program name and one space, so they
    // line up under the form's first argument.
    const std::string program = "pictoria-cli " + command.name;
    std::string text;
    for (const std::string& form : command.usage) {
        const std::string_view margin = text.empty() ? lead : next;
        text += std::string(margin) + program + (form.empty() ? "" : " ");
        AppendWrapped(text, form, margin.size() + program.size() + 1, margin.size() + program.size() + 1);
    }
    return text;
}

}  // namespace

// from_chars takes a leading '-' but no '+' or blanks. stop != end refuses trailing text such as
// "12x", and an empty text is refused outright.
std::optional<long long> ParseInteger(std::string_view text, long long low, long long high)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string NotAWholeNumber(std::string_view what, long long low, long long high, std::string_view text)
{
    return std::string(what) + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high)
        + ", not " + std::string(text);
}

// With the "0x" prefix, even a four-character word like "0x12" is read as hex. "0x" alone falls
// through to the length check and is refused, and hex beyond 32 bits makes from_chars fail.
std::optional<std::uint32_t> ParseTypeCode(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t type = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data() + 2, end, type, 16);
        if (error != std::errc() || stop != end)
            return std::nullopt;
        return type;
    }
    if (text.size() != 4)
        return std::nullopt;
    return foundation::TypeCodeFromText(text);
}

// These setters are callable only on a temporary, for chains such as
// Integer(...).Default("...").Required().
Option&& Option::Values(std::string text) &&
{
    values = std::move(text);
    return std::move(*this);
}

Option&& Option::Default(std::string text) &&
{
    defaultText = std::move(text);
    return std::move(*this);
}

Option&& Option::Required() &&
{
    required = true;
    return std::move(*this);
}

// The value is ignored, and a switch shows no values or default.
Option Switch(std::string name, std::string help, bool& target)
{
    return {std::move(name), "", std::move(help), "", "", [&target](std::string_view) -> foundation::Done {
                target = true;
                return {};
            }};
}

Option Text(std::string name, std::string valueName, std::string help, std::string& target)
{
    return {std::move(name),
            std::move(valueName),
            std::move(help),
            "",
            Quoted(target),
            [&target](std::string_view value) -> foundation::Done {
                target = value;
                return {};
            }};
}

// A target outside the range shows no default. The closure keeps its own copy of name for the
// refusal text.
Option Integer(std::string name, std::string valueName, std::string help, int& target, int low, int high)
{
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    const std::string shownDefault = target >= low && target <= high ? std::to_string(target) : "";
    return {name,
            std::move(valueName),
            std::move(help),
            range,
            shownDefault,
            [&target, name, low, high](std::string_view value) -> foundation::Done {
                const std::optional<long long> number = ParseInteger(value, low, high);
                if (!number)
                    return foundation::Done::Refuse(NotAWholeNumber(name, low, high, value));
                target = static_cast<int>(*number);
                return {};
            }};
}

// Anything but digits with an optional leading minus gets the whole-number refusal. A negative
// number gets kNegative, and anything over kHighestPrice or beyond a million gets kTooExpensive.
// So "-5" is negative, "20000000" is too expensive, and "-0" stores 0.
Option Price(std::string name, std::string help, int& target)
{
    const std::string shownDefault =
        target >= 0 && target <= painting::kHighestPrice ? std::to_string(target) : std::string();
    return {name,
            "N",
            std::move(help),
            "0 to " + std::to_string(painting::kHighestPrice),
            shownDefault,
            [&target, name](std::string_view value) -> foundation::Done {
                const std::string_view digits = value.starts_with('-') ? value.substr(1) : value;
                if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
                    return foundation::Done::Refuse(name + " takes a whole number, not " + std::string(value));
                const std::optional<long long> number = ParseInteger(value, -1'000'000, 1'000'000);
                if (value.starts_with('-') && (!number || *number < 0))
                    return foundation::Done::Refuse(painting::kNegative);
                if (!number || *number > painting::kHighestPrice)
                    return foundation::Done::Refuse(painting::kTooExpensive);
                target = static_cast<int>(*number);
                return {};
            }};
}

// Integer's take is wrapped: an empty value stores alone, which needn't be in the range, and
// anything else is checked as before.
Option OptionalInteger(std::string name, std::string valueName, std::string help, int& target, int low, int high,
                       int alone)
{
    Option option = Integer(std::move(name), std::move(valueName), std::move(help), target, low, high);
    option.valueOptional = true;
    option.take = [number = std::move(option.take), &target, alone](std::string_view value) {
        if (!value.empty())
            return number(value);
        target = alone;
        return foundation::Done();
    };
    return option;
}

// The limit counts Latin-1 characters, not UTF-8 bytes, so "é" counts once. The default is shown
// converted back to UTF-8.
Option GameText(std::string name, std::string valueName, std::string help, std::string& target, std::size_t most)
{
    return {name,
            std::move(valueName),
            std::move(help),
            "at most " + std::to_string(most) + " characters of Latin-1",
            Quoted(Utf8FromLatin1(target)),
            [&target, name, most](std::string_view value) -> foundation::Done {
                Latin1Text text = Latin1FromUtf8(value);
                if (!text)
                    return foundation::Done::Refuse(name + " " + text.Reason().problem);
                if (text->size() > most)
                    return foundation::Done::Refuse(name + " takes at most " + std::to_string(most)
                                                    + " characters, not " + std::to_string(text->size()));
                target = std::move(*text);
                return {};
            }};
}

// The first choice equal to the value, ignoring case, wins, and its own spelling is stored. The
// default shows the target as it is, unquoted.
Option Choice(std::string name, std::string valueName, std::string help, std::string& target, std::string noun,
              std::vector<std::string> choices)
{
    const std::string listed = Joined(choices, ", ");
    return {std::move(name),
            std::move(valueName),
            std::move(help),
            listed,
            target,
            [&target, noun, choices, listed](std::string_view value) -> foundation::Done {
                for (const std::string& choice : choices)
                    if (foundation::EqualNoCase(choice, value)) {
                        target = choice;
                        return {};
                    }
                if (choices.empty())
                    return foundation::Done::Refuse("no " + noun + " " + std::string(value) + "; there are no " + noun
                                                    + "s");
                return foundation::Done::Refuse("no " + noun + " " + std::string(value) + "; the " + noun
                                                + "s are: " + listed);
            }};
}

// Only "-h" and words starting "--" are options, so "-" and "-5" are operands. The required check
// compares addresses within command.options, so each Option must stay in place while parsing.
// exitStatus stays empty when the command should go on.
Arguments ParseArguments(const CommandLine& command, int argc, char** argv)
{
    Arguments arguments;
    std::vector<const Option*> given;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (optionsEnded || !(word.starts_with("--") || word == "-h")) {
            arguments.operands.emplace_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            // --help stops parsing at once, and the words after it are never looked at.
            std::fputs(HelpText(command).c_str(), stdout);
            arguments.exitStatus = 0;
            return arguments;
        } else if (const foundation::Done taken = TakeOption(command, argc, argv, i, given); !taken) {
            arguments.exitStatus = Refuse(command, taken.Reason());
            return arguments;
        }
    }
    for (const Option& option : command.options)
        if (option.required && std::find(given.begin(), given.end(), &option) == given.end()) {
            arguments.exitStatus = Refuse(command, Label(option) + " is required");
            return arguments;
        }
    // This is checked only after every option has been taken and the required options confirmed.
    const std::size_t count = arguments.operands.size();
    if (count < command.fewestOperands || count > command.mostOperands)
        arguments.exitStatus = Refuse(command, "wrong number of arguments (" + std::to_string(count) + ")");
    return arguments;
}

// A blank line comes before the about text and before the option list, and the about text is
// wrapped from column 0.
std::string HelpText(const CommandLine& command)
{
    std::string text = "usage:\n" + UsageLines(command, "  ", "  ");
    if (!command.about.empty()) {
        text += "\n";
        AppendWrapped(text, command.about, 0, 0);
    }
    text += "\noptions:\n";
    AppendOptions(text, command.options);
    return text;
}

int Refuse(const CommandLine& command, std::string_view problem)
{
    const std::string usage = UsageLines(command, "usage: ", "       ");
    // %.*s prints the string_view by its length, since it need not end in a null.
    std::fprintf(stderr, "pictoria-cli %s: %.*s\n%s'pictoria-cli %s --help' explains every option.\n",
                 command.name.c_str(), static_cast<int>(problem.size()), problem.data(), usage.c_str(),
                 command.name.c_str());
    return 2;
}

// Unlike Refuse, this prints no usage, and the command name is given as text.
int Fail(std::string_view command, std::string_view problem)
{
    std::fprintf(stderr, "pictoria-cli %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
                 static_cast<int>(problem.size()), problem.data());
    return 1;
}

}  // namespace cli
