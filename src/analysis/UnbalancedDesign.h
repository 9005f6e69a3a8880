#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tulve {

class NestedDataset;

// The values of a nested design whose samples may hold different numbers of
// analyses and whose sites may hold different numbers of samples: what is
// left of a balanced grid once its missing cells are taken out.
//
// Needs nothing; any shape can be built, so that a design the analysis cannot
// use is still held and Refusal can say what it lacks. Promises that no sample
// is empty: a sample without values is dropped on construction (a site whose
// samples all go is kept, with none, for Refusal to name). Values are held in
// double as given; a non-finite one is kept and refused by Refusal with its
// place in the grid. Throws only where stated.
class UnbalancedDesign
{
public:
    using Sample = std::vector<double>;
    using Site = std::vector<Sample>;

    UnbalancedDesign() = default;

    // Sites in order, each a list of samples, each a list of analyses. The
    // places Refusal names are 1-based positions in these lists before empty
    // samples are dropped.
    explicit UnbalancedDesign(std::vector<Site> sites);

    // The dataset's values with the cells flagged in `missing` left out.
    // `missing` holds one flag per value, site by site, sample by sample
    // within a site, analysis by analysis within a sample (the order of the
    // project file). Throws std::invalid_argument when its length is not the
    // dataset's number of values.
    static UnbalancedDesign FromDataset(const NestedDataset& dataset,
                                        const std::vector<bool>& missing);

    const std::vector<Site>& Sites() const noexcept { return m_sites; }
    int SiteCount() const noexcept { return static_cast<int>(m_sites.size()); }
    // Samples with at least one value, over all sites.
    int SampleCount() const noexcept;
    std::size_t ValueCount() const noexcept;

    // Whether every site has the same number of samples and every sample the
    // same number of analyses.
    bool IsBalanced() const noexcept;

    // Why the three variance components cannot be estimated from this design,
    // as a message for the user that names what is missing and what to add;
    // nothing when they can. The first fault found in this order is named: a
    // value that is not a finite number, fewer than 2 sites, sites with no
    // value, no sample with 2 analyses, no site with 2 samples.
    std::optional<std::string> Refusal() const;

    bool operator==(const UnbalancedDesign&) const = default;

private:
    std::vector<Site> m_sites;
    // The first non-finite value met on construction, as a message.
    std::optional<std::string> m_badValue;
};

} // namespace tulve
