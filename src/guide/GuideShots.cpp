/*
 * Draws two explanatory figures and photographs a real main window, returning all the pictures in
 * one map keyed by the names the guide uses. A project file is read into a Survey, typed into a
 * form through its spinners and grid model, and the form's pages and child windows are then
 * grabbed as images. ShotWindow ties each form to a scratch folder, which is the process's current
 * directory while the window lives, so two of them must not overlap. Messages from the form are
 * recorded by its prompts and turned into exceptions at the next Check. A step that relies on the
 * Run must come after it.
 */
#include "guide/GuideShots.h"

#include <memory>
#include <stdexcept>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/DataGridView.h"
#include "app/TDataPlotForm.h"
#include "app/TMainForm.h"
#include "app/TUncertaintyForm.h"
#include "app/WindowPrompts.h"
#include "chartoptions/SeriesPage.h"
#include "chartoptions/TPieChartOptionsForm.h"
#include "session/UncertaintySession.h"

namespace tulve {

namespace {

// Prompts that never show anything: a message while the pictures are made
// means the guide would show something wrong, so it stops the build.
class SilentPrompts : public WindowPrompts
{
public:
    // Recording the text lets the window's own code finish what it was doing; the exception comes
    // later, from ShotWindow::Check.
    void Notice(const QString& text) override { Fail(text); }
    // Questions are agreed to without being recorded, so they do not count as failures.
    bool Question(const QString&) override { return true; }
    QuestionAnswer QuestionWithCancel(const QString&) override { return QuestionAnswer::Yes; }
    void Error(const QString& text) override { Fail(text); }
    std::optional<QString> OpenFile(const FileDialogRequest&) override { return {}; }
    std::optional<QString> SaveFile(const FileDialogRequest&) override { return {}; }
    std::optional<QString> InputQuery(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QColor> Colour(const QColor&) override { return {}; }
    std::optional<QFont> Font(const QFont&) override { return {}; }
    bool Print(QPrinter&) override { return false; }
    bool PrintSetup(QPrinter&) override { return false; }
    void ShowModal(QDialog&) override {}

    // Read by ShotWindow::Check; empty means that nothing has been reported.
    QString Failure;

private:
    void Fail(const QString& text)
    {
        // The first message is kept, since later ones may be mere consequences of it.
        if (Failure.isEmpty())
            Failure = text;
    }
};

// A project file's dimensions and its site lines as texts, exactly as written.
struct Survey
{
    // The number of rows kept, which is below the file's own count when ReadSurvey was given a
    // smaller limit.
    int Sites = 0;
    int Samples = 0;
    int Analyses = 0;
    // One list per site, each of 1 + Samples * Analyses texts.
    QList<QStringList> Rows;
};

// Reads the first `siteLimit` sites; zero, a negative number or a limit above the file's count
// reads them all.
Survey ReadSurvey(const QString& path, int siteLimit = -1)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("Cannot read the example " + path).toStdString());
    // Line breaks count as any other blank, so a site is found by counting tokens, and each of its
    // texts must be a single word.
    const QStringList tokens =
        QString::fromUtf8(file.readAll())
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    Survey survey;
    if (tokens.size() < 3)
        throw std::runtime_error(("Not a project file: " + path).toStdString());
    survey.Sites = tokens[0].toInt();
    survey.Samples = tokens[1].toInt();
    survey.Analyses = tokens[2].toInt();
    // One leading text and then the values: a 2 x 2 design gives 1 + 2 * 2 = 5 tokens for a site.
    const int width = 1 + survey.Samples * survey.Analyses;
    if (siteLimit > 0 && siteLimit < survey.Sites)
        survey.Sites = siteLimit;
    // Checked after the limit is applied, so just the sites that are kept must be present: 6 sites
    // of 5 tokens need 3 + 30 = 33. Tokens beyond that are ignored.
    if (tokens.size() < 3 + survey.Sites * width)
        throw std::runtime_error(("Truncated project file: " + path).toStdString());
    // With 5 tokens a site, site 2 takes tokens 13 to 17.
    for (int site = 0; site < survey.Sites; ++site)
        survey.Rows.append(tokens.mid(3 + site * width, width));
    return survey;
}

void Type(TMainForm& form, const Survey& survey)
{
    // The dimensions go in before the cells, because the indexes taken below are of use just for
    // rows and columns the model has.
    form.SampleUpDown->setValue(survey.Samples);
    form.AnalysesUpDown->setValue(survey.Analyses);
    form.RowUpDown->setValue(survey.Sites);
    QAbstractItemModel* model = form.DataGrid->model();
    for (int row = 0; row < survey.Rows.size(); ++row)
        for (int column = 0; column < survey.Rows[row].size(); ++column)
            model->setData(model->index(row, column), survey.Rows[row][column]);
}

// The widget as drawn, in a thin frame that sets it off from the page.
QImage Grab(QWidget* widget)
{
    // Lets pending layout and state changes take effect before the widget is drawn.
    QApplication::processEvents();
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    // A pen of width 0 is cosmetic: one device pixel wide at any scale.
    painter.setPen(QPen(QColor(150, 150, 150), 0));
    // The painter works in logical units. At a ratio of 2 the inset of 0.5 is one device pixel,
    // which keeps the right and bottom lines inside the image.
    painter.drawRect(
        QRectF(QPointF(0, 0), image.deviceIndependentSize()).adjusted(0, 0, -0.5, -0.5));
    return image;
}

// One window in its own scratch folder, started and with the survey typed in.
class ShotWindow
{
public:
    explicit ShotWindow(const QString& clip)
    {
        // Remembered before the change below, for the destructor to go back to.
        m_previous = QDir::currentPath();
        if (!m_dir.isValid())
            throw std::runtime_error("No scratch folder for the guide's pictures");
        // The start-up clip plays in the window's corner, as in a user's folder.
        if (!clip.isEmpty())
            QFile::copy(clip, QDir(m_dir.path()).filePath(QStringLiteral("Tav.avi")));
        // Comes after the clip is copied, as a relative clip path would no longer resolve, and
        // before the form is built, so that the form starts in the scratch folder. The change
        // holds for the whole process.
        QDir::setCurrent(m_dir.path());
        auto prompts = std::make_unique<SilentPrompts>();
        // Taken before the move, which empties `prompts`. It does not own the object, so Check
        // needs the form to keep it alive.
        m_prompts = prompts.get();
        m_form = std::make_unique<TMainForm>(std::move(prompts));
        m_form->Timer1Timer();
        m_form->show();
        QApplication::processEvents();
    }
    ~ShotWindow()
    {
        // The form goes first, while its folder is still current. The folder is removed with m_dir
        // after this body, when it is no longer the current directory.
        m_form.reset();
        QDir::setCurrent(m_previous);
    }
    ShotWindow(const ShotWindow&) = delete;
    ShotWindow& operator=(const ShotWindow&) = delete;

    TMainForm& Form() { return *m_form; }
    // Call after each stage, so that a message is reported near the step that caused it.
    void Check() const
    {
        if (!m_prompts->Failure.isEmpty())
            throw std::runtime_error(
                ("The window said while making the guide's pictures: " + m_prompts->Failure)
                    .toStdString());
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
    SilentPrompts* m_prompts = nullptr;
    std::unique_ptr<TMainForm> m_form;
};

// A white figure of `size` logical pixels at twice the resolution, so that it
// stays sharp in the guide's 300 dpi pages.
QImage BlankFigure(QSize size)
{
    const qreal ratio = 2.0;
    QImage image(size * ratio, QImage::Format_ARGB32);
    // With the ratio set, painting uses logical coordinates: a 640 x 250 figure has 1280 x 500
    // pixels but is drawn as 640 x 250.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

// The figures' one look: smooth lines and the guide's sans-serif text.
void SetUpFigurePainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
}

// Two sites of a design of S = 2 samples and A = 2 analyses, as a tree.
QImage DrawDesign()
{
    const QSize size(640, 250);
    QImage image = BlankFigure(size);
    QPainter painter(&image);
    SetUpFigurePainter(painter);

    const QColor site(0x2f, 0x6f, 0xb0), sample(0x3b, 0x9a, 0x5a), analysis(0xd0, 0x8a, 0x1e);
    auto box = [&](const QRectF& rect, const QColor& colour, const QString& text) {
        painter.setPen(QPen(colour.darker(130), 1.2));
        painter.setBrush(colour.lighter(175));
        painter.drawRoundedRect(rect, 5, 5);
        painter.setPen(Qt::black);
        painter.drawText(rect, Qt::AlignCenter, text);
    };
    auto link = [&](QPointF from, QPointF to) {
        painter.setPen(QPen(QColor(120, 120, 120), 1.2));
        painter.drawLine(from, to);
    };

    const qreal rowSite = 30, rowSample = 105, rowAnalysis = 180, h = 30;
    const qreal siteCentres[] = {160, 480};
    // Runs on across both sites, giving x1 to x4 under the first and x5 to x8 under the second.
    int value = 1;
    for (int s = 0; s < 2; ++s) {
        const qreal cx = siteCentres[s];
        const QRectF siteBox(cx - 55, rowSite, 110, h);
        for (int p = 0; p < 2; ++p) {
            // For the site at 160 the samples lie at 85 and 235, and the first sample's analyses
            // at 57 and 113. Their boxes span 32 to 82 and 88 to 138, so a change of width or
            // offset must keep that gap of 6.
            const qreal px = cx + (p == 0 ? -75 : 75);
            const QRectF sampleBox(px - 48, rowSample, 96, h);
            link(QPointF(cx, rowSite + h), QPointF(px, rowSample));
            for (int a = 0; a < 2; ++a) {
                const qreal ax = px + (a == 0 ? -28 : 28);
                const QRectF analysisBox(ax - 25, rowAnalysis, 50, h);
                link(QPointF(px, rowSample + h), QPointF(ax, rowAnalysis));
                box(analysisBox, analysis, QStringLiteral("x%1").arg(value++));
            }
            // Drawn after the links that leave it, so the box covers their ends.
            box(sampleBox, sample, QStringLiteral("sample %1").arg(p + 1));
        }
        box(siteBox, site, QStringLiteral("site %1").arg(s + 1));
    }
    painter.setPen(QColor(80, 80, 80));
    painter.drawText(QRectF(0, rowSite, 40, h), Qt::AlignCenter, QStringLiteral("N"));
    painter.drawText(QRectF(0, rowSample, 40, h), Qt::AlignCenter, QStringLiteral("S"));
    painter.drawText(QRectF(0, rowAnalysis, 40, h), Qt::AlignCenter, QStringLiteral("A"));
    painter.drawText(QRectF(0, 222, size.width(), 24), Qt::AlignCenter,
                     QStringLiteral("... and so on for every site: each site has S samples, "
                                    "each sample A analyses"));
    painter.drawText(QRectF(290, rowSite, 60, h), Qt::AlignCenter, QStringLiteral("..."));
    return image;
}

// Residuals on a scale of sigma, the two winsorising limits at +-1.5 sigma,
// and the residuals beyond them pulled in to the limit.
QImage DrawWinsorising()
{
    const QSize size(640, 170);
    QImage image = BlankFigure(size);
    QPainter painter(&image);
    SetUpFigurePainter(painter);

    const qreal left = 40, right = 600, axisY = 100;
    // Maps -4 to 4 sigma onto 40 to 600, which is 70 units per sigma: 0 falls at 320 and 1.5 at
    // 425.
    auto x = [&](qreal sigmas) { return left + (sigmas + 4.0) / 8.0 * (right - left); };
    painter.setPen(QPen(Qt::black, 1.2));
    painter.drawLine(QPointF(left, axisY), QPointF(right, axisY));
    for (int t = -4; t <= 4; ++t) {
        painter.drawLine(QPointF(x(t), axisY - 4), QPointF(x(t), axisY + 4));
        painter.drawText(QRectF(x(t) - 20, axisY + 6, 40, 16), Qt::AlignCenter,
                         t == 0 ? QStringLiteral("0") : QStringLiteral("%1\u03c3").arg(t));
    }
    const QColor limit(0xc0, 0x39, 0x2b);
    painter.setPen(QPen(limit, 1.4, Qt::DashLine));
    for (qreal at : {-1.5, 1.5}) {
        painter.drawLine(QPointF(x(at), 20), QPointF(x(at), axisY + 24));
    }
    painter.setPen(limit);
    painter.drawText(QRectF(x(-1.5) - 60, 128, 120, 16), Qt::AlignCenter,
                     QStringLiteral("\u22121.5\u03c3 limit"));
    painter.drawText(QRectF(x(1.5) - 60, 128, 120, 16), Qt::AlignCenter,
                     QStringLiteral("+1.5\u03c3 limit"));

    // Chosen for illustration; each must stay within 1.5 either way, as these dots are drawn
    // unmoved.
    const qreal inside[] = {-1.2, -0.8, -0.5, -0.3, -0.1, 0.05, 0.2, 0.4, 0.6, 0.9, 1.3};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x6f, 0xb0));
    for (qreal r : inside)
        painter.drawEllipse(QPointF(x(r), axisY - 22), 4, 4);
    // 3.4 is drawn at 558 and pulled in to 425; -2.6 is drawn at 138 and pulled in to 215.
    for (qreal r : {3.4, -2.6}) {
        const qreal to = r > 0 ? 1.5 : -1.5;
        // Clears the filled brush left by the dots above or by the previous pass, so the circle
        // stays open.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(limit, 1.4));
        painter.drawEllipse(QPointF(x(r), axisY - 52), 4.5, 4.5);
        painter.setPen(QPen(QColor(90, 90, 90), 1.1));
        // Both ends stop short of the circles: for 3.4 the arrow runs from 551 to 431.
        const QPointF start(x(r) + (r > 0 ? -7 : 7), axisY - 52);
        const QPointF end(x(to) + (r > 0 ? 6 : -6), axisY - 52);
        painter.drawLine(start, end);
        // The way the arrow points, -1 being left. The strokes of its head run back against it,
        // from 431 to 437 for 3.4.
        const qreal dir = r > 0 ? -1 : 1;
        painter.drawLine(end, end + QPointF(-dir * 6, -4));
        painter.drawLine(end, end + QPointF(-dir * 6, 4));
        painter.setPen(Qt::NoPen);
        painter.setBrush(limit);
        painter.drawEllipse(QPointF(x(to), axisY - 52), 4, 4);
    }
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRectF(0, 2, size.width(), 16), Qt::AlignCenter,
                     QStringLiteral("outlying residuals (open circles) are pulled in to the "
                                    "nearer limit (filled) before \u03c3 is estimated again"));
    return image;
}

} // namespace

QMap<QString, QImage> MakeGuidePictures(const QString& examplesFolder, const QString& clip)
{
    // Each window changes the current directory.
    const QString examplesDir = QDir(examplesFolder).absolutePath();
    // The .png ending matters: main saves pictures under their keys, and QImage takes the format
    // from the suffix.
    QMap<QString, QImage> pictures;
    pictures.insert(QStringLiteral("design.png"), DrawDesign());
    pictures.insert(QStringLiteral("winsorising.png"), DrawWinsorising());

    {
        // A small design typed in: the grid and the spinners below it.
        ShotWindow window(clip);
        Type(window.Form(),
             ReadSurvey(QDir(examplesDir).filePath(QStringLiteral("soil-copper-40x2x2.prj")), 6));
        window.Form().DataGrid->setCurrentIndex(window.Form().DataGrid->model()->index(2, 3));
        pictures.insert(QStringLiteral("grid.png"), Grab(window.Form().DataSheet));
        window.Check();
    }

    // The first window is gone by now and the former directory is back, so a relative clip path
    // resolves again. This second window serves all the pictures that follow.
    ShotWindow window(clip);
    TMainForm& form = window.Form();
    Type(form, ReadSurvey(QDir(examplesDir).filePath(QStringLiteral("soil-copper-40x2x2.prj"))));
    pictures.insert(QStringLiteral("window.png"), Grab(&form));
    pictures.insert(QStringLiteral("toolbar.png"), Grab(form.Panel1));
    // The chart, the results, the statement and the data plot below are taken after this Run; the
    // window and toolbar pictures show the state before it.
    form.RunButtonClick();
    window.Check();
    pictures.insert(QStringLiteral("chart.png"), Grab(form.ChartSheet));

    // The Chart Options window on that chart, on each of its two tabs.
    form.ChartOptionsButtonClick();
    TPieChartOptionsForm* options = form.ChartOptionsForm();
    if (options == nullptr)
        throw std::runtime_error("No Chart Options window to show in the guide");
    // Called directly, so the picture does not depend on the platform activating the window.
    options->FormActivate();
    options->ChartPageControl->setCurrentIndex(0);
    pictures.insert(QStringLiteral("chartoptions-chart.png"), Grab(options));
    options->ChartPageControl->setCurrentIndex(1);
    // The marks, which users restyle most.
    if (auto* seriesTabs = options->SeriesSheet->findChild<QTabWidget*>())
        seriesTabs->setCurrentIndex(seriesTabs->count() - 1);
    pictures.insert(QStringLiteral("chartoptions-series.png"), Grab(options));
    options->hide();
    window.Check();
    form.SetActivePage(TMainForm::Page::Results);
    // Called by hand, so that the handler has run whether or not setting the page triggers it.
    form.PageControl1Change();
    pictures.insert(QStringLiteral("results.png"), Grab(&form));
    window.Check();

    // The uncertainty statement of that Run, once its bootstrap has finished.
    form.ToolsUncertaintyStatementClick();
    TUncertaintyForm* statement = form.UncertaintyForm;
    if (statement == nullptr)
        throw std::runtime_error("No uncertainty statement window to show in the guide");
    // Two minutes, in milliseconds.
    const QDeadlineTimer deadline(120000);
    while (statement->Session().State() == UncertaintySession::BootstrapState::Running &&
           !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Covers both a bootstrap still running at the deadline and one that stopped in any state but
    // Done.
    if (statement->Session().State() != UncertaintySession::BootstrapState::Done)
        throw std::runtime_error("The bootstrap of the guide's uncertainty statement did not end");
    pictures.insert(QStringLiteral("uncertainty.png"), Grab(statement));
    statement->hide();
    window.Check();

    // The data plot of that Run, on each of its two tabs.
    form.ToolsDataPlotClick();
    TDataPlotForm* plot = form.DataPlotForm;
    if (plot == nullptr)
        throw std::runtime_error("No data plot window to show in the guide");
    plot->PlotTabs->setCurrentIndex(0);
    pictures.insert(QStringLiteral("dataplot.png"), Grab(plot));
    plot->PlotTabs->setCurrentIndex(1);
    pictures.insert(QStringLiteral("spreadplot.png"), Grab(plot));
    // The last check before the pictures are handed over: a message recorded by now throws, and
    // the caller gets no map at all.
    window.Check();
    return pictures;
}

} // namespace tulve
