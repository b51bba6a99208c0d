#pragma once

// A read-only bulleted list of acceptance criteria, one row per cleaned line, or a muted text
// when there is none. Other screens show it as well.

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class KeyedRows;

class CriteriaList final : public QWidget {
public:
    CriteriaList(std::optional<std::string> text, std::string empty, QWidget* parent = nullptr);

    // Equal text changes nothing.
    void setText(std::optional<std::string> text);
    // The lines shown; empty while the empty text shows.
    const std::vector<std::string>& lines() const noexcept { return lines_; }

private:
    void place();

    std::optional<std::string> text_;
    std::string empty_;
    std::vector<std::string> lines_;
    QVBoxLayout* column_;
    QLabel* none_ = nullptr;
    KeyedRows* rows_ = nullptr;
};

} // namespace kestrove::app
