#include "analysis/BootstrapStream.h"

namespace tulve {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) noexcept
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) noexcept
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

BootstrapStream::BootstrapStream(std::uint64_t seed, std::uint64_t resample) noexcept
{
    // The seed and the resample number are mixed before they seed SplitMix64,
    // so that neighbouring seeds or resamples start far apart in its sequence.
    std::uint64_t key = seed;
    const std::uint64_t seedHash = SplitMix64(key);
    std::uint64_t state = seedHash ^ (resample * 0xd1b54a32d192ed03u);
    for (std::uint64_t& word : m_state)
        word = SplitMix64(state);
}

std::uint64_t BootstrapStream::Next() noexcept
{
    const std::uint64_t result = RotateLeft(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = RotateLeft(m_state[3], 45);
    return result;
}

int BootstrapStream::Index(int count) noexcept
{
    const auto n = static_cast<std::uint64_t>(count);
    // The largest multiple of n that fits: draws at or above it are redrawn.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t draw = Next();
    while (draw >= limit)
        draw = Next();
    return static_cast<int>(draw % n);
}

} // namespace tulve
