#pragma once

// The "How to try it" box of a timeline entry shared with the client: the numbered steps and the
// address the client tries the work at, as the client reads them, who wrote them, and "Edit".

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/TimelineShare.h"
#endif

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace kestrove::app {

class KeyedRows;
class TimelineLink;

class TimelineHowToTry final : public QWidget {
public:
    TimelineHowToTry(TimelineShare share, std::function<void()> edit, QWidget* parent = nullptr);

    // Takes another share in place: the steps whose words stay keep their rows. False when the
    // box cannot show it so (an address that comes or goes), for the owner to make it again.
    bool setShare(const TimelineShare& share);

    TimelineLink* editLink() const noexcept { return edit_; }
    QLabel* noteLabel() const noexcept { return note_; }
    const std::vector<QLabel*>& numberLabels() const noexcept { return numbers_; }
    const std::vector<QLabel*>& stepLabels() const noexcept { return steps_; }
    // Null without an address.
    QLabel* addressLabel() const noexcept { return address_; }

    static constexpr double radius = 10;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimelineLink* edit_ = nullptr;
    QLabel* note_ = nullptr;
    void showSteps(const std::vector<std::string>& numbers, const std::vector<std::string>& steps, bool animated);

    std::vector<QLabel*> numbers_;
    std::vector<QLabel*> steps_;
    QWidget* stepsBox_ = nullptr;
    KeyedRows* stepRows_ = nullptr;
    QLabel* address_ = nullptr;
};

} // namespace kestrove::app
