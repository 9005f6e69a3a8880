#pragma once

#include <cstddef>
#include <stdexcept>

namespace tulve {

// Raised by every checked array access of the dataset and the analysis work
// arrays when an index lies below 0 or at or beyond the length of its level.
// Nothing has been read or written when it is thrown.
class IndexError : public std::out_of_range
{
public:
    IndexError(long long index, std::size_t length);

    long long index() const noexcept { return m_index; }
    std::size_t length() const noexcept { return m_length; }

private:
    long long m_index;
    std::size_t m_length;
};

} // namespace tulve
