#pragma once

// The upper-case label over a rule that heads the sections of the decision panes and the review
// run's pages, and the same lettering without the rule for a short note beside it.

#include "Kestrove/Look/ControlText.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace kestrove::app {

class RuledLabel final : public QWidget {
public:
    // `trailing` (may be null) stands at the row's end; the label takes it.
    RuledLabel(std::string text, bool heavy, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    // Puts `trailing` (null: none) in place of the one there, which is deleted.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const noexcept { return trailing_; }
    void setHeavy(bool heavy);
    bool heavy() const noexcept { return heavy_; }
    ThemedLabel* textLabel() const noexcept { return text_; }
    void setText(const std::string& text);
    // 2 points of ink when heavy, else a 1-point hairline.
    int ruleHeight() const noexcept { return heavy_ ? 2 : 1; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Row;

    ThemedLabel* text_;
    QWidget* row_;
    QPointer<QWidget> trailing_;
    bool heavy_;
};

class RuledLabelNote final : public ThemedLabel {
public:
    explicit RuledLabelNote(const std::string& text, QWidget* parent = nullptr);
};

// The lettering of both: the brand's medium face at 11 points, widely tracked.
QFont ruledLabelFont();

} // namespace kestrove::app
