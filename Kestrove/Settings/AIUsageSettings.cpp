/*
 * Shows the company's AI settings as one of three bodies: a one-line placeholder, the full
 * sections, or a set-up card. AIUsageSettings::refresh() is the hub: it runs at construction and
 * on the model and store changes it listens for, asks the free rule functions what to show, lets
 * setBody() swap the widgets, then passes the store's current CompanyAI to whichever sections
 * exist. The rules take plain values and touch no widgets. Fetching runs apart from drawing, in a
 * task keyed by the company's id, and its result comes back through the store's change signals.
 * The panel classes paint the cards and rows and share one corner radius.
 */
#include "Kestrove/Settings/AIUsageSettings.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyAI.h"
#include "KestroveKit/Copy/CopyBrief.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/CompanyAI.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <utility>

namespace kestrove::app {

namespace {

// PanelCard's outline and PanelRow's clipped fill both derive from this radius, so the two curves
// stay concentric when it changes.
constexpr double aiPanelRadius = 10;

// The length of a Unicode space separator or tab that starts `text`; 0 for anything else.
std::size_t aiCapLeadingBlank(std::string_view text)
{
    if (text.empty()) return 0;
    // Plain char may be signed, in which case a byte such as 0xC2 would be negative and match none
    // of the constants below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text[0] == ' ' || text[0] == '\t') return 1;
    if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) == 0xA0) return 2;
    if (text.size() >= 3) {
        const unsigned a = byte(0), b = byte(1), c = byte(2);
        if (a == 0xE1 && b == 0x9A && c == 0x80) return 3;                           // U+1680
        if (a == 0xE2 && b == 0x80 && ((c >= 0x80 && c <= 0x8A) || c == 0xAF)) return 3; // U+2000–200A, U+202F
        if (a == 0xE2 && b == 0x81 && c == 0x9F) return 3;                            // U+205F
        if (a == 0xE3 && b == 0x80 && c == 0x80) return 3;                            // U+3000
    }
    return 0;
}

// Tries tails of one, two and three bytes, the lengths aiCapLeadingBlank knows. The blank must
// fill the whole tail: in "5 x" the two-byte tail " x" starts with a blank of length 1, not 2, so
// nothing is cut. After "5" and a no-break space, the one-byte tail fails and the two-byte tail
// gives 2.
std::size_t aiCapTrailingBlank(std::string_view text)
{
    for (std::size_t length : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        if (text.size() < length) break;
        if (aiCapLeadingBlank(text.substr(text.size() - length)) == length) return length;
    }
    return 0;
}

// Reads a number with "." as the decimal point whatever locale the process runs in; under a
// decimal-comma locale plain strtod would stop "12.50" at the point. `used` is the count of
// characters read, 0 when the text starts with no number. It takes a std::string because strtod_l
// needs the terminating null.
double aiCapCLocaleNumber(const std::string& text, std::size_t& used)
{
    // Made on the first call and kept for the life of the process, so repeated parsing does not
    // allocate a locale each time.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale);
    used = static_cast<std::size_t>(end - text.c_str());
    return value;
}

// The result is a view into `text` and lives no longer than the characters behind it.
std::string_view aiTrimmed(std::string_view text, std::string_view blanks)
{
    const auto first = text.find_first_not_of(blanks);
    // Text made only of blanks leaves here with an empty view; going on would pass npos to substr,
    // which throws.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

// ---- Rules

std::optional<double> capAmount(std::string_view typed)
{
    // "$1,250.50" becomes "1250.50" here and ends as 1250.5.
    std::string kept;
    kept.reserve(typed.size());
    for (char c : typed)
        if (c != '$' && c != ',') kept.push_back(c);
    std::string_view rest = kept;
    while (std::size_t n = aiCapLeadingBlank(rest)) rest.remove_prefix(n);
    while (std::size_t n = aiCapTrailingBlank(rest)) rest.remove_suffix(n);
    // strtod skips leading white space by itself, and the loops above do not strip line breaks.
    // Without this test "\n5" would pass as 5.
    if (rest.empty() || std::isspace(static_cast<unsigned char>(rest.front()))) return std::nullopt;
    const std::string number(rest);
    std::size_t used = 0;
    const double value = aiCapCLocaleNumber(number, used);
    // The number must reach the end of the text: "12abc" stops after 2 of 5 characters and gives
    // none, and a text without a number stops at 0.
    if (used != number.size()) return std::nullopt;
    // strtod reads "inf" and overflows "1e999" to infinity: no cap can be endless.
    if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
    return value;
}

bool capIsChanged(std::string_view typed, const std::optional<double>& stored)
{
    const auto amount = capAmount(typed);
    // With 50 stored, "$50.00" is unchanged and "60" is changed. capAmount never returns 0, so
    // with no stored cap each valid amount counts as a change. True alone does not mean there is
    // an amount to save, as unreadable text also gives true.
    return !amount || *amount != stored.value_or(0);
}

// Trims less than aiKeyToSend does: a lone line break counts as given here, while aiKeyToSend
// returns none for it, so a true result does not promise a key to send.
bool aiKeyGiven(std::string_view typed) { return !aiTrimmed(typed, " \t").empty(); }

std::optional<std::string> aiKeyToSend(std::string_view typed)
{
    const std::string_view key = aiTrimmed(typed, " \t\n\r\v\f");
    if (key.empty()) return std::nullopt;
    return std::string(key);
}

std::optional<std::string> aiUsagePlaceholder(const std::optional<CompanyRef>& company, bool hasSettings,
                                              bool unavailable)
{
    // The role is tested before the settings, so someone who is not an admin gets this line even
    // when the store holds settings.
    if (!company || company->role != CompanyRole::admin) return std::string(Copy::AI::adminsOnly);
    // Settings already in the store win over the unavailable flag; that flag only chooses between
    // the two lines below.
    if (hasSettings) return std::nullopt;
    return std::string(unavailable ? Copy::AI::serverWithoutAI : Copy::Brief::loading);
}

bool aiUsageLoads(AppPhase phase, const std::optional<CompanyRef>& company)
{
    return phase == AppPhase::workspace && company && company->role == CompanyRole::admin;
}

AIUsageSignFace aiUsageSignFace(const CompanyRef& company, const CompanyAI& ai)
{
    AIUsageSignFace face;
    face.label = std::string(Copy::AI::title) + " \u00B7 " + company.name;
    // Both values are needed: the title below dereferences the cap, which is undefined when it is
    // empty.
    face.setUp = ai.monthlyCapUSD.has_value() && ai.provider.has_value();
    if (face.setUp) {
        face.title = Copy::AI::spentOfCap(ai.month.spentUSD, *ai.monthlyCapUSD);
        face.statement =
            Copy::AI::projectsOnSummary(ai.projectsUsingAI(), static_cast<std::int64_t>(ai.projects.size()));
        face.note = Copy::AI::monthHeading(ai.month.startsAt, Copy::AI::usageCalendar());
    } else {
        face.title = Copy::AI::aiOffFor(company.name);
        face.statement = std::string(Copy::AI::addKeyToLetAgentsWork);
        face.note = std::string(Copy::AI::keyNotSet);
    }
    return face;
}

std::string aiMaskedKey(const CompanyAI& ai)
{
    // Without a provider there is no hint to read, and the placeholder stands alone.
    return std::string(Copy::AI::keyPlaceholder) + (ai.provider ? ai.provider->keyHint : std::string());
}

// With 30 spent of a cap of 50, a warning at 40 and a width of 200, the fill is 120 and the mark
// starts at 159, one point before 160 so that its 2 points straddle the threshold. With 60 spent
// the fill stops at 200 and atCap is true.
AIMeterGeometry aiMeterGeometry(double spent, double cap, const std::optional<double>& warnAt, double width)
{
    AIMeterGeometry geometry;
    // Guards the divisions. A cap of 0 leaves the fill at 0 and no mark, yet atCap still holds for
    // a spend of 0 or more.
    if (cap > 0) {
        geometry.fill = width * std::min(spent / cap, 1.0);
        if (warnAt) geometry.mark = width * std::min(*warnAt / cap, 1.0) - 1;
    }
    geometry.atCap = spent >= cap;
    return geometry;
}

// ---- Building blocks

PanelRow::PanelRow(bool first, int vertical, std::optional<ThemedColor> fill, QWidget* parent)
    : QWidget(parent), items_(new QHBoxLayout), first_(first), fill_(fill)
{
    auto* column = new QVBoxLayout(this);
    // The top margin of 1 keeps the items clear of the hairline paintEvent draws there; setFirst
    // has to change the margin and the line together.
    column->setContentsMargins(0, first ? 0 : 1, 0, 0);
    column->setSpacing(0);
    items_->setContentsMargins(16, vertical, 16, vertical);
    items_->setSpacing(12);
    column->addLayout(items_);
}

void PanelRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fill_) {
        // The card's rounded corners clip a filled last row.
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The parent's rectangle in this row's own coordinates: for a row 80 down a card 200 high
        // it runs from -80 to 120. The row must therefore be a direct child of the shape it is
        // clipped to.
        const QRectF card = parentWidget() ? QRectF(parentWidget()->rect()).translated(-pos()) : QRectF(rect());
        // Inset by 1, with the radius reduced to match, so the fill does not cover the card's
        // 1-wide border.
        shape.addRoundedRect(card.adjusted(1, 1, -1, -1), aiPanelRadius - 1, aiPanelRadius - 1);
        QPainterPath row;
        row.addRect(QRectF(rect()));
        painter.fillPath(row.intersected(shape), resolve(*fill_, *this));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (!first_) painter.fillRect(QRect(0, 0, width(), 1), resolve(Tokens::Palette::line, *this));
}

void PanelRow::setFirst(bool first)
{
    if (first == first_) return;
    first_ = first;
    // layout() is the outer column made in the constructor, not items_, so the row's own padding
    // is untouched.
    layout()->setContentsMargins(0, first ? 0 : 1, 0, 0);
    update();
}

PanelCard::PanelCard(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this))
{
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
}

void PanelCard::addRow(QWidget* row)
{
    // The card takes ownership through Qt parentage, and a PanelRow reads this parent when it
    // clips its fill.
    row->setParent(this);
    rows_->addWidget(row);
}

void PanelCard::clear()
{
    // takeAt hands the layout item to the caller, hence the delete below, but leaves the widget a
    // child of the card. The widget is hidden at once because deleteLater only acts when control
    // returns to the event loop, and until then the old row would stay on screen.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
}

void PanelCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(resolve(Tokens::Palette::line, *this), 1));
    painter.setBrush(resolve(Tokens::Palette::surface, *this));
    // A pen of width 1 is centred on its path, so the half-point inset puts the whole stroke
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), aiPanelRadius - 0.5, aiPanelRadius - 0.5);
}

PanelSection::PanelSection(const std::string& title, std::optional<std::string> footnote, QWidget* accessory,
                           QWidget* parent)
    : QWidget(parent), card_(new PanelCard(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(8);
    auto* heading = new ThemedLabel(qt(title), Tokens::Palette::text2, this);
    heading->setFont(systemFont(12, QFont::DemiBold));
    AccessibleActions::on(*heading).heading();
    line->addWidget(heading, 0, Qt::AlignBottom);
    line->addStretch(1);
    // The accessory may be null; when given, the section becomes its owner.
    if (accessory) {
        accessory->setParent(this);
        line->addWidget(accessory, 0, Qt::AlignBottom);
    }
    column->addLayout(line);
    column->addWidget(card_);
    if (footnote) {
        auto* note = new ThemedLabel(qt(*footnote), Tokens::Palette::text3, this);
        note->setFont(systemFont(12));
        note->setWordWrap(true);
        note->setContentsMargins(4, 0, 4, 0);
        column->addWidget(note);
    }
}

ThemedLabel* rowLabel(std::string_view text, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), Tokens::Palette::text2, parent);
    label->setFont(systemFont(13));
    label->setFixedWidth(120);
    return label;
}

// ---- The pane

namespace {

// The parameters are taken by value so they live in the coroutine's frame. The QPointer reads null
// once the model is destroyed, which ends the load quietly. The key is unnamed because it only
// tells KeyedTask which load this is.
Task<void> loadAIUsage(QPointer<AppModel> model, std::optional<std::int64_t>)
{
    if (!model) co_return;
    // Copied, not bound by reference, so the load carries on with this store even if the model
    // takes another one meanwhile.
    const auto store = model->store();
    if (!store || !aiUsageLoads(model->phase(), store->currentCompany())) co_return;
    co_await store->loadCompanyAI();
}

std::optional<std::int64_t> aiUsageCompanyKey(const AppModel& model)
{
    const auto& store = model.store();
    if (!store || !store->currentCompany()) return std::nullopt;
    return store->currentCompany()->id;
}

} // namespace

AIUsageSettings::AIUsageSettings(AppModel& model, QWidget* parent)
    : QWidget(parent), model_(&model), outer_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("aiUsageSettings"));
    outer_->setContentsMargins(0, 0, 0, 0);
    // Must exist before the first refresh(), which sets its key. The closure holds a QPointer
    // instead of the pane or a bare reference, so it can detect that the model is gone.
    load_ = new KeyedTask<std::optional<std::int64_t>>(
        *this, model.executor(), aiUsageCompanyKey(model),
        [model = QPointer<AppModel>(&model)](std::optional<std::int64_t> key) { return loadAIUsage(model, key); });
    connect(&model, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::store || property == AppProperty::phase) refresh();
    });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::currentCompany || property == StoreProperty::companyAI ||
            property == StoreProperty::companyAIUnavailable || property == StoreProperty::connection)
            refresh();
    });
    // The signals report only later changes, so the first body has to be built here.
    refresh();
}

AIUsageSettings::~AIUsageSettings() = default;

std::optional<std::string> AIUsageSettings::placeholderText() const
{
    if (body_ != Body::placeholder || !placeholder_) return std::nullopt;
    return placeholder_->text().toStdString();
}

void AIUsageSettings::setBody(Body body)
{
    // An unchanged body keeps its widgets, so a refresh does not rebuild the sections or lose what
    // is typed in them.
    if (body == body_) return;
    body_ = body;
    // The old body stays alive until the new one is in place, because the focus check at the end
    // still needs it.
    QWidget* const going = shown_;
    // The pointers double as flags: refresh() updates just the sections whose pointer is set and
    // builds a sign when signView_ is null. One left over would refer to a widget about to be
    // deleted.
    shown_ = nullptr;
    signView_ = nullptr;
    signNote_ = nullptr;
    column_ = nullptr;
    placeholder_ = nullptr;
    provider_ = nullptr;
    projects_ = nullptr;
    cap_ = nullptr;
    jobs_ = nullptr;
    setUp_ = nullptr;
    folded_ = nullptr;
    sign_ = {};
    if (body == Body::placeholder) {
        auto* form = new GroupedFormSection(this);
        placeholder_ = new ThemedLabel(QString(), Tokens::Palette::text2, form);
        placeholder_->setObjectName(QStringLiteral("aiUsagePlaceholder"));
        placeholder_->setFont(systemFont(12));
        placeholder_->setWordWrap(true);
        placeholder_->setContentsMargins(12, 10, 12, 10);
        form->addRow(placeholder_);
        auto* holder = new QWidget(this);
        auto* holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(20, 16, 20, 14);
        holderColumn->addWidget(form);
        holderColumn->addStretch(1);
        shown_ = holder;
    } else if (body != Body::none) {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("aiUsageScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        column_ = new QVBoxLayout(content);
        column_->setContentsMargins(36, 28, 36, 28);
        column_->setSpacing(28);
        setScrolledContent(*scroll, content, qt(Copy::AI::pane));
        layScrollBarOverContent(*scroll);
        stopOnlyWhileItScrolls(*scroll);
        shown_ = scroll;
        // The store, its company and its AI settings must all be present for these bodies;
        // refresh() makes sure of it by handling the placeholder case first.
        const auto& store = model_->store();
        const CompanyRef& company = *store->currentCompany();
        if (body == Body::sections) {
            provider_ = new ProviderSection(*model_, content);
            projects_ = new ProjectsSection(*model_, content);
            cap_ = new CapSection(*model_, content);
            jobs_ = new JobsSection(model_->wallClock(), content);
            for (QWidget* section : std::initializer_list<QWidget*>{provider_, projects_, cap_, jobs_})
                column_->addWidget(section);
        } else {
            setUp_ = new SetUpCard(*model_, company, content);
            column_->addWidget(setUp_);
            folded_ = new Folded(static_cast<std::int64_t>(store->companyAI()->projects.size()), content);
            column_->addWidget(folded_);
        }
        column_->addStretch(1);
    }
    if (shown_) outer_->addWidget(shown_);
    if (!going) return;
    // The keyboard in the body that goes (a key accepted swaps the card for the sections) is handed
    // to the first control of the one that comes, which takes it as it shows after this turn; Qt
    // would throw it on to whatever follows the pane.
    QWidget* first = provider_ ? static_cast<QWidget*>(provider_) : setUp_;
    if (holdsFocus(*going) && first)
        if (QWidget* heir = firstTakingFocusOnceShown(*first)) heir->setFocus(movedFocusReason());
    // Hidden now and deleted later, since the change of body may have started in a signal from a
    // widget inside it.
    going->hide();
    going->deleteLater();
}

void AIUsageSettings::refresh()
{
    if (!model_) return;
    const auto& store = model_->store();
    // Gives the reference below an empty optional to bind to when there is no store.
    const std::optional<CompanyRef> noCompany;
    const std::optional<CompanyRef>& company = store ? store->currentCompany() : noCompany;
    // Set before the placeholder returns early, because the fetch has to start while the loading
    // line is still showing.
    load_->setKey(aiUsageCompanyKey(*model_));
    const bool hasSettings = store && store->companyAI().has_value();
    const auto placeholder = aiUsagePlaceholder(company, hasSettings, store && store->companyAIUnavailable());
    // No placeholder means the company is set, its user is an admin and the settings are loaded.
    // The dereferences below and in setBody() rest on this.
    if (placeholder) {
        setBody(Body::placeholder);
        placeholder_->setText(qt(*placeholder));
        return;
    }
    const CompanyAI& ai = *store->companyAI();
    // Has to come before the sign is handled: a change of body clears signView_ and creates the
    // column_ the sign is inserted into.
    setBody(ai.provider ? Body::sections : Body::setUp);
    const AIUsageSignFace sign = aiUsageSignFace(*company, ai);
    if (!signView_) {
        sign_ = sign;
        SignContent content{sign.label, sign.title, sign.statement, 34, true, false, std::nullopt,
                            Tokens::Palette::lineStrong};
        signNote_ = new SignNote(sign.note);
        signView_ = new KestroveSign(std::move(content), signNote_);
        signView_->setObjectName(QStringLiteral("aiUsageSign"));
        // The sections are already in the column, so the sign goes in at index 0 to stand above
        // them.
        column_->insertWidget(0, signView_);
    } else if (!(sign == sign_)) {
        // The sign stays as its words change (a Project switched, the month's spend): each line
        // whose words change fades over to them.
        const AIUsageSignFace was = std::exchange(sign_, sign);
        const Animation words = motion(Animation::standard(), reducesMotion());
        signView_->setTexts(sign.label, sign.title, sign.statement, crossFadingWords(words));
        // The closure reads the member sign_, already holding the new words, because the local
        // `sign` ends with this call and the fade may run on after it.
        if (was.note != sign.note) crossFadeWords(*signNote_, [this] { signNote_->setNote(sign_.note); }, words);
    }
    // The sections' constructors are given no CompanyAI, so for a newly built body these calls
    // bring the first data as well as each later update.
    if (provider_) provider_->setAI(ai);
    if (projects_) projects_->setAI(ai);
    if (cap_) cap_->setAI(ai);
    if (jobs_) jobs_->setAI(ai);
    if (setUp_) setUp_->setAI(ai);
    if (folded_) folded_->setProjects(static_cast<std::int64_t>(ai.projects.size()));
}

} // namespace kestrove::app
