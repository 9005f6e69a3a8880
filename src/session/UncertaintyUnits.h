#pragma once

#include <QString>

class QSettings;

namespace tulve {

// The unit of the uncertainty statement (text such as "mg/kg"), remembered
// per project file in the user's settings: the design stores nothing between
// runs and the project file's format is fixed, so this is TULVE's one stored
// setting. A project file is known by its absolute path.
//
// Needs a QCoreApplication for the default settings (TULVE's own, under the
// organisation and application name); tests give a settings object of their
// own, which must outlive this one. Nothing is stored for an unnamed project.
class UncertaintyUnits
{
public:
    explicit UncertaintyUnits(QSettings* settings = nullptr);

    // The unit remembered for `projectFile`; empty for none or an unnamed project.
    QString UnitFor(const QString& projectFile) const;
    // Remembers `unit` (cleaned by Clean) for `projectFile`; an empty unit
    // forgets the one remembered.
    void Remember(const QString& projectFile, const QString& unit);

    // The unit as shown and printed: white space at the ends removed, line
    // breaks, tabs and other control characters dropped, at most kMaxLength
    // characters.
    static QString Clean(const QString& unit);
    static constexpr int kMaxLength = 32;

private:
    QString Key(const QString& projectFile) const;

    QSettings* m_settings;
};

} // namespace tulve
