#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// A value, or the reason it could not be made. The reason is text worded for the person who
// asked, unless `Why` says more (a code beside the text, for one).

namespace foundation {

// A reason of a kind of its own converts on return (`return PictureProblem::Damaged;`); text
// is refused through Refuse, so that a text result and its reason are never confused.
template <class U, class T, class Why>
concept SaysWhy = !std::same_as<Why, std::string> && std::constructible_from<Why, U&&>
    && !std::convertible_to<U&&, T> && !std::same_as<std::remove_cvref_t<U>, T>;

template <class T, class Why = std::string> class [[nodiscard]] Refusable {
public:
    Refusable(T value)
        : m_value(std::move(value))
    {
    }
    template <class U>
        requires SaysWhy<U, T, Why>
    Refusable(U&& reason)
        : m_reason(std::forward<U>(reason))
    {
    }
    static Refusable Refuse(Why reason) { return Refusable(std::move(reason), 0); }

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    // Empty (default) when there is a value.
    const Why& Reason() const { return m_reason; }

private:
    Refusable(Why reason, int)
        : m_reason(std::move(reason))
    {
    }

    std::optional<T> m_value;
    Why m_reason{};
};

// Done, or the reason it was not.
template <class Why> class [[nodiscard]] Refusable<void, Why> {
public:
    Refusable() = default;
    template <class U>
        requires SaysWhy<U, void, Why>
    Refusable(U&& reason)
        : m_done(false)
        , m_reason(std::forward<U>(reason))
    {
    }
    static Refusable Refuse(Why reason) { return Refusable(std::move(reason), 0); }

    explicit operator bool() const { return m_done; }
    // Empty (default) when done; text may be empty after a refusal whose reason was already told.
    const Why& Reason() const { return m_reason; }

private:
    Refusable(Why reason, int)
        : m_done(false)
        , m_reason(std::move(reason))
    {
    }

    bool m_done = true;
    Why m_reason{};
};

// What a step that gives nothing back returns.
using Done = Refusable<void>;

}  // namespace foundation
