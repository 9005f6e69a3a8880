#pragma once

class QKeyEvent;

namespace tulve {

// Ctrl+Tab and Ctrl+Shift+Tab, Qt's keys for leaving a control that uses Tab
// itself (the grid moves between its cells with Tab, the results text takes
// Tab as text). Returns 1 for on to the next control, -1 for back to the
// previous one, 0 for any other key. Alt or Meta held make it no such key.
int FocusStepOfKey(const QKeyEvent& event);

} // namespace tulve
