#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "dataset/IndexError.h"

namespace tulve {

// A single-precision array of Rank levels stored flat, with every level's index
// tested on each access. Resize keeps each element whose indexes lie inside
// both the old and the new shape and zeroes the ones it adds.
template <std::size_t Rank> class FloatArray
{
public:
    using Shape = std::array<std::size_t, Rank>;

    const Shape& shape() const noexcept { return m_shape; }
    std::size_t size() const noexcept { return m_data.size(); }

    // Strong guarantee: on a failed allocation the array is unchanged.
    void Resize(const Shape& shape)
    {
        std::size_t total = 1;
        for (std::size_t extent : shape)
            total *= extent;
        std::vector<float> data(total, 0.0f);
        CopyOverlap(data, shape);
        m_data.swap(data);
        m_shape = shape;
    }

    template <typename... I> float& at(I... index)
    {
        return m_data[Offset({static_cast<long long>(index)...})];
    }
    template <typename... I> float at(I... index) const
    {
        return m_data[Offset({static_cast<long long>(index)...})];
    }

    // Unchecked flat storage for whole-array loops whose bounds come from shape().
    float* data() noexcept { return m_data.data(); }
    const float* data() const noexcept { return m_data.data(); }

    bool operator==(const FloatArray&) const = default;

private:
    std::size_t Offset(const std::array<long long, Rank>& index) const
    {
        std::size_t offset = 0;
        for (std::size_t level = 0; level < Rank; ++level) {
            if (index[level] < 0 || static_cast<std::size_t>(index[level]) >= m_shape[level])
                throw IndexError(index[level], m_shape[level]);
            offset = offset * m_shape[level] + static_cast<std::size_t>(index[level]);
        }
        return offset;
    }

    void CopyOverlap(std::vector<float>& target, const Shape& shape) const
    {
        Shape common{};
        std::size_t rows = 1;
        for (std::size_t level = 0; level < Rank; ++level) {
            common[level] = std::min(shape[level], m_shape[level]);
            if (level + 1 < Rank)
                rows *= common[level];
        }
        const std::size_t run = common[Rank - 1];
        if (rows == 0 || run == 0)
            return;
        // Walk every row of the common region; the last level is one contiguous run.
        std::array<std::size_t, Rank> index{};
        for (std::size_t row = 0; row < rows; ++row) {
            std::size_t from = 0;
            std::size_t to = 0;
            for (std::size_t level = 0; level < Rank; ++level) {
                from = from * m_shape[level] + index[level];
                to = to * shape[level] + index[level];
            }
            std::copy_n(m_data.begin() + static_cast<std::ptrdiff_t>(from), run,
                        target.begin() + static_cast<std::ptrdiff_t>(to));
            for (std::size_t level = Rank - 1; level-- > 0;) {
                if (++index[level] < common[level])
                    break;
                index[level] = 0;
            }
        }
    }

    Shape m_shape{};
    std::vector<float> m_data;
};

} // namespace tulve
