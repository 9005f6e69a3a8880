#pragma once

#include <QWidget>

class QCloseEvent;
class QFrame;
class QLabel;
class QTimer;

// The start-up window: logo, name, version and credit lines on a tooltip-coloured
// panel, without border or caption, above the application's other windows.
//
// Created on the heap as a top-level window before the main window, it closes
// itself on the first tick of Timer1 (3000 ms after construction) and deletes
// itself when it closes; nothing may keep a pointer to it past that tick. Its
// closing never quits the application.
class TSplashForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 281;
    static constexpr int kClientHeight = 167;
    static constexpr int kLifetimeMs = 3000;

    explicit TSplashForm(QWidget* parent = nullptr);
    ~TSplashForm() override;

    // Centres the window on its screen, shows it and paints it before returning,
    // so that it is on the screen while the rest of start-up runs without an
    // event loop.
    void ShowAndPaint();

    QFrame* SplashPanel = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;       // "TULVE"
    QLabel* Label3 = nullptr;       // subtitle
    QLabel* Label4 = nullptr;       // version
    QLabel* NoticeLabel = nullptr;  // first credit line: "Copyright"
    QLabel* SignLabel = nullptr;    // first credit line: "©"
    QLabel* YearLabel = nullptr;    // first credit line: year and makers
    QLabel* CreditLabel1 = nullptr; // three further credit lines
    QLabel* CreditLabel2 = nullptr;
    QLabel* CreditLabel3 = nullptr;
    QTimer* Timer1 = nullptr;

public Q_SLOTS:
    // Closes the window; tests call it instead of waiting for the timer.
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Sets the close action to free the window.
    void FormClose(QCloseEvent* event);
};
