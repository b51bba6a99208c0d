#pragma once

// The company menu of the sidebar's company switcher: switching company, inviting people, joining
// or starting another company, and the company's settings. Its items only route to the app model,
// a sheet over the workspace or the Settings window; they are built afresh each time it shows.

#include "KestroveKit/Records/CompanyRef.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QPoint;
class QWidget;

namespace kestrove::app {

class AppModel;

struct CompanyMenuItem {
    enum class Kind { company, divider, invite, joinAnother, startAnother, settings };

    Kind kind = Kind::divider;
    std::string title;
    // A company item's company and whether it is the current one.
    std::int64_t companyId = 0;
    bool checked = false;

    friend bool operator==(const CompanyMenuItem&, const CompanyMenuItem&) = default;
};

struct CompanyMenuInputs {
    // The account's companies in the server's order; none when signed out.
    std::vector<CompanyRef> companies;
    std::optional<std::int64_t> currentCompanyId;
    // The admin test of the app model.
    bool canInvite = false;
};

CompanyMenuInputs companyMenuInputs(const AppModel& model);
std::vector<CompanyMenuItem> companyMenuItems(const CompanyMenuInputs& inputs);

// What choosing the item does; `openSettings` opens the Settings window.
void runCompanyMenuItem(AppModel& model, const CompanyMenuItem& item, const std::function<void()>& openSettings);

// Fills `menu` with the items as they are now; choosing one runs it from `origin`'s window.
void fillCompanyMenu(QMenu& menu, AppModel& model, QWidget& origin);
// Shows the menu at `at` (global), built as the model stands now.
void popUpCompanyMenu(QWidget& origin, AppModel& model, const QPoint& at);
// The row shows the menu as its context menu.
void attachCompanyMenu(QWidget& row, AppModel& model);
// The switcher's chevron button, which opens the menu under itself.
QWidget* makeCompanyMenuButton(AppModel& model, QWidget* parent);

} // namespace kestrove::app
