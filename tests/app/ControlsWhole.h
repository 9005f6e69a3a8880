#pragma once

// The check that a window's layout is readable, whatever the positions its
// constructor gives: every control whole and inside its window.

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace tulve::test {

// Where a control shows its content, in `window`'s coordinates: for a label
// of one line of text, where the text is inked (QLabel centres it vertically
// and starts it at the left edge); for any other control, its whole rectangle.
inline QRect ContentRect(const QWidget& control, const QWidget& window)
{
    const QRect box(control.mapTo(&window, QPoint(0, 0)), control.size());
    const auto* label = qobject_cast<const QLabel*>(&control);
    if (label == nullptr || label->text().isEmpty() || label->wordWrap())
        return box;
    const QFontMetrics metrics(label->font());
    const int baseline = (label->height() - metrics.height()) / 2 + metrics.ascent();
    return metrics.tightBoundingRect(label->text()).translated(box.topLeft() + QPoint(0, baseline));
}

// What a control needs to show its content whole. A push button's own hint
// holds the style's smallest button, wider than its text needs, so a button
// asks for its text and the style's margins only.
inline QSize ContentSize(const QWidget& control)
{
    const auto* button = qobject_cast<const QPushButton*>(&control);
    if (button == nullptr)
        return control.minimumSizeHint();
    const QFontMetrics metrics(button->font());
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return {metrics.horizontalAdvance(button->text()) + 2 * margin, metrics.height()};
}

// One line for each control of `window` (a child with a designed object name,
// not one of Qt's parts, shown with the window) that is cut off by the window,
// smaller than its content asks for, or whose content runs into a sibling's;
// empty when every control is whole.
inline QStringList ControlsNotWhole(const QWidget& window)
{
    QList<const QWidget*> controls;
    for (const QWidget* control : window.findChildren<QWidget*>())
        if (!control->objectName().isEmpty() && !control->objectName().startsWith("qt_") &&
            !control->isHidden())
            controls << control;
    QStringList problems;
    for (const QWidget* control : controls) {
        const QString name = control->objectName();
        const QRect box(control->mapTo(&window, QPoint(0, 0)), control->size());
        if (!window.rect().contains(box))
            problems << name + QStringLiteral(" leaves its window");
        const QSize hint = ContentSize(*control);
        if (control->width() < hint.width() || control->height() < hint.height())
            problems << name + QStringLiteral(" is smaller than its content needs");
        for (const QWidget* other : controls)
            if (other != control && other->parentWidget() == control->parentWidget() &&
                ContentRect(*control, window).intersects(ContentRect(*other, window)))
                problems << name + QStringLiteral(" runs into ") + other->objectName();
    }
    return problems;
}

} // namespace tulve::test
