/*
 * Implements the 1.0 layout resource file. ReadChunkList reads the chunks into two lists of type
 * nodes: chunks flagged internal (0x08) go to m_internal and all others to m_types. Resource names
 * live in a separate name list of integer keys that nodes refer to through nameKey.
 * m_internalSelected is raised while that list is loaded or stored, and resources added meanwhile
 * are flagged internal. Update stores a changed name list, writes unwritten entries, flushes and
 * reopens the file; Close then compacts. Variants, Suspend and Resume are refused.
 */
#include <algorithm>
#include <array>

#include "foundation/NoCase.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/ResNames.h"

namespace iff {

namespace {

constexpr std::int16_t kNameListId = 1;     // the written form
// LoadNameList reads this packed form, and StoreNameList frees it and writes the id-1 form in its
// place.
constexpr std::int16_t kOldNameListId = 0;  // packed records, read only

}  // namespace

IFFResFile::~IFFResFile()
{
    // Close writes pending data here; its error is lost because a destructor cannot return it.
    if (FlatIsOpen())
        Close();
}

// ---- finding ----

IFFResFile::Node* IFFResFile::FindId(TypeNode* type, std::int32_t id)
{
    if (type)
        for (Node& node : type->entries)
            if (node.id == id)
                return &node;
    return nullptr;
}

std::string IFFResFile::NameOfKey(std::int32_t key) const
{
    // -1 marks a node without a name. A key missing from the list also gives an empty string.
    if (key == -1)
        return {};
    for (const IFFName& name : m_names.names)
        if (name.key == key)
            return name.name;
    return {};
}

// ---- opening ----

std::int32_t IFFResFile::Create(std::string_view path)
{
    if (std::int32_t error = CreateWithHeader(path, FileHeader10()))
        return error;
    // Opening runs ReadChunkList, which finds no name list and marks the names changed, so an
    // empty list is stored next.
    if (std::int32_t error = Open(path))
        return error;
    std::int32_t error = StoreNameList();
    std::int32_t closeError = Close();
    // The store error wins over the close error, and Close runs in either case so the file is not
    // left open.
    return Fail(error ? error : closeError);
}

std::int32_t IFFResFile::ReadChunkList()
{
    // Every cached list and counter is reset first, so nothing from an earlier file survives a
    // reread.
    m_types.clear();
    m_internal.clear();
    m_names = {};
    m_namesChanged = false;
    m_space = {};
    m_internalSelected = false;
    std::array<std::uint8_t, kFileHeaderSize> bytes;
    // A seek or read error, or any header other than the exact 1.0 text, counts as not an IFF
    // file.
    if (FlatSeek(0) || FlatRead(bytes.data(), kFileHeaderSize) || !IsFileHeader10(bytes))
        return kErrNotIFF;
    ScanChunks([&](const ChunkHeader& chunk, std::int32_t offset) {
        // New types and new entries are pushed to the front, so both end up in reverse file order.
        // Example: chunks A1, B, A2 give types B, A, with A holding A2 before A1.
        std::list<TypeNode>& list = (chunk.flags & kFlagInternal) ? m_internal : m_types;
        auto type = std::find_if(list.begin(), list.end(), [&](const TypeNode& t) { return t.type == chunk.type; });
        if (type == list.end()) {
            list.push_front(TypeNode{chunk.type, {}});
            type = list.begin();
        }
        Node node;
        node.id = chunk.id;
        node.flags = node.diskFlags = chunk.flags;
        node.offset = offset;
        node.nameKey = chunk.nameKey;
        type->entries.push_front(node);
    });
    // A name list that fails to load leaves the file open without names.
    LoadNameList();
    return kNoError;
}

std::int32_t IFFResFile::LoadNameList()
{
    // Raised for the whole load and lowered again before the single return.
    m_internalSelected = true;
    m_names = {};
    std::int32_t error = kNoError;
    TypeNode* names = FindType(kTypeNameList);
    // The old id-0 form is checked first and wins when both forms exist.
    if (Node* old = FindId(names, kOldNameListId)) {
        // Packed {int32le key; length byte; bytes} records up to the end of the payload.
        Handle handle = Load(*names, *old, nullptr);
        if (handle) {
            foundation::ByteReader reader(HandleBytes(handle));
            while (!reader.atEnd()) {
                // A missing key, length or text ends the parse without an error, and the names
                // read so far are kept. The test on `key` checks that a key was read, not that it
                // is nonzero.
                auto key = reader.i32le();
                auto length = key ? reader.u8() : std::nullopt;
                auto text = length ? reader.bytes(*length) : std::nullopt;
                if (!text)
                    break;
                std::string_view name(reinterpret_cast<const char*>(text->data()), text->size());
                m_names.names.push_back({*key, CutName(name)});
            }
            Release(handle);
            DisposeHandle(handle);
        } else {
            // The load error is returned, but ReadChunkList ignores it.
            error = GetError();
        }
    } else if (FindId(names, kNameListId)) {
        SimpleReconObject<IFFNameList> recon(m_names, kTypeNameList);
        error = LoadObject(recon, *this, kNameListId);
        // A failed recon load must not leave part of a list behind.
        if (error)
            m_names = {};
    } else {
        m_namesChanged = true;  // a file without a name list gets one when it is closed
    }
    m_internalSelected = false;
    return error;
}

std::int32_t IFFResFile::StoreNameList()
{
    m_internalSelected = true;
    std::int32_t error = kNoError;
    if (TypeNode* names = FindType(kTypeNameList)) {
        // Every id-0 node is freed on disk and erased, and the loop continues from the iterator
        // that erase returns.
        for (auto node = names->entries.begin(); node != names->entries.end();) {
            if (node->id != kOldNameListId) {
                ++node;
                continue;
            }
            error = FreeEntryChunk(kTypeNameList, *node);
            // On a free error the loop stops and no new list is stored.
            if (error)
                break;
            if (node->handle)
                DisposeHandle(node->handle);
            node = names->entries.erase(node);
        }
        // remove_if drops every empty type node in m_internal, not only the name list type.
        if (names->entries.empty())
            m_internal.remove_if([](const TypeNode& t) { return t.entries.empty(); });
    }
    if (!error) {
        SimpleReconObject<IFFNameList> recon(m_names, kTypeNameList);
        error = StoreObject(recon, 0, *this, kNameListId);
    }
    m_internalSelected = false;
    // The flag is cleared only on success, so a failed store is tried again at the next Update.
    if (!error)
        m_namesChanged = false;
    return error;
}

// 1.0 files cannot be suspended or resumed; both calls fail with kErrOpenFailed.
std::int32_t IFFResFile::Suspend() { return Fail(kErrOpenFailed); }

std::int32_t IFFResFile::Resume() { return Fail(kErrOpenFailed); }

// ---- writing ----

std::int32_t IFFResFile::WritePending()
{
    // A node with a negative offset and a handle was added but not yet written. Both lists are
    // walked, and the walk stops at the first error, leaving later nodes unwritten.
    for (std::list<TypeNode>* list : {&m_types, &m_internal})
        for (TypeNode& type : *list)
            for (Node& node : type.entries)
                if (node.offset < 0 && node.handle)
                    if (std::int32_t error = WriteEntry(type.type, node))
                        return error;
    return kNoError;
}

std::int32_t IFFResFile::Update()
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    // The name list is stored first; WritePending then writes every node still unwritten, in both
    // lists.
    if (FlatIsWritable() && m_namesChanged)
        if (std::int32_t error = StoreNameList())
            return Fail(error);
    if (std::int32_t error = WritePending())
        return Fail(error);
    if (std::int32_t error = FlatFlush())
        return Fail(error);
    // The file is opened anew, as the layer underneath once needed to commit its size.
    bool writable = FlatIsWritable();
    FlatClose();
    // The file is reopened with the same access as before. A failure or a changed mode closes it
    // and drops every cached handle and list.
    if (FlatOpen(m_openPath, !writable) || FlatIsWritable() != writable) {
        FlatClose();
        DisposeAll();
        return Fail(kErrOpenFailed);
    }
    return kNoError;
}

void IFFResFile::DisposeAll()
{
    for (std::list<TypeNode>* list : {&m_types, &m_internal}) {
        // Handles are disposed before the lists are cleared so none is left behind.
        DisposeHandles(*list);
        list->clear();
    }
    m_names = {};
}

std::int32_t IFFResFile::Close()
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    std::int32_t error = kNoError;
    if (FlatIsWritable()) {
        // Here Update runs for every writable file, unlike the 2.x Close, and compaction only
        // follows a successful Update. Both lists are passed.
        error = Update();
        if (!error)
            error = CompactIfWorthIt(false, {&m_types, &m_internal});
    }
    // FinishClose receives the first error met, or kNoError.
    return FinishClose(error);
}

// ---- queries ----

std::uint32_t IFFResFile::GetIndType(std::int32_t index)
{
    if (!OpenForQuery())
        return 0;
    // Indices below 1 are clamped to 1. Example: with 3 types, -5 gives the first type, and 4
    // fails with kErrTypeIndex and returns 0.
    index = std::max(index, 1);
    if (static_cast<std::size_t>(index) > Index().size()) {
        Fail(kErrTypeIndex);
        return 0;
    }
    return std::next(Index().begin(), index - 1)->type;
}

Handle IFFResFile::GetResource(std::uint32_t type, std::int16_t id, Converter converter)
{
    if (!OpenForQuery())
        return nullptr;
    TypeNode* typeNode = FindType(type);
    // FindId accepts a null type node and returns null, so an unknown type also ends in
    // kErrNotFound.
    if (Node* node = FindId(typeNode, id))
        return Load(*typeNode, *node, converter);
    Fail(kErrNotFound);
    return nullptr;
}

Handle IFFResFile::GetNamedResource(std::uint32_t type, std::string_view name, Converter converter)
{
    if (!OpenForQuery())
        return nullptr;
    TypeNode* typeNode = FindType(type);
    // Names are cut when stored, so the name asked for is cut alike.
    const std::string wanted = CutName(name);
    // The name list is shared by all types, so a matching name is only a hit if a node of this
    // type holds its key. Names are compared ignoring case, in list order, and the first hit is
    // loaded. An empty name always fails.
    if (typeNode && !wanted.empty())
        for (const IFFName& entry : m_names.names)
            if (foundation::EqualNoCase(entry.name, wanted))
                for (Node& node : typeNode->entries)
                    if (node.nameKey == entry.key)
                        return Load(*typeNode, node, converter);
    Fail(kErrNameNotFound);
    return nullptr;
}

void IFFResFile::MakeUniqueName(std::uint32_t type, foundation::FixedString& name)
{
    SetError(kNoError);
    TypeNode* typeNode = FindType(type);
    // A candidate is taken when a named node of this type matches it ignoring case. When the type
    // does not exist, every candidate counts as free.
    auto taken = [&](std::string_view candidate) {
        if (!typeNode)
            return false;
        for (const Node& node : typeNode->entries)
            if (node.nameKey != -1 && foundation::EqualNoCase(NameOfKey(node.nameKey), candidate))
                return true;
        return false;
    };
    NumberUntilFree(name, taken);
}

// ---- changing ----

std::int32_t IFFResFile::NewNameKey() const
{
    // The new key is one above the largest key in use, or 1 for an empty list. Example: keys 3 and
    // 7 give 8. A freed key is reused only if it was the largest.
    std::int32_t largest = 0;
    for (const IFFName& name : m_names.names)
        largest = std::max(largest, name.key);
    return largest + 1;
}

void IFFResFile::SetName(Node& node, std::string_view name)
{
    std::string text = CutName(name);
    // When the key is found, its entry is renamed in place, or erased for an empty name with the
    // node's key reset to -1. A key missing from the list is dropped, and a non-empty name then
    // gets a fresh key below.
    if (node.nameKey != -1) {
        auto it = std::find_if(m_names.names.begin(), m_names.names.end(),
                               [&](const IFFName& n) { return n.key == node.nameKey; });
        if (it != m_names.names.end()) {
            if (text.empty())
                m_names.names.erase(it);
            else
                it->name = text;
            m_namesChanged = true;
            if (text.empty())
                node.nameKey = -1;
            return;
        }
        node.nameKey = -1;
    }
    if (!text.empty()) {
        node.nameKey = NewNameKey();
        m_names.names.push_back({node.nameKey, text});
        m_namesChanged = true;
    }
}

std::int32_t IFFResFile::AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name,
                                     bool native)
{
    SetError(kNoError);
    if (std::int32_t error = CheckWritable())
        return Fail(error);
    if (!IsLiveHandle(handle))
        return Fail(kErrHandleNotLive);

    TypeNode* typeNode = FindType(type);
    Node* node = FindId(typeNode, id);
    if (node) {
        // A node with the same type and id is reused: it is emptied through EmptyEntry, then
        // refilled below.
        if (std::int32_t error = EmptyEntry(type, *node, handle))
            return Fail(error);
    } else {
        // New types and nodes go to the front, in the same order ReadChunkList builds.
        if (!typeNode) {
            Index().push_front(TypeNode{type, {}});
            typeNode = &Index().front();
        }
        typeNode->entries.push_front(Node{});
        node = &typeNode->entries.front();
    }
    node->id = id;
    // Any resource added while m_internalSelected is raised, as during StoreNameList, is flagged
    // internal.
    node->flags = static_cast<std::uint16_t>((native ? kFlagNative : 0) | (m_internalSelected ? kFlagInternal : 0));
    node->diskFlags = 0;
    node->handle = handle;
    // A negative offset marks the entry unwritten, so WritePending writes it.
    node->offset = -1;
    // The key is reset so SetName makes a fresh key instead of renaming the entry of the node
    // being replaced.
    node->nameKey = -1;
    SetName(*node, name);
    return kNoError;
}

std::int32_t IFFResFile::SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant)
{
    SetError(kNoError);
    // The 1.0 layout has no variants, so any nonzero variant fails.
    if (variant != 0)
        return Fail(kErrNoVariants);
    Found found;
    if (std::int32_t error = FindForChange(handle, found))
        return Fail(error);
    Node& node = *found.entry;
    bool changed = false;
    if (node.id != id) {
        node.id = id;
        changed = true;
    }
    // Cut forms are compared, so a name that differs only past the cut is no change. The compare
    // is case-sensitive, so a change of case counts.
    if (NameOfKey(node.nameKey) != CutName(name)) {
        SetName(node, name);
        changed = true;
    }
    // An unwritten entry gets its header when it is written. Only a written entry whose id or name
    // key changed has its header rewritten in place.
    if (!changed || node.offset < 0)
        return kNoError;
    return Fail(RewriteHeader(node));
}

}  // namespace iff
