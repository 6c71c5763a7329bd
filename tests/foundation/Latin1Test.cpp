// Texts crossing between the game's Latin-1 and UTF-8.

#include "foundation/Latin1.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Latin1, CrossesToUtf8AndBack)
{
    // é (0xE9) becomes C3 A9 and § (0xA7) becomes C2 A7. The literal is split so "15" is not read
    // as part of the \xA7 escape.
    EXPECT_EQ(foundation::Utf8FromLatin1("Caf\xE9 \xA7"
                                         "15"),
              "Caf\xC3\xA9 \xC2\xA7"
              "15");
    // Built with an explicit length so the embedded NUL is carried through rather than ending the
    // text.
    EXPECT_EQ(foundation::Utf8FromLatin1(std::string("a\0b", 3)), std::string("a\0b", 3));
    std::string every;
    for (int byte = 1; byte < 256; ++byte)
        every += static_cast<char>(byte);
    // Every byte value from 1 to 255 must round-trip, and the Latin1Text result is dereferenced to
    // get the text.
    EXPECT_EQ(*foundation::Latin1FromUtf8(foundation::Utf8FromLatin1(every)), every);

    struct Case {
        const char* name;
        std::string utf8;
        const char* problem;  // part of the reason; nothing when it converts
        std::size_t at;       // where the refused character starts
    };
    // `at` is a byte offset into the UTF-8 input, so the euro sign after "5 " is at 2 and the bare
    // é in "Caf\xE9" is at 3.
    const Case cases[] = {
        {"plain", "Sea", nullptr, 0},
        {"the highest Latin-1 character", "\xC3\xBF", nullptr, 0},
        {"euro sign", "5 \xE2\x82\xAC", "holds \xE2\x82\xAC (U+20AC)", 2},
        {"outside the first plane", "\xF0\x9F\x96\xBC", "(U+1F5BC)", 0},
        {"a bare Latin-1 byte", "Caf\xE9", "is not UTF-8 text", 3},
        {"overlong form of a slash", "\xC0\xAF", "is not UTF-8 text", 0},
        {"overlong three-byte form", "\xE0\x80\xAF", "is not UTF-8 text", 0},
        {"surrogate", "\xED\xA0\x80", "is not UTF-8 text", 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "is not UTF-8 text", 0},
        {"cut short", "\xC3", "is not UTF-8 text", 0},
        {"continuation without a lead", "\x80", "is not UTF-8 text", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const foundation::Latin1Text text = foundation::Latin1FromUtf8(c.utf8);
        // A Latin1Text tests true only when the whole input converted.
        EXPECT_EQ(bool(text), c.problem == nullptr);
        if (c.problem) {
            EXPECT_NE(text.Reason().problem.find(c.problem), std::string::npos) << text.Reason().problem;
            EXPECT_EQ(text.Reason().at, c.at);
        }
    }
}

}  // namespace
