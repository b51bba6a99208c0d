/*
 * Shows one source's settings as a column of sections and sends the edits made there to the store.
 * Data comes in through setDetail: the first record builds the widgets, later ones are turned into
 * a face and only compared with the last one, so that what differs changes in place. Edits go out
 * through apply, or through the popover for a new version, as coroutines that hold guarded
 * pointers to the model and the reader. An edit does not touch the widgets itself; they change
 * when setDetail is next given a record.
 */
#include "Kestrove/Knowledge/SourceSettings.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/KestroveSwitchStyle.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/SourceReader.h"
#include "Kestrove/Knowledge/VersionRow.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace SR = Copy::SourceReader;

namespace {

// The store keeps the answer; the column only hears whether the edit went through.
Task<void> discardSourceAnswer(Task<KnowledgeSourceDetail> answer)
{
    co_await std::move(answer);
}

// Outlives the reader: a change sent just before it closed still shows its toast.
Task<void> applySourceChange(QPointer<AppModel> model, std::int64_t sourceId, SourceChanges changes,
                             std::string message, bool closesReader, QPointer<SourceReader> reader)
{
    // A QPointer turns null once its object is destroyed, so each is tested just before its use:
    // the model here, the reader again after the wait. Without a model or a store the change is
    // dropped.
    if (!model) co_return;
    const auto store = model->store();
    if (!store) co_return;
    // Named first: GCC 12 mishandles a temporary std::function made inside a co_await expression.
    AppModel::Operation operation = [store, sourceId, changes] {
        return discardSourceAnswer(store->updateKnowledgeSource(sourceId, changes));
    };
    const bool succeeded = co_await model->perform(std::move(message), std::move(operation));
    // The reader may have been closed during the wait, hence the test of the pointer. A failed
    // change leaves the sheet open.
    if (succeeded && closesReader && reader) reader->dismiss();
}

// Sends the text as a new version and reports to the popover's save whether it went through. On
// success the popover is closed as well; on failure it is left open, so what was typed is not
// taken away. A missing model or store counts as failure.
Task<bool> addSourceVersion(QPointer<AppModel> model, QPointer<SourceReader> reader, std::int64_t sourceId,
                            std::string content, std::optional<std::string> note)
{
    if (!model) co_return false;
    const auto store = model->store();
    if (!store) co_return false;
    AppModel::Operation operation = [store, sourceId, content, note] {
        return discardSourceAnswer(store->reviseKnowledgeSource(sourceId, content, std::nullopt, note));
    };
    const bool succeeded = co_await model->perform(std::string(SR::versionAdded), std::move(operation));
    if (succeeded && reader) reader->endRevising();
    co_return succeeded;
}

// The authority menu's label: the pill of the current authority with a small disclosure chevron,
// sized to fit, without a border of its own.
class AuthorityMenuButton final : public QAbstractButton {
public:
    // The pill and the chevron are child widgets that do all the drawing. Both let mouse events
    // through, so a press anywhere on them reaches the button.
    AuthorityMenuButton(const AuthorityPill& pill, QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 9);
        setObjectName(QStringLiteral("sourceAuthorityMenu"));
        setCursor(Qt::PointingHandCursor);
        // Not painted, as paintEvent draws nothing; it carries the current choice in words, and
        // setPill keeps it in step with the pill.
        setText(qt(pill.label));
        setAccessibleName(qt(SR::authority));
        // Its pill is the choice it shows.
        readAsPicker(*this);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        pill_ = new StatusPill(std::string(pill.label), std::string(pill.symbol), pill.tone, false, false, this);
        pill_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(pill_, 0, Qt::AlignVCenter);
        auto* chevron = new SymbolView("chevron.down", 8, P::text3, this);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }

    // Under the fixed size policy this hint is the button's size, so a longer label makes it
    // wider.
    QSize sizeHint() const override { return layout()->sizeHint(); }

    // Swaps in a newly made pill, keeping its place before the chevron.
    void setPill(const AuthorityPill& pill)
    {
        setText(qt(pill.label));
        auto* shown = new StatusPill(std::string(pill.label), std::string(pill.symbol), pill.tone, false, false, this);
        shown->setAttribute(Qt::WA_TransparentForMouseEvents);
        // replaceWidget hands back the old layout item, which the caller must delete. The old pill
        // itself is still a child of the button and is deleted separately.
        delete layout()->replaceWidget(pill_, shown);
        delete pill_;
        pill_ = shown;
        // A child added to a parent that is already on screen stays hidden until it is shown;
        // before that, it appears together with the parent.
        if (isVisible()) pill_->show();
        // Has the surrounding layout ask for the size hint again, since the new pill may have
        // another width.
        updateGeometry();
    }

protected:
    // QAbstractButton leaves this pure virtual, so it must be defined even though the children
    // draw everything.
    void paintEvent(QPaintEvent*) override {}

private:
    StatusPill* pill_ = nullptr;
};

ThemedLabel* columnText(const std::string& text, double size, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(systemFont(size));
    label->setWordWrap(true);
    return label;
}

} // namespace

// Leaves the column empty; its sections are made when setDetail brings the first record.
SourceSettings::SourceSettings(AppModel& model, SourceReader& reader, QWidget* parent)
    : QWidget(parent), model_(model), reader_(reader)
{
    setObjectName(QStringLiteral("sourceSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

void SourceSettings::setDetail(const KnowledgeSourceDetail& detail)
{
    const Copy::Dates::FormatStyle dates{platform::userLocale(), timeZone(model_.timeReference())};
    SourceSettingsFace face = sourceSettingsFace(detail, dates);
    // Kept even when the face turns out equal, because the changes sent later are worked out from
    // this record and not from the face.
    detail_ = detail;
    if (!built_) {
        face_ = std::move(face);
        build();
        return;
    }
    // A record that differs only in what the column does not show ends here, without starting a
    // motion.
    if (face == face_) return;
    // face_ must hold the new values before showFace runs, as the place methods read it; the
    // former ones are passed along for comparison.
    const SourceSettingsFace was = std::exchange(face_, std::move(face));
    showFace(was);
}

// Adds a titled block to the column and returns its widget, to be the parent of what goes in, and
// its inner layout. The title keeps its own distance of 8, while `spacing` applies between the
// rows of the body. content_ must exist by now, as it is the block's parent.
SourceSettings::Section SourceSettings::addSection(QVBoxLayout& column, std::string_view title, int spacing)
{
    auto* block = new QWidget(content_);
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(new SignLabel(std::string(title), false, P::text3, 9.5, block));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(spacing);
    stack->addLayout(body);
    column.addWidget(block);
    return {block, body};
}

// Runs once, from the first setDetail, after face_ is set. It makes the widgets that stay for the
// column's life and leaves facts, original and versions to the place methods, which later updates
// call again.
void SourceSettings::build()
{
    built_ = true;
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("sourceSettingsContent"));
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(22);

    const auto [authority, authorityStack] = addSection(*column, SR::authority, 6);
    authority_ = new AuthorityMenuButton(face_.authority, authority);
    connect(authority_, &QAbstractButton::clicked, this, [this] {
        // A new menu is made for each press and deletes itself when it closes. popup returns at
        // once, so the menu has to live on the heap beyond this handler.
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("sourceAuthorityChoices"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const SourceAuthority choice : sourceAuthorityChoices) {
            const AuthorityPill pill = authorityPill(choice);
            auto* action = menu->addAction(symbolMenuIcon(pill.symbol, *this, P::text1), qt(pill.label));
            // The choice is captured by value, as the loop has moved on by the time an entry is
            // picked.
            connect(action, &QAction::triggered, this, [this, choice] { chooseAuthority(choice); });
        }
        // Opens at the button's lower left corner.
        menu->popup(authority_->mapToGlobal(QPoint(0, authority_->height())));
    });
    authorityStack->addWidget(authority_, 0, Qt::AlignLeft);
    meaning_ = columnText(face_.authorityMeaning, 11, P::text3, authority);
    meaning_->setObjectName(QStringLiteral("sourceAuthorityMeaning"));
    authorityStack->addWidget(meaning_);

    // Who may read it. The switches show the stored record: a press only asks, and the knob
    // glides once the server's answer is stored.
    // Named members rather than a binding: the row lambda below captures them.
    const Section accessSection = addSection(*column, SR::whoMayRead, 8);
    auto* const access = accessSection.owner;
    auto* const accessStack = accessSection.stack;
    // Makes one line of a title and its switch. The title takes the spare width, which keeps the
    // switches of both lines aligned at the right edge.
    const auto switchRow = [&](std::string_view label, bool on, const char* name) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        ThemedLabel* title = columnText(std::string(label), 12.5, P::text1, access);
        row->addWidget(title, 1, Qt::AlignVCenter);
        auto* toggle = new KestroveSwitch(qt(label), access);
        nameByTitle(*title, *toggle);
        toggle->setObjectName(QString::fromLatin1(name));
        toggle->setShowsOwnerValue(true);
        toggle->setChecked(on);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        accessStack->addLayout(row);
        return toggle;
    };
    aiAccess_ = switchRow(SR::aiMayReadThis, face_.aiAccess, "sourceAIAccess");
    // The switch still shows the stored value here, so its opposite is what the press asks for: a
    // switch standing on sends false.
    connect(aiAccess_, &QAbstractButton::clicked, this, [this] { setAIAccess(!aiAccess_->isChecked()); });
    shareable_ = switchRow(SR::clientShareable, face_.shareable, "sourceShareable");
    connect(shareable_, &QAbstractButton::clicked, this, [this] { setShareable(!shareable_->isChecked()); });
    accessNote_ = columnText(face_.accessNote, 11, P::text3, access);
    accessNote_->setObjectName(QStringLiteral("sourceAccessNote"));
    accessStack->addWidget(accessNote_);

    // About.
    const Section aboutSection = addSection(*column, SR::about, 6);
    about_ = aboutSection.owner;
    aboutStack_ = aboutSection.stack;
    // Facts get a layout of their own inside the section, so that taking them out and adding them
    // again cannot put them below the original's link.
    factStack_ = new QVBoxLayout;
    factStack_->setContentsMargins(0, 0, 0, 0);
    factStack_->setSpacing(6);
    aboutStack_->addLayout(factStack_);
    // No fact rows exist yet, so each one is made new and the animation passed here goes unused.
    placeFacts(Animation::standard());
    placeOriginal();

    // Versions; they only inform, the reader always shows the current text.
    const Section versionSection = addSection(*column, SR::versions, 10);
    versions_ = versionSection.owner;
    // Separate from the section's layout for the same reason as the facts: rows added later stay
    // above the button.
    versionStack_ = new QVBoxLayout;
    versionStack_->setSpacing(10);
    versionSection.stack->addLayout(versionStack_);
    placeVersions();
    addVersion_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, versions_);
    addVersion_->setObjectName(QStringLiteral("sourceAddVersion"));
    addVersion_->setText(qt(SR::addVersionEllipsis));
    connect(addVersion_, &QAbstractButton::clicked, this, [this] { addVersion(); });
    versionSection.stack->addWidget(addVersion_, 0, Qt::AlignLeft);

    archive_ = new StyledButton(GhostButtonStyle{ControlSize::small}, content_);
    archive_->setObjectName(QStringLiteral("sourceArchive"));
    archive_->setText(qt(face_.archiveTitle));
    LayoutMotion::setSizeFollows(*archive_);
    connect(archive_, &QAbstractButton::clicked, this, [this] { archiveOrRestore(); });
    column->addWidget(archive_, 0, Qt::AlignLeft);
    // Takes up the height left over, so the sections stay at the top.
    column->addStretch(1);

    layout()->addWidget(content_);
    // Two levels down are a section's facts and versions, which come and go.
    motion_ = new LayoutMotion(*content_, {.depth = 2});
}

// Brings the widgets from `was` to face_, touching a part only where the two differ or handing it
// the new words to fade to. All changes are made inside one play call, so a fact that goes and a
// version that arrives belong to the same motion. The fades use the animation chosen with the
// reduced-motion setting in mind.
void SourceSettings::showFace(const SourceSettingsFace& was)
{
    const Animation& fade = motion(Animation::standard(), reducesMotion());
    motion_->play(Animation::standard(), [this, &was, &fade] {
        if (face_.authority != was.authority)
            crossFadeWords(*authority_, [this] { static_cast<AuthorityMenuButton*>(authority_)->setPill(face_.authority); },
                           fade);
        crossFadeText(*meaning_, qt(face_.authorityMeaning), fade);
        // The record's value, gliding from where the knob stands.
        if (aiAccess_->isChecked() != face_.aiAccess) aiAccess_->glideTo(face_.aiAccess);
        // Compared with the switch itself rather than with the former face, since what counts is
        // where the knob stands now.
        if (shareable_->isChecked() != face_.shareable) shareable_->glideTo(face_.shareable);
        crossFadeText(*accessNote_, qt(face_.accessNote), fade);
        if (face_.facts != was.facts) placeFacts(fade);
        if (face_.original != was.original) placeOriginal();
        if (face_.versions != was.versions) placeVersions();
        if (face_.archiveTitle != was.archiveTitle)
            crossFadeWords(*archive_, [this] { archive_->setText(qt(face_.archiveTitle)); }, fade);
    });
}

// Matches rows to facts by label. With rows A, B, C and facts A, C, D, the rows of A and C are
// kept, D gets a new one, and B is left over in factRows_ and removed.
void SourceSettings::placeFacts(const Animation& fade)
{
    // A fact keeps its row by its label and cross-fades to new words; one that comes or goes
    // plays in the column's motion.
    std::vector<FactRow> kept;
    for (const SourceFact& fact : face_.facts) {
        const auto same = std::find_if(factRows_.begin(), factRows_.end(), [&](const FactRow& row) {
            return row.label == fact.label;
        });
        if (same != factRows_.end()) {
            crossFadeText(*same->value, qt(fact.value), fade);
            // Copied before the erase, which invalidates the iterator. Taking the row out of
            // factRows_ also means that a second fact with the same label gets its own row.
            kept.push_back(*same);
            factRows_.erase(same);
            continue;
        }
        auto* row = new QWidget(about_);
        row->setObjectName(QStringLiteral("sourceFact"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* label = columnText(fact.label, 12, P::text3, row);
        label->setWordWrap(false);
        line->addWidget(label, 0, Qt::AlignTop);
        line->addStretch(1);
        auto* value = columnText(fact.value, 12, P::text1, row);
        value->setObjectName(QStringLiteral("sourceFactValue"));
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
        line->addWidget(value, 0, Qt::AlignTop);
        // A row added while the section is on screen has to be shown by hand; during the first
        // build it appears with its parents.
        if (about_->isVisible()) row->show();
        kept.push_back({fact.label, row, value});
    }
    // What is still here matched no fact. Such rows are hidden at once because deleteLater waits
    // for the event loop, and until then a visible row would keep its space.
    for (const FactRow& gone : factRows_) {
        gone.row->hide();
        gone.row->deleteLater();
    }
    factRows_ = std::move(kept);
    // All rows are taken out before any is put back, so the layout ends in the order of the face,
    // wherever new rows fall among the kept ones. For a row that is not in the layout yet, the
    // removal does nothing.
    for (const FactRow& row : factRows_) factStack_->removeWidget(row.row);
    for (const FactRow& row : factRows_) factStack_->addWidget(row.row);
}

// Does not update in place: the old widget is dropped and a new one made, since a link and a plain
// text are different widgets.
void SourceSettings::placeOriginal()
{
    if (original_) {
        original_->hide();
        aboutStack_->removeWidget(original_);
        original_->deleteLater();
        original_ = nullptr;
    }
    // Both are cleared first, as they pointed into the widget just dropped. At most one is set
    // again below, and neither when the source has no original.
    originalLink_ = nullptr;
    originalText_ = nullptr;
    if (!face_.original) return;
    original_ = new QWidget(about_);
    original_->setObjectName(QStringLiteral("sourceOriginal"));
    auto* holder = new QVBoxLayout(original_);
    holder->setContentsMargins(0, 2, 0, 0);
    if (face_.original->openable) {
        auto* link = new TimelineLink(std::string(SR::openTheOriginal), std::string("arrow.up.right.square"),
                                      P::accentInk, 12, original_);
        link->setObjectName(QStringLiteral("sourceOpenOriginal"));
        readAsLink(*link);
        link->setToolTip(qt(face_.original->address));
        connect(link, &QAbstractButton::clicked, this, [this] { openOriginal(); });
        originalLink_ = link;
        holder->addWidget(link, 0, Qt::AlignLeft);
    } else {
        // Not an address the desktop may open: shown for what it is, and never handed on.
        auto* text = columnText(face_.original->address, 11, P::text3, original_);
        text->setObjectName(QStringLiteral("sourceOriginalText"));
        // The label is elided to the column's width, so the tooltip is where the whole address can
        // be read.
        text->setToolTip(qt(face_.original->address));
        text->setElided(true);
        originalText_ = text;
        holder->addWidget(text);
    }
    aboutStack_->addWidget(original_);
    if (about_->isVisible()) original_->show();
}

void SourceSettings::placeVersions()
{
    // A version's row stays while it shows the same line; a new version comes in at the top.
    const Copy::Dates::FormatStyle dates{platform::userLocale(), timeZone(model_.timeReference())};
    std::vector<VersionRow*> rows;
    for (const SourceVersionLine& line : face_.versions) {
        // The current flag is part of the match. When version 3 takes over from version 2, the row
        // of 2 no longer matches and is made anew without the mark, while an unchanged version 1
        // keeps its row.
        const auto same = std::find_if(versionRows_.begin(), versionRows_.end(), [&](const VersionRow* row) {
            return row->version() == line.version && row->current() == line.current;
        });
        if (same != versionRows_.end()) {
            rows.push_back(*same);
            versionRows_.erase(same);
            continue;
        }
        auto* row = new VersionRow(line.version, line.current, dates, versions_);
        if (versions_->isVisible()) row->show();
        rows.push_back(row);
    }
    // Rows left unmatched, whether their version is gone or now reads differently.
    for (VersionRow* gone : versionRows_) {
        gone->hide();
        gone->deleteLater();
    }
    versionRows_ = std::move(rows);
    // Emptied and refilled in the order of the face; appending alone would put a new version at
    // the bottom.
    for (VersionRow* row : versionRows_) versionStack_->removeWidget(row);
    for (VersionRow* row : versionRows_) versionStack_->addWidget(row);
    // Two points more above "Add version…" under the rows.
    versionStack_->setContentsMargins(0, 0, 0, versionRows_.empty() ? 0 : 2);
}

// Starts the change and returns without waiting for it. The source's id is read now, while the
// reader surely exists, and the coroutine gets copies and guarded pointers instead of this column,
// which may be destroyed before the answer comes.
void SourceSettings::apply(SourceSettingChange change)
{
    spawn(model_.executor(), applySourceChange(QPointer<AppModel>(&model_), reader_.focus().sourceId,
                                               std::move(change.changes), std::move(change.message),
                                               change.closesReader, QPointer<SourceReader>(&reader_)));
}

// Like the three methods below, it derives the change from the latest record set, so the column
// needs no notes of its own about edits under way.
void SourceSettings::chooseAuthority(SourceAuthority authority)
{
    apply(authorityChange(detail_, authority));
}

void SourceSettings::setAIAccess(bool aiAccess)
{
    apply(aiAccessChange(detail_, aiAccess));
}

void SourceSettings::setShareable(bool shareable)
{
    apply(sharingChange(detail_, shareable));
}

// No direction is passed: archiveChange has only the record to go by, and its answer also says
// whether the reader closes afterwards.
void SourceSettings::archiveOrRestore()
{
    apply(archiveChange(detail_));
}

void SourceSettings::openOriginal()
{
    // The face is tested again at the moment of opening, so an address not marked openable is not
    // handed to openLink from here.
    if (face_.original && face_.original->openable) openLink(face_.original->address);
}

// Opens the popover beside the button and gives it the function that saves. That function captures
// the id and guarded pointers but not this column, so it can still be called after the column is
// gone; the task it returns tells whether the version was added.
void SourceSettings::addVersion()
{
    const std::int64_t sourceId = reader_.focus().sourceId;
    reader_.beginRevising(addVersion_, [model = QPointer<AppModel>(&model_), reader = QPointer<SourceReader>(&reader_),
                                        sourceId](std::string content, std::optional<std::string> note) {
        return addSourceVersion(model, reader, sourceId, std::move(content), std::move(note));
    });
}

} // namespace kestrove::app
