#pragma once

#include <cstddef>
#include <vector>

namespace tulve {

// The values of a design as the user typed them (a file's tokens, the grid's
// texts), read in double and condensed as they arrive into what a
// double-precision nested analysis needs from them: each sample's mean and the
// sum of squared deviations of the analyses from their sample's mean. The
// precision check compares the single-precision figures with these, so that
// the rounding of each value to single precision on storage is charged to the
// figures; and since only one sample's analyses are held at a time, a design
// of millions of values needs no copy of them.
//
// Values come in dataset order (site, then sample, then analysis fastest).
// Complete() says whether exactly the shape's number of values came; a reader
// that stopped early leaves the sums incomplete, and incomplete sums are not
// to be used.
class TypedValueSums
{
public:
    TypedValueSums() = default;
    TypedValueSums(int sites, int samples, int analyses);

    void Add(double typed)
    {
        m_sample[m_inSample++] = typed;
        if (m_inSample == m_sample.size())
            CloseSample();
    }

    int SiteCount() const noexcept { return m_sites; }
    int SampleCount() const noexcept { return m_samples; }
    int AnalysisCount() const noexcept { return m_analyses; }
    bool Complete() const noexcept;

    // Indexed site * SampleCount() + sample.
    const std::vector<double>& SampleMeans() const noexcept { return m_means; }
    double WithinSampleSumOfSquares() const noexcept { return m_withinSquares; }
    // The largest magnitude among the values: the scale of their rounding.
    double LargestMagnitude() const noexcept { return m_largest; }

private:
    void CloseSample();

    int m_sites = 0;
    int m_samples = 0;
    int m_analyses = 0;
    std::vector<double> m_sample{0.0};
    std::size_t m_inSample = 0;
    std::vector<double> m_means;
    double m_withinSquares = 0;
    double m_largest = 0;
    bool m_overfilled = false;
};

} // namespace tulve
