/*
 * Shows the side column of a Project's overview: its people, its client and where its work
 * happens. New inputs, and certain changes in the store or the model, lead to rebuild, which
 * compares fresh content with what was last shown and touches just the sections that differ. Rows
 * are kept by person and reused while they show the same. Widgets no longer needed are hidden at
 * once and deleted later, and the layouts are then refilled in a fixed order. Buttons read the
 * Project from inputs_ when clicked, so a kept button follows later inputs.
 */
#include "Kestrove/Dashboard/OverviewSide.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Views/OverviewActions.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Dashboard/OverviewHeading.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Copy/KestroveTime.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/CompanyRef.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PO = Copy::ProjectOverview;

namespace {

// Shared by the member, client and code rows, so the sections keep one rhythm.
constexpr int rowHeight = 34;

// One font for sizeHint and paintEvent: measured with another, the text could be cut off or leave
// a gap.
QFont pillFont()
{
    QFont font = systemFont(11, QFont::Medium, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

// A client person's initials in a ringed circle.
class InitialsRing final : public QWidget {
public:
    InitialsRing(std::string initials, QWidget* parent) : QWidget(parent), initials_(std::move(initials))
    {
        // The same size as the Avatar in a member row, so names in both lists start at the same
        // place.
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(P::lineStrong, *this), 1));
        // Inset by half the 1-wide pen, so the ring is not clipped at the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setFont(systemFont(9.5, QFont::DemiBold, FontDesign::rounded));
        painter.setPen(resolve(P::text2, *this));
        painter.drawText(rect(), Qt::AlignCenter, qt(initials_));
    }

private:
    std::string initials_;
};

// Gives a row its fixed height and an empty layout with 12 between items; callers that want less
// add a negative spacing.
QHBoxLayout* personRow(QWidget* row)
{
    row->setFixedHeight(rowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    return layout;
}

QVBoxLayout* sectionColumn(QWidget* section)
{
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

StyledButton* ghostButton(std::string_view title, const char* name, QWidget* parent)
{
    auto* button = new StyledButton(GhostButtonStyle{ControlSize::small}, parent);
    button->setObjectName(QLatin1String(name));
    button->setText(qt(title));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

// ---- ConcoursePill -------------------------------------------------------------------------------

ConcoursePill::ConcoursePill(bool open, QWidget* parent) : QWidget(parent), open_(open)
{
    setObjectName(QStringLiteral("concoursePill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The words are painted, not held by a label, so the accessible name has to carry them.
    setAccessibleName(qt(label(open)));
}

void ConcoursePill::setOpen(bool open)
{
    if (open == open_) return;
    open_ = open;
    setAccessibleName(qt(label(open)));
    // The two labels differ in width, so the pill needs new geometry as well as a repaint.
    updateGeometry();
    update();
}

std::string ConcoursePill::label(bool open) { return std::string(open ? PO::openInConcourse : PO::notOpen); }

// Padding 8, dot 7, gap 6, the text, padding 8: a text 60 wide makes a pill of 89 by 22. The text
// is measured in the capitals it is painted in, as they are wider than the label as written.
QSize ConcoursePill::sizeHint() const
{
    const QFontMetrics metrics(pillFont());
    const int text = metrics.horizontalAdvance(drawnInCapitals(label(open_)));
    return {8 + 7 + 6 + text + 8, 22};
}

void ConcoursePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height gives fully round ends: at 22 high the box is 21 and the radius 10.5.
    const double radius = box.height() / 2;
    if (open_) {
        painter.setPen(QPen(withOpacity(resolve(P::positive, *this), 0.55), 1));
    } else {
        QPen dashed(resolve(P::line, *this), 1, Qt::CustomDashLine);
        dashed.setDashPattern({3, 2.5});
        painter.setPen(dashed);
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, radius, radius);

    // Centred by height: in a pill 22 high the dot starts at 7.5.
    const QRectF dot(8, (height() - 7) / 2.0, 7, 7);
    if (open_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::positive, *this));
        painter.drawEllipse(dot);
    } else {
        painter.setPen(QPen(resolve(P::text3, *this), 1.5));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the 1.5 pen, so the hollow dot is as large outside as the filled one.
        painter.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    painter.setFont(pillFont());
    painter.setPen(resolve(open_ ? P::positive : P::text2, *this));
    // The text starts at 8 + 7 + 6 = 21, the same sum as in sizeHint; change one and the other
    // must follow.
    painter.drawText(QRectF(8 + 7 + 6, 0, width() - 21, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     drawnInCapitals(label(open_)));
}

// ---- OverviewSide --------------------------------------------------------------------------------

OverviewSide::OverviewSide(AppModel& model, Inputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("overviewSide"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(32);
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        // content() takes the account and the company's name from the store, so a change of these
        // can alter what is shown.
        if (property == StoreProperty::account || property == StoreProperty::currentCompany ||
            property == StoreProperty::connection)
            rebuild();
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        // The time reference decides the calendar used in content().
        if (property == AppProperty::timeReference) rebuild();
    });
    // shown_ is still empty, so this first call builds the sections without comparing.
    rebuild();
}

OverviewSide::~OverviewSide() = default;

void OverviewSide::setInputs(Inputs inputs)
{
    inputs_ = std::move(inputs);
    rebuild();
}

// Collects the facts from the inputs, the model and the store, and has overviewSideContent word
// them. It changes nothing, so rebuild can call it just to compare.
OverviewSideContent OverviewSide::content() const
{
    const platform::Calendar calendar = kestrove::calendar(model_.timeReference());
    OverviewSideFacts facts;
    // The facts hold pointers to inputs_ and to the local calendar, so they are good for the call
    // below and not to be kept.
    facts.project = &inputs_.project;
    facts.hub = inputs_.hub ? &*inputs_.hub : nullptr;
    facts.canEdit = inputs_.canEdit;
    facts.canAddPeople = model_.canAddPeople(inputs_.project.role, inputs_.project.addsPeople);
    // Without a store, account or company, the matching facts keep their defaults.
    if (const auto& store = model_.store()) {
        if (const auto& account = store->account()) facts.accountId = account->id;
        if (const auto& company = store->currentCompany()) facts.companyName = company->name;
    }
    facts.now = model_.wallClock()->now();
    facts.calendar = &calendar;
    return overviewSideContent(facts);
}

void OverviewSide::rebuild()
{
    OverviewSideContent shown = content();
    // Most triggers change nothing visible; leaving here keeps every widget as it is.
    if (shown_ == shown) return;
    // Keeps the old content for the comparisons below while shown_ already holds the new.
    const std::optional<OverviewSideContent> was = std::exchange(shown_, shown);
    // The People section takes its change in place, each other section stays while it shows the
    // same, and the work section takes new words in place: a change of one leaves the others'
    // hover, focus and a press under way where they are.
    const auto replace = [this](QWidget*& slot, QWidget* next) {
        // Deleted later and not on the spot, because a click inside the old section may be what
        // led here.
        if (slot) {
            layout_->removeWidget(slot);
            slot->hide();
            slot->deleteLater();
        }
        slot = next;
    };
    // Ties together the fields the People section draws, by reference, so comparing two contents
    // copies nothing. A field newly shown in that section must be added here, or its changes alone
    // would not reach the screen.
    const auto people = [](const OverviewSideContent& side) {
        return std::tie(side.memberCount, side.addPeople, side.members, side.whoCanOpen, side.manageGuests);
    };
    if (!was || people(*was) != people(shown)) showPeople(shown);
    // Also called when the client has gone; showClient then takes the section away.
    if (!was || was->client != shown.client) showClient(shown.client);
    // A false result means the section's parts differ, not just its words, so it is built anew or,
    // without work, removed.
    if (!was || !showWorkInPlace(was->work, shown.work))
        replace(work_, shown.work ? workSection(*shown.work) : nullptr);
    while (QLayoutItem* item = layout_->takeAt(0)) delete item;
    // Emptying the layout frees its items but not the sections, which go back in one order
    // whichever of them was made last.
    for (QWidget* section : {people_, client_, work_})
        if (section) layout_->addWidget(section);
    // Holds the sections at the top; it was taken out with the rest and must come after them.
    layout_->addStretch(1);
}

// Returns true when the work section needs no rebuilding: either its words were updated here or
// there was nothing to show before and after.
bool OverviewSide::showWorkInPlace(const std::optional<SideWork>& was, const std::optional<SideWork>& work)
{
    // New words fit just when both contents exist and have the same parts. If the change button or
    // the recorded line comes or goes, the two are unequal and the result is false; with no work
    // on either side they are equal and it is true.
    if (!was || !work || !work_ || was->change != work->change || was->recorded.has_value() != work->recorded.has_value())
        return was == work;
    // The parts are found by the object names workSection gives them, so the names in both places
    // must agree.
    if (auto* repository = work_->findChild<QLabel*>(QStringLiteral("repository")))
        repository->setText(qt(work->repository));
    if (auto* change = work_->findChild<QWidget*>(QStringLiteral("changeWork"))) describeWorkChange(*change, *work);
    if (auto* recorded = work_->findChild<QLabel*>(QStringLiteral("recorded")); recorded && work->recorded)
        recorded->setText(qt(*work->recorded));
    return true;
}

// Updates the section in place: the heading and the box are made once, and rows that show the same
// are kept with their hover and focus. The column is then refilled around them.
void OverviewSide::showPeople(const OverviewSideContent& content)
{
    if (!people_) {
        people_ = new QWidget(this);
        people_->setObjectName(QStringLiteral("sidePeople"));
        peopleColumn_ = sectionColumn(people_);
        peopleHeading_ = new OverviewHeading(std::string(PO::people), content.memberCount, nullptr, people_);
    }
    peopleHeading_->setNote(content.memberCount);
    // Acts just when the need for the button flips, so an unchanged button keeps a press under
    // way.
    if (content.addPeople != (addPeople_ != nullptr)) {
        addPeople_ = nullptr;
        if (content.addPeople) {
            addPeople_ = ghostButton(PO::addPeople, "addPeople", people_);
            addPeople_->setIcon(symbolMenuIcon("plus", *addPeople_, P::text2));
            addPeople_->setIconSize(QSize(12, 12));
            connect(addPeople_, &QAbstractButton::clicked, this, [this] {
                // The id is read at the click, so the sheet opens for the Project shown then, not
                // the one shown when the button was made.
                model_.setSheet(WorkspaceSheet{WorkspaceSheet::AddPeople{inputs_.project.id}});
            });
        }
        peopleHeading_->setAction(addPeople_);
    }

    // The rows to keep after this call. Reused rows move here from memberRows_, and what is left
    // there belongs to nobody shown.
    std::map<std::pair<std::int64_t, int>, MemberRow> rows;
    std::vector<QWidget*> order;
    std::map<std::int64_t, int> turns;
    for (const SideMember& member : content.members) {
        // A person listed twice gets two keys: id 7 gives (7, 0) and then (7, 1), so the second
        // row does not replace the first.
        const std::pair key{member.person.id, turns[member.person.id]++};
        const auto found = memberRows_.find(key);
        MemberRow row;
        // A row is reused if everything it shows is equal; a changed role, say, makes a new row
        // and leaves the old one to be removed below.
        if (found != memberRows_.end() && found->second.shown == member) {
            row = found->second;
            memberRows_.erase(found);
        } else {
            row = {member, memberRow(member)};
        }
        order.push_back(row.row);
        rows.emplace(key, std::move(row));
    }
    // These are the rows of people who left and the old rows of people who changed.
    for (const auto& [key, gone] : memberRows_) {
        gone.row->hide();
        gone.row->deleteLater();
    }
    memberRows_ = std::move(rows);
    showWhoCanOpen(content);

    while (QLayoutItem* item = peopleColumn_->takeAt(0)) delete item;
    peopleColumn_->addWidget(peopleHeading_);
    peopleColumn_->addSpacing(6);
    // The order comes from `order`, as the map is sorted by id and not as the members are listed.
    for (QWidget* row : order) peopleColumn_->addWidget(row);
    // The gap is added along with the line, so no empty room is left when it is absent.
    if (whoCanOpen_) {
        peopleColumn_->addSpacing(8);
        peopleColumn_->addWidget(whoCanOpen_);
    }
}

QWidget* OverviewSide::memberRow(const SideMember& member)
{
    auto* row = new QWidget(people_);
    row->setObjectName(QStringLiteral("sideMember"));
    auto* layout = personRow(row);
    layout->addWidget(new Avatar(member.person, 24, AvatarRole::plain, row), 0, Qt::AlignVCenter);
    auto* name = sheetLabel(member.person.name, "memberName", systemFont(13), P::text1, row);
    // A long name is shortened so that the role at the end keeps its room.
    name->setElided(true);
    layout->addWidget(name, 0, Qt::AlignVCenter);
    if (member.you) {
        // The layout adds 12 of its own, so 4 - 12 = -8 brings the gap after the name down to 4.
        // The same sum further on sets 8 before the role.
        layout->addSpacing(4 - layout->spacing());
        layout->addWidget(sheetLabel(PO::you, "memberYou", systemFont(13), P::text3, row), 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    layout->addSpacing(8 - layout->spacing());
    layout->addWidget(sheetLabel(member.role, "memberRole", systemFont(12), member.lead ? P::text2 : P::text3, row), 0,
                      Qt::AlignVCenter);
    // Name, the "you" word if it applies, and the role are joined into one phrase, since the row
    // is presented as a single element.
    row->setAccessibleName(
        qt(member.person.name + (member.you ? " " + std::string(PO::you) : std::string()) + ", " + member.role));
    AccessibleActions::on(*row).oneElement(QAccessible::StaticText);
    return row;
}

void OverviewSide::showWhoCanOpen(const OverviewSideContent& content)
{
    if (!content.whoCanOpen) {
        if (whoCanOpen_) {
            whoCanOpen_->hide();
            whoCanOpen_->deleteLater();
        }
        // The row, the text and the button are children of whoCanOpen_ and are deleted with it, so
        // all four pointers are cleared together; one left over would point at a deleted widget.
        whoCanOpen_ = nullptr;
        whoCanOpenRow_ = nullptr;
        whoCanOpenText_ = nullptr;
        manageGuests_ = nullptr;
        return;
    }
    if (!whoCanOpen_) {
        whoCanOpen_ = new QWidget(people_);
        whoCanOpen_->setObjectName(QStringLiteral("whoCanOpen"));
        whoCanOpen_->setMinimumHeight(24);
        whoCanOpenRow_ = new QHBoxLayout(whoCanOpen_);
        whoCanOpenRow_->setContentsMargins(0, 0, 0, 0);
        whoCanOpenRow_->setSpacing(8);
        whoCanOpenRow_->addWidget(new SymbolView("lock", 11, P::text3, whoCanOpen_), 0, Qt::AlignVCenter);
        whoCanOpenText_ = sheetLabel(*content.whoCanOpen, "whoCanOpenText", systemFont(12), P::text3, whoCanOpen_, true);
        whoCanOpenRow_->addWidget(whoCanOpenText_, 1, Qt::AlignVCenter);
    }
    // A text set again as it was would lose a selection in it.
    if (whoCanOpenText_->text() != qt(*content.whoCanOpen)) whoCanOpenText_->setText(qt(*content.whoCanOpen));
    // The button already matches, present or absent, so the row is left alone.
    if (content.manageGuests == (manageGuests_ != nullptr)) return;
    if (manageGuests_) {
        // The room before it goes with it.
        delete whoCanOpenRow_->takeAt(whoCanOpenRow_->indexOf(manageGuests_) - 1);
        whoCanOpenRow_->removeWidget(manageGuests_);
        manageGuests_->hide();
        manageGuests_->deleteLater();
        manageGuests_ = nullptr;
        return;
    }
    // Adds to the row's own 8, for 12 between the text and the button.
    whoCanOpenRow_->addSpacing(4);
    manageGuests_ = ghostButton(PO::manageGuests, "manageGuests", whoCanOpen_);
    connect(manageGuests_, &QAbstractButton::clicked, this,
            [this] { model_.setSheet(WorkspaceSheet{WorkspaceSheet::Guests{inputs_.project.id}}); });
    whoCanOpenRow_->addWidget(manageGuests_, 0, Qt::AlignVCenter);
    // Shown by hand, because the line around it may already be on screen.
    manageGuests_->show();
}

// Works as showPeople does, with one more case: without a client the whole section goes, and a
// later client gets a new one.
void OverviewSide::showClient(const std::optional<SideClient>& client)
{
    if (!client) {
        if (client_) {
            layout_->removeWidget(client_);
            client_->hide();
            client_->deleteLater();
        }
        client_ = nullptr;
        clientColumn_ = nullptr;
        clientHeading_ = nullptr;
        pill_ = nullptr;
        // The row widgets are children of client_ and go with it; clearing the map keeps a later
        // client from matching rows about to be deleted.
        clientRows_.clear();
        clientShared_ = nullptr;
        clientActions_ = nullptr;
        seeInConcourse_ = nullptr;
        inviteClient_ = nullptr;
        return;
    }
    if (!client_) {
        client_ = new QWidget(this);
        client_->setObjectName(QStringLiteral("sideClient"));
        clientColumn_ = sectionColumn(client_);
        // Made here and handed to the heading as its action; the pointer is kept so that setOpen
        // can change it in place.
        pill_ = new ConcoursePill(client->open);
        clientHeading_ = new OverviewHeading(std::string(PO::client), client->company, pill_, client_);
    }
    clientHeading_->setNote(client->company);
    pill_->setOpen(client->open);

    std::map<std::pair<std::int64_t, int>, ClientRow> rows;
    std::vector<QWidget*> order;
    std::map<std::int64_t, int> turns;
    for (const SideClientPerson& person : client->people) {
        // The same key as for members: the id and how many times it has come up so far.
        const std::pair key{person.id, turns[person.id]++};
        const auto found = clientRows_.find(key);
        ClientRow row;
        // Each row taken over leaves clientRows_, so the loop further down removes just those not
        // used again.
        if (found != clientRows_.end() && found->second.shown == person) {
            row = found->second;
            clientRows_.erase(found);
        } else {
            row = {person, clientPersonRow(person)};
        }
        order.push_back(row.row);
        rows.emplace(key, std::move(row));
    }
    for (const auto& [key, gone] : clientRows_) {
        gone.row->hide();
        gone.row->deleteLater();
    }
    clientRows_ = std::move(rows);

    // The label is made when first needed, kept while there is something to say, and its text set
    // just when it differs.
    if (client->shared) {
        if (!clientShared_)
            clientShared_ = sheetLabel(*client->shared, "clientShared", systemFont(12), P::text3, client_, true);
        else if (clientShared_->text() != qt(*client->shared))
            clientShared_->setText(qt(*client->shared));
    } else if (clientShared_) {
        clientShared_->hide();
        clientShared_->deleteLater();
        clientShared_ = nullptr;
    }
    showClientActions(*client);

    while (QLayoutItem* item = clientColumn_->takeAt(0)) delete item;
    clientColumn_->addWidget(clientHeading_);
    // The gaps depend on what is there: 6 before the people, 8 before the shared line, 16 before
    // the buttons, and none for a part that is absent.
    if (!order.empty()) {
        clientColumn_->addSpacing(6);
        for (QWidget* row : order) clientColumn_->addWidget(row);
    }
    if (clientShared_) {
        clientColumn_->addSpacing(8);
        clientColumn_->addWidget(clientShared_);
    }
    if (clientActions_) {
        clientColumn_->addSpacing(16);
        clientColumn_->addWidget(clientActions_);
    }
}

QWidget* OverviewSide::clientPersonRow(const SideClientPerson& person)
{
    auto* row = new QWidget(client_);
    row->setObjectName(QStringLiteral("sideClientPerson"));
    auto* layout = personRow(row);
    layout->addWidget(new InitialsRing(person.initials, row), 0, Qt::AlignVCenter);
    auto* name = sheetLabel(person.name, "clientName", systemFont(13), P::text1, row);
    name->setElided(true);
    layout->addWidget(name, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addSpacing(8 - layout->spacing());
    layout->addWidget(sheetLabel(person.status, "clientStatus", systemFont(12), P::text3, row), 0, Qt::AlignVCenter);
    // The ring's initials are left out of the spoken name, as they would add nothing to the name
    // itself.
    row->setAccessibleName(joinSpoken({qt(person.name), qt(person.status)}, QStringLiteral(", ")));
    AccessibleActions::on(*row).oneElement(QAccessible::StaticText);
    return row;
}

// Each button comes and goes by its own flag, so one that stays keeps its focus while the other
// changes. With neither wanted, the row itself is removed.
void OverviewSide::showClientActions(const SideClient& client)
{
    // Takes the pointer by reference, so the member itself is cleared and the checks below see
    // that the button is gone.
    const auto drop = [](StyledButton*& button) {
        if (!button) return;
        button->hide();
        button->deleteLater();
        button = nullptr;
    };
    if (!client.seeInConcourse && !client.inviteClient) {
        if (clientActions_) {
            clientActions_->hide();
            clientActions_->deleteLater();
        }
        clientActions_ = nullptr;
        // Both buttons are children of the row and are deleted with it.
        seeInConcourse_ = nullptr;
        inviteClient_ = nullptr;
        return;
    }
    if (!clientActions_) {
        clientActions_ = new QWidget(client_);
        clientActions_->setObjectName(QStringLiteral("clientActions"));
        auto* row = new QHBoxLayout(clientActions_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
    }
    if (!client.seeInConcourse) drop(seeInConcourse_);
    if (client.seeInConcourse && !seeInConcourse_) {
        seeInConcourse_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, clientActions_);
        seeInConcourse_->setObjectName(QStringLiteral("seeInConcourse"));
        seeInConcourse_->setText(qt(PO::seeInConcourse));
        seeInConcourse_->setTrailingSymbol("arrow.up.right");
        seeInConcourse_->setTrailingSymbolLook(6, 1, 9);
        connect(seeInConcourse_, &QAbstractButton::clicked, this,
                [this] { openConcoursePreview(model_, inputs_.project.id); });
        seeInConcourse_->show();
    }
    if (!client.inviteClient) drop(inviteClient_);
    if (client.inviteClient && !inviteClient_) {
        inviteClient_ = ghostButton(PO::inviteClient, "inviteClient", clientActions_);
        connect(inviteClient_, &QAbstractButton::clicked, this, [this] {
            // The callback may be empty, in which case a click does nothing. It is read from
            // inputs_ at the click, so later inputs can replace it.
            if (inputs_.openSettings) inputs_.openSettings(Copy::ProjectSettings::Section::client);
        });
        inviteClient_->show();
    }
    // Refilled each time, so the order stays the same even if the invite button was there first.
    auto* row = static_cast<QHBoxLayout*>(clientActions_->layout());
    while (QLayoutItem* item = row->takeAt(0)) delete item;
    if (seeInConcourse_) row->addWidget(seeInConcourse_);
    if (inviteClient_) row->addWidget(inviteClient_);
    row->addStretch(1);
}

// Shared by workSection and showWorkInPlace, so the button's description names the current
// repository after a change in place too.
void OverviewSide::describeWorkChange(QWidget& change, const SideWork& work)
{
    change.setAccessibleDescription(joinSpoken({qt(PO::code), qt(work.repository)}, QStringLiteral(", ")));
}

// Builds the section complete, without adding it to the column; rebuild does that. Later changes
// of wording go through showWorkInPlace, which looks for the object names set here.
QWidget* OverviewSide::workSection(const SideWork& work)
{
    auto* section = new QWidget(this);
    section->setObjectName(QStringLiteral("sideWork"));
    auto* column = sectionColumn(section);
    // Stays null when the work may not be changed, and the heading then gets no action.
    StyledButton* change = nullptr;
    if (work.change) {
        change = ghostButton(PO::change, "changeWork", section);
        // "Change" alone, reached by Tab, would not say what it changes nor what is there now.
        change->setAccessibleName(qt(PO::changeWhereWorkHappens));
        describeWorkChange(*change, work);
        connect(change, &QAbstractButton::clicked, this, [this] {
            model_.setSheet(WorkspaceSheet{WorkspaceSheet::WhereWorkHappens{inputs_.project.id}});
        });
    }
    column->addWidget(new OverviewHeading(std::string(PO::whereWorkHappens), std::nullopt, change, section));
    column->addSpacing(6);
    auto* row = new QWidget(section);
    row->setObjectName(QStringLiteral("sideCode"));
    auto* layout = personRow(row);
    auto* symbol = new SymbolView("chevron.left.forwardslash.chevron.right", 11, P::text2, row);
    symbol->setWeight(1.2);
    // A fixed width keeps the label's start independent of how wide the symbol is drawn.
    symbol->setFixedWidth(16);
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    layout->addWidget(sheetLabel(PO::code, "codeLabel", systemFont(13), P::text1, row), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addSpacing(8 - layout->spacing());
    auto* repository = sheetLabel(work.repository, "repository", systemFont(12, QFont::Normal, FontDesign::monospaced),
                                  P::text2, row);
    // Shortened in the middle, so both the start and the end of a long repository stay readable.
    repository->setElided(true, Qt::ElideMiddle);
    // Lets the user select the repository with the mouse, for example to copy it.
    repository->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(repository, 0, Qt::AlignVCenter);
    column->addWidget(row);
    // The line is made just when there is something recorded; whether it exists is one of the
    // things showWorkInPlace compares.
    if (work.recorded)
        column->addWidget(sheetLabel(*work.recorded, "recorded", systemFont(12), P::text3, section, true));
    return section;
}

} // namespace kestrove::app
