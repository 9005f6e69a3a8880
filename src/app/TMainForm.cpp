/*
 * Builds the main window in code and connects its controls to a ProjectSession, which carries out
 * the project commands and is given the window, the grid model and the chart to work on. A command
 * goes from its action through Bind and Guarded to a handler here, and project commands go on
 * through Delegate to the session. Changes the program makes itself set m_programChange, so that
 * the signals they cause are not taken for the user's. Construction order matters: actions come
 * before the menus and tool bars that list them, and pages before the session. The tool bars and
 * tabs stay disabled until Timer1 fires.
 */
#include "app/TMainForm.h"

#include <algorithm>
#include <optional>

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ClipPlayer.h"
#include "app/ControlBar.h"
#include "app/DataGridDelegate.h"
#include "app/DataGridView.h"
#include "app/FocusStepKeys.h"
#include "app/MenuBarButton.h"
#include "app/Printing.h"
#include "app/QtPrompts.h"
#include "app/TDataPlotForm.h"
#include "app/TUncertaintyForm.h"
#include "chart/PieChart.h"
#include "chart/PieChartView.h"
#include "chart/PieSeries.h"
#include "chartoptions/TPieChartOptionsForm.h"
#include "dataset/NestedDataset.h"
#include "session/CommandStates.h"
#include "session/DataGridModel.h"
#include "session/DesktopProgramStarter.h"
#include "session/GridEdits.h"
#include "session/HelpGuide.h"
#include "session/RunGuarded.h"
#include "session/SelectedGridRange.h"
#include "session/WorkingFolders.h"

// Set as the last step of the constructor and cleared by the destructor, so it is null while a
// first window is still being built.
TMainForm* MainForm = nullptr;

namespace {

// The designed outer size; Qt sizes the client area, the window manager adds
// the frame, so the client gets what the design's frame left it.
constexpr QSize kOuterSize{671, 540};
// This is the size the window gets; kOuterSize serves only to centre it. The differences, 671 -
// 663 = 8 and 540 - 513 = 27, are the room counted for the frame.
constexpr QSize kClientSize{663, 513};
constexpr int kPanelHeight = 57;
constexpr int kAnimationWidth = 119;
constexpr int kStatusBarHeight = 19;
// Runs from the constructor; until it is over, the tool bars and the tabs take no input.
constexpr int kStartDelayMs = 3000;
constexpr int kSpinnerMinimum = 2;

// "MS Sans Serif" is a Windows bitmap font; Liberation Sans has the metrics of
// Arial, which is close to it at 11 pixels.
QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points, so that the text keeps its proportion to the fixed pixel sizes of the
    // panel, the rows and the spinners at any screen resolution.
    font.setPixelSize(11);
    return font;
}

// Asking for the Windows family lets fontconfig pick its metric twin
// (Liberation Mono); the hints cover systems without that alias.
QFont ReportFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    return font;
}

// Marks a stretch of the program's own changes of tabs, grid shape or current
// cell, whose signals must not run the user's handlers.
class ProgramChange
{
public:
    // Remembers the flag's old value, because these objects nest: PasteIntoGridAt sets the flag
    // and then calls SelectGridRange, which sets it again. The inner one ends by restoring true,
    // not false, so the rest of the outer stretch stays marked. The destructor also runs when an
    // exception leaves the block.
    explicit ProgramChange(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~ProgramChange() { m_flag = m_old; }
    ProgramChange(const ProgramChange&) = delete;
    ProgramChange& operator=(const ProgramChange&) = delete;

private:
    // A reference to the window's own flag, so an object of this class must not outlive the
    // window.
    bool& m_flag;
    bool m_old;
};

QSpinBox* MakeDimensionSpinner(const QString& name, QWidget* parent)
{
    auto* spinner = new QSpinBox(parent);
    spinner->setObjectName(name);
    spinner->setRange(kSpinnerMinimum, tulve::NestedDataset::kMaxCount);
    // Set before the caller connects valueChanged, so this start value reshapes nothing.
    spinner->setValue(kSpinnerMinimum);
    spinner->setWrapping(false);
    spinner->setGroupSeparatorShown(true);
    // Each accepted position reshapes grid and dataset: reshaping on every
    // keystroke of "32000" would build and drop grids of 3, 32, 320 and 3200
    // rows, and could refuse a shape the user is only passing through.
    spinner->setKeyboardTracking(false);
    spinner->setAlignment(Qt::AlignRight);
    return spinner;
}

} // namespace

// CustomizeWindowHint turns off the default title-bar set, so only the parts named here are asked
// for; a maximise button is left out, which suits a window of one fixed size.
TMainForm::TMainForm(std::unique_ptr<tulve::WindowPrompts> prompts, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_prompts(std::move(prompts)), m_starter(std::make_unique<tulve::DesktopProgramStarter>())
{
    // A null argument gets Qt's own dialogs over this window. After this line the handlers can
    // dereference m_prompts without a check.
    if (!m_prompts)
        m_prompts = std::make_unique<tulve::QtPrompts>(this);

    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("TULVE"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tulve.svg")));
    setFont(WindowFont());

    CreateActions();
    CreateMenus();
    CreatePanel();
    CreatePages();
    // The session takes references to the grid model, the chart and its series, so it can be made
    // only after CreatePages has created them. Until here no handler that uses m_session may run.
    m_session = std::make_unique<tulve::ProjectSession>(*m_prompts, *this, *DataGridCells, *Chart1,
                                                        *Series1);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(PageControl1, 1);
    setCentralWidget(central);

    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);

    resize(kClientSize);
    // No smaller than designed either, so that no label is ever clipped.
    setMinimumSize(kClientSize);
    // Equal minimum and maximum sizes fix the window at its designed size.
    setMaximumSize(kClientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Half the outer size back from the middle of the free area. On an area of 1920 x 1080
        // from 0, 0 the centre is 959, 539, and the window goes to 959 - 335 = 624 and 539 - 270 =
        // 269.
        move(area.center() - QPoint(kOuterSize.width() / 2, kOuterSize.height() / 2));
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kStartDelayMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded(&TMainForm::Timer1Timer); });
    Timer1->start();

    // Needs the session, the tabs and the animation player, so it follows all the building steps.
    FormCreate();
    // Marks show their numbers in the user's locale, as every control does.
    Chart1->SetNumberLocale(QLocale());
    // A child of the window, yet the destructor deletes it by hand, since Qt would delete it only
    // after the window's members, the prompts among them, are gone.
    m_chartOptions = new TPieChartOptionsForm(*m_prompts, Chart1, this);
    PieChartOptionsForm = m_chartOptions;
    MainForm = this;
}

TMainForm::~TMainForm()
{
    // The widgets' own destruction hides the window and moves the focus, so a
    // cell editor may still commit its text or a selection change: no handler
    // may run on a window that is only a QWidget by then.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // Before the prompts it uses go.
    delete m_chartOptions;
    // Members are destroyed only after this body, so the session is still there to release its
    // dataset.
    FormDestroy();
    // A window made later may have put itself in the global; only the window that is named there
    // clears it.
    if (MainForm == this)
        MainForm = nullptr;
}

// Joins an action to a handler without arguments: the slot drops the signal's checked flag and
// goes through Guarded. The member pointer is copied into the slot, which outlives this call.
void TMainForm::Bind(QAction* action, void (TMainForm::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
}

// An exception must not pass from a slot into Qt's event loop, so handlers run inside RunGuarded,
// which gets the prompts to tell the user.
bool TMainForm::Guarded(void (TMainForm::*handler)())
{
    return tulve::RunGuarded(*m_prompts, [this, handler] { (this->*handler)(); });
}

void TMainForm::CreateActions()
{
    // Fills the member passed by reference, so each action can be reached by name later, and binds
    // it to its handler. A null icon name leaves the action without a picture. The window is the
    // parent and deletes the action.
    auto make = [this](QAction*& action, const char* name, const QString& text, const char* icon,
                       void (TMainForm::*handler)()) {
        action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        if (icon != nullptr)
            action->setIcon(QIcon(QStringLiteral(":/icons/") + QLatin1String(icon)));
        Bind(action, handler);
    };

    make(FileNew, "FileNew", QStringLiteral("&New Project..."), "new.svg",
         &TMainForm::FileNewClick);
    make(FileOpen, "FileOpen", QStringLiteral("&Open Project..."), "open.svg",
         &TMainForm::FileOpenClick);
    make(FileSave, "FileSave", QStringLiteral("&Save Project..."), "save.svg",
         &TMainForm::FileSaveClick);
    make(FileSaveAs, "FileSaveAs", QStringLiteral("Save Project &As..."), nullptr,
         &TMainForm::FileSaveAsClick);
    make(FilePrintSetup, "FilePrintSetup", QStringLiteral("Print Set&up..."), nullptr,
         &TMainForm::FilePrintSetupClick);
    make(FilePrint, "FilePrint", QStringLiteral("&Print"), "print.svg", &TMainForm::FilePrintClick);
    make(FileClose, "FileClose", QStringLiteral("&Close"), "close.svg", &TMainForm::FileCloseClick);
    make(FileExit, "FileExit", QStringLiteral("E&xit"), nullptr, &TMainForm::FileExitClick);
    make(EditUndo, "EditUndo", QStringLiteral("&Undo"), nullptr, &TMainForm::EditUndoClick);
    make(EditCut, "EditCut", QStringLiteral("Cu&t"), "cut.svg", &TMainForm::EditCutClick);
    make(EditCopy, "EditCopy", QStringLiteral("&Copy"), "copy.svg", &TMainForm::EditCopyClick);
    make(EditPaste, "EditPaste", QStringLiteral("&Paste"), "paste.svg", &TMainForm::EditPasteClick);
    make(EditSelectAll, "EditSelectAll", QStringLiteral("Select &All"), nullptr,
         &TMainForm::EditSelectAllClick);
    // The design leaves "&Run" without a command; it runs the analysis as the
    // Run button does, and is enabled and disabled with it.
    make(RunRun, "RunRun", QStringLiteral("&Run"), "run.svg", &TMainForm::RunButtonClick);
    // F9 runs from anywhere in the window: the action also belongs to the
    // window itself, since its menu is not shown while the key is pressed.
    RunRun->setShortcut(QKeySequence(Qt::Key_F9));
    RunRun->setShortcutContext(Qt::WindowShortcut);
    addAction(RunRun);
    make(ToolsImport, "ToolsImport", QStringLiteral("I&mport File"), nullptr,
         &TMainForm::ToolsImportClick);
    make(ToolsExport, "ToolsExport", QStringLiteral("E&xport File"), nullptr,
         &TMainForm::ToolsExportClick);
    make(ToolsChartOptions, "ToolsChartOptions", QStringLiteral("Chart &Options"),
         "chart-options.svg", &TMainForm::ChartOptionsButtonClick);
    make(SetProportionofOutliers1, "SetProportionofOutliers1",
         QStringLiteral("&Set Proportion of Outliers"), nullptr,
         &TMainForm::SetProportionofOutliers1Click);
    make(ToolsUncertaintyStatement, "ToolsUncertaintyStatement",
         QStringLiteral("&Uncertainty Statement..."), nullptr,
         &TMainForm::ToolsUncertaintyStatementClick);
    make(ToolsDataPlot, "ToolsDataPlot", QStringLiteral("&Data Plot..."), nullptr,
         &TMainForm::ToolsDataPlotClick);
    make(HelpContents, "HelpContents", QStringLiteral("&Contents"), "help.svg",
         &TMainForm::HelpButtonClick);
    make(HelpAbout, "HelpAbout", QStringLiteral("&About"), nullptr, &TMainForm::HelpAboutClick);

    // Tool buttons: the text is the designed hint, shown as the tool tip.
    make(FileNewButton, "FileNewButton", QStringLiteral("New"), "new.svg",
         &TMainForm::FileNewClick);
    make(FileOpenButton, "FileOpenButton", QStringLiteral("Open"), "open.svg",
         &TMainForm::FileOpenClick);
    make(CloseButton, "CloseButton", QStringLiteral("Close"), "close.svg",
         &TMainForm::FileCloseClick);
    make(FileSaveButton, "FileSaveButton", QStringLiteral("Save"), "save.svg",
         &TMainForm::FileSaveClick);
    make(FilePrintButton, "FilePrintButton", QStringLiteral("Print"), "print.svg",
         &TMainForm::FilePrintClick);
    // The tool bar has actions of its own instead of the menu's. Both call the same handler, but
    // ApplyCommandStates can enable each of the pair separately, and their texts can differ.
    make(RunButton, "RunButton", QStringLiteral("Run"), "run.svg", &TMainForm::RunButtonClick);
    make(ChartOptionsButton, "ChartOptionsButton", QStringLiteral("Chart Options"),
         "chart-options.svg", &TMainForm::ChartOptionsButtonClick);
    make(HelpButton, "HelpButton", QStringLiteral("Help"), "help.svg", &TMainForm::HelpButtonClick);
}

void TMainForm::CreateMenus()
{
    // The menus go into no QMenuBar. CreateToolBars hangs each on a button in ToolBar1 and takes
    // the button's text and object name from the menu, so title and name must be set here first.
    auto menu = [this](QMenu*& target, const char* name, const QString& title) {
        target = new QMenu(title, this);
        target->setObjectName(QLatin1String(name));
    };
    menu(FileMenu, "FileMenu", QStringLiteral("&File"));
    FileMenu->addActions({FileNew, FileOpen, FileSave, FileSaveAs});
    FileMenu->addSeparator();
    FileMenu->addActions({FilePrintSetup, FilePrint});
    FileMenu->addSeparator();
    FileMenu->addActions({FileClose, FileExit});

    menu(EditMenu, "EditMenu", QStringLiteral("&Edit"));
    EditMenu->addAction(EditUndo);
    EditMenu->addSeparator();
    EditMenu->addActions({EditCut, EditCopy, EditPaste});
    EditMenu->addSeparator();
    EditMenu->addAction(EditSelectAll);

    menu(RunMenu, "RunMenu", QStringLiteral("&Run"));
    RunMenu->addAction(RunRun);

    menu(ToolsMenu, "ToolsMenu", QStringLiteral("&Tools"));
    ToolsMenu->addActions({ToolsImport, ToolsExport, ToolsChartOptions, SetProportionofOutliers1,
                           ToolsUncertaintyStatement, ToolsDataPlot});

    menu(HelpMenu, "HelpMenu", QStringLiteral("&Help"));
    HelpMenu->addActions({HelpContents, HelpAbout});
}

void TMainForm::CreateToolBars()
{
    ToolBar1 = new QToolBar(ControlBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    for (QMenu* menu : {FileMenu, EditMenu, RunMenu, ToolsMenu, HelpMenu}) {
        // The button's object name is built from the menu's: "FileMenu" gives "FileMenuButton".
        auto* button = new tulve::MenuBarButton(menu->title(), menu, ToolBar1);
        button->setObjectName(menu->objectName() + QStringLiteral("Button"));
        button->setFixedHeight(21);
        ToolBar1->addWidget(button);
    }

    ToolBar2 = new QToolBar(ControlBar1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    ToolBar2->setIconSize(QSize(16, 16));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar2->setStyleSheet(QStringLiteral("QToolBar::separator { width: 8px; }"));
    ToolBar2->addActions(
        {FileNewButton, FileOpenButton, CloseButton, FileSaveButton, FilePrintButton});
    ToolBar2->addSeparator();
    ToolBar2->addAction(RunButton);
    ToolBar2->addSeparator();
    ToolBar2->addAction(ChartOptionsButton);
    ToolBar2->addSeparator();
    ToolBar2->addAction(HelpButton);
    // Separators have widgets in a tool bar too; they are passed over so that they keep the 8
    // pixel width of the style sheet and do not become as wide as a button.
    for (QAction* action : ToolBar2->actions())
        if (QWidget* button = ToolBar2->widgetForAction(action); button && !action->isSeparator())
            button->setFixedSize(23, 23);
}

void TMainForm::CreatePanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);

    ControlBar1 = new tulve::ControlBar(Panel1);
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    // Needs ControlBar1 as the parent of both bars, and the menus that CreateMenus has already
    // made.
    CreateToolBars();
    auto* bands = new QVBoxLayout(ControlBar1);
    bands->setContentsMargins(11, 2, 0, 2);
    bands->setSpacing(2);
    bands->addWidget(ToolBar1, 0, Qt::AlignLeft);
    bands->addWidget(ToolBar2, 0, Qt::AlignLeft);
    bands->addStretch(1);
    // Disabling the bar disables both tool bars inside it. Timer1Timer enables it again.
    ControlBar1->setEnabled(false);
    panelLayout->addWidget(ControlBar1, 1);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedSize(kAnimationWidth, kPanelHeight);
    // A plain child widget does not paint its background by itself; without this the white palette
    // below would not show.
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel2->setPalette(white);
    auto* animationLayout = new QVBoxLayout(Panel2);
    animationLayout->setContentsMargins(0, 0, 0, 0);
    TavAnimate = new tulve::ClipPlayer(Panel2);
    TavAnimate->setObjectName(QStringLiteral("TavAnimate"));
    animationLayout->addWidget(TavAnimate);
    panelLayout->addWidget(Panel2);
}

void TMainForm::CreateDataSheet()
{
    // Has no parent yet: CreatePages adds it to the tab widget, which then owns it.
    DataSheet = new QWidget;
    DataSheet->setObjectName(QStringLiteral("DataSheet"));

    DataGridCells = new tulve::DataGridModel(this);
    DataGridCells->setObjectName(QStringLiteral("DataGridCells"));
    DataGrid = new tulve::DataGridView(DataSheet);
    DataGrid->setObjectName(QStringLiteral("DataGrid"));
    DataGrid->setModel(DataGridCells);
    DataGridEditor = new tulve::DataGridDelegate(DataGrid);
    DataGridEditor->setObjectName(QStringLiteral("DataGridEditor"));
    DataGrid->setItemDelegate(DataGridEditor);
    // Keeps the user's selection to one unbroken block, which is what a single GridRange can
    // describe.
    DataGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    DataGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A single click only selects. A double click, the edit key or typing opens the cell editor.
    DataGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    DataGrid->setShowGrid(true);
    DataGrid->setWordWrap(false);
    DataGrid->setCornerButtonEnabled(false);
    DataGrid->setTabKeyNavigation(true);
    // Fixed, uniform rows: the view then finds rows by arithmetic, which
    // keeps 32000 sites as quick to grow and scroll as three. The row header
    // numbers the site rows as messages name them.
    QHeaderView* rows = DataGrid->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(18);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setSectionsClickable(false);
    rows->setHighlightSections(false);
    // Wide enough for five digits, the length of the row number 32000, with 8 pixels to spare.
    rows->setFixedWidth(rows->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    // Columns start at the designed width; dragging a border widens one, and
    // a double click on it fits the column to its texts.
    QHeaderView* columns = DataGrid->horizontalHeader();
    columns->setMinimumSectionSize(16);
    columns->setDefaultSectionSize(56);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setFixedHeight(18);
    CreateGridActions();
    // Model rows count from 0 and grid rows from 1, so model row 0 is pasted into as grid row 1.
    // The index can be captured by reference because RunGuarded calls the inner lambda before this
    // slot returns.
    connect(DataGridEditor, &tulve::DataGridDelegate::PasteBlockRequested, this,
            [this](const QModelIndex& index) {
                tulve::RunGuarded(*m_prompts, [this, &index] {
                    PasteIntoGridAt(index.column(), index.row() + 1);
                });
            });

    // Must follow setModel(), which gives the view its selection model. Setting another model
    // later would bring a new selection model, and this connection would have to be made again.
    connect(DataGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_programChange)
            Guarded(&TMainForm::DataGridSelectCell);
    });
    // A click on the cell that is already current selects it again.
    connect(DataGrid, &QTableView::pressed, this,
            [this] { Guarded(&TMainForm::DataGridSelectCell); });
    // Typing into the cell that stays current after a save or an open selects
    // no cell, yet changes the model all the same.
    connect(DataGridEditor, &QAbstractItemDelegate::commitData, this,
            [this] { Guarded(&TMainForm::DataGridSelectCell); });

    // Each pair of names is one and the same spinner. Reading, blocking or setting RowUpDown
    // therefore acts on RowEdit too.
    RowEdit = RowUpDown = MakeDimensionSpinner(QStringLiteral("RowEdit"), DataSheet);
    SampleEdit = SampleUpDown = MakeDimensionSpinner(QStringLiteral("SampleEdit"), DataSheet);
    AnalysesEdit = AnalysesUpDown = MakeDimensionSpinner(QStringLiteral("AnalysesEdit"), DataSheet);
    // The number of sites has a handler of its own; samples and analyses share one. They are
    // connected only now, after the start values are in place.
    connect(RowEdit, &QSpinBox::valueChanged, this, [this] { Guarded(&TMainForm::RowEditChange); });
    for (QSpinBox* spinner : {SampleEdit, AnalysesEdit})
        connect(spinner, &QSpinBox::valueChanged, this,
                [this] { Guarded(&TMainForm::AnalysesEditChange); });

    // Each label's mnemonic (Alt+S, Alt+M, Alt+A) takes the keyboard to its
    // spinner; the letters are free of the menus' F, E, R, T and H.
    Label1 = new QLabel(QStringLiteral("Number of &Sites"), DataSheet);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Number of Replicate Sa&mples"), DataSheet);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Number of Replicate &Analyses"), DataSheet);
    Label3->setObjectName(QStringLiteral("Label3"));

    // The designed places: spinners at x 8, 176 and 408, each with its label
    // a few pixels to its right, below the grid.
    auto* dimensions = new QHBoxLayout;
    dimensions->setSpacing(0);
    // The widths put the spinners where they belong: the sheet's margin gives 8, then 8 + 168 =
    // 176, then 176 + 232 = 408. A width of 0 marks the last group, which takes the rest of the
    // row.
    const struct
    {
        QSpinBox* Spinner;
        QLabel* Label;
        int Width;
    } groups[] = {{RowEdit, Label1, 168}, {SampleEdit, Label2, 232}, {AnalysesEdit, Label3, 0}};
    for (const auto& group : groups) {
        auto* box = new QHBoxLayout;
        box->setSpacing(8);
        group.Spinner->setFixedSize(60, 21);
        // The buddy is what makes the label's mnemonic move the focus; a label without one ignores
        // it.
        group.Label->setBuddy(group.Spinner);
        box->addWidget(group.Spinner);
        box->addWidget(group.Label);
        box->addStretch(1);
        auto* holder = new QWidget(DataSheet);
        holder->setLayout(box);
        box->setContentsMargins(0, 0, 0, 0);
        if (group.Width > 0)
            holder->setFixedWidth(group.Width);
        // Fixed groups get no stretch and the last one gets all of it, so spare width never moves
        // a spinner.
        dimensions->addWidget(holder, group.Width > 0 ? 0 : 1);
    }

    auto* sheetLayout = new QVBoxLayout(DataSheet);
    sheetLayout->setContentsMargins(8, 8, 8, 8);
    sheetLayout->setSpacing(15);
    sheetLayout->addWidget(DataGrid, 1);
    sheetLayout->addLayout(dimensions);
}

void TMainForm::CreateChartSheet()
{
    ChartSheet = new QWidget;
    ChartSheet->setObjectName(QStringLiteral("ChartSheet"));
    // The chart is an object apart from its view: the window owns it, and the view, the session,
    // printing and the options window work on this one chart.
    Chart1 = new tulve::PieChart(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Series1 = Chart1->AddSeries();
    Series1->setObjectName(QStringLiteral("Series1"));
    Chart1View = new tulve::PieChartView(Chart1, ChartSheet);
    Chart1View->setObjectName(QStringLiteral("Chart1View"));
    // Where the pie would be, so the empty chart does not look like a fault.
    ChartNote = new QLabel(Chart1View);
    ChartNote->setObjectName(QStringLiteral("ChartNote"));
    ChartNote->setWordWrap(true);
    ChartNote->setAlignment(Qt::AlignCenter);
    // Narrow enough to stay clear of the legend at the right.
    ChartNote->setFixedWidth(380);
    ChartNote->setFrameShape(QFrame::Box);
    ChartNote->setContentsMargins(10, 8, 10, 8);
    ChartNote->setAutoFillBackground(true);
    QPalette notePalette = ChartNote->palette();
    notePalette.setColor(QPalette::Window, Qt::white);
    notePalette.setColor(QPalette::WindowText, Qt::black);
    ChartNote->setPalette(notePalette);
    // Stays hidden until SetChartNote is given a text.
    ChartNote->hide();
    // The equal stretches above and below hold the note at half the view's height.
    auto* noteLayout = new QVBoxLayout(Chart1View);
    noteLayout->addStretch(1);
    noteLayout->addWidget(ChartNote, 0, Qt::AlignHCenter);
    noteLayout->addStretch(1);
    // A series emptied by a later command has no pie to explain.
    connect(Series1, &tulve::PieSeries::Changed, this, [this] {
        if (Series1->Count() == 0)
            SetChartNote({});
    });
    auto* layout = new QVBoxLayout(ChartSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Chart1View);
}

void TMainForm::CreateResultsSheet()
{
    ResultsSheet = new QWidget;
    ResultsSheet->setObjectName(QStringLiteral("ResultsSheet"));
    Memo1 = new QPlainTextEdit(ResultsSheet);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Lets eventFilter below see the keys first; otherwise the text box would take the ones that
    // should move the focus.
    Memo1->installEventFilter(this);
    Memo1->setFont(ReportFont());
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(ResultsSheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
}

void TMainForm::CreatePages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    CreateDataSheet();
    CreateChartSheet();
    CreateResultsSheet();
    PageControl1->addTab(DataSheet, QStringLiteral("Data"));
    PageControl1->addTab(ChartSheet, QStringLiteral("Chart"));
    PageControl1->addTab(ResultsSheet, QStringLiteral("Results"));
    // Held until Timer1Timer. StepPage asks for this state too, so the page keys wait with the
    // tabs.
    PageControl1->setEnabled(false);
    // Connected only after the tabs are added: adding the first tab makes it current and emits
    // this signal, and the handler would then run while there is no session yet.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!m_programChange)
            Guarded(&TMainForm::PageControl1Change);
    });
    CreatePageKeys();
}

void TMainForm::CreatePageKeys()
{
    auto make = [this](QAction*& action, const char* name, Qt::Key key, int step) {
        action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(QKeySequence(Qt::ControlModifier | key));
        // The window's, not the focused control's: the grid and the results
        // text would page with these keys and keep the tab bar out of reach.
        action->setShortcutContext(Qt::WindowShortcut);
        // Runs without Guarded, since StepPage only moves the tab. The project's reaction comes
        // through currentChanged, whose slot is guarded.
        connect(action, &QAction::triggered, this, [this, step] { StepPage(step); });
        addAction(action);
    };
    make(NextPageKey, "NextPageKey", Qt::Key_PageDown, 1);
    make(PreviousPageKey, "PreviousPageKey", Qt::Key_PageUp, -1);
}

void TMainForm::StepPage(int step)
{
    // Not while the tabs are held disabled at start-up, as a click would not.
    const int count = PageControl1->count();
    if (!PageControl1->isEnabled() || count == 0)
        return;
    int index = PageControl1->currentIndex();
    // Tries each tab at most once, so the search also ends when every tab is hidden or disabled;
    // the last one tried is the tab it started from.
    for (int tried = 0; tried < count; ++tried) {
        // In C++ the remainder of a negative number is negative, hence the added count. With 3
        // tabs, going back from index 0 gives (-1 % 3 + 3) % 3 = 2, the last tab.
        index = ((index + step) % count + count) % count;
        if (PageControl1->isTabVisible(index) && PageControl1->isTabEnabled(index)) {
            // The change runs PageControl1Change, as the user's own does.
            PageControl1->setCurrentIndex(index);
            return;
        }
    }
}

void TMainForm::FormCreate()
{
    SetActivePage(Page::Data);
    // Called by hand, because SetActivePage marks its change as the program's and the tab signal
    // then skips the handler.
    PageControl1Change();
    {
        // Ends with the inner block, so the flag covers only the session's set-up and the first
        // current cell.
        ProgramChange change(m_programChange);
        m_session->FormCreate(QDir::currentPath());
        // A current cell from the start, so that the view's focus does not pick
        // one and count as the user's selection.
        DataGrid->setCurrentIndex(DataGridCells->IndexOfCell(0, 1));
    }

    const QString clip = tulve::WorkingFolders(WorkingDir()).Clip();
    // The animation is optional: with the clip missing or not loadable, the player is simply not
    // started.
    if (QFileInfo::exists(clip) && TavAnimate->Load(clip))
        TavAnimate->Start();
}

void TMainForm::FormDestroy()
{
    m_session->ReleaseDataset();
}

void TMainForm::Delegate(void (tulve::ProjectSession::*handler)())
{
    // Covers the whole session call, which may reshape the grid, change tabs or move the current
    // cell. If the handler throws, the flag still goes back to its old value, but the windows
    // below are not brought up to date.
    ProgramChange change(m_programChange);
    ((*m_session).*handler)();
    // An open statement window follows the Runs, and New, Open, Import and
    // Close, which end the model the last Run was made on.
    if (UncertaintyForm && UncertaintyForm->isVisible()) {
        UncertaintyForm->SetProjectFile(m_session->ProjectFile());
        UncertaintyForm->ShowRun(m_session->LastRun());
    }
    // A hidden window is passed over: ToolsDataPlotClick gives it the last run before it is shown
    // again. Without a run, ShowRun gets null and shows its hint.
    if (DataPlotForm && DataPlotForm->isVisible())
        DataPlotForm->ShowRun(m_session->LastRun());
}

TMainForm::Page TMainForm::ActivePage() const
{
    const int current = PageControl1->currentIndex();
    // An index alone is not enough, since a tab hidden by SetPagesVisible does not count as an
    // active page.
    if (current < 0 || !PageControl1->isTabVisible(current))
        return Page::None;
    // Compared by sheet and not by index, so the order of the tabs can change without touching
    // this method.
    const QWidget* page = PageControl1->widget(current);
    if (page == DataSheet)
        return Page::Data;
    if (page == ResultsSheet)
        return Page::Results;
    if (page == ChartSheet)
        return Page::Chart;
    return Page::None;
}

void TMainForm::SetActivePage(Page page)
{
    // Page::None maps to null and leaves the tabs as they are.
    QWidget* sheet = page == Page::Data      ? DataSheet
                     : page == Page::Chart   ? ChartSheet
                     : page == Page::Results ? ResultsSheet
                                             : nullptr;
    if (sheet == nullptr)
        return;
    ProgramChange change(m_programChange);
    PageControl1->setCurrentWidget(sheet);
}

void TMainForm::SetPagesVisible(bool visible)
{
    // Hiding or showing tabs can make another one current; the flag keeps that signal from running
    // PageControl1Change.
    ProgramChange change(m_programChange);
    for (int index = 0; index < PageControl1->count(); ++index)
        PageControl1->setTabVisible(index, visible);
}

void TMainForm::SetProgramStarter(std::unique_ptr<tulve::ProgramStarter> starter)
{
    // A null argument keeps the present starter, so HelpButtonClick can use m_starter unchecked.
    if (starter)
        m_starter = std::move(starter);
}

void TMainForm::SetAboutBox(QDialog* aboutBox)
{
    m_aboutBox = aboutBox;
}

QPrinter& TMainForm::Printer()
{
    // Made on first use and then kept. Print set-up, printing and the two tool windows all get
    // this one object, so a printer or paper chosen in one place holds in the others.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TMainForm::Timer1Timer()
{
    // A QTimer repeats unless it is stopped or single-shot. Stopping it first keeps this a
    // one-time step, even if the session call below throws.
    Timer1->stop();
    ControlBar1->setEnabled(true);
    // Both are enabled before the session is called, so an error there does not leave the window
    // without input.
    PageControl1->setEnabled(true);
    m_session->Timer1Timer();
}

void TMainForm::PageControl1Change()
{
    m_session->PageControl1Change();
}

void TMainForm::SetCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void TMainForm::ApplyCommandStates(const tulve::CommandStates& states)
{
    // Pairs each command with its flag. An action missing from this table stays as it was made,
    // enabled; the grid's own actions, made in CreateGridActions, are not listed.
    const struct
    {
        QAction* Action;
        bool Enabled;
    } items[] = {
        {FileNew, states.FileNew},
        {FileOpen, states.FileOpen},
        {FileSave, states.FileSave},
        {FileSaveAs, states.FileSaveAs},
        {FilePrintSetup, states.FilePrintSetup},
        {FilePrint, states.FilePrint},
        {FileClose, states.FileClose},
        {FileExit, states.FileExit},
        {EditUndo, states.EditUndo},
        {EditCut, states.EditCut},
        {EditCopy, states.EditCopy},
        {EditPaste, states.EditPaste},
        {EditSelectAll, states.EditSelectAll},
        {RunRun, states.RunRun},
        {ToolsImport, states.ToolsImport},
        {ToolsExport, states.ToolsExport},
        {ToolsChartOptions, states.ToolsChartOptions},
        {SetProportionofOutliers1, states.SetProportionofOutliers1},
        {ToolsUncertaintyStatement, states.ToolsUncertaintyStatement},
        {ToolsDataPlot, states.ToolsDataPlot},
        {HelpContents, states.HelpContents},
        {HelpAbout, states.HelpAbout},
        {FileNewButton, states.FileNewButton},
        {FileOpenButton, states.FileOpenButton},
        {CloseButton, states.CloseButton},
        {FileSaveButton, states.FileSaveButton},
        {FilePrintButton, states.FilePrintButton},
        {RunButton, states.RunButton},
        {ChartOptionsButton, states.ChartOptionsButton},
        {HelpButton, states.HelpButton},
    };
    for (const auto& item : items)
        item.Action->setEnabled(item.Enabled);
    // Separators have no member of their own, so they are found by walking the bar, and they share
    // one flag.
    for (QAction* action : ToolBar2->actions())
        if (action->isSeparator())
            action->setEnabled(states.ToolBar2Separators);
}

tulve::ProjectDimensions TMainForm::SpinnerPositions() const
{
    // The order counts, since the values are matched by position: sites, samples, analyses.
    return {RowUpDown->value(), SampleUpDown->value(), AnalysesUpDown->value()};
}

void TMainForm::SetSpinnerPositions(const tulve::ProjectDimensions& positions)
{
    // Without the blockers each setValue() would run its change handler, and the project would be
    // reshaped up to three times, passing through mixed shapes. Going from 5, 2, 2 to 8, 3, 4
    // would first ask for 8, 2, 2. The blockers lift when the method returns, on an exception as
    // well.
    const QSignalBlocker rowBlocker(RowUpDown);
    const QSignalBlocker sampleBlocker(SampleUpDown);
    const QSignalBlocker analysesBlocker(AnalysesUpDown);
    RowUpDown->setValue(positions.Sites);
    SampleUpDown->setValue(positions.Samples);
    AnalysesUpDown->setValue(positions.Analyses);
}

QString TMainForm::ResultsText() const
{
    return Memo1->toPlainText();
}

void TMainForm::SetResultsText(const QString& text)
{
    Memo1->setPlainText(text);
}

void TMainForm::FinishGridEditing()
{
    // The cell editor is finished before the spinners are read, since a new dimension may reshape
    // the grid under it.
    DataGridEditor->FinishEditing();
    // A dimension typed but not confirmed with Enter: the spinners reshape
    // only on Enter or when they lose focus, and the command buttons take no
    // focus. Interpreting the text applies it through the spinner's change
    // handler, or puts a text that is no position back to the position.
    for (QSpinBox* spinner : {RowUpDown, SampleUpDown, AnalysesUpDown})
        spinner->interpretText();
}

void TMainForm::ShowGridCell(int column, int row)
{
    // A cell outside the grid gives an invalid index, and the request is then ignored.
    const QModelIndex cell = DataGridCells->IndexOfCell(column, row);
    if (!cell.isValid())
        return;
    // Moving here changes the current cell, which must not count as the user selecting one.
    ProgramChange change(m_programChange);
    DataGrid->MoveTo(cell);
}

void TMainForm::SetChartNote(const QString& note)
{
    // An empty note both clears and hides the label, so one call serves for showing and for
    // removing.
    ChartNote->setText(note);
    ChartNote->setVisible(!note.isEmpty());
    // A wrapped label gets no height for its lines from a layout that
    // aligns it, so it is given the height its text needs at its width.
    if (!note.isEmpty())
        ChartNote->setFixedHeight(ChartNote->heightForWidth(ChartNote->width()));
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Starts as false and is set only when the query returns. If the query throws, the value stays
    // false and the window stays open.
    bool canClose = false;
    tulve::RunGuarded(*m_prompts, [this, &canClose] { canClose = FormCloseQuery(); });
    event->setAccepted(canClose);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        // The cast holds because the event's type has just been checked. A step of 0 means an
        // ordinary key, which goes on to the text box.
        if (const int step = tulve::FocusStepOfKey(*static_cast<QKeyEvent*>(event)); step != 0) {
            focusNextPrevChild(step > 0);
            // Reports the key as handled, so that Memo1 does not act on it as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::FormCloseQuery()
{
    if (!m_prompts->Question(QStringLiteral("Exit Program?")))
        return false;
    // Close may ask to save the model; if that save fails it throws, and the
    // window stays open with the model as it was. Cancel there, or a
    // cancelled save, leaves the model open, and so the window too.
    FileCloseClick();
    // FileCloseClick returns no result, so the session's state tells whether the project was
    // really closed.
    return m_session->State() == tulve::SessionState::Closed;
}

void TMainForm::FileNewClick()
{
    Delegate(&tulve::ProjectSession::FileNewClick);
}

void TMainForm::FileOpenClick()
{
    Delegate(&tulve::ProjectSession::FileOpenClick);
    // The opened data are what the user works on next, from the keyboard too.
    if (ActivePage() == Page::Data)
        DataGrid->setFocus(Qt::OtherFocusReason);
}

void TMainForm::FileSaveClick()
{
    Delegate(&tulve::ProjectSession::FileSaveClick);
}

void TMainForm::FileSaveAsClick()
{
    Delegate(&tulve::ProjectSession::FileSaveAsClick);
}

void TMainForm::FileCloseClick()
{
    Delegate(&tulve::ProjectSession::FileCloseClick);
}

void TMainForm::FilePrintClick()
{
    // Read once, before the dialog, and used for both the job title and the choice of what to
    // print.
    const Page page = ActivePage();
    // Only the results text and the chart can be printed from here; on the Data tab, or with the
    // tabs hidden, the command does nothing.
    if (page != Page::Results && page != Page::Chart)
        return;
    QPrinter& printer = Printer();
    tulve::PreparePrintJob(printer,
                           page == Page::Results ? tulve::kResultsJobTitle : tulve::kChartJobTitle,
                           tulve::WorkingFolders(WorkingDir()).Results());
    if (!m_prompts->Print(printer))
        return;
    // The text goes out in the report font it has on the screen, so its fixed-width columns still
    // line up.
    if (page == Page::Results)
        tulve::PrintResultsText(printer, Memo1->toPlainText(), Memo1->font());
    else
        tulve::PrintChart(*Chart1, printer);
}

void TMainForm::ToolsImportClick()
{
    Delegate(&tulve::ProjectSession::ToolsImportClick);
}

void TMainForm::ToolsExportClick()
{
    Delegate(&tulve::ProjectSession::ToolsExportClick);
}

// The designed command starts the viewer with the guide's name in WorkingDir;
// here the desktop's default PDF viewer shows it, and TULVE itself tells the
// user when it cannot, which on Windows the shell does.
void TMainForm::HelpButtonClick()
{
    const QString guide = tulve::LocateHelpGuide(
        WorkingDir(), tulve::InstalledDataFolder(QCoreApplication::applicationDirPath()));
    // The answer arrives through a callback that may run after this handler has returned. The
    // guide's path is therefore captured by value, and the notice gets its own RunGuarded, as the
    // one around the handler may be over by then.
    m_starter->OpenDocument(
        guide, WorkingDir(), [this, guide](const tulve::DocumentOpening& opening) {
            const QString message = tulve::HelpOpeningMessage(opening, guide, WorkingDir());
            // An empty message means that there is nothing to tell the user.
            if (!message.isEmpty())
                tulve::RunGuarded(*m_prompts, [this, &message] { m_prompts->Notice(message); });
        });
}

void TMainForm::FilePrintSetupClick()
{
    // The answer needs no handling, because the choices are kept in the shared printer itself.
    m_prompts->PrintSetup(Printer());
}

void TMainForm::FileExitClick()
{
    // Goes through closeEvent, so Exit asks the same questions as the title-bar button.
    close();
}

// This and the other Edit menu handlers work on the results text only. The grid has its own set of
// actions, made in CreateGridActions.
void TMainForm::EditUndoClick()
{
    Memo1->undo();
}

void TMainForm::EditCutClick()
{
    Memo1->cut();
}

void TMainForm::EditCopyClick()
{
    Memo1->copy();
}

void TMainForm::EditPasteClick()
{
    Memo1->paste();
}

void TMainForm::EditSelectAllClick()
{
    Memo1->selectAll();
}

void TMainForm::HelpAboutClick()
{
    // Without a box set through SetAboutBox the command does nothing.
    if (m_aboutBox)
        m_prompts->ShowModal(*m_aboutBox);
}

void TMainForm::ChartOptionsButtonClick()
{
    // The window may already be open behind this one; show() alone would leave it there, so it is
    // raised and activated too.
    m_chartOptions->show();
    m_chartOptions->raise();
    m_chartOptions->activateWindow();
}

void TMainForm::RowEditChange()
{
    // Delegate marks the reshaping as the program's own, so a current cell that moves with it does
    // not run DataGridSelectCell.
    Delegate(&tulve::ProjectSession::RowEditChange);
}

void TMainForm::AnalysesEditChange()
{
    Delegate(&tulve::ProjectSession::AnalysesEditChange);
}

void TMainForm::DataGridSelectCell()
{
    // Reached by moving to a cell, by pressing one and by committing an edit. Pressing a new cell
    // sends both of the first two signals, so the session's handler must bear being called twice
    // for one click.
    m_session->DataGridSelectCell();
}

void TMainForm::CreateGridActions()
{
    // Like the helper in CreateActions, but the action belongs to the grid and may have several
    // keys. The order of these calls is the order of the context menu.
    auto make = [this](QAction*& action, const char* name, const QString& text,
                       const QList<QKeySequence>& keys, void (TMainForm::*handler)()) {
        action = new QAction(text, DataGrid);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        // The grid's keys while it or its cell editor has focus; the editor
        // takes its own text keys first, as a line edit does.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        Bind(action, handler);
        DataGrid->addAction(action);
    };
    make(DataGridUndo, "DataGridUndo", QStringLiteral("&Undo"),
         QKeySequence::keyBindings(QKeySequence::Undo), &TMainForm::DataGridUndoClick);
    auto* separator = new QAction(DataGrid);
    separator->setSeparator(true);
    DataGrid->addAction(separator);
    make(DataGridCut, "DataGridCut", QStringLiteral("Cu&t"),
         QKeySequence::keyBindings(QKeySequence::Cut), &TMainForm::DataGridCutClick);
    make(DataGridCopy, "DataGridCopy", QStringLiteral("&Copy"),
         QKeySequence::keyBindings(QKeySequence::Copy), &TMainForm::DataGridCopyClick);
    QList<QKeySequence> pasteKeys = QKeySequence::keyBindings(QKeySequence::Paste);
    // Not every platform lists Shift+Insert among its paste keys. It is added only when missing,
    // so it never stands in the list twice.
    if (!pasteKeys.contains(QKeySequence(Qt::SHIFT | Qt::Key_Insert)))
        pasteKeys.append(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    make(DataGridPaste, "DataGridPaste", QStringLiteral("&Paste"), pasteKeys,
         &TMainForm::DataGridPasteClick);
    make(DataGridClear, "DataGridClear", QStringLiteral("C&lear"),
         {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)},
         &TMainForm::DataGridClearClick);
    separator = new QAction(DataGrid);
    separator->setSeparator(true);
    DataGrid->addAction(separator);
    make(DataGridSelectAll, "DataGridSelectAll", QStringLiteral("Select &All"),
         QKeySequence::keyBindings(QKeySequence::SelectAll), &TMainForm::DataGridSelectAllClick);
    // Makes the right click show the actions added above, in that order. The separators are
    // therefore actions as well.
    DataGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

tulve::GridRange TMainForm::SelectedGridRange() const
{
    // Callers take a range with no columns to mean that there is nothing to work on.
    return tulve::SelectedGridRange(DataGrid->selectionModel()->selection(),
                                    DataGrid->currentIndex());
}

void TMainForm::SelectGridRange(const tulve::GridRange& range)
{
    const QModelIndex first = DataGridCells->IndexOfCell(range.Column, range.Row);
    // The last cell is inclusive, hence the - 1: a range from column 2 with 3 columns ends at 2 +
    // 3 - 1 = 4.
    const QModelIndex last =
        DataGridCells->IndexOfCell(range.Column + range.Columns - 1, range.Row + range.Rows - 1);
    // A range that reaches outside the grid is dropped whole; the selection stays as it was.
    if (!first.isValid() || !last.isValid())
        return;
    ProgramChange change(m_programChange);
    QItemSelectionModel* selection = DataGrid->selectionModel();
    // NoUpdate moves only the current cell. The next call then replaces the old selection with the
    // range in one step.
    selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selection->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    DataGrid->scrollTo(first);
}

void TMainForm::PasteIntoGridAt(int column, int row)
{
    const QString text = QGuiApplication::clipboard()->text();
    // Covers the paste as well as the selection after it, since both can move the current cell. No
    // range in return means that there is nothing to select.
    ProgramChange change(m_programChange);
    if (const std::optional<tulve::GridRange> pasted = m_session->PasteIntoGrid(text, column, row))
        SelectGridRange(*pasted);
}

void TMainForm::DataGridPasteClick()
{
    // Only the top left corner of the selection is used; how many cells are filled is not taken
    // from the selected size.
    const tulve::GridRange at = SelectedGridRange();
    if (at.Columns > 0)
        PasteIntoGridAt(at.Column, at.Row);
}

void TMainForm::DataGridCopyClick()
{
    const tulve::GridRange range = SelectedGridRange();
    if (range.Columns > 0)
        QGuiApplication::clipboard()->setText(m_session->CopyFromGrid(range));
}

void TMainForm::DataGridCutClick()
{
    const tulve::GridRange range = SelectedGridRange();
    if (range.Columns <= 0)
        return;
    // Copied before clearing, as the text is read from the cells that the next call empties.
    QGuiApplication::clipboard()->setText(m_session->CopyFromGrid(range));
    m_session->ClearGridCells(range);
}

void TMainForm::DataGridClearClick()
{
    const tulve::GridRange range = SelectedGridRange();
    if (range.Columns > 0)
        m_session->ClearGridCells(range);
}

void TMainForm::DataGridUndoClick()
{
    // Undoing can change the grid and its current cell, and none of that is a choice of the user.
    // The cells brought back are then selected, so the user sees what changed.
    ProgramChange change(m_programChange);
    if (const std::optional<tulve::GridRange> undone = m_session->UndoGridEdit())
        SelectGridRange(*undone);
}

void TMainForm::DataGridSelectAllClick()
{
    DataGrid->selectAll();
}

void TMainForm::RunButtonClick()
{
    Delegate(&tulve::ProjectSession::RunButtonClick);
}

void TMainForm::ToolsUncertaintyStatementClick()
{
    // Made on first use and then kept. The folder and the printer are handed over once, the
    // project file and the run on each call.
    if (!UncertaintyForm) {
        UncertaintyForm = new TUncertaintyForm(*m_prompts, this);
        UncertaintyForm->SetResultsFolder(tulve::WorkingFolders(WorkingDir()).Results());
        UncertaintyForm->SetPrinter(&Printer());
    }
    UncertaintyForm->SetProjectFile(m_session->ProjectFile());
    UncertaintyForm->ShowRun(m_session->LastRun());
    UncertaintyForm->show();
    UncertaintyForm->raise();
    UncertaintyForm->activateWindow();
}

void TMainForm::ToolsDataPlotClick()
{
    if (!DataPlotForm) {
        // Gets a function where the statement window gets a pointer, so the printer need not exist
        // until something is printed from the plot window.
        DataPlotForm = new TDataPlotForm(
            *m_prompts, [this]() -> QPrinter& { return Printer(); }, this);
        DataPlotForm->SetResultsFolder(WorkingDir() + QStringLiteral("/Results"));
        connect(DataPlotForm, &TDataPlotForm::CellRequested, this, &TMainForm::ShowDataCell);
    }
    // Needed on each opening, because Delegate does not update the window while it is hidden.
    DataPlotForm->ShowRun(m_session->LastRun());
    DataPlotForm->show();
    DataPlotForm->raise();
    DataPlotForm->activateWindow();
}

void TMainForm::ShowDataCell(const tulve::GridRange& cell)
{
    // With the tabs hidden there is no grid to show the cell in.
    if (ActivePage() == Page::None)
        return;
    // As the user's own click on the tab would: showing the Data tab makes
    // Run available again.
    if (ActivePage() != Page::Data)
        PageControl1->setCurrentWidget(DataSheet);
    // Selected after the tab change, so that the grid is on view when it scrolls to the cell.
    SelectGridRange(cell);
    // The request comes from the plot window, which is active at that moment. Without this the
    // keyboard would stay there and the grid's focus would have no effect yet.
    activateWindow();
    DataGrid->setFocus();
}

void TMainForm::SetProportionofOutliers1Click()
{
    // Goes straight to the session and not through Delegate, so this command does not refresh the
    // open statement and plot windows.
    m_session->SetProportionofOutliers1Click();
}
