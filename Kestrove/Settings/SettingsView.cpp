#include "Kestrove/Settings/SettingsView.h"

#include "Kestrove/Brief/BriefSettingsPane.h"
#include "Kestrove/ClientPortal/ConcourseSettings.h"
#include "Kestrove/Company/CompanySettings.h"
#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/ToastStack.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyUpdates.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

// A tab of the window's toolbar: its icon over its title, on a soft rounded wash when selected.
class SettingsTabButton final : public QAbstractButton {
public:
    SettingsTabButton(const SettingsPaneInfo& info, QWidget* parent) : QAbstractButton(parent), symbol_(info.symbol)
    {
        setText(qt(info.title));
        setAccessibleName(text());
        setFont(systemFont(11, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    void setSelected(bool selected)
    {
        if (selected == selected_) return;
        selected_ = selected;
        update();
    }
    bool selected() const noexcept { return selected_; }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {std::max(64, metrics.horizontalAdvance(text()) + 20), 50};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected_ || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolve(selected_ ? P::pressed : P::hover, *this));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 7, 7);
        }
        const QColor ink = resolve(selected_ ? P::accentInk : P::text2, *this);
        drawSymbol(painter, symbol_, QRectF(width() / 2.0 - 10, 6, 20, 20), ink, selected_ ? 1.3 : 1);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRectF(0, 29, width(), 16), Qt::AlignHCenter | Qt::AlignVCenter, text());
    }

private:
    std::string_view symbol_;
    bool selected_ = false;
};

namespace {

constexpr int settingsToolbarHeight = 62;

// The pane with the model's toasts over its foot; only the toasts take clicks.
class SettingsPaneFrame final : public QWidget {
public:
    SettingsPaneFrame(AppModel& model, QWidget* pane, bool toasts, QSize size, QWidget* parent) : QWidget(parent)
    {
        setFixedSize(size);
        pane->setParent(this);
        pane->setGeometry(rect());
        if (!toasts) return;
        slot_ = new QWidget(this);
        slot_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* column = new QVBoxLayout(slot_);
        column->setContentsMargins(12, 0, 12, 12);
        stack_ = new ToastStack(model, slot_);
        column->addWidget(stack_);
        connect(stack_, &ToastStack::toastsChanged, this, [this] { placeToasts(); });
        connect(stack_, &ToastStack::toastsChanged, this, [this] { placeToasts(); }, Qt::QueuedConnection);
        placeToasts();
    }

private:
    void placeToasts()
    {
        const int height = std::min(this->height(), std::max(0, slot_->sizeHint().height()));
        slot_->setGeometry(0, this->height() - height, width(), height);
        slot_->layout()->activate();
        const QRegion toasts = stack_->toastRegion().translated(stack_->pos());
        slot_->setAttribute(Qt::WA_TransparentForMouseEvents, toasts.isEmpty());
        if (toasts.isEmpty())
            slot_->clearMask();
        else
            slot_->setMask(toasts);
        slot_->raise();
    }

    QWidget* slot_ = nullptr;
    ToastStack* stack_ = nullptr;
};

QWidget* makeSettingsPane(SettingsTab tab, AppModel& model)
{
    switch (tab) {
    case SettingsTab::brief: return new BriefSettingsPane(model);
    case SettingsTab::concourse: return new ConcourseSettings(model);
    case SettingsTab::company: return new CompanySettings(model);
    // The Settings step adds the general, account, company, AI, Concourse and agents panes here.
    case SettingsTab::general:
    case SettingsTab::account:
    case SettingsTab::ai:
    case SettingsTab::agents: break;
    }
    return nullptr;
}

} // namespace

const std::vector<SettingsPaneInfo>& settingsPanes()
{
    static const std::vector<SettingsPaneInfo> panes{
        {SettingsTab::brief, Copy::BriefSettings::brief, "sunrise", QSize(520, 380), true},
        {SettingsTab::company, Copy::Company::company, "building.2", QSize(620, 680), true},
        {SettingsTab::concourse, Copy::Concourse::title, "person.2.wave.2", QSize(800, 760), true},
    };
    return panes;
}

SettingsTab shownSettingsTab(SettingsTab selected, const std::vector<SettingsPaneInfo>& panes)
{
    const bool offered =
        std::any_of(panes.begin(), panes.end(), [selected](const SettingsPaneInfo& info) { return info.tab == selected; });
    if (offered || panes.empty()) return selected;
    return panes.front().tab;
}

SettingsView::SettingsView(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("settingsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("settingsTabs"));
    toolbar->setFixedHeight(settingsToolbarHeight);
    auto* tabRow = new QHBoxLayout(toolbar);
    tabRow->setContentsMargins(8, 6, 8, 6);
    tabRow->setSpacing(2);
    tabRow->addStretch(1);
    column->addWidget(toolbar);
    auto* panes = new QWidget(this);
    stack_ = new QStackedLayout(panes);
    column->addWidget(panes, 1);

    QSize largest(0, 0);
    for (const auto& info : settingsPanes()) {
        auto* button = new SettingsTabButton(info, toolbar);
        connect(button, &QAbstractButton::clicked, this, [this, tab = info.tab] { model_.setSettingsTab(tab); });
        tabRow->addWidget(button);
        tabs_[info.tab] = button;
        auto* frame = new SettingsPaneFrame(model, makeSettingsPane(info.tab, model), info.toasts, info.size, panes);
        stack_->addWidget(frame);
        panes_[info.tab] = frame;
        largest = largest.expandedTo(info.size);
    }
    tabRow->addStretch(1);
    setFixedWidth(largest.width());

    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::settingsTab) follow();
    });
    follow();
}

SettingsView::~SettingsView() = default;

QWidget* SettingsView::pane(SettingsTab tab) const
{
    const auto found = panes_.find(tab);
    return found == panes_.end() ? nullptr : found->second;
}

QWidget* SettingsView::tabButton(SettingsTab tab) const
{
    const auto found = tabs_.find(tab);
    return found == tabs_.end() ? nullptr : found->second;
}

void SettingsView::follow()
{
    shown_ = shownSettingsTab(model_.settingsTab(), settingsPanes());
    for (const auto& [tab, button] : tabs_) button->setSelected(tab == shown_);
    if (QWidget* shown = pane(shown_)) {
        stack_->setCurrentWidget(shown);
        setFixedHeight(settingsToolbarHeight + shown->height());
    }
}

void SettingsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), settingsToolbarHeight), resolve(P::surface, *this));
    painter.fillRect(QRect(0, settingsToolbarHeight, width(), height() - settingsToolbarHeight),
                     resolve(P::canvas, *this));
    painter.setPen(resolve(P::line, *this));
    painter.drawLine(QPointF(0, settingsToolbarHeight - 0.5), QPointF(width(), settingsToolbarHeight - 0.5));
}

} // namespace kestrove::app
