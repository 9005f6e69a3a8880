/*
 * Opens the real save question of QtPrompts and checks which QuestionAnswer comes out of the
 * listed ways to answer or dismiss it. The data function pairs a callable that acts on the message
 * box with the expected answer. The test function hands the callable to a timer, asks the
 * question, and compares both the returned answer and the texts seen on the box.
 */
#include <functional>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/QtPrompts.h"

using tulve::QuestionAnswer;

Q_DECLARE_METATYPE(QuestionAnswer)

// The real message box of the save question, answered as a user would.
class TestQtPrompts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void SaveQuestionOffersCancelAndEscapeMeansIt_data();
    void SaveQuestionOffersCancelAndEscapeMeansIt();
};

void TestQtPrompts::SaveQuestionOffersCancelAndEscapeMeansIt_data()
{
    using Answer = std::function<void(QMessageBox&)>;
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QuestionAnswer>("expected");

    auto click = [](QMessageBox::StandardButton which) {
        return Answer([which](QMessageBox& box) { box.button(which)->click(); });
    };
    QTest::addRow("Yes") << click(QMessageBox::Yes) << QuestionAnswer::Yes;
    QTest::addRow("No") << click(QMessageBox::No) << QuestionAnswer::No;
    QTest::addRow("Cancel") << click(QMessageBox::Cancel) << QuestionAnswer::Cancel;
    // One stray Esc must not discard the work.
    QTest::addRow("Esc") << Answer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); })
                         << QuestionAnswer::Cancel;
    QTest::addRow("closing the box")
        << Answer([](QMessageBox& box) { box.close(); }) << QuestionAnswer::Cancel;
    QTest::addRow("Enter takes Yes, as before")
        << Answer([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); })
        << QuestionAnswer::Yes;
}

void TestQtPrompts::SaveQuestionOffersCancelAndEscapeMeansIt()
{
    QFETCH(std::function<void(QMessageBox&)>, answer);
    QFETCH(QuestionAnswer, expected);
    tulve::QtPrompts prompts;
    QStringList shown;
    // Started before the question, because QuestionWithCancel does not return until the box is
    // answered: the timer fires inside the box's own event loop. Without a message box in front
    // nothing is recorded, and the comparison of the shown texts fails.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        shown << box->windowTitle() << box->text();
        answer(*box);
    });
    QCOMPARE(prompts.QuestionWithCancel(QStringLiteral("Save Changes to the Model?")), expected);
    QCOMPARE(shown, (QStringList{QStringLiteral("Warning"),
                                 QStringLiteral("Save Changes to the Model?")}));
}

QTEST_MAIN(TestQtPrompts)
#include "tst_QtPrompts.moc"
