#pragma once

#include "foundation/FixedString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A new object file made as a copy of the template: every resource copied as stored,
// the object definition given a new identifier and the object's name, and the string
// sets of the "cst" type copied through a string set.

namespace iff {
class iResFile;
}

namespace exporter {

// (millisecond timer << 16) ^ calendar seconds ^ one draw of the C library's generator,
// which is seeded from the clock once in each process (SeedObjectIdentifiers).
uint32_t DrawObjectIdentifier();

// Seeds the C library's generator from the clock and the process id: the wizard and every
// worker process of the command line draw sequences of their own. DrawObjectIdentifier
// calls it before its first draw in a process; a process forked later seeds again.
void SeedObjectIdentifiers();

// The four bytes "cst" and a zero: neither STR# nor CTSS.
inline constexpr uint32_t kTypeStringSetCopy = 0x63737400;

class ObjectCloner {
public:
    using IdentifierSource = std::function<uint32_t()>;

    ObjectCloner();
    explicit ObjectCloner(IdentifierSource identifiers);

    // Kept to 63 characters.
    void SetObjectName(std::string_view name) { m_objectName.Assign(std::string(name).c_str()); }
    const foundation::FixedString& ObjectName() const { return m_objectName; }
    const foundation::FixedString& NewPath() const { return m_newPath; }

    // Copies the template (opened read-only as an object file) into a new 2.x file at
    // `newPath`, which must not exist yet. 0, or the error of the first failing step;
    // both files are closed in every case.
    int32_t CreateFromTemplate(std::string_view templatePath, std::string_view newPath);

private:
    int32_t CopyResources(iff::iResFile& from, iff::iResFile& to);

    foundation::NameString m_objectName;
    foundation::PathString m_newPath;
    IdentifierSource m_identifiers;
};

}  // namespace exporter
