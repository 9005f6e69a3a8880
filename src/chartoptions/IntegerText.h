#pragma once

#include <QString>

namespace tulve {

// The conversion of the dialog's number boxes: the whole text as a decimal
// integer, an optional sign and digits, nothing else (no blanks, no group
// separators, no empty text), in the range of a 32-bit int. Throws
// std::invalid_argument with a message quoting the text otherwise, e.g.
// "'' is not a valid integer value".
int TextToInteger(const QString& text);

} // namespace tulve
