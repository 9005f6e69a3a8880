/*
 * Holds nested values of uneven shape and decides whether variance components can be estimated
 * from them. A balanced grid and its mask of missing cells are turned into lists of the values
 * that remain, and the constructor checks these for non-finite numbers before it drops empty
 * samples. Construction does not reject a poor shape: the refusal check reports it later as text,
 * so a caller has to ask for that before computing.
 */
#include "analysis/UnbalancedDesign.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "dataset/NestedDataset.h"

namespace tulve {

namespace {

// Only a count of exactly 1 stays singular: "0 sites", "1 site", "2 sites".
std::string Plural(std::size_t count, const char* word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

} // namespace

UnbalancedDesign::UnbalancedDesign(std::vector<Site> sites)
{
    // Runs before the empty samples are erased, so that the message numbers samples as the caller
    // passed them. The break leaves only the innermost loop; the tests of m_badValue end the outer
    // two, which keeps the first fault found.
    for (std::size_t i = 0; i < sites.size() && !m_badValue; ++i)
        for (std::size_t j = 0; j < sites[i].size() && !m_badValue; ++j)
            for (std::size_t k = 0; k < sites[i][j].size(); ++k)
                if (!std::isfinite(sites[i][j][k])) {
                    m_badValue = "The value of site " + std::to_string(i + 1) + ", sample " +
                                 std::to_string(j + 1) + ", analysis " + std::to_string(k + 1) +
                                 " is not a finite number; correct it or mark it missing.";
                    break;
                }
    // Erases samples but not sites: a site left with none keeps its place, so Refusal can still
    // name it by its position.
    for (Site& site : sites)
        std::erase_if(site, [](const Sample& sample) { return sample.empty(); });
    m_sites = std::move(sites);
}

UnbalancedDesign UnbalancedDesign::FromDataset(const NestedDataset& dataset,
                                               const std::vector<bool>& missing)
{
    const int sites = dataset.SiteCount();
    const int samples = dataset.SampleCount();
    const int analyses = dataset.AnalysisCount();
    const std::size_t cells = static_cast<std::size_t>(sites) * static_cast<std::size_t>(samples) *
                              static_cast<std::size_t>(analyses);
    // Checked before the loops because missing[cell] is read there without a bounds check.
    if (missing.size() != cells)
        throw std::invalid_argument("missing-value mask of " + std::to_string(missing.size()) +
                                    " flags for " + std::to_string(cells) + " values");
    std::vector<Site> values(static_cast<std::size_t>(sites));
    // Advances with k whether or not the cell is missing, so it equals (i * samples + j) *
    // analyses + k: with 2 samples of 2 analyses, i = 1, j = 0, k = 1 is cell 5.
    std::size_t cell = 0;
    for (int i = 0; i < sites; ++i) {
        Site& site = values[static_cast<std::size_t>(i)];
        site.resize(static_cast<std::size_t>(samples));
        for (int j = 0; j < samples; ++j)
            for (int k = 0; k < analyses; ++k, ++cell)
                if (!missing[cell])
                    site[static_cast<std::size_t>(j)].push_back(dataset.Value(i, j, k));
    }
    return UnbalancedDesign(std::move(values));
}

int UnbalancedDesign::SampleCount() const noexcept
{
    std::size_t count = 0;
    for (const Site& site : m_sites)
        count += site.size();
    return static_cast<int>(count);
}

std::size_t UnbalancedDesign::ValueCount() const noexcept
{
    std::size_t count = 0;
    for (const Site& site : m_sites)
        for (const Sample& sample : site)
            count += sample.size();
    return count;
}

bool UnbalancedDesign::IsBalanced() const noexcept
{
    if (m_sites.empty())
        return true;
    const std::size_t samples = m_sites.front().size();
    // The first sample of the first site sets the size to match. When that site has no samples
    // there is no front() to read, and the design counts as balanced only if the other sites are
    // empty too.
    const std::size_t analyses = samples == 0 ? 0 : m_sites.front().front().size();
    return std::ranges::all_of(m_sites, [&](const Site& site) {
        return site.size() == samples &&
               std::ranges::all_of(site, [&](const Sample& s) { return s.size() == analyses; });
    });
}

std::optional<std::string> UnbalancedDesign::Refusal() const
{
    if (m_badValue)
        return m_badValue;
    if (m_sites.size() < 2)
        return "The design has " + Plural(m_sites.size(), "site") +
               "; the analysis needs at least 2: add " + Plural(2 - m_sites.size(), "site") +
               " with values.";

    std::vector<std::size_t> empty;
    for (std::size_t i = 0; i < m_sites.size(); ++i)
        if (m_sites[i].empty())
            empty.push_back(i + 1);
    // Comes before the two replicate checks, so those can take it that every site has a sample
    // with a value. The list stops after ten site numbers, while the count in the message stays
    // complete.
    if (!empty.empty()) {
        std::string list;
        for (std::size_t i = 0; i < empty.size() && i < 10; ++i)
            list += (i == 0 ? "" : ", ") + std::to_string(empty[i]);
        if (empty.size() > 10)
            list += ", ...";
        if (empty.size() == 1)
            return "Site " + list + " has no value: enter at least one value there.";
        return Plural(empty.size(), "site") + " have no value (sites " + list +
               "): enter at least one value at each of them.";
    }

    const std::size_t samples = static_cast<std::size_t>(SampleCount());
    const bool repeatedAnalysis = std::ranges::any_of(m_sites, [](const Site& site) {
        return std::ranges::any_of(site, [](const Sample& s) { return s.size() >= 2; });
    });
    // One sample with 2 analyses is enough: it makes the number of values exceed the number of
    // samples, which leaves the analysis level at least 1 degree of freedom.
    if (!repeatedAnalysis)
        return "None of the " + Plural(samples, "sample") +
               " has 2 analyses, so the analysis component cannot be estimated: add a second "
               "analysis to at least one sample.";

    // Likewise one site with 2 samples makes the samples outnumber the sites and leaves the
    // sampling level at least 1 degree of freedom.
    const bool repeatedSample =
        std::ranges::any_of(m_sites, [](const Site& site) { return site.size() >= 2; });
    if (!repeatedSample)
        return "None of the " + Plural(m_sites.size(), "site") +
               " has 2 samples with values, so the sampling component cannot be estimated: add "
               "a second sample with a value to at least one site.";
    return std::nullopt;
}

} // namespace tulve
