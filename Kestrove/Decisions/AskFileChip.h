#pragma once

// One file attached to a question being written: a picture's preview or a document's name and
// size, its upload state, and a round remove button over the top trailing corner.

#include "Kestrove/Decisions/QuestionComposerModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QPainter;
class QRectF;

namespace kestrove::app {

class ProgressSpinner;

class AskFileChip final : public QWidget {
public:
    // The remove button's circle stands this far beyond the chip's top and trailing edges; the
    // chip keeps that much room for it.
    static constexpr int overhang = 6;
    static constexpr int pictureWidth = 72;
    static constexpr int chipHeight = 52;
    static constexpr int fileMaxWidth = 240;

    AskFileChip(AskFile file, std::function<void()> remove, QWidget* parent = nullptr);

    void setFile(AskFile file);
    const AskFile& file() const noexcept { return file_; }
    const AskFileChipLook& look() const noexcept { return look_; }
    QAbstractButton* removeButton() const noexcept { return remove_; }
    // The chip itself, without the room kept for the remove button.
    QRect body() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply();
    void placeParts();
    int bodyWidth() const;
    void paintOverlay(QPainter& painter, const AskFileChipLook& look, const QRectF& chip) const;
    void paintStatus(QPainter& painter, const AskFileChipLook& look, const QRectF& statusLine) const;

    // The look a change in place moves on from, and how far it has faded into the new one.
    struct AskChipFade {
        AskFileChipLook was;
        double level = 0;
    };
    std::optional<AskChipFade> fade_;
    QObject* fadeChange_ = nullptr;

    AskFile file_;
    AskFileChipLook look_;
    QAbstractButton* remove_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
};

} // namespace kestrove::app
