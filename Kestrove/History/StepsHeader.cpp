/*
 * Shows who worked on a Task beside a button that folds its steps and, while folded, a short route
 * of stages, and moves all of it from one story to the next in place. StepsHeader's constructor
 * builds the bare frame and then goes through setStory, the same path later changes take; a null
 * animation means the change is shown at once. Inside one motion setStory settles the mark,
 * headline, fold button and route, and stores open_ only afterwards, since the button is compared
 * with the old state. A click just runs the callback, so the fold moves when setStory is next
 * called.
 */
#include "Kestrove/History/StepsHeader.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/History/QuietLine.h"
#include "Kestrove/History/StepRows.h"
#include "Kestrove/History/WorkHistoryModel.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/FlowLayout.h"
#include "KestroveKit/Copy/CopyCode.h"
#include "KestroveKit/Copy/CopyHistory.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;

// The 16-point stretch of route before a stop that does not start the route.
class StopConnector final : public QWidget {
public:
    // The height of 22 is shared with the markers and the stop's item, so the line and the dots
    // all centre on y = 11.
    explicit StopConnector(QWidget* parent) : QWidget(parent) { setFixedSize(16, 22); }

    void setRoute(RouteColour route)
    {
        route_ = route;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // At a height of 22 the bar runs from y = 10 to 12, level with the middle of the markers.
        painter.fillRect(QRectF(0, height() / 2.0 - 1, 16, 2), withOpacity(toQColor(Tokens::Route::color(route_)), 0.55));
    }

private:
    RouteColour route_ = RouteColour::blue;
};

// A stop's marker: a ring for the last stop, a dot for the others.
class StopMarker final : public QWidget {
public:
    explicit StopMarker(QWidget* parent) : QWidget(parent) { set(false, RouteColour::blue); }

    void set(bool last, RouteColour route)
    {
        last_ = last;
        route_ = route;
        // The ring is two points wider than the dot, so a stop that gains or loses the last place
        // also changes its width in the row.
        setFixedSize(last ? 9 : 7, 22);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = toQColor(Tokens::Route::color(route_));
        const double mid = height() / 2.0;
        if (last_) {
            painter.setPen(QPen(colour, 2.5));
            painter.setBrush(Qt::NoBrush);
            // The pen straddles the outline, so the ellipse is drawn in by half its width: from
            // 1.25 to 7.75 across, with 1.25 of ink outside, the ring fills 0 to 9 and isn't cut
            // off at the widget's edge.
            painter.drawEllipse(QRectF(1.25, mid - 4.5 + 1.25, 9 - 2.5, 9 - 2.5));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(0, mid - 3.5, 7, 7));
        }
    }

private:
    bool last_ = false;
    RouteColour route_ = RouteColour::blue;
};

// New words for a kept text: cross-faded on the change, else at once.
void showWords(ThemedLabel& label, const QString& words, const Animation* change)
{
    // Unchanged words return here, so a refresh with the same story starts no fade.
    if (label.text() == words) return;
    if (change && label.isVisible())
        crossFadeText(label, words, motion(*change, reducesMotion()));
    else
        label.setText(words);
}

} // namespace

QuietLine* makeQuietStretch(AppModel& model, Instant since, Instant now, QWidget* parent)
{
    const TimeReference reference = model.timeReference();
    // The calendar has to follow the time reference, or the day named and the clock beside it
    // could disagree: 23:30 in UTC is already 01:30 of the next day in a zone two hours ahead.
    const auto calendar = reference == TimeReference::zulu ? platform::Calendar::utc() : model.calendar();
    const auto locale = platform::userLocale();
    auto* line = new QuietLine(Copy::TaskPage::nothingRecordedSince(since, now, reference, calendar, locale),
                               QuietLine::Mark::ring, parent);
    line->setObjectName(QStringLiteral("quietStretch"));
    line->setToolTip(quietStretchHelp(model, since));
    return line;
}

QString quietStretchHelp(AppModel& model, Instant since)
{
    // Both the reference and the zone are read at the time of the call, so a tooltip set earlier
    // keeps its old text until it is set again.
    return qt(KestroveTime::dateTime(since, model.timeReference(), platform::currentZoneIdentifier(),
                                     platform::userLocale()));
}

RouteStops::RouteStops(AppModel& model, std::vector<TaskHistoryStory::Stop> stops, bool clipped, RouteColour route,
                       QWidget* parent)
    : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("routeStops"));
    auto* flow = new FlowLayout(this, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setRowAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Added before any stop, and makeStop only appends, so the ellipsis stays at the front of the
    // flow and is merely shown or hidden later.
    more_ = stepText("\u2026", 12, P::text3, this);
    more_->setFixedHeight(22);
    flow->addWidget(more_);
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    // Heard as its stop names alone: the "…" and the times beside the stops are for the eye.
    namedInFull(*this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setStops(std::move(stops), clipped, route, nullptr);
}

// Makes an empty stop at the end of the flow; setStops gives it its words, colours and visibility.
// Appending here and in shown_ together keeps a stop's index equal to its place in the layout.
RouteStops::Stop RouteStops::makeStop()
{
    Stop stop;
    stop.item = new QWidget(this);
    stop.item->setObjectName(QStringLiteral("routeStop"));
    stop.item->setFixedHeight(22);
    auto* row = new QHBoxLayout(stop.item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    stop.connector = new StopConnector(stop.item);
    row->addWidget(stop.connector);
    stop.mark = new StopMarker(stop.item);
    row->addWidget(stop.mark);
    stop.name = stepText({}, 12, P::text2, stop.item);
    row->addWidget(stop.name);
    stop.clock = stepText({}, 11, P::text3, stop.item, QFont::Normal, FontDesign::monospaced);
    stop.clock->setObjectName(QStringLiteral("routeStopClock"));
    row->addWidget(stop.clock);
    layout()->addWidget(stop.item);
    return stop;
}

// Stops are matched by index, not by name: going from A, B, C to B, C, D makes and removes
// nothing, and three names change where they stand. Going from three to two drops the third, and
// the second turns from a dot into the ring.
void RouteStops::setStops(std::vector<TaskHistoryStory::Stop> stops, bool clipped, RouteColour route,
                          const Animation* change)
{
    // The reference, zone and locale are captured once, so the clocks of one pass are all written
    // the same way.
    const auto time = [reference = model_.timeReference(), zone = platform::currentZoneIdentifier(),
                       locale = platform::userLocale()](Instant at) {
        return KestroveTime::clock(at, reference, zone, locale);
    };
    more_->setVisible(clipped);
    // Past the stops it keeps: the header's motion leaves their pictures fading where they stood.
    while (shown_.size() > stops.size()) {
        shown_.back().item->hide();
        shown_.back().item->deleteLater();
        // Dropped from shown_ at once, though the widget lives on until the event loop deletes it,
        // so the loop below can't take it for a kept stop.
        shown_.pop_back();
    }
    for (std::size_t index = 0; index < stops.size(); ++index) {
        // A stop made in this pass has no earlier words to fade from, so its texts are set without
        // the animation.
        const bool made = index >= shown_.size();
        if (made) shown_.push_back(makeStop());
        // Taken after the push_back, which may move the vector's elements and would leave an
        // earlier reference dangling.
        const Stop& shown = shown_[index];
        const auto& stop = stops[index];
        const bool last = index + 1 == stops.size();
        static_cast<StopConnector*>(shown.connector)->setRoute(route);
        // The first stop gets a line only when it continues from the ellipsis: three stops have
        // two connectors, or three when clipped.
        shown.connector->setVisible(index > 0 || clipped);
        static_cast<StopMarker*>(shown.mark)->set(last, route);
        shown.name->setFont(systemFont(12, last ? QFont::DemiBold : QFont::Normal));
        shown.name->setColour(last ? P::text1 : P::text2);
        showWords(*shown.name, qt(stop.name), made ? nullptr : change);
        // Visibility comes before the words because showWords fades only a label that is visible.
        shown.clock->setVisible(stop.at.has_value());
        if (stop.at) showWords(*shown.clock, qt(time(*stop.at)), made ? nullptr : change);
        shown.item->setVisible(true);
    }
    // The stops are heard as one element under this name, so it has to be rebuilt whenever they
    // change; the labels' own texts don't reach it.
    setAccessibleName(qt(stopsSpoken(stops)));
    updateGeometry();
}

StepsHeader::StepsHeader(AppModel& model, const TaskHistoryStory& story, bool open, RouteColour route,
                         std::function<void()> toggle, QWidget* parent)
    : QWidget(parent), model_(model), toggle_(std::move(toggle))
{
    setObjectName(QStringLiteral("stepsHeader"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(6);
    line_ = new QHBoxLayout;
    line_->setSpacing(14);
    column_->addLayout(line_);

    subject_ = new QHBoxLayout;
    subject_->setSpacing(8);
    headline_ = stepText({}, 13, P::text2, this);
    headline_->setObjectName(QStringLiteral("stepsHeadline"));
    headline_->setElided(true);
    // The headline takes all the spare width and is elided when short of it, which leaves the fold
    // button its full size.
    subject_->addWidget(headline_, 1, Qt::AlignVCenter);
    line_->addLayout(subject_, 1);
    // The headline gives or takes the room the fold button's new words want on the same curve.
    LayoutMotion::setSizeFollows(*headline_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The fold button takes the width of its new words on the fold's curve, its words cross-fading,
    // and the route stops fade in as the steps fold and out where they stood as they open.
    motion_ = new LayoutMotion(*this, {3, {}, true, false, true});
    setStory(story, open, route, nullptr);
}

// Also serves the first fill from the constructor, when open_ is still empty and neither mark,
// button nor stops exist.
void StepsHeader::setStory(const TaskHistoryStory& story, bool open, RouteColour route, const Animation* change)
{
    // An animation has to be passed either way, so the standard one fills the place when there is
    // no change, and the last argument tells the two cases apart. The callback captures by
    // reference and so must run before this call returns.
    motion_->play(
        change ? *change : Animation::standard(),
        [&] {
            showMark(story, change != nullptr);
            const QString headline = qt(Copy::History::peopleAndAgents(story.people, story.agents, signedInId(model_)));
            if (change && headline != headline_->text())
                crossFadeText(*headline_, headline, motion(*change, reducesMotion()));
            else
                headline_->setText(headline);
            showFold(story, open, change);
            showStops(story, open, route, change);
        },
        change != nullptr);
    // An empty open_ marks the first story, which is not a refold, so nothing is announced for it.
    const bool refolded = open_.has_value() && *open_ != open;
    // Stored after the motion's callback, where showFold still needs the old value, and before the
    // announcement, since the button's accessible state is read from open_.
    open_ = open;
    // The button stays under the keyboard as the steps fold or open: a screen reader on it is
    // told that it now reads expanded or collapsed.
    if (refolded && fold_) AccessibleActions::foldChanged(*fold_);
}

// The mark stands for the first of the story's people, or is a bullet when there are none, and is
// replaced only when that person's id or name changes.
void StepsHeader::showMark(const TaskHistoryStory& story, bool animated)
{
    std::optional<std::pair<std::optional<std::int64_t>, std::string>> person;
    if (!story.people.empty()) person.emplace(story.people.front().id, story.people.front().name);
    // The test of mark_ matters for a first story without people: person and markPerson_ are then
    // both empty and equal, yet no mark has been made.
    if (mark_ && person == markPerson_) return;
    // Another lead: the header's motion leaves the old mark's picture fading where it stood as
    // the new one fades in.
    if (mark_ && animated) {
        mark_->hide();
        mark_->deleteLater();
    } else {
        delete mark_;
    }
    markPerson_ = person;
    mark_ = story.people.empty() ? static_cast<QWidget*>(new KBullet(20, std::nullopt, this))
                                 : new HistoryAvatar(story.people.front(), 22, this);
    mark_->setObjectName(QStringLiteral("stepsHeaderMark"));
    // Inserted at 0 to stay ahead of the headline, even while a hidden old mark is still waiting
    // to be deleted.
    subject_->insertWidget(0, mark_, 0, Qt::AlignVCenter);
    mark_->setVisible(true);
}

void StepsHeader::showFold(const TaskHistoryStory& story, bool open, const Animation* change)
{
    // The words and the chevron are children of the button and go with it, so all three pointers
    // are cleared together; chevronTurn then answers 0.
    if (story.steps.empty()) {
        delete fold_;
        fold_ = nullptr;
        foldWords_ = nullptr;
        chevron_ = nullptr;
        return;
    }
    const auto text = Copy::History::stepsToggle(static_cast<std::int64_t>(story.steps.size()), open);
    if (!fold_) {
        auto* fold = plainButton(this);
        fold->setObjectName(QStringLiteral("stepsToggle"));
        auto* label = new QHBoxLayout(fold);
        label->setContentsMargins(0, 0, 0, 0);
        label->setSpacing(5);
        foldWords_ = stepText(text, 13, P::text1, fold, QFont::Medium);
        // Lets a press on the words fall through to the button underneath.
        foldWords_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(foldWords_);
        // Pointing down while folded, turned by half a turn while open.
        chevron_ = new DisclosureChevron(9.5, P::text1, 1.3, {"chevron.down", 180}, fold);
        label->addWidget(chevron_, 0, Qt::AlignVCenter);
        connect(fold, &QAbstractButton::clicked, this, [this] {
            if (toggle_) toggle_();
        });
        // The fold is heard as expanded or collapsed.
        AccessibleActions::on(*fold)
            .folds([this] { return open_.value_or(false); })
            .valued([this] { return qt(open_.value_or(false) ? Copy::Code::open : Copy::Code::closed); });
        line_->addWidget(fold, 0, Qt::AlignVCenter);
        // A child added to a parent already on screen starts hidden, and a button may first be
        // needed long after the header was shown.
        fold->setVisible(true);
        fold_ = fold;
        LayoutMotion::setSizeFollows(*fold_);
        LayoutMotion::setSizeFollows(*foldWords_);
        // A new button has no earlier state to turn from, so its chevron starts where it belongs.
        chevron_->setUnfoldedAtOnce(open);
    } else {
        showWords(*foldWords_, qt(text), change);
        // open_ is still the previous state here; had setStory stored the new one first, this
        // would never differ and the chevron would stay put.
        if (open_ != open) {
            if (change)
                chevron_->setUnfolded(open, Animation::standard());
            else
                chevron_->setUnfoldedAtOnce(open);
        }
    }
    // Measured after the words are set, and from the layout, because a push button's own size hint
    // counts its text and icon but not widgets laid inside it.
    fold_->setFixedSize(fold_->layout()->sizeHint());
    // The visible words belong to a child label, so the button needs the same text as its name.
    fold_->setAccessibleName(qt(text));

}

double StepsHeader::chevronTurn() const noexcept { return chevron_ ? chevron_->turn() : 0; }

void StepsHeader::showStops(const TaskHistoryStory& story, bool open, RouteColour route, const Animation* change)
{
    // Three outcomes follow: stops that stay are updated in place, stops no longer wanted are let
    // go, and stops newly wanted are made.
    const bool wanted = !open && !story.stops.empty();
    if (stops_ && wanted) {
        // A stage change while folded moves the route on in the stops it keeps; the same stops take
        // the clock of the time reference as it switches.
        auto shown = shownStops(story.stops);
        stops_->setStops(std::move(shown.stops), shown.clipped, route, change);
        return;
    }
    if (stops_) {
        // The header's motion leaves their picture fading where they stood.
        stops_->hide();
        stops_->deleteLater();
        // Cleared while the old widget still awaits deletion, so routeStops() answers none and
        // folding again makes a new one.
        stops_ = nullptr;
    }
    if (!wanted) return;
    auto shown = shownStops(story.stops);
    stops_ = new RouteStops(model_, std::move(shown.stops), shown.clipped, route, this);
    // The inset of 30 is the avatar's 22 plus the spacing of 8, which starts the route under the
    // headline's first letter.
    stops_->setContentsMargins(30, 0, 0, 0);
    column_->addWidget(stops_);
    // What opens as they go (the steps) waits until they have faded.
    LayoutMotion::setKeepsRoomUntilFaded(*stops_);
    stops_->setVisible(true);
    if (change) ShiftFade{}.insert(*stops_, motion(*change, reducesMotion()));
}

} // namespace kestrove::app
