/*
 * Decides whether the Friday row shows and moves it in or out. The constructor sets up a keyed
 * task on the brief's generation time, and the store watch hands that task a fresh key when the
 * brief or the connection changes. A check first settles the cases that need no server, then looks
 * for a remembered answer, and loads the week only when both leave the question open. The decision
 * reaches the row through setOffered.
 */
#include "Kestrove/History/WeekSignBriefLine.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/History/WeekSignOffers.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyWeekSign.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/DailyBrief.h"
#include "KestroveKit/Records/PersonalWeek.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Calendar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace kestrove::app {
namespace {

// Compared with CalendarDate::weekday(), so it must keep that count, in which Sunday is 1 and
// Friday 6.
constexpr int friday = 6;

// Decoration only: it is hidden from assistive technology because the label beside it carries the
// words.
class SignGlyph final : public QWidget {
public:
    explicit SignGlyph(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(resolve(Tokens::Palette::text2, *this), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(signGlyphPath(QRectF(rect())));
    }
};

// The row draws its own top rule, so the rule comes and goes with it.
class OfferRow final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRectF(0, 0, width(), 1), resolve(Tokens::Palette::line, *this));
    }
};

// Takes guarded pointers because the line or the model may be destroyed while the request is
// awaited.
Task<void> checkOffer(QPointer<WeekSignBriefLine> line, QPointer<AppModel> model)
{
    if (!line || !model) co_return;
    const platform::Calendar calendar = model->calendar();
    const auto local = calendar.local(model->wallClock()->now());
    const CalendarDate today{local.year, local.month, local.day};
    const auto& store = model->store();
    // These cases hide the row without remembering anything, so the next run judges them anew.
    if (model->isGuest() || today.weekday() != friday || !store || !store->currentCompany()) {
        line->setOffered(false);
        co_return;
    }
    // Remembered under the company current when the check began, whatever happens meanwhile.
    const std::int64_t company = store->currentCompany()->id;
    // Tests whether an answer exists, not whether it is yes: a remembered no also ends here,
    // hiding the row without a request.
    if (const auto answer = WeekSignOffers::recall(company, today, model->wallClock()->now())) {
        line->setOffered(*answer);
        co_return;
    }
    // Fetched before the await, because the model may be gone afterwards; from there on neither it
    // nor the store is touched.
    const auto clock = model->wallClock();
    bool answer = false;
    try {
        const PersonalWeek week = co_await store->loadPersonalWeek(std::nullopt, calendar.identifier());
        answer = week.isFridayWithCompletions();
    } catch (const std::exception&) {
        // Whatever ended the request, a run cut short by a new brief or the line going away
        // included, is a no for the next half hour.
        answer = false;
    }
    // Remembered even if the line has gone, so a rebuilt line can use the answer. The time is read
    // after the request, so a no lasts from its end, while the day stays the one the check began
    // on.
    WeekSignOffers::remember(answer, company, today, clock->now());
    if (line) line->setOffered(answer);
}

} // namespace

QPainterPath signGlyphPath(const QRectF& rect)
{
    // One grid unit in pixels: a 16 by 16 rectangle gives 16 / 24, about 0.67, so the 18-unit
    // board is 12 pixels wide.
    const double u = std::min(rect.width(), rect.height()) / 24;
    const QPointF o = rect.topLeft();
    auto at = [&](double x, double y) { return o + QPointF(x * u, y * u); };
    QPainterPath path;
    path.addRoundedRect(QRectF(at(3, 4), QSizeF(18 * u, 12 * u)), 2 * u, 2 * u);
    path.moveTo(at(7, 9));
    path.lineTo(at(17, 9));
    path.moveTo(at(7, 12));
    path.lineTo(at(13, 12));
    // The post starts at 16, the board's lower edge (4 + 12), so the two join without a gap.
    path.moveTo(at(12, 16));
    path.lineTo(at(12, 20));
    return path;
}

WeekSignBriefLine::WeekSignBriefLine(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("weekSignBriefLine"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    row_ = new OfferRow(this);
    row_->setObjectName(QStringLiteral("weekSignOffer"));
    outer->addWidget(row_);
    auto* line = new QHBoxLayout(row_);
    line->setContentsMargins(0, 20, 0, 20);
    line->setSpacing(10);
    line->addWidget(new SignGlyph(row_), 0, Qt::AlignVCenter);
    auto* message = new ThemedLabel(qt(Copy::WeekSign::ready), Tokens::Palette::text1, row_);
    message->setObjectName(QStringLiteral("message"));
    message->setFont(systemFont(13));
    line->addWidget(message, 0, Qt::AlignVCenter);
    // With the spacing either side the gap is never under 16.
    line->addStretch(1);
    auto* openButton = new TimelineLink(std::string(Copy::WeekSign::open), std::nullopt, Tokens::Palette::accentInk, 13, row_);
    openButton->setObjectName(QStringLiteral("open"));
    // Adds the offer's words to the button's short label, so it makes sense when read out alone.
    openButton->setAccessibleName(qt(std::string(Copy::WeekSign::open) + ": " + std::string(Copy::WeekSign::offerLine)));
    connect(openButton, &QAbstractButton::clicked, this, &WeekSignBriefLine::open);
    line->addWidget(openButton, 0, Qt::AlignVCenter);

    // Starts hidden: nothing shows until the check has an answer.
    row_->hide();
    motion_ = new LayoutMotion(*this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Created after the row and its motion, since a check ends in setOffered, which uses both. The
    // key's value is ignored by the work; it only tells one run from the next.
    check_ = new KeyedTask<std::optional<platform::Instant>>(
        *this, model.executor(), briefKey(),
        [line = QPointer<WeekSignBriefLine>(this), watched = QPointer<AppModel>(&model)](std::optional<platform::Instant>) {
            return checkOffer(line, watched);
        });
    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::brief || property == StoreProperty::connection) check_->setKey(briefKey());
    });
}

WeekSignBriefLine::~WeekSignBriefLine() = default;

// None stands for no store or no brief, so gaining or losing either changes the key too.
std::optional<platform::Instant> WeekSignBriefLine::briefKey() const
{
    const auto& store = model_.store();
    if (!store || !store->brief()) return std::nullopt;
    return store->brief()->generatedAt;
}

void WeekSignBriefLine::setOffered(bool offered)
{
    // A repeated answer plays no motion. As the row starts hidden and offered_ false, a first no
    // changes nothing.
    if (offered == offered_) return;
    offered_ = offered;
    // The answer comes while the brief is on screen: the row opens or gives back its room on the
    // brief's curve, fading in or out, and what follows glides along.
    motion_->play(Animation::gentle(), [this, offered] {
        row_->setVisible(offered);
        updateGeometry();
    });
}

void WeekSignBriefLine::open()
{
    model_.setSheet(WorkspaceSheet{WorkspaceSheet::WeekSign{}});
}

} // namespace kestrove::app
