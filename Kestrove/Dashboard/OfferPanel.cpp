/*
 * Draws an offer as a rounded panel with a caption, headline, detail and two buttons, and an
 * optional picture column beside or below them. setInputs replaces the inputs, refreshes the texts
 * at once and rebuilds the picture inside a LayoutMotion when its presence or pictureShows
 * changes. showPicture creates or drops the column and arrange then places it, so the two run in
 * that order. The width decides between the wide and the stacked form, through fitsWide, and wide_
 * holds the form last arranged.
 */
#include "Kestrove/Dashboard/OfferPanel.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QBoxLayout>
#include <QPainter>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr int leading = 24;
constexpr int trailing = 20;
constexpr int vertical = 20;
constexpr int wideSpacing = 32;
constexpr int stackedSpacing = 20;
constexpr int copyMinimum = 260;

} // namespace

OfferBox::OfferBox(ThemedColor fill, ThemedColor border, double radius, QWidget* parent)
    : QWidget(parent), fill_(fill), border_(border), radius_(radius)
{
}

void OfferBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), radius_, *this, fill_, border_, 1);
}

OfferLabel::OfferLabel(std::string text, QWidget* parent) : QWidget(parent), text_(std::move(text))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QFont font = systemFont(10, QFont::Medium, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    label_ = sheetLabel({}, "offerLabel", font, P::text3, this);
    setCapitalsText(*label_, text_);
    LayoutMotion::setSizeFollows(*label_);
    column->addWidget(label_);
}

void OfferLabel::setText(std::string text)
{
    // Compared with the text as given, not with what the label shows after setCapitalsText.
    if (text == text_) return;
    text_ = std::move(text);
    setCapitalsText(*label_, text_);
}

OfferPanel::OfferPanel(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("offerPanel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    copy_ = new QWidget(this);
    auto* copy = new QVBoxLayout(copy_);
    copy->setContentsMargins(0, 0, 0, 0);
    copy->setSpacing(0);
    caption_ = new OfferLabel(inputs_.label, copy_);
    copy->addWidget(caption_);
    copy->addSpacing(8);
    headline_ = sheetLabel(inputs_.headline, "offerHeadline", systemFont(15, QFont::DemiBold), P::text1, copy_, true);
    AccessibleActions::on(*headline_).heading();
    copy->addWidget(headline_);
    copy->addSpacing(6);
    detail_ = sheetLabel(inputs_.detail, "offerDetail", systemFont(13), P::text2, copy_, true);
    copy->addWidget(detail_);
    copy->addSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    accept_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, copy_);
    accept_->setObjectName(QStringLiteral("offerAccept"));
    connect(accept_, &QAbstractButton::clicked, this, [this] {
        // Read from inputs_ at the click, so callbacks replaced by setInputs take effect without
        // connecting again; an empty one does nothing.
        if (inputs_.onAccept) inputs_.onAccept();
    });
    decline_ = new StyledButton(GhostButtonStyle{ControlSize::small}, copy_);
    decline_->setObjectName(QStringLiteral("offerDecline"));
    connect(decline_, &QAbstractButton::clicked, this, [this] {
        if (inputs_.onDecline) inputs_.onDecline();
    });
    buttons->addWidget(accept_);
    buttons->addWidget(decline_);
    buttons->addStretch(1);
    copy->addLayout(buttons);
    showTexts();

    content_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    content_->setContentsMargins(leading, vertical, trailing, vertical);
    showPicture();
    // The width is not settled yet, so the panel starts wide; resizeEvent stacks it if the size it
    // gets is too narrow.
    arrange(true);
    // The copy narrows and widens on the curve as the picture comes and goes beside it, its
    // words wrapping once to the width they end at.
    for (QWidget* words : {static_cast<QWidget*>(headline_), static_cast<QWidget*>(detail_)})
        LayoutMotion::setSizeFollows(*words);
    motion_ = new LayoutMotion(*this, {3});
}

void OfferPanel::setInputs(Inputs inputs)
{
    inputs_ = std::move(inputs);
    caption_->setText(inputs_.label);
    showTexts();
    const bool shows = inputs_.pictureLabel && inputs_.picture;
    // The picture is still there with the same pictureShows, or still absent: only its label can
    // differ. inputs_.picture is not called then, so a new picture function needs a new
    // pictureShows value to be seen.
    if (shows == (pictureColumn_ != nullptr) && (!shows || inputs_.pictureShows == pictureShown_)) {
        if (pictureLabel_) pictureLabel_->setText(*inputs_.pictureLabel);
        return;
    }
    // The copy's words wrap to its width on the way: the picture is seen only beside them, coming
    // in once the copy has narrowed and going before it widens.
    const Animation& change = Animation::standard();
    if (pictureColumn_ && !shows) LayoutMotion::setKeepsRoomUntilFaded(*pictureColumn_);
    // `comes` is taken before showPicture runs, since that call creates the column and the test
    // could no longer tell a new picture from a replaced one.
    motion_->play(change, [this, &change, comes = !pictureColumn_] {
        showPicture();
        // resizeEvent leaves wide_ alone while there is no picture, so the form is worked out
        // afresh when one arrives; before the panel has a width, the last form stands.
        arrange(pictureColumn_ && width() > 0 ? fitsWide(width()) : wide_);
        if (comes && pictureColumn_ && !reducesMotion())
            changeLookAfter(*pictureColumn_, MotionLook{0, {}, 1}, MotionLook{}, change,
                            LayoutMotion::untilFaded(change));
    });
}

void OfferPanel::showTexts()
{
    // A text set again as it was would lose a selection in it.
    const auto show = [](QLabel& label, const std::string& text) {
        if (label.text() != qt(text)) label.setText(qt(text));
    };
    show(*headline_, inputs_.headline);
    show(*detail_, inputs_.detail);
    accept_->setText(qt(inputs_.accept));
    decline_->setText(qt(inputs_.decline));
}

void OfferPanel::showPicture()
{
    const bool shows = inputs_.pictureLabel && inputs_.picture;
    if (!shows) {
        if (pictureColumn_) {
            content_->removeWidget(pictureColumn_);
            pictureColumn_->hide();
            pictureColumn_->deleteLater();
        }
        // The label and the picture are children of the column and go with it once the event loop
        // deletes it, so all three pointers are cleared now; a null pictureColumn_ is how the
        // other methods know there is no picture.
        pictureColumn_ = nullptr;
        pictureLabel_ = nullptr;
        picture_ = nullptr;
        return;
    }
    if (!pictureColumn_) {
        pictureColumn_ = new QWidget(this);
        pictureColumn_->setObjectName(QStringLiteral("offerPicture"));
        auto* column = new QVBoxLayout(pictureColumn_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        pictureLabel_ = new OfferLabel(*inputs_.pictureLabel, pictureColumn_);
        column->addWidget(pictureLabel_);
        pictureColumn_->setFixedWidth(pictureWidth);
        // The picture shows what a "yes" brings; a screen reader has the copy to say it.
        AccessibleActions::on(*pictureColumn_).hidden();
        AccessibleActions::on(*pictureLabel_).hidden();
        for (QWidget* child : pictureLabel_->findChildren<QWidget*>()) AccessibleActions::on(*child).hidden();
        pictureColumn_->show();
    }
    pictureLabel_->setText(*inputs_.pictureLabel);
    pictureShown_ = inputs_.pictureShows;
    // The picture only draws what a "yes" brings: nothing in it is held, so it is made again.
    QWidget* picture = inputs_.picture();
    // The column takes ownership of the widget the function returns, which must not be null.
    picture->setParent(pictureColumn_);
    AccessibleActions::on(*picture).hidden();
    for (QWidget* child : picture->findChildren<QWidget*>()) AccessibleActions::on(*child).hidden();
    auto* column = static_cast<QVBoxLayout*>(pictureColumn_->layout());
    if (picture_) {
        // replaceWidget hands back the old layout item, which the caller must delete; the old
        // widget itself stays a child of the column until deleteLater takes it.
        delete column->replaceWidget(picture_, picture);
        picture_->hide();
        picture_->deleteLater();
    } else {
        column->addWidget(picture);
    }
    picture_ = picture;
    // setParent hides a widget, so the new picture is shown explicitly.
    picture_->show();
}

OfferPanel::~OfferPanel() = default;

bool OfferPanel::fitsWide(int width) const
{
    // 24 + 260 + 32 + 20 makes 336 besides the picture: at exactly 336 plus pictureWidth the wide
    // form still fits.
    return leading + copyMinimum + wideSpacing + pictureWidth + trailing <= width;
}

// Empties the layout and fills it again in the wanted form. Deleting a taken layout item leaves
// its widget alive, so copy_ and pictureColumn_ can be added back.
void OfferPanel::arrange(bool wide)
{
    wide_ = wide;
    while (QLayoutItem* item = content_->takeAt(0)) delete item;
    if (!pictureColumn_) {
        content_->addWidget(copy_, 1);
        return;
    }
    content_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    content_->setSpacing(wide ? wideSpacing : stackedSpacing);
    content_->addWidget(copy_, 1, wide ? Qt::AlignVCenter : Qt::Alignment());
    content_->addWidget(pictureColumn_, 0, wide ? Qt::AlignVCenter : Qt::AlignLeft);
    // Stacked, the picture is at most its width: narrower when the panel is.
    pictureColumn_->setMinimumWidth(wide ? pictureWidth : 0);
    pictureColumn_->setMaximumWidth(pictureWidth);
    updateGeometry();
}

QSize OfferPanel::minimumSizeHint() const
{
    // The picture is left out of the minimum width, so a parent layout can make the panel narrower
    // than the wide form needs and resizeEvent gets to stack it.
    return {leading + copy_->minimumSizeHint().width() + trailing, QWidget::minimumSizeHint().height()};
}

void OfferPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wide = fitsWide(width());
    // Rebuilt only when the form flips, not at each step of a resize; without a picture there is
    // nothing to place beside the copy.
    if (pictureColumn_ && wide != wide_) arrange(wide);
}

void OfferPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), Tokens::Radius::r10, *this, P::surface, P::line, 1);
}

} // namespace kestrove::app
