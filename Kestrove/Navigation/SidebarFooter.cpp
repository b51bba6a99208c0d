#include "Kestrove/Navigation/SidebarFooter.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Navigation/ConnectionLine.h"
#include "Kestrove/Navigation/Sidebar.h"
#include "Kestrove/Navigation/SidebarRow.h"
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Navigation/UpdateCard.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Copy/CopyNames.h"
#include "KestroveKit/Copy/CopySidebar.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Records/Person.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace kestrove::app {

std::vector<SidebarMenuEntry> accountMenu(const Account& account, const std::optional<CompanyRef>& company,
                                          bool isSample)
{
    namespace S = Copy::Sidebar;
    std::vector<SidebarMenuEntry> entries;
    entries.push_back(menuText(account.emailAddress));
    if (company) entries.push_back(menuText(S::companyLine(company->name, Copy::companyRoleName(company->role))));
    entries.push_back(menuDivider());
    entries.push_back(menuAction(std::string(S::settingsMenu), {SidebarCommand::OpenSettings{}}));
    entries.push_back(
        menuAction(std::string(isSample ? S::leaveSampleData : S::signOut), {SidebarCommand::SignOut{}}));
    return entries;
}

namespace {

// The footer's room opens upwards as the card comes, so drawn in the footer, the card would be cut
// off by the footer's edge and stand behind the account row until its room is open. Over what
// holds the footer, a picture of it comes in whole where it will stand while the list above gives
// up its room; the card shows once it is in.
void footerCardComesIn(QWidget& footer, QWidget& card)
{
    const ShiftFade entrance{QSizeF(0, 6), QSizeF(0, 0)};
    QWidget* over = footer.isWindow() ? nullptr : footer.parentWidget();
    if (!over || !footer.isVisible()) {
        entrance.insert(card, Animation::measured());
        return;
    }
    const bool reduced = reducesMotion();
    // It stands on what holds it, so it grows upwards by what its layout asks for now.
    const int grows = footer.sizeHint().height() - footer.height();
    const QPoint stands = card.mapTo(over, QPoint(0, -grows));
    const QPointF rise = motionShift(entrance.from, reduced);
    auto* picture = new ScreenSnapshot(card, over, ScreenSnapshot::Picture::part);
    picture->setObjectName(QStringLiteral("comingUpdateCard"));
    picture->setGeometry(QRect(stands + rise.toPoint(), card.size()));
    picture->setOpacity(0);
    picture->show();
    picture->raise();
    holdLook(card, MotionLook{0, QPointF()});
    // Gone with the card, should it go before it is in.
    QObject::connect(&card, &QObject::destroyed, picture, &QObject::deleteLater);
    const QPointer<ScreenSnapshot> coming(picture);
    const QPointer<QWidget> held(&card);
    animate(
        picture, motion(Animation::measured(), reduced), 0, 0, 1,
        [coming, stands, rise](double progress) {
            if (!coming) return;
            coming->setOpacity(progress);
            coming->move(stands + (rise * (1 - progress)).toPoint());
        },
        [coming, held] {
            if (held) settleLook(*held);
            if (!coming) return;
            coming->hide();
            coming->deleteLater();
        });
}

} // namespace

SidebarFooter::SidebarFooter(AppModel& model, AppUpdater* updater, QWidget* parent)
    : QWidget(parent), model_(model), updater_(updater)
{
    namespace P = Tokens::Palette;
    setObjectName(QStringLiteral("sidebarFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    cardSlot_ = new QWidget(this);
    cardSlot_->setObjectName(QStringLiteral("updateCardSlot"));
    auto* cardRow = new QVBoxLayout(cardSlot_);
    cardRow->setContentsMargins(10, 0, 10, 0);
    column->addWidget(cardSlot_);

    divider_ = new Hairline(this);
    divider_->setObjectName(QStringLiteral("footerDivider"));
    column->addWidget(divider_);

    accountRow_ = new QWidget(this);
    accountRow_->setObjectName(QStringLiteral("accountRow"));
    accountRow_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* row = new QHBoxLayout(accountRow_);
    row->setContentsMargins(14, 0, 14, 10);
    row->setSpacing(8);
    avatarSlot_ = new QWidget(accountRow_);
    avatarSlot_->setFixedSize(24, 24);
    auto* avatarStack = new QHBoxLayout(avatarSlot_);
    avatarStack->setContentsMargins(0, 0, 0, 0);
    row->addWidget(avatarSlot_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new ThemedLabel(QString(), P::text1, accountRow_);
    name->setObjectName(QStringLiteral("accountName"));
    name->setFont(systemFont(12, QFont::Medium));
    name->setElided(true);
    name_ = name;
    texts->addWidget(name_);
    line_ = new ConnectionLine(model, accountRow_);
    texts->addWidget(line_);
    row->addLayout(texts, 1);

    auto* settings = new SymbolButton("gearshape", 13, 1, P::text3, QSize(28, 28), accountRow_);
    settings->setObjectName(QStringLiteral("settingsButton"));
    setKeyedToolTip(*settings, Copy::Sidebar::settingsHelp);
    settings->setAccessibleName(qt(Copy::Sidebar::settings));
    hoverHighlight(*settings, 6, false);
    connect(settings, &QAbstractButton::clicked, this,
            [this] { runSidebarCommand(model_, {SidebarCommand::OpenSettings{}}, *this); });
    settings_ = settings;
    row->addWidget(settings_);

    auto* menu = new SymbolButton("ellipsis.circle", 15, 1, P::text3, QSize(22, 22), accountRow_);
    menu->setObjectName(QStringLiteral("accountMenuButton"));
    menu->setToolTip(qt(Copy::Sidebar::account));
    menu->setAccessibleName(qt(Copy::Sidebar::account));
    opensMenuOnClick(*menu, [this, menu] { openMenu(menu->mapToGlobal(QPoint(0, menu->height()))); });
    menuButton_ = menu;
    row->addWidget(menuButton_);
    connect(accountRow_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { openMenu(accountRow_->mapToGlobal(at)); });
    column->addWidget(accountRow_);

    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::store || property == AppProperty::isSample) refreshAccount();
    });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::account || property == StoreProperty::currentCompany ||
            property == StoreProperty::connection)
            refreshAccount();
    });
    // A card that comes takes its room on its own animation: the list above gives it up as the
    // card rises, the rows below stay where they stand.
    motion_ = new LayoutMotion(*this, {1, [this](const QWidget& widget) -> std::optional<ShiftFade> {
                                           if (&widget == cardSlot_) return std::nullopt;
                                           return ShiftFade{};
                                       }});
    if (updater_) connect(updater_, &AppUpdater::pendingChanged, this, &SidebarFooter::refreshUpdate);
    refreshUpdate();
    refreshAccount();
}

std::vector<SidebarMenuEntry> SidebarFooter::menuEntries() const
{
    const auto& store = model_.store();
    if (!store || !store->account()) return {};
    return accountMenu(*store->account(), store->currentCompany(), model_.isSample());
}

void SidebarFooter::openMenu(const QPoint& at)
{
    popUpSidebarMenu(*this, model_, menuEntries(), at);
}

void SidebarFooter::refreshAccount()
{
    const auto& store = model_.store();
    const auto& account = store ? store->account() : std::nullopt;
    accountRow_->setVisible(account.has_value());
    if (!account) return;
    name_->setText(QString::fromStdString(account->name));
    const Person person{account->id, account->name, account->initials, account->kind};
    const auto* shown = avatarSlot_->findChild<Avatar*>();
    if (shown == nullptr || shown->property("personId").toLongLong() != person.id ||
        shown->property("initials").toString() != QString::fromStdString(person.initials)) {
        delete shown;
        auto* avatar = new Avatar(person, 24, AvatarRole::plain, avatarSlot_);
        avatar->setProperty("personId", QVariant::fromValue<qlonglong>(person.id));
        avatar->setProperty("initials", QString::fromStdString(person.initials));
        avatarSlot_->layout()->addWidget(avatar);
    }
}

void SidebarFooter::refreshUpdate()
{
    const auto* pending = updater_ ? &updater_->pending() : nullptr;
    const std::string version = pending && *pending ? (*pending)->version : std::string();
    const std::string shown = card_ ? card_->property("version").toString().toStdString() : std::string();
    if (version == shown && (card_ != nullptr) == !version.empty()) return;
    // A later announcement only changes the version the card shows, its Restart button keeping
    // its hover and focus.
    if (card_ && !version.empty()) {
        card_->setVersion(version);
        card_->setProperty("version", QString::fromStdString(version));
        return;
    }
    const bool appears = card_ == nullptr && isVisible();
    motion_->play(
        Animation::measured(),
        [this, &version] {
            if (card_) {
                card_->hide();
                card_->deleteLater();
                card_ = nullptr;
            }
            cardSlot_->setVisible(!version.empty());
            if (version.empty()) return;
            card_ = new UpdateCard(*updater_, version, cardSlot_);
            card_->setObjectName(QStringLiteral("updateCard"));
            card_->setProperty("version", QString::fromStdString(version));
            cardSlot_->layout()->addWidget(card_);
            card_->show();
        },
        appears);
    // It comes in from a little below, on the update's own animation.
    if (appears && card_) footerCardComesIn(*this, *card_);
}

} // namespace kestrove::app
