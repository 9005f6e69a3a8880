#pragma once

namespace tulve {

// The main window's active tab; None once every tab is hidden (the closed
// state of the project commands), which a tab widget itself cannot express.
enum class Page
{
    None,
    Data,
    Chart,
    Results
};

} // namespace tulve
