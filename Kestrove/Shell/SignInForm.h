#pragma once

// The sign-in screen's form column: sign in, create an account, ask for a reset code and set a
// new password, with the Server field once the server could not be reached.

#include "Kestrove/Shell/SignInFormState.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Design/RGBA.h"
#include "Platform/Time.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
struct Animation;
class LayoutMotion;
class ProgressSpinner;
class RefusalLine;
class StyledButton;

// Draws the form's state (SignInFormState) for the face of `AppModel::signInMode` and runs its
// requests through the app model.
class SignInForm final : public QWidget {
    Q_OBJECT

public:
    explicit SignInForm(AppModel& model, QWidget* parent = nullptr);
    ~SignInForm() override;

    const SignInFormState& state() const noexcept { return state_; }
    // The submit button (and Return in the fields).
    void submit();
    // The reset face's "Send a new code".
    void resendCode();
    // The footer's links: clears every message, keeps what was typed.
    void switchMode(SignInMode mode);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Field;
    friend struct SignInFormRequests;

    void build();
    Field& addField(SignInField field, const char* objectName, const QString& title, bool secure,
                    QVBoxLayout* column);
    void edited(SignInField field, const QString& text);
    // Reads the typed server; on failure shows why and the Server field.
    std::optional<std::string> serverAddress();
    void finishSubmit(SignInMode mode, std::optional<std::string> error);
    void finishResend(std::optional<std::string> error);
    void scheduleCountdown();
    // Every part that a face or a message shows or hides, and whether it shows for `mode` now.
    using Parts = std::vector<std::pair<QWidget*, bool>>;
    Parts shownParts(SignInMode mode) const;
    // Shows and hides the parts `holder` holds, each box in it playing its own change first;
    // `hiddenBefore` are the parts hidden before the change.
    void placeParts(QWidget& holder, const Parts& parts, const std::set<const QWidget*>& hiddenBefore, bool animated,
                    const Animation& animation);
    // An error, note, field message or hint line.
    bool isMessagePart(const QWidget& part) const;
    // The message `field` shows on the face of `mode`; none without one.
    const std::string* messageOf(const Field& field, SignInMode mode) const;
    void render();
    void restyle();
    void placeToggle();

    AppModel& model_;
    SignInFormState state_;
    std::vector<std::unique_ptr<Field>> fields_;
    // The column the form lays out, and how its changes play.
    QWidget* content_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QWidget* passwordBlock_ = nullptr;
    QWidget* choiceBlock_ = nullptr;
    QPushButton* choiceNewCompany_ = nullptr;
    QPushButton* choiceInvitation_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    RefusalLine* error_ = nullptr;
    RefusalLine* note_ = nullptr;
    QPushButton* submit_ = nullptr;
    ProgressSpinner* submitSpinner_ = nullptr;
    QPushButton* forgot_ = nullptr;
    // Each face's question and link to another face.
    std::vector<std::pair<SignInMode, QWidget*>> footerRows_;
    QWidget* resendRow_ = nullptr;
    StyledButton* resend_ = nullptr;
    QPushButton* sampleData_ = nullptr;
    StyledButton* appearanceToggle_ = nullptr;
    std::optional<Appearance> styledFor_;
    std::optional<SignInMode> shownMode_;
    TimerHandle countdown_;
};

} // namespace kestrove::app
