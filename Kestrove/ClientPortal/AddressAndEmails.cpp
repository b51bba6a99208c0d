/*
 * Builds the rows once, then redraws them from one stored record plus the state of running
 * requests. A switch click or a menu pick reaches a setter, which clears the old refusal, redraws
 * and spawns a coroutine; that awaits the store and hands the result to a finish method, which
 * redraws again. The finish methods leave the stored record alone, so a new value appears only
 * when setConcourse brings it. Coroutines hold the model and the section through QPointer, because
 * either can be destroyed while a request runs.
 */
#include "Kestrove/ClientPortal/AddressAndEmails.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/ClientPortal/AddressAndEmailsModel.h"
#include "Kestrove/ClientPortal/BrandRow.h"
#include "Kestrove/ClientPortal/Captioned.h"
#include "Kestrove/ClientPortal/ConcourseCard.h"
#include "Kestrove/ClientPortal/ConcourseSent.h"
#include "Kestrove/ClientPortal/NameRow.h"
#include "Kestrove/Views/RefusalLine.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyUpdates.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceError.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace C = Copy::Concourse;

namespace {

// Shared by all four rows of the card, so they keep the same spacing.
constexpr RowPadding rowPadding{10, 10};

// Parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once send has returned. zone picks which finish method gets the result, and fromSwitch
// only matters to finishWeekly.
Task<void> sendEmailChange(QPointer<AppModel> model, QPointer<AddressAndEmails> section, ConcourseBrandChange change,
                           bool zone, bool fromSwitch)
{
    // Stands as the result when the model is already gone and nothing is sent.
    ConcourseSent sent = ConcourseSent::failed();
    if (model) {
        auto store = model->store();
        // The weekly field is the one named here for a time zone change too; the zone flag below,
        // not the refusal's field, decides which row shows the message. The lambda keeps its own
        // copies of the store handle and the change.
        auto sending = sendConcourseChange(*model, keepsRefusalOf(ConcourseRefusal::Field::weekly),
                                                   [store, change] { return store->updateCompanyConcourse(change); });
        sent = co_await std::move(sending);
    }
    // The section may have been destroyed during the await, so it is tested only now.
    if (!section) co_return;
    if (zone)
        section->finishZone(sent);
    else
        section->finishWeekly(sent, fromSwitch);
}

// Turns a failure into a returned value, null meaning success, so the caller can choose the toast
// in plain code. sentTo is written only on success and must outlive this task; it points into the
// frame of sendSampleTask, which awaits the result.
Task<std::exception_ptr> attemptSample(std::shared_ptr<WorkspaceStore> store, std::string* sentTo)
{
    try {
        const ConcourseSample sample = co_await store->sendConcourseSample();
        *sentTo = sample.sentTo;
    } catch (const Cancelled&) {
        // Cancellation is not a failure to report: it passes on through the awaiting task, and no
        // toast is shown.
        throw;
    } catch (...) {
        co_return std::current_exception();
    }
    co_return nullptr;
}

Task<void> sendSampleTask(QPointer<AppModel> model, QPointer<AddressAndEmails> section)
{
    if (model) {
        std::string sentTo;
        auto attempt = attemptSample(model->store(), &sentTo);
        const auto failure = co_await std::move(attempt);
        // Tested a second time because the model can go away during the await; the toasts need it,
        // while finishSample below does not.
        if (model) {
            if (!failure) {
                model->showToast(C::sentSample(sentTo), Tone::positive, "checkmark.circle");
            } else if (auto refusal = ConcourseRefusal::from(failure);
                       refusal && refusal->field == ConcourseRefusal::Field::sample) {
                // A refusal about the sample itself carries its own message. A refusal of another
                // field, or an error that is no refusal, goes to reportFailure.
                model->showToast(refusal->message, Tone::error, "exclamationmark.octagon");
            } else {
                reportFailure(*model, failure);
            }
        }
    }
    if (section) section->finishSample();
}

// Leaves the button without a text; refresh writes the current choice on it.
StyledButton* pickerButton(const std::string& label, const char* name, QWidget* parent)
{
    auto* button = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, parent);
    button->setObjectName(QLatin1String(name));
    button->setTrailingSymbol("chevron.up.chevron.down");
    button->setAccessibleName(qt(label));
    // Named by its row's label; the choice it shows is its value.
    readAsPicker(*button);
    return button;
}

// Takes over a menu made for this one opening. popup returns at once, so the menu has to live on
// the heap and delete itself on closing; otherwise each click would leave another one parented to
// the section.
void popUp(QMenu* menu, QWidget& under)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto actions = menu->actions();
    const auto checked =
        std::find_if(actions.begin(), actions.end(), [](const QAction* action) { return action->isChecked(); });
    // Given an action, Qt places the menu so that this entry lies at the point, which puts the
    // ticked choice over the button. With nothing ticked the null makes the menu's own top left
    // corner start there.
    menu->popup(under.mapToGlobal(QPoint(0, 0)), checked != actions.end() ? *checked : nullptr);
}

ThemedLabel* noteLabel(const std::string& text, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), P::text3, parent);
    label->setFont(systemFont(12));
    label->setWordWrap(true);
    return label;
}

} // namespace

AddressAndEmails::AddressAndEmails(AppModel& model, CompanyConcourse concourse, QWidget* parent)
    : QWidget(parent), model_(&model), concourse_(std::move(concourse))
{
    setObjectName(QStringLiteral("addressAndEmails"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* block = new Captioned(std::string(C::addressAndEmails), std::nullopt, false, this);
    outer->addWidget(block);
    auto* card = new ConcourseCard(block);
    block->addContent(card);

    auto* web = new BrandRow(std::string(C::webAddress), true, 28, rowPadding, 5, card);
    auto* webLine = new QHBoxLayout;
    webLine->setSpacing(12);
    address_ = new ThemedLabel(QString(), P::text1, web);
    address_->setObjectName(QStringLiteral("webAddress"));
    address_->setFont(systemFont(12, QFont::Normal, FontDesign::monospaced));
    // The address comes from the record, and plain text keeps Qt from reading markup in it.
    address_->setTextFormat(Qt::PlainText);
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address_->setMinimumHeight(28);
    address_->setElided(true);
    webLine->addWidget(address_, 1);
    auto* copy = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, web);
    copy->setObjectName(QStringLiteral("copyAddress"));
    copy->setText(qt(C::copyAddress));
    webLine->addWidget(copy);
    web->control()->addLayout(webLine);
    card->column()->addWidget(web);
    connect(copy, &QAbstractButton::clicked, this, [this] { copyAddress(); });

    // One container for every row that needs e-mail settings, so refresh can show or hide them
    // together.
    emailRows_ = new QWidget(card);
    auto* rows = new QVBoxLayout(emailRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    NameRowOptions from;
    from.label = std::string(C::emailsComeFrom);
    from.saved = concourse_.emails ? concourse_.emails->from.value_or("") : "";
    from.placeholder = concourse_.brand.name;
    from.on = true;
    from.width = 150;
    from.padding = rowPadding;
    from.beside = std::string(C::emailsComeFromDetail);
    // Sets emailFrom alone, so saving the name sends none of the section's other settings.
    from.change = [](std::string text) {
        ConcourseBrandChange change;
        change.emailFrom = std::move(text);
        return change;
    };
    // Reads the name back out of an answered record; missing settings and a missing name both
    // become an empty string.
    from.answer = [](const CompanyConcourse& answered) {
        return answered.emails ? answered.emails->from.value_or("") : std::string();
    };
    fromRow_ = new NameRow(model, std::move(from), emailRows_);
    rows->addWidget(fromRow_);

    auto* weekly = new BrandRow(std::string(C::weeklyUpdate), false, 28, rowPadding, 5, emailRows_);
    auto* weeklyLine = new QHBoxLayout;
    weeklyLine->setSpacing(12);
    switch_ = new KestroveSwitch(qt(C::sendWeeklyUpdate), weekly);
    switch_->setObjectName(QStringLiteral("weeklySwitch"));
    switch_->setToolTip(qt(C::sendWeeklyUpdate));
    switch_->setShowsOwnerValue(true);
    weeklyLine->addWidget(switch_);
    day_ = pickerButton(std::string(C::weeklyUpdateDay), "weeklyDay", weekly);
    weeklyLine->addWidget(day_);
    time_ = pickerButton(std::string(C::weeklyUpdateTime), "weeklyTime", weekly);
    nameByTitle(*weekly->label(), *day_);
    weeklyLine->addWidget(time_);
    weeklyNote_ = noteLabel({}, weekly);
    weeklyNote_->setObjectName(QStringLiteral("weeklyNote"));
    weeklyLine->addWidget(weeklyNote_, 1);
    sample_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, weekly);
    sample_->setObjectName(QStringLiteral("sendSample"));
    sample_->setText(qt(C::sendMeSample));
    weeklyLine->addWidget(sample_);
    weekly->control()->addLayout(weeklyLine);
    weeklyRefusal_ = new RefusalLine({}, weekly);
    weekly->control()->addWidget(weeklyRefusal_);
    rows->addWidget(weekly);

    auto* zoneRow = new BrandRow(std::string(C::timeZone), false, 28, rowPadding, 5, emailRows_);
    auto* zoneLine = new QHBoxLayout;
    zoneLine->setSpacing(12);
    zone_ = pickerButton(std::string(C::timeZone), "timeZone", zoneRow);
    nameByTitle(*zoneRow->label(), *zone_);
    zoneLine->addWidget(zone_);
    zoneLine->addWidget(noteLabel(std::string(C::timeZoneDetail), zoneRow), 1);
    zoneRow->control()->addLayout(zoneLine);
    zoneRefusalLine_ = new RefusalLine({}, zoneRow);
    zoneRow->control()->addWidget(zoneRefusalLine_);
    rows->addWidget(zoneRow);
    card->column()->addWidget(emailRows_);

    // Asks for the opposite of isChecked(), so this relies on the switch still showing the old
    // value when clicked arrives. The checked state is set in refresh.
    connect(switch_, &QAbstractButton::clicked, this, [this] { setWeeklyOn(!switch_->isChecked()); });
    connect(day_, &QAbstractButton::clicked, this, [this] { popUp(makeDayMenu(), *day_); });
    connect(time_, &QAbstractButton::clicked, this, [this] { popUp(makeTimeMenu(), *time_); });
    connect(zone_, &QAbstractButton::clicked, this, [this] { popUp(makeZoneMenu(), *zone_); });
    connect(sample_, &QAbstractButton::clicked, this, [this] { sendSample(); });
    // Has to stay last: refresh uses the widgets created above without testing for null.
    refresh();
}

// Replaces only the record. A refusal on show and a switch change under way both survive a newer
// record.
void AddressAndEmails::setConcourse(const CompanyConcourse& concourse)
{
    concourse_ = concourse;
    refresh();
}

void AddressAndEmails::refresh()
{
    address_->setText(qt(concourse_.address));
    // The e-mails gone under the keyboard: it stays in the section, on the address's row above.
    if (!concourse_.emails) handOnFocus(*emailRows_, {address_->parentWidget()});
    // Follows the focus hand-on, because hiding a widget that holds the focus makes Qt move the
    // focus by itself.
    emailRows_->setVisible(concourse_.emails.has_value());
    fromRow_->setPlaceholder(concourse_.brand.name);
    // Without settings the rows below keep their last contents, unseen, until a record with
    // settings arrives.
    if (!concourse_.emails) return;
    const ConcourseEmails& emails = *concourse_.emails;
    fromRow_->setSaved(emails.from.value_or(""));
    // Takes the requested state along with the stored one, so the face can reflect a change that
    // is still being sent.
    const WeeklyFace face = weeklyFace(emails, sendingWeeklyOn_);
    switch_->setVisible(face.showsSwitch);
    switch_->setChecked(face.on);
    setBusy(*switch_, face.switchBusy);
    weeklyNote_->setText(qt(face.note));
    // Day, time and zone show the stored values. After a pick from Monday to Friday, say, the
    // button keeps Monday until setConcourse delivers the new day.
    day_->setText(qt(dayPickerText(emails.weeklyDay)));
    time_->setText(qt(timePickerText(emails.weeklyTime)));
    zone_->setText(qt(C::timeZoneLabel(emails.timeZone)));
    setBusy(*sample_, sending_);
    weeklyRefusal_->setVisible(weeklyRefusalText_.has_value());
    if (weeklyRefusalText_) weeklyRefusal_->setMessage(*weeklyRefusalText_);
    zoneRefusalLine_->setVisible(zoneRefusalText_.has_value());
    if (zoneRefusalText_) zoneRefusalLine_->setMessage(*zoneRefusalText_);
}

void AddressAndEmails::copyAddress()
{
    // Copies from the record rather than the label, whose text may be elided. This works without a
    // model too; only the toast is skipped.
    Clipboard::copyPlainText(concourse_.address);
    if (model_) model_->showToast(std::string(C::copiedAddress), Tone::positive, "checkmark.circle");
}

void AddressAndEmails::send(ConcourseBrandChange change, bool zone, bool fromSwitch)
{
    if (!model_) return;
    spawn(model_->executor(),
          sendEmailChange(model_, QPointer<AddressAndEmails>(this), std::move(change), zone, fromSwitch));
}

void AddressAndEmails::setWeeklyOn(bool on)
{
    // Tests whether a request is pending, not which way it goes: while switching off, the optional
    // holds false, which still counts as set, and a second call returns here.
    if (sendingWeeklyOn_) return;
    weeklyRefusalText_.reset();
    // Set before refresh so that the redraw already shows the pending state.
    sendingWeeklyOn_ = on;
    refresh();
    ConcourseBrandChange change;
    change.weeklyOn = on;
    send(std::move(change), false, true);
}

void AddressAndEmails::setWeeklyDay(std::int64_t day)
{
    // Switch, day and time share one refusal text, so a new attempt at any of them clears what the
    // last one left.
    weeklyRefusalText_.reset();
    refresh();
    ConcourseBrandChange change;
    change.weeklyDay = day;
    send(std::move(change), false, false);
}

void AddressAndEmails::setWeeklyTime(const std::string& time)
{
    weeklyRefusalText_.reset();
    refresh();
    ConcourseBrandChange change;
    change.weeklyTime = time;
    send(std::move(change), false, false);
}

void AddressAndEmails::setTimeZone(const std::string& zone)
{
    // The zone has a refusal text of its own, so a zone pick leaves a weekly refusal standing.
    zoneRefusalText_.reset();
    refresh();
    ConcourseBrandChange change;
    change.timeZone = zone;
    send(std::move(change), true, false);
}

// Records a message only for a refusal that carries one; other outcomes leave the text as it is,
// since the setters clear it beforehand.
void AddressAndEmails::finishWeekly(const ConcourseSent& sent, bool fromSwitch)
{
    if (sent.outcome == ConcourseSent::Outcome::refused && sent.refusal) weeklyRefusalText_ = sent.refusal->message;
    // Only the switch's own request ends the pending state. If a day change finishes while the
    // switch is still sending true, fromSwitch is false and the switch stays pending.
    if (fromSwitch) sendingWeeklyOn_.reset();
    refresh();
}

void AddressAndEmails::finishZone(const ConcourseSent& sent)
{
    if (sent.outcome == ConcourseSent::Outcome::refused && sent.refusal) zoneRefusalText_ = sent.refusal->message;
    refresh();
}

void AddressAndEmails::sendSample()
{
    // One sample at a time. The model is tested before sending_ is set, so the button does not
    // turn busy when no task can be spawned.
    if (sending_ || !model_) return;
    sending_ = true;
    refresh();
    spawn(model_->executor(), sendSampleTask(model_, QPointer<AddressAndEmails>(this)));
}

void AddressAndEmails::finishSample()
{
    sending_ = false;
    refresh();
}

// Made afresh for each opening, so the tick follows the record held at that moment. The caller has
// to show or delete the menu; until then it belongs to the section.
QMenu* AddressAndEmails::makeDayMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("weeklyDayMenu"));
    const std::int64_t stored = concourse_.emails ? concourse_.emails->weeklyDay : -1;
    for (const int day : C::weekdayOrder) {
        auto* action = menu->addAction(qt(C::weekdayName(day)));
        action->setCheckable(true);
        action->setChecked(stored == day);
        // day is captured by value because the action fires long after the loop has ended. Picking
        // the ticked day again triggers as well and sends the same value once more.
        connect(action, &QAction::triggered, this, [this, day] { setWeeklyDay(day); });
    }
    return menu;
}

QMenu* AddressAndEmails::makeTimeMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("weeklyTimeMenu"));
    const std::string stored = concourse_.emails ? concourse_.emails->weeklyTime : std::string();
    for (const std::string& time : Copy::BriefSettings::arrivalTimes()) {
        auto* action = menu->addAction(qt(C::timeLabel(time)));
        action->setCheckable(true);
        // Compares the raw time, not the label shown. A stored time that is not among the offered
        // ones leaves every entry without a tick.
        action->setChecked(stored == time);
        connect(action, &QAction::triggered, this, [this, time] { setWeeklyTime(time); });
    }
    return menu;
}

QMenu* AddressAndEmails::makeZoneMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("timeZoneMenu"));
    const std::string stored = concourse_.emails ? concourse_.emails->timeZone : std::string();
    for (const std::string& zone : zoneChoices(stored, knownTimeZones())) {
        auto* action = menu->addAction(qt(C::timeZoneLabel(zone)));
        action->setCheckable(true);
        action->setChecked(zone == stored);
        // Sends the zone's raw name; the label is for display only.
        connect(action, &QAction::triggered, this, [this, zone] { setTimeZone(zone); });
    }
    return menu;
}

} // namespace kestrove::app
