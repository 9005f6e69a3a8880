/*
 * Builds small datasets from literal values and reads whole files as text, so that tests can state
 * their input in one line.
 */
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "dataset/NestedDataset.h"

namespace tulve::test {

// A dataset from its values in file order: site by site, analysis fastest.
inline NestedDataset MakeDataset(int sites, int samples, int analyses,
                                 std::initializer_list<float> values)
{
    // Value (i, j, k) is number (i * samples + j) * analyses + k of the list. Missing values
    // become 0 and surplus ones are ignored.
    NestedDataset d;
    d.Resize(sites, samples, analyses);
    auto v = values.begin();
    for (int i = 0; i < sites; ++i) {
        d.SetSiteReference(i, "S" + std::to_string(i + 1));
        for (int j = 0; j < samples; ++j)
            for (int k = 0; k < analyses; ++k)
                d.SetValue(i, j, k, v == values.end() ? 0.0f : *v++);
    }
    return d;
}

// The worked example: site 1 = (10, 11 | 12, 13), site 2 = (20, 21 | 22, 23).
inline NestedDataset WorkedExample()
{
    return MakeDataset(2, 2, 2, {10, 11, 12, 13, 20, 21, 22, 23});
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string.
inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tulve::test
