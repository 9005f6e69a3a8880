#pragma once

#include <optional>
#include <utility>
#include <variant>

#include "files/FileError.h"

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

// Work that yields nothing but may fail: a write, a check.
template <> class Expected<void>
{
public:
    Expected() = default;
    Expected(FileError error) : m_error(std::move(error)) {}

    bool ok() const noexcept { return !m_error; }
    explicit operator bool() const noexcept { return ok(); }

    const FileError& error() const { return *m_error; }

private:
    std::optional<FileError> m_error;
};

} // namespace tulve
