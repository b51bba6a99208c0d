#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace {

constexpr double segmentPadding = 12;
constexpr double segmentSpacing = 2;

QFont segmentFont(bool selected)
{
    return systemFont(12, selected ? QFont::DemiBold : QFont::Medium);
}

// The least a segment is given when the row is short of room: its padding and a few letters.
constexpr double leastTitle = 36;

double leastWidth(double ideal) { return std::min(ideal, segmentPadding * 2 + leastTitle); }

// The widths of segments whose ideal widths are `ideal` in `room`: each at its ideal while they
// fit; else the widest are cut to one width, down to their least, so that short titles stay whole.
std::vector<double> sharedWidths(const std::vector<double>& ideal, double room)
{
    double total = 0;
    for (const double width : ideal) total += width;
    if (ideal.empty() || total <= room) return ideal;
    const auto cut = [&](double cap) {
        double sum = 0;
        for (const double width : ideal) sum += std::max(leastWidth(width), std::min(width, cap));
        return sum;
    };
    double low = 0;
    double high = *std::max_element(ideal.begin(), ideal.end());
    for (int step = 0; step < 40; ++step) {
        const double middle = (low + high) / 2;
        (cut(middle) > room ? high : low) = middle;
    }
    std::vector<double> widths;
    for (const double width : ideal) widths.push_back(std::max(leastWidth(width), std::min(width, low)));
    return widths;
}

// One segment's title; the control draws the track and the raised body behind it.
class Segment final : public QAbstractButton {
public:
    explicit Segment(const QString& label, QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 5);
        setLiteralText(*this, label);
        setAccessibleName(label);
        setCheckable(true);
        readAsSelectable(*this, [this] { return isChecked(); });
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override
    {
        const double width = QFontMetricsF(segmentFont(true)).horizontalAdvance(text()) + segmentPadding * 2;
        return {static_cast<int>(std::ceil(width)), static_cast<int>(SegmentedControl::segmentHeight)};
    }

protected:
    // The control decides what is chosen.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const bool selected = isChecked();
        painter.setFont(segmentFont(selected));
        const ThemedColor& ink = !looksEnabled(*this)          ? Tokens::Palette::text4
                                 : selected || underMouse() ? Tokens::Palette::text1
                                                            : Tokens::Palette::text2;
        painter.setPen(resolve(ink, *this));
        // Short of room, the title is cut with an ellipsis inside its segment, not by its edge.
        const QFontMetricsF metrics(painter.font());
        painter.drawText(QRectF(rect()), Qt::AlignCenter,
                         metrics.elidedText(text(), Qt::ElideRight, width() - segmentPadding * 2));
    }
};

} // namespace

SegmentedControl::SegmentedControl(QString accessibleLabel, std::vector<QString> labels, int selected,
                                   std::function<void(int)> choose, QWidget* parent)
    : QWidget(parent), choose_(std::move(choose)), selected_(selected)
{
    setAccessibleName(accessibleLabel);
    // A group of choices named once, each segment reachable on its own.
    AccessibleActions::on(*this).group();
    // Its ideal width where there is room, shorter titles where a row has less.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    for (std::size_t index = 0; index < labels.size(); ++index) {
        auto* segment = new Segment(labels[index], this);
        connect(segment, &QAbstractButton::clicked, this, [this, index] {
            if (choose_) choose_(static_cast<int>(index));
        });
        segments_.push_back(segment);
    }
    selection_ = new PickerSelection(*this);
    place();
    restyle();
    selection_->place(selectionTarget());
}

QAbstractButton* SegmentedControl::segment(int index) const
{
    if (index < 0 || index >= count()) return nullptr;
    return segments_[static_cast<std::size_t>(index)];
}

void SegmentedControl::setExpanding(bool expanding)
{
    if (expanding == expanding_) return;
    expanding_ = expanding;
    setSizePolicy(expanding ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateGeometry();
    place();
}

void SegmentedControl::setLabels(const std::vector<QString>& labels)
{
    std::vector<QRectF> before;
    for (auto* segment : segments_) before.emplace_back(segment->geometry());
    for (std::size_t index = 0; index < std::min(labels.size(), segments_.size()); ++index) {
        QAbstractButton* segment = segments_[index];
        if (segment->text() == labels[index]) continue;
        setLiteralText(*segment, labels[index]);
        segment->setAccessibleName(labels[index]);
    }
    updateGeometry();
    place();
    // The raised body goes on to its segment where that now stands.
    selection_->follow(selectionTarget(), [this, &before](const QRectF& body) {
        for (std::size_t index = 0; index < before.size(); ++index)
            if (before[index] == body) return QRectF(segments_[index]->geometry());
        return body;
    });
    update();
}

void SegmentedControl::setSelected(int index)
{
    if (index == selected_) return;
    selected_ = index;
    restyle();
    selection_->moveTo(selectionTarget(), Animation::brisk(), reducesMotion());
}

QSize SegmentedControl::sizeHint() const
{
    double width = inset * 2;
    for (std::size_t i = 0; i < segments_.size(); ++i)
        width += segments_[i]->sizeHint().width() + (i > 0 ? segmentSpacing : 0);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(segmentHeight + inset * 2)};
}

QSize SegmentedControl::minimumSizeHint() const
{
    double width = inset * 2;
    for (std::size_t i = 0; i < segments_.size(); ++i)
        width += leastWidth(segments_[i]->sizeHint().width()) + (i > 0 ? segmentSpacing : 0);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(segmentHeight + inset * 2)};
}

void SegmentedControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    std::vector<QRectF> before;
    for (auto* segment : segments_) before.emplace_back(segment->geometry());
    place();
    // A resize while the selection glides (a sheet laying the control out anew within its own
    // change) sends the glide on to the segment's new place rather than ending it there; a fade
    // goes on out of the old segment where it stands now, not over what took its place.
    const double oldWidth = event->oldSize().width();
    selection_->follow(selectionTarget(), [this, &before, oldWidth](const QRectF& body) {
        for (std::size_t index = 0; index < before.size(); ++index)
            if (before[index] == body) return QRectF(segments_[index]->geometry());
        // Left between segments (Reduce Motion came on mid-glide): it keeps its share of the width.
        if (oldWidth <= 0) return body;
        const double scale = width() / oldWidth;
        return QRectF(body.left() * scale, body.top(), body.width() * scale, body.height());
    });
}

void SegmentedControl::place()
{
    const double spare = expanding_ ? std::max(0, width() - sizeHint().width()) : 0;
    const double extra = segments_.empty() ? 0 : spare / static_cast<double>(segments_.size());
    std::vector<double> ideal;
    for (auto* segment : segments_) ideal.push_back(segment->sizeHint().width() + extra);
    const double gaps = segments_.empty() ? 0 : segmentSpacing * static_cast<double>(segments_.size() - 1);
    const std::vector<double> widths = sharedWidths(ideal, width() - inset * 2 - gaps);
    double x = inset;
    for (std::size_t index = 0; index < segments_.size(); ++index) {
        QAbstractButton* segment = segments_[index];
        const double width = widths[index];
        // A title cut short is read whole where the pointer rests.
        segment->setToolTip(width < ideal[index] ? segment->text() : QString());
        segment->setGeometry(static_cast<int>(std::round(x)), static_cast<int>(inset),
                             static_cast<int>(std::round(x + width) - std::round(x)), static_cast<int>(segmentHeight));
        x += width + segmentSpacing;
    }
}

void SegmentedControl::restyle()
{
    for (int index = 0; index < count(); ++index) segments_[static_cast<std::size_t>(index)]->setChecked(index == selected_);
    update();
}

QRectF SegmentedControl::selectionTarget() const
{
    if (auto* chosen = segment(selected_)) return QRectF(chosen->geometry());
    return {};
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), 7, *this, Tokens::Palette::sunken, ControlPalette::clear, 0);
    selection_->paint(painter, [this](QPainter& on, const QRectF& body) {
        paintRoundedBody(on, body.adjusted(0.5, 0.5, -0.5, -0.5), 5, *this, Tokens::Palette::raised,
                         Tokens::Palette::line, 1);
    });
}

PickerSelection::PickerSelection(QWidget& picker) : QObject(&picker), picker_(picker)
{
    glide_ = new QVariantAnimation(this);
    connect(glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shown_ = value.toRectF();
        picker_.update();
    });
    fade_ = new QVariantAnimation(this);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        fadedIn_ = value.toDouble();
        picker_.update();
    });
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        fadingFrom_ = {};
        fadedIn_ = 1;
        picker_.update();
    });
}

void PickerSelection::moveTo(const QRectF& target, const Animation& animation, bool reduced)
{
    const Animation& curve = motion(animation, reduced);
    if (reduced) {
        // Nothing moves: it fades out where it is drawn most, never crossing the segments between.
        const bool mostlyOld =
            fade_->state() == QAbstractAnimation::Running && fadedIn_ < 0.5 && fadingFrom_ != target;
        glide_->stop();
        fade_->stop();
        fadingFrom_ = mostlyOld ? fadingFrom_ : shown_;
        fadedIn_ = 0;
        shown_ = target;
        fade_->setDuration(durationMs(curve));
        fade_->setEasingCurve(easingCurve(curve));
        fade_->start();
        picker_.update();
        return;
    }
    fade_->stop();
    fadingFrom_ = {};
    fadedIn_ = 1;
    glide_->stop();
    glide_->setStartValue(shown_);
    glide_->setEndValue(target);
    glide_->setDuration(durationMs(curve));
    glide_->setEasingCurve(easingCurve(curve));
    glide_->start();
}

void PickerSelection::place(const QRectF& target)
{
    glide_->stop();
    fade_->stop();
    fadingFrom_ = {};
    fadedIn_ = 1;
    shown_ = target;
    picker_.update();
}

void PickerSelection::follow(const QRectF& target, const std::function<QRectF(const QRectF&)>& moved)
{
    if (glide_->state() == QAbstractAnimation::Running) {
        glide_->setEndValue(target);
        return;
    }
    if (fade_->state() == QAbstractAnimation::Running) fadingFrom_ = moved(fadingFrom_);
    shown_ = target;
}

void PickerSelection::paint(QPainter& painter, const std::function<void(QPainter&, const QRectF&)>& raise) const
{
    const auto drawn = [&painter, &raise](const QRectF& body, double opacity) {
        if (body.isEmpty() || opacity <= 0) return;
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        raise(painter, body);
        painter.restore();
    };
    if (fadedIn_ < 1) drawn(fadingFrom_, 1 - fadedIn_);
    drawn(shown_, fadedIn_);
}

} // namespace kestrove::app
