/*
 * Keeps the tray icon in step with the model and its store. A change in either posts one
 * refreshLabel() on the model's executor, which hands new inputs to the label; the label calls
 * back into showLabel(), which draws its current frame on the tray item. Without a tray the label
 * still takes its inputs, but nothing is drawn, and the panel remains available through panel().
 */
#include "Kestrove/Shell/MenuBarExtra.h"

#include "Kestrove/Brief/MenuBarPanel.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Overview.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>

namespace kestrove::app {

MenuBarLabelInputs menuBarLabelInputs(const AppModel& model)
{
    MenuBarLabelInputs inputs;
    inputs.animates = model.flapMotion();
    // Leaving early keeps the default count and hand-off time; only the motion setting is filled
    // in.
    if (model.phase() != AppPhase::workspace || !model.store()) return inputs;
    inputs.count = model.store()->inboxCount();
    if (const auto& overview = model.store()->overview()) inputs.handedOffAt = overview->agentHandedOffAt;
    return inputs;
}

QIcon menuBarIcon(const MenuBarLabelFrame& frame)
{
    QIcon icon(QPixmap::fromImage(menuBarLabelImage(frame, toQColor(Tokens::Palette::text1.dark))));
    // Where the platform tints template images, it tints this one.
    icon.setIsMask(true);
    return icon;
}

MenuBarExtra::MenuBarExtra(AppModel& model, AppUpdater& updater, std::function<void()> openMainWindow,
                           QObject* parent)
    : QObject(parent), model_(model), updater_(updater), openMainWindow_(std::move(openMainWindow))
{
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(this);
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // A plain click and a context-menu request both open the panel at the pointer; other
            // activations, such as a double click, do nothing.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                panel().popUp(QCursor::pos());
        });
    }
    label_ = std::make_unique<MenuBarLabel>(model_.executor(), [this] { showLabel(); });
    refreshLabel();
    // Coalesced on the executor: a load announces many properties in one go, and the label turns
    // only for what it settles on.
    const auto schedule = [this] {
        // While one refresh is waiting, further changes add nothing: it reads the state when it
        // runs.
        if (refreshScheduled_) return;
        refreshScheduled_ = true;
        // The posted call may run after this object is destroyed; the QPointer is null by then and
        // the call returns.
        QPointer<MenuBarExtra> self(this);
        model_.executor()->post([self] {
            if (!self) return;
            self->refreshScheduled_ = false;
            self->refreshLabel();
        });
    };
    connect(&model_, &AppModel::changed, this, schedule);
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, schedule);
    if (tray_) tray_->show();
}

MenuBarExtra::~MenuBarExtra()
{
    // The label goes first, as its callback uses this object. The panel was made without a parent,
    // so it is deleted by hand; if it was never opened, the pointer is null and delete does
    // nothing.
    label_.reset();
    delete panel_;
}

MenuBarPanel& MenuBarExtra::panel() const
{
    if (!panel_) panel_ = new MenuBarPanel(model_, updater_, openMainWindow_);
    return *panel_;
}

void MenuBarExtra::refreshLabel()
{
    label_->setInputs(menuBarLabelInputs(model_));
}

// Each frame of a turn redraws the icon; the tooltip carries what a screen reader would say.
void MenuBarExtra::showLabel()
{
    if (!tray_) return;
    tray_->setIcon(menuBarIcon(label_->frame()));
    tray_->setToolTip(qt(label_->accessibilityLabel()));
}

} // namespace kestrove::app
