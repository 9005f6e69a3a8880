/*
 * Edits the chart's two background colours and its four margins. The margin boxes write only when
 * they are stepped, through a callback, so Load can set their values without writing anything
 * back. The panel colour has a path of its own because a question may come between choosing and
 * writing it; the other colour takes the shared helper.
 */
#include "chartoptions/PanelPage.h"

#include <functional>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "chart/ChartCodes.h"
#include "chartoptions/ColourSwatch.h"

namespace tulve {

namespace {

const QString kPanelWarning = QStringLiteral("Changing Panel Colour may obscure Legend. Continue?");

// A margin box: its arrows report each step, so that only they write.
class MarginBox : public QSpinBox
{
public:
    MarginBox(const char* name, int position, QWidget* parent) : QSpinBox(parent)
    {
        setObjectName(QLatin1String(name));
        setRange(0, 100);
        setValue(position);
        setAlignment(Qt::AlignRight);
    }

    // The base class steps first, so value() is already the new one when the callback reads it.
    // Typing does not pass through here: a typed 20 is not written, but a step up after it writes
    // 21.
    void stepBy(int steps) override
    {
        QSpinBox::stepBy(steps);
        if (Stepped)
            Stepped();
    }

    // Empty until the page sets it, hence the test before the call.
    std::function<void()> Stepped;
};

} // namespace

PanelPage::PanelPage(ChartOptionsContext& context, QWidget* parent) : OptionsPage(context, parent)
{
    setObjectName(QStringLiteral("PanelSheet"));
    PanelColourButton = MakeButton("PanelColourButton", QStringLiteral("Panel Colour"));
    PanelShape = MakeSwatch("PanelShape");
    BackColourButton = MakeButton("BackColourButton", QStringLiteral("Background Colour"));
    BackColourShape = MakeSwatch("BackColourShape");
    MarginsLabel = new QLabel(QStringLiteral("Margins (%)"), this);
    MarginsLabel->setObjectName(QStringLiteral("MarginsLabel"));

    // Edit and UpDown are references to the page's own pointers, so filling them in the loop sets
    // the public members, even though the array is const.
    struct Margin
    {
        QSpinBox*& Edit;
        QSpinBox*& UpDown;
        const char* Name;
        int Position;
        void (PanelPage::*Click)();
    };
    // The positions 4 and 3 are what the boxes show until Load reads the chart's margins.
    const Margin margins[] = {
        {TopEdit, TopUpDown, "TopEdit", 4, &PanelPage::TopUpDownClick},
        {LeftEdit, LeftUpDown, "LeftEdit", 3, &PanelPage::LeftUpDownClick},
        {RightEdit, RightUpDown, "RightEdit", 3, &PanelPage::RightUpDownClick},
        {BottomEdit, BottomUpDown, "BottomEdit", 4, &PanelPage::BottomUpDownClick},
    };
    // Each callback copies the handler pointer, because this array is gone once the constructor
    // returns, while the boxes live on.
    for (const Margin& margin : margins) {
        auto* box = new MarginBox(margin.Name, margin.Position, this);
        margin.Edit = margin.UpDown = box;
        // Guarded and skipped while loading, as every handler of the dialog.
        box->Stepped = [this, click = margin.Click] {
            if (!Context().Loading())
                Context().Guarded([this, click] { (this->*click)(); });
        };
    }

    auto* colours = new QGridLayout;
    colours->setHorizontalSpacing(8);
    colours->addWidget(PanelColourButton, 0, 0);
    colours->addWidget(PanelShape, 0, 1);
    colours->addWidget(BackColourButton, 1, 0);
    colours->addWidget(BackColourShape, 1, 1);
    colours->setColumnStretch(2, 1);

    // The margin boxes sit where their margins are: top above, bottom below,
    // left and right beside each other between them.
    auto* cross = new QGridLayout;
    cross->addWidget(MarginsLabel, 0, 0, 1, 3);
    cross->addWidget(TopEdit, 1, 1);
    cross->addWidget(LeftEdit, 2, 0);
    cross->addWidget(RightEdit, 2, 2);
    cross->addWidget(BottomEdit, 3, 1);
    cross->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colours);
    layout->addSpacing(12);
    layout->addLayout(cross);
    layout->addStretch(1);

    On(PanelColourButton, &QPushButton::clicked, this, &PanelPage::PanelColourButtonClick);
    On(BackColourButton, &QPushButton::clicked, this, &PanelPage::BackColourButtonClick);
}

void PanelPage::Load()
{
    const ChartOptionsContext::LoadScope loading(Context());
    // Margin.Top answers for the whole sheet: when it is not ready, neither the margins nor the
    // swatches are touched.
    if (!Context().Ready(u"Margin.Top"))
        return;
    // The box holds 0 to 100, so a stored 120 is shown as 100. The stored margin stays 120 until a
    // step writes the box's value.
    TopUpDown->setValue(Context().Read(u"Margin.Top").toInt());
    BottomUpDown->setValue(Context().Read(u"Margin.Bottom").toInt());
    LeftUpDown->setValue(Context().Read(u"Margin.Left").toInt());
    RightUpDown->setValue(Context().Read(u"Margin.Right").toInt());
    PanelSheetShow();
}

void PanelPage::showEvent(QShowEvent* event)
{
    OptionsPage::showEvent(event);
    Context().Guarded([this] { PanelSheetShow(); });
}

void PanelPage::PanelSheetShow()
{
    // Mind the names: the panel swatch shows "BackColor", while the swatch called BackColourShape
    // shows "Color".
    PaintSwatch(PanelShape, u"BackColor");
    PaintSwatch(BackColourShape, u"Color");
}

// Follows the steps of ChooseColourFor but asks its question before the write, so a refusal leaves
// both the chart and the swatch as they were.
void PanelPage::PanelColourButtonClick()
{
    if (!Context().Ready(u"BackColor"))
        return;
    const std::optional<QColor> chosen =
        Context().ChooseColour(Context().Read(u"BackColor").value<QColor>());
    if (!chosen || !Context().Ready(u"BackColor"))
        return;
    // The warning belongs to a legend beside the chart area, which the back
    // colour runs under; a legend above or below takes the colour unasked.
    const int legend = Context().Read(u"Legend.Alignment").toInt();
    // Ask runs only for a legend at the left or right, since the second half is not evaluated
    // otherwise.
    if ((legend == laLeft || legend == laRight) && !Context().Ask(kPanelWarning))
        return;
    Context().Write(u"BackColor", *chosen);
    PaintSwatch(PanelShape, u"BackColor");
}

void PanelPage::BackColourButtonClick()
{
    ChooseColourFor(u"Color", true, BackColourShape);
}

void PanelPage::WriteMargin(const char* property, const QSpinBox* box)
{
    // Converted once into a local string that lasts through both calls below.
    const QString name = QLatin1String(property);
    if (Context().Ready(name))
        Context().Write(name, box->value());
}

void PanelPage::TopUpDownClick()
{
    // The callback runs after the step, so going up from 4 writes 5.
    WriteMargin("Margin.Top", TopUpDown);
}

void PanelPage::LeftUpDownClick()
{
    WriteMargin("Margin.Left", LeftUpDown);
}

void PanelPage::RightUpDownClick()
{
    WriteMargin("Margin.Right", RightUpDown);
}

void PanelPage::BottomUpDownClick()
{
    WriteMargin("Margin.Bottom", BottomUpDown);
}

} // namespace tulve
