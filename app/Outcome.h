#pragma once

#include <string>
#include <utility>

// What a call of the wizard that can fail gives back: done, or the reason it was not, in
// words the user can be shown. Only window code shows it.

namespace app {

class [[nodiscard]] Outcome {
public:
    static Outcome Done() { return Outcome(true, {}); }
    static Outcome Failed(std::string reason) { return Outcome(false, std::move(reason)); }

    explicit operator bool() const { return m_done; }
    const std::string& Reason() const { return m_reason; }

private:
    Outcome(bool done, std::string reason)
        : m_done(done)
        , m_reason(std::move(reason))
    {
    }
    bool m_done;
    std::string m_reason;
};

}  // namespace app
