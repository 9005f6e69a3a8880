/*
 * Builds a fixed-size dialog once, from pixel positions written in the constructor, and looks
 * after where it stands on the screen. The labels, the rule and the button are children of the
 * box, so Qt deletes them with it. Placement is split in two: the constructor sets a first
 * position, and showEvent corrects it once the frame's size is known and keeps the box inside the
 * available screen area. The button does no more than close the box.
 */
#include "app/TAboutBox.h"

#include <algorithm>

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "app/FormLabels.h"

using tulve::PlaceLabel;
using tulve::PlainFont;
using tulve::TitleFont;

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About TULVE"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    // Children without a font of their own, such as the OK button, inherit this one.
    setFont(PlainFont(11, false));
    // An explicit position keeps QDialog from centring the box over its parent.
    move(kDesignedLeft, kDesignedTop);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/images/logo.png")));
    // Stretches the picture to the label's 50 x 50, whatever size the file has.
    Image1->setScaledContents(true);
    Image1->setGeometry(16, 16, 50, 50);

    const QFont plain = PlainFont(11, false);
    const QFont heading = PlainFont(13, true);
    TitleLabel = PlaceLabel(this, "TitleLabel", QStringLiteral("TULVE"), TitleFont(40), 77, 8);
    // A copy of the label's palette with only the text colour changed; the same copy serves both
    // titles.
    QPalette black = TitleLabel->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    TitleLabel->setPalette(black);
    Title2Label = PlaceLabel(this, "Title2Label", QStringLiteral("Robust Analysis of Variance"),
                             heading, 77, 56);
    Title2Label->setPalette(black);
    VersionLabel =
        PlaceLabel(this, "VersionLabel", QStringLiteral("Version " TULVE_VERSION), heading, 77, 80);

    // The first credit line is four labels side by side at y 98, starting at x 77, 124, 136 and
    // 168. No layout moves them, so a longer text or a larger font in one runs into the next.
    NoticeLabel =
        PlaceLabel(this, "NoticeLabel", QString::fromLatin1(tulve::kCreditNotice), plain, 77, 98);
    SignLabel = PlaceLabel(this, "SignLabel", QStringLiteral("\u00A9"), plain, 124, 98);
    YearLabel =
        PlaceLabel(this, "YearLabel", QString::fromLatin1(tulve::kCreditYear), plain, 136, 98);
    InstitutionLabel = PlaceLabel(this, "InstitutionLabel",
                                  QString::fromLatin1(tulve::kCreditMaker), plain, 168, 98);
    CreditLabel1 = PlaceLabel(this, "CreditLabel1", QString::fromLatin1(tulve::kCreditLines[0]),
                              plain, 77, 115);
    CreditLabel2 = PlaceLabel(this, "CreditLabel2", QString::fromLatin1(tulve::kCreditLines[1]),
                              plain, 77, 133);
    CreditLabel3 = PlaceLabel(this, "CreditLabel3", QString::fromLatin1(tulve::kCreditLines[2]),
                              plain, 77, 150);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(77, 176, 241, 2);

    // Fixed texts of the original box, kept word for word on every system.
    Label2 =
        PlaceLabel(this, "Label2", QStringLiteral("Windows NT 4.0 (Build 1381: Service Pack 5)"),
                   plain, 77, 192);
    Label3 = PlaceLabel(this, "Label3",
                        QStringLiteral("Memory Available to Windows:              129,136 KB"),
                        plain, 77, 208);

    AboutButton = new QPushButton(QStringLiteral("OK"), this);
    AboutButton->setObjectName(QStringLiteral("AboutButton"));
    // Ends at x 261 + 75 = 336 and y 224 + 24 = 248, just inside the 346 x 254 client area.
    AboutButton->setGeometry(261, 224, 75, 24);
    AboutButton->setDefault(true);
    connect(AboutButton, &QPushButton::clicked, this, &TAboutBox::AboutButtonClick);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::AboutButtonClick()
{
    // Closing ends a running exec() with the Rejected result, as the title-bar button does.
    close();
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // The first showing puts the frame at its designed place, now that the
    // frame is known; later showings keep wherever the box was left. On a
    // screen too small for the place, the box moves just enough to be seen.
    const QRect frame = frameGeometry();
    QPoint target = m_placed ? frame.topLeft() : QPoint(kDesignedLeft, kDesignedTop);
    m_placed = true;
    if (QScreen* area = screen()) {
        const QRect available = area->availableGeometry();
        // right() is the last pixel inside the area, hence the + 1. With an area from 0 to 799 and
        // a frame 350 wide, 501 becomes min(501, 800 - 350) = 450. The outer max wins when the
        // frame is wider than the area, so its left edge stays visible.
        target.setX(std::max(available.left(),
                             std::min(target.x(), available.right() + 1 - frame.width())));
        target.setY(std::max(available.top(),
                             std::min(target.y(), available.bottom() + 1 - frame.height())));
    }
    if (target != frame.topLeft())
        move(target);
    QDialog::showEvent(event);
}
