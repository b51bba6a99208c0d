#pragma once

// The sheet in which a person creates a Project: name, key, route colour, where its work happens,
// category and an optional Brief. Creation goes through the app model; on success the Project
// opens on its overview, even when the sheet was closed while the server answered.

#include "Kestrove/Setup/NewProjectSheetModel.h"
#include "KestroveKit/Async/Task.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>

class QBoxLayout;

namespace kestrove {
struct ProjectDetail;
}

namespace kestrove::app {

class AppModel;
class KestroveTextField;
class RouteColourPicker;
class RouteDot;
class SheetHeight;
class StyledButton;
class SymbolView;
class ThemedLabel;
class WorkPlaceTiles;

// Creates the Project through AppModel.perform without a success toast; none when it failed (the
// model has said why) or the model is gone.
Task<std::optional<ProjectDetail>> createProjectQuietly(QPointer<AppModel> model, ProjectChanges changes);

class NewProjectSheet final : public QDialog {
    Q_OBJECT

public:
    NewProjectSheet(AppModel& model, std::optional<std::int64_t> category, QWidget* parent = nullptr);
    ~NewProjectSheet() override;

    const NewProjectFields& fields() const noexcept { return fields_; }

    void setName(const QString& name);
    // As a write through the Key field.
    void setKey(const QString& typed);
    void setRoute(RouteColour route);
    void setCategory(std::optional<std::int64_t> category);
    // As the primary button: creates the Project unless the button is disabled.
    void create();

    ThemedLabel* title() const noexcept { return title_; }
    RouteDot* routeDot() const noexcept { return dot_; }
    KestroveTextField* nameField() const noexcept { return name_; }
    KestroveTextField* keyField() const noexcept { return key_; }
    // The key hint's symbol now shown.
    std::string keyHintSymbol() const;
    RouteColourPicker* routePicker() const noexcept { return picker_; }
    WorkPlaceTiles* workPlaceTiles() const noexcept { return tiles_; }
    // Null unless the person may edit categories and the company has some.
    StyledButton* categoryPicker() const noexcept { return categoryPicker_; }
    KestroveTextField* briefField() const noexcept { return brief_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }
    StyledButton* createButton() const noexcept { return create_; }

    static constexpr int sheetWidth = 560;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Flows;

    // Plays the change with the sheet's height; `showFields` shows the fields as they stand.
    void refresh();
    void showFields();
    void showCategoryMenu();
    std::string categoryLabel() const;

    AppModel& model_;
    NewProjectFields fields_;
    bool shown_ = false;
    SheetHeight* height_ = nullptr;

    QBoxLayout* column_ = nullptr;
    ThemedLabel* title_ = nullptr;
    RouteDot* dot_ = nullptr;
    KestroveTextField* name_ = nullptr;
    KestroveTextField* key_ = nullptr;
    SymbolView* infoSymbol_ = nullptr;
    SymbolView* warningSymbol_ = nullptr;
    ThemedLabel* keyHint_ = nullptr;
    RouteColourPicker* picker_ = nullptr;
    WorkPlaceTiles* tiles_ = nullptr;
    StyledButton* categoryPicker_ = nullptr;
    KestroveTextField* brief_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* create_ = nullptr;
};

} // namespace kestrove::app
