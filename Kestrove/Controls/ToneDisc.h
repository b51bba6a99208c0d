#pragma once

// A symbol in its tone on a disc of the tone's fill: the mark rows and bars lead with.

#include "Kestrove/Controls/Tones.h"

#include <QWidget>

#include <string>

namespace kestrove::app {

class ToneDisc final : public QWidget {
public:
    // A disc `diameter` points across holding a symbol `symbolSide` points across.
    ToneDisc(int diameter, double symbolSide, QWidget* parent = nullptr);
    void setLook(std::string symbol, Tone tone);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double symbolSide_;
    std::string symbol_;
    Tone tone_ = Tone::info;
};

} // namespace kestrove::app
