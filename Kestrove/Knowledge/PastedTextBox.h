#pragma once

// The framed box of fixed height in which a long text is pasted: a multi-line editor on the field
// background, its prompt shown while it is empty, ringed in the focus colour while focused.

#include "Kestrove/Controls/TextEntry.h"
#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

#include <optional>

class QPlainTextEdit;

namespace kestrove::app {

class ControlFade;

class PastedTextBox final : public QWidget {
    Q_OBJECT

public:
    PastedTextBox(const QString& prompt, int height, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QPlainTextEdit* editor() const noexcept { return editor_; }
    bool focused() const noexcept { return focused_; }

signals:
    // Text the user typed or pasted (not setText).
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void restyle();
    void setFocused(bool focused);

    QPlainTextEdit* editor_ = nullptr;
    ControlFade* chrome_ = nullptr;
    TextEntryMark mark_;
    bool focused_ = false;
    bool settingText_ = false;
    std::optional<Appearance> appearance_;
};

} // namespace kestrove::app
