#pragma once
// Errors are detected by testing values, never by hardware traps. What the
// floating-point status flags collect along the way must not outlive the
// operation that set them: every public operation holds a FlagsScope.

#include <cfenv>

namespace basecalc {

class FlagsScope {
public:
    FlagsScope() = default;
    FlagsScope(const FlagsScope&) = delete;
    FlagsScope& operator=(const FlagsScope&) = delete;
    // Clears the x87 and SSE status flags, whether the scope ends normally or
    // by an exception.
    ~FlagsScope() { std::feclearexcept(FE_ALL_EXCEPT); }
};

} // namespace basecalc
