#pragma once

// A row of the client-portal settings cards: a label in a 120-point box on the leading side, the
// row's control in a column beside it, a hairline above unless it is the card's first row.

#include "Kestrove/ClientPortal/ConcourseSettingsModel.h"

#include <QWidget>

#include <string>

class QVBoxLayout;

namespace kestrove::app {

class ThemedLabel;

class BrandRow : public QWidget {
public:
    BrandRow(const std::string& label, bool first, int lead, RowPadding padding, int spacing, QWidget* parent = nullptr);

    QVBoxLayout* control() const noexcept { return control_; }
    ThemedLabel* label() const noexcept { return label_; }
    void setPadding(RowPadding padding);
    void setLead(int lead);
    RowPadding padding() const noexcept { return padding_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* label_ = nullptr;
    QVBoxLayout* control_ = nullptr;
    bool first_ = false;
    RowPadding padding_;
};

// The small note under a row's control, wrapping as it needs.
ThemedLabel* helpLabel(const std::string& text, QWidget* parent);

} // namespace kestrove::app
