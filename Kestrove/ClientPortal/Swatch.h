#pragma once

// A colour text drawn as a small rounded square; a dashed empty square when there is no colour.

#include <QWidget>

#include <optional>
#include <string>

namespace kestrove::app {

class Swatch final : public QWidget {
public:
    Swatch(std::optional<std::string> hex, int size, double radius, QWidget* parent = nullptr);

    void setHex(std::optional<std::string> hex);
    const std::optional<std::string>& hex() const noexcept { return hex_; }
    QSize sizeHint() const override { return {size_, size_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::string> hex_;
    int size_;
    double radius_;
};

} // namespace kestrove::app
