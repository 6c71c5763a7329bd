#pragma once

#include <utility>
#include <variant>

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

template <typename T> class [[nodiscard]] PictureResult {
public:
    PictureResult(T value)
        : m_value(std::move(value))
    {
    }
    PictureResult(PictureProblem problem)
        : m_value(problem)
    {
    }

    explicit operator bool() const { return std::holds_alternative<T>(m_value); }
    T& operator*() { return std::get<T>(m_value); }
    const T& operator*() const { return std::get<T>(m_value); }
    T* operator->() { return &std::get<T>(m_value); }
    const T* operator->() const { return &std::get<T>(m_value); }
    // Only for a result without a value.
    PictureProblem Problem() const { return std::get<PictureProblem>(m_value); }

private:
    std::variant<T, PictureProblem> m_value;
};

}  // namespace picture
