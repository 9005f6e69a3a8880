#pragma once

#include <QWidget>

namespace tulve {

// The control bar that holds the window's two tool bars: it draws one band
// grip left of each tool bar that is its direct child.
class ControlBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tulve
