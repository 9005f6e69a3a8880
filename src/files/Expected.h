#pragma once

#include "files/FileError.h"

#include <optional>
#include <utility>
#include <variant>

namespace tulve {

// A value or the FileError that prevented it (GCC 12 has no std::expected).
template <typename T> class Expected
{
public:
    Expected(T value) : m_state(std::move(value)) {}
    Expected(FileError error) : m_state(std::move(error)) {}

    bool ok() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const FileError& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, FileError> m_state;
};

// The outcome of a write: empty on success.
using WriteStatus = std::optional<FileError>;

} // namespace tulve
