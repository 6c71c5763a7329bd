/*
 * Maps each resource error code to a sentence for the user, so messages can show words instead of
 * numbers. Each enumerator in ResError.h has its own case; any other value gets a generic
 * sentence, so the result is never null.
 */
#include "iff/ResError.h"

namespace iff {

const char* ResErrorText(std::int32_t error)
{
    switch (error) {
    case kNoError: return "no error";
    case kErrBadChunk: return "the file is damaged: a chunk has the wrong type or an impossible size";
    case kErrDeleteFailed: return "the file could not be deleted";
    case kErrNoFileToDelete: return "there is no such file to delete";
    case kErrCreateFailed: return "the file could not be created";
    case kErrFileExists: return "the file already exists";
    case kErrReadOnly: return "the file is open for reading only";
    case kErrShortWrite: return "not everything could be written to the disk";
    case kErrAlreadyOpen: return "the file is already open";
    case kErrShortRead: return "the file ends early or could not be read";
    case kErrNotOpen: return "the file is not open";
    case kErrOpenFailed: return "the file could not be opened or changed (missing, not permitted, or refused by the disk)";
    case kErrNoVariants: return "this kind of object file holds no variants";
    case kErrTypeRefused: return "this kind of object file does not take resources of that type";
    case kErrNotIFF: return "it is not an object file, or of a version Pictoria does not read";
    case kErrNoWritableMember: return "no part of the object can be written";
    case kErrNotSupported: return "this kind of object file does not support that";
    case kErrNotFound: return "the object holds no such resource";
    case kErrNameNotFound: return "the object holds no resource of that name";
    case kErrTypeIndex: return "the object holds no resource type of that number";
    case kErrHandleLocked: return "the resource is in use";
    case kErrHandleNotLive: return "the resource is no longer loaded";
    case kErrOutOfMemory: return "there is not enough memory";
    case kErrNoKindApplies: return "there is no object file of that name";
    }
    // Codes from outside this library, such as a handle error passed through, land here.
    return "an unknown error of the object file";
}

}  // namespace iff
