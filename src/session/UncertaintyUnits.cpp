/*
 * Keeps one unit string per project path in QSettings. Reading and writing build the same Key and
 * both pass the text through Clean, so a stored value that was altered elsewhere still comes back
 * in the shown form.
 */
#include "session/UncertaintyUnits.h"

#include <QFileInfo>
#include <QSettings>

namespace tulve {

namespace {

QSettings& DefaultSettings()
{
    static QSettings settings(QStringLiteral("TULVE"), QStringLiteral("TULVE"));
    return settings;
}

} // namespace

UncertaintyUnits::UncertaintyUnits(QSettings* settings)
    : m_settings(settings ? settings : &DefaultSettings())
{}

QString UncertaintyUnits::Key(const QString& projectFile) const
{
    // A path holds the settings' group separator, so it is stored encoded.
    const QByteArray path = QFileInfo(projectFile).absoluteFilePath().toUtf8();
    // Plain Base64 can contain '/', which would split the key into groups; the URL alphabet has
    // '-' and '_' in its place.
    return QStringLiteral("UncertaintyUnits/") +
           QString::fromLatin1(
               path.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString UncertaintyUnits::UnitFor(const QString& projectFile) const
{
    if (projectFile.isEmpty())
        return {};
    return Clean(m_settings->value(Key(projectFile)).toString());
}

void UncertaintyUnits::Remember(const QString& projectFile, const QString& unit)
{
    if (projectFile.isEmpty())
        return;
    const QString clean = Clean(unit);
    // A unit of blanks alone is empty after Clean, so it removes the entry too.
    if (clean.isEmpty())
        m_settings->remove(Key(projectFile));
    else
        m_settings->setValue(Key(projectFile), clean);
    m_settings->sync();
}

QString UncertaintyUnits::Clean(const QString& unit)
{
    QString clean;
    for (const QChar c : unit)
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator &&
            c != QChar::ParagraphSeparator)
            clean += c;
    // Leading spaces go before the cut, so they use up none of the kMaxLength characters.
    return clean.trimmed().left(kMaxLength);
}

} // namespace tulve
