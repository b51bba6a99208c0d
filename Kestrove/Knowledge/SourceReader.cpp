/*
 * Shows one knowledge source in a window-modal dialog: its passages or whole text beside a column
 * of settings, or a spinner or message while no record is held. Store and model changes lead to
 * refresh(), which looks the record up again and hands over to showReading() or showWaiting().
 * showReading() compares the new face with the one on show and changes as little as it can, so
 * that focus, selection and reading place survive. One keyed task loads the record and another
 * scrolls to the cited passage. The widget members point into the current body and must be reset
 * whenever that part is replaced.
 */
#include "Kestrove/Knowledge/SourceReader.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Knowledge/SourceSheet.h"
#include "Kestrove/Knowledge/PassageRow.h"
#include "Kestrove/Knowledge/ReadingText.h"
#include "Kestrove/Knowledge/SourceSettings.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyDates.h"
#include "KestroveKit/Copy/CopySourceReader.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/KnowledgeSource.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace SR = Copy::SourceReader;

namespace {

// A rounded fill behind what it holds.
class FilledBox final : public QWidget {
public:
    FilledBox(ThemedColor fill, double radius, QWidget* parent) : QWidget(parent), fill_(fill), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintRoundedBody(painter, QRectF(rect()), radius_, *this, fill_, ControlPalette::clear, 0);
    }

private:
    ThemedColor fill_;
    double radius_;
};

// The side column's ground: the sunken colour at half strength over the sheet.
class SideGround final : public QWidget {
public:
    explicit SideGround(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), withOpacity(resolve(P::canvas, *this), 0.5));
    }
};

// Used for both columns. The content follows the viewport's width, so there is no sideways
// scrolling, and neither the area nor its viewport paints a ground, which lets the colour behind
// show through.
QScrollArea* readerScroll(const char* name, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QString::fromLatin1(name));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    stopOnlyWhileItScrolls(*scroll);
    return scroll;
}


ThemedLabel* identityText(const std::string& text, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), P::text3, parent);
    label->setFont(systemFont(12));
    return label;
}

// What the header shows; the passage column's fields are compared apart.
bool sameHeader(const SourceReadingFace& a, const SourceReadingFace& b)
{
    return a.title == b.title && a.symbol == b.symbol && a.reference == b.reference && a.kindName == b.kindName &&
           a.occurred == b.occurred && a.archived == b.archived;
}

// The header takes a new reference, and the archived mark coming or going, in place: all else of
// it the same.
bool headerChangesInPlace(const SourceReadingFace& a, const SourceReadingFace& b)
{
    return a.title == b.title && a.symbol == b.symbol && a.kindName == b.kindName && a.occurred == b.occurred;
}

// Compares the face alone. Edited passages do not show up here; showReading() finds them by
// comparing the record with shownPassages_.
bool samePassageColumn(const SourceReadingFace& a, const SourceReadingFace& b)
{
    return a.earlierVersionNote == b.earlierVersionNote && a.summary == b.summary &&
           a.showsPassages == b.showsPassages && a.text == b.text;
}

} // namespace

SourceReader::SourceReader(AppModel& model, ProjectDetail project, SourceFocus focus, QWidget* parent)
    : QDialog(parent), model_(model), project_(std::move(project)), focus_(focus)
{
    setObjectName(QStringLiteral("sourceReader"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(width, height);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* watch = new StoreWatch(model_, this);
    // The signal names a property and not a source, so a change to another source's record arrives
    // here too. The comparisons in showReading() then leave the header and passages as they are.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::sourceDetails || property == StoreProperty::connection) refresh();
    });
    // The sample flag decides the wording of the unavailable message, and the time reference sets
    // the time zone that dates are shown in.
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::isSample || property == AppProperty::timeReference) refresh();
    });
    // Comes before the two tasks are made, so a body already stands when they start. scroll_ is
    // still null at this point, which refresh() checks for.
    refresh();
    load_ = new KeyedTask<std::int64_t>(*this, model_.executor(), focus_.sourceId, [this](std::int64_t sourceId) {
        return loadRecord(QPointer<SourceReader>(this), model_.store(), sourceId);
    });
    // Keyed by the passage ids. Without a record the list is empty and scrollToCited() gives up;
    // when the record arrives the key changes, say from {} to {4, 7}, and the scroll gets its real
    // run.
    scroll_ = new KeyedTask<std::vector<std::int64_t>>(*this, model_.executor(), passageIds(),
                                                       [this](const std::vector<std::int64_t>&) {
                                                           return scrollToCited(QPointer<SourceReader>(this));
                                                       });
}

SourceReader::~SourceReader() = default;

// Null without a store or while the store lacks this source. The pointer leads into the store's
// own map, so use it at once and look it up again after a wait.
const KnowledgeSourceDetail* SourceReader::detail() const
{
    const auto store = model_.store();
    if (!store) return nullptr;
    const auto& details = store->sourceDetails();
    const auto found = details.find(focus_.sourceId);
    return found == details.end() ? nullptr : &found->second;
}

std::vector<std::int64_t> SourceReader::passageIds() const
{
    std::vector<std::int64_t> ids;
    if (const auto* held = detail())
        for (const auto& passage : held->passages) ids.push_back(passage.id);
    return ids;
}

// Null when the id has no row, as when the source is shown as one whole text and rows_ is empty.
PassageRow* SourceReader::passageRow(std::int64_t passageId) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [passageId](const PassageRow* row) { return row->passage().id == passageId; });
    return found == rows_.end() ? nullptr : *found;
}

Task<void> SourceReader::loadRecord(QPointer<SourceReader> reader, std::shared_ptr<WorkspaceStore> store,
                                    std::int64_t sourceId)
{
    // The store's loading rules handle a failure; whatever the outcome, the first load has ended.
    if (store) co_await store->loadSourceDetail(sourceId);
    // The reader may have been closed during the load, so it is checked before it is touched. The
    // store is a shared pointer held by the coroutine and lasts through the wait on its own.
    if (!reader) co_return;
    // Set before refresh(), which passes it to sourceReaderState(): with no record held, this is
    // what tells a load that has ended from one still under way.
    reader->loaded_ = true;
    reader->refresh();
}

Task<void> SourceReader::scrollToCited(QPointer<SourceReader> reader)
{
    if (!reader) co_return;
    const auto* held = reader->detail();
    if (!held) co_return;
    // The id is taken out before the wait below, because the record may be replaced in the store
    // meanwhile. Afterwards only this id and the guarded reader are used.
    const auto passageId = passageToMark(*held, reader->focus_);
    if (!passageId) co_return;
    // The sheet settles first, so the passage is seen arriving in the middle.
    co_await sleepFor(std::chrono::milliseconds(180));
    if (reader) reader->scrollToPassage(*passageId);
}

void SourceReader::scrollToPassage(std::int64_t passageId)
{
    PassageRow* row = passageRow(passageId);
    // Without a row to go to, the reader neither marks nor scrolls, and an earlier mark stays as
    // it was.
    if (!row || !passageScroll_ || !passageScroll_->widget()) return;
    // Remembered for rows made later: listPassages() compares it with each passage's id, so the
    // cited passage is still marked after the column is rebuilt.
    marked_ = passageId;
    const Animation& scroll = motion(Animation::standard(), reducesMotion());
    // Tells every row and not just the cited one, so that a mark left on another passage is taken
    // off.
    for (PassageRow* each : rows_) each->setMarked(each->passage().id == passageId, &scroll);

    QWidget* content = passageScroll_->widget();
    // Brings the rows' geometry up to date; the position worked out below would otherwise come
    // from an old layout.
    if (content->layout()) content->layout()->activate();
    const int viewport = passageScroll_->viewport()->height();
    // Puts the middle of the row at the middle of the viewport. A row at 900 that is 100 high, in
    // a viewport of 600, gives 900 + 50 - 300 = 650; a row at 20 gives -230, which the clamp turns
    // into 0.
    const int centre = row->mapTo(content, QPoint(0, 0)).y() + row->height() / 2 - viewport / 2;
    QScrollBar* bar = passageScroll_->verticalScrollBar();
    // The bar's range can lag behind a layout that has just been activated, so the content's own
    // height is counted as well. Content of 1400 in a viewport of 600 allows 800 even while the
    // bar still says 0.
    const int most = std::max({0, bar->maximum(), content->height() - viewport});
    const int target = std::clamp(centre, 0, most);
    scrollTarget_ = target;
    // The bar and the row can be deleted while the animation runs, when the body or the passage
    // column is replaced, so both are guarded and checked when used.
    QPointer<QScrollBar> guarded(bar);
    QPointer<PassageRow> cited(row);
    animate(
        passageScroll_, scroll, 0, bar->value(), target,
        [guarded](double value) {
            if (guarded) guarded->setValue(static_cast<int>(std::lround(value)));
        },
        [this, cited] {
            // In view, the cited passage takes the keyboard from the reader's own controls (its
            // Done), so a screen reader says it and the menu key copies from it. Focus elsewhere
            // stays where it is.
            if (!cited) return;
            // isAncestorOf() is false for the reader itself, hence the separate test, and false
            // for a widget in another window, which therefore keeps its focus.
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || isAncestorOf(focus) || focus == this) cited->setFocus(movedFocusReason());
        });
}

void SourceReader::refresh()
{
    const KnowledgeSourceDetail* held = detail();
    const SourceReaderState state = sourceReaderState(held != nullptr, loaded_);
    if (held)
        showReading(*held);
    else
        showWaiting(state);
    // Updated after the body is shown, because showReading() needs the old values: going from
    // loading to reading must count as fresh, or it would try to change a reading body that does
    // not exist yet.
    state_ = state;
    built_ = true;
    // A new list of passages (a version just added) runs the scroll again.
    if (scroll_) scroll_->setKey(passageIds());
}

void SourceReader::clearBody()
{
    if (body_) {
        // Hidden and taken out of the column at once, so the old body does not share the dialog
        // with the new one. Deletion waits for the event loop, as the call may have come from a
        // signal of a widget inside it.
        body_->hide();
        column_->removeWidget(body_);
        body_->deleteLater();
    }
    // These pointed into the old body. Left set, they would be dangling once it is deleted, and
    // checks such as those at the start of showWaiting() would take them for widgets on show.
    body_ = nullptr;
    header_ = nullptr;
    identity_ = nullptr;
    reference_ = nullptr;
    headerMotion_ = nullptr;
    readingColumn_ = nullptr;
    done_ = nullptr;
    settings_ = nullptr;
    passageScroll_ = nullptr;
    passages_ = nullptr;
    rows_.clear();
    passageRows_ = nullptr;
    note_ = nullptr;
    noteWords_ = nullptr;
    summary_ = nullptr;
    wholeText_ = nullptr;
    archivedPill_ = nullptr;
    spinner_ = nullptr;
    unavailable_ = nullptr;
    shownPassages_.clear();
}

// Each body has its own Done button, and done_ follows the one made last.
QWidget* SourceReader::makeDoneRow(QWidget* parent)
{
    done_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, parent);
    done_->setObjectName(QStringLiteral("sourceReaderDone"));
    done_->setText(qt(SR::done));
    connect(done_, &QAbstractButton::clicked, this, [this] { dismiss(); });
    return done_;
}

void SourceReader::showWaiting(SourceReaderState state)
{
    // refresh() can come here many times while nothing visible changes. The body is kept if it
    // already shows the right thing, so the spinner does not start over and Done keeps its focus;
    // a different message does rebuild it.
    const bool unavailableShown = unavailable_ != nullptr;
    const bool spinnerShown = spinner_ != nullptr;
    const bool unavailable = state == SourceReaderState::unavailable;
    const std::string message(sourceUnavailableMessage(model_.isSample()));
    if (unavailable && unavailableShown && unavailable_->messageLabel() &&
        unavailable_->messageLabel()->text() == qt(message))
        return;
    if (!unavailable && spinnerShown) return;

    clearBody();
    setWindowTitle(qt(unavailable ? SR::unavailableTitle : SR::loading));
    body_ = new QWidget(this);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    top->addWidget(makeDoneRow(body_));
    column->addLayout(top);
    column->addStretch(1);
    if (unavailable) {
        unavailable_ = new EmptyState(std::string(SR::unavailableTitle), message, std::string("doc.questionmark"), body_);
        unavailable_->setObjectName(QStringLiteral("sourceUnavailable"));
        column->addWidget(unavailable_, 0, Qt::AlignHCenter);
    } else {
        spinner_ = new ProgressSpinner(16, body_);
        spinner_->setObjectName(QStringLiteral("sourceLoading"));
        column->addWidget(spinner_, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    column_->addWidget(body_);
}

// Builds from reading_ and points reference_, identity_, done_ and headerMotion_ at the new
// widgets. archivedPill_ is set only for an archived source, so the caller has to clear an old one
// first.
QWidget* SourceReader::makeHeader(QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("sourceReaderHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(14);

    auto* tile = new FilledBox(P::hover, 10, header);
    tile->setObjectName(QStringLiteral("sourceKindTile"));
    tile->setFixedSize(40, 40);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    auto* kind = new SymbolView(reading_.symbol, 17, P::text1, tile);
    kind->setWeight(1.15);
    tileLayout->addWidget(kind, 0, Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignTop);

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(5);
    auto* title = new LimitedLines(qt(reading_.title), brandFont(BrandFace::bold, 20), P::text1, 2, header, 560);
    title->setObjectName(QStringLiteral("sourceReaderTitle"));
    title->setSelectable(true);
    title->setToolTip(qt(reading_.title));
    // The reader is announced by its title as it opens: the title is not read again after it.
    AccessibleActions::on(*title).hidden();
    titles->addWidget(title);

    auto* identity = new QHBoxLayout;
    identity->setContentsMargins(0, 0, 0, 0);
    identity->setSpacing(6);
    auto* reference = new IdentifierText(reading_.reference, P::text3, header);
    reference->setObjectName(QStringLiteral("sourceReaderReference"));
    identity->addWidget(reference, 0, Qt::AlignVCenter);
    reference_ = reference;
    identity_ = identity;
    identity->addWidget(identityText("\u00B7", header), 0, Qt::AlignVCenter);
    identity->addWidget(identityText(reading_.kindName, header), 0, Qt::AlignVCenter);
    if (reading_.occurred) {
        identity->addWidget(identityText("\u00B7", header), 0, Qt::AlignVCenter);
        identity->addWidget(identityText(*reading_.occurred, header), 0, Qt::AlignVCenter);
    }
    // The stretch must be the line's last item before the pill is added, as showArchivedPill()
    // inserts at count() - 1. With reference, dot, kind and stretch the count is 4, and the pill
    // goes in at 3, right after the kind.
    identity->addStretch(1);
    if (reading_.archived) showArchivedPill(*header);
    titles->addLayout(identity);
    row->addLayout(titles, 1);
    row->addSpacing(8);
    row->addWidget(makeDoneRow(header), 0, Qt::AlignTop);
    headerMotion_ = new LayoutMotion(*header);
    return header;
}

void SourceReader::showArchivedPill(QWidget& header)
{
    archivedPill_ = new StatusPill(std::string(SR::archived), std::string("archivebox"), Tone::neutral, false, true, &header);
    archivedPill_->setObjectName(QStringLiteral("sourceArchivedPill"));
    // Before the stretch that ends the line.
    identity_->insertWidget(identity_->count() - 1, archivedPill_, 0, Qt::AlignVCenter);
}

// For a header whose title, symbol, kind and date are unchanged, which leaves the reference and
// the archived mark. reading_ already holds the new face; previous is the one still on show.
void SourceReader::changeHeader(const SourceReadingFace& previous)
{
    const Animation& settle = Animation::standard();
    if (reading_.reference != previous.reference)
        crossFadeText(*reference_, qt(reading_.reference), motion(settle, reducesMotion()));
    if (reading_.archived == previous.archived) return;
    // Restored, the mark fades where it stood; archived, it fades in at the line's end.
    headerMotion_->play(settle, [this] {
        if (reading_.archived) {
            showArchivedPill(*header_);
            return;
        }
        if (!archivedPill_) return;
        identity_->removeWidget(archivedPill_);
        archivedPill_->hide();
        archivedPill_->deleteLater();
        archivedPill_ = nullptr;
    });
}

QWidget* SourceReader::makePassages(const KnowledgeSourceDetail& detail, QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("sourcePassages"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 14, 12, 14);
    column->setSpacing(2);

    if (reading_.earlierVersionNote) {
        auto* note = new FilledBox(P::attentionFill, 8, content);
        note->setObjectName(QStringLiteral("sourceEarlierVersionNote"));
        auto* line = new QHBoxLayout(note);
        line->setContentsMargins(10, 10, 10, 10);
        line->setSpacing(6);
        line->addWidget(new SymbolView("clock.arrow.circlepath", 12, P::attention, note), 0, Qt::AlignTop);
        auto* words = new ThemedLabel(qt(*reading_.earlierVersionNote), P::attention, note);
        words->setFont(systemFont(12));
        words->setWordWrap(true);
        line->addWidget(words, 1);
        note_ = note;
        noteWords_ = words;
        column->addWidget(note);
        column->addSpacing(8);
    }
    if (reading_.summary) {
        auto* summary = new ReadingText(*reading_.summary, brandFont(BrandFace::roman, 14), P::text2, 3, content);
        summary->setObjectName(QStringLiteral("sourceSummary"));
        summary->setContentsMargins(10, 0, 10, 10);
        summary_ = summary;
        column->addWidget(summary);
    }
    if (reading_.showsPassages) {
        // The rows start after whatever has been added so far: at 0 on their own, or at 3 after a
        // note, its spacing and a summary. The stretch is added later and so stays below them.
        passageRows_ = new KeyedRows(*column, column->count());
        listPassages(detail.passages, false);
    } else {
        auto* text = new ReadingText(reading_.text, systemFont(13), P::text1, 3, content);
        text->setObjectName(QStringLiteral("sourceWholeText"));
        text->setContentsMargins(10, 10, 10, 10);
        wholeText_ = text;
        column->addWidget(text);
    }
    column->addStretch(1);
    // Recorded for a whole text too. Otherwise a record with passages that are not shown would
    // differ from shownPassages_ at each refresh and rebuild the column every time.
    shownPassages_ = detail.passages;
    return content;
}

void SourceReader::listPassages(const std::vector<KnowledgePassage>& passages, bool animated)
{
    std::vector<std::int64_t> ids;
    for (const KnowledgePassage& passage : passages) ids.push_back(passage.id);
    auto* content = qobject_cast<QWidget*>(passageRows_->parent());
    passageRows_->setRows(
        distinctRowKeys(rowKeys(ids)),
        [this, &passages, content](const RowKey&, std::size_t at) -> QWidget* {
            const KnowledgePassage& passage = passages[at];
            return new PassageRow(passage, marked_ == passage.id, content);
        },
        // Every passage kept keeps its row, with its hover, focus and selection; one whose words
        // changed cross-fades them in place.
        [&passages, crossFade = animated ? &motion(Animation::standard(), reducesMotion()) : nullptr](
            const RowKey&, QWidget& row, std::size_t at) {
            // The cast holds because the function above makes nothing but PassageRow widgets. A
            // null crossFade, passed when the list is first built, means no animation.
            static_cast<PassageRow&>(row).setPassage(passages[at], crossFade);
            return true;
        },
        animated);
    // Taken afresh from the keyed rows, since rows may have been added, moved or removed;
    // passageRow() and the marking both go by this list.
    rows_.clear();
    for (QWidget* row : passageRows_->rows()) rows_.push_back(static_cast<PassageRow*>(row));
    shownPassages_ = passages;
}

bool SourceReader::changePassagesInPlace(const SourceReadingFace& previous, const KnowledgeSourceDetail& detail)
{
    // The note's words and the rows can change where they stand. A note that comes or goes, a
    // different summary, or a switch between passages and whole text alters the layout itself, and
    // false tells showReading() to rebuild the column.
    if (!passageRows_ || !reading_.showsPassages || !previous.showsPassages || previous.summary != reading_.summary ||
        previous.earlierVersionNote.has_value() != reading_.earlierVersionNote.has_value())
        return false;
    if (reading_.earlierVersionNote && previous.earlierVersionNote != reading_.earlierVersionNote && noteWords_)
        crossFadeText(*noteWords_, qt(*reading_.earlierVersionNote), motion(Animation::standard(), reducesMotion()));
    if (detail.passages != shownPassages_) listPassages(detail.passages, true);
    return true;
}

void SourceReader::showReading(const KnowledgeSourceDetail& detail)
{
    const Copy::Dates::FormatStyle dates{platform::userLocale(), timeZone(model_.timeReference())};
    const SourceReadingFace face = sourceReadingFace(detail, focus_, dates);
    setWindowTitle(qt(face.title));
    const bool fresh = !built_ || state_ != SourceReaderState::reading || !body_;
    // reading_ takes the new face here, ahead of makeHeader(), makePassages() and changeHeader(),
    // which all read it. previous keeps the old one for the comparisons.
    const SourceReadingFace previous = std::exchange(reading_, face);

    if (fresh) {
        clearBody();
        body_ = new QWidget(this);
        body_->setObjectName(QStringLiteral("sourceReading"));
        readingColumn_ = new QVBoxLayout(body_);
        readingColumn_->setContentsMargins(0, 0, 0, 0);
        readingColumn_->setSpacing(0);
        header_ = makeHeader(body_);
        readingColumn_->addWidget(header_);
        readingColumn_->addWidget(new Hairline(Qt::Horizontal, body_));

        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        passageScroll_ = readerScroll("sourcePassageScroll", body_);
        setScrolledContent(*passageScroll_, makePassages(detail, passageScroll_), qt(Copy::SourceReader::passages));
        layScrollBarOverContent(*passageScroll_);
        // The passages stand as far from either side, clear of the bar laid over the trailing one.
        if (QLayout* passages = passageScroll_->widget()->layout()) {
            // The wider of the column's own margin and the room the bar needs, used on both sides:
            // a margin of 12 with 16 needed gives 16, and with 9 needed it stays 12.
            const int side = std::max(passages->contentsMargins().left(), clearOfLaidOverBar(*passageScroll_));
            passages->setContentsMargins(side, passages->contentsMargins().top(), side, passages->contentsMargins().bottom());
        }
        row->addWidget(passageScroll_, 1);
        row->addWidget(new Hairline(Qt::Vertical, body_));
        auto* side = readerScroll("sourceSideScroll", body_);
        side->setFixedWidth(SourceSettings::width);
        auto* ground = new SideGround;
        auto* groundColumn = new QVBoxLayout(ground);
        groundColumn->setContentsMargins(0, 0, 0, 0);
        settings_ = new SourceSettings(model_, *this, ground);
        groundColumn->addWidget(settings_);
        setScrolledContent(*side, ground, qt(Copy::SourceReader::details));
        layScrollBarOverContent(*side);
        // The details' own padding is barely wider than the bar: their trailing edge stands as far
        // clear of it as other lists' rows do.
        groundColumn->setContentsMargins(0, 0, std::max(0, clearOfLaidOverBar(*side) - SourceSettings::padding), 0);
        row->addWidget(side);
        readingColumn_->addLayout(row, 1);
        column_->addWidget(body_);
        settings_->setDetail(detail);
        return;
    }

    if (!sameHeader(previous, face) && headerChangesInPlace(previous, face)) {
        changeHeader(previous);
    } else if (!sameHeader(previous, face)) {
        QWidget* old = header_;
        // makeHeader() sets this only when the source is archived; for one that is not, it would
        // go on pointing at the pill in the header about to be deleted.
        archivedPill_ = nullptr;
        header_ = makeHeader(body_);
        // replaceWidget() hands back the old layout item, which the caller owns. Deleting it does
        // not delete the header widget, which is dealt with below.
        delete readingColumn_->replaceWidget(old, header_);
        old->hide();
        old->deleteLater();
    }
    // changePassagesInPlace() does its work while being asked, so it stands last: it runs only
    // when the face or the passages differ, and a rebuild follows only if it returns false.
    if ((!samePassageColumn(previous, face) || detail.passages != shownPassages_) &&
        !changePassagesInPlace(previous, detail)) {
        // The place read so far stays where it was.
        QScrollBar* bar = passageScroll_->verticalScrollBar();
        // Read before the old content is taken out, because the bar's range and value may change
        // with it.
        const int at = bar->value();
        // makePassages() sets only the pointers for the parts it builds, so the others must not
        // keep pointing into the old column.
        rows_.clear();
        passageRows_ = nullptr;
        note_ = nullptr;
        noteWords_ = nullptr;
        summary_ = nullptr;
        wholeText_ = nullptr;
        // Taking the widget out keeps the scroll area from deleting it on the spot when the new
        // content is set; it goes later, from the event loop.
        if (QWidget* old = passageScroll_->takeWidget()) {
            old->hide();
            old->deleteLater();
        }
        setScrolledContent(*passageScroll_, makePassages(detail, passageScroll_), qt(Copy::SourceReader::passages));
        if (passageScroll_->widget()->layout()) passageScroll_->widget()->layout()->activate();
        // Works only once the layout above has been activated, as the bar limits a value to its
        // current range. If the new column is shorter, the view ends at its bottom: 900 with a
        // maximum of 600 becomes 600.
        bar->setValue(at);
    }
    // Passed on even when the header and passages stayed as they were, since the face does not
    // tell whether the settings have something new to show.
    settings_->setDetail(detail);
}

void SourceReader::dismiss()
{
    reject();
}

void SourceReader::beginRevising(QWidget* anchor, ReviseSourcePopover::Save save)
{
    const KnowledgeSourceDetail* held = detail();
    // One popover at a time: a second request while one is open is dropped along with its save
    // callback, as is a request made when no record is held.
    if (revising_ || !held) return;
    revising_ = true;
    auto* popover = new ReviseSourcePopover(*held, std::move(save), model_.executor(), this);
    popover_ = popover;
    // The reader, popover and anchor are passed guarded, because the coroutine goes on after this
    // call returns and may outlast them.
    spawn(model_.executor(), presentRevising(QPointer<SourceReader>(this), QPointer<ReviseSourcePopover>(popover),
                                             QPointer<QWidget>(anchor)));
}

void SourceReader::endRevising()
{
    revising_ = false;
    if (popover_) popover_->hide();
}

Task<void> SourceReader::presentRevising(QPointer<SourceReader> reader, QPointer<ReviseSourcePopover> popover,
                                         QPointer<QWidget> anchor)
{
    // However it goes (saved, dismissed with Escape or a click outside), the reader stops revising.
    co_await presentPopover(popover.data(), anchor.data(), PopoverEdge::leading);
    // The reader may have been closed while the popover was open.
    if (reader) reader->revising_ = false;
}

void SourceReader::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::surface, *this));
}

void installSourceReader()
{
    // Assigns the function that opens a reader to the slot knowledgeSourceSheet() returns, so this
    // has to run before a sheet is asked for. The project is copied into the reader, so the
    // caller's need not outlast the call.
    knowledgeSourceSheet() = [](AppModel& model, const ProjectDetail& project, SourceFocus focus, QWidget* host) {
        // Over the host's window, so that the sheet outlives a pane rebuilt beneath it.
        auto* reader = new SourceReader(model, project, focus, host ? host->window() : nullptr);
        spawn(model.executor(), presentSheet(reader));
    };
}

} // namespace kestrove::app
