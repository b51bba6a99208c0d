/*
 * Shows the Projects that have a client side as a table in a card, each row with a switch that
 * opens or closes it and a chevron to its settings. A press marks the row as sending, redraws it
 * and starts a task, which sends the change and then calls finishSending on the row if it still
 * exists. setProjects matches rows to Projects by id, so a row that stays keeps its widget and any
 * send in flight. rowList_ is what store changes, the spoken table and lookups all go through, so
 * it must hold live rows only, in the order shown.
 */
#include "Kestrove/ClientPortal/ClientProjects.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/ClientPortal/Captioned.h"
#include "Kestrove/ClientPortal/ClientProjectsModel.h"
#include "Kestrove/ClientPortal/ConcourseCard.h"
#include "Kestrove/ClientPortal/TurnOnFooter.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/AccessibleTable.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Look/BrandMarks.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace C = Copy::Concourse;

namespace {

// Shared by the headings and the rows, which are separate layouts: the columns line up only
// because both use these widths. The Project column has none and takes the rest.
constexpr int clientWidth = 190;
constexpr int waitingWidth = 140;
constexpr int openWidth = 36;
constexpr int chevronWidth = 12;

// The parameters are taken by value so that they live in the coroutine's own frame; a reference
// could dangle while the update is awaited.
Task<void> updateOpen(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId, ProjectConcourseChange change)
{
    co_await store->updateProjectConcourse(projectId, std::move(change));
}

// Both the model and the row can be destroyed while the change is out, hence the QPointers and the
// second check after the wait. The row is told to finish even when the model was already gone, so
// it does not stay busy.
Task<void> sendOpen(QPointer<AppModel> model, QPointer<ClientProjectRow> row, std::int64_t projectId, bool open)
{
    if (model) {
        auto store = model->store();
        ProjectConcourseChange change;
        change.open = open;
        auto sending = model->perform(std::nullopt, [store, projectId, change] { return updateOpen(store, projectId, change); });
        co_await std::move(sending);
    }
    if (row) row->finishSending();
}

// Brings the app's main window forward, as opening the window "main" does.
void openMainWindow()
{
    // Takes the first main window among the top-level widgets and does nothing when there is none.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget)) {
            window->show();
            window->raise();
            window->activateWindow();
            return;
        }
    }
}

// A column's heading, shrunk down to 80 % where its column is narrower than the words.
QFont headingFont(double scale)
{
    QFont font = systemFont(11 * scale, QFont::Medium);
    // The tracking shrinks with the letters: 0.88 at full size, 0.704 at the smallest scale of
    // 0.8.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.88 * scale);
    return font;
}

ThemedLabel* columnHeading(std::string_view text, QWidget* parent, std::optional<int> width = std::nullopt)
{
    auto* label = new ThemedLabel(QString(), P::text3, parent);
    // The text has to be in place before the font is chosen, since the measuring below reads it
    // back from the label.
    setCapitalsText(*label, text);
    QFont font = headingFont(1);
    if (width) {
        label->setFixedWidth(*width);
        const auto advance = [&label](const QFont& shown) { return QFontMetricsF(shown).horizontalAdvance(label->text()); };
        const double natural = advance(font);
        // For a column of 140, words 160 wide give a scale of 0.875. Words 200 wide would need 0.7
        // and are held at 0.8, about 160, which is still too wide, so the tracking goes next and
        // eliding deals with what is left.
        if (natural > *width) font = headingFont(std::max(0.8, *width / natural));
        // This desktop's face runs wider than the one the widths were chosen for: the tracking goes
        // before any letter is cut.
        if (advance(font) > *width) font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    }
    label->setFont(font);
    label->setElided(true);
    return label;
}

// Gives the heading line and the rows the same margins and spacing, without which equal column
// widths would still not line up.
QHBoxLayout* columnsLayout(QWidget* row)
{
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(16, 0, 16, 0);
    columns->setSpacing(12);
    return columns;
}

// The footnote under the table, on the soft fill, a hairline above it when rows stand there.
class Footnote final : public QWidget {
public:
    explicit Footnote(QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 9, 16, 9);
        auto* text = new ThemedLabel(qt(C::clientProjectsDetail), P::text3, this);
        text->setObjectName(QStringLiteral("clientProjectsFootnote"));
        text->setFont(systemFont(12));
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    void setRuled(bool ruled)
    {
        ruled_ = ruled;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), resolve(P::sunken, *this));
        if (ruled_) painter.fillRect(QRect(0, 0, width(), 1), resolve(P::line, *this));
    }

private:
    bool ruled_ = false;
};

} // namespace

ClientProjectRow::ClientProjectRow(AppModel& model, ConcourseProject project, QWidget* parent)
    : QWidget(parent), model_(&model), project_(std::move(project))
{
    setObjectName(QStringLiteral("clientProjectRow"));
    setFixedHeight(44);
    auto* columns = columnsLayout(this);
    auto* first = new QHBoxLayout;
    first->setSpacing(10);
    // Keeps its size whether or not there is a route to draw, so the names start at the same place
    // in every row.
    routeSlot_ = new QWidget(this);
    routeSlot_->setFixedSize(10, 10);
    first->addWidget(routeSlot_);
    name_ = new ThemedLabel(QString(), P::text1, this);
    name_->setFont(systemFont(13, QFont::DemiBold));
    name_->setElided(true);
    first->addWidget(name_, 1);
    columns->addLayout(first, 1);
    client_ = new ThemedLabel(QString(), P::text2, this);
    client_->setObjectName(QStringLiteral("clientText"));
    client_->setFont(systemFont(13));
    client_->setElided(true);
    client_->setFixedWidth(clientWidth);
    columns->addWidget(client_);
    waiting_ = new ThemedLabel(QString(), P::text3, this);
    waiting_->setObjectName(QStringLiteral("waitingText"));
    waiting_->setFont(systemFont(13));
    waiting_->setElided(true);
    waiting_->setFixedWidth(waitingWidth);
    columns->addWidget(waiting_);
    openCell_ = new QWidget(this);
    auto* openCell = openCell_;
    openCell->setFixedWidth(openWidth);
    auto* openLayout = new QHBoxLayout(openCell);
    openLayout->setContentsMargins(0, 0, 0, 0);
    openLayout->addStretch(1);
    switch_ = new KestroveSwitch(QString(), openCell);
    switch_->setObjectName(QStringLiteral("openSwitch"));
    switch_->setShowsOwnerValue(true);
    openLayout->addWidget(switch_);
    columns->addWidget(openCell);
    chevron_ = new IconButton(IconButtonStyle{20}, this);
    chevron_->setObjectName(QStringLiteral("clientSettings"));
    chevron_->setAccessibleName(QStringLiteral("Client"));
    chevron_->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        const QRectF small(box.center().x() - 5, box.center().y() - 5, 10, 10);
        drawSymbol(painter, "chevron.right", small, ink, 1.3);
    });
    chevronCell_ = new QWidget(this);
    auto* chevronCell = chevronCell_;
    chevronCell->setFixedSize(chevronWidth, 20);
    chevron_->setParent(chevronCell);
    // Centres the 20 wide button on the 12 wide cell: (12 - 20) / 2 = -4.
    chevron_->setGeometry(-4, 0, 20, 20);
    columns->addWidget(chevronCell);

    // Asks for the opposite of what is shown, counting on the switch not having flipped itself
    // before the click is reported.
    connect(switch_, &QAbstractButton::clicked, this, [this] { setOpen(!switch_->isChecked()); });
    connect(chevron_, &QAbstractButton::clicked, this, [this] { openSettings(); });
    // Comes last because refresh writes to the labels, the slot, the switch and the chevron made
    // above.
    refresh();
}

void ClientProjectRow::setProject(const ConcourseProject& project)
{
    project_ = project;
    refresh();
}

void ClientProjectRow::refresh()
{
    std::vector<ProjectSummary> summaries;
    if (model_ && model_->store()) summaries = model_->store()->projects();
    const ClientProjectFace face = clientProjectFace(project_, summaries, sending_);
    // The dot is made anew at each refresh, so the old one is deleted first and the pointer
    // cleared for the case with no route.
    delete route_;
    route_ = nullptr;
    if (face.route) {
        route_ = new RouteDot(*face.route, 10, routeSlot_);
        route_->setGeometry(0, 0, 10, 10);
        // Qt leaves a child hidden when it is added to a parent already on show, so a dot made by
        // a later refresh needs this call.
        route_->show();
    }
    name_->setText(qt(face.name));
    client_->setText(qt(face.client));
    client_->setColour(face.clientDimmed ? P::text3 : P::text2);
    waiting_->setText(qt(face.waiting));
    waiting_->setColour(face.waitingHighlighted ? P::accentInk : P::text3);
    switch_->setChecked(face.open);
    // Busy while its change is out: a switch pressed from the keyboard keeps the keyboard.
    setBusy(*switch_, face.switchBusy);
    switch_->setAccessibleName(qt(face.switchLabel));
    // Every row's chevron is "Client": told apart by the Project it opens.
    describeByRow(*chevron_, qt(face.name));
}

// The order has to match the headings given to readAsTable: five cells, the last under the column
// without a heading.
std::vector<QWidget*> ClientProjectRow::cells() const
{
    return {name_, client_, waiting_, openCell_, chevronCell_};
}

void ClientProjectRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), resolve(P::line, *this));
}

void ClientProjectRow::setOpen(bool open)
{
    // Presence is tested, not the value: a closing in flight holds false and still has to stop a
    // second press.
    if (sending_ || !model_) return;
    // Set and drawn before the task is spawned, so finishSending can only come after it, and the
    // switch shows the press at once.
    sending_ = open;
    refresh();
    spawn(model_->executor(), sendOpen(model_, QPointer<ClientProjectRow>(this), project_.id, open));
}

// Runs when the send has ended, however it ended; with nothing in flight the face is computed
// again from the Project the row holds.
void ClientProjectRow::finishSending()
{
    sending_.reset();
    refresh();
}

void ClientProjectRow::openSettings()
{
    if (!model_) return;
    model_->openProjectSettings(project_.id, Copy::ProjectSettings::Section::client);
    openMainWindow();
}

ClientProjects::ClientProjects(AppModel& model, std::vector<ConcourseProject> projects, QWidget* parent)
    : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("clientProjects"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* block = new Captioned(std::string(C::clientProjects), std::nullopt, false, this);
    outer->addWidget(block);
    auto* card = new ConcourseCard(block);
    block->addContent(card);

    // The headings and the rows under them, heard as the table they show: a screen reader moves
    // by cell and says the heading of the column it is in.
    table_ = new QWidget(card);
    table_->setObjectName(QStringLiteral("clientProjectsTable"));
    rows_ = new QVBoxLayout(table_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    card->column()->addWidget(table_);

    header_ = new QWidget(table_);
    header_->setFixedHeight(28);
    auto* headings = columnsLayout(header_);
    auto* project = columnHeading(C::columnProject, header_);
    headings->addWidget(project, 1);
    auto* client = columnHeading(C::columnClient, header_, clientWidth);
    headings->addWidget(client);
    auto* waiting = columnHeading(C::columnWaitingOnTeam, header_, waitingWidth);
    headings->addWidget(waiting);
    auto* open = columnHeading(C::columnOpen, header_, openWidth);
    open->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headings->addWidget(open);
    // Holds the room of the chevron column, which has no heading label.
    headings->addSpacing(chevronWidth);
    rows_->addWidget(header_);
    // The callback reads rowList_ each time it is asked, so it needs no renewal when rows change.
    // The null heading stands for the chevron column.
    readAsTable(*table_, {project, client, waiting, open, nullptr}, [this] {
        std::vector<std::vector<QWidget*>> cells;
        for (const auto* row : rowList_) cells.push_back(row->cells());
        return cells;
    });
    footnote_ = new Footnote(card);
    card->column()->addWidget(footnote_);

    turnOff_ = new TurnOffButton(model, block);
    block->addContent(turnOff_);

    // Rows read the store again here but none is added or removed; that happens only through
    // setProjects.
    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::projects || property == StoreProperty::connection)
            for (auto* row : rowList_) row->refresh();
    });
    // Called before motion_ is made, so the first rows are put in place without animation.
    setProjects(projects);
    // Down to the rows: a Project that comes or goes fades as the rows, the footnote and Turn off
    // glide to their places and the card follows.
    motion_ = new LayoutMotion(*this, {4});
}

void ClientProjects::setProjects(const std::vector<ConcourseProject>& projects)
{
    // The list is captured by reference, which counts on play running the change before it
    // returns.
    if (motion_) return motion_->play(Animation::gentle(), [this, &projects] { showProjects(projects); });
    showProjects(projects);
}

// Sorts the Projects into stay, come and go. With rows 1, 2, 3 and a new list of 3, 4, row 3 is
// updated in place, 4 is made, and 1 and 2 are what remains in kept and are deleted.
void ClientProjects::showProjects(const std::vector<ConcourseProject>& projects)
{
    std::map<std::int64_t, ClientProjectRow*> kept;
    for (auto* row : rowList_) kept[row->projectId()] = row;
    std::vector<ClientProjectRow*> next;
    for (const auto& project : projects) {
        ClientProjectRow* row = nullptr;
        if (const auto found = kept.find(project.id); found != kept.end()) {
            row = found->second;
            // Taken out once matched, so that what is left afterwards is just the rows to delete.
            // It also means an id listed twice gets a second row instead of the same widget twice.
            kept.erase(found);
            row->setProject(project);
        } else {
            row = new ClientProjectRow(*model_, project);
        }
        next.push_back(row);
    }
    // Goes by id, not by place in the table, so each row's place is looked up afresh after the
    // ones before it were erased.
    for (auto& [id, row] : kept) {
        // The keyboard on a leaving row goes to the same control of the row now in its place, else
        // of the one above, else on to Turn off: the table is left where the user was in it. Its
        // place is in the list as it will stand: after the rows above it that stay.
        const auto at = std::size_t(std::find(rowList_.begin(), rowList_.end(), row) - rowList_.begin());
        if (holdsFocus(*row)) {
            // With rows A, B, C and B leaving, A stays at 0, so stands becomes 1: the first heir
            // is C at 1, the next A at 0, then Turn off.
            std::size_t stands = 0;
            for (std::size_t above = 0; above < at; ++above)
                if (const auto stays = std::find(next.begin(), next.end(), rowList_[above]); stays != next.end())
                    stands = std::size_t(stays - next.begin()) + 1;
            const std::vector<QWidget*> controls = focusablesIn(*row);
            // The position of the focused control within its row, so that the keyboard can move
            // from a switch to a switch and from a chevron to a chevron.
            const auto place = std::size_t(std::find(controls.begin(), controls.end(), row->window()->focusWidget()) -
                                           controls.begin());
            std::vector<QWidget*> heirs;
            // When no row above stays, stands - 1 wraps round to the largest size_t, and the
            // bounds check in the loop drops it. The same check drops stands when the last row
            // leaves.
            for (const std::size_t near : {stands, stands - 1})
                if (near < next.size()) heirs.push_back(next[near]);
            heirs.push_back(turnOff_);
            passFocusOn(*row, heirs, place);
        }
        // Out of the table before it goes: what it tells a screen reader as it goes reads the rows.
        rowList_.erase(rowList_.begin() + std::ptrdiff_t(at));
        // Deleted at once and only after the focus was passed on; Qt takes a deleted widget out of
        // its layout by itself.
        delete row;
    }
    // Taking out every row and adding them again in order puts the layout in the new order, with
    // the heading line left first. Removing a widget from a layout does not destroy it, so rows
    // that stay keep their state; a new row has nothing to be removed from and gets its parent
    // when added.
    for (auto* row : next) rows_->removeWidget(row);
    for (auto* row : next) rows_->addWidget(row);
    // Has to be in place before tableRowsChanged below, because the table's cells are read from
    // rowList_.
    rowList_ = std::move(next);
    header_->setVisible(!projects.empty());
    static_cast<Footnote*>(footnote_)->setRuled(!projects.empty());
    tableRowsChanged(*table_);
}

// Answers null for a Project that has no row. The pointer lasts only until a later setProjects
// drops that Project.
ClientProjectRow* ClientProjects::row(std::int64_t projectId) const
{
    for (auto* row : rowList_)
        if (row->projectId() == projectId) return row;
    return nullptr;
}

} // namespace kestrove::app
