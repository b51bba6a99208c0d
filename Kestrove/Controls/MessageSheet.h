#pragma once

// A short message on the app's own sheet: a title, its words and one button that closes it, on
// the surface colour of the appearance shown. Window-modal over `parent` and never a nested event
// loop: it opens, and deletes itself once closed.

#include <QDialog>

#include <string>

namespace kestrove::app {

class MessageSheet final : public QDialog {
    Q_OBJECT

public:
    MessageSheet(const std::string& title, const std::string& message, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Opens a MessageSheet over `parent` (a window of its own without one) and returns it.
MessageSheet* showMessageSheet(QWidget* parent, const std::string& title, const std::string& message);

} // namespace kestrove::app
