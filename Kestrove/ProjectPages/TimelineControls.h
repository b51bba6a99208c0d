#pragma once

// The timeline's controls in the Project screen's header: a status menu, a person menu, "Copy as
// text" and, where the screen asks, a thin upright rule after them. They read the Project's page
// from the store and write the person and status choices that the page honours.

#ifndef Q_MOC_RUN
#include "Kestrove/ProjectPages/ProjectTimelineModel.h"
#include "KestroveKit/Records/ProjectDetail.h"
#include "KestroveKit/Records/ProjectTimeline.h"
#endif

#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QMenu;

namespace kestrove::app {

class AppModel;
class HoverFade;
class TimelinePill;

// A borderless menu button: a symbol and words, washed while hovered (on the copy pill's curve
// beside it), its menu built as it opens.
class TimelineMenuButton final : public QToolButton {
    Q_OBJECT

public:
    struct Item {
        std::string title;
        bool on = false;
        bool dividerAfter = false;
        std::function<void()> choose;
    };

    TimelineMenuButton(std::function<std::vector<Item>()> items, QWidget* parent = nullptr);

    // `words` as shown; `heard`, when the words are cut short, the whole they stand for, which
    // names the button.
    void setLabel(const std::string& symbol, const std::string& words, const std::string& heard = {});
    const std::string& words() const noexcept { return words_; }
    const std::string& symbol() const noexcept { return symbol_; }
    QMenu* items() const noexcept { return menu_; }
    // The menu as it opens.
    void rebuildMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<std::vector<Item>()> itemsNow_;
    std::string symbol_;
    std::string words_;
    std::string heard_;
    QMenu* menu_ = nullptr;
    HoverFade* hover_ = nullptr;
};

class TimelineControls final : public QWidget {
    Q_OBJECT

public:
    TimelineControls(AppModel& model, ProjectDetail project, TimelineChoices choices, bool divider,
                     QWidget* parent = nullptr);

    void setProject(ProjectDetail project);
    void setDivider(bool divider);
    // The owner wrote the choices: read them again.
    void choicesChanged();

    const TimelineControlsModel& shown() const noexcept { return shown_; }
    TimelineMenuButton* statusMenu() const noexcept { return status_; }
    TimelineMenuButton* personMenu() const noexcept { return person_; }
    TimelinePill* copyButton() const noexcept { return copy_; }
    QWidget* divider() const noexcept { return divider_; }
    // The width with or without the rule; 0 when nothing shows.
    int widthFor(bool divider) const;

    // The days the page shows, as plain text on the clipboard, with a toast; nothing to copy
    // changes nothing.
    void copyAsText();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int spacing = 14;

signals:
    // What shows changed (and with it the width), also while the controls are hidden.
    void contentChanged();

private:
    void refresh();
    std::vector<QWidget*> shownItems(bool divider) const;

    AppModel& model_;
    ProjectDetail project_;
    TimelineChoices choices_;
    bool dividerWanted_ = false;
    // The page the content was built from, copied as of that build.
    std::optional<ProjectTimeline> page_;
    TimelineControlsModel shown_;
    QHBoxLayout* row_ = nullptr;
    TimelineMenuButton* status_ = nullptr;
    TimelineMenuButton* person_ = nullptr;
    TimelinePill* copy_ = nullptr;
    QWidget* divider_ = nullptr;
};

} // namespace kestrove::app
