#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

// The About box: logo, name, subtitle, version, credit lines and two fixed
// system lines. Every text is set once in the constructor; nothing changes
// them later, so each showing looks the same.
//
// Fixed client size 346 x 254, no minimise or maximise button, opening with its
// frame at 501, 230 on the screen (moved just enough to stay on a smaller
// screen). The main window owns one instance, created hidden, and shows it
// modally with exec() (or open()); OK and the title-bar close box both close it.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 346;
    static constexpr int kClientHeight = 254;
    static constexpr int kDesignedLeft = 501;
    static constexpr int kDesignedTop = 230;

    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    QLabel* Image1 = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* Title2Label = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* NoticeLabel = nullptr;      // first credit line: "Copyright"
    QLabel* SignLabel = nullptr;        // first credit line: "©"
    QLabel* YearLabel = nullptr;        // first credit line: the year
    QLabel* InstitutionLabel = nullptr; // first credit line: the makers
    QLabel* CreditLabel1 = nullptr;     // three further credit lines
    QLabel* CreditLabel2 = nullptr;
    QLabel* CreditLabel3 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label2 = nullptr; // fixed system line
    QLabel* Label3 = nullptr; // fixed memory line
    QPushButton* AboutButton = nullptr;

public Q_SLOTS:
    void AboutButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
};
