#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "iff/ChunkSpace.h"
#include "iff/Recon.h"
#include "iff/ResFile.h"
#include "iff/ResNames.h"

namespace iff {

namespace {

constexpr Layout kLayout = Layout::V10;
constexpr std::int32_t kHeaderSize = kChunkHeaderSize10;
constexpr std::int16_t kNameListId = 1;     // the written form
constexpr std::int16_t kOldNameListId = 0;  // packed records, read only

std::string CutName(std::string_view name)
{
    name = name.substr(0, std::min(name.find('\0'), kMaxLabelLength));
    return std::string(name);
}

}  // namespace

IFFResFile::~IFFResFile()
{
    if (FlatIsOpen())
        Close();
}

// ---- finding ----

IFFResFile::TypeNode* IFFResFile::FindType(std::uint32_t type)
{
    for (TypeNode& node : Selected())
        if (node.type == type)
            return &node;
    return nullptr;
}

IFFResFile::Found IFFResFile::FindByHandle(Handle handle)
{
    if (!handle)
        return {};
    for (TypeNode& type : Selected())
        for (Node& node : type.nodes)
            if (node.handle == handle)
                return {&type, &node};
    return {};
}

std::string IFFResFile::NameOfKey(std::int32_t key) const
{
    if (key == -1)
        return {};
    for (const IFFName& name : m_names.names)
        if (name.key == key)
            return name.name;
    return {};
}

Handle IFFResFile::Load(Node& node, Converter converter)
{
    if (node.handle)
        return node.handle;
    ChunkHeader header;
    if (std::int32_t error = ReadChunkHeaderAt(*this, kLayout, node.offset, header)) {
        Fail(error);
        return nullptr;
    }
    if (header.size < kHeaderSize || header.size - kHeaderSize > kMaxPayloadSize) {
        Fail(kErrBadChunk);
        return nullptr;
    }
    std::uint32_t payloadSize = header.size - kHeaderSize;
    std::int32_t fileSize = 0;
    FlatSize(fileSize);
    if (static_cast<std::int64_t>(node.offset) + header.size > fileSize) {
        Fail(kErrShortRead);  // refused before anything is allocated
        return nullptr;
    }
    Handle handle = NewHandle(payloadSize);
    if (!handle) {
        Fail(kErrOutOfMemory);
        return nullptr;
    }
    if (std::int32_t error = FlatRead(HandleBytes(handle).data(), static_cast<std::int32_t>(payloadSize))) {
        DisposeHandle(handle);
        Fail(error);
        return nullptr;
    }
    if (!(node.diskFlags & kFlagNative) && converter) {
        converter(HandleBytes(handle).data(), payloadSize);
        node.flags |= kFlagNative;
    }
    node.handle = handle;
    return handle;
}

// ---- opening ----

std::int32_t IFFResFile::Create(std::string_view path)
{
    SetError(kNoError);
    if (std::int32_t error = FlatCreate(path))
        return Fail(error);
    {
        auto file = foundation::FileSystem::Open(path, true);
        if (!file)
            return Fail(kErrOpenFailed);
        auto header = FileHeader10();
        if (file->Write(header.data(), kFileHeaderSize) != kFileHeaderSize)
            return Fail(kErrShortWrite);
    }
    if (std::int32_t error = Open(path))
        return error;
    std::int32_t error = StoreNameList();
    std::int32_t closeError = Close();
    return Fail(error ? error : closeError);
}

std::int32_t IFFResFile::Delete(std::string_view path)
{
    SetError(kNoError);
    return Fail(FlatDelete(path));
}

std::int32_t IFFResFile::Open(std::string_view path)
{
    SetError(kNoError);
    if (FlatIsOpen())
        return Fail(kErrAlreadyOpen);
    if (std::int32_t error = FlatOpen(path))
        return Fail(error);
    m_openPath = std::string(path);
    if (std::int32_t error = ReadChunkList()) {
        DisposeAll();
        FlatClose();
        return Fail(error);
    }
    LoadNameList();
    SetError(kNoError);
    return kNoError;
}

std::int32_t IFFResFile::ReadChunkList()
{
    m_types.clear();
    m_internal.clear();
    m_names = {};
    m_namesChanged = false;
    m_space = {};
    m_internalSelected = false;
    std::array<std::uint8_t, kFileHeaderSize> bytes;
    if (FlatSeek(0) || FlatRead(bytes.data(), kFileHeaderSize) || !IsFileHeader10(bytes))
        return kErrNotIFF;
    ChunkWalker walker(*this, kLayout);
    std::int64_t at = kFileHeaderSize;
    for (;;) {
        ChunkHeader chunk;
        if (walker.Read(at, chunk) || chunk.size < kHeaderSize)
            break;
        if (chunk.flags & kFlagFree) {
            m_space.freeBytes = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(std::int64_t{m_space.freeBytes} + chunk.size, INT32_MIN, INT32_MAX));
        } else {
            std::list<TypeNode>& list = (chunk.flags & kFlagInternal) ? m_internal : m_types;
            auto type = std::find_if(list.begin(), list.end(), [&](const TypeNode& t) { return t.type == chunk.type; });
            if (type == list.end()) {
                list.push_front(TypeNode{chunk.type, {}});
                type = list.begin();
            }
            Node node;
            node.id = chunk.id;
            node.flags = node.diskFlags = chunk.flags;
            node.offset = static_cast<std::int32_t>(at);
            node.nameKey = chunk.nameKey;
            type->nodes.push_front(node);
        }
        at += chunk.size;
    }
    return kNoError;
}

std::int32_t IFFResFile::LoadNameList()
{
    m_internalSelected = true;
    m_names = {};
    std::int32_t error = kNoError;
    TypeNode* names = FindType(kTypeNameList);
    auto byId = [&](std::int16_t id) -> Node* {
        if (!names)
            return nullptr;
        for (Node& node : names->nodes)
            if (node.id == id)
                return &node;
        return nullptr;
    };
    if (Node* old = byId(kOldNameListId)) {
        // Packed {int32le key; length byte; bytes} records up to the end of the payload.
        Handle handle = Load(*old, nullptr);
        if (handle) {
            ByteReader reader(HandleBytes(handle));
            while (!reader.atEnd()) {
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
            error = GetError();
        }
    } else if (byId(kNameListId)) {
        SimpleReconObject<IFFNameList> recon(m_names, kTypeNameList);
        error = LoadObject(recon, *this, kNameListId);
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
        for (auto node = names->nodes.begin(); node != names->nodes.end();) {
            if (node->id != kOldNameListId) {
                ++node;
                continue;
            }
            error = FreeNodeChunk(kTypeNameList, *node);
            if (error)
                break;
            if (node->handle)
                DisposeHandle(node->handle);
            node = names->nodes.erase(node);
        }
        if (names->nodes.empty())
            m_internal.remove_if([](const TypeNode& t) { return t.nodes.empty(); });
    }
    if (!error) {
        SimpleReconObject<IFFNameList> recon(m_names, kTypeNameList);
        error = StoreObject(recon, 0, *this, kNameListId);
    }
    m_internalSelected = false;
    if (!error)
        m_namesChanged = false;
    return error;
}

std::int32_t IFFResFile::Suspend() { return Fail(kErrOpenFailed); }

std::int32_t IFFResFile::Resume() { return Fail(kErrOpenFailed); }

// ---- writing ----

std::int32_t IFFResFile::FreeNodeChunk(std::uint32_t type, Node& node)
{
    if (node.offset < 0)
        return kNoError;
    ChunkHeader chunk;
    if (ReadChunkHeaderAt(*this, kLayout, node.offset, chunk) == kNoError && chunk.type == type
        && !(chunk.flags & kFlagFree)) {
        if (std::int32_t error = FreeChunkAt(*this, kLayout, m_space, node.offset))
            return error;
    }
    node.offset = -1;
    return kNoError;
}

std::int32_t IFFResFile::WriteNode(std::uint32_t type, Node& node)
{
    if (!IsLiveHandle(node.handle))
        return kErrHandleNotLive;
    std::span<const std::uint8_t> payload = HandleBytes(node.handle);
    if (payload.size() > kMaxPayloadSize)
        return kErrBadChunk;
    auto needed = static_cast<std::uint32_t>(payload.size() + kHeaderSize);

    std::int32_t position = -1;
    if (node.offset >= 0) {
        ChunkHeader chunk;
        bool ours = ReadChunkHeaderAt(*this, kLayout, node.offset, chunk) == kNoError && chunk.type == type
            && !(chunk.flags & kFlagFree);
        if (ours && chunk.size == needed)
            position = node.offset;
        else if (std::int32_t error = FreeNodeChunk(type, node))
            return error;
    }
    if (position < 0) {
        if (std::int32_t error = AllocateChunk(*this, kLayout, m_space, needed, position))
            return error;
        node.offset = position;
    }
    ChunkHeader header;
    header.type = type;
    header.size = needed;
    header.id = static_cast<std::int16_t>(node.id);
    header.flags = node.flags;
    header.nameKey = node.nameKey;
    if (std::int32_t error = WriteChunkHeaderAt(*this, kLayout, m_space, position, header))
        return error;
    if (std::int32_t error = FlatWrite(payload.data(), static_cast<std::int32_t>(payload.size())))
        return error;
    node.diskFlags = node.flags;
    return FlatFlush();
}

std::int32_t IFFResFile::WritePending()
{
    for (std::list<TypeNode>* list : {&m_types, &m_internal})
        for (TypeNode& type : *list)
            for (Node& node : type.nodes)
                if (node.offset < 0 && node.handle)
                    if (std::int32_t error = WriteNode(type.type, node))
                        return error;
    return kNoError;
}

std::int32_t IFFResFile::Update()
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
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
    if (FlatOpen(m_openPath) || FlatIsWritable() != writable) {
        FlatClose();
        DisposeAll();
        return Fail(kErrOpenFailed);
    }
    return kNoError;
}

void IFFResFile::DisposeAll()
{
    for (std::list<TypeNode>* list : {&m_types, &m_internal}) {
        for (TypeNode& type : *list)
            for (Node& node : type.nodes)
                if (node.handle)
                    DisposeHandle(node.handle);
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
        error = Update();
        if (!error && m_space.freeBytes >= kCompactThreshold) {
            std::vector<std::int32_t*> offsets;
            for (std::list<TypeNode>* list : {&m_types, &m_internal})
                for (TypeNode& type : *list)
                    for (Node& node : type.nodes)
                        if (node.offset >= 0)
                            offsets.push_back(&node.offset);
            error = CompactChunks(*this, kLayout, m_space, false, offsets);
        }
    }
    DisposeAll();
    m_space = {};
    m_openPath.clear();
    std::int32_t closeError = FlatIsOpen() ? FlatClose() : kNoError;
    return Fail(error ? error : closeError);
}

// ---- queries ----

bool IFFResFile::IsWritable()
{
    SetError(kNoError);
    return FlatIsWritable();
}

void IFFResFile::GetPath(foundation::FixedString& out) { Fail(FlatPath(out)); }

bool IFFResFile::IsOpen() { return FlatIsOpen(); }

std::int16_t IFFResFile::CountTypes()
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return 0;
    }
    return static_cast<std::int16_t>(Selected().size());
}

std::uint32_t IFFResFile::GetIndType(std::int32_t index)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return 0;
    }
    index = std::max(index, 1);
    if (static_cast<std::size_t>(index) > Selected().size()) {
        Fail(kErrTypeIndex);
        return 0;
    }
    return std::next(Selected().begin(), index - 1)->type;
}

std::int16_t IFFResFile::CountResources(std::uint32_t type)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return 0;
    }
    TypeNode* node = FindType(type);
    return node ? static_cast<std::int16_t>(node->nodes.size()) : 0;
}

Handle IFFResFile::GetResource(std::uint32_t type, std::int16_t id, Converter converter)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return nullptr;
    }
    if (TypeNode* typeNode = FindType(type))
        for (Node& node : typeNode->nodes)
            if (node.id == id)
                return Load(node, converter);
    Fail(kErrNotFound);
    return nullptr;
}

Handle IFFResFile::GetNamedResource(std::uint32_t type, std::string_view name, Converter converter)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return nullptr;
    }
    TypeNode* typeNode = FindType(type);
    if (typeNode && !name.empty())
        for (const IFFName& entry : m_names.names)
            if (SameNameNoCase(entry.name, name))
                for (Node& node : typeNode->nodes)
                    if (node.nameKey == entry.key)
                        return Load(node, converter);
    Fail(kErrNameNotFound);
    return nullptr;
}

Handle IFFResFile::GetIndResource(std::uint32_t type, std::int32_t index, Converter converter)
{
    SetError(kNoError);
    if (!FlatIsOpen()) {
        Fail(kErrNotOpen);
        return nullptr;
    }
    TypeNode* typeNode = FindType(type);
    if (!typeNode || index < 1 || static_cast<std::size_t>(index) > typeNode->nodes.size()) {
        Fail(kErrNotFound);
        return nullptr;
    }
    return Load(*std::next(typeNode->nodes.begin(), index - 1), converter);
}

void IFFResFile::GetResName(Handle handle, foundation::FixedString& out)
{
    SetError(kNoError);
    out.Clear();
    Found found = FindByHandle(handle);
    if (!found.node) {
        Fail(kErrNotFound);
        return;
    }
    out.Append(NameOfKey(found.node->nameKey).c_str());
}

std::uint32_t IFFResFile::GetResType(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.node) {
        Fail(kErrNotFound);
        return 0;
    }
    return found.type->type;
}

std::int32_t IFFResFile::GetResId(Handle handle, std::int16_t& id)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.node)
        return Fail(kErrNotFound);
    id = static_cast<std::int16_t>(found.node->id);
    return kNoError;
}

std::int32_t IFFResFile::ReservedQuery(Handle, std::int32_t& value)
{
    value = 0;
    return Fail(kErrNotSupported);
}

void IFFResFile::MakeUniqueName(std::uint32_t type, foundation::FixedString& name)
{
    SetError(kNoError);
    TypeNode* typeNode = FindType(type);
    auto taken = [&](std::string_view candidate) {
        if (!typeNode)
            return false;
        for (const Node& node : typeNode->nodes)
            if (node.nameKey != -1 && SameNameNoCase(NameOfKey(node.nameKey), candidate))
                return true;
        return false;
    };
    NumberUntilFree(name, taken);
}

std::int32_t IFFResFile::NextFreeId(std::uint32_t type)
{
    SetError(kNoError);
    std::int32_t largest = 128;
    if (TypeNode* typeNode = FindType(type))
        for (const Node& node : typeNode->nodes)
            largest = std::max<std::int32_t>(largest, static_cast<std::int16_t>(node.id));
    return largest + 1;
}

bool IFFResFile::IsNative(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.node) {
        Fail(kErrNameNotFound);
        return true;
    }
    return found.node->flags & kFlagNative;
}

// ---- changing ----

std::int32_t IFFResFile::NewNameKey() const
{
    std::int32_t largest = 0;
    for (const IFFName& name : m_names.names)
        largest = std::max(largest, name.key);
    return largest + 1;
}

void IFFResFile::SetName(Node& node, std::string_view name)
{
    std::string text = CutName(name);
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

std::int32_t IFFResFile::Release(Handle handle)
{
    SetError(kNoError);
    Found found = FindByHandle(handle);
    if (!found.node)
        return Fail(kErrNameNotFound);
    if (found.node->offset < 0)
        if (std::int32_t error = WriteNode(found.type->type, *found.node))
            return Fail(error);
    found.node->handle = nullptr;
    found.node->flags = found.node->diskFlags;
    return kNoError;
}

std::int32_t IFFResFile::ReservedOperation(Handle) { return Fail(kErrNotSupported); }

std::int32_t IFFResFile::SetResId(Handle handle, std::int16_t id)
{
    SetError(kNoError);
    foundation::NameString name;
    GetResName(handle, name);
    if (GetError())
        return Fail(kErrNameNotFound);
    return SetResInfo(handle, id, name.View(), 0);
}

std::int32_t IFFResFile::AddResource(Handle handle, std::uint32_t type, std::int16_t id, std::string_view name, bool native)
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (!FlatIsWritable())
        return Fail(kErrReadOnly);
    if (!IsLiveHandle(handle))
        return Fail(kErrHandleNotLive);

    TypeNode* typeNode = FindType(type);
    Node* node = nullptr;
    if (typeNode)
        for (Node& candidate : typeNode->nodes)
            if (candidate.id == id) {
                node = &candidate;
                break;
            }
    if (node) {
        if (node->handle == handle)
            node->handle = nullptr;
        if (std::int32_t error = FreeNodeChunk(type, *node))
            return Fail(error);
        if (node->handle)
            DisposeHandle(node->handle);
        node->handle = nullptr;
        SetName(*node, "");
        if (std::int32_t error = FlatFlush())
            return Fail(error);
    } else {
        if (!typeNode) {
            Selected().push_front(TypeNode{type, {}});
            typeNode = &Selected().front();
        }
        typeNode->nodes.push_front(Node{});
        node = &typeNode->nodes.front();
    }
    node->id = id;
    node->flags = static_cast<std::uint16_t>((native ? kFlagNative : 0) | (m_internalSelected ? kFlagInternal : 0));
    node->diskFlags = 0;
    node->handle = handle;
    node->offset = -1;
    node->nameKey = -1;
    SetName(*node, name);
    return kNoError;
}

std::int32_t IFFResFile::WriteResource(Handle handle)
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (!FlatIsWritable())
        return Fail(kErrReadOnly);
    Found found = FindByHandle(handle);
    if (!found.node)
        return Fail(kErrNameNotFound);
    return Fail(WriteNode(found.type->type, *found.node));
}

std::int32_t IFFResFile::RemoveResource(Handle handle)
{
    SetError(kNoError);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (!FlatIsWritable())
        return Fail(kErrReadOnly);
    Found found = FindByHandle(handle);
    if (!found.node)
        return Fail(kErrNameNotFound);
    if (std::int32_t error = FreeNodeChunk(found.type->type, *found.node))
        return Fail(error);
    DisposeHandle(found.node->handle);
    SetName(*found.node, "");
    TypeNode* type = found.type;
    type->nodes.remove_if([&](const Node& n) { return &n == found.node; });
    if (type->nodes.empty())
        Selected().remove_if([&](const TypeNode& t) { return &t == type; });
    return Fail(FlatFlush());
}

std::int32_t IFFResFile::SetResInfo(Handle handle, std::int16_t id, std::string_view name, std::uint8_t variant)
{
    SetError(kNoError);
    if (variant != 0)
        return Fail(kErrNoVariants);
    if (!FlatIsOpen())
        return Fail(kErrNotOpen);
    if (!FlatIsWritable())
        return Fail(kErrReadOnly);
    Found found = FindByHandle(handle);
    if (!found.node)
        return Fail(kErrNameNotFound);
    Node& node = *found.node;
    bool changed = false;
    if (node.id != id) {
        node.id = id;
        changed = true;
    }
    if (NameOfKey(node.nameKey) != CutName(name)) {
        SetName(node, name);
        changed = true;
    }
    if (!changed || node.offset < 0)
        return kNoError;
    ChunkHeader chunk;
    if (std::int32_t error = ReadChunkHeaderAt(*this, kLayout, node.offset, chunk))
        return Fail(error);
    chunk.id = id;
    chunk.nameKey = node.nameKey;
    return Fail(WriteChunkHeaderAt(*this, kLayout, m_space, node.offset, chunk));
}

}  // namespace iff
