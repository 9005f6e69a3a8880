#pragma once

#include <QToolButton>

class QMenu;

namespace tulve {

// A caption button of ToolBar1 that drops its menu, drawn like a menu bar's
// entry: without the arrow that marks a tool button's menu, and not left
// raised once its menu closes. The menu is not owned.
class MenuBarButton : public QToolButton
{
public:
    MenuBarButton(const QString& caption, QMenu* menu, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tulve
