#include "export/pipeline/ObjectCloner.h"

#include "export/core/ObjectDefinition.h"
#include "iff/ChainResFile.h"
#include "iff/MemoryHandle.h"
#include "iff/ResFile.h"
#include "iff/StringSet.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace exporter {

namespace {

int32_t CopyStringSet(iff::iResFile& from, iff::iResFile& to, int16_t id)
{
    const uint8_t language = iff::kCurrentLanguage;
    iff::StringSet source;
    source.Bind(&from, id, kTypeStringSetCopy, false, language);
    if (int32_t error = source.Read(true, true))
        return error;
    iff::StringSet copy;
    copy.CopyFrom(source);
    copy.Bind(&to, id, kTypeStringSetCopy, false, language);
    return copy.Save();
}

}  // namespace

void SeedObjectIdentifiers()
{
    const auto nanoseconds = std::chrono::system_clock::now().time_since_epoch().count();
    const auto clock = static_cast<uint64_t>(nanoseconds);
    std::srand(static_cast<unsigned>(clock ^ clock >> 32) ^ static_cast<unsigned>(::getpid()) << 16);
}

uint32_t DrawObjectIdentifier()
{
    static pid_t seededIn = 0;
    if (seededIn != ::getpid()) {
        seededIn = ::getpid();
        SeedObjectIdentifiers();
    }
    // The system's millisecond timer counts from boot, not from the program's start: two
    // programs started together still draw different values.
    using namespace std::chrono;
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch());
    return NewObjectIdentifier(static_cast<uint32_t>(milliseconds.count()), static_cast<uint32_t>(std::time(nullptr)),
                               static_cast<uint32_t>(std::rand()));
}

ObjectCloner::ObjectCloner()
    : ObjectCloner(DrawObjectIdentifier)
{
}

ObjectCloner::ObjectCloner(IdentifierSource identifiers)
    : m_identifiers(std::move(identifiers))
{
}

int32_t ObjectCloner::CreateFromTemplate(std::string_view templatePath, std::string_view newPath)
{
    m_newPath.Assign(std::string(newPath).c_str());
    iff::ObjResFile source;
    // Only read: parallel workers share one template, and a writable open may change a
    // file at close.
    source.SetReadOnlyOpen(true);
    if (int32_t error = source.Open(templatePath))
        return error;
    // An object file named other than "x.iff" is one 2.x file; the new file is made under
    // a working name, so it is opened as that file directly.
    iff::IFFResFile2 target;
    // Whoever finishes the new file makes it durable once; a sync per resource is wasted.
    target.SetSyncOnFlush(false);
    int32_t error = target.Create(newPath);
    if (error == iff::kNoError)
        error = target.Open(newPath);
    if (error == iff::kNoError)
        error = CopyResources(source, target);
    source.Close();
    if (target.IsOpen()) {
        int32_t closed = target.Close();
        if (error == iff::kNoError)
            error = closed;
    }
    return error;
}

int32_t ObjectCloner::CopyResources(iff::iResFile& from, iff::iResFile& to)
{
    const int16_t typeCount = from.CountTypes();
    for (int32_t t = 1; t <= typeCount; ++t) {
        const uint32_t type = from.GetIndType(t);
        const int16_t count = from.CountResources(type);
        for (int32_t index = 1; index <= count; ++index) {
            iff::Handle handle = from.GetIndResource(type, index);
            if (!handle)
                return from.GetError();
            const bool native = from.IsNative(handle);
            int16_t id = 0;
            from.GetResId(handle, id);
            foundation::NameString name;
            from.GetResName(handle, name);
            if (int32_t error = from.Release(handle)) {
                iff::DisposeHandle(handle);
                return error;
            }
            iff::OwnedHandle owned(handle);

            if (type == kTypeStringSetCopy) {
                owned.reset();
                if (int32_t error = CopyStringSet(from, to, id))
                    return error;
                continue;
            }
            std::string resourceName(name.View());
            if (type == kTypeObjectDefinition) {
                SetObjectIdentifier(iff::HandleBytes(handle), m_identifiers());
                resourceName = std::string(m_objectName.View());
            }
            if (int32_t error = to.AddResourceVariant(handle, type, id, resourceName, 0, native))
                return error;
            owned.release();  // the new file's now
            if (int32_t error = to.WriteResource(handle))
                return error;
        }
    }
    return iff::kNoError;
}

}  // namespace exporter
