#pragma once

// A section label of the review run: the text in small capitals and a rule to the trailing edge,
// with an optional note at the end of the rule.

#include <QWidget>

#include <string>

namespace kestrove::app {

class ThemedLabel;

class RunRuledLabel final : public QWidget {
public:
    // `heavy` sets the text in the primary ink and a stronger weight.
    RunRuledLabel(std::string text, bool heavy, QWidget* parent = nullptr);

    // Text at the trailing end of the rule; empty for none. The label takes `trailing`.
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const noexcept { return trailing_; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* label_;
    QWidget* trailing_ = nullptr;
};

} // namespace kestrove::app
