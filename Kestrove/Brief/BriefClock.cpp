/*
 * Shows hours and minutes on flaps in a button that switches between local and Zulu time, and sets
 * that clock beside an optional note. briefClockFace works out the digits and texts from its
 * arguments, and redraw reads the model and hands them to the child widgets. A redraw follows
 * construction, a change of the time reference and a timer that arms itself again for each minute.
 * A click only changes the model; the face follows from the model's signal.
 */
#include "Kestrove/Brief/BriefClock.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/KestroveClock.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/ModelMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"
#include "Kestrove/Model/ScreenshotFolder.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"

#include <QBoxLayout>
#include <QPointer>

#include <tuple>

namespace kestrove::app {
namespace {

// Sized in pixels, not points, to fit the fixed widths around the glyphs. The style hint leads Qt
// to another monospaced font where the named one is not installed.
QFont briefClockGlyphFont(int pixels, QFont::Weight weight)
{
    QFont font(QStringLiteral("JetBrains Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

FlapDisplayContent briefClockDigits(std::string value, const char* label)
{
    FlapDisplayContent content;
    content.value = std::move(value);
    content.length = 2;
    content.zeroPad = true;
    content.size = FlapSize::small;
    content.label = label;
    return content;
}

// Without defaults, or without a screenshot folder in them, the clock shows the real time.
bool briefClockScreenshotMode(const AppModel& model)
{
    const auto& defaults = model.defaults();
    return defaults && screenshotFolder(*defaults);
}

} // namespace

BriefClockFace briefClockFace(platform::Instant instant, TimeReference reference, std::string_view zoneId,
                              bool screenshotMode)
{
    BriefClockFace face;
    // Fixed digits make pictures alike whatever the hour. The reference still counts: in Zulu the
    // name becomes "Zulu time, 07:42" and the Z shows.
    if (screenshotMode) {
        face.hours = "07";
        face.minutes = "42";
    } else {
        std::tie(face.hours, face.minutes) = KestroveTime::clockDigits(instant, reference, zoneId);
    }
    face.zulu = reference == TimeReference::zulu;
    face.accessibleName = (face.zulu ? "Zulu time, " : "Local time, ") + face.hours + ":" + face.minutes;
    // Tells what a press will do, so it names the opposite of the reference now shown.
    face.accessibleHint = face.zulu ? "Shows every time in local time" : "Shows every time in Zulu time";
    face.help = "Switch between local time and Zulu";
    return face;
}

BriefClock::BriefClock(AppModel& model, QWidget* parent) : QAbstractButton(parent), model_(model)
{
    new FocusMarkOver(*this, 6, Tokens::Palette::flapFace);
    setObjectName(QStringLiteral("briefClock"));
    followModelMotion(*this, model);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab and flipped by Space, as a click flips it; a click leaves the focus where it is.
    setFocusPolicy(Qt::TabFocus);

    // The first reading shows at once; only later ones flip.
    const auto first = briefClockFace(model.wallClock()->now(), model.timeReference(), platform::currentZoneIdentifier(),
                                      briefClockScreenshotMode(model));
    hours_ = new FlapDisplay(briefClockDigits(first.hours, "Hours"), this);
    auto* colon = new ThemedLabel(QStringLiteral(":"), Tokens::Palette::text3, this);
    colon->setFont(briefClockGlyphFont(12, QFont::Medium));
    colon->setAlignment(Qt::AlignCenter);
    colon->setFixedWidth(8);
    minutes_ = new FlapDisplay(briefClockDigits(first.minutes, "Minutes"), this);
    zulu_ = new ThemedLabel(QString(), Tokens::Palette::accentInk, this);
    zulu_->setObjectName(QStringLiteral("briefClockZulu"));
    zulu_->setFont(briefClockGlyphFont(11, QFont::DemiBold));
    zulu_->setAlignment(Qt::AlignCenter);
    // The width is held while the label is empty, so the clock doesn't grow or shrink as the Z
    // comes and goes.
    zulu_->setFixedWidth(14);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget* part : {static_cast<QWidget*>(hours_), static_cast<QWidget*>(colon),
                          static_cast<QWidget*>(minutes_), static_cast<QWidget*>(zulu_)}) {
        // The button is the one element people point at and hear.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(part, 0, Qt::AlignVCenter);
    }

    // No redraw here: the model's change signal below brings it, just as when the reference is
    // switched from elsewhere.
    connect(this, &QAbstractButton::clicked, this, [this] { model_.toggleTimeReference(); });
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference) redraw();
    });
    // Fills in the Z, the tooltip and the accessible texts, which the first reading above did not
    // set. The flaps and the Z label must exist by now.
    redraw();
    scheduleMinute();
}

BriefClock::~BriefClock()
{
    minute_.cancel();
}

void BriefClock::redraw()
{
    face_ = briefClockFace(model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                           briefClockScreenshotMode(model_));
    hours_->setValue(face_.hours);
    minutes_->setValue(face_.minutes);
    zulu_->setText(face_.zulu ? QStringLiteral("Z") : QString());
    setToolTip(QString::fromStdString(face_.help));
    setAccessibleName(QString::fromStdString(face_.accessibleName));
    setAccessibleDescription(QString::fromStdString(face_.accessibleHint));
    AccessibleActions::on(*this).oneElement(QAccessible::Button);
}

// Posts a single call, which redraws and then posts the next. Each wait is measured afresh from
// the wall clock, so a late call does not push back those after it: 40 seconds into a minute, the
// wait is about 20.
void BriefClock::scheduleMinute()
{
    minute_ = model_.executor()->postAfter(untilNextMinute(model_.wallClock()->now()),
                                           [clock = QPointer<BriefClock>(this)] {
                                               // The QPointer is null once the clock is destroyed,
                                               // so a call that still arrives does nothing and the
                                               // chain ends.
                                               if (!clock) return;
                                               clock->redraw();
                                               clock->scheduleMinute();
                                           });
}

// QAbstractButton leaves this pure virtual, so it has to be defined; the child widgets do the
// drawing.
void BriefClock::paintEvent(QPaintEvent*) {}

BriefSignNote::BriefSignNote(AppModel& model, std::optional<std::string> text, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("briefSignNote"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    clock_ = new BriefClock(model, this);
    row->addWidget(clock_, 0, Qt::AlignVCenter);
    // Comes after the layout is set, as setText adds the note to it, to the right of the clock.
    setText(std::move(text));
}

// When given, `words` receives the note and a function that puts in the new text, and so decides
// when the change of words happens.
void BriefSignNote::setText(std::optional<std::string> text,
                            const std::function<void(QWidget&, const std::function<void()>&)>& words)
{
    // Compared before text_ is overwritten. True from "A" to "B", but not from "A" to "A", nor
    // when a text first comes or goes.
    const bool reworded = text_ && text && *text_ != *text;
    text_ = std::move(text);
    auto* note = static_cast<SignNote*>(findChild<QWidget*>(QStringLiteral("briefSignNoteText")));
    // Kept while the text comes and goes: the same note takes the next one in place.
    if (!note && text_) {
        note = new SignNote(*text_, this);
        note->setObjectName(QStringLiteral("briefSignNoteText"));
        // New words take their width on the curve of the change they come with.
        LayoutMotion::setSizeFollows(*note);
        static_cast<QBoxLayout*>(layout())->addWidget(note, 0, Qt::AlignVCenter);
    }
    if (!note) return;
    // Only a visible note with changed words goes through `words`; a hidden one has nothing to
    // animate and takes its text directly.
    if (text_ && reworded && words && note->isVisible())
        words(*note, [note, &text = *text_] { note->setNote(text); });
    else if (text_)
        note->setNote(*text_);
    // A note whose text has gone is hidden with its last words still in it, ready for the next
    // text.
    note->setVisible(text_.has_value());
}

} // namespace kestrove::app
