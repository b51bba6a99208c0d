#pragma once

// The key bar under the current stop: skip, take back, open the Task and leave, each a plain
// button with its key cap, never taking the keyboard from the stop.

#include <QAbstractButton>
#include <QWidget>

#include <optional>
#include <string>

namespace kestrove::app {

class AppModel;
class ThemedLabel;

// A plain button of the key bar: the key cap, then the title.
class KeyCapButton final : public QAbstractButton {
public:
    KeyCapButton(std::string keys, std::string title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString keys_;
};

class ReviewRunKeys final : public QWidget {
public:
    ReviewRunKeys(AppModel& model, std::optional<std::string> note, bool canUndo, QWidget* parent = nullptr);

    void setContent(std::optional<std::string> note, bool canUndo);
    KeyCapButton* skipButton() const noexcept { return skip_; }
    KeyCapButton* undoButton() const noexcept { return undo_; }
    KeyCapButton* openButton() const noexcept { return open_; }
    KeyCapButton* leaveButton() const noexcept { return leave_; }
    // Null without a note.
    ThemedLabel* note() const noexcept;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* note_;
    KeyCapButton* skip_;
    KeyCapButton* undo_;
    KeyCapButton* open_;
    KeyCapButton* leave_;
};

} // namespace kestrove::app
