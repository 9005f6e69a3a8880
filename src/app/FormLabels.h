#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// Fonts and fixed-place labels of the splash window and the About box, which
// are laid out to the pixel rather than by layouts.
namespace tulve {

// The designed "MS Sans Serif" is a Windows bitmap font; Liberation Sans has the
// metrics of Arial, close to it at these small pixel heights.
QFont PlainFont(int pixelHeight, bool bold);

// Asking for "Times New Roman" by name lets fontconfig pick its metric twin
// (Liberation Serif); the style hint covers systems without that alias.
QFont TitleFont(int pixelHeight);

// The credit lines that the splash window and the About box both show: the
// notice, its year and maker, and three lines about the program.
inline constexpr const char* kCreditNotice = "Copyright";
inline constexpr const char* kCreditYear = "2026";
inline constexpr const char* kCreditMaker = "The TULVE project";
inline constexpr const char* kCreditLines[3] = {
    "Robust nested analysis of variance", "for geochemical sampling surveys", "Built with Qt 6"};

// A plain-text label of its own size with its top-left corner at (left, top).
QLabel* PlaceLabel(QWidget* parent, const char* name, const QString& text, const QFont& font,
                   int left, int top);

} // namespace tulve
