/*
 * Joins a line edit and two arrow buttons into one number control. The text and m_position are
 * separate: typing changes only the text, and the next step brings them together again. Arrow
 * clicks and the Up and Down keys both end in Step.
 */
#include "chartoptions/NumberBox.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tulve {

namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(15);
    return button;
}

} // namespace

// Clamped reads m_minimum and m_maximum, so m_position has to stay declared after them in the
// class; members are initialised in that order.
NumberBox::NumberBox(int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_up(MakeArrow(Qt::UpArrow, this)),
      m_down(MakeArrow(Qt::DownArrow, this)), m_minimum(minimum), m_maximum(maximum),
      m_position(Clamped(position))
{
    m_edit->setText(QString::number(m_position));
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addLayout(arrows);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FitSize();

    // Connected after the first text is set, so construction emits no TextChanged.
    connect(m_edit, &QLineEdit::textChanged, this, &NumberBox::TextChanged);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
}

QString NumberBox::Text() const
{
    return m_edit->text();
}

void NumberBox::SetText(const QString& text)
{
    // Setting an equal text again would still move the cursor to the end.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

// Takes a long long so that a sum in Step is brought into the range before it is narrowed to int.
int NumberBox::Clamped(long long position) const
{
    return static_cast<int>(std::clamp<long long>(position, m_minimum, m_maximum));
}

void NumberBox::SetPosition(int position)
{
    m_position = Clamped(position);
    m_edit->setText(QString::number(m_position));
}

void NumberBox::Step(int steps)
{
    bool number = false;
    const int typed = m_edit->text().toInt(&number);
    // With a range of 1 to 100, a typed 250 counts as 100, so a step down gives 99. An empty box
    // steps from m_position instead.
    const long long from = number ? Clamped(typed) : m_position;
    m_position = Clamped(from + steps);
    const QString shown = QString::number(m_position);
    if (m_edit->text() != shown)
        m_edit->setText(shown);
    Q_EMIT Clicked();
}

void NumberBox::FitSize()
{
    // Room for five digits in the box's own font; the two arrows share the
    // edit's height.
    m_edit->setFixedWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 10);
    // Rounded up: a height of 21 gives arrows of 11 and an edit of 22.
    const int half = (m_edit->sizeHint().height() + 1) / 2;
    m_edit->setFixedHeight(2 * half);
    m_up->setFixedHeight(half);
    m_down->setFixedHeight(half);
}

void NumberBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        FitSize();
    QWidget::changeEvent(event);
}

bool NumberBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Keeps the edit from handling the key as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tulve
