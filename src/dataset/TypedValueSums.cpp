/*
 * Condenses typed values sample by sample: Add fills a one-sample buffer and calls CloseSample
 * when it is full, which stores the mean and adds the squared deviations.
 */
#include "dataset/TypedValueSums.h"

#include <algorithm>
#include <cmath>

namespace tulve {

TypedValueSums::TypedValueSums(int sites, int samples, int analyses)
    : m_sites(std::max(sites, 0)), m_samples(std::max(samples, 0)),
      m_analyses(std::max(analyses, 1)), m_sample(static_cast<std::size_t>(m_analyses))
{
    m_means.reserve(static_cast<std::size_t>(m_sites) * static_cast<std::size_t>(m_samples));
}

bool TypedValueSums::Complete() const noexcept
{
    return !m_overfilled && m_inSample == 0 && m_sites > 0 && m_samples > 0 &&
           m_means.size() ==
               static_cast<std::size_t>(m_sites) * static_cast<std::size_t>(m_samples);
}

void TypedValueSums::CloseSample()
{
    m_inSample = 0;
    // A sample beyond the design, the seventh of a 2 x 3 one, is dropped, and the flag keeps
    // Complete() false from then on.
    if (m_means.size() == static_cast<std::size_t>(m_sites) * static_cast<std::size_t>(m_samples)) {
        m_overfilled = true;
        return;
    }
    double sum = 0;
    for (double x : m_sample) {
        sum += x;
        m_largest = std::max(m_largest, std::fabs(x));
    }
    const double mean = sum / static_cast<double>(m_sample.size());
    // Deviations need the finished mean, hence a second pass: 1, 2, 6 have mean 3 and add 4 + 1 +
    // 9 = 14.
    double squares = 0;
    for (double x : m_sample)
        squares += (x - mean) * (x - mean);
    m_means.push_back(mean);
    m_withinSquares += squares;
}

} // namespace tulve
