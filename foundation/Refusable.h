#pragma once

#include <optional>
#include <string>
#include <utility>

// A value, or the reason it could not be made, worded for the person who asked.

namespace foundation {

template <class T> class [[nodiscard]] Refusable {
public:
    Refusable(T value)
        : m_value(std::move(value))
    {
    }
    static Refusable Refuse(std::string reason) { return Refusable(std::move(reason), 0); }

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    // Empty when there is a value.
    const std::string& Reason() const { return m_reason; }

private:
    Refusable(std::string reason, int)
        : m_reason(std::move(reason))
    {
    }

    std::optional<T> m_value;
    std::string m_reason;
};

// Done, or the reason it was not.
template <> class [[nodiscard]] Refusable<void> {
public:
    Refusable() = default;
    static Refusable Refuse(std::string reason) { return Refusable(std::move(reason), 0); }

    explicit operator bool() const { return m_done; }
    // Empty when done; may be empty after a refusal whose reason was already told.
    const std::string& Reason() const { return m_reason; }

private:
    Refusable(std::string reason, int)
        : m_done(false)
        , m_reason(std::move(reason))
    {
    }

    bool m_done = true;
    std::string m_reason;
};

}  // namespace foundation
