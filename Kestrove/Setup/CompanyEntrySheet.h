#pragma once

// The sheet shared by joining a company with a code and starting one: a title, one field, Cancel
// and the main button. The text goes to the app model as typed; the sheet closes when the model
// answers success and keeps the text when it answers failure (the model shows why).

#include "Kestrove/Setup/CompanyEntrySheetModel.h"

#include <QDialog>

#include <string>

class QBoxLayout;

namespace kestrove::app {

class AppModel;
class KestroveTextField;
class SheetHeight;
class StyledButton;

class CompanyEntrySheet : public QDialog {
    Q_OBJECT

public:
    ~CompanyEntrySheet() override;

    CompanyEntry entry() const noexcept { return entry_; }
    const std::string& text() const noexcept { return text_; }
    bool busy() const noexcept { return busy_; }
    // The guarded submit of Return in the field and of the main button.
    void submit();

    KestroveTextField* field() const noexcept { return field_; }
    StyledButton* actionButton() const noexcept { return action_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }

    static constexpr int sheetWidth = 440;

protected:
    CompanyEntrySheet(AppModel& model, CompanyEntry entry, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    struct Flows;

    void refresh();

    AppModel& model_;
    CompanyEntry entry_;
    std::string text_;
    bool busy_ = false;
    QBoxLayout* column_ = nullptr;
    SheetHeight* height_ = nullptr;
    KestroveTextField* field_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* action_ = nullptr;
};

} // namespace kestrove::app
