/*
 * Builds the brand rows beside a preview and keeps the two in step. Stored values enter through
 * `setConcourse`, which hands them to the rows and then refreshes the logo and the preview, while
 * typing reaches the preview through the change signals of the name row and the draft. The logo
 * takes a path of its own: `followLogo` sets a key, the keyed task runs `loadLogo` for it, and
 * `setLogo` passes the image to the logo row and the preview.
 */
#include "Kestrove/ClientPortal/BrandCard.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/ClientPortal/ColourDraft.h"
#include "Kestrove/ClientPortal/ColourRow.h"
#include "Kestrove/ClientPortal/ConcourseCard.h"
#include "Kestrove/ClientPortal/ConcoursePreview.h"
#include "Kestrove/ClientPortal/ConcourseSettingsModel.h"
#include "Kestrove/ClientPortal/LogoImage.h"
#include "Kestrove/ClientPortal/LogoRow.h"
#include "Kestrove/ClientPortal/NameRow.h"
#include "Kestrove/ClientPortal/SignatureRow.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace C = Copy::Concourse;

namespace {

// Which logo image the card shows.
struct LogoKey {
    std::optional<std::int64_t> company;
    std::int64_t version = 0;
    std::optional<URL> url;
    std::shared_ptr<WorkspaceStore> store;
    // Held weakly, because the card can go while its logo is still being fetched.
    QPointer<BrandCard> card;

    // The store is compared by identity, so another store makes a different key even where
    // company, version and address agree.
    friend bool operator==(const LogoKey& a, const LogoKey& b)
    {
        return a.company == b.company && a.version == b.version && a.url == b.url && a.store == b.store &&
               a.card == b.card;
    }
};

Task<void> loadLogo(LogoKey key)
{
    if (!key.card) co_return;
    // With no address or no store there is nothing to fetch, and the image of an earlier logo must
    // not stay on the card.
    if (!key.url || !key.store) {
        key.card->setLogo(std::nullopt);
        co_return;
    }
    std::optional<std::string> bytes;
    try {
        bytes = co_await key.store->concourseLogo();
    } catch (const Cancelled&) {
        // Cancellation travels on to the caller; the handler below would take it for a failed
        // fetch.
        throw;
    } catch (...) {
        bytes.reset();
    }
    // The task may have been cancelled, or the card deleted, during the await, so both are checked
    // again before the card is touched.
    if (isCancelled() || !key.card) co_return;
    key.card->setLogo(bytes ? decodeLogo(*bytes) : std::nullopt);
}

// Awaited, so that the link stays running for the whole request.
Task<void> seeProject(QPointer<AppModel> model, std::int64_t projectId)
{
    if (model) co_await concoursePreview(*model, projectId);
}

// The preview's leading hairline.
class PreviewEdge final : public QWidget {
public:
    explicit PreviewEdge(QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(1);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(P::line, *this));
    }
};

} // namespace

BrandCard::BrandCard(AppModel& model, ColourDraft& draft, const CompanyConcourse& concourse,
                     const std::string& companyName, QWidget* parent)
    : QWidget(parent), model_(&model), draft_(&draft), concourse_(concourse), companyName_(companyName)
{
    setObjectName(QStringLiteral("brandCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ConcourseCard(this);
    outer->addWidget(card);
    auto* halves = new QHBoxLayout;
    halves->setSpacing(0);
    card->column()->addLayout(halves);

    auto* rows = new QWidget(card);
    rows->setFixedWidth(460);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ConcourseBrand& brand = concourse.brand;
    logoRow_ = new LogoRow(model, brand, rows);
    column->addWidget(logoRow_);
    NameRowOptions name;
    name.label = std::string(C::nameClientsSee);
    name.saved = brand.name;
    name.placeholder = companyName;
    name.on = concourse.on;
    name.width = 180;
    name.change = [](std::string text) {
        ConcourseBrandChange change;
        change.name = std::move(text);
        return change;
    };
    name.answer = [](const CompanyConcourse& answered) { return answered.brand.name; };
    nameRow_ = new NameRow(model, std::move(name), rows);
    column->addWidget(nameRow_);
    colourRow_ = new ColourRow(model, draft, brand.colour, concourse.on, rows);
    column->addWidget(colourRow_);
    signatureRow_ = new SignatureRow(model, brand, concourse.on, rows);
    column->addWidget(signatureRow_);
    column->addStretch(1);
    halves->addWidget(rows, 0, Qt::AlignTop);
    auto* edge = new PreviewEdge(card);
    halves->addWidget(edge);
    preview_ = new ConcoursePreview(model.executor(), card);
    halves->addWidget(preview_, 1);
    // A row's room that opens or closes (the colour's refusal or note) plays on the card as a
    // whole, down to the row's lines: the card's height keeps to one curve, though the preview
    // beside the rows bounds it, and the preview and its edge, which stand as tall as the card,
    // follow it there.
    LayoutMotion::setSizeFollows(*edge);
    LayoutMotion::setSizeFollows(*preview_);
    new LayoutMotion(*this, {4});

    connect(nameRow_, &NameRow::textChanged, this, [this] { refreshPreview(); });
    connect(&draft, &ColourDraft::changed, this, [this] { refreshPreview(); });
    // Only these store properties lead to a new key from here; a changed logo address arrives
    // through `setConcourse`.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::concourseLogoVersion || property == StoreProperty::currentCompany ||
            property == StoreProperty::connection)
            followLogo();
    });
    // The task has to exist before `setConcourse` runs, since `followLogo` uses it without a null
    // check. The empty key it starts with holds no card, so `loadLogo` would return at once for
    // it.
    logoTask_ = new KeyedTask<LogoKey>(*this, model.executor(), LogoKey{}, [](LogoKey key) { return loadLogo(key); });
    setConcourse(concourse, companyName);
}

void BrandCard::setConcourse(const CompanyConcourse& concourse, const std::string& companyName,
                             const Animation* words)
{
    concourse_ = concourse;
    companyName_ = companyName;
    const ConcourseBrand& brand = concourse.brand;
    logoRow_->setBrand(brand);
    nameRow_->setSaved(brand.name);
    nameRow_->setOn(concourse.on);
    nameRow_->setPlaceholder(companyName);
    colourRow_->setSaved(brand.colour);
    colourRow_->setOn(concourse.on);
    signatureRow_->setBrand(brand, concourse.on, words);
    const auto project = previewProject(concourse);
    // The link is replaced when the project differs: 7 after 7 changes nothing, 9 after 7 sets a
    // new action. The second test covers having no project on the first call, where the empty
    // value equals the initial `seeItProject_` and the link would otherwise never be cleared.
    if (project != seeItProject_ || !project) {
        seeItProject_ = project;
        if (project)
            preview_->setSeeIt([model = model_, id = *project] { return seeProject(model, id); });
        else
            preview_->setSeeIt(nullptr);
    }
    followLogo();
    refreshPreview();
}

void BrandCard::followLogo()
{
    if (!model_) return;
    auto store = model_->store();
    LogoKey key;
    // Without a store the company stays empty and the version 0, and `loadLogo` answers such a key
    // by clearing the image.
    if (store) {
        if (const auto& company = store->currentCompany()) key.company = company->id;
        key.version = store->concourseLogoVersion();
    }
    key.url = concourse_.brand.logoURL;
    key.store = store;
    key.card = this;
    // The constructor alone assigns `logoTask_`, and with exactly this type, which the cast relies
    // on.
    static_cast<KeyedTask<LogoKey>*>(logoTask_)->setKey(std::move(key));
}

// An empty value removes the image from the row and the preview alike; `loadLogo` passes one when
// there is no address or store and when the fetch fails.
void BrandCard::setLogo(std::optional<QImage> logo)
{
    logo_ = std::move(logo);
    logoRow_->setLogo(logo_);
    refreshPreview();
}

void BrandCard::refreshPreview()
{
    // The card does not own the draft, so it may be gone; the preview then keeps its last inputs.
    if (!draft_) return;
    ConcoursePreviewInputs inputs;
    inputs.brandName = previewBrandName(nameRow_->text(), companyName_);
    inputs.colour = previewColour(draft_->text(), concourse_.brand.colour);
    inputs.logo = logo_;
    inputs.place = previewPlace(concourse_.projects);
    preview_->setInputs(std::move(inputs));
}

} // namespace kestrove::app
