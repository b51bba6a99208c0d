#pragma once

// The command bar: a keyboard-first panel over the whole workspace whose one field filters go-to
// targets, Projects, loaded Tasks and actions. The root view makes a new one each time the model
// asks for it, so every opening starts afresh.

// Qt's headers first: moc reads the kit's headers (which open with <concepts>) only after them.
#include <QImage>
#include <QWidget>

#include "Kestrove/Controls/CoveringOverlay.h"
#include "Kestrove/Navigation/CommandBarCatalogue.h"
#include "Kestrove/Platform/Announcements.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace kestrove::app {

class AppModel;
class CommandBarSession;
struct CommandBarIndex;

// It covers the workspace: Tab stays in the bar and the page beneath is not read.
class CommandBar final : public CoveringOverlay {
    Q_OBJECT

public:
    using Command = CommandBarCommand;
    using Listing = CommandBarListing;

    // The panel's width and its distance from the window's top edge.
    static constexpr int panelWidth = 640;
    static constexpr int panelTop = 88;

    explicit CommandBar(AppModel& model, QWidget* parent = nullptr);
    ~CommandBar() override;

    // What the list shows, the highlighted index into it and the listing it comes from.
    const std::vector<Command>& visibleCommands() const noexcept { return visible_; }
    int selection() const;
    Listing listing() const;
    // Set once the bar is on screen; the entrance follows it.
    bool appeared() const noexcept { return appeared_; }

    QLineEdit* field() const noexcept { return field_; }
    QWidget* panel() const noexcept { return panel_; }
    QScrollArea* list() const noexcept { return scroll_; }
    // The text shown in place of the list when nothing matches.
    QLabel* emptyState() const noexcept { return empty_; }
    // Where visible entry `index` lies in the bar's coordinates, scrolled as the list is now; empty
    // for an index outside the list.
    QRect rowRect(int index) const;
    // Where the panel is drawn in the bar's coordinates: its place, scaled from its top edge as
    // it comes in.
    QRectF panelDrawn() const;

    // Fades the bar out and deletes it; it takes no input meanwhile.
    void dismiss();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareSearch();
    // Rebuilds the list from the session, the model and the store.
    void render();
    void placePanel(bool relayout = false);
    // Where the panel at `panel` casts its shadow.
    static QRectF shadowArea(const QRect& panel);
    // What is said of the highlighted row, or that nothing matches.
    QString highlightTold() const;
    // Once, as the field first has the focus: a highlight no key has moved yet is told too.
    void tellOpeningHighlight();
    void scrollToSelection();
    void runRow(int index);
    void setPresence(double presence);

    AppModel& model_;
    std::shared_ptr<CommandBarSession> session_;
    std::vector<Command> visible_;
    // The catalogue searched, made again when the model or the store changes or the listing does.
    std::unique_ptr<CommandBarIndex> index_;
    Listing indexedListing_ = Listing::everything;
    QWidget* panel_ = nullptr;
    QLineEdit* field_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;
    QWidget* emptyBox_ = nullptr;
    QLabel* empty_ = nullptr;
    // The panel's shadow for the panel size it was made for.
    bool appeared_ = false;
    bool prepared_ = false;
    bool highlightUntold_ = false;
    bool leaving_ = false;
    bool backdropPressed_ = false;
    // 0 to 1: the backdrop's share of its full dimming, the panel's opacity and (while entering) scale.
    double presence_ = 0;
    // The panel's scale about the middle of its top edge.
    double panelScale_ = 1;
    // Whether the panel grows as it comes in; it only fades under Reduce Motion.
    bool grows_ = true;
    // The highlighted row, the query and the listing last shown.
    ResultsTelling resultsTelling_;
    // The section of the row told last.
    std::optional<std::string> toldSection_;
};

} // namespace kestrove::app
