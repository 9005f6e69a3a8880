/*
 * Builds the text of a failed index check, such as "Index 5 out of bounds (length 3)", for the
 * base class, and keeps both numbers for handlers.
 */
#include "dataset/IndexError.h"

#include <string>

namespace tulve {

namespace {

std::string Describe(long long index, std::size_t length)
{
    std::string text = "Index ";
    text.append(std::to_string(index));
    text.append(" out of bounds (length ");
    text.append(std::to_string(length));
    text.append(")");
    return text;
}

} // namespace

IndexError::IndexError(long long index, std::size_t length)
    : std::out_of_range(Describe(index, length)), m_index(index), m_length(length)
{}

} // namespace tulve
