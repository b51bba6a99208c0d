#include "Kestrove/History/StepsHeader.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Board/HistoryStepBody.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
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
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {
namespace P = Tokens::Palette;

// A stop's connector and marker: a 16-point stretch of route before it (unless it starts the
// route), then a ring for the last stop or a dot for the others.
class StopMark final : public QWidget {
public:
    StopMark(bool connector, bool last, RouteColour route, QWidget* parent)
        : QWidget(parent), connector_(connector), last_(last), route_(route)
    {
        setFixedSize((connector ? 16 + 6 : 0) + (last ? 9 : 7), 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = toQColor(Tokens::Route::color(route_));
        const double mid = height() / 2.0;
        double x = 0;
        if (connector_) {
            painter.fillRect(QRectF(0, mid - 1, 16, 2), withOpacity(colour, 0.55));
            x = 16 + 6;
        }
        if (last_) {
            painter.setPen(QPen(colour, 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(x + 1.25, mid - 4.5 + 1.25, 9 - 2.5, 9 - 2.5));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(x, mid - 3.5, 7, 7));
        }
    }

private:
    bool connector_;
    bool last_;
    RouteColour route_;
};

} // namespace

QuietLine* makeQuietStretch(AppModel& model, Instant since, Instant now, QWidget* parent)
{
    const TimeReference reference = model.timeReference();
    const auto calendar = reference == TimeReference::zulu ? platform::Calendar::utc() : model.calendar();
    const auto locale = platform::userLocale();
    auto* line = new QuietLine(Copy::TaskPage::nothingRecordedSince(since, now, reference, calendar, locale), parent);
    line->setObjectName(QStringLiteral("quietStretch"));
    line->setToolTip(qt(KestroveTime::dateTime(since, reference, platform::currentZoneIdentifier(), locale)));
    return line;
}

RouteStops::RouteStops(AppModel& model, std::vector<TaskHistoryStory::Stop> stops, bool clipped, RouteColour route,
                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("routeStops"));
    auto* flow = new FlowLayout(this, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setRowAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (clipped) {
        auto* more = stepText("\u2026", 12, P::text3, this);
        more->setFixedHeight(22);
        flow->addWidget(more);
    }
    const auto zone = platform::currentZoneIdentifier();
    const auto locale = platform::userLocale();
    for (std::size_t index = 0; index < stops.size(); ++index) {
        const auto& stop = stops[index];
        const bool last = index + 1 == stops.size();
        auto* item = new QWidget(this);
        item->setObjectName(QStringLiteral("routeStop"));
        item->setFixedHeight(22);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new StopMark(index > 0 || clipped, last, route, item));
        row->addWidget(stepText(stop.name, 12, last ? P::text1 : P::text2, item,
                                  last ? QFont::DemiBold : QFont::Normal));
        if (stop.at) {
            auto* clock = stepText(KestroveTime::clock(*stop.at, model.timeReference(), zone, locale), 11, P::text3,
                                     item, QFont::Normal, FontDesign::monospaced);
            clock->setObjectName(QStringLiteral("routeStopClock"));
            row->addWidget(clock);
        }
        flow->addWidget(item);
    }
    setAccessibleName(qt(stopsSpoken(stops)));
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

StepsHeader::StepsHeader(AppModel& model, const TaskHistoryStory& story, bool open, RouteColour route,
                         std::function<void()> toggle, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stepsHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(14);
    column->addLayout(line);

    auto* subject = new QHBoxLayout;
    subject->setSpacing(8);
    QWidget* mark = story.people.empty() ? static_cast<QWidget*>(new KBullet(20, std::nullopt, this))
                                         : new HistoryAvatar(story.people.front(), 22, this);
    mark->setObjectName(QStringLiteral("stepsHeaderMark"));
    subject->addWidget(mark, 0, Qt::AlignVCenter);
    auto* headline =
        stepText(Copy::History::peopleAndAgents(story.people, story.agents, signedInId(model)), 13, P::text2, this);
    headline->setObjectName(QStringLiteral("stepsHeadline"));
    headline->setElided(true);
    subject->addWidget(headline, 1, Qt::AlignVCenter);
    line->addLayout(subject, 1);

    if (!story.steps.empty()) {
        const auto text = Copy::History::stepsToggle(static_cast<std::int64_t>(story.steps.size()), open);
        auto* fold = chevronButton(text, 13, open ? "chevron.up" : "chevron.down", 9.5, 5, this);
        fold->setObjectName(QStringLiteral("stepsToggle"));
        const QString foldState = qt(open ? Copy::Code::open : Copy::Code::closed);
        AccessibleActions::on(*fold).valued([foldState] { return foldState; });
        connect(fold, &QAbstractButton::clicked, this, [toggle = std::move(toggle)] {
            if (toggle) toggle();
        });
        line->addWidget(fold, 0, Qt::AlignVCenter);
        fold_ = fold;
    }

    if (!open && !story.stops.empty()) {
        auto shown = shownStops(story.stops);
        stops_ = new RouteStops(model, std::move(shown.stops), shown.clipped, route, this);
        stops_->setContentsMargins(30, 0, 0, 0);
        column->addWidget(stops_);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

} // namespace kestrove::app
