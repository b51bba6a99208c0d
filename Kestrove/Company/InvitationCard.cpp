/*
 * Lays out the whole card in the constructor from labels and a painted button, whose words then
 * stay as they are; only the logo arrives later. A keyed task runs Flows::load under a key made
 * from the brand and the store's logo version, and a change of that version gives the task a new
 * key. The load turns the fetched bytes into an image and hands it to setLogo, where a null image
 * means that no logo is shown. The free functions work out the button's colour, the logo's frame
 * and the key without needing a card.
 */
#include "Kestrove/Company/InvitationCard.h"

#include "Kestrove/Platform/OutsidePictures.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Records/ConcourseColour.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace {

// The e-mail's own colours: the same in light and dark.
constexpr ThemedColor invitationCardInk{"#111827", "#111827"};
constexpr ThemedColor invitationCardBody{"#4A5163", "#4A5163"};
constexpr ThemedColor invitationCardNote{"#646B7B", "#646B7B"};
constexpr const char* invitationCardFill = "#FFFFFF";
constexpr const char* invitationCardQuietButton = "#C9CDD6";

// The Helvetica families go in front of the system font's own, which stay as the fallback where
// none of them is installed. The tracking is absolute, not a share of the size, so each caller
// works it out: -0.26 at 13 points and -0.28 at 14 are both 2% of the size.
QFont invitationCardHelvetica(double points, double tracking)
{
    QFont font = systemFont(points, QFont::Bold);
    QStringList families{QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica"), QStringLiteral("Arial")};
    families.append(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    font.setFamilies(families);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

ThemedLabel* invitationCardText(const std::string& text, const QFont& font, ThemedColor colour, QWidget* parent,
                                const char* name, bool wraps)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setWordWrap(wraps);
    return label;
}

// The e-mail's button: its title on the brand colour; it does nothing here.
class InvitationCardButton final : public QWidget {
public:
    InvitationCardButton(QString title, QColor fill, QWidget* parent) : QWidget(parent), title_(std::move(title)), fill_(fill)
    {
        setObjectName(QStringLiteral("invitationCardButton"));
        // The font has to be set before the size, since fontMetrics() measures with the widget's
        // current font. The 24 added to the title's width leaves 12 on either side of the centred
        // words.
        setFont(systemFont(12, QFont::DemiBold));
        setFixedSize(fontMetrics().horizontalAdvance(title_) + 24, 28);
    }
    QColor fill() const { return fill_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        // The fill was drawn without a pen, but text is drawn with the pen, so one is set here.
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, title_);
    }

private:
    QString title_;
    QColor fill_;
};

QColor invitationCardColour(const std::string& hex)
{
    const RGBA rgba(hex, 1);
    return QColor::fromRgbF(static_cast<float>(rgba.red), static_cast<float>(rgba.green),
                            static_cast<float>(rgba.blue), 1.0f);
}

} // namespace

std::string invitationCardButtonColour(const std::optional<std::string>& colour)
{
    // A brand without a colour and a colour that normalized turns down both end in the grey, so
    // the result can go straight to invitationCardColour.
    return ConcourseColour::normalized(colour).value_or(invitationCardQuietButton);
}

QSizeF invitationCardLogoSize(QSizeF image)
{
    // Guards the division below against an image without height, a null one included.
    if (image.height() <= 0) return {18, 18};
    // An image of 200 by 50 gives 18 * 200 / 50 = 72 wide. One of 600 by 60 would give 180 and is
    // held at 90, so the frame then no longer has the image's aspect; setLogo allows for that.
    return {std::min(18 * image.width() / image.height(), 90.0), 18};
}

std::string invitationCardLogoKey(const ConcourseBrand& brand, std::int64_t logoVersion)
{
    // A missing address or file name counts as empty text: a brand with only the file name
    // logo.png at version 3 gives "-logo.png-3". The version makes the key differ when a new
    // upload keeps both address and name.
    return (brand.logoURL ? brand.logoURL->text : std::string()) + "-" + brand.logoFilename.value_or("") + "-" +
           std::to_string(logoVersion);
}

// The load is a coroutine that may outlive the card, so it holds the card by QPointer and the
// store by shared pointer, and takes the other values by copy.
struct InvitationCard::Flows {
    static Task<void> load(QPointer<InvitationCard> card, std::shared_ptr<WorkspaceStore> store, std::int64_t projectId,
                           bool hasLogo)
    {
        if (!card) co_return;
        if (!hasLogo || !store) {
            // Without a logo or a store the card is cleared, so that no earlier picture stays on
            // it.
            card->setLogo({});
            co_return;
        }
        QImage image;
        try {
            const std::string bytes = co_await store->projectConcourseLogo(projectId);
            // Bytes that selfContainedPicture turns down leave the image null, and so do bytes
            // that Qt can't decode; both end as a card without a logo.
            if (const auto safe = selfContainedPicture(QByteArray::fromStdString(bytes))) image = QImage::fromData(*safe);
        } catch (const Cancelled&) {
            // A cancelled load must leave the card as it is. Caught below instead, it would go on
            // to setLogo with a null image and take the present logo away.
            throw;
        } catch (...) {
            image = QImage();
        }
        // The card may have been destroyed during the wait, so it is checked again.
        if (card) card->setLogo(std::move(image));
    }
};

// The client title and the inviter are used here and not kept: other words need a new card. The
// brand is moved into brand_, so the body reads it from there.
InvitationCard::InvitationCard(AppModel& model, std::int64_t projectId, ConcourseBrand brand, std::string clientTitle,
                               std::string inviter, QWidget* parent)
    : QWidget(parent), model_(&model), projectId_(projectId), brand_(std::move(brand))
{
    setObjectName(QStringLiteral("invitationCard"));
    namespace CardCopy = Copy::Concourse::Invite;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(0);

    auto* brandRow = new QHBoxLayout;
    brandRow->setSpacing(7);
    brandRow->setContentsMargins(0, 0, 0, 12);
    logoLabel_ = new QLabel(this);
    logoLabel_->setObjectName(QStringLiteral("invitationCardLogo"));
    // Hidden until setLogo has a picture; a hidden label takes no room in the row, so the name
    // starts at the left edge.
    logoLabel_->hide();
    brandRow->addWidget(logoLabel_, 0, Qt::AlignVCenter);
    name_ = invitationCardText(brand_.name, invitationCardHelvetica(13, -0.26), invitationCardInk, this,
                               "invitationCardBrand", false);
    brandRow->addWidget(name_, 0, Qt::AlignVCenter);
    brandRow->addStretch(1);
    column->addLayout(brandRow);

    auto* messageColumn = new QVBoxLayout;
    messageColumn->setSpacing(6);
    messageColumn->setContentsMargins(0, 0, 0, 12);
    headline_ = invitationCardText(CardCopy::seeWhatWeAreDoing(clientTitle), invitationCardHelvetica(14, -0.28),
                                   invitationCardInk, this, "invitationCardHeadline", true);
    messageColumn->addWidget(headline_);
    message_ = invitationCardText(CardCopy::invitedYou(inviter), systemFont(12), invitationCardBody, this,
                                  "invitationCardMessage", true);
    messageColumn->addWidget(message_);
    column->addLayout(messageColumn);

    auto* action = new QVBoxLayout;
    action->setSpacing(10);
    button_ = new InvitationCardButton(qt(CardCopy::openButton(clientTitle)),
                                       invitationCardColour(invitationCardButtonColour(brand_.colour)), this);
    action->addWidget(button_, 0, Qt::AlignLeft);
    action->addWidget(invitationCardText(std::string(CardCopy::linkPromise), systemFont(11), invitationCardNote, this,
                                         "invitationCardNote", true));
    column->addLayout(action);

    // The card is read as one piece.
    setAccessibleName(qt(brand_.name + ". " + CardCopy::seeWhatWeAreDoing(clientTitle) + " " +
                         CardCopy::invitedYou(inviter) + " " + CardCopy::openButton(clientTitle) + ". " +
                         std::string(CardCopy::linkPromise)));
    readAsOneElement(*this);
    const auto& store = model.store();
    const std::int64_t version = store ? store->concourseLogoVersion() : 0;
    // The function ignores the key it is given and reads the store and brand when it runs, so a
    // later load uses the store the model has by then.
    load_ = new KeyedTask<std::string>(*this, model.executor(), invitationCardLogoKey(brand_, version),
                                       [this](const std::string&) {
                                           return Flows::load(QPointer<InvitationCard>(this),
                                                              model_ ? model_->store() : nullptr, projectId_,
                                                              brand_.hasLogo());
                                       });
    auto* watch = new StoreWatch(model, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        // Other changes of the store don't touch the logo. The model is held by QPointer and may
        // be gone or without a store.
        if (property != StoreProperty::concourseLogoVersion || !model_ || !model_->store()) return;
        // The cast matches the type made above; the member has the base type, which keeps the
        // template's key type out of the header.
        static_cast<KeyedTask<std::string>*>(load_)->setKey(
            invitationCardLogoKey(brand_, model_->store()->concourseLogoVersion()));
    });
}

InvitationCard::~InvitationCard() = default;

void InvitationCard::setLogo(QImage logo)
{
    logo_ = std::move(logo);
    if (logo_.isNull()) {
        logoLabel_->clear();
        logoLabel_->hide();
        return;
    }
    // The frame is in logical pixels and the picture is scaled to device pixels: at a ratio of 2,
    // a frame of 72 by 18 gets 144 by 36 pixels and, once the ratio is set on the pixmap, is still
    // laid out as 72 by 18.
    const QSizeF frame = invitationCardLogoSize(QSizeF(logo_.size()));
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        logo_.scaled((frame * ratio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    logoLabel_->setPixmap(pixmap);
    logoLabel_->setFixedSize(frame.toSize());
    // A logo held at the widest frame is lower than its label: 600 by 60 becomes 90 by 9 and is
    // centred in the 18.
    logoLabel_->setAlignment(Qt::AlignCenter);
    logoLabel_->show();
}

// Paints only the white ground; the labels and the button are child widgets, which Qt paints over
// it.
void InvitationCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(invitationCardFill));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace kestrove::app
