#pragma once

// One line of a timeline entry's "Worth knowing": a fact about the work, marked as a warning when
// it says that something was not checked, tested or verified.

#include <QWidget>

#include <string>

class QLabel;

namespace kestrove::app {

class SymbolView;

class TimelineFact final : public QWidget {
public:
    explicit TimelineFact(std::string fact, QWidget* parent = nullptr);

    bool warning() const noexcept { return warning_; }
    SymbolView* symbol() const noexcept { return symbol_; }
    QLabel* textLabel() const noexcept { return text_; }

    static constexpr double spacing = 8;
    static constexpr double lineSpacing = 5;

private:
    bool warning_ = false;
    SymbolView* symbol_ = nullptr;
    QLabel* text_ = nullptr;
};

} // namespace kestrove::app
