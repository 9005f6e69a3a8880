#pragma once

#include <cstdint>

namespace tulve {

// The random draws of one bootstrap resample, defined bit for bit here rather
// than by a library's distribution, so that a statement is the same with every
// compiler, library and machine: xoshiro256** (Blackman and Vigna), its state
// filled by SplitMix64 from the statement's seed and the resample's number.
// Every resample has a stream of its own, so resamples can run on any number
// of threads in any order and still draw the same sites.
class BootstrapStream
{
public:
    BootstrapStream(std::uint64_t seed, std::uint64_t resample) noexcept;

    std::uint64_t Next() noexcept;

    // A uniformly distributed index in 0 .. count - 1, without the bias of a
    // plain remainder: draws from the incomplete last block are rejected.
    // Requires count >= 1.
    int Index(int count) noexcept;

private:
    std::uint64_t m_state[4];
};

} // namespace tulve
