#pragma once

// What the shared buttons have in common: a rounded hit area, the pointer's hover, a look that
// follows hover and press (a press at once, everything else fading), whether the keyboard brought
// the focus, and a text that is literal unless the app's own text marks a key.

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/LiteralText.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QKeySequence>
#include <QPainterPath>
#include <QShortcutEvent>

namespace kestrove::app {

// Whether a press at `pos` falls inside `rect` with corners of `radius`: the whole rounded shape
// is a button's hit area, its corners outside it are not.
inline bool withinRoundedRect(const QRect& rect, double radius, const QPoint& pos)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect), radius, radius);
    return shape.contains(QPointF(pos) + QPointF(0.5, 0.5));
}

template <class Button>
class ControlButton : public Button {
public:
    bool hovered() const noexcept { return hovered_; }
    ControlFade& fade() const noexcept { return *fade_; }

    // The text as written: most texts name something from outside, so an '&' in one shows as
    // itself and never becomes the button's key.
    void setText(const QString& text) { setLiteralText(*this, text); }
    // A text of the app's own whose '&' marks the key that presses the button with Alt ("&Save");
    // it is drawn without the mark.
    void setMnemonicText(const QString& text)
    {
        mnemonicText_ = text;
        setMarkedText(*this, text);
    }
    // Words drawn in place of the text while the text stays the button's name (a countdown on a
    // link named for what it does): Qt tells every change of a button's text as a change of its
    // name, which a screen reader holding the button reads again. Empty draws the text again.
    void setShownWords(const QString& words)
    {
        if (words == shownWords_) return;
        shownWords_ = words;
        this->updateGeometry();
        this->update();
    }
    // The text as drawn.
    QString shownText() const
    {
        if (!shownWords_.isEmpty()) return shownWords_;
        return marksKey() ? withoutKeyMarks(this->text()) : this->text();
    }

protected:
    explicit ControlButton(QWidget* parent) : Button(parent) { this->setAttribute(Qt::WA_Hover); }

    // The look for the state now; the body's corner radius.
    virtual ControlLook lookNow() const = 0;
    virtual double cornerRadius() const = 0;

    // Called once by the finished widget: its look from then on follows its state.
    void followState()
    {
        fade_ = new ControlFade(lookNow(), [this] { this->update(); }, this);
        QObject::connect(this, &QAbstractButton::pressed, this, [this] { refresh(ControlChange::press); });
        QObject::connect(this, &QAbstractButton::released, this, [this] { refresh(ControlChange::release); });
    }
    void refresh(ControlChange change)
    {
        if (fade_ != nullptr) fade_->moveTo(lookNow(), transitionFor(change));
    }

    // Whether the button draws the focus mark now: the keyboard brought the focus and it stays.
    bool focusMarkShown() const { return focusShown_(*this); }
    // The mark along the whole button's edge, drawn last, while it is shown.
    void paintShownFocusMark(QPainter& painter) const { paintShownFocusMark(painter, cornerRadius()); }
    void paintShownFocusMark(QPainter& painter, double radius) const
    {
        if (focusMarkShown()) paintFocusMark(painter, *this, QRectF(this->rect()), radius);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        focusShown_.focusIn(*event);
        Button::focusInEvent(event);
    }

    bool hitButton(const QPoint& pos) const override { return withinRoundedRect(this->rect(), cornerRadius(), pos); }
    bool event(QEvent* event) override
    {
        // A text set past setText (through a plain button's pointer) still gets Qt's key from its
        // '&': that key presses nothing.
        if (event->type() == QEvent::Shortcut && !marksKey() &&
            static_cast<QShortcutEvent*>(event)->key() == QKeySequence::mnemonic(this->text()))
            return true;
        return Button::event(event);
    }
    void enterEvent(QEnterEvent* event) override
    {
        Button::enterEvent(event);
        hovered_ = true;
        refresh(ControlChange::hover);
    }
    void leaveEvent(QEvent* event) override
    {
        Button::leaveEvent(event);
        hovered_ = false;
        refresh(ControlChange::hover);
    }

private:
    bool marksKey() const { return !mnemonicText_.isEmpty() && this->text() == mnemonicText_; }

    bool hovered_ = false;
    FocusShown focusShown_;
    ControlFade* fade_ = nullptr;
    QString mnemonicText_;
    QString shownWords_;
};

} // namespace kestrove::app
