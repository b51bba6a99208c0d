#pragma once

// The Settings window's "AI and usage" pane: the company's provider key and model, its monthly
// cap and the month's spend, the Projects allowed to use AI and the recent AI jobs; before a key
// exists, the set-up card. The pure rules beside the widgets decide every text and state.

#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Design/RGBA.h"
#include "Platform/Time.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace kestrove::platform {
class Calendar;
}

namespace kestrove {
struct AIJob;
struct AIProjectUsage;
struct CompanyAI;
struct CompanyRef;
} // namespace kestrove

namespace kestrove::app {

class AppModel;
class KestroveSwitch;
class KeyedRows;
template <class K>
class KeyedTask;
class SettingsMenuPicker;
class StyledButton;
class ThemedLabel;

// ---- Rules

// The amount a typed cap stands for: "$" and "," dropped, blanks and tabs trimmed, then one whole
// C-locale number that is finite and above 0; anything else gives none.
std::optional<double> capAmount(std::string_view typed);
// The cap differs from the stored one (none counts as 0); a text without an amount differs.
bool capIsChanged(std::string_view typed, const std::optional<double>& stored);
// A typed key with blanks and tabs trimmed: what decides whether a key was given at all.
bool aiKeyGiven(std::string_view typed);
// The key to send: white space and line breaks trimmed; none when nothing is left.
std::optional<std::string> aiKeyToSend(std::string_view typed);

// The one line shown instead of the settings; none: the settings show.
std::optional<std::string> aiUsagePlaceholder(const std::optional<CompanyRef>& company, bool hasSettings,
                                              bool unavailable);
// Only an admin of the current company in the workspace fetches the settings.
bool aiUsageLoads(AppPhase phase, const std::optional<CompanyRef>& company);

struct AIUsageSignFace {
    std::string label;
    std::string title;
    std::string statement;
    std::string note;
    bool setUp = false;

    friend bool operator==(const AIUsageSignFace&, const AIUsageSignFace&) = default;
};
AIUsageSignFace aiUsageSignFace(const CompanyRef& company, const CompanyAI& ai);

// The stored key as shown: the provider's prefix, an ellipsis, the server's hint.
std::string aiMaskedKey(const CompanyAI& ai);

// The meter's fill width, colour and warning mark for a track `width` wide.
struct AIMeterGeometry {
    double fill = 0;
    bool atCap = false;
    // The leading edge of the 2-point mark.
    std::optional<double> mark;

    friend bool operator==(const AIMeterGeometry&, const AIMeterGeometry&) = default;
};
AIMeterGeometry aiMeterGeometry(double spent, double cap, const std::optional<double>& warnAt, double width);

struct AIProjectRowFace {
    std::int64_t id = 0;
    std::string name;
    std::string key;
    std::string lead;
    bool on = false;
    // "Switched off 3 Mar" in place of jobs and spend.
    std::optional<std::string> switchedOff;
    std::string jobs;
    std::string spend;
    bool spendStrong = false;
    std::string switchLabel;

    friend bool operator==(const AIProjectRowFace&, const AIProjectRowFace&) = default;
};
AIProjectRowFace aiProjectRowFace(const AIProjectUsage& usage, const platform::Calendar& calendar);
// "3 of 5 on".
std::string aiProjectsOnCount(const CompanyAI& ai);

struct AIJobRowFace {
    std::int64_t id = 0;
    std::string time;
    std::string title;
    std::string detail;
    std::string cost;
    bool succeeded = false;
    bool skipped = false;

    friend bool operator==(const AIJobRowFace&, const AIJobRowFace&) = default;
};
AIJobRowFace aiJobRowFace(const AIJob& job, platform::Instant now);

// ---- Building blocks

// A row of a panel card: the hairline above it unless `first`, the items 12 apart, padded 16
// left and right and `vertical` above and below, on `fill` when given.
class PanelRow final : public QWidget {
public:
    PanelRow(bool first, int vertical, std::optional<ThemedColor> fill, QWidget* parent = nullptr);
    QHBoxLayout* items() const noexcept { return items_; }
    bool first() const noexcept { return first_; }
    // The first row of a card draws no rule over its top edge.
    void setFirst(bool first);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* items_;
    bool first_;
    std::optional<ThemedColor> fill_;
};

// The rounded card the rows lie on.
class PanelCard final : public QWidget {
public:
    explicit PanelCard(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    QVBoxLayout* rows() const noexcept { return rows_; }
    // Removes every row.
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
};

// A titled card: the title line with its accessory, the card, and an optional footnote.
class PanelSection final : public QWidget {
public:
    PanelSection(const std::string& title, std::optional<std::string> footnote, QWidget* accessory,
                 QWidget* parent = nullptr);
    PanelCard* card() const noexcept { return card_; }

private:
    PanelCard* card_;
};

// A row's label, 120 wide, so the controls of a card's rows line up.
ThemedLabel* rowLabel(std::string_view text, QWidget* parent);

// ---- Sections

class ProviderSection final : public QWidget {
    Q_OBJECT

public:
    ProviderSection(AppModel& model, QWidget* parent = nullptr);
    ~ProviderSection() override;
    void setAI(const CompanyAI& ai);

    bool replacing() const noexcept { return replacing_; }
    bool saving() const noexcept { return saving_; }
    std::string newKey() const;
    void setNewKey(const std::string& key);
    void replaceKey();
    void cancelReplacing();
    void checkAndSave();
    void chooseModel(const std::string& id);
    // The dialog's "Remove".
    void removeKey();
    void finishCheck(bool succeeded);
    void finishModel(bool succeeded);
    StyledButton* replaceButton() const noexcept { return replace_; }
    StyledButton* removeButton() const noexcept { return remove_; }
    StyledButton* checkButton() const noexcept { return check_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }
    SettingsMenuPicker* modelPicker() const noexcept { return picker_; }
    ThemedLabel* maskedKey() const noexcept { return masked_; }

private:
    void refresh();
    void askRemoval();

    QPointer<AppModel> model_;
    std::unique_ptr<CompanyAI> ai_;
    bool replacing_ = false;
    bool saving_ = false;
    ThemedLabel* approved_ = nullptr;
    QWidget* storedKey_ = nullptr;
    QWidget* keyEntry_ = nullptr;
    ThemedLabel* masked_ = nullptr;
    StyledButton* replace_ = nullptr;
    StyledButton* remove_ = nullptr;
    QLineEdit* keyField_ = nullptr;
    StyledButton* check_ = nullptr;
    StyledButton* cancel_ = nullptr;
    QWidget* modelRow_ = nullptr;
    SettingsMenuPicker* picker_ = nullptr;
    ThemedLabel* description_ = nullptr;
};

class ProjectsSection final : public QWidget {
    Q_OBJECT

public:
    ProjectsSection(AppModel& model, QWidget* parent = nullptr);
    ~ProjectsSection() override;
    void setAI(const CompanyAI& ai);

    const std::set<std::int64_t>& switching() const noexcept { return switching_; }
    void switchProject(std::int64_t projectId, bool on);
    void switchNewProjects(bool on);
    void finishSwitching(std::int64_t projectId);
    KestroveSwitch* projectSwitch(std::int64_t projectId) const;
    KestroveSwitch* newProjectsSwitch() const noexcept { return newProjects_; }

private:
    void rebuild();
    QWidget* projectRow(const AIProjectUsage& usage, const AIProjectRowFace& face);

    QPointer<AppModel> model_;
    std::unique_ptr<CompanyAI> ai_;
    std::set<std::int64_t> switching_;
    ThemedLabel* count_ = nullptr;
    class PanelCard* card_ = nullptr;
    // The Projects' rows, between the column heads and the new-Projects band, kept by id.
    KeyedRows* rows_ = nullptr;
    std::vector<std::pair<std::int64_t, KestroveSwitch*>> switches_;
    KestroveSwitch* newProjects_ = nullptr;
};

class CapSection final : public QWidget {
    Q_OBJECT

public:
    CapSection(AppModel& model, QWidget* parent = nullptr);
    ~CapSection() override;
    void setAI(const CompanyAI& ai);

    std::string capText() const;
    void setCapText(const std::string& text);
    bool saving() const noexcept { return saving_; }
    void save();
    void finishSaving(bool succeeded);
    StyledButton* saveButton() const noexcept { return save_; }

private:
    void refresh();

    QPointer<AppModel> model_;
    std::unique_ptr<CompanyAI> ai_;
    bool saving_ = false;
    QLineEdit* field_ = nullptr;
    StyledButton* save_ = nullptr;
    class AIMeter* meter_ = nullptr;
    ThemedLabel* spent_ = nullptr;
    ThemedLabel* warn_ = nullptr;
};

class JobsSection final : public QWidget {
public:
    JobsSection(std::shared_ptr<const platform::WallClock> clock, QWidget* parent = nullptr);
    void setAI(const CompanyAI& ai);
    const std::vector<AIJobRowFace>& rows() const noexcept { return rows_; }

private:
    std::shared_ptr<const platform::WallClock> clock_;
    PanelCard* card_ = nullptr;
    KeyedRows* keyed_ = nullptr;
    std::vector<AIJobRowFace> rows_;
    // What each job's row shows.
    std::map<const QWidget*, AIJobRowFace> jobFaces_;
};

class SetUpCard final : public QWidget {
    Q_OBJECT

public:
    SetUpCard(AppModel& model, const CompanyRef& company, QWidget* parent = nullptr);
    ~SetUpCard() override;
    void setAI(const CompanyAI& ai);

    std::string key() const;
    void setKey(const std::string& key);
    std::string capText() const;
    void setCapText(const std::string& text);
    const std::string& chosenModel() const noexcept { return chosenModel_; }
    void chooseModel(const std::string& id);
    bool saving() const noexcept { return saving_; }
    bool canSubmit() const;
    void submit();
    void finishSaving(bool succeeded);
    StyledButton* submitButton() const noexcept { return submit_; }
    SettingsMenuPicker* modelPicker() const noexcept { return picker_; }
    ThemedLabel* description() const noexcept { return description_; }

private:
    void refresh();

    QPointer<AppModel> model_;
    std::unique_ptr<CompanyAI> ai_;
    std::string chosenModel_;
    bool saving_ = false;
    QLineEdit* keyField_ = nullptr;
    QLineEdit* capField_ = nullptr;
    QHBoxLayout* modelItems_ = nullptr;
    SettingsMenuPicker* picker_ = nullptr;
    ThemedLabel* description_ = nullptr;
    StyledButton* submit_ = nullptr;
};

// The dashed card under the set-up card: what appears once the key works.
class Folded final : public QWidget {
public:
    explicit Folded(std::int64_t projects, QWidget* parent = nullptr);
    ThemedLabel* projectsLine() const noexcept { return projects_; }
    void setProjects(std::int64_t projects);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* projects_ = nullptr;
};

class AIUsageSettings final : public QWidget {
    Q_OBJECT

public:
    explicit AIUsageSettings(AppModel& model, QWidget* parent = nullptr);
    ~AIUsageSettings() override;

    enum class Body { none, placeholder, sections, setUp };
    Body body() const noexcept { return body_; }
    // The placeholder's line, when it shows.
    std::optional<std::string> placeholderText() const;
    const AIUsageSignFace& sign() const noexcept { return sign_; }
    ProviderSection* provider() const noexcept { return provider_; }
    ProjectsSection* projects() const noexcept { return projects_; }
    CapSection* cap() const noexcept { return cap_; }
    JobsSection* jobs() const noexcept { return jobs_; }
    SetUpCard* setUp() const noexcept { return setUp_; }
    Folded* folded() const noexcept { return folded_; }
    // The load of the settings, keyed by the current company.
    KeyedTask<std::optional<std::int64_t>>* load() const noexcept { return load_; }

private:
    void refresh();
    void setBody(Body body);

    QPointer<AppModel> model_;
    QVBoxLayout* outer_ = nullptr;
    QWidget* shown_ = nullptr;
    Body body_ = Body::none;
    KeyedTask<std::optional<std::int64_t>>* load_ = nullptr;
    AIUsageSignFace sign_;
    class KestroveSign* signView_ = nullptr;
    class SignNote* signNote_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    ThemedLabel* placeholder_ = nullptr;
    ProviderSection* provider_ = nullptr;
    ProjectsSection* projects_ = nullptr;
    CapSection* cap_ = nullptr;
    JobsSection* jobs_ = nullptr;
    SetUpCard* setUp_ = nullptr;
    Folded* folded_ = nullptr;
};

} // namespace kestrove::app
