/*
 * Lays out a row of checkable segments on a rounded track and reports clicks through `select_`. A
 * click does not move the choice by itself: a segment's own toggling is switched off, so the
 * raised pill moves when `setSelected` is called, as the constructor does for the first choice.
 * Each segment paints its pill from its checked state, over the track the picker paints behind
 * them.
 */
#include "Kestrove/Controls/SegmentedPicker.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr int trackInset = 2;
constexpr int segmentHeight = 22;

class Segment final : public QAbstractButton {
public:
    Segment(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setText(text);
        setAccessibleName(text);
        setCheckable(true);
        setFont(systemFont(12, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Ten pixels either side of the centred text: words 41 wide ask for 61 by 22, and the
        // track's insets make the row 26 tall.
        return {fontMetrics().horizontalAdvance(text()) + 20, segmentHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QPainterPath pill;
            // Half a pixel in, the one-pixel outline falls whole inside the widget instead of
            // being half clipped at its edge.
            pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            painter.fillPath(pill, resolve(P::raised, *this));
            painter.setPen(QPen(resolve(P::line, *this), 1));
            painter.drawPath(pill);
        }
        painter.setFont(font());
        painter.setPen(resolve(isChecked() ? P::text1 : P::text2, *this));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    // The owner decides the choice; a click only reports it.
    void nextCheckState() override {}
};

} // namespace

SegmentedPicker::SegmentedPicker(const QString& title, const QStringList& options, int selected,
                                 std::function<void(int)> select, QWidget* parent)
    : QWidget(parent), select_(std::move(select))
{
    setAccessibleName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(trackInset, trackInset, trackInset, trackInset);
    row->setSpacing(0);
    for (int i = 0; i < options.size(); ++i) {
        auto* segment = new Segment(options[i], this);
        segment->setObjectName(QStringLiteral("segment-%1").arg(i));
        // `i` is captured by value, so each segment keeps reporting its own position after the
        // loop ends.
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            if (select_) select_(i);
        });
        row->addWidget(segment);
        segments_.push_back(segment);
    }
    setSelected(selected);
}

void SegmentedPicker::setSelected(int index)
{
    selected_ = index;
    // An index outside the row, such as -1, leaves no segment raised. `setChecked` does not emit
    // `clicked`, so `select_` is not called from here.
    for (std::size_t i = 0; i < segments_.size(); ++i) segments_[i]->setChecked(static_cast<int>(i) == index);
    update();
}

QAbstractButton* SegmentedPicker::segment(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= segments_.size()) return nullptr;
    return segments_[static_cast<std::size_t>(index)];
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(track, resolve(P::hover, *this));
}

} // namespace kestrove::app
