/*
 * Checks two fixed-size forms, a splash window and an about box, by building them directly and
 * reading their public child widgets. Every test makes its own form, so no form state passes from
 * one test to the next. Text checks are table driven: a data slot fills rows of object name, text,
 * pixel size and weight, and its test looks the label up by that name. The splash tests also
 * follow the form from showing, through its timer slot, to deferred deletion, while the about box
 * tests cover its place on screen and a second showing.
 */
#include <memory>

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "ControlsWhole.h"
#include "app/TAboutBox.h"
#include "app/TSplashForm.h"

namespace {

// What one label shows and where it sits; the rectangle is relative to the parent widget, not the
// screen. The defaulted comparison covers all three fields, so a change in any one makes two
// snapshots differ.
struct LabelSnapshot
{
    QString Name;
    QString Text;
    QRect Geometry;
    bool operator==(const LabelSnapshot&) const = default;
};

// The search is recursive, so labels nested in panels are included. List order counts in the
// comparison, so a label added, removed or reordered shows up as a difference too.
QList<LabelSnapshot> Snapshot(const QWidget& form)
{
    QList<LabelSnapshot> labels;
    for (const QLabel* label : form.findChildren<QLabel*>())
        labels.append({label->objectName(), label->text(), label->geometry()});
    return labels;
}

// Both families are required because the font test expects a serif and a sans match; with just one
// installed it would fail instead of being skipped.
bool LiberationInstalled()
{
    const QStringList families = QFontDatabase::families();
    return families.contains(QStringLiteral("Liberation Serif")) &&
           families.contains(QStringLiteral("Liberation Sans"));
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data fills the
// table for the slot it is named after.
class MediaFormsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void SplashIsABorderlessTopWindowOnTooltipColour();
    void SplashTexts_data();
    void SplashTexts();
    void SplashShowAndPaintCentresIt();
    void SplashClosesAndFreesItselfOnTimer1Timer();
    void SplashTimerTickIsWiredToTimer1Timer();

    void AboutBoxIsAFixedModalDialog();
    void AboutTexts_data();
    void AboutTexts();
    void AboutOpensAtItsPlaceAndStaysOnScreen();
    void AboutOkClosesAndNextShowingIsUnchanged();

    void EveryControlIsWholeAndInsideItsWindow();
    void TitleFontsResolveToTheTimesTwin();
};

void MediaFormsTest::SplashIsABorderlessTopWindowOnTooltipColour()
{
    // A form on the stack works only while Timer1Timer does not run, since that slot has the form
    // deleted. This test never enters the event loop, so no tick is delivered.
    TSplashForm splash;
    QCOMPARE(splash.windowType(), Qt::SplashScreen);
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY2(!splash.testAttribute(Qt::WA_QuitOnClose), "closing it must not end the program");
    QCOMPARE(splash.size(), QSize(281, 167));
    // Equal minimum and maximum sizes are what stop the window from being resized.
    QCOMPARE(splash.minimumSize(), splash.maximumSize());

    QCOMPARE(splash.SplashPanel->geometry(), splash.rect());
    QCOMPARE(splash.SplashPanel->frameShape(), QFrame::Panel);
    QCOMPARE(splash.SplashPanel->frameShadow(), QFrame::Sunken);
    const QColor tooltip = QApplication::palette().color(QPalette::ToolTipBase);
    // The point is at mid width, 7 rows above the lower edge of the 167 high panel. The grab
    // includes child widgets, so the point must stay clear of the labels to show bare background.
    QCOMPARE(splash.SplashPanel->grab().toImage().pixelColor(140, 160), tooltip);

    QVERIFY(!splash.Image1->pixmap().isNull());
}

// Sizes are in pixels, so the expected fonts do not depend on the screen resolution. The name
// column must equal the object name; the row title serves only the test report.
void MediaFormsTest::SplashTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addRow("Label2") << "Label2"
                            << "TULVE" << 29 << true;
    QTest::addRow("Label3") << "Label3"
                            << "Robust Analysis of Variance" << 11 << true;
    QTest::addRow("Label4") << "Label4"
                            << "Version 1.01" << 11 << true;
    QTest::addRow("notice word") << "NoticeLabel"
                                 << "Copyright" << 11 << false;
    QTest::addRow("sign") << "SignLabel" << QStringLiteral("\u00A9") << 11 << false;
    QTest::addRow("year and makers") << "YearLabel"
                                     << "2026 The TULVE project" << 11 << false;
    QTest::addRow("credit line 2") << "CreditLabel1"
                                   << "Robust nested analysis of variance" << 11 << false;
    QTest::addRow("credit line 3") << "CreditLabel2"
                                   << "for geochemical sampling surveys" << 11 << false;
    QTest::addRow("credit line 4") << "CreditLabel3"
                                   << "Built with Qt 6" << 11 << false;
}

void MediaFormsTest::SplashTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    TSplashForm splash;
    // Searching from the panel means the label must be a descendant of it, not merely of the form.
    const auto* label = splash.SplashPanel->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
}

void MediaFormsTest::SplashShowAndPaintCentresIt()
{
    // On the heap, because the form deletes itself after Timer1Timer; a stack object would be
    // destroyed twice.
    auto* splash = new TSplashForm;
    QPointer<TSplashForm> alive(splash);
    splash->ShowAndPaint();
    QVERIFY(splash->isVisible());
    const QPoint offset =
        splash->frameGeometry().center() - QGuiApplication::primaryScreen()->geometry().center();
    // Allows one pixel of rounding in one direction: an offset of (1, 0) has length 1 and passes,
    // while (1, 1) has length 2 and fails.
    QVERIFY2(offset.manhattanLength() <= 1,
             qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
    splash->Timer1Timer();
    // A deferred delete is only a posted event and waits for an event loop; sending such events by
    // hand carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
}

void MediaFormsTest::SplashClosesAndFreesItselfOnTimer1Timer()
{
    QPointer<TSplashForm> splash = new TSplashForm;
    // The constructor already starts the timer, so the three seconds count from creation and not
    // from showing.
    QVERIFY(splash->Timer1->isActive());
    QCOMPARE(splash->Timer1->interval(), 3000);
    splash->ShowAndPaint();

    splash->Timer1Timer();
    // The form is hidden and its timer stopped at once, but the object must outlive the call, so
    // that a slot running on it can return before it is freed.
    QVERIFY(!splash.isNull());
    QVERIFY(!splash->isVisible());
    QVERIFY(!splash->Timer1->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
}

// The only test that lets the timer itself fire; it is shortened so that the
// event loop reaches the tick at once.
void MediaFormsTest::SplashTimerTickIsWiredToTimer1Timer()
{
    QPointer<TSplashForm> splash = new TSplashForm;
    splash->ShowAndPaint();
    // Starting again with 0 replaces the 3000 ms interval, so the tick comes on the next pass of
    // the event loop.
    splash->Timer1->start(0);
    // Runs the event loop until the pointer clears or the macro's time limit passes, which
    // delivers both the tick and the deferred delete.
    QTRY_VERIFY(splash.isNull());
}

void MediaFormsTest::AboutBoxIsAFixedModalDialog()
{
    TAboutBox box;
    QCOMPARE(box.windowTitle(), QStringLiteral("About TULVE"));
    QVERIFY(box.isModal());
    QCOMPARE(box.size(), QSize(346, 254));
    QCOMPARE(box.minimumSize(), QSize(346, 254));
    QCOMPARE(box.maximumSize(), QSize(346, 254));
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!box.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    QVERIFY(box.Image1->hasScaledContents());
    QVERIFY(!box.Image1->pixmap().isNull());
    QCOMPARE(box.Bevel1->frameShape(), QFrame::HLine);
    QCOMPARE(box.AboutButton->text(), QStringLiteral("OK"));
}

// The columns match those of the splash table, but the labels are divided differently: year and
// makers are two labels here and one YearLabel there.
void MediaFormsTest::AboutTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addRow("TitleLabel") << "TitleLabel"
                                << "TULVE" << 40 << true;
    QTest::addRow("Title2Label") << "Title2Label"
                                 << "Robust Analysis of Variance" << 13 << true;
    QTest::addRow("VersionLabel") << "VersionLabel"
                                  << "Version 1.01" << 13 << true;
    QTest::addRow("notice word") << "NoticeLabel"
                                 << "Copyright" << 11 << false;
    QTest::addRow("sign") << "SignLabel" << QStringLiteral("\u00A9") << 11 << false;
    QTest::addRow("year") << "YearLabel"
                          << "2026" << 11 << false;
    QTest::addRow("makers") << "InstitutionLabel"
                            << "The TULVE project" << 11 << false;
    QTest::addRow("credit line 2") << "CreditLabel1"
                                   << "Robust nested analysis of variance" << 11 << false;
    QTest::addRow("credit line 3") << "CreditLabel2"
                                   << "for geochemical sampling surveys" << 11 << false;
    QTest::addRow("credit line 4") << "CreditLabel3"
                                   << "Built with Qt 6" << 11 << false;
    // This line and the memory line are expected as fixed text, whatever machine runs the test.
    QTest::addRow("system line") << "Label2"
                                 << "Windows NT 4.0 (Build 1381: Service Pack 5)" << 11 << false;
    QTest::addRow("memory line, 14 blanks after the colon")
        << "Label3"
        << QStringLiteral("Memory Available to Windows:") + QString(14, u' ') +
               QStringLiteral("129,136 KB")
        << 11 << false;
}

void MediaFormsTest::AboutTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    TAboutBox box;
    const auto* label = box.findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
}

void MediaFormsTest::AboutOpensAtItsPlaceAndStaysOnScreen()
{
    TAboutBox box;
    box.show();
    const QRect frame = box.frameGeometry();
    const QRect available = box.screen()->availableGeometry();
    QVERIFY(available.contains(frame));
    // Each coordinate is the designed one unless the screen is too small for
    // it; then the box touches that edge of the screen.
    const int left = std::min(501, available.right() + 1 - frame.width());
    // QRect::bottom() is the last row inside, hence the + 1. For a frame 254 high on rows 0 to
    // 1079 the limit is 1080 - 254 = 826, so 230 wins; with 400 rows it is 146 and the box moves
    // up.
    const int top = std::min(230, available.bottom() + 1 - frame.height());
    QCOMPARE(frame.topLeft(), QPoint(left, top));
}

void MediaFormsTest::AboutOkClosesAndNextShowingIsUnchanged()
{
    TAboutBox box;
    box.show();
    const QList<LabelSnapshot> first = Snapshot(box);
    const QPoint place = box.pos();

    // A simulated click goes through the button's own event handling, so its connection to closing
    // is tested as well.
    QTest::mouseClick(box.AboutButton, Qt::LeftButton);
    QVERIFY(!box.isVisible());

    // Closing must leave the object alive and its position kept, so that the same box can be shown
    // again.
    box.show();
    QVERIFY(box.isVisible());
    QCOMPARE(Snapshot(box), first);
    QCOMPARE(box.pos(), place);
    box.close();
    QVERIFY2(!box.isVisible(), "the title-bar close box closes it too");
}

void MediaFormsTest::EveryControlIsWholeAndInsideItsWindow()
{
    TSplashForm splash;
    const QStringList splashProblems = tulve::test::ControlsNotWhole(splash);
    // An empty list means success; otherwise the problems are joined one per line, so a single
    // failure reports all of them.
    QVERIFY2(splashProblems.isEmpty(), qPrintable(splashProblems.join(u'\n')));
    TAboutBox box;
    const QStringList boxProblems = tulve::test::ControlsNotWhole(box);
    QVERIFY2(boxProblems.isEmpty(), qPrintable(boxProblems.join(u'\n')));
}

void MediaFormsTest::TitleFontsResolveToTheTimesTwin()
{
    if (!LiberationInstalled())
        QSKIP("fonts-liberation is not installed");
    TSplashForm splash;
    TAboutBox box;
    // QFontInfo tells which family the system really picked, whereas QFont::family() would only
    // repeat the name asked for.
    QCOMPARE(QFontInfo(splash.Label2->font()).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(QFontInfo(box.TitleLabel->font()).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(QFontInfo(splash.Label3->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(box.Label3->font()).family(), QStringLiteral("Liberation Sans"));
}

// Supplies main() with an application object. As the class is declared in a .cpp file, its moc
// output has to be included after it.
QTEST_MAIN(MediaFormsTest)
#include "tst_media_forms.moc"
