#pragma once

// The Project screen's recording pill: a capsule that says where the Project's work is recorded
// from, as seen from this computer, with the detail in a popover. Shows nothing for `none`.

#include "Kestrove/Recording/RecordingSignalPillModel.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;

namespace kestrove::app {

class AppModel;
class HoverFade;
class StyledButton;
class ThemedLabel;

// The capsule; a click opens (or closes) the popover.
class RecordingSignalPillView final : public QAbstractButton {
public:
    RecordingSignalPillView(RecordingSignal signal, RecordingPopoverContent popover, bool canChange,
                            std::function<void()> change, std::function<Instant()> now, QWidget* parent = nullptr);

    void setValues(RecordingSignal signal, RecordingPopoverContent popover, bool canChange);
    const RecordingSignal& signal() const noexcept { return signal_; }
    // The recording line as written (the capsule shows it upper-cased).
    QString line() const;
    bool isOpen() const { return popover_ && popover_->isVisible(); }
    bool hovered() const noexcept { return hovered_; }
    // How far the hover fill has faded in: 0 none ... 1 the hover colour.
    double hoverLevel() const;
    void toggle();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    RecordingSignal signal_;
    RecordingPopoverContent content_;
    bool canChange_ = false;
    std::function<void()> change_;
    std::function<Instant()> now_;
    bool hovered_ = false;
    HoverFade* hoverFade_ = nullptr;
    QPointer<QWidget> popover_;
};

// The popover's content: the head, the code and design lines, and the foot with "Change…".
class RecordingPopover final : public QWidget {
public:
    RecordingPopover(const RecordingSignal& signal, const RecordingPopoverContent& content, bool canChange,
                     std::function<void()> change, const Copy::WorkPlace::TimeText& timeText,
                     QWidget* parent = nullptr);

    void setValues(const RecordingSignal& signal, const RecordingPopoverContent& content, bool canChange);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the popover shows, as read from its values.
    struct Shown {
        RecordingPillLook look;
        std::string title;
        std::vector<RecordingPopoverLine> lines;
        bool canChange = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    void showLines(const std::vector<RecordingPopoverLine>& lines);

    std::function<void()> change_;
    Copy::WorkPlace::TimeText timeText_;
    std::optional<Shown> shown_;
    QWidget* mark_ = nullptr;
    ThemedLabel* title_ = nullptr;
    std::vector<QWidget*> lineRows_;
    QHBoxLayout* foot_ = nullptr;
    QWidget* footWords_ = nullptr;
    StyledButton* changeButton_ = nullptr;
};

// Reads the Project and this computer's recording memory and shows the pill when there is
// something to say.
class RecordingSignalPill final : public QWidget {
public:
    RecordingSignalPill(AppModel& model, ProjectDetail project, QWidget* parent = nullptr);
    void setProject(ProjectDetail project);
    RecordingSignalPillView* pill() const noexcept { return pill_; }

private:
    void refresh();

    AppModel& model_;
    ProjectDetail project_;
    RecordingSignalPillView* pill_ = nullptr;
};

// The 8-point mark of a signal, drawn into `box`.
void drawRecordingMark(QPainter& painter, const QRectF& box, const RecordingPillLook& look, const QWidget& widget);

} // namespace kestrove::app
