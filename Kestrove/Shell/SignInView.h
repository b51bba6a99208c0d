#pragma once

// The sign-in screen: the brand panel and the form, with the arrival video's reveal.

#include <QWidget>

namespace kestrove::app {

class AppModel;

// Ends the arrival video: reveals the form at once and, two seconds later, forgets the video
// unless something else changed the arrival meanwhile. Only while the video plays.
void finishArrival(AppModel& model);

// What the main window shows while nobody is signed in.
class SignInView final : public QWidget {
    Q_OBJECT

public:
    explicit SignInView(AppModel& model, QWidget* parent = nullptr);
    ~SignInView() override;

private:
    AppModel& model_;
};

} // namespace kestrove::app
