#pragma once

#include <QImage>
#include <QMap>
#include <QString>

namespace tulve {

// The pictures of the user guide, made from the real program: a main window
// built in a scratch folder, fed a survey from the examples folder, run, and
// grabbed tab by tab; and two drawings that explain the nested design and the
// winsorising of the robust analysis. Needs a QApplication; nothing is shown.
//
// `clip` is the start-up clip to show in the window's corner (none when empty).
// Keys are the names the guide's source uses after "shot:". Throws
// std::runtime_error when the window cannot be built or fed.
QMap<QString, QImage> MakeGuidePictures(const QString& examplesDir, const QString& clip);

} // namespace tulve
