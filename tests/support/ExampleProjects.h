#pragma once

#include <string>

#include "dataset/NestedDataset.h"

namespace tulve::test {

// The project `name` of examples/ ("lake-lead-12x3x2.prj"), read as TULVE
// reads it. Throws std::runtime_error with the reader's message when it cannot
// be read, which fails the test that asked.
NestedDataset ExampleProject(const std::string& name);

// The same for a project of tests/data ("nd-isotope-8x2x2.prj").
NestedDataset TestDataProject(const std::string& name);

} // namespace tulve::test
