/*
 * Turns the state of the store's connection into a coloured dot with one line of text, and shows
 * the two in a small widget. One overload of connectionLineState() is a plain mapping from values
 * to text, dot and tooltip; the other reads those values from the model and passes them on. The
 * widget keeps the last result in `state_`: refresh() replaces it and hands the text on to the
 * label, tooltip and accessible name, while paintEvent() takes the dot from it. The constructor
 * and both change signals go through refresh(), so text and dot come from the same state.
 */
#include "Kestrove/Navigation/ConnectionLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopySidebar.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/API/WorkspaceChange.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QPainter>

#include <chrono>

namespace kestrove::app {

ConnectionLineState connectionLineState(bool isSample, const ConnectionState& connection, bool liveUnavailable,
                                        Duration pollWhileDown, TimeReference reference, std::string_view zone,
                                        std::string_view locale)
{
    namespace S = Copy::Sidebar;
    // Tested first, so sample data hides whatever the connection holds.
    if (isSample) return {std::string(S::sampleData), ConnectionDot::grey, {}};
    const auto timeOf = [&](platform::Instant instant) {
        return reference == TimeReference::zulu ? ZuluTime::text(instant) : LocalTime::text(instant, zone, locale);
    };
    const auto& state = connection.value();
    if (const auto* online = std::get_if<ConnectionState::Online>(&state)) {
        // `liveUnavailable` counts only while online; the offline and signed-out lines ignore it.
        if (!liveUnavailable) return {S::synced(timeOf(online->syncedAt)), ConnectionDot::green, {}};
        // The cast drops fractions: a wait of 2.5 s is told as 2 seconds.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(pollWhileDown).count();
        return {S::syncedNotLive(timeOf(online->syncedAt)), ConnectionDot::orange, S::pollingNote(seconds)};
    }
    if (const auto* offline = std::get_if<ConnectionState::Offline>(&state)) {
        // Offline without an earlier sync has no time to show, so the text names none.
        if (!offline->lastSynced) return {std::string(S::offline), ConnectionDot::grey, {}};
        return {S::offlineLastSynced(timeOf(*offline->lastSynced)), ConnectionDot::grey, {}};
    }
    // What is neither online nor offline ends here: connecting, or else signed out.
    if (connection.isConnecting()) return {std::string(S::connecting), ConnectionDot::blue, {}};
    return {std::string(S::signedOut), ConnectionDot::grey, {}};
}

ConnectionLineState connectionLineState(const AppModel& model)
{
    const auto& store = model.store();
    // The empty zone and locale do no harm, since neither the sample line nor the signed-out line
    // formats a time.
    if (!store) return connectionLineState(model.isSample(), ConnectionState::signedOut(), false, {}, model.timeReference(),
                                           {}, {});
    // The system's zone and locale as they are now: the line follows their changes when redrawn.
    return connectionLineState(model.isSample(), store->connection(), store->liveUnavailable(),
                               store->liveTimings().pollWhileDown, model.timeReference(),
                               platform::currentZoneIdentifier(), platform::userLocale());
}

ThemedColor connectionDotColour(ConnectionDot dot)
{
    namespace P = Tokens::Palette;
    switch (dot) {
    case ConnectionDot::green: return P::positive;
    case ConnectionDot::orange: return P::attention;
    case ConnectionDot::blue: return P::info;
    // Grey leaves the switch for the return below, which also gives the function a result for a
    // value outside the enum.
    case ConnectionDot::grey: break;
    }
    return P::text3;
}

ConnectionLine::ConnectionLine(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("connectionLine"));
    auto* row = new QHBoxLayout(this);
    // The dot is painted in the first 6 points; the text starts 5 after it.
    row->setContentsMargins(6 + 5, 0, 0, 0);
    row->setSpacing(0);
    text_ = new ThemedLabel(QString(), Tokens::Palette::text3, this);
    text_->setObjectName(QStringLiteral("connectionText"));
    text_->setFont(systemFont(10.5));
    row->addWidget(text_);
    // The dot and the text are read as one line.
    AccessibleActions::on(*this).oneElement(QAccessible::StaticText);
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::isSample || property == AppProperty::timeReference ||
            property == AppProperty::store)
            refresh();
    });
    // The timings count too, because the tooltip tells the polling interval.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::connection || property == StoreProperty::liveUnavailable ||
            property == StoreProperty::liveTimings)
            refresh();
    });
    refresh();
}

void ConnectionLine::refresh()
{
    state_ = connectionLineState(model_);
    text_->setText(QString::fromStdString(state_.text));
    setToolTip(QString::fromStdString(state_.tooltip));
    setAccessibleName(QString::fromStdString(state_.text));
    // The dot is painted by this widget, not by the label, so a change of colour needs its own
    // repaint.
    update();
}

void ConnectionLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(resolve(connectionDotColour(state_.dot), *this));
    // Centres the dot in the height: at 16 its top is at 5. Dividing by 2.0 keeps the half, so 15
    // gives 4.5.
    painter.drawEllipse(QRectF(0, (height() - 6) / 2.0, 6, 6));
}

} // namespace kestrove::app
