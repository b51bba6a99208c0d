#pragma once

// The sheets that edit a Project's brief: one of its texts (BriefTextSheet), a new Deliverable
// (NewDeliverableSheet) and its stage names (StageNamesSheet). They share one form: a heading,
// the fields and Cancel beside a primary button; each closes itself only once its save
// succeeded, and a save carries on if the sheet is closed meanwhile.

#include "Kestrove/Brief/ProjectBriefSheetModels.h"
#include "KestroveKit/Async/Task.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class KestroveTextField;
class LineBullet;
class StyledButton;

// The frame the three sheets share.
class BriefFormSheet : public QDialog {
    Q_OBJECT

public:
    ~BriefFormSheet() override;

    StyledButton* cancelButton() const noexcept { return cancel_; }
    StyledButton* primaryButton() const noexcept { return primary_; }
    bool saving() const noexcept { return saving_; }
    // The primary button's action, only while it is enabled.
    void commit();
    // The end of a save started here: the form is enabled again, and the sheet closes on success.
    void saveEnded(bool succeeded);

protected:
    BriefFormSheet(AppModel& model, int width, QWidget* parent);

    QVBoxLayout* column() const noexcept { return column_; }
    QWidget* makeHeading(const QString& text, QWidget* parent);
    // The last part: a flexible space, Cancel and the primary button.
    void addButtonRow();
    // Sets the primary button from the sheet's current decision.
    void showButton(const BriefSheetButton& button);

    // The button the sheet's state gives.
    virtual BriefSheetButton button() const = 0;
    // Starts the save: the success message and the operation to perform.
    virtual std::pair<std::optional<std::string>, std::function<Task<void>()>> saveOperation() = 0;
    virtual void refresh() = 0;

    void paintEvent(QPaintEvent* event) override;

    QPointer<AppModel> model_;
    bool saving_ = false;

private:
    int width_;
    QVBoxLayout* column_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* primary_ = nullptr;
};

// Edits one text of a Project and hands the trimmed result to the caller's save.
class BriefTextSheet final : public BriefFormSheet {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 560;
    using Save = std::function<Task<void>(std::string)>;

    BriefTextSheet(AppModel& model, std::string title, std::string note, std::string prompt, std::string initial,
                   Save save, QWidget* parent = nullptr);

    KestroveTextField* textField() const noexcept { return field_; }
    std::string text() const;

protected:
    BriefSheetButton button() const override;
    std::pair<std::optional<std::string>, std::function<Task<void>()>> saveOperation() override;
    void refresh() override;

private:
    std::string initial_;
    Save save_;
    KestroveTextField* field_ = nullptr;
};

// Adds a Deliverable to a Project.
class NewDeliverableSheet final : public BriefFormSheet {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 520;

    NewDeliverableSheet(AppModel& model, ProjectDetail project, QWidget* parent = nullptr);

    const NewDeliverableDraft& draft() const noexcept { return draft_; }
    NewDeliverableFace face() const;
    void chooseOwner(std::int64_t personId);
    // The owner picker's menu, the chosen owner checked.
    QMenu* makeOwnerMenu();

    LineBullet* bullet() const noexcept { return bullet_; }
    KestroveTextField* titleField() const noexcept { return title_; }
    KestroveTextField* letterField() const noexcept { return letter_; }
    KestroveTextField* descriptionField() const noexcept { return description_; }
    StyledButton* ownerPicker() const noexcept { return owner_; }

protected:
    BriefSheetButton button() const override;
    std::pair<std::optional<std::string>, std::function<Task<void>()>> saveOperation() override;
    void refresh() override;

private:
    ProjectDetail project_;
    NewDeliverableDraft draft_;
    LineBullet* bullet_ = nullptr;
    KestroveTextField* title_ = nullptr;
    KestroveTextField* letter_ = nullptr;
    KestroveTextField* description_ = nullptr;
    StyledButton* owner_ = nullptr;
};

// Renames the stages of a Project's board.
class StageNamesSheet final : public BriefFormSheet {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 420;

    StageNamesSheet(AppModel& model, ProjectDetail project, QWidget* parent = nullptr);

    std::vector<StageRename> renames() const;
    // One field per stage, in board order.
    const std::vector<KestroveTextField*>& fields() const noexcept { return fields_; }

protected:
    BriefSheetButton button() const override;
    std::pair<std::optional<std::string>, std::function<Task<void>()>> saveOperation() override;
    void refresh() override;
    void showEvent(QShowEvent* event) override;

private:
    ProjectDetail project_;
    std::vector<Stage> stages_;
    std::map<std::int64_t, std::string> names_;
    std::vector<KestroveTextField*> fields_;
};

} // namespace kestrove::app
