/*
 * Draws the two offers to restart into a waiting update: a bordered card with a title line and a
 * version line, and a borderless row with a single line. Each is built once for a version; a later
 * one goes through setVersion, which changes the words in the label already there. The restart
 * buttons carry no version and only call the updater, which both views hold by reference, so it
 * must outlive them. Colours are resolved against the widget inside each paint, so a repaint is
 * enough to pick up another appearance.
 */
#include "Kestrove/Navigation/UpdateCard.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Navigation/AppUpdater.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Copy/CopyUpdates.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrove::app {
namespace {

namespace P = Tokens::Palette;

// The down arrow on its accent disc; decoration only.
class UpdateSymbol final : public QWidget {
public:
    UpdateSymbol(int size, QWidget* parent) : QWidget(parent), size_(size)
    {
        setFixedSize(size, size);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = appearanceOf(*this) == Appearance::dark;
        // The card's wash is stronger than the palette's accent wash.
        painter.setBrush(toQColor(RGBA("#F2C43A", dark ? 0.14 : 0.22)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(rect());
        QFont font = painter.font();
        // Half the disc: 11 pixels on the card's 22, 9 on the row's 18. The floor of 1 matters for
        // a size of 1, whose half is 0, a pixel size Qt refuses.
        font.setPixelSize(std::max(1, size_ / 2));
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        // Text is drawn with the pen, which the disc turned off; without a new one the arrow would
        // not show.
        painter.setPen(resolve(P::accentInk, *this));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("\u2193"));
    }

private:
    int size_;
};

QLabel* oneLineLabel(const std::string& text, int pixelSize, QFont::Weight weight, const ThemedColor& colour,
                     QWidget* parent)
{
    auto* label = new ThemedLabel(QString::fromStdString(text), colour, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setWordWrap(false);
    label->setMinimumWidth(0);
    // The text's own width is ignored, so a long version cannot widen the card or row; the label
    // takes what the layout gives it.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// A null outline paints the fill alone.
void paintPanel(QWidget& widget, const ThemedColor& fill, const ThemedColor* outline, qreal radius)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(resolve(fill, widget));
    if (outline)
        painter.setPen(QPen(resolve(*outline, widget), 1));
    else
        painter.setPen(Qt::NoPen);
    // A 1-wide pen straddles its path, so the half-pixel inset keeps the whole stroke inside the
    // widget: a left edge at 0.5 covers 0 to 1.
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A later update's version takes the old one's place on the update's own animation.
void showUpdateVersion(QLabel& label, const QString& text)
{
    // Being given the version already shown starts no fade.
    if (label.text() == text) return;
    crossFadeText(label, text, motion(Animation::measured(), reducesMotion()));
}

} // namespace

UpdateCard::UpdateCard(AppUpdater& updater, const std::string& version, QWidget* parent)
    : QWidget(parent), updater_(updater)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(9);
    row->addWidget(new UpdateSymbol(22, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = oneLineLabel(std::string(Copy::Updates::updateReady), 12, QFont::Medium, P::text1, this);
    title_->setObjectName(QStringLiteral("title"));
    version_ = oneLineLabel({}, 11, QFont::Normal, P::text3, this);
    version_->setObjectName(QStringLiteral("version"));
    AccessibleActions::on(*version_).hidden();
    // Needs both labels, as it writes to each; the version label is still empty here, so its first
    // text takes the same path as a later one.
    setVersion(version);
    texts->addWidget(title_);
    texts->addWidget(version_);
    // The labels ask for no width, so the stretch hands them all that the symbol, button and gaps
    // leave.
    row->addLayout(texts, 1);
    row->addSpacing(4);
    auto* restart = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, this);
    restart->setText(QString::fromStdString(std::string(Copy::Updates::restart)));
    restart->setObjectName(QStringLiteral("restart"));
    restart->setAccessibleName(QString::fromStdString(std::string(Copy::Updates::restartToUpdate)));
    // With the card as context, the connection ends when the card is destroyed.
    connect(restart, &QPushButton::clicked, this, [this] { updater_.installNow(); });
    row->addWidget(restart);
}

void UpdateCard::setVersion(const std::string& version)
{
    showUpdateVersion(*version_, QString::fromStdString(Copy::Updates::version(version)));
    // The title speaks for both lines.
    title_->setAccessibleName(QString::fromStdString(Copy::Updates::updateReadyVersion(version)));
}

void UpdateCard::paintEvent(QPaintEvent*)
{
    paintPanel(*this, P::surface, &P::line, 8);
}

UpdateRow::UpdateRow(AppUpdater& updater, const std::string& version, QWidget* parent)
    : QWidget(parent), updater_(updater)
{
    // With no vertical margins, the 18-pixel symbol sits centred with 6 pixels above and below.
    setFixedHeight(30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(new UpdateSymbol(18, this));
    // The first version is set as the label is made, so only later ones fade in.
    version_ = oneLineLabel(Copy::Updates::versionReady(version), 12, QFont::Normal, P::text1, this);
    version_->setObjectName(QStringLiteral("version"));
    row->addWidget(version_, 1);
    row->addSpacing(4);
    auto* restart = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    restart->setText(QString::fromStdString(std::string(Copy::Updates::restartToUpdate)));
    restart->setObjectName(QStringLiteral("restart"));
    connect(restart, &QPushButton::clicked, this, [this] { updater_.installNow(); });
    row->addWidget(restart);
}

void UpdateRow::setVersion(const std::string& version)
{
    showUpdateVersion(*version_, QString::fromStdString(Copy::Updates::versionReady(version)));
}

void UpdateRow::paintEvent(QPaintEvent*)
{
    paintPanel(*this, P::lineSoft, nullptr, 6);
}

} // namespace kestrove::app
