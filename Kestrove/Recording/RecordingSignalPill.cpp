/*
 * Shows where a Project's work is recorded from, as a capsule that opens a popover with the
 * details. The pill listens to the app model and, when its recording state changes, works out
 * signal and content anew, then makes, updates or deletes the capsule. The capsule passes new
 * values on to an open popover, so one update reaches both. The other way, "Change…" calls from
 * the popover to the capsule, which hides the popover and runs the pill's callback, and that has
 * the model open a sheet. The popover is a child of the capsule and the capsule of the pill, so
 * each goes with its parent.
 */
#include "Kestrove/Recording/RecordingSignalPill.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/KeptTextLines.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/AppModelTypes.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Recording/RecordingLook.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Records/MacRecording.h"
#include "Platform/Text.h"
#include "Platform/Time.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace RCol = RecordingColor;
namespace WP = Copy::WorkPlace;

constexpr double markSide = 8;
constexpr double markGap = 7;
constexpr QMargins capsulePadding(10, 4, 10, 4);

// Used both to measure in sizeHint and to draw in paintEvent, so that the capsule is as wide as
// its words, letter spacing included.
QFont capsuleFont()
{
    QFont font = systemFont(11, QFont::Medium, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

// Gives the popover's head the mark that the capsule paints directly. Both go through
// drawRecordingMark, so the same look gives the same mark.
class RecordingMark final : public QWidget {
public:
    RecordingMark(RecordingPillLook look, QWidget* parent) : QWidget(parent), look_(std::move(look))
    {
        setObjectName(QStringLiteral("recordingMark"));
        // Equal to markSide, which keeps the mark one size in both places.
        setFixedSize(8, 8);
        // The line beside it says what it shows.
        AccessibleActions::on(*this).hidden();
    }

    void setLook(RecordingPillLook look)
    {
        look_ = std::move(look);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawRecordingMark(painter, QRectF(rect()), look_, *this);
    }

private:
    RecordingPillLook look_;
};

} // namespace

// Draws into `box` with the caller's painter. Pen, brush and render hints are put back at the end,
// so the capsule can go on painting with its own.
void drawRecordingMark(QPainter& painter, const QRectF& box, const RecordingPillLook& look, const QWidget& widget)
{
    const QColor colour = resolve(look.markColour, widget);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (look.mark) {
    case RecordingMarkShape::dot:
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(box);
        break;
    case RecordingMarkShape::ring:
        painter.setPen(QPen(colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        // A pen of 1.5 reaches 0.75 to each side of its path, so the path is moved in by that
        // much: in a box of 8 it is 6.5 across and the ring's outer edge still meets the box.
        painter.drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
        break;
    case RecordingMarkShape::square: {
        QPainterPath shape;
        shape.addRoundedRect(box, 1.5, 1.5);
        painter.fillPath(shape, colour);
        break;
    }
    }
    painter.restore();
}

// ---- The capsule -----------------------------------------------------------------------------

RecordingSignalPillView::RecordingSignalPillView(RecordingSignal signal, RecordingPopoverContent popover,
                                                 bool canChange, std::function<void()> change,
                                                 std::function<Instant()> now, QWidget* parent)
    : QAbstractButton(parent), signal_(signal), change_(std::move(change)), now_(std::move(now))
{
    new FocusMarkOver(*this, 11);
    setObjectName(QStringLiteral("recordingPill"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The fade only asks for a repaint; paintEvent reads from hoverLevel() how much of the hover
    // colour to lay down.
    hoverFade_ = new HoverFade(this, [this] { update(); });
    setAccessibleDescription(QStringLiteral("Shows where the work is recorded from"));
    connect(this, &QAbstractButton::clicked, this, &RecordingSignalPillView::toggle);
    // `signal_` already holds this signal, so the first call finds the look unchanged. It is the
    // line differing from the still empty text() that sets the text, the tooltip and the
    // accessible name.
    setValues(std::move(signal), std::move(popover), canChange);
}

void RecordingSignalPillView::setValues(RecordingSignal signal, RecordingPopoverContent popover, bool canChange)
{
    // Has to be compared before `signal_` is replaced. The line is worked out against the clock,
    // so its words can differ even when the signal is equal, which is why both are checked.
    const bool sameLook = signal == signal_;
    signal_ = std::move(signal);
    content_ = std::move(popover);
    canChange_ = canChange;
    // A capsule that would look the same is neither laid out nor drawn again.
    if (const QString shown = line(); !sameLook || shown != text()) {
        setText(shown);
        setToolTip(shown);
        setAccessibleName(shown);
        updateGeometry();
        update();
    }
    // An open popover follows the state rather than keeping what it first showed.
    if (auto* open = dynamic_cast<RecordingPopover*>(popover_.data()); open && open->isVisible())
        open->setValues(signal_, content_, canChange_);
}

QString RecordingSignalPillView::line() const
{
    const auto now = now_;
    // A signal without a line gives an empty text, so callers have no missing value to handle.
    return qt(WP::recordingLine(signal_, [now](Instant at) { return agoText(at, now()); }).value_or(""));
}

QSize RecordingSignalPillView::sizeHint() const
{
    const QFontMetricsF metrics(capsuleFont());
    const double text = metrics.horizontalAdvance(drawnInCapitals(line().toStdString()));
    // Left padding 10, mark 8, gap 7, the text and right padding 10: a text 60.3 wide gives 95.3,
    // rounded up to 96. The words are measured in capitals because paintEvent draws them so.
    return QSize(static_cast<int>(std::ceil(capsulePadding.left() + markSide + markGap + text + capsulePadding.right())),
                 static_cast<int>(std::ceil(metrics.height() + capsulePadding.top() + capsulePadding.bottom())));
}

void RecordingSignalPillView::paintEvent(QPaintEvent*)
{
    const auto look = recordingPillLook(signal_.kind());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = capsule.height() / 2;
    std::optional<QColor> fill;
    // A look with its own fill keeps it under the pointer; only a look without one takes the hover
    // colour.
    if (look.fill) fill = resolve(*look.fill, *this);
    else if (hoverLevel() > 0) {
        const QColor hover = resolve(RCol::hover, *this);
        // The fade starts from the hover colour itself at zero alpha, so that the opacity changes
        // and not the hue.
        QColor clear = hover;
        clear.setAlphaF(0);
        fill = mixedColour(clear, hover, hoverLevel());
    }
    if (fill) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), rect().height() / 2.0, rect().height() / 2.0);
        painter.fillPath(shape, *fill);
    }
    QPen border(withOpacity(resolve(look.border, *this), look.borderOpacity), 1);
    if (look.dashed) border.setDashPattern({3, 2.5});
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule, radius, radius);

    const double markTop = (height() - markSide) / 2.0;
    drawRecordingMark(painter, QRectF(capsulePadding.left(), markTop, markSide, markSide), look, *this);
    painter.setFont(capsuleFont());
    painter.setPen(resolve(look.textColour, *this));
    // Starts where the mark and its gap end. The extra 2 reach into the right padding: a capsule
    // 96 wide leaves 63 for a text measured at 60.3.
    const QRectF textBox(capsulePadding.left() + markSide + markGap, 0,
                         width() - capsulePadding.left() - markSide - markGap - capsulePadding.right() + 2, height());
    drawKeptText(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter, drawnInCapitals(line().toStdString()));
}

void RecordingSignalPillView::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    hoverFade_->setOn(true);
}

void RecordingSignalPillView::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    hoverFade_->setOn(false);
}

double RecordingSignalPillView::hoverLevel() const
{
    return hoverFade_->level();
}

void RecordingSignalPillView::toggle()
{
    // The popover deletes itself on hiding, so closing needs no more than hide(), and each opening
    // builds a new one from the values last set.
    if (isOpen()) {
        popover_->hide();
        return;
    }
    QPointer<RecordingSignalPillView> guarded(this);
    const auto now = now_;
    auto* popover = new RecordingPopover(
        signal_, content_, canChange_,
        [guarded] {
            // A call after the capsule is gone does nothing. Otherwise the popover is hidden
            // before `change_` runs, so that it doesn't stay open over what the change brings up.
            if (!guarded) return;
            if (guarded->popover_) guarded->popover_->hide();
            if (guarded->change_) guarded->change_();
        },
        [now](Instant at) { return agoText(at, now()); }, this);
    popover_ = popover;
    showPopover(*popover, this, PopoverEdge::below);
}

// ---- The popover -----------------------------------------------------------------------------

RecordingPopover::RecordingPopover(const RecordingSignal& signal, const RecordingPopoverContent& content,
                                   bool canChange, std::function<void()> change, const WP::TimeText& timeText,
                                   QWidget* parent)
    : QWidget(parent, Qt::Popup), change_(std::move(change)), timeText_(timeText)
{
    setObjectName(QStringLiteral("recordingPopover"));
    // Only the width is fixed; the height follows the rows and is set again in setValues while the
    // popover is open.
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 12);
    head->setSpacing(8);
    mark_ = new RecordingMark(recordingPillLook(signal.kind()), this);
    head->addWidget(mark_, 0, Qt::AlignVCenter);
    title_ = sheetLabel("", "title", systemFont(13, QFont::DemiBold), RCol::ink, this);
    head->addWidget(title_, 1);
    column->addLayout(head);

    foot_ = new QHBoxLayout;
    foot_->setContentsMargins(0, 12, 0, 0);
    foot_->setSpacing(12);
    footWords_ = sheetLabel(WP::neverYourCode, "neverYourCode", systemFont(12), RCol::muted, this, true);
    foot_->addWidget(footWords_, 1);
    column->addLayout(foot_);
    // Comes last because it writes to `mark_` and `title_`, may add a button to `foot_`, and
    // places the rows between head and foot.
    setValues(signal, content, canChange);
}

void RecordingPopover::setValues(const RecordingSignal& signal, const RecordingPopoverContent& content,
                                 bool canChange)
{
    // The new values are taken in place, so that "Change…" keeps the keyboard and a popover that
    // would show the same is left as it is.
    Shown shown{recordingPillLook(signal.kind()), recordingPopoverTitle(signal, content, timeText_),
                recordingPopoverLines(content, timeText_), canChange};
    // `shown_` is empty on the first call, so that one goes through whatever the values are.
    if (shown_ && *shown_ == shown) return;
    static_cast<RecordingMark*>(mark_)->setLook(shown.look);
    title_->setText(qt(shown.title));
    // Needs the earlier lines, so `shown_` may be replaced only after this. A change in the title
    // or mark alone leaves the rows standing.
    if (!shown_ || shown_->lines != shown.lines) showLines(shown.lines);
    if (canChange && !changeButton_) {
        changeButton_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, this);
        changeButton_->setObjectName(QStringLiteral("change"));
        changeButton_->setText(qt(WP::change));
        // Called without a check, so whoever makes the popover has to pass a callable: an empty
        // std::function would throw here.
        connect(changeButton_, &QAbstractButton::clicked, this, [this] { change_(); });
        foot_->addWidget(changeButton_);
    } else if (!canChange && changeButton_) {
        // Without "Change…" the popover itself holds the keyboard, as when it opens without one.
        handOnFocus(*changeButton_, {}, this);
        delete changeButton_;
        changeButton_ = nullptr;
    }
    shown_ = std::move(shown);
    // Activating the layout makes sizeHint count the rows and button just added or removed. The
    // open popover then grows or shrinks in height and keeps its width.
    if (isVisible()) {
        layout()->activate();
        resize(width(), sizeHint().height());
    }
}

void RecordingPopover::showLines(const std::vector<RecordingPopoverLine>& lines)
{
    // The rows take no focus: they are made anew, under the head.
    for (QWidget* row : lineRows_) delete row;
    lineRows_.clear();
    auto* column = static_cast<QVBoxLayout*>(layout());
    for (const auto& entry : lines) {
        auto* row = new RuledBox(this);
        row->setObjectName(entry.code ? QStringLiteral("codeLine") : QStringLiteral("designLine"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 10, 0, 10);
        line->setSpacing(12);
        auto* symbol = new SymbolView(entry.symbol, 12, RCol::muted, row);
        symbol->setFixedWidth(16);
        line->addWidget(symbol, 0, Qt::AlignTop);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* title = sheetLabel(entry.title, "lineTitle",
                                 entry.code ? systemFont(12, QFont::Normal, FontDesign::monospaced)
                                            : systemFont(13, QFont::Medium),
                                 RCol::ink, row);
        // Of the popover's 380, the margins take 32, the symbol 16 and the spacing 12, which
        // leaves 320 for the text. A longer one loses its middle and keeps its beginning and end.
        title->setElided(true, Qt::ElideMiddle);
        text->addWidget(title);
        for (const auto& more : entry.lines) {
            auto* label = sheetLabel(more, "lineDetail", systemFont(12), RCol::muted, row);
            label->setElided(true, Qt::ElideMiddle);
            text->addWidget(label);
        }
        line->addLayout(text, 1);
        // The head is item 0 of the column, so the rows go in at 1, 2 and on, and push the foot
        // down: after two rows it is item 3. The index counts the rows added so far, which is why
        // the list is cleared before the loop and each row joins it after its insertion.
        column->insertWidget(static_cast<int>(1 + lineRows_.size()), row);
        // Read where it shows, before the foot.
        row->stackUnder(footWords_);
        lineRows_.push_back(row);
    }
}

void RecordingPopover::paintEvent(QPaintEvent*)
{
    paintPopoverBody(*this);
}

void RecordingPopover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding ends the popover for good, whether the capsule, "Change…" or a click outside caused
    // it. The deletion waits for the event loop because the popover's own button may have led
    // here, with its click still being handled.
    deleteLater();
}

// ---- The pill --------------------------------------------------------------------------------

RecordingSignalPill::RecordingSignalPill(AppModel& model, ProjectDetail project, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project))
{
    setObjectName(QStringLiteral("recordingSignal"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    // Only the model's recording state is followed here; a Project that has changed has to be
    // handed over through setProject.
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::macRecording) refresh();
    });
    refresh();
}

void RecordingSignalPill::setProject(ProjectDetail project)
{
    project_ = std::move(project);
    refresh();
}

void RecordingSignalPill::refresh()
{
    const auto signal = RecordingSignal::of(project_, model_.macRecording());
    if (signal.kind() == RecordingSignal::Kind::none) {
        // The capsule takes an open popover with it, as its child. The pointer is cleared so that
        // a later refresh makes a new capsule.
        delete pill_;
        pill_ = nullptr;
        hide();
        return;
    }
    const auto content = recordingPopoverContent(project_, model_.macRecording());
    // Without `work` there is nothing to answer, so "Change…" is offered only when it is present
    // and `canAnswer` is set.
    const bool canChange = project_.work && project_.work->canAnswer;
    if (pill_) {
        // Updated in place, so that an open popover stays open and follows the new values.
        pill_->setValues(signal, content, canChange);
    } else {
        // The callback keeps a guarded pointer to the model and none to this pill, so it does
        // nothing once the model is gone.
        QPointer<AppModel> model(&model_);
        const auto projectId = project_.id;
        const auto clock = model_.wallClock();
        pill_ = new RecordingSignalPillView(
            signal, content, canChange,
            [model, projectId] {
                if (model) model->setSheet(WorkspaceSheet{WorkspaceSheet::WhereWorkHappens{projectId}});
            },
            [clock] { return clock->now(); }, this);
        layout()->addWidget(pill_);
    }
    // Undoes the hide() of an earlier refresh that had no signal to show.
    show();
}

} // namespace kestrove::app
