#pragma once

// One Task in the unfolded on-the-way strip: its mark, title, who is on it and how long it has
// been in its stage, whether it waits on the user, and its identifier, with a "Review" button when
// a review waits on the user. A click anywhere on an openable row opens the Task.

#ifndef Q_MOC_RUN
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/ProjectPages/TimelineComingNextModel.h"
#endif

#include <QLabel>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class ComingNextMark;
class ComingNextRunsLabel;
class GlideScope;
class HoverFade;

class ComingNextRow final : public QWidget {
    Q_OBJECT

public:
    // Without `open` the row shows no button, no hover wash and no tooltip, and ignores clicks.
    ComingNextRow(ComingNextItem item, int index, platform::Instant now, GlideScope* marks,
                  std::function<void()> open, QWidget* parent = nullptr);
    ~ComingNextRow() override;

    const ComingNextItem& item() const noexcept { return item_; }
    int index() const noexcept { return index_; }
    const ComingNextRowContent& content() const noexcept { return content_; }
    bool openable() const noexcept { return static_cast<bool>(open_); }
    bool hovering() const noexcept { return hovering_; }
    ComingNextMark* mark() const noexcept { return mark_; }
    GlideScope* marks() const noexcept { return marks_; }
    // Null unless a review waits on the user and the row opens.
    QAbstractButton* reviewButton() const noexcept;
    QWidget* textColumn() const noexcept { return textColumn_; }
    QWidget* trailingColumn() const noexcept { return trailingColumn_; }
    // The colour of the hover wash drawn now (clear at rest).
    QColor washNow() const;
    // Calls `open` when there is one.
    void activate();
    // The Task's new record and durations measured to `now`, taken in place: the row keeps the
    // keyboard, its wash and its place.
    void setItem(ComingNextItem item, platform::Instant now);
    void setNow(platform::Instant now) { setItem(item_, now); }

    static constexpr int verticalInset = 16;
    static constexpr int spacing = 12;
    static constexpr int trailingWidth = 96;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovering(bool hovering);
    // Shows `content_`.
    void fill();

    ComingNextItem item_;
    int index_;
    GlideScope* marks_;
    std::function<void()> open_;
    ComingNextRowContent content_;
    bool hovering_ = false;
    bool pressing_ = false;
    HoverFade* fade_ = nullptr;
    ComingNextMark* mark_ = nullptr;
    QAbstractButton* reviewButton_ = nullptr;
    QLabel* title_ = nullptr;
    ComingNextRunsLabel* meta_ = nullptr;
    QLabel* identifier_ = nullptr;
    QWidget* textColumn_ = nullptr;
    QWidget* trailingColumn_ = nullptr;
};

// A line of texts in several palette colours of the appearance it is drawn in.
class ComingNextRunsLabel final : public QLabel {
public:
    struct Run {
        std::string text;
        ThemedColor colour;
        bool medium = false;
    };

    ComingNextRunsLabel(std::vector<Run> runs, double size, QWidget* parent = nullptr);

    const std::vector<Run>& runs() const noexcept { return runs_; }
    void setRuns(std::vector<Run> runs);
    // The runs joined, as read out.
    QString plainText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString html() const;

    std::vector<Run> runs_;
};

// A title of the strip, read as a heading by assistive technologies.
class ComingNextHeading final : public ThemedLabel {
    Q_OBJECT

public:
    ComingNextHeading(const QString& text, const QFont& font, QWidget* parent = nullptr);
};

} // namespace kestrove::app
