#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dataset/AnalysisWorkArrays.h"
#include "dataset/FloatArray.h"

namespace tulve {

// The measurements of one balanced nested design: sites, replicate samples per
// site, replicate analyses per sample, and one reference text per site.
//
// Every access tests each index against its level and throws IndexError when
// it lies outside; nothing is read or written then. The counts change only
// through Resize, which also shapes the analysis work arrays held here, so the
// design stays balanced by construction.
class NestedDataset
{
public:
    // Largest count of one level: the dimension spinners stop there.
    static constexpr int kMaxCount = 32000;
    // Largest number of values held. A zero count is counted as one, so that a
    // shape such as 32000 x 32000 x 0, whose per-sample arrays alone would need
    // gigabytes, is refused as well.
    static constexpr std::size_t kMaxValues = 4'000'000;

    NestedDataset() = default;

    // Sets the counts and reshapes values, work arrays and site references,
    // keeping every element inside both shapes and zeroing (or leaving empty)
    // the new ones. Throws DimensionError for a negative count, a count above
    // kMaxCount or more than kMaxValues values; the dataset is then unchanged,
    // as it is when an allocation fails (std::bad_alloc).
    void Resize(int sites, int samples, int analyses);

    // Whether Resize would accept the shape; the message says why not.
    static bool ShapeAllowed(int sites, int samples, int analyses, std::string* why = nullptr);

    int SiteCount() const noexcept { return m_sites; }
    int SampleCount() const noexcept { return m_samples; }
    int AnalysisCount() const noexcept { return m_analyses; }

    float Value(int site, int sample, int analysis) const
    {
        return m_values.at(site, sample, analysis);
    }
    void SetValue(int site, int sample, int analysis, float value)
    {
        m_values.at(site, sample, analysis) = value;
    }

    const std::string& SiteReference(int site) const;
    void SetSiteReference(int site, std::string reference);

    const FloatArray<3>& Values() const noexcept { return m_values; }
    AnalysisWorkArrays& WorkArrays() noexcept { return m_work; }
    const AnalysisWorkArrays& WorkArrays() const noexcept { return m_work; }

    // Compares the design and its data; the scratch work arrays do not count.
    bool operator==(const NestedDataset& other) const;

private:
    int m_sites = 0;
    int m_samples = 0;
    int m_analyses = 0;
    FloatArray<3> m_values;
    std::vector<std::string> m_siteReferences;
    AnalysisWorkArrays m_work;
};

} // namespace tulve
