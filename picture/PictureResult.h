#pragma once

#include "foundation/Refusable.h"

#include <string>
#include <utility>

// What a picture load gives back: the value, or the one reason there is none.

namespace picture {

// Why a chosen picture was not loaded, for the message the user sees.
enum class PictureProblem {
    Damaged,         // the right kind of file, but cut short or broken inside
    NotAPicture,     // not a picture of a kind the loader takes, whatever its name says
    NotAFile,        // a folder, a pipe or a device: never opened, a pipe would wait for ever
    TooLarge,        // more pixels than the bitmap file or the memory can hold
    UnreadableKind,  // a JPEG the codec cannot turn into colours (CMYK, for one)
    NoCodec,         // the codec library is missing or would not start
    NoDecoder,       // the decoder library for the format lacks what the picture needs
    NotWritten,      // the temporary bitmap could not be written
};

// A problem, and the sentence that says it for this picture where the plain one would not
// do ("The picture is 65500 × 65500 pixels; ..."); empty: the problem's own sentence.
struct PictureRefusal {
    PictureRefusal() = default;
    PictureRefusal(PictureProblem problem, std::string text = {})
        : problem(problem)
        , text(std::move(text))
    {
    }

    PictureProblem problem = PictureProblem::Damaged;
    std::string text;
};

// Converts from the problem alone or the problem with its sentence on return.
template <typename T> using PictureResult = foundation::Refusable<T, PictureRefusal>;

}  // namespace picture
