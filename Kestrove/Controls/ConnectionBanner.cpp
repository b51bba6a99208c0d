#include "Kestrove/Controls/ConnectionBanner.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Copy/CopyTopLevel.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>

#include <cmath>

namespace kestrove::app {
namespace {

Task<void> refreshWorkspace(QPointer<AppModel> model)
{
    if (model) co_await model->refresh();
}

QLabel* bannerLabel(QWidget* parent, int pixelSize, bool semibold)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(pixelSize, semibold ? QFont::DemiBold : QFont::Normal));
    return label;
}

} // namespace

std::string offlineBannerText(std::optional<platform::Instant> lastSynced, std::string_view zone,
                              std::string_view locale)
{
    if (!lastSynced) return "Offline. No synced view is available yet.";
    QString when = QString::fromStdString(platform::formatDateSkeleton(*lastSynced, "MMMdjmm", locale, zone));
    when.replace(QChar(0x202F), QLatin1Char(' '));
    return "Offline. Showing the last synced view \u00B7 " + when.toStdString();
}

std::optional<BannerContent> bannerContent(bool isSample, const ConnectionState& connection, std::string_view zone,
                                           std::string_view locale)
{
    if (isSample)
        return BannerContent{"shippingbox", std::string(Copy::sampleDataBanner), "Sign in to a server",
                             BannerAction::leaveSampleData};
    if (connection.isOffline())
        return BannerContent{"wifi.slash", offlineBannerText(connection.lastSyncedAt(), zone, locale), "Try again",
                             BannerAction::refresh};
    return std::nullopt;
}

ConnectionBanner::ConnectionBanner(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("connectionBanner"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 1);
    row->setSpacing(8);
    symbol_ = bannerLabel(this, 11, true);
    // The words beside it say what the symbol shows.
    AccessibleActions::on(*symbol_).hidden();
    text_ = bannerLabel(this, 12, false);
    text_->setObjectName(QStringLiteral("connectionBannerText"));
    action_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    action_->setObjectName(QStringLiteral("connectionBannerAction"));
    row->addWidget(symbol_);
    row->addWidget(text_);
    row->addStretch(1);
    row->addWidget(action_);
    connect(action_, &QPushButton::clicked, this, &ConnectionBanner::runAction);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();

    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::isSample) follow();
    });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::connection) follow();
    });
    follow();
}

ConnectionBanner::~ConnectionBanner() = default;

QSize ConnectionBanner::sizeHint() const
{
    return {QWidget::sizeHint().width(), shownHeight};
}

void ConnectionBanner::follow()
{
    const auto& store = model_.store();
    const auto next = bannerContent(model_.isSample(), store ? store->connection() : ConnectionState::signedOut(),
                                    platform::currentZoneIdentifier(), platform::userLocale());
    if (next == content_) return;
    const bool wasShown = content_.has_value();
    content_ = next;
    if (content_) {
        symbol_->setText(symbolGlyph(content_->symbol));
        text_->setText(QString::fromStdString(content_->text));
        action_->setText(QString::fromStdString(content_->actionTitle));
    }
    if (wasShown == content_.has_value()) return;
    // The strip comes down from the top edge as it fades in and opens its room on the standard
    // motion, in the room its owner plays (the page below glides with it, never laid out again on
    // the way), and goes back up as it fades out and its room closes; under Reduce Motion it only
    // fades, its room taken or given back once. Without such a room, or inside a view that fades as
    // a whole (the workspace coming in at start), where its room on the way is not seen, it takes or
    // gives back its room at once and only fades.
    const bool atOnce = !LayoutMotion::roomOf(*this) || (parentWidget() && drawnFading(*parentWidget()));
    const Animation& curve = Animation::standard();
    const ShiftFade fromTheTop{QSizeF(0, -shownHeight), QSizeF(0, -shownHeight)};
    if (content_ && !atOnce) {
        fromTheTop.insert(*this, curve);
    } else if (content_) {
        show();
        changeLook(*this, {0, {}}, {}, motion(curve, reducesMotion()));
    } else if (!atOnce) {
        fromTheTop.remove(*this, curve, {});
    } else {
        fadeOutWhereItStood(*this, QSizeF(0, 0), curve);
        settleLook(*this);
        hide();
    }
}

void ConnectionBanner::runAction()
{
    if (!content_) return;
    const QPointer<AppModel> model(&model_);
    switch (content_->action) {
    case BannerAction::leaveSampleData: spawn<void>(model_.executor(), AppModel::signOutAndEndSession(model)); return;
    case BannerAction::refresh: spawn<void>(model_.executor(), refreshWorkspace(model)); return;
    }
}

void ConnectionBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(ViewColor::sunken, *this));
    painter.fillRect(QRect(0, height() - 1, width(), 1), resolve(ViewColor::line, *this));
    const QColor ink = resolve(ViewColor::text2, *this);
    setInk(*symbol_, ink);
    setInk(*text_, ink);
}

} // namespace kestrove::app
