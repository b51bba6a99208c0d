/*
 * Builds the widgets of the people group once and then redraws them from a computed face. Each
 * refresh gathers the company record, clock and calendar through the form, computes a
 * ClientPeopleFace and hands its rows to KeyedRows, with buildRow as the way to make a row and
 * updateRow as the way to keep one. Presses go out through the form (invite, setWeekly,
 * askToRemove), and the outcome is seen here at the next refresh. The constructor leaves title,
 * footnote and empty text blank, so a refresh has to follow it. The form is held by reference and
 * must outlive its use here.
 */
#include "Kestrove/ClientPortal/ClientFormPeople.h"

#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/ClientPortal/ClientForm.h"
#include "Kestrove/Controls/Avatar.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleRow.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Views/GroupedForm.h"
#include "KestroveKit/Copy/CopyConcourse.h"
#include "KestroveKit/Copy/CopyConcoursePreview.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace ClientText = Copy::Concourse::Client;

namespace {

ThemedLabel* peopleText(const std::string& text, double points, ThemedColor colour, QWidget* parent,
                        FontDesign design = FontDesign::standard)
{
    return sheetLabel(text, "", systemFont(points, QFont::Normal, design), colour, parent);
}

// The person's id is kept on the row widget itself under this name, so rowOf needs no map from ids
// to rows that would have to be kept in step.
const char* const personIdProperty = "clientPersonId";

} // namespace

ClientFormPeople::ClientFormPeople(ClientForm& form, QWidget* parent) : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("clientPeople"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 2, 0);
    header->setSpacing(8);
    title_ = groupedFormHeader({}, this);
    title_->setObjectName(QStringLiteral("clientPeopleTitle"));
    title_->setContentsMargins(14, 0, 0, 0);
    title_->setMinimumHeight(24);
    header->addWidget(title_, 1, Qt::AlignVCenter);
    invite_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    invite_->setObjectName(QStringLiteral("clientInviteButton"));
    invite_->setText(qt(ClientText::inviteMenu));
    invite_->setLeadingSymbol("plus");
    connect(invite_, &QPushButton::clicked, this, [this] { form_.invite(); });
    header->addWidget(invite_, 0, Qt::AlignVCenter);
    column->addLayout(header);

    // The empty line has a section of its own, so refresh can show or hide it apart from the
    // section that holds the people.
    auto* emptyBox = new GroupedFormSection(this);
    auto* emptyRow = new QWidget(emptyBox);
    emptyRow->setFixedHeight(36);
    auto* emptyLine = new QHBoxLayout(emptyRow);
    emptyLine->setContentsMargins(14, 0, 14, 0);
    empty_ = peopleText({}, 13, P::text3, emptyRow);
    empty_->setObjectName(QStringLiteral("clientPeopleEmpty"));
    emptyLine->addWidget(empty_, 1, Qt::AlignVCenter);
    emptyBox->addRow(emptyRow);
    emptyBox_ = emptyBox;
    column->addWidget(emptyBox_);

    auto* box = new GroupedFormSection(this);
    box->setSeparators(0, true);
    box_ = box;
    column->addWidget(box_);
    // The cast is unchecked and holds only while GroupedFormSection lays its rows out in a
    // QBoxLayout; another kind of layout there would be undefined behaviour.
    rows_ = new KeyedRows(*static_cast<QBoxLayout*>(box->layout()));
    rowsMotion_ = cardRowsMotion(*box);

    footnote_ = groupedFormFooter({}, this);
    footnote_->setContentsMargins(14, 0, 14, 0);
    footnote_->setObjectName(QStringLiteral("clientPeopleFootnote"));
    column->addWidget(footnote_);
}

std::vector<QWidget*> ClientFormPeople::rows() const
{
    return rows_->rows();
}

// Searches the rows as they stand and answers null for a person who has none, which the two
// lookups below pass on.
QWidget* ClientFormPeople::rowOf(std::int64_t personId) const
{
    for (QWidget* row : rows_->rows())
        if (row->property(personIdProperty).toLongLong() == personId) return row;
    return nullptr;
}

// Null has two meanings: the person has no row, or their row was built without the weekly column.
KestroveSwitch* ClientFormPeople::weeklySwitch(std::int64_t personId) const
{
    QWidget* row = rowOf(personId);
    return row ? row->findChild<KestroveSwitch*>(QStringLiteral("clientWeeklySwitch")) : nullptr;
}

QWidget* ClientFormPeople::rowMenuButton(std::int64_t personId) const
{
    QWidget* row = rowOf(personId);
    return row ? row->findChild<QWidget*>(QStringLiteral("clientPersonMenu")) : nullptr;
}

// Looks the person up twice: in the form's current record for whom to remove, and in the last face
// for the words. Where either is missing the menu comes back empty rather than null, so a caller
// can use the pointer without a check. The menu is a child of this widget and lives as long as it
// does unless closed with deletion set, as the row's button does.
QMenu* ClientFormPeople::makeRowMenu(std::int64_t personId)
{
    auto* menu = new QMenu(this);
    const auto& people = form_.concourse().clientPeople;
    const auto person = std::find_if(people.begin(), people.end(), [personId](const auto& p) { return p.id == personId; });
    if (person == people.end()) return menu;
    const auto row = std::find_if(face_.rows.begin(), face_.rows.end(), [personId](const auto& r) { return r.id == personId; });
    if (row == face_.rows.end()) return menu;
    auto* action = addLiteralMenuItem(*menu, qt(row->menuText));
    // The person is copied into the handler, since the iterator points into the record's list and
    // could dangle if that list changed while the menu was open.
    connect(action, &QAction::triggered, this, [this, chosen = *person] { form_.askToRemove(chosen); });
    return menu;
}

QWidget* ClientFormPeople::buildRow(const ClientPersonRow& shown)
{
    auto* row = new QWidget(box_);
    row->setObjectName(QStringLiteral("clientPersonRow"));
    row->setProperty(personIdProperty, QVariant::fromValue<qlonglong>(shown.id));
    // The row heights and the fixed widths of the status and weekly columns are the same for each
    // person, which keeps those columns in line from row to row.
    row->setFixedHeight(48);
    auto* line = new QHBoxLayout(row);
    // Reads the inset from face_, not from the row given, so refresh has to store the new face
    // before any row is built or updated.
    line->setContentsMargins(12, 0, face_.trailingInset, 0);
    line->setSpacing(10);
    auto* avatar = new Avatar(shown.avatar, 22, AvatarRole::plain, row);
    // The row's name says whose it is.
    AccessibleActions::on(*avatar).hidden();
    line->addWidget(avatar, 0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = peopleText(std::string(shown.name), 13, P::text1, row);
    name->setObjectName(QStringLiteral("clientPersonName"));
    name->setElided(true);
    names->addWidget(name);
    // Heard first, as it reads on screen, and by the switch and the menu as the row they act on.
    row->setAccessibleName(qt(shown.name));
    // The row takes the name as its own spoken name just above, and updateRow has to set both
    // again when a name changes.
    AccessibleActions::on(*row).group({name});
    auto* email = peopleText(std::string(shown.emailAddress), 11, P::text3, row, FontDesign::monospaced);
    email->setObjectName(QStringLiteral("clientPersonEmail"));
    email->setElided(true, Qt::ElideMiddle);
    email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    names->addWidget(email);
    line->addLayout(names, 1);

    auto* status = peopleText(std::string(shown.status), 12, P::text3, row);
    status->setObjectName(QStringLiteral("clientPersonStatus"));
    status->setFixedWidth(132);
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(status, 0, Qt::AlignVCenter);

    // The weekly column and the menu exist only in rows that show them. They are not hidden and
    // shown later: when either comes or goes, updateRow answers false and the row is made anew.
    if (shown.weeklyShown) {
        auto* weekly = new QWidget(row);
        weekly->setFixedWidth(116);
        auto* weeklyColumn = new QVBoxLayout(weekly);
        weeklyColumn->setContentsMargins(0, 0, 0, 0);
        weeklyColumn->setSpacing(2);
        auto* weeklyLine = new QHBoxLayout;
        weeklyLine->setSpacing(8);
        weeklyLine->addStretch(1);
        auto* weeklyWords = peopleText(std::string(Copy::Concourse::weeklyEmail), 12, P::text2, weekly);
        weeklyWords->setObjectName(QStringLiteral("clientWeeklyWords"));
        // The switch beside it carries the same words.
        AccessibleActions::on(*weeklyWords).hidden();
        weeklyLine->addWidget(weeklyWords, 0, Qt::AlignVCenter);
        auto* toggle = new KestroveSwitch(qt(Copy::Concourse::weeklyEmail), weekly);
        toggle->setObjectName(QStringLiteral("clientWeeklySwitch"));
        toggle->setShowsOwnerValue(true);
        toggle->setChecked(shown.weeklyOn);
        // Relies on the switch still holding the old value when clicked arrives, which goes with
        // setShowsOwnerValue: unchecked asks for true. A plain checkable button flips before the
        // signal, and the same line would then ask for the value it already had.
        connect(toggle, &QAbstractButton::clicked, this,
                [this, toggle, id = shown.id] { form_.setWeekly(id, !toggle->isChecked()); });
        weeklyLine->addWidget(toggle, 0, Qt::AlignVCenter);
        weeklyColumn->addLayout(weeklyLine);
        // Shown while the client has stopped the e-mail: why the switch is off and takes no press.
        auto* note = peopleText({}, 11, P::text3, weekly);
        // Left blank here; updateRow fills it and decides whether it is seen.
        note->setObjectName(QStringLiteral("clientWeeklyStopped"));
        note->setElided(true, Qt::ElideMiddle);
        note->setAlignment(Qt::AlignRight);
        weeklyColumn->addWidget(note);
        line->addWidget(weekly, 0, Qt::AlignVCenter);
    }

    if (shown.menuShown) {
        auto* menu = new IconButton(IconButtonStyle{22}, row);
        menu->setObjectName(QStringLiteral("clientPersonMenu"));
        menu->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
            const double side = 12;
            drawSymbol(painter, "ellipsis", QRectF(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                       ink, 1.3);
        });
        // Captures the id and not the shown row, so the menu is put together from the record and
        // face current at the press, even after the row has been updated many times.
        opensMenuOnClick(*menu, [this, menu, id = shown.id] {
            QMenu* shownMenu = makeRowMenu(id);
            // Each press makes a new menu as a child of this widget, so without deletion on close
            // they would pile up until the group itself went.
            shownMenu->setAttribute(Qt::WA_DeleteOnClose);
            // The point is the button's lower left corner, so the menu drops from just beneath it.
            shownMenu->popup(menu->mapToGlobal(QPoint(0, menu->height())));
        });
        line->addWidget(menu, 0, Qt::AlignVCenter);
    }
    // Passing the same row as old and new makes the check for differing parts succeed, so a new
    // row gets its note, descriptions, tooltip and busy state from the same code that later
    // updates it.
    updateRow(*row, shown, shown);
    return row;
}

bool ClientFormPeople::updateRow(QWidget& row, const ClientPersonRow& was, const ClientPersonRow& shown)
{
    // Has to come before any change to the widgets: a false answer means this row is to be
    // replaced, not half updated.
    if (shown.weeklyShown != was.weeklyShown || shown.menuShown != was.menuShown) return false;
    row.layout()->setContentsMargins(12, 0, face_.trailingInset, 0);
    if (auto* avatar = row.findChild<Avatar*>()) avatar->setPerson(shown.avatar);
    row.setAccessibleName(qt(shown.name));
    if (auto* name = row.findChild<ThemedLabel*>(QStringLiteral("clientPersonName"))) name->setText(qt(shown.name));
    if (auto* email = row.findChild<ThemedLabel*>(QStringLiteral("clientPersonEmail")))
        email->setText(qt(shown.emailAddress));
    if (auto* status = row.findChild<ThemedLabel*>(QStringLiteral("clientPersonStatus"))) status->setText(qt(shown.status));
    auto* toggle = row.findChild<KestroveSwitch*>(QStringLiteral("clientWeeklySwitch"));
    auto* note = row.findChild<ThemedLabel*>(QStringLiteral("clientWeeklyStopped"));
    // The two are built together, so either both are found or the row has no weekly column.
    if (toggle && note) {
        if (toggle->isChecked() != shown.weeklyOn) toggle->setChecked(shown.weeklyOn);
        note->setText(shown.stoppedNote ? qt(*shown.stoppedNote) : QString());
        note->setVisible(shown.stoppedNote.has_value());
        // Every person has one: it tells whose it is, and why it is off and takes no press while
        // the client stopped it, heard once, wherever it is found.
        describeByRow(*toggle, shown.stoppedNote ? joinSpoken({qt(shown.name), qt(*shown.stoppedNote)}, QStringLiteral(". "))
                                                 : qt(shown.name));
        describeByLine(*note, *toggle);
    }
    if (auto* menu = row.findChild<QWidget*>(QStringLiteral("clientPersonMenu"))) {
        menu->setToolTip(qt(shown.menuText));
        menu->setAccessibleName(qt(shown.menuText));
        describeByRow(*menu, qt(shown.name));
    }
    showRowBusy(row, shown);
    return true;
}

// Busy and enabled are told apart: a client who stopped the e-mail has a disabled switch that is
// not busy. Presence in sendingWeekly is what counts, so turning off, stored as false, is busy
// too. An empty removingId equals no id.
void ClientFormPeople::showRowBusy(QWidget& row, const ClientPersonRow& shown)
{
    if (auto* toggle = row.findChild<QWidget*>(QStringLiteral("clientWeeklySwitch")))
        setBusy(*toggle, form_.state().sendingWeekly.contains(shown.id), shown.weeklyEnabled);
    if (auto* menu = row.findChild<QWidget*>(QStringLiteral("clientPersonMenu")))
        setBusy(*menu, form_.state().removingId == shown.id, shown.menuEnabled);
}

// Without a model or store there is no company record, and without a model the time is a default
// instant and the calendar UTC, so a face can still be computed.
void ClientFormPeople::refresh()
{
    const std::optional<CompanyConcourse> company =
        form_.model() && form_.model()->store() ? form_.model()->store()->companyConcourse() : std::nullopt;
    const auto now = form_.model() ? form_.model()->wallClock()->now() : platform::Instant{};
    const auto calendar = form_.model() ? form_.model()->calendar() : platform::Calendar::utc();
    const auto face = clientPeopleFace(form_.project(), form_.concourse(), form_.state(), company, now, calendar);
    title_->setText(qt(face.title));
    // Its role gone, the keyboard goes on to the next control: the people's group, unnamed, would
    // be heard as nothing.
    if (!face.inviteShown) handOnFocus(*invite_);
    // Hidden only after the keyboard was handed on, because Qt moves the focus by itself when the
    // widget holding it is hidden.
    invite_->setVisible(face.inviteShown);
    footnote_->setVisible(face.footnote.has_value());
    if (face.footnote) footnote_->setText(qt(*face.footnote));
    // Read before the next line shows the box. isHidden tells of the box's own flag, whereas
    // isVisible would also be false while a parent is not on show.
    const bool emptyComes = face.emptyText && emptyBox_->isHidden();
    emptyBox_->setVisible(face.emptyText.has_value());
    if (face.emptyText) empty_->setText(qt(*face.emptyText));
    box_->setVisible(!face.rows.empty());
    // The new face goes in before the rows are set, because buildRow, updateRow and the callbacks
    // read face_. The old one is kept to tell which parts each row was built with.
    const ClientPeopleFace was = std::exchange(face_, face);
    std::vector<std::int64_t> ids;
    for (const auto& row : face_.rows) ids.push_back(row.id);
    // The closure holds was and ids by reference, so it counts on play running it before refresh
    // returns.
    rowsMotion_->play(Animation::gentle(), [&] {
        rows_->setRows(
            distinctRowKeys(rowKeys(ids)), [this](const RowKey&, std::size_t at) { return buildRow(face_.rows[at]); },
            [this, &was](const RowKey&, QWidget& row, std::size_t at) {
                const ClientPersonRow& shown = face_.rows[at];
                const auto before = std::find_if(was.rows.begin(), was.rows.end(),
                                                 [&shown](const ClientPersonRow& r) { return r.id == shown.id; });
                // A person absent from the old face has nothing to compare with, so the answer is
                // false and updateRow is not called.
                return before != was.rows.end() && updateRow(row, *before, shown);
            },
            false);
    });
    // The empty row comes where the last person's row goes: drawn through that row's fading
    // picture, the two rows' words would be seen over one another.
    if (emptyComes) LayoutMotion::comeWhenClear(*emptyBox_);
}

} // namespace kestrove::app
