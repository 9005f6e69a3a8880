/*
 * Checks and applies the shape of a nested design and guards access to its site references. Resize
 * lets ShapeAllowed judge the counts first and throws its refusal text as a DimensionError. An
 * accepted shape is applied to values, work arrays and references alike, so that they agree with
 * the three counts. Equality covers counts, values and references.
 */
#include "dataset/NestedDataset.h"

#include <utility>

#include "dataset/DimensionError.h"

namespace tulve {

bool NestedDataset::ShapeAllowed(int sites, int samples, int analyses, std::string* why)
{
    auto refuse = [why](std::string text) {
        if (why)
            *why = std::move(text);
        return false;
    };
    const int counts[] = {sites, samples, analyses};
    const char* names[] = {"sites", "replicate samples", "replicate analyses"};
    // Counts are tested in level order and the first bad one ends the check, so -1 x 40000 x 1
    // reports only the negative sites.
    for (int level = 0; level < 3; ++level) {
        if (counts[level] < 0)
            return refuse(std::string("The number of ") + names[level] + " cannot be negative (" +
                          std::to_string(counts[level]) + ").");
        if (counts[level] > kMaxCount)
            return refuse(std::string("The number of ") + names[level] + " (" +
                          std::to_string(counts[level]) + ") exceeds the limit of " +
                          std::to_string(kMaxCount) + ".");
    }
    // Each count is at most 32000 by now, so the product stays below 3.3e13 and fits a 64-bit
    // size_t. With zero taken as one, 32000 x 32000 x 0 gives 1,024,000,000, above the limit.
    std::size_t values = 1;
    for (int count : counts)
        values *= static_cast<std::size_t>(count > 0 ? count : 1);
    if (values > kMaxValues)
        return refuse("A design of " + std::to_string(sites) + " x " + std::to_string(samples) +
                      " x " + std::to_string(analyses) + " would hold " + std::to_string(values) +
                      " values; TULVE holds at most " + std::to_string(kMaxValues) + ".");
    return true;
}

void NestedDataset::Resize(int sites, int samples, int analyses)
{
    std::string why;
    if (!ShapeAllowed(sites, samples, analyses, &why))
        throw DimensionError(why);

    const auto n = static_cast<std::size_t>(sites);
    const auto s = static_cast<std::size_t>(samples);
    const auto a = static_cast<std::size_t>(analyses);

    // Reshape copies first and commits only when every allocation has worked,
    // so a failure leaves the old design whole.
    FloatArray<3> values = m_values;
    AnalysisWorkArrays work = m_work;
    std::vector<std::string> references = m_siteReferences;
    values.Resize({n, s, a});
    work.AnalysisResiduals.Resize({n, s, a});
    work.SampleMeans.Resize({n, s});
    work.SampleResiduals.Resize({n, s});
    work.SiteMeans.Resize({n});
    work.SiteResiduals.Resize({n});
    references.resize(n);

    // Only moves and integer assignments remain from here, and none of them allocates, so arrays
    // and counts change together.
    m_values = std::move(values);
    m_work = std::move(work);
    m_siteReferences = std::move(references);
    m_sites = sites;
    m_samples = samples;
    m_analyses = analyses;
}

const std::string& NestedDataset::SiteReference(int site) const
{
    if (site < 0 || static_cast<std::size_t>(site) >= m_siteReferences.size())
        throw IndexError(site, m_siteReferences.size());
    return m_siteReferences[static_cast<std::size_t>(site)];
}

void NestedDataset::SetSiteReference(int site, std::string reference)
{
    // The list is empty until the first Resize, so before it even site 0 throws.
    if (site < 0 || static_cast<std::size_t>(site) >= m_siteReferences.size())
        throw IndexError(site, m_siteReferences.size());
    m_siteReferences[static_cast<std::size_t>(site)] = std::move(reference);
}

bool NestedDataset::operator==(const NestedDataset& other) const
{
    return m_sites == other.m_sites && m_samples == other.m_samples &&
           m_analyses == other.m_analyses && m_values == other.m_values &&
           m_siteReferences == other.m_siteReferences;
}

} // namespace tulve
