#pragma once

// A one-line control for the company the workspace works in: an initial tile, the company's name
// and the user's role in it, and the company menu from its chevron or a secondary click anywhere
// on the row. It keeps no state: it redraws from the store's current company and account.

#include "KestroveKit/Records/CompanyRef.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class ThemedLabel;

struct CompanySwitcherFace {
    std::string initial;
    std::string name;
    // None without a company.
    std::optional<std::string> roleWord;
    bool hasCompany = false;
    std::string accessibleLabel;
    std::string tooltip;
    // The tooltip heard beside the label where it tells more: "Switch company", not "Company".
    std::string accessibleHint;

    friend bool operator==(const CompanySwitcherFace&, const CompanySwitcherFace&) = default;
};
// The first user-perceived character of the name without surrounding blanks and tabs, upper-cased;
// an en dash without a company or name.
std::string companyInitial(const std::optional<CompanyRef>& company);
// `companies` is the number of the account's companies (0 without an account).
CompanySwitcherFace companySwitcherFace(const std::optional<CompanyRef>& company, std::size_t companies);

class CompanySwitcher final : public QWidget {
public:
    explicit CompanySwitcher(AppModel& model, QWidget* parent = nullptr);

    const CompanySwitcherFace& face() const noexcept { return face_; }
    QAbstractButton* menuButton() const noexcept { return menuButton_; }
    QSize sizeHint() const override;

private:
    class Tile;

    void refresh();

    QPointer<AppModel> model_;
    CompanySwitcherFace face_;
    Tile* tile_ = nullptr;
    ThemedLabel* name_ = nullptr;
    ThemedLabel* role_ = nullptr;
    QAbstractButton* menuButton_ = nullptr;
};

} // namespace kestrove::app
