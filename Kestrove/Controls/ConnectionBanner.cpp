#include "Kestrove/Controls/ConnectionBanner.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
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
    setMaximumHeight(0);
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
    // The strip opens and fades in on the standard motion, closes and fades out; under Reduce
    // Motion it takes its room at once and only fades, on the short ease-in-out. So it does inside
    // a view that fades as a whole (the workspace coming in at start), where its room on the way
    // is not seen and each frame's height laid the page out and drew the whole view again.
    const bool reduce = reducesMotion();
    const bool atOnce = reduce || (parentWidget() && drawnFading(*parentWidget()));
    const double target = content_ ? 1 : 0;
    delete change_.data();
    change_ = new QObject(this);
    show();
    showLevel(level_, atOnce ? target : level_);
    const QPointer<ConnectionBanner> banner(this);
    animate(
        change_, motion(Animation::standard(), reduce), 0, level_, target,
        [banner, target, atOnce](double level) {
            if (banner) banner->showLevel(level, atOnce ? target : level);
        },
        [banner, target] {
            if (banner) banner->showLevel(target, target);
        });
}

void ConnectionBanner::showLevel(double opacity, double openness)
{
    level_ = opacity;
    const int height = static_cast<int>(std::lround(shownHeight * openness));
    if (height != maximumHeight()) {
        setMaximumHeight(height);
        // The page below gives up the room in the frame the strip takes it, not a frame or two
        // later as each layout around it would have its turn.
        for (QWidget* at = parentWidget(); at && !at->isWindow(); at = at->parentWidget())
            QCoreApplication::sendPostedEvents(at, QEvent::LayoutRequest);
    }
    setMotionLook(*this, {opacity, {}});
    if (opacity <= 0 && !content_) hide();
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
