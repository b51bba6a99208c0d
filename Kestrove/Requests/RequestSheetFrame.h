#pragma once

// The frame every request decision sheet shares: a bar and the title, the sheet's own fields, and
// a footer with Cancel and the confirm button. Return or Ctrl+Return confirms, Escape cancels;
// neither works while a decision is on its way.

#include "Kestrove/Requests/RequestDecisionModel.h"
#include "KestroveKit/Async/Task.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;
class QShortcut;

namespace kestrove::app {

class AppModel;
class RefusalLine;
class SheetHeight;
class StyledButton;
class ThemedLabel;

class RequestSheetFrame : public QDialog {
    Q_OBJECT

public:
    RequestSheetFrame(const std::string& title, const std::string& confirm, bool confirmOnReturn,
                      QWidget* parent = nullptr);

    // The sheet's own fields go here, 20 points apart.
    QVBoxLayout* content() const noexcept { return content_; }
    void setCanConfirm(bool canConfirm);
    void setSending(bool sending);
    bool sending() const noexcept { return sending_; }

    ThemedLabel* titleLabel() const noexcept { return title_; }
    StyledButton* cancelButton() const noexcept { return cancel_; }
    StyledButton* confirmButton() const noexcept { return confirm_; }
    bool confirmsOnReturn() const noexcept { return confirmOnReturn_; }

    // Escape and the window's close do nothing while sending.
    void reject() override;
    // The height its content asks for at the sheet's width, at once.
    void fitHeight();
    // Makes `change` to what the sheet shows; once shown, the height and what stands below the
    // change follow the sheet's layout motion.
    void change(const std::function<void()>& change);
    // The end of a send that failed and left the sheet open; a message is the refusal of the
    // sheet's own field, which a sheet with such a field shows under it.
    virtual void failed(std::optional<std::string> refusal);

signals:
    void confirmed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* content_ = nullptr;
    ThemedLabel* title_ = nullptr;
    QWidget* footer_ = nullptr;
    StyledButton* cancel_ = nullptr;
    StyledButton* confirm_ = nullptr;
    QShortcut* commandReturn_ = nullptr;
    SheetHeight* height_ = nullptr;
    bool confirmOnReturn_ = true;
    bool sending_ = false;
};

// A bar of ink over a sheet's title; 32 points wide unless `width` says otherwise (0: the width
// it is given).
class SheetInkBar final : public QWidget {
public:
    explicit SheetInkBar(int width = 32, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A failed send of a sheet, reported: a store error through the model's error toast, any other as
// an error toast of its text.
void reportSheetFailure(std::exception_ptr error, AppModel& model);

// What a send threw, or none; a cancellation goes on up.
template <class T> Task<std::exception_ptr> sendFailure(Task<T> send)
{
    try {
        co_await std::move(send);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        co_return std::current_exception();
    }
    co_return nullptr;
}

// The end of a decision's send for a sheet that may have closed meanwhile: on success the sheet
// closes and the toast shows; a failure goes in place, closes the sheet and is reported, or is
// reported with the sheet left open, by the decision's rules.
Task<void> settleDecision(QPointer<AppModel> model, QPointer<RequestSheetFrame> sheet, RequestDecision decision,
                          std::int64_t requestId, std::int64_t projectId, std::exception_ptr failure,
                          std::string toast);

// Reports a failed decision: a store error through the model's error toast, any other as an error
// toast of its text. When the request moved on the server, reloads it and then its Project's
// requests (quietly). Never throws.
Task<void> showRequestFailure(std::exception_ptr error, std::int64_t requestId, std::int64_t projectId,
                              AppModel& model);

} // namespace kestrove::app
