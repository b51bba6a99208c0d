#pragma once

// The one card look of the decision panes: content padded on every side over a rounded surface
// with a 1-point hairline just inside its edge.

#include <QWidget>

#include <string>

class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class DecisionCard final : public QWidget {
public:
    DecisionCard(int padding, double radius, QWidget* parent = nullptr);

    // Where the card's content goes.
    QVBoxLayout* content() const noexcept { return content_; }
    double radius() const noexcept { return radius_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* content_;
    double radius_;
};

// Sets `text` as the label's text with `extra` points between its lines (the label's font decides
// the rest); what is read aloud stays the plain text.
void setLineSpacedText(QLabel& label, const std::string& text, double extra);

} // namespace kestrove::app
