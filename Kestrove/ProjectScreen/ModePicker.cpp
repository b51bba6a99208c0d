#include "Kestrove/ProjectScreen/ModePicker.h"
#include "Kestrove/Controls/SegmentedControl.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/ProjectScreen/ProjectViewModel.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrove::app {

std::vector<ModeSegment> modeSegments(ProjectMode mode, const std::vector<ProjectMode>& modes)
{
    std::vector<ModeSegment> segments;
    for (ProjectMode each : modes) segments.push_back({each, projectModeTitle(each), each == mode});
    return segments;
}

std::optional<ProjectMode> hoverAfterLeaving(std::optional<ProjectMode> hovered, ProjectMode left)
{
    return hovered == left ? std::nullopt : hovered;
}

namespace {

constexpr double modeSegmentPadding = 12;

QFont modeSegmentFont(bool selected)
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(selected ? QFont::DemiBold : QFont::Medium);
    return font;
}

// One segment: its title, drawn in the colour its state gives; the picker draws what lies behind.
class ModeSegmentButton final : public QAbstractButton {
public:
    ModeSegmentButton(ProjectMode mode, QWidget* parent) : QAbstractButton(parent), mode_(mode)
    {
        new FocusMarkOver(*this, 6);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QString::fromUtf8(rawValue(mode).data(), static_cast<int>(rawValue(mode).size())));
        // Read as the selected choice while its mode is shown; a press only asks for it.
        readAsSelectable(*this, [this] { return selected_; });
        // The quiet fill the picker draws behind it and its title's colour ease in and out.
        hover_ = new HoverFade(this, [this] {
            update();
            if (QWidget* picker = parentWidget()) picker->update(geometry());
        });
    }
    ProjectMode mode() const noexcept { return mode_; }
    void setLook(bool selected, bool lit)
    {
        const bool changed = selected != selected_;
        selected_ = selected;
        hover_->setOn(lit);
        // Its title brightens or dims, and takes its weight, as the raised face glides to it or away.
        delete chooseMotion_;
        chooseMotion_ = nullptr;
        if (changed && isVisible()) {
            chooseMotion_ = new QObject(this);
            animate(chooseMotion_, motion(Animation::standard(), reducesMotion()), 0, chosen_, selected ? 1 : 0,
                    [this](double level) {
                        chosen_ = level;
                        update();
                    });
        } else {
            chosen_ = selected ? 1 : 0;
        }
        setFont(modeSegmentFont(selected));
        if (changed) AccessibleActions::selectionChanged(*this);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const double width = textAdvance(modeSegmentFont(true), text()) + modeSegmentPadding * 2;
        return {static_cast<int>(std::ceil(width)), static_cast<int>(ModePicker::segmentHeight)};
    }
    // How far the hover's fill shows behind it: none for the selected one, which lies on its own.
    double hoverLevel() const { return selected_ ? 0 : hover_->level(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor ink = resolve(Tokens::Palette::text1, *this);
        const QColor rest = mixedColour(resolve(Tokens::Palette::text2, *this), ink, hover_->level());
        painter.setPen(mixedColour(rest, ink, chosen_));
        // The two weights cross-fade.
        for (const bool semibold : {false, true}) {
            const double opacity = semibold ? chosen_ : 1 - chosen_;
            if (opacity <= 0) continue;
            painter.setOpacity(opacity);
            painter.setFont(modeSegmentFont(semibold));
            drawKeptText(painter, QRectF(rect()), Qt::AlignCenter, text());
        }
    }

private:
    ProjectMode mode_;
    bool selected_ = false;
    HoverFade* hover_ = nullptr;
    // 1 selected, 0 not, between on the way.
    double chosen_ = 0;
    QObject* chooseMotion_ = nullptr;
};

} // namespace

ModePicker::ModePicker(ProjectMode mode, std::vector<ProjectMode> modes, std::function<void(ProjectMode)> select,
                       QWidget* parent)
    : QWidget(parent), mode_(mode), modes_(std::move(modes)), select_(std::move(select))
{
    setObjectName(QStringLiteral("modePicker"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    selection_ = new PickerSelection(*this);
    rebuild();
}

void ModePicker::setModes(ProjectMode mode, std::vector<ProjectMode> modes)
{
    if (modes != modes_) {
        mode_ = mode;
        modes_ = std::move(modes);
        rebuild();
        return;
    }
    if (mode == mode_) return;
    mode_ = mode;
    restyle();
    selection_->moveTo(selectionTarget(), Animation::standard(), reducesMotion());
}

QAbstractButton* ModePicker::segment(ProjectMode mode) const
{
    for (auto* button : segments_)
        if (static_cast<ModeSegmentButton*>(button)->mode() == mode) return button;
    return nullptr;
}

void ModePicker::rebuild()
{
    for (auto* button : segments_) button->deleteLater();
    segments_.clear();
    hovered_.reset();
    double x = padding;
    for (const ModeSegment& each : modeSegments(mode_, modes_)) {
        auto* button = new ModeSegmentButton(each.mode, this);
        button->setText(QString::fromStdString(each.title));
        button->installEventFilter(this);
        const ProjectMode chosen = each.mode;
        connect(button, &QAbstractButton::clicked, this, [this, chosen] {
            if (select_) select_(chosen);
        });
        button->setLook(each.selected, false);
        const QSize size = button->sizeHint();
        button->setGeometry(static_cast<int>(x), static_cast<int>(padding), size.width(), size.height());
        x += size.width() + spacing;
        segments_.push_back(button);
        button->show();
    }
    selection_->place(selectionTarget());
    updateGeometry();
    update();
}

void ModePicker::restyle()
{
    for (auto* button : segments_) {
        const auto mode = static_cast<ModeSegmentButton*>(button)->mode();
        static_cast<ModeSegmentButton*>(button)->setLook(mode == mode_, hovered_ == mode);
    }
    update();
}

QRectF ModePicker::selectionTarget() const
{
    for (auto* button : segments_)
        if (static_cast<ModeSegmentButton*>(button)->mode() == mode_) return QRectF(button->geometry());
    return {};
}

void ModePicker::setHovered(std::optional<ProjectMode> hovered)
{
    if (hovered == hovered_) return;
    hovered_ = hovered;
    restyle();
}

bool ModePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* button = dynamic_cast<ModeSegmentButton*>(watched)) {
        if (event->type() == QEvent::Enter) setHovered(button->mode());
        if (event->type() == QEvent::Leave) setHovered(hoverAfterLeaving(hovered_, button->mode()));
    }
    return QWidget::eventFilter(watched, event);
}

QSize ModePicker::sizeHint() const
{
    double width = padding * 2;
    for (std::size_t i = 0; i < segments_.size(); ++i)
        width += segments_[i]->sizeHint().width() + (i > 0 ? spacing : 0);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(segmentHeight + padding * 2)};
}

void ModePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), 8, *this, Tokens::Palette::hover, ControlPalette::clear, 0);
    for (auto* button : segments_)
        if (const double level = static_cast<ModeSegmentButton*>(button)->hoverLevel(); level > 0) {
            painter.save();
            painter.setOpacity(level);
            paintRoundedBody(painter, QRectF(button->geometry()), 6, *this, Tokens::Palette::hover,
                             ControlPalette::clear, 0);
            painter.restore();
        }
    selection_->paint(painter, [this](QPainter& on, const QRectF& body) {
        // A soft shadow a point below, then the raised face.
        QPainterPath shadow;
        shadow.addRoundedRect(body.translated(0, 1), 6, 6);
        on.fillPath(shadow, QColor(0, 0, 0, static_cast<int>(0.12 * 255)));
        paintRoundedBody(on, body, 6, *this, Tokens::Palette::raised, ControlPalette::clear, 0);
    });
}

} // namespace kestrove::app
