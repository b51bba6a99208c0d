/*
 * Builds the company menu and carries out what is picked from it. A snapshot of the model becomes
 * a plain list of items, the list becomes menu actions, and a triggered action hands its item to
 * runCompanyMenuItem, which changes the model or opens settings. The menu opens from a row's
 * context request or from a button, and both go through popUpCompanyMenu. Callbacks hold the model
 * weakly, so they do nothing once it is gone.
 */
#include "Kestrove/Company/CompanyMenu.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/SettingsOpener.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Copy/CopyInvitations.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QMenu>
#include <QPointer>

namespace kestrove::app {

namespace {

using CompanyMenuKind = CompanyMenuItem::Kind;

CompanyMenuItem companyMenuEntry(CompanyMenuKind kind, std::string_view title)
{
    return {kind, std::string(title), 0, false};
}

// The returned function may run after the origin widget is destroyed; the guarded pointer then
// makes it a no-op.
std::function<void()> companyMenuSettingsOpener(QWidget& origin)
{
    QPointer<QWidget> from(&origin);
    return [from] {
        if (from) openSettingsFrom(*from);
    };
}

} // namespace

// Without a store the company list stays empty and no current company is set, which also drops the
// settings entry.
CompanyMenuInputs companyMenuInputs(const AppModel& model)
{
    CompanyMenuInputs inputs;
    const auto& store = model.store();
    if (store) {
        if (const auto& account = store->account()) inputs.companies = account->companies;
        if (const auto& company = store->currentCompany()) inputs.currentCompanyId = company->id;
    }
    inputs.canInvite = model.canEditCategories();
    return inputs;
}

std::vector<CompanyMenuItem> companyMenuItems(const CompanyMenuInputs& inputs)
{
    std::vector<CompanyMenuItem> items;
    // A single company offers nothing to switch to, so the list starts at two. With two companies,
    // invite rights and a current company the result is eight items: two companies, a divider,
    // invite, a divider, join, start and settings.
    if (inputs.companies.size() >= 2) {
        for (const auto& company : inputs.companies)
            items.push_back({CompanyMenuKind::company, company.name, company.id, company.id == inputs.currentCompanyId});
        items.push_back(companyMenuEntry(CompanyMenuKind::divider, ""));
    }
    if (inputs.canInvite) {
        items.push_back(companyMenuEntry(CompanyMenuKind::invite, Copy::Invitations::invitePeopleMenu));
        items.push_back(companyMenuEntry(CompanyMenuKind::divider, ""));
    }
    items.push_back(companyMenuEntry(CompanyMenuKind::joinAnother, Copy::Company::joinAnother));
    items.push_back(companyMenuEntry(CompanyMenuKind::startAnother, Copy::Company::startAnother));
    if (inputs.currentCompanyId)
        items.push_back(companyMenuEntry(CompanyMenuKind::settings, Copy::Company::settingsMenu));
    return items;
}

void runCompanyMenuItem(AppModel& model, const CompanyMenuItem& item, const std::function<void()>& openSettings)
{
    switch (item.kind) {
    case CompanyMenuKind::divider: break;
    // The switch runs as a task on the model's executor.
    case CompanyMenuKind::company: spawn(model.executor(), model.switchCompany(item.companyId)); break;
    case CompanyMenuKind::invite: model.setSheet(WorkspaceSheet{WorkspaceSheet::Invite{}}); break;
    case CompanyMenuKind::joinAnother: model.setSheet(WorkspaceSheet{WorkspaceSheet::JoinCompany{}}); break;
    case CompanyMenuKind::startAnother: model.setSheet(WorkspaceSheet{WorkspaceSheet::StartCompany{}}); break;
    case CompanyMenuKind::settings:
        // The tab is chosen before settings open, so they come up on the company page; a tab
        // already selected is not set again.
        if (model.settingsTab() != SettingsTab::company) model.setSettingsTab(SettingsTab::company);
        if (openSettings) openSettings();
        break;
    }
}

void fillCompanyMenu(QMenu& menu, AppModel& model, QWidget& origin)
{
    QPointer<AppModel> owner(&model);
    const auto openSettings = companyMenuSettingsOpener(origin);
    for (const auto& item : companyMenuItems(companyMenuInputs(model))) {
        if (item.kind == CompanyMenuKind::divider) {
            menu.addSeparator();
            continue;
        }
        auto* action = addLiteralMenuItem(menu, QString::fromStdString(item.title));
        if (item.kind == CompanyMenuKind::company) {
            action->setCheckable(true);
            action->setChecked(item.checked);
        }
        // The item is captured by value because the list it comes from ends with this function,
        // while the action fires later. With the menu as context, the connection ends when the
        // menu does.
        QObject::connect(action, &QAction::triggered, &menu, [owner, item, openSettings] {
            if (owner) runCompanyMenuItem(*owner, item, openSettings);
        });
    }
}

void popUpCompanyMenu(QWidget& origin, AppModel& model, const QPoint& at)
{
    auto* menu = new QMenu(&origin);
    menu->setObjectName(QStringLiteral("companyMenu"));
    // popup returns at once, so the menu has to live on the heap and delete itself on closing. A
    // new one is filled at each opening and so reflects the model at that moment.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillCompanyMenu(*menu, model, origin);
    menu->popup(at);
}

void attachCompanyMenu(QWidget& row, AppModel& model)
{
    row.setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<AppModel> owner(&model);
    // The row is both sender and context, so the captured reference can't be used after the row is
    // destroyed. The request's position is in the row's coordinates and is mapped to the screen
    // for popup.
    QObject::connect(&row, &QWidget::customContextMenuRequested, &row, [&row, owner](const QPoint& at) {
        if (owner) popUpCompanyMenu(row, *owner, row.mapToGlobal(at));
    });
}

QWidget* makeCompanyMenuButton(AppModel& model, QWidget* parent)
{
    auto* button = new IconButton(IconButtonStyle{18}, parent);
    button->setObjectName(QStringLiteral("companyMenuButton"));
    button->setAccessibleName(QString::fromStdString(std::string(Copy::Invitations::companyMenu)));
    button->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        // Insets the chevron by 4 on each side, so a box 18 wide leaves 10 for the glyph.
        drawSymbol(painter, "chevron.down", box.adjusted(4, 4, -4, -4), ink);
    });
    QPointer<AppModel> owner(&model);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, owner] {
        // The point is the button's lower left corner, which makes the menu drop down beneath it.
        if (owner) popUpCompanyMenu(*button, *owner, button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

} // namespace kestrove::app
