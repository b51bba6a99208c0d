#pragma once

// On a finished Task: the button that asks for the share-with-client sheet, or, once shared, whom
// it went to and when, with "Stop sharing".

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ConcourseShare.h"
#endif

#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

class QAbstractButton;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class SharedWithClient;
class StyledButton;
class TimelineLink;
template <class K> class KeyedTask;

class ClientShareControl final : public QWidget {
    Q_OBJECT

public:
    // What the control shows for a share.
    struct Face {
        // The marker and "Stop sharing"; otherwise the share button.
        bool shared = false;
        std::string client;
        std::optional<Instant> sharedAt;
        std::string buttonTitle;
        bool primary = false;
        bool linkEnabled = true;

        friend bool operator==(const Face&, const Face&) = default;
    };
    static Face face(const ConcourseShare& share, bool asked, bool stopping);

    ClientShareControl(AppModel& model, ConcourseShare share, std::int64_t projectId, bool asked,
                       QWidget* parent = nullptr);
    ~ClientShareControl() override;

    void setInputs(ConcourseShare share, std::int64_t projectId, bool asked);

    // Stops the share; a second call while one runs does nothing.
    void stop();
    bool stopping() const noexcept { return stopping_; }
    const Face& currentFace() const noexcept { return face_; }

    QAbstractButton* shareButton() const;
    TimelineLink* stopLink() const;
    SharedWithClient* sharedLine() const;

    // Redraws the marker's time phrase; the minute schedule calls it.
    void refreshTime();
    void stopEnded();

private:
    void rebuild();
    QWidget& shareRow();
    QWidget& sharedRow();

    AppModel& model_;
    ConcourseShare share_;
    std::int64_t projectId_;
    bool asked_;
    bool stopping_ = false;
    Face face_;
    // Both faces stay built once shown, one of them hidden, so the keyboard on the one going can
    // be handed to the one coming instead of being thrown on to an unrelated control.
    QWidget* shareRow_ = nullptr;
    QWidget* sharedRow_ = nullptr;
    StyledButton* button_ = nullptr;
    SharedWithClient* line_ = nullptr;
    TimelineLink* link_ = nullptr;
    KeyedTask<bool>* minutes_ = nullptr;
    // Plays a change of face: the one shown fades out where it stood as the other fades in.
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
