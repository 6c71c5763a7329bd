/*
 * Parses and builds string-table payloads and moves them through an iResFile. A StringSet keeps
 * one record list per language slot; each record has optional text, an optional comment and an own
 * byte that SetString sets to the slot number. Bind sets the file, id, type and current language.
 * Read fetches the resource, parses caret text or the binary format named by its first word, then
 * releases the handle. Save rereads the stored resource, merges the current language into it and
 * writes it back in the language format. Indexes are 1-based throughout.
 */
#include "iff/StringSet.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteIO.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"

namespace iff {

namespace {

// A format word of 0 or more is itself the count of length-prefixed strings; -1 and -2 are
// followed by a count and C strings, with -2 adding a comment after each; -3 is followed by a
// count and language-tagged records.
constexpr std::int16_t kFormatCStrings = -1;
constexpr std::int16_t kFormatCommented = -2;
constexpr std::int16_t kFormatLanguages = -3;

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A zero-terminated string; one that runs into the end of the payload is taken
// up to the end. None when nothing is left.
std::optional<std::string> ReadString(foundation::ByteReader& reader)
{
    if (reader.atEnd())
        return std::nullopt;
    if (auto text = reader.cstring())
        return std::string(*text);
    std::string rest(AsText(reader.rest()));
    (void)reader.skip(reader.remaining());
    return rest;
}

void Swap16(std::uint8_t* bytes) { std::swap(bytes[0], bytes[1]); }

}  // namespace

// Swaps the first two bytes and then reads them little-endian, so stored bytes FF FE become format
// -2. For -1 to -3, the count word after the format word is swapped too.
void ConvertStringPayload(void* payload, std::uint32_t size)
{
    if (!payload || size < 2)
        return;
    auto* bytes = static_cast<std::uint8_t*>(payload);
    Swap16(bytes);
    std::int16_t format = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    // The counted formats carry their count in the same order as the format word.
    if (format < 0 && format >= kFormatLanguages && size >= 4)
        Swap16(bytes + 2);
}

// ---- records ----

std::vector<StringSet::Record>* StringSet::Slot(int slot)
{
    // Slot -1 means the current language. Any other slot outside 0..kLanguageSlots-1 yields
    // nullptr, which each caller treats as empty or as a no-op.
    if (slot == -1)
        slot = m_language;
    return slot >= 0 && slot < kLanguageSlots ? &m_slots[static_cast<std::size_t>(slot)] : nullptr;
}

const std::vector<StringSet::Record>* StringSet::Slot(int slot) const
{
    return const_cast<StringSet*>(this)->Slot(slot);
}

void StringSet::Clear()
{
    for (auto& slot : m_slots)
        slot.clear();
}

int StringSet::Count(int slot) const
{
    const auto* records = Slot(slot);
    return records ? static_cast<int>(records->size()) : 0;
}

// The index may name an existing record or the one just past the end, which appends; any index
// beyond that is ignored. The text is cut at its first zero byte.
void StringSet::SetString(int index, std::string_view text, int slot)
{
    if (slot == -1)
        slot = m_language;
    auto* records = Slot(slot);
    if (!records || index < 1 || index > static_cast<int>(records->size()) + 1)
        return;
    if (index == static_cast<int>(records->size()) + 1)
        records->emplace_back();
    Record& record = (*records)[static_cast<std::size_t>(index - 1)];
    record.text = std::string(UpToNul(text));
    record.own = static_cast<std::uint8_t>(slot);
}

// The index is clamped into 1..count+1, so with three records, 10 inserts at 4 and 0 inserts at 1.
void StringSet::InsertString(int index, std::string_view text, int slot)
{
    if (slot == -1)
        slot = m_language;
    auto* records = Slot(slot);
    if (!records)
        return;
    index = std::clamp(index, 1, static_cast<int>(records->size()) + 1);
    records->insert(records->begin() + (index - 1), Record{});
    SetString(index, text, slot);
}

void StringSet::DeleteString(int index, int slot)
{
    auto* records = Slot(slot);
    if (records && index >= 1 && index <= static_cast<int>(records->size()))
        records->erase(records->begin() + (index - 1));
}

// Returns nullptr both for a missing record and for a record whose text was never set.
const char* StringSet::GetString(int index, int slot) const
{
    const auto* records = Slot(slot);
    if (!records || index < 1 || index > static_cast<int>(records->size()))
        return nullptr;
    const Record& record = (*records)[static_cast<std::size_t>(index - 1)];
    return record.text ? record.text->c_str() : nullptr;
}

void StringSet::SetComment(int index, const char* comment, int slot)
{
    auto* records = Slot(slot);
    if (!records || index < 1 || index > static_cast<int>(records->size()))
        return;
    Record& record = (*records)[static_cast<std::size_t>(index - 1)];
    if (comment)
        record.comment = std::string(comment);
    else
        record.comment.reset();
}

const char* StringSet::GetComment(int index, int slot) const
{
    const auto* records = Slot(slot);
    if (!records || index < 1 || index > static_cast<int>(records->size()))
        return nullptr;
    const Record& record = (*records)[static_cast<std::size_t>(index - 1)];
    return record.comment ? record.comment->c_str() : nullptr;
}

// Returns the first string found at index, searching slots from 0 upward.
const char* StringSet::FindString(int index, int* slot) const
{
    for (int s = 0; s < kLanguageSlots; ++s) {
        if (const char* text = GetString(index, s)) {
            if (slot)
                *slot = s;
            return text;
        }
    }
    return nullptr;
}

bool StringSet::IsOwn(int index, int slot) const
{
    const auto* records = Slot(slot);
    if (!records || index < 1 || index > static_cast<int>(records->size()))
        return false;
    return (*records)[static_cast<std::size_t>(index - 1)].own != 0;
}

// Appends copies of the slot-0 records past the target's current length: if slot 0 has five
// records and the target three, the target gets copies of records 4 and 5. The slot is not
// range-checked, so callers pass 1..kLanguageSlots-1.
void StringSet::CopySlotZeroInto(int slot, bool withComments)
{
    auto& target = m_slots[static_cast<std::size_t>(slot)];
    for (std::size_t i = target.size(); i < m_slots[0].size(); ++i) {
        Record copy;
        copy.text = m_slots[0][i].text;
        if (withComments)
            copy.comment = m_slots[0][i].comment;
        target.push_back(std::move(copy));  // own 0: a copy
    }
}

// ---- binding, copying ----

void StringSet::Bind(iResFile* file, std::int16_t id, std::uint32_t type, bool caret, std::uint8_t language)
{
    m_file = file;
    m_id = id;
    m_type = type;
    m_caret = caret;
    // A language with the kCurrentLanguage bit, or one past the last slot, selects
    // kCurrentLanguageSlot.
    m_language = (language & kCurrentLanguage) ? kCurrentLanguageSlot : language;
    if (m_language >= kLanguageSlots)
        m_language = kCurrentLanguageSlot;
}

// Overwrites this set's current language index by index with the other set's, then trims the extra
// records. Absent texts and comments become empty strings. File, id and type are cleared, so the
// set must be bound again before Read or Save.
void StringSet::CopyFrom(const StringSet& other)
{
    int count = other.Count(other.m_language);
    for (int i = 1; i <= count; ++i) {
        const char* text = other.GetString(i, other.m_language);
        const char* comment = other.GetComment(i, other.m_language);
        SetString(i, text ? text : "");
        SetComment(i, comment ? comment : "");
    }
    while (Count() > count)
        DeleteString(Count());
    m_name.Assign(other.m_name);
    m_file = nullptr;
    m_id = 0;
    m_type = 0;
}

// ---- payloads ----

void StringSet::StoreString(int index, std::string_view text, const std::optional<std::string>& comment)
{
    // When the current language is not slot 0, each string is also inserted into slot 0, so slot 0
    // always holds the base list.
    InsertString(index, text, m_language);
    SetComment(index, comment ? comment->c_str() : nullptr, m_language);
    if (m_language != 0) {
        InsertString(index, text, 0);
        SetComment(index, comment ? comment->c_str() : nullptr, 0);
    }
}

// Clears every slot first, so a payload without a format word, or with a negative word other than
// -1 to -3, leaves the set empty.
void StringSet::ReadPayload(std::span<const std::uint8_t> payload, bool caret, bool allLanguages, bool fallback)
{
    Clear();
    if (caret) {
        ReadCaretStrings(AsText(payload));
    } else {
        foundation::ByteReader reader(payload);
        std::optional<std::int16_t> format = reader.i16le();
        if (!format)
            return;
        if (*format >= 0)
            ReadLengthPrefixedStrings(reader, *format);
        else if (*format == kFormatCStrings || *format == kFormatCommented)
            ReadCStrings(reader, *format == kFormatCommented);
        else if (*format == kFormatLanguages)
            ReadLanguageStrings(reader, allLanguages, fallback);
    }
    // Each slot still empty after parsing is filled with copies of slot 0, without comments.
    if (allLanguages) {
        for (int slot = 1; slot < kLanguageSlots; ++slot)
            if (m_slots[static_cast<std::size_t>(slot)].empty())
                CopySlotZeroInto(slot, false);
    }
}

void StringSet::ReadCaretStrings(std::string_view text)
{
    // Each string sits between two '^'; text outside a pair is ignored.
    int index = 1;
    std::size_t pos = 0;
    while (true) {
        std::size_t open = text.find('^', pos);
        if (open == std::string_view::npos)
            break;
        // For example, "x^ab^y^cd^e" yields "ab" and "cd".
        std::size_t close = text.find('^', open + 1);
        if (close == std::string_view::npos)
            break;
        StoreString(index++, text.substr(open + 1, close - open - 1), std::nullopt);
        pos = close + 1;
    }
}

void StringSet::ReadLengthPrefixedStrings(foundation::ByteReader& reader, int count)
{
    for (int i = 1; i <= count; ++i) {
        std::optional<std::uint8_t> length = reader.u8();
        if (!length)
            break;
        // The length is cut to what remains of the payload.
        std::string text(AsText(*reader.bytes(std::min<std::size_t>(*length, reader.remaining()))));
        for (char& c : text) {
            if (static_cast<std::uint8_t>(c) == 0xA1)
                c = 'o';
            else if (static_cast<std::uint8_t>(c) == 0xD5)
                c = '\'';
        }
        StoreString(i, text, std::nullopt);
    }
}

void StringSet::ReadCStrings(foundation::ByteReader& reader, bool withComments)
{
    // Stops at the count or when the payload runs out, whichever comes first.
    std::optional<std::int16_t> count = reader.i16le();
    for (int i = 1; count && i <= *count; ++i) {
        std::optional<std::string> text = ReadString(reader);
        if (!text)
            break;
        std::optional<std::string> comment;
        if (withComments)
            comment = ReadString(reader);
        StoreString(i, *text, comment);
    }
}

void StringSet::ReadLanguageStrings(foundation::ByteReader& reader, bool allLanguages, bool fallback)
{
    std::optional<std::int16_t> count = reader.i16le();
    if (!count)
        return;
    struct Tagged {
        std::uint8_t code;
        std::string text;
        std::optional<std::string> comment;
    };
    std::vector<Tagged> records;
    for (int k = 0; k < *count; ++k) {
        std::optional<std::uint8_t> code = reader.u8();
        std::optional<std::string> text = code ? ReadString(reader) : std::nullopt;
        if (!text)
            break;
        // Each record is a language code byte, a string and a comment; a missing code or string
        // ends the read.
        records.push_back({*code, std::move(*text), ReadString(reader)});
    }
    // The index restarts at 1 with every change of language.
    int previous = -1, index = 0;
    for (const Tagged& record : records) {
        // For example, codes 1,1,2,2,1 get indexes 1,2,1,2,1, so the last record is inserted at
        // the front of slot 0.
        index = record.code == previous ? index + 1 : 1;
        previous = record.code;
        // Code n goes to slot n-1. Code 0, codes past the slots and, without allLanguages, other
        // languages are skipped.
        int slot = record.code - 1;
        if (slot < 0 || slot >= kLanguageSlots || (slot != m_language && !allLanguages))
            continue;
        int at = std::clamp(index, 1, Count(slot) + 1);
        InsertString(at, record.text, slot);
        SetComment(at, record.comment ? record.comment->c_str() : nullptr, slot);
    }
    // With fallback, a current language left empty takes the code-1 records in their order.
    if (Count() == 0 && fallback && *count > 0) {
        int at = 1;
        for (const Tagged& record : records) {
            if (record.code != 1)
                continue;
            InsertString(at, record.text);
            SetComment(at, record.comment ? record.comment->c_str() : nullptr);
            ++at;
        }
    }
}

// Always writes the language format, giving each record code slot+1 so that ReadLanguageStrings
// returns it to the same slot. The buffer starts filled with kHandleFill, so any bytes the writer
// does not reach keep that value.
std::vector<std::uint8_t> StringSet::WritePayload() const
{
    std::size_t size = 4;
    std::size_t records = 0;
    for (const auto& slot : m_slots) {
        for (const Record& record : slot) {
            size += (record.text ? record.text->size() : 0) + (record.comment ? record.comment->size() : 0) + 4;
            ++records;
        }
    }
    std::vector<std::uint8_t> payload(size, kHandleFill);
    foundation::ByteWriter writer(payload);
    writer.i16le(kFormatLanguages);
    writer.i16le(static_cast<std::int16_t>(records));
    for (std::size_t slot = 0; slot < m_slots.size(); ++slot) {
        for (const Record& record : m_slots[slot]) {
            writer.u8(static_cast<std::uint8_t>(slot + 1));
            writer.bytes(record.text ? std::string_view(*record.text) : std::string_view());
            writer.u8(0);
            writer.bytes(record.comment ? std::string_view(*record.comment) : std::string_view());
            writer.u8(0);
        }
    }
    return payload;
}

}  // namespace iff

namespace iff {

// The old payload holds the description first and then the name; a missing string leaves its field
// at its default.
CatalogStrings ParseOldCatalogStrings(std::span<const std::uint8_t> payload)
{
    CatalogStrings strings;
    foundation::ByteReader reader(payload);
    if (std::optional<std::string> description = ReadString(reader))
        strings.description = std::move(*description);
    if (std::optional<std::string> name = ReadString(reader))
        strings.name = std::move(*name);
    return strings;
}

}  // namespace iff

namespace iff {

// ---- through a resource file ----

std::int32_t StringSet::Read(bool allLanguages, bool fallback)
{
    // The set is cleared before the lookup, so a failed read leaves it empty. Caret sets get no
    // converter.
    if (!m_file || !m_file->IsOpen())
        return -1;
    Clear();
    m_name.Clear();
    Handle handle = m_file->GetResource(m_type, m_id, m_caret ? nullptr : ConvertStringPayload);
    if (!handle)
        return m_file->GetError();
    m_file->GetResName(handle, m_name);
    ReadPayload(HandleBytes(handle), m_caret, allLanguages, fallback);
    return m_file->ReleaseAndDispose(handle);
}

// Tries the binary table, then the caret type; if the first attempt fails, the set stays bound to
// the caret type.
std::int32_t StringSet::ReadAny(iResFile* file, std::int16_t id, bool allLanguages)
{
    Bind(file, id, kTypeStringTable, false, kCurrentLanguage);
    std::int32_t result = Read(allLanguages, true);
    if (result != kNoError) {
        Bind(file, id, kTypeCaretStrings, true, kCurrentLanguage);
        result = Read(allLanguages, true);
    }
    return result;
}

std::int32_t StringSet::Save()
{
    if (!m_file)
        return -1;
    // The stored resource, every language, is the base: this set's language is
    // merged into it.
    StringSet merged;
    merged.Bind(m_file, m_id, m_type, false, m_language);
    // The result is ignored, so a resource not yet stored starts the merge empty.
    merged.Read(true, true);

    int count = Count();
    // Records of the merged set past count are kept, not trimmed.
    for (int i = 1; i <= count; ++i) {
        const char* text = GetString(i);
        merged.SetString(i, text ? text : "");
        if (const char* comment = GetComment(i))
            merged.SetComment(i, comment);
    }
    // A slot-0 comment is copied to every language that has a string at that index.
    for (int i = 1; i <= count; ++i) {
        const char* comment = merged.GetComment(i, 0);
        if (!comment)
            continue;
        for (int slot = 1; slot < kLanguageSlots; ++slot)
            if (merged.GetString(i, slot))
                merged.SetComment(i, comment, slot);
    }
    // Missing tails are filled from slot 0, then slots holding only copies are emptied, so only
    // languages with a string of their own are written.
    for (int slot = 1; slot < kLanguageSlots; ++slot)
        merged.CopySlotZeroInto(slot, true);
    for (int slot = 1; slot < kLanguageSlots; ++slot) {
        auto& records = merged.m_slots[static_cast<std::size_t>(slot)];
        if (std::none_of(records.begin(), records.end(), [](const Record& r) { return r.own != 0; }))
            records.clear();
    }

    std::vector<std::uint8_t> payload = merged.WritePayload();
    Handle handle = NewHandle(static_cast<std::uint32_t>(payload.size()));
    if (!handle)
        return kErrOutOfMemory;
    std::copy(payload.begin(), payload.end(), HandleBytes(handle).begin());

    // Caret and untyped sets are saved as the binary table, since WritePayload writes only the
    // language format.
    std::uint32_t type = (m_type == 0 || m_type == kTypeCaretStrings) ? kTypeStringTable : m_type;
    // A set that was never read has no name: the stored resource keeps its label.
    std::string_view name = m_name.Length() > 0 ? m_name.View() : merged.m_name.View();
    if (std::int32_t error = m_file->AddResource(handle, type, m_id, name, true)) {
        DisposeHandle(handle);
        return error;
    }
    if (std::int32_t error = m_file->WriteResource(handle))
        return error;
    return m_file->ReleaseAndDispose(handle);
}

std::int32_t StringSet::SaveAs(iResFile* file, std::int16_t id)
{
    Bind(file, id, kTypeStringTable, false, m_language);
    return Save();
}

// ---- catalog strings ----

std::int32_t ReadCatalogStrings(iResFile& file, std::int16_t id, bool fallback, CatalogStrings& strings)
{
    // The old resource type wins when it is present.
    strings = CatalogStrings();
    if (Handle old = file.GetResource(kTypeOldCatalogStrings, id)) {
        strings = ParseOldCatalogStrings(HandleBytes(old));
        file.ReleaseAndDispose(old);
        file.SetError(kNoError);
        return kNoError;
    }
    StringSet set;
    set.Bind(&file, id, kTypeCatalogStrings, false, kCurrentLanguage);
    // Reads only the current language; with fallback and an empty name, all languages are reread
    // and each index takes the first slot that has it.
    std::int32_t result = set.Read(false, false);
    auto take = [&](const char* name, const char* description) {
        strings.name = name ? name : "";
        strings.description = description ? description : "";
    };
    take(set.GetString(1), set.GetString(2));
    if (fallback && strings.name.empty()) {
        result = set.Read(true, false);
        take(set.FindString(1), set.FindString(2));
    }
    return result;
}

std::int32_t WriteCatalogStrings(iResFile& file, std::int16_t id, const CatalogStrings& strings)
{
    StringSet set;
    set.Bind(&file, id, kTypeCatalogStrings, false, kCurrentLanguage);
    set.SetString(1, strings.name);
    set.SetString(2, strings.description);
    if (std::int32_t error = set.Save())
        return error;
    // ReadCatalogStrings prefers the old resource, so it is removed here or the new strings would
    // never be read.
    if (Handle old = file.GetResource(kTypeOldCatalogStrings, id))
        return file.RemoveResource(old);
    file.SetError(kNoError);
    return kNoError;
}

// ---- iResFile ----

void iResFile::GetIndString(foundation::FixedString& out, std::int16_t id, std::int32_t index)
{
    // Errors are ignored, and out stays empty when the resource or the index is missing.
    out.Clear();
    StringSet set;
    set.Bind(this, id, kTypeStringTable, false, kCurrentLanguage);
    set.Read(false, false);
    if (const char* text = set.GetString(index))
        out.Append(text);
}

}  // namespace iff
