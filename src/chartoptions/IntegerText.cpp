/*
 * Turns a text into an int in two stages, first its characters and then its range, and throws when
 * either fails.
 */
#include "chartoptions/IntegerText.h"

#include <stdexcept>

namespace tulve {

int TextToInteger(const QString& text)
{
    bool digits = !text.isEmpty();
    for (qsizetype i = 0; i < text.size() && digits; ++i) {
        const QChar c = text.at(i);
        // A sign counts only with something after it, so "-" alone fails.
        const bool sign = i == 0 && (c == u'-' || c == u'+') && text.size() > 1;
        digits = sign || (c >= u'0' && c <= u'9');
    }
    bool fits = false;
    const int value = digits ? text.toInt(&fits, 10) : 0;
    if (!digits || !fits)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

} // namespace tulve
