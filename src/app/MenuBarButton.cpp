#include "app/MenuBarButton.h"

#include <QCursor>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace tulve {

MenuBarButton::MenuBarButton(const QString& caption, QMenu* menu, QWidget* parent)
    : QToolButton(parent)
{
    setText(caption);
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    // The open menu holds the mouse, so the button may miss the leave event
    // and would stay drawn raised after the menu closes.
    connect(menu, &QMenu::aboutToHide, this, [this] { update(); });
}

void MenuBarButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.features &= ~QStyleOptionToolButton::HasMenu;
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        option.state &= ~QStyle::State_MouseOver;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace tulve
