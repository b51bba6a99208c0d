/*
 * Shows the model's wall-clock time on flap tiles over or beside a caption, and acts as one
 * button. The face's texts are worked out by a free function from an instant, a reference, a zone
 * and a locale, and redraw() hands them to the child widgets. Redraws come from two sources: a
 * timer that sets itself again for each minute, and the model's report that the time reference
 * changed. The model is held by reference and read at each redraw, so it must outlive the clock.
 */
#include "Kestrove/Controls/KestroveClock.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ModelMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "Platform/DateFormatting.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <chrono>

namespace kestrove::app {

ClockFace clockFace(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                    std::string_view locale)
{
    const bool zulu = reference == TimeReference::zulu;
    ClockFace face;
    face.time = zulu ? ZuluTime::text(instant) : LocalTime::text(instant, zoneId, locale);
    // Local time leaves the set empty, so no cell is accented there.
    if (zulu) face.accentCells = {5};
    face.label = zulu ? "Time in UTC" : "Local time";
    face.caption = KestroveTime::caption(instant, reference, zoneId);
    face.help = zulu ? "Show local time" : "Show Zulu time (UTC)";
    face.accessibleName = (zulu ? "Zulu time, " : "Local time, ") + face.time;
    face.accessibleHint = zulu ? "Shows every time in local time" : "Shows every time in Zulu time";
    return face;
}

Duration untilNextMinute(platform::Instant instant)
{
    using namespace std::chrono;
    // At 10:15:42 the next minute is 10:16:00, 18 seconds away. Exactly on a minute the answer is
    // a full 60 seconds, not zero, so the timer does not fire again for the minute just shown.
    const auto next = floor<minutes>(instant) + minutes(1);
    return duration_cast<Duration>(next - instant);
}

double KestroveClock::captionPoints(Arrangement arrangement)
{
    return arrangement == Arrangement::inline_ ? 9 : 8.5;
}

KestroveClock::KestroveClock(AppModel& model, FlapSize size, Arrangement arrangement, ThemedColor captionColour,
                             QWidget* parent)
    : QAbstractButton(parent)
    , model_(model)
    , arrangement_(arrangement)
{
    new FocusMarkOver(*this, 6);
    followModelMotion(*this, model);
    setCursor(Qt::PointingHandCursor);

    FlapDisplayContent content;
    content.size = size;
    tiles_ = new FlapDisplay(content, this);
    caption_ = new ThemedLabel(QString(), captionColour, this);
    caption_->setObjectName(QStringLiteral("clockCaption"));
    const double points = captionPoints(arrangement);
    QFont font = brandFont("HaasGrotTextTrial-65Medium", points);
    // The spacing grows with the type: 1.98 at 9 points, 1.87 at 8.5.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.22 * points);
    caption_->setFont(font);
    // Lets eventFilter() see the caption move or resize while old words are fading over it.
    caption_->installEventFilter(this);
    // The children cover the button, so they let the mouse through for presses to reach the button
    // itself.
    for (QWidget* part : {static_cast<QWidget*>(tiles_), static_cast<QWidget*>(caption_)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    if (arrangement == Arrangement::stacked) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(tiles_, 0, Qt::AlignRight);
        column->addWidget(caption_, 0, Qt::AlignRight);
        caption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(tiles_, 0, Qt::AlignVCenter);
        row->addWidget(caption_, 0, Qt::AlignVCenter);
    }

    // A click changes only the model; the clock redraws when the model reports the change, the
    // same way as when something else switches the reference.
    connect(this, &QAbstractButton::clicked, this, [this] { model_.toggleTimeReference(); });
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        // The caption's words cross-fade with the app's motion; the tiles flip by themselves.
        if (property == AppProperty::timeReference) redraw(true);
    });
    redraw();
    scheduleMinute();
}

KestroveClock::~KestroveClock()
{
    minute_.cancel();
}

void KestroveClock::redraw(bool fadeCaption)
{
    face_ = clockFace(model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                      platform::userLocale());
    // Starting from the tiles' present content keeps the size set in the constructor.
    auto content = tiles_->content();
    content.value = face_.time;
    content.accentCells = face_.accentCells;
    content.label = face_.label;
    tiles_->setContent(std::move(content));
    if (fadeCaption) {
        // Read before the new words go in, since they may change the caption's width.
        const int stood = caption_->width();
        crossFadeWords(*caption_, [this] { setCapitalsText(*caption_, face_.caption); },
                       motion(Animation::standard(), reducesMotion()));
        // The clock keeps room for the old words until they have faded.
        if (QWidget* words = fadingTextOf(*caption_)) {
            // A wider minimum that is already set is kept, so this never narrows the room.
            caption_->setMinimumWidth(std::max(caption_->minimumWidth(), stood));
            // The room is given back when the fading words are destroyed; with the caption as
            // context, nothing runs once the caption is gone.
            connect(words, &QObject::destroyed, caption_, [caption = caption_] { caption->setMinimumWidth(0); });
        }
    } else
        setCapitalsText(*caption_, face_.caption);
    setToolTip(QString::fromStdString(face_.help));
    setAccessibleName(QString::fromStdString(face_.accessibleName));
    setAccessibleDescription(QString::fromStdString(face_.accessibleHint));
    AccessibleActions::on(*this).oneElement(QAccessible::Button);
    updateGeometry();
}

void KestroveClock::scheduleMinute()
{
    // The wait is measured from the wall clock every time, so lateness does not add up: a timer
    // that fires at 10:16:00.2 sets the next for 59.8 seconds later.
    minute_ = model_.executor()->postAfter(untilNextMinute(model_.wallClock()->now()),
                                           [clock = QPointer<KestroveClock>(this)] {
                                               // The guard comes before any use of the clock, which
                                               // may have been destroyed since the timer was set.
                                               if (!clock) return;
                                               clock->redraw();
                                               clock->scheduleMinute();
                                           });
}

// QAbstractButton leaves this pure virtual, so it must be defined; the child widgets do the
// drawing.
void KestroveClock::paintEvent(QPaintEvent*) {}

bool KestroveClock::eventFilter(QObject* watched, QEvent* event)
{
    // The old words go with the caption's aligned edge as the clock takes its new width, so they
    // fade where they stood instead of where the clock's corner has gone.
    if (watched == caption_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        if (QWidget* words = fadingTextOf(*caption_)) {
            const QRect at = caption_->geometry();
            // QRect::right() is the last column inside, hence the 1: a caption at 40 and 60 wide
            // has right() 99, so words 80 wide go to 100 - 80 = 20 and end at the same edge.
            // Beside the tiles the left edges are matched instead.
            const int left = arrangement_ == Arrangement::stacked ? at.right() + 1 - words->width() : at.left();
            words->move(left, words->y());
        }
    return QAbstractButton::eventFilter(watched, event);
}

} // namespace kestrove::app
