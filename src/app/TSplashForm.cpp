/*
 * Builds a fixed-size start-up window out of labels placed at pixel positions and lets a timer
 * take it down again. The constructor fills the window and starts the timer, and ShowAndPaint then
 * puts it on the screen while start-up goes on. The tick leads from Timer1Timer through close()
 * and closeEvent to FormClose, which has Qt delete the object, so it must be created with new.
 */
#include "app/TSplashForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "app/FormLabels.h"

using tulve::PlaceLabel;
using tulve::PlainFont;
using tulve::TitleFont;

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setWindowTitle(QStringLiteral("SplashForm"));
    // The main window decides when the application ends, not this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kClientWidth, kClientHeight);

    SplashPanel = new QFrame(this);
    SplashPanel->setObjectName(QStringLiteral("SplashPanel"));
    SplashPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SplashPanel->setLineWidth(1);
    SplashPanel->setGeometry(0, 0, kClientWidth, kClientHeight);
    QPalette panelPalette = SplashPanel->palette();
    panelPalette.setColor(QPalette::Window, panelPalette.color(QPalette::ToolTipBase));
    panelPalette.setColor(QPalette::WindowText, panelPalette.color(QPalette::ToolTipText));
    SplashPanel->setPalette(panelPalette);
    // A child widget leaves its background to its parent unless this is set, and the tooltip
    // colour chosen above would not show.
    SplashPanel->setAutoFillBackground(true);

    Image1 = new QLabel(SplashPanel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    Image1->adjustSize();
    Image1->move(8, 8);

    const QFont plain = PlainFont(11, false);
    const QFont plainBold = PlainFont(11, true);
    Label2 = PlaceLabel(SplashPanel, "Label2", QStringLiteral("TULVE"), TitleFont(29), 88, 8);
    Label3 = PlaceLabel(SplashPanel, "Label3", QStringLiteral("Robust Analysis of Variance"),
                        plainBold, 88, 46);
    Label4 = PlaceLabel(SplashPanel, "Label4", QStringLiteral("Version " TULVE_VERSION), plainBold,
                        88, 72);
    NoticeLabel = PlaceLabel(SplashPanel, "NoticeLabel", QString::fromLatin1(tulve::kCreditNotice),
                             plain, 8, 96);
    // NoticeLabel, SignLabel and YearLabel share y = 96 at x = 8, 56 and 72, so the three read as
    // one line.
    SignLabel = PlaceLabel(SplashPanel, "SignLabel", QStringLiteral("\u00A9"), plain, 56, 96);
    YearLabel = PlaceLabel(SplashPanel, "YearLabel",
                           QStringLiteral("%1 %2").arg(QLatin1String(tulve::kCreditYear),
                                                       QLatin1String(tulve::kCreditMaker)),
                           plain, 72, 96);
    CreditLabel1 = PlaceLabel(SplashPanel, "CreditLabel1",
                              QString::fromLatin1(tulve::kCreditLines[0]), plain, 8, 112);
    CreditLabel2 = PlaceLabel(SplashPanel, "CreditLabel2",
                              QString::fromLatin1(tulve::kCreditLines[1]), plain, 8, 128);
    CreditLabel3 = PlaceLabel(SplashPanel, "CreditLabel3",
                              QString::fromLatin1(tulve::kCreditLines[2]), plain, 8, 144);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kLifetimeMs);
    connect(Timer1, &QTimer::timeout, this, &TSplashForm::Timer1Timer);
    // The time counts from construction, not from ShowAndPaint. A tick that falls due while
    // start-up blocks waits until events are processed.
    Timer1->start();
}

TSplashForm::~TSplashForm() = default;

void TSplashForm::ShowAndPaint()
{
    // On a 1920 x 1080 screen at the origin the centre is (959, 539), which puts the corner of the
    // 281 x 167 window at (819, 456). Without a primary screen the window system places it.
    if (QScreen* target = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(target->geometry().center());
        move(frame.topLeft());
    }
    show();
    // Start-up goes on without an event loop, so the window must be painted
    // now or it would only appear after the main window.
    repaint();
    QCoreApplication::processEvents();
}

void TSplashForm::Timer1Timer()
{
    // QTimer repeats by default. Deletion after close() is deferred, so a running timer could tick
    // again before the object is gone.
    Timer1->stop();
    close();
}

void TSplashForm::closeEvent(QCloseEvent* event)
{
    FormClose(event);
}

void TSplashForm::FormClose(QCloseEvent* event)
{
    // QWidget looks at this attribute after the close event, so setting it here
    // is enough to have the window deleted once it is hidden.
    setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}
