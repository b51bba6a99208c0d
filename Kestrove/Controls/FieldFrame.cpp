#include "Kestrove/Controls/FieldFrame.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "KestroveKit/Design/Tokens.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <optional>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

FieldFrameColours fieldFrameColours(bool focused, bool refused)
{
    if (refused) return {P::error, P::errorFill};
    if (focused) return {P::focus, P::accentFill};
    return {P::line, ControlPalette::clear};
}

// The ring lives in the frame's parent, under the frame, so it may reach past the frame's edge.
class FieldFrame::Ring final : public QWidget {
public:
    Ring(FieldFrame& frame, QWidget* parent) : QWidget(parent), frame_(&frame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // The field tells its focus.
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!frame_) return;
        const QColor colour = resolve(frame_->shownColours().ring, *frame_);
        if (colour.alpha() == 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const double radius = frame_->radius_ + fieldRingWidth;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(path, colour);
    }

private:
    QPointer<FieldFrame> frame_;
};

FieldFrame::FieldFrame(QWidget* content, ThemedColor fill, double radius, QWidget* parent)
    : QWidget(parent), content_(content), fill_(fill), radius_(radius)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content_->setParent(this);
    layout->addWidget(content_);
    content_->installEventFilter(this);
    setFocusProxy(content_);
    const FieldFrameColours colours = fieldFrameColours(false, false);
    ControlLook look;
    look.border = colours.border;
    look.ink = colours.ring;
    fade_ = new ControlFade(look, [this] {
        update();
        showRing();
        if (ring_) ring_->update();
    }, this);
    if (parentWidget()) {
        ring_ = new Ring(*this, parentWidget());
        placeRing();
    }
}

FieldFrame::~FieldFrame()
{
    delete ring_;
}

void FieldFrame::setFocused(bool focused)
{
    if (focused_ == focused) return;
    focused_ = focused;
    retarget();
}

void FieldFrame::setRefused(bool refused)
{
    if (refused_ == refused) return;
    refused_ = refused;
    retarget();
}

void FieldFrame::setStyle(FieldFrameStyle style)
{
    style_ = style;
    showRing();
    retarget();
    fade_->finish();
}

void FieldFrame::setFill(ThemedColor fill)
{
    fill_ = fill;
    update();
}

FieldFrameColours FieldFrame::shownColours() const
{
    return {fade_->current().border, fade_->current().ink};
}

void FieldFrame::retarget()
{
    const FieldFrameColours colours = fieldFrameColours(focused_, refused_);
    ControlLook look = fade_->target();
    look.border = colours.border;
    look.ink = colours.ring;
    look.borderWidth = focused_ ? style_.focusedBorderWidth : 1;
    fade_->moveTo(look, ControlTransitions::hover);
}

void FieldFrame::placeRing()
{
    if (!ring_) return;
    ring_->setGeometry(geometry().adjusted(-fieldRingWidth, -fieldRingWidth, fieldRingWidth, fieldRingWidth));
    showRing();
    ring_->stackUnder(this);
}

void FieldFrame::showRing()
{
    if (!ring_) return;
    const bool draws = fade_ && resolve(shownColours().ring, *this).alpha() > 0;
    ring_->setVisible(style_.ring && isVisible() && draws);
}

bool FieldFrame::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        delete ring_;
        ring_ = parentWidget() ? new Ring(*this, parentWidget()) : nullptr;
        placeRing();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        placeRing();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool FieldFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_) {
        if (event->type() == QEvent::FocusIn) setFocused(true);
        if (event->type() == QEvent::FocusOut) setFocused(false);
    }
    return QWidget::eventFilter(watched, event);
}

void FieldFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), radius_, *this, fill_, fade_->current().border,
                     fade_->current().borderWidth);
}

namespace {

// Its text and selection follow the appearance it is shown in, as the palette colours do.
class FramedLineEdit final : public QLineEdit {
public:
    explicit FramedLineEdit(QWidget* parent) : QLineEdit(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QColor ink = resolve(P::text1, *this);
        // Disabled, or busy while its sheet sends, it reads as unavailable, a selection in it too.
        const bool available = looksEnabled(*this);
        const QColor highlight = available ? resolve(P::accentTint, *this) : QColor(Qt::transparent);
        const QColor selectedInk = available ? ink : resolve(P::text4, *this);
        if (palette().color(QPalette::Highlight) != highlight ||
            palette().color(QPalette::HighlightedText) != selectedInk) {
            QPalette shown = palette();
            shown.setColor(QPalette::Base, Qt::transparent);
            shown.setColor(QPalette::Highlight, highlight);
            shown.setColor(QPalette::HighlightedText, selectedInk);
            setPalette(shown);
        }
        setTypedInk(*this, ink);
        if (!paintLineCutShort(*this)) QLineEdit::paintEvent(event);
    }

};

// Shows the start of the field it watches while the field is not edited, and puts the cursor back
// where the typing would go on when the focus comes back otherwise than by Tab (which selects all)
// or a click (which places it): a field handed the focus again (by a password's eye) goes on at the
// end, as before. A menu or another window taking the keyboard for a while leaves it where it was.
class StartWhileIdle final : public QObject {
public:
    explicit StartWhileIdle(QLineEdit& field) : QObject(&field)
    {
        field.installEventFilter(this);
        // A text given to it shows its start when it is next drawn, not at once: a field that
        // rewrites what is typed into it (to capitals) keeps the cursor where the typing goes on.
        connect(&field, &QLineEdit::textChanged, this, [this] { given_ = true; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A field being destroyed is no longer one.
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && event->type() == QEvent::Paint && std::exchange(given_, false) && !field->hasFocus())
            rest(*field, int(field->text().size()));
        // A framed field draws its own, once its colours follow the appearance.
        if (field && event->type() == QEvent::Paint && !dynamic_cast<FramedLineEdit*>(field) && paintLineCutShort(*field))
            return true;
        if (!field || (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn))
            return QObject::eventFilter(watched, event);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::FocusOut && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            rest(*field, field->cursorPosition());
        else if (event->type() == QEvent::FocusIn && resume_ && reason != Qt::TabFocusReason &&
                 reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
            field->setCursorPosition(*resume_);
        if (event->type() == QEvent::FocusIn) resume_.reset();
        return QObject::eventFilter(watched, event);
    }

private:
    void rest(QLineEdit& field, int resume)
    {
        resume_ = resume;
        field.setCursorPosition(0);
    }

    std::optional<int> resume_;
    bool given_ = true;
};

} // namespace

bool paintLineCutShort(QLineEdit& field)
{
    const QString shown = field.text();
    if (field.hasFocus() || shown.isEmpty() || field.echoMode() != QLineEdit::Normal || field.isRightToLeft() ||
        (field.alignment() & (Qt::AlignRight | Qt::AlignHCenter)) || !field.actions().isEmpty() ||
        field.isClearButtonEnabled())
        return false;
    // As the field tells its style where its text goes.
    QStyleOptionFrame panel;
    panel.initFrom(&field);
    panel.rect = field.contentsRect();
    panel.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, &field) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (field.isReadOnly()) panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    const QRect contents = field.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, &field)
                               .marginsRemoved(field.textMargins());
    const QRect line = contents.adjusted(lineEditTextInset, 0, -lineEditTextInset, 0);
    const QFontMetrics metrics = field.fontMetrics();
    if (metrics.horizontalAdvance(shown) <= line.width()) return false;
    const int height = std::max(metrics.boundingRect(shown).height(), metrics.height());
    const int top = contents.y() + (contents.height() - height + 1) / 2;
    QPainter painter(&field);
    painter.setClipRect(contents);
    painter.setPen(field.palette().color(QPalette::Text));
    painter.drawText(QPoint(line.x(), top + metrics.ascent()), metrics.elidedText(shown, Qt::ElideRight, line.width()));
    return true;
}

void showsStartWhileIdle(QLineEdit& field)
{
    new StartWhileIdle(field);
}

QLineEdit* framedLineEdit(QWidget* parent, int inset)
{
    auto* edit = new FramedLineEdit(parent);
    showsStartWhileIdle(*edit);
    edit->setFrame(false);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit->setTextMargins(inset - 2, 0, inset - 2, 0);
    edit->setFixedHeight(28);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    edit->setPalette(palette);
    edit->setAutoFillBackground(false);
    return edit;
}

} // namespace kestrove::app
