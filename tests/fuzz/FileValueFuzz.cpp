// Fuzz target of the value parser against the C library: a token of digits,
// signs, points and exponent letters is read exactly as strtof reads it in the
// C locale when that gives a finite number, and refused otherwise; any other
// token is refused.

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "FuzzInvariant.h"
#include "files/TokenFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string token(reinterpret_cast<const char*>(data), size);
    const std::optional<float> value = tulve::ParseFileValue(token);
    const bool plain =
        !token.empty() && token.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (!plain) {
        TULVE_FUZZ_REQUIRE(!value);
        return 0;
    }
    char* end = nullptr;
    const float expected = std::strtof(token.c_str(), &end);
    const bool whole = end == token.c_str() + token.size();
    if (whole && std::isfinite(expected)) {
        TULVE_FUZZ_REQUIRE(value);
        TULVE_FUZZ_REQUIRE(std::memcmp(&*value, &expected, sizeof expected) == 0);
    } else {
        TULVE_FUZZ_REQUIRE(!value);
    }
    return 0;
}
