#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FixedString.h"
#include "foundation/TypeCode.h"

// String tables in up to 20 languages, stored as STR# or CTSS resources (and read
// from an older caret-delimited text type), and the catalog name and description.

namespace foundation {
class ByteReader;
}

namespace iff {

class iResFile;

inline constexpr std::uint32_t kTypeStringTable = foundation::TypeCode("STR#");
inline constexpr std::uint32_t kTypeCatalogStrings = foundation::TypeCode("CTSS");
inline constexpr std::uint32_t kTypeOldCatalogStrings = foundation::TypeCode("CATS");
// The caret text type: the bytes 0x00 "CST".
inline constexpr std::uint32_t kTypeCaretStrings = 0x00435354;
inline constexpr std::int16_t kCatalogStringsId = 2000;

inline constexpr int kLanguageSlots = 20;
// A language selector with this bit means the current language.
inline constexpr std::uint8_t kCurrentLanguage = 0x80;
// The process-wide current language is language 1, slot 0.
inline constexpr std::uint8_t kCurrentLanguageSlot = 0;

// Converts a STR#/CTSS payload stored without the native flag: the format word,
// and the count word of the counted formats. Strings are bytes.
void ConvertStringPayload(void* payload, std::uint32_t size);

class StringSet {
public:
    StringSet() = default;
    StringSet(const StringSet&) = delete;
    StringSet& operator=(const StringSet&) = delete;

    // Where the set lives. The file is not owned.
    void Bind(iResFile* file, std::int16_t id, std::uint32_t type, bool caret, std::uint8_t language);

    // Empties the set and loads the resource: the set's language only, or every
    // language; with `fallback`, language 1 stands in for an empty set language.
    // -1 when unbound or the file is closed (the set is then unchanged).
    std::int32_t Read(bool allLanguages, bool fallback);
    // STR# of that id, else the caret type; the last result.
    std::int32_t ReadAny(iResFile* file, std::int16_t id, bool allLanguages);
    // Merges this set's language into the stored resource (strings of other
    // languages and stored strings beyond this set's count stay) and writes it.
    std::int32_t Save();
    std::int32_t SaveAs(iResFile* file, std::int16_t id);
    // This set's language takes the other set's strings of its language; unbinds.
    void CopyFrom(const StringSet& other);

    // The parsing half of Read, over a payload already in native order.
    void ReadPayload(std::span<const std::uint8_t> payload, bool caret, bool allLanguages, bool fallback);
    // Format -3, little-endian, grouped by slot: the bytes Save stores. One byte per
    // record more than the records use, holding the handle fill byte 0xA3.
    std::vector<std::uint8_t> WritePayload() const;

    // `slot` -1 means the set's language. Indices are 1-based.
    void SetString(int index, std::string_view text, int slot = -1);
    void InsertString(int index, std::string_view text, int slot = -1);
    void DeleteString(int index, int slot = -1);
    // Null when out of range or absent.
    const char* GetString(int index, int slot = -1) const;
    // Null clears the comment.
    void SetComment(int index, const char* comment, int slot = -1);
    const char* GetComment(int index, int slot = -1) const;
    // The text at `index` in the first slot that has one there, and that slot.
    const char* FindString(int index, int* slot = nullptr) const;
    int Count(int slot = -1) const;
    // Whether the record was set for its slot rather than copied from slot 0.
    bool IsOwn(int index, int slot = -1) const;

    const foundation::FixedString& Name() const { return m_name; }
    void SetName(const char* name) { m_name.Assign(name); }
    std::int16_t Id() const { return m_id; }
    std::uint32_t Type() const { return m_type; }
    std::uint8_t Language() const { return m_language; }
    iResFile* File() const { return m_file; }

private:
    struct Record {
        std::optional<std::string> text;
        std::optional<std::string> comment;
        std::uint8_t own = 0;  // the slot index when set for a slot 1..19; 0 for copies
    };

    std::vector<Record>* Slot(int slot);
    const std::vector<Record>* Slot(int slot) const;
    void Clear();
    void StoreString(int index, std::string_view text, const std::optional<std::string>& comment);
    // One reader per payload format, each after the format word.
    void ReadCaretStrings(std::string_view text);
    void ReadLengthPrefixedStrings(foundation::ByteReader& reader, int count);
    void ReadCStrings(foundation::ByteReader& reader, bool withComments);
    void ReadLanguageStrings(foundation::ByteReader& reader, bool allLanguages, bool fallback);
    void CopySlotZeroInto(int slot, bool withComments);

    iResFile* m_file = nullptr;
    foundation::NameString m_name;
    std::int16_t m_id = 0;
    std::uint32_t m_type = 0;
    bool m_caret = false;
    std::uint8_t m_language = 0;
    std::array<std::vector<Record>, kLanguageSlots> m_slots;
};

// The catalog name and description.
struct CatalogStrings {
    std::string name;
    std::string description;
};

// The payload of an old CATS resource: the description, then the name (absent
// when the payload ends after the description).
CatalogStrings ParseOldCatalogStrings(std::span<const std::uint8_t> payload);

// From an old CATS resource of the id (description first, then name), else from
// string 1 and 2 of the CTSS set; with `fallback`, any language when the current
// one has no name.
std::int32_t ReadCatalogStrings(iResFile& file, std::int16_t id, bool fallback, CatalogStrings& strings);
// Stores the pair as CTSS strings 1 and 2, then removes a CATS resource of the id.
std::int32_t WriteCatalogStrings(iResFile& file, std::int16_t id, const CatalogStrings& strings);

}  // namespace iff
