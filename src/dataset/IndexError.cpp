#include "dataset/IndexError.h"

#include <string>

namespace tulve {

IndexError::IndexError(long long index, std::size_t length)
    : std::out_of_range("Index " + std::to_string(index) + " out of bounds (length " +
                        std::to_string(length) + ")"),
      m_index(index), m_length(length)
{
}

} // namespace tulve
