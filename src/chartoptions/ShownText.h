#pragma once

#include <QLineEdit>
#include <QString>

namespace tulve {

// Shows `text` in `edit` unless it is already there: a load that sets the
// text the user is typing must not move the cursor to its end.
inline void ShowText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace tulve
