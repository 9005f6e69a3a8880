#pragma once

#include <stdexcept>
#include <string>

namespace tulve {

// Raised by NestedDataset::Resize for a shape it refuses to hold (a negative
// count, or more values than NestedDataset::kMaxValues). The dataset is left as
// it was before the call.
class DimensionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace tulve
