#pragma once

// The app's one colour panel: a non-modal colour dialog without buttons or alpha, given to one
// owner at a time so that picks reach only the row that opened it. An owner's turn ends when
// another owner opens it, when the owner closes it, or when the user closes the panel; the
// leaving owner hears that once, through its `onDone`.

#include <QColorDialog>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

class QColor;

namespace kestrove::app {

class ColourWheel final : public QObject {
public:
    // Made on first use, never released.
    static ColourWheel& shared();

    void open(const std::string& owner, const std::optional<std::string>& colour,
              std::function<void(std::string)> onPick, std::function<void()> onDone);
    // Shows the colour in the panel without a pick coming back; only for the owner.
    void update(const std::string& colour, const std::string& owner);
    // Ends the owner's turn and hides the panel; nothing for anyone else.
    void close(const std::string& owner);
    // Ends the current owner's turn, state cleared before its `onDone` runs.
    void detach();

    const std::optional<std::string>& owner() const noexcept { return owner_; }
    // The panel, once opened.
    QColorDialog* panel() const noexcept { return panel_; }

private:
    ColourWheel() = default;
    QColorDialog& ensurePanel();
    void changed(const QColor& colour);
    void setPanelColour(const std::optional<std::string>& colour);

    QPointer<QColorDialog> panel_;
    std::optional<std::string> owner_;
    std::function<void(std::string)> onPick_;
    std::function<void()> onDone_;
    // While the panel's colour is set from here, its changes send nothing.
    bool muted_ = false;
};

} // namespace kestrove::app
