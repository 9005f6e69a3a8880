#include "chart/PieLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tulve {

namespace {

// Slack for rounding when testing that a rectangle lies inside the area.
constexpr double kFitTolerance = 1e-6;

// Whether `inner` lies inside `outer` across (if `across`) and down (if `down`).
bool Inside(const QRectF& inner, const QRectF& outer, bool across, bool down)
{
    const bool fitsAcross = inner.left() >= outer.left() - kFitTolerance &&
                            inner.right() <= outer.right() + kFitTolerance;
    const bool fitsDown = inner.top() >= outer.top() - kFitTolerance &&
                          inner.bottom() <= outer.bottom() + kFitTolerance;
    return (!across || fitsAcross) && (!down || fitsDown);
}

class Fitter
{
public:
    explicit Fitter(const PieFitRequest& request) : m_request(request)
    {
        const QRectF& area = request.Area;
        const double sinTilt = std::max(std::sin(request.Tilt * std::numbers::pi / 180.0), 0.05);
        // Scale 1 is always too large: the search only ever shrinks from here.
        if (request.Circled) {
            m_baseX = m_baseY = std::max(area.width(), area.height()) / sinTilt;
        } else {
            m_baseX = area.width() / 2.0;
            m_baseY = area.height() / (2.0 * sinTilt);
        }
    }

    PieShape ShapeAt(double scale) const
    {
        const double customX = m_request.CustomXRadius > 0.0 ? m_request.CustomXRadius : 0.0;
        const double customY = m_request.CustomYRadius > 0.0 ? m_request.CustomYRadius : 0.0;
        PieShape shape;
        shape.XRadius = customX > 0.0 ? customX : m_baseX * scale;
        shape.YRadius = customY > 0.0 ? customY : m_baseY * scale;
        if (m_request.Circled && (customX > 0.0) != (customY > 0.0))
            shape.XRadius = shape.YRadius = std::max(customX, customY);
        shape.Tilt = m_request.Tilt;
        shape.Rotation = m_request.Rotation;
        shape.Depth =
            std::max(0.0, m_request.DepthPercent) / 100.0 * (shape.XRadius + shape.YRadius) / 2.0;
        const double perspective = std::clamp(m_request.PerspectivePercent, 0.0, 100.0);
        if (perspective > 0.0) {
            // At least twice the radius away, so no point of the pie comes
            // close to the eye.
            shape.ViewerDistance =
                2.0 * std::max({shape.XRadius, shape.YRadius, 1.0}) * 100.0 / perspective;
        }
        const QRectF body = PieBodyBounds(shape);
        shape.Centre = m_request.Area.center() - body.center();
        return shape;
    }

    bool HasAutoRadius() const { return AutoAcross() || AutoDown(); }

    // A custom radius is kept even where it overflows, so only the directions
    // that an automatic radius sizes are tested.
    bool Fits(double scale, bool withMarks) const
    {
        const PieShape shape = ShapeAt(scale);
        const bool across = AutoAcross();
        const bool down = AutoDown();
        if (!Inside(PieBodyBounds(shape), m_request.Area, across, down))
            return false;
        if (!withMarks)
            return true;
        for (const MarkPlacement& mark : Marks(shape)) {
            if (!Inside(mark.Box, m_request.Area, across, down))
                return false;
        }
        return true;
    }

    // The largest scale in [0, 1] that fits, or 0 when none does.
    double LargestFit(bool withMarks) const
    {
        if (!Fits(kSmallest, withMarks))
            return 0.0;
        double fits = kSmallest, fails = 1.0;
        for (int i = 0; i < 40; ++i) {
            const double middle = (fits + fails) / 2.0;
            (Fits(middle, withMarks) ? fits : fails) = middle;
        }
        return fits;
    }

    std::vector<MarkPlacement> Marks(const PieShape& shape) const
    {
        return LayoutMarks(shape, m_request.Marks, m_request.ArrowLength, m_request.Area);
    }

private:
    static constexpr double kSmallest = 1e-6;

    bool AutoAcross() const { return m_request.CustomXRadius <= 0.0; }
    bool AutoDown() const { return m_request.CustomYRadius <= 0.0; }

    const PieFitRequest& m_request;
    double m_baseX = 0.0;
    double m_baseY = 0.0;
};

} // namespace

PieLayout LayoutPie(const PieFitRequest& request)
{
    PieLayout layout;
    if (request.Area.width() <= 0.0 || request.Area.height() <= 0.0)
        return layout;
    const Fitter fitter(request);
    double scale = 0.0;
    if (fitter.HasAutoRadius()) {
        scale = fitter.LargestFit(!request.Marks.empty());
        if (scale <= 0.0 && !request.Marks.empty())
            scale = fitter.LargestFit(false);
        // Zooming in stops where the pie would no longer fit with its marks:
        // a pie cut off at the chart's edge reads worse than a smaller one.
        scale *= std::clamp(request.ZoomPercent, 0.0, 100.0) / 100.0;
    }
    layout.Shape = fitter.ShapeAt(scale);
    layout.Marks = fitter.Marks(layout.Shape);
    return layout;
}

} // namespace tulve
