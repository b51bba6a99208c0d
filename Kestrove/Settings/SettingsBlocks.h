#pragma once

// The pieces the settings cards are assembled from: a titled group, a rounded box of rows, a row
// with a label, an optional detail line and trailing controls, a small add button, two dashed
// placeholders for empty lists and a footnote. They draw what they are given and keep nothing.

#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"

#include <QWidget>

#include <optional>
#include <string>

class QVBoxLayout;

namespace kestrove::app {

class SettingsFootnote final : public ThemedLabel {
public:
    explicit SettingsFootnote(const std::string& text, QWidget* parent = nullptr);
};

// A column of an optional header (the title, and the accessory at the trailing edge), the content
// and an optional footnote. The header shows when there is a title or an accessory, even an empty
// title; the group takes the accessory and the content.
class SettingsGroup final : public QWidget {
public:
    SettingsGroup(std::optional<std::string> title, std::optional<std::string> footnote, QWidget* accessory,
                  QWidget* content, QWidget* parent = nullptr);

    QWidget* header() const noexcept { return header_; }
    ThemedLabel* title() const noexcept { return title_; }
    SettingsFootnote* footnote() const noexcept { return footnote_; }

private:
    QWidget* header_ = nullptr;
    ThemedLabel* title_ = nullptr;
    SettingsFootnote* footnote_ = nullptr;
};

// Rows on a rounded panel of the box fill, ringed by a hairline.
class SettingsBox final : public QWidget {
public:
    explicit SettingsBox(QWidget* parent = nullptr);
    void addRow(QWidget* row);
    QVBoxLayout* rows() const noexcept { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
};

// A label (secondary ink when `quiet`) over an optional detail, the trailing controls at the end,
// and a hairline over its top edge.
class SettingsRow final : public QWidget {
public:
    SettingsRow(const std::string& label, std::optional<std::string> detail, bool quiet, QWidget* trailing,
                QWidget* parent = nullptr);

    ThemedLabel* label() const noexcept { return label_; }
    ThemedLabel* detail() const noexcept { return detail_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* label_;
    ThemedLabel* detail_ = nullptr;
};

// "plus" and the title, as a small ghost button.
class SettingsAddButton final : public StyledButton {
public:
    explicit SettingsAddButton(const std::string& title, QWidget* parent = nullptr);
};

// A dashed placeholder of a fixed height (SettingsEmptyRow) or of its wrapped text's height
// (SettingsEmptyNote).
class SettingsEmptyRow final : public QWidget {
public:
    SettingsEmptyRow(const std::string& text, int height, int inset, QWidget* parent = nullptr);
    ThemedLabel* text() const noexcept { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* text_;
};

class SettingsEmptyNote final : public QWidget {
public:
    explicit SettingsEmptyNote(const std::string& text, QWidget* parent = nullptr);
    ThemedLabel* text() const noexcept { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* text_;
};

} // namespace kestrove::app
