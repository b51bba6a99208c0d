#include "Kestrove/Shell/MenuBarExtra.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Shell/AppUpdater.h"
#include "Kestrove/Shell/BrandMarks.h"
#include "Kestrove/Shell/UpdateCard.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrove::app {

MenuBarLabelInputs menuBarLabelInputs(const AppModel& model)
{
    MenuBarLabelInputs inputs;
    inputs.animates = model.flapMotion();
    if (model.phase() != AppPhase::workspace || !model.store()) return inputs;
    inputs.count = model.store()->inboxCount();
    if (const auto& overview = model.store()->overview()) inputs.handedOffAt = overview->agentHandedOffAt;
    return inputs;
}

QIcon menuBarIcon(const MenuBarLabelInputs& inputs)
{
    constexpr int side = 64;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(4, 4, side - 8, side - 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(Tokens::Palette::accent.dark));
    painter.drawEllipse(disc);
    painter.setBrush(toQColor(Tokens::Palette::onAccent.dark));
    painter.drawPath(kGlyph(disc.adjusted(14, 14, -14, -14)));
    if (inputs.count > 0) {
        const QRectF badge(side - 30, 0, 30, 30);
        painter.setBrush(toQColor(Tokens::Palette::attention.light));
        painter.drawEllipse(badge);
        QFont font = painter.font();
        font.setPixelSize(inputs.count > 99 ? 12 : 18);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter,
                         inputs.count > 99 ? QStringLiteral("99+") : QString::number(inputs.count));
    }
    return QIcon(pixmap);
}

MenuBarPanel::MenuBarPanel(AppModel& model, AppUpdater& updater, std::function<void()> openMainWindow,
                           QWidget* parent)
    : QWidget(parent, Qt::Popup), model_(model), updater_(updater)
{
    setObjectName(QStringLiteral("menuBarPanel"));
    setMinimumWidth(280);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(12, 12, 12, 12);
    layout_->setSpacing(8);
    layout_->addWidget(new Wordmark(20, Tokens::Palette::text1, false, this));
    auto* open = new StyledButton(PrimaryButtonStyle{ControlSize::regular, true}, this);
    open->setText(QStringLiteral("Open Kestrove"));
    open->setObjectName(QStringLiteral("openMainWindow"));
    connect(open, &QPushButton::clicked, this, [this, openMainWindow = std::move(openMainWindow)] {
        hide();
        if (openMainWindow) openMainWindow();
    });
    layout_->addWidget(open);
    auto* quit = new StyledButton(SecondaryButtonStyle{ControlSize::regular, true}, this);
    quit->setText(QStringLiteral("Quit Kestrove"));
    quit->setObjectName(QStringLiteral("quit"));
    connect(quit, &QPushButton::clicked, qApp, &QApplication::quit, Qt::QueuedConnection);
    layout_->addWidget(quit);
    showPending();
    connect(&updater_, &AppUpdater::pendingChanged, this, &MenuBarPanel::showPending);
}

void MenuBarPanel::showPending()
{
    delete updateRow_;
    updateRow_ = nullptr;
    if (const auto& pending = updater_.pending()) {
        updateRow_ = new UpdateRow(updater_, pending->version, this);
        updateRow_->setObjectName(QStringLiteral("updateRow"));
        layout_->insertWidget(1, updateRow_);
    }
}

void MenuBarPanel::popUp(const QPoint& anchor)
{
    adjustSize();
    QPoint at = anchor;
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(anchor.x() - width() / 2, area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::clamp(anchor.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
    raise();
    activateWindow();
}

MenuBarExtra::MenuBarExtra(AppModel& model, AppUpdater& updater, std::function<void()> openMainWindow,
                           QObject* parent)
    : QObject(parent), model_(model)
{
    panel_ = new MenuBarPanel(model, updater, std::move(openMainWindow));
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(this);
        tray_->setToolTip(QStringLiteral("Kestrove"));
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                panel_->popUp(QCursor::pos());
        });
    }
    refreshLabel();
    // Coalesced: a load announces many properties in one turn.
    const auto schedule = [this] {
        if (refreshScheduled_) return;
        refreshScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshScheduled_ = false;
            refreshLabel();
        });
    };
    connect(&model_, &AppModel::changed, this, schedule);
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, schedule);
    if (tray_) tray_->show();
}

MenuBarExtra::~MenuBarExtra()
{
    delete panel_;
}

void MenuBarExtra::refreshLabel()
{
    const auto inputs = menuBarLabelInputs(model_);
    const bool first = !tray_ || tray_->icon().isNull();
    if (inputs == label_ && !first) return;
    label_ = inputs;
    if (!tray_) return;
    tray_->setIcon(menuBarIcon(inputs));
    tray_->setToolTip(inputs.count > 0 ? QStringLiteral("Kestrove \u2013 %1").arg(inputs.count) : QStringLiteral("Kestrove"));
}

} // namespace kestrove::app
