#pragma once

// A framed box for a long text: a multi-line editor of a fixed height on the field background,
// its prompt shown while the text is empty, ringed in the focus colour while it has focus.

// moc cannot read the design headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Design/RGBA.h"
#endif

#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;

namespace kestrove::app {

class ControlFade;

class TextEditorBox final : public QWidget {
    Q_OBJECT

public:
    TextEditorBox(const QString& prompt, int height, QWidget* parent = nullptr);

    QString text() const;
    // Replaces the text without telling textEdited.
    void setText(const QString& text);
    bool focused() const noexcept { return focused_; }
    // Shown only while the text is exactly empty (a blank already counts as text).
    bool promptShown() const;
    // Named by `caption`, the title shown above the box, which is then heard once, as the
    // editor's name; the prompt is told after it, as what goes in.
    void nameByCaption(QLabel& caption);

    QPlainTextEdit* editor() const noexcept { return editor_; }
    QLabel* promptLabel() const noexcept { return prompt_; }
    const ControlFade& chrome() const noexcept { return *chrome_; }

signals:
    // Text the user changed (not setText).
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setFocused(bool focused);
    void restyle();

    QPlainTextEdit* editor_ = nullptr;
    QLabel* prompt_ = nullptr;
    ControlFade* chrome_ = nullptr;
    bool focused_ = false;
    bool settingText_ = false;
    std::optional<Appearance> appearance_;
};

} // namespace kestrove::app
