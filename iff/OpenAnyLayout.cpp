/*
 * Opens a resource file by trying its layouts in turn: a path with no extension that names no
 * existing file opens as a StdResFile; otherwise 2.x is tried first, and 1.0 only after 2.x
 * reports kErrNotIFF.
 */
#include "iff/OpenAnyLayout.h"

#include "foundation/FileSystem.h"
#include "foundation/FixedString.h"
#include "iff/ChainResFile.h"

namespace iff {

namespace {

// Applies the read-only choice before Open, because Open decides the access mode; on failure the
// file object is dropped and only the code is kept.
OpenedObject OpenAs(std::unique_ptr<iResFile> file, std::string_view path, bool readOnly)
{
    file->SetReadOnlyOpen(readOnly);
    const std::int32_t error = file->Open(path);
    if (error != kNoError)
        return {nullptr, error};
    return {std::move(file), kNoError};
}

bool HasExtension(std::string_view path)
{
    foundation::PathString dir, name, extension;
    foundation::SplitPath(path, dir, name, extension);
    return extension.Length() > 0;
}

}  // namespace

OpenedObject OpenAnyLayout(std::string_view path, bool readOnly)
{
    if (!HasExtension(path) && !foundation::FileSystem::Exists(path))
        return OpenAs(std::make_unique<StdResFile>(), path, readOnly);
    OpenedObject opened = OpenAs(std::make_unique<IFFResFile2>(), path, readOnly);
    // Any other failure, such as a missing or damaged file, is returned without trying 1.0.
    if (opened.error == kErrNotIFF)
        opened = OpenAs(std::make_unique<IFFResFile>(), path, readOnly);
    return opened;
}

}  // namespace iff
