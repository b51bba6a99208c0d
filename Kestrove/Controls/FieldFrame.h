#pragma once

// The frame of an editable field of the client-portal forms: a rounded fill behind the field, a
// 1-point border inside its edge, and a ring 3 points beyond it that shows focus or a refusal (a
// refusal wins). The ring is drawn outside the frame's own rectangle, so it takes no layout space.

#include "KestroveKit/Design/RGBA.h"

#include <QPointer>
#include <QWidget>

#include <string>

class QLineEdit;

namespace kestrove::app {

class ControlFade;

struct FieldFrameColours {
    ThemedColor border;
    ThemedColor ring;

    friend bool operator==(const FieldFrameColours&, const FieldFrameColours&) = default;
};
FieldFrameColours fieldFrameColours(bool focused, bool refused);

// The settings rows' fields show focus by a thicker border and no ring.
struct FieldFrameStyle {
    bool ring = true;
    double focusedBorderWidth = 1;

    friend bool operator==(const FieldFrameStyle&, const FieldFrameStyle&) = default;
};

// How far the ring reaches beyond the field's edge.
inline constexpr int fieldRingWidth = 3;

class FieldFrame final : public QWidget {
public:
    // The frame follows `content`'s keyboard focus by itself; `content` draws no background of its
    // own (see framedLineEdit).
    FieldFrame(QWidget* content, ThemedColor fill, double radius, QWidget* parent = nullptr);
    ~FieldFrame() override;

    QWidget* content() const noexcept { return content_; }
    bool focused() const noexcept { return focused_; }
    bool refused() const noexcept { return refused_; }
    void setFocused(bool focused);
    void setRefused(bool refused);
    void setFill(ThemedColor fill);
    void setStyle(FieldFrameStyle style);
    // The colours shown now, part way through a change while it animates.
    FieldFrameColours shownColours() const;
    ControlFade& fade() const noexcept { return *fade_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Ring;
    void retarget();
    void placeRing();
    // Shows the ring only while it draws: at rest it is no part of what the field shows, and a
    // change that fades the field out leaves no empty picture of it.
    void showRing();

    QWidget* content_ = nullptr;
    QPointer<Ring> ring_;
    ControlFade* fade_ = nullptr;
    ThemedColor fill_;
    double radius_ = 6;
    FieldFrameStyle style_;
    bool focused_ = false;
    bool refused_ = false;
};

// The room Qt's line edit keeps clear at each end of its text, inside its text margins.
inline constexpr int lineEditTextInset = 2;

// A one-line field for a FieldFrame: no frame or background of its own, `inset` points of text
// padding left and right, 28 points high. It shows the start of its text while not edited.
QLineEdit* framedLineEdit(QWidget* parent = nullptr, int inset = 10);

// `field` shows the start of a text longer than it while it is not being edited, as a field does
// on the Mac: Qt leaves the cursor at the end of a text it is given, and scrolls the field to show
// it there, so a saved value would show its end; and the keyboard leaving it leaves it where it was.
// It also ends a text it cannot hold in an ellipsis while not edited, as a Mac field does, where
// the field's edge would cut a letter through.
void showsStartWhileIdle(QLineEdit& field);

// Draws `field`'s text ending in an ellipsis where Qt draws its text, when it is not being edited
// and its text is longer than it; false, drawing nothing, otherwise.
bool paintLineCutShort(QLineEdit& field);

} // namespace kestrove::app
