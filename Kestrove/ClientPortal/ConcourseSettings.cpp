/*
 * Builds the settings pane and keeps it in step with the store. Model and store signals renew the
 * load key and call refresh(), which reduces the company and its portal record to a pane state and
 * shows either a short notice or the scrolled page. buildPage() makes the page once for each
 * company shown, and showPage() then hands every new record to the sections already there.
 * showPage() uses the section pointers buildPage() sets, so it can only run after it. The colour
 * draft belongs to the pane rather than the page, so it outlives a rebuild.
 */
#include "Kestrove/ClientPortal/ConcourseSettings.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/ClientPortal/AddressAndEmails.h"
#include "Kestrove/ClientPortal/BrandCard.h"
#include "Kestrove/ClientPortal/Captioned.h"
#include "Kestrove/ClientPortal/ClientProjects.h"
#include "Kestrove/ClientPortal/ColourDraft.h"
#include "Kestrove/ClientPortal/TurnOnFooter.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/GroupedForm.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace C = Copy::Concourse;

namespace {

// Everything a load depends on, compared as a whole. The store compares by pointer, so a new store
// with the same company id still makes a different key.
struct ConcourseLoadKey {
    std::shared_ptr<WorkspaceStore> store;
    std::optional<std::int64_t> company;
    bool loads = false;
    friend bool operator==(const ConcourseLoadKey&, const ConcourseLoadKey&) = default;
};

// The key comes by value, so the coroutine's own copy shares ownership of the store until the load
// ends.
Task<void> loadConcourse(ConcourseLoadKey key, bool quietly)
{
    // A key that must not load is still a valid key: it finishes here without touching the store.
    if (!key.loads || !key.store) co_return;
    co_await key.store->loadCompanyConcourse(quietly);
}

// The small green dot before "On", with the room after it.
class StateDot final : public QWidget {
public:
    explicit StateDot(QWidget* parent) : QWidget(parent)
    {
        // Twice as wide as the circle drawn in it. The gap is part of the widget, because the
        // pill's row has no spacing, and so it goes away when the dot is hidden.
        setFixedSize(6 + 6, 6);
        // "On" beside it says it.
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Resolved against this widget at each paint; no resolved colour is kept that could go
        // stale.
        painter.setBrush(resolve(P::positive, *this));
        painter.drawEllipse(QRectF(0, 0, 6, 6));
    }
};

// The page's column on the page's own background.
class PageBody final : public QWidget {
public:
    PageBody() { setObjectName(QStringLiteral("concoursePageBody")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(P::canvas, *this));
    }
};

// The step still to come: an outline holding one quiet line.
class EmptyRow final : public QWidget {
public:
    EmptyRow(const std::string& text, int height, int inset, QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(height);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(inset, 0, inset, 0);
        auto* label = new ThemedLabel(qt(text), P::text3, this);
        label->setObjectName(QStringLiteral("emptyRowText"));
        label->setFont(systemFont(13));
        label->setElided(true);
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(P::line, *this), 1));
        // Moved in by half the pen's width, so the whole 1-wide outline falls inside the widget
        // instead of being cut at its edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

ConcourseHeader::ConcourseHeader(const std::string& companyName, const CompanyConcourse& concourse, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("concourseHeader"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(14);
    // Needed before buildSign(), which takes the sign's and the pill's first words from face_.
    face_ = concourseHeaderFace(companyName, concourse);
    buildSign();
    intro_ = new ThemedLabel(qt(C::explanation), P::text2, this);
    intro_->setObjectName(QStringLiteral("concourseIntro"));
    intro_->setFont(systemFont(13));
    intro_->setWordWrap(true);
    intro_->setTextFormat(Qt::PlainText);
    intro_->setMaximumWidth(620);
    column_->addWidget(intro_);
    // No earlier face to fade from, so the words are set directly. This call also gives the dot
    // and the intro their first visibility.
    showFace(nullptr);
    // Down to the pill's dot and words: header, sign, pill.
    motion_ = new LayoutMotion(*this, {3});
}

void ConcourseHeader::setContent(const std::string& companyName, const CompanyConcourse& concourse)
{
    ConcourseHeaderFace face = concourseHeaderFace(companyName, concourse);
    // A record that changes nothing the header shows, such as a new brand colour alone, stops here
    // and starts no animation.
    if (face == face_) return;
    // face_ already holds the new words when showFace() runs, and `was` the old ones to compare
    // with. The lambda below captures `was` by reference, so it must run before this method
    // returns.
    const ConcourseHeaderFace was = std::exchange(face_, std::move(face));
    // The sign and its pill stay: under the pointer they stay hovered; the dot and the intro come
    // and go with their room.
    motion_->play(Animation::gentle(), [&] { showFace(&was); });
}

void ConcourseHeader::buildSign()
{
    SignContent content;
    content.label = face_.label;
    content.title = face_.title;
    content.statement = face_.statement;
    content.size = 28;
    content.stacked = true;
    content.sublined = false;
    content.statementColor = P::text3;
    auto* pill = new QWidget;
    pill->setObjectName(QStringLiteral("concoursePill"));
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    dot_ = new StateDot(pill);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    // pill_ is declared as a ThemedLabel but holds the SignNote made here; the casts in showFace()
    // rely on that.
    pill_ = new SignNote(face_.pill, pill);
    row->addWidget(pill_);
    sign_ = new KestroveSign(std::move(content), pill, this);
    sign_->setObjectName(QStringLiteral("concourseSign"));
    column_->addWidget(sign_);
}

void ConcourseHeader::showFace(const ConcourseHeaderFace* was)
{
    const Animation fade = motion(Animation::gentle(), reducesMotion());
    // The old words fade out where they stood as the new ones fade in.
    sign_->setTexts(face_.label, face_.title, face_.statement,
                    was ? crossFadingWords(fade) : KestroveSign::WordsChange());
    // Only a pill whose words differ is faded. Going from ready to not ready while off changes the
    // pill, while a renamed company leaves it alone.
    if (was && was->pill != face_.pill)
        crossFadeWords(*pill_, [this] { static_cast<SignNote*>(pill_)->setNote(face_.pill); }, fade);
    else
        static_cast<SignNote*>(pill_)->setNote(face_.pill);
    dot_->setVisible(face_.dot);
    intro_->setVisible(face_.intro);
}

ConcourseSettings::ConcourseSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("concourseSettings"));
    // Made before any page, since buildPage() passes it by reference to both the brand card and
    // the footer.
    draft_ = new ColourDraft(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    noticePanel_ = new QWidget(this);
    auto* noticeColumn = new QVBoxLayout(noticePanel_);
    noticeColumn->setContentsMargins(20, 20, 20, 20);
    auto* section = new GroupedFormSection(noticePanel_);
    notice_ = new ThemedLabel(QString(), P::text2, section);
    notice_->setObjectName(QStringLiteral("concourseNotice"));
    notice_->setFont(systemFont(12));
    notice_->setWordWrap(true);
    auto* noticeRow = new QWidget(section);
    auto* noticeLayout = new QHBoxLayout(noticeRow);
    noticeLayout->setContentsMargins(12, 10, 12, 10);
    noticeLayout->addWidget(notice_);
    section->addRow(noticeRow);
    noticeColumn->addWidget(section);
    noticeColumn->addStretch(1);
    column->addWidget(noticePanel_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("concoursePage"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    // Named before anything reads it: its reading is made once, when first asked for.
    nameScrollStop(*scroll_, qt(C::title));
    layScrollBarOverContent(*scroll_);
    stopOnlyWhileItScrolls(*scroll_);
    // The notice panel and the scroll area share the column, and refresh() shows exactly one of
    // them. The page starts hidden because nothing has been built to put in it.
    scroll_->hide();
    column->addWidget(scroll_, 1);

    // Reads the model afresh on each call, so both connections below can hold a copy of it. If the
    // model is gone it returns the default key, which does not load.
    const auto loadKey = [this] {
        ConcourseLoadKey key;
        if (!model_) return key;
        key.store = model_->store();
        if (key.store)
            if (const auto& company = key.store->currentCompany()) key.company = company->id;
        key.loads = key.store && concourseCanLoad(model_->phase(), key.store->currentCompany());
        return key;
    };
    auto* load = new KeyedTask<ConcourseLoadKey>(*this, model.executor(), loadKey(),
                                                 [](ConcourseLoadKey key) { return loadConcourse(key, false); });
    load_ = load;
    connect(&model, &AppModel::changed, this, [this, load, loadKey](AppProperty property) {
        if (property != AppProperty::store && property != AppProperty::phase) return;
        // The key is renewed before the redraw, and from the model's present store, so a switch of
        // store does not leave the task on the old one.
        load->setKey(loadKey());
        refresh();
    });
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this, load, loadKey](StoreProperty property) {
        // The record's own properties are left out here: they redraw the pane but do not touch the
        // load key, so an arriving answer does not ask for another load.
        if (property == StoreProperty::currentCompany || property == StoreProperty::connection) load->setKey(loadKey());
        if (property == StoreProperty::companyConcourse || property == StoreProperty::companyConcourseUnavailable ||
            property == StoreProperty::currentCompany || property == StoreProperty::connection ||
            property == StoreProperty::account)
            refresh();
    });
    // The signals only tell of later changes, so the state at construction has to be read once by
    // hand.
    refresh();
}

ConcourseSettings::~ConcourseSettings() = default;

void ConcourseSettings::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(P::canvas, *this));
}

void ConcourseSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Looked up at each show, because the pane may have been moved into another window since the
    // last one. The filter then moves too, and only the present window's activation counts.
    QWidget* shownIn = window();
    if (shownIn != watchedWindow_) {
        // The QPointer is null once the old window is destroyed, so the filter is removed only
        // from a window that still exists.
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = shownIn;
        if (shownIn) shownIn->installEventFilter(this);
    }
}

bool ConcourseSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_) {
        // The window opening active is where the pane starts, not a return to it.
        if (event->type() == QEvent::WindowDeactivate) wasInactive_ = true;
        if (event->type() == QEvent::WindowActivate && wasInactive_) {
            // Cleared so that each reload needs a new deactivation first: two activations in a row
            // reload once.
            wasInactive_ = false;
            reloadQuietly();
        }
    }
    // The window's events are only watched; the base class answers false, so they go on to the
    // window as usual.
    return QWidget::eventFilter(watched, event);
}

void ConcourseSettings::reloadQuietly()
{
    if (!model_) return;
    auto store = model_->store();
    // Passing this test also proves there is a current company, which the dereference in the next
    // line depends on.
    if (!store || !concourseCanLoad(model_->phase(), store->currentCompany())) return;
    ConcourseLoadKey key{store, store->currentCompany()->id, true};
    // Spawned directly instead of through the keyed task, since coming back to the window usually
    // leaves the key as it was.
    spawn(model_->executor(), loadConcourse(std::move(key), true));
}

void ConcourseSettings::refresh()
{
    if (!model_) return;
    auto store = model_->store();
    // The company and the record are copied, so the work below does not hang on the store keeping
    // its own values in place.
    const std::optional<CompanyRef> company = store ? store->currentCompany() : std::nullopt;
    const std::optional<CompanyConcourse> concourse = store ? store->companyConcourse() : std::nullopt;
    state_ = concoursePaneState(company, concourse, store && store->companyConcourseUnavailable());
    const auto notice = concourseNotice(state_);
    noticePanel_->setVisible(notice.has_value());
    scroll_->setVisible(!notice);
    if (notice) {
        notice_->setText(qt(*notice));
        // A page already built stays hidden behind the notice. If the same company's record comes
        // back, that page is updated rather than made again.
        return;
    }
    // No notice means pageOn or pageOff, and concoursePaneState() gives those only when both
    // company and record are present, so both may be dereferenced from here on.
    const std::string companyName = company->name;
    // True when the page has to be made now: the first time, or for another company id. Going from
    // company 7 to company 8 rebuilds; renaming company 7 only updates the words.
    const bool built = !pageBody_ || pageCompany_ != company->id;
    if (built) {
        buildPage(*concourse, companyName);
        pageCompany_ = company->id;
    }
    // Turning the portal on or off swaps the sections below the brand: those that go fade where
    // they stood and those that come fade in, the page's height and what stays gliding with them,
    // on the curve the head takes its new words on. A page made anew stands as it is made.
    const auto show = [&] { showPage(companyName, *concourse, built); };
    if (built)
        show();
    else
        pageMotion_->play(Animation::gentle(), show);
}

void ConcourseSettings::showPage(const std::string& companyName, const CompanyConcourse& concourse, bool built)
{
    const bool on = concourse.on;
    header_->setContent(companyName, concourse);
    const CaptionFace caption = brandCaption(on);
    // Stays null for a page just made, which has no earlier words to fade from. Otherwise the
    // block's title and the brand card are given the same animation.
    const Animation* words = built ? nullptr : &motion(Animation::gentle(), reducesMotion());
    brandBlock_->setTitle(caption.title, words);
    brandBlock_->setNote(caption.note);
    brandCard_->setConcourse(concourse, companyName, words);
    if (on) {
        // The sections that come are shown before the focus is handed on, because a hidden widget
        // cannot take the keyboard focus.
        address_->setVisible(true);
        clientProjects_->setVisible(true);
        address_->setConcourse(concourse);
        clientProjects_->setProjects(concourse.projects);
    } else {
        // isVisibleTo() asks about the footer within the page, whether or not the pane itself is
        // on screen. The footer is therefore reset when it comes back, not at every record that
        // arrives while it stands there.
        if (!footer_->isVisibleTo(pageBody_)) footer_->reset();
        footer_->setConcourse(concourse);
        footer_->setVisible(true);
    }
    // Turned on from the footer's button, or off elsewhere under the address or the Projects: the
    // keyboard goes on to what the portal now shows.
    if (on) {
        handOnFocus(*footer_, {address_, clientProjects_});
    } else {
        handOnFocus(*address_, {footer_});
        handOnFocus(*clientProjects_, {footer_});
    }
    // The sections that go are hidden last. Qt moves the focus off a widget as it hides, so hiding
    // them earlier would lose the place the focus is handed on from. Setting all four each time
    // also leaves a new page, which holds every section, with just those for its state.
    address_->setVisible(on);
    clientProjects_->setVisible(on);
    nextStep_->setVisible(!on);
    footer_->setVisible(!on);
}

void ConcourseSettings::buildPage(const CompanyConcourse& concourse, const std::string& companyName)
{
    // Takes the old sections with it, as they are children of the page. Their pointers dangle
    // until they are set again below, so nothing in between may use them. On the first call the
    // pointer is null and delete does nothing.
    delete pageBody_;
    pageBody_ = new PageBody;
    auto* column = new QVBoxLayout(pageBody_);
    column->setContentsMargins(40, 28, 40, 28);
    column->setSpacing(28);
    header_ = new ConcourseHeader(companyName, concourse, pageBody_);
    column->addWidget(header_);
    const CaptionFace caption = brandCaption(concourse.on);
    brandBlock_ = new Captioned(caption.title, caption.note, false, pageBody_);
    brandCard_ = new BrandCard(*model_, *draft_, concourse, companyName, brandBlock_);
    brandBlock_->addContent(brandCard_);
    column->addWidget(brandBlock_);
    // Built whether the portal is on or off, as are the sections after it; showPage() chooses
    // among them, so turning the portal on or off needs no rebuild.
    address_ = new AddressAndEmails(*model_, concourse, pageBody_);
    column->addWidget(address_);
    clientProjects_ = new ClientProjects(*model_, concourse.projects, pageBody_);
    column->addWidget(clientProjects_);
    auto* next = new Captioned(std::string(C::stepOpenProject), std::nullopt, true, pageBody_);
    next->setObjectName(QStringLiteral("nextStep"));
    next->addContent(new EmptyRow(std::string(C::stepOpenProjectDetail), 44, 16, next));
    nextStep_ = next;
    column->addWidget(next);
    footer_ = new TurnOnFooter(*model_, *draft_, concourse, pageBody_);
    column->addWidget(footer_);
    // Takes up spare height, so a short page keeps its sections together at the top.
    column->addStretch(1);
    setScrolledContent(*scroll_, pageBody_, qt(C::title));
    // Made anew with each page, since it is bound to this page body; refresh() plays later changes
    // through it.
    pageMotion_ = new LayoutMotion(*pageBody_, {2});
}

} // namespace kestrove::app
