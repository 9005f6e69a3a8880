#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tulve {

// An edit box with up and down arrows beside it: the dialog's number boxes.
//
// The text is the user's: anything may be typed, a number beyond the arrows'
// range, an empty box, "00", and TextChanged follows every change of it,
// typed or stepped. The arrows keep a position within Minimum..Maximum: a
// click (or the Up and Down keys in the box) starts from the number in the
// box, brought into the range, or from the last position when the box holds
// no number, steps by one and shows the new position as the text. Clicked
// follows every arrow click, also one that stops at a limit.
class NumberBox : public QWidget
{
    Q_OBJECT

public:
    NumberBox(int minimum, int maximum, int position, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    QString Text() const;
    // Leaves the box alone when it already shows `text`.
    void SetText(const QString& text);

    int Minimum() const noexcept { return m_minimum; }
    int Maximum() const noexcept { return m_maximum; }
    int Position() const noexcept { return m_position; }
    // Brings `position` into the range and shows it.
    void SetPosition(int position);

    // What an arrow click does: +1 for up, -1 for down.
    void Step(int steps);

Q_SIGNALS:
    void TextChanged();
    void Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitSize();
    int Clamped(long long position) const;

    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum;
    int m_maximum;
    int m_position;
};

} // namespace tulve
