/*
 * Puts a Project's Knowledge page on screen and keeps it in step with the store. A store change, a
 * finished load or a change of the Project leads to render(), which picks the progress, empty or
 * columns layout; for the columns it fills the record side row by row and hands the sources side
 * its lists and search state. Loading and searching run as keyed jobs that write their results
 * into the page and draw again, after checking that the page still lives and the job still counts.
 * Sheets are asked for by setting a request (a focus, an add mode or the recording flag) and
 * calling presentSheets(), which shows one at a time and is called again as each closes. Dropped
 * files are read in the background into a pending list that the page shares with the add sheet.
 */
#include "Kestrove/ProjectPages/ProjectKnowledgeView.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/Announcements.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Knowledge/AddSourceSheet.h"
#include "Kestrove/Knowledge/KnowledgeHeading.h"
#include "Kestrove/Knowledge/OpenQuestionRow.h"
#include "Kestrove/Knowledge/PendingSourceFile.h"
#include "Kestrove/Knowledge/ProposalsWaitingLine.h"
#include "Kestrove/Knowledge/RecordEntryRow.h"
#include "Kestrove/Knowledge/RecordItemSheet.h"
#include "Kestrove/Knowledge/SourceReader.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/ProjectPages/KnowledgePageParts.h"
#include "Kestrove/ProjectPages/KnowledgeSourcesColumn.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/BodySwap.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/LeadingPage.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Records/TaskSummary.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QAction>
#include <QBoxLayout>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace K = Copy::Knowledge;

namespace {

// Used both by the KeyedRows of the agreed and open lists and by LayoutMotion::setTransition on
// their rows, so a row leaves in the same way whichever of the two animates it.
const ShiftFade entryMotion{QSizeF(0, -6), QSizeF(24, 0)};
const ShiftFade historyMotion{QSizeF(0, 6), QSizeF(0, 0)};
// The history's note is the first of its rows, so that it comes and goes with them: under Reduce
// Motion too, nothing below it moves up by its room while they fade.
constexpr std::string_view knowledgeHistoryNoteKey = "history-note";

// The note is a plain label among RecordEntryRow widgets, so code that casts a history row must
// rule the note out first, by this test or by its place at index 0.
bool isKnowledgeHistoryNote(const RowKey& key)
{
    return key == RowKey(std::string(knowledgeHistoryNoteKey));
}

// "Nothing agreed yet." is a row of the agreed list for the same reason: as the last agreed rows
// go, they fade where they stood while it comes, and the section closes by what it really takes.
constexpr std::string_view nothingAgreedKey = "nothing-agreed";

// Asked before an agreed row is cast to RecordEntryRow, since the note under this key is a label
// and holds no item.
bool isNothingAgreedNote(const RowKey& key)
{
    return key == RowKey(std::string(nothingAgreedKey));
}

constexpr int pageMaxWidth = 1080;

// items() and sources() return references, so the empty lists they fall back on must outlive the
// call; these do, where a temporary would dangle.
const std::vector<KnowledgeItem> noItems;
const std::vector<KnowledgeSource> noSources;

// Wrapping is off unless asked for. A label that wraps gives up its one-line width, so short texts
// that should stay whole are made without it.
ThemedLabel* pageText(std::string_view text, const QFont& font, ThemedColor colour, QWidget* parent,
                      bool wraps = false)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setWordWrap(wraps);
    return label;
}

// A wrapping label whose height follows the width it will really take: layouts ask at their own
// width, which may be wider than the label may grow.
class BoundedLabel final : public ThemedLabel {
public:
    using ThemedLabel::ThemedLabel;
    // With a maximum of 520 and a layout asking at 800, the answer is the height at 520. The
    // height at 800 would be for fewer lines, and the last ones would be cut off.
    int heightForWidth(int width) const override { return ThemedLabel::heightForWidth(std::min(width, maximumWidth())); }
};

// A wrapping text with `spacing` points between its lines, at most `maxWidth` wide.
ThemedLabel* spacedText(std::string_view text, double points, double spacing, ThemedColor colour, int maxWidth,
                        QWidget* parent)
{
    // A BoundedLabel, because the maximum width set below is often less than the width its layout
    // offers.
    auto* label = new BoundedLabel(QString(), colour, parent);
    label->setFont(systemFont(points));
    label->setWordWrap(true);
    // Line height is set through the markup's style, so the label has to read its text as rich
    // text.
    label->setTextFormat(Qt::RichText);
    const double height = QFontMetricsF(label->font()).lineSpacing() + spacing;
    // The text is escaped, so a < or & in it shows as written. It is filled in after the height,
    // so that a % sequence within it is not taken for a placeholder.
    label->setText(QStringLiteral("<div style=\"line-height:%1px\">%2</div>")
                       .arg(height)
                       .arg(qt(text).toHtmlEscaped()));
    label->setMaximumWidth(maxWidth);
    // The label's own text is markup, so the plain words are given separately for assistive
    // technology.
    label->setAccessibleName(qt(text));
    return label;
}

// Installs the column as the widget's layout, so the widget must not have one yet. Margins start
// at zero, because nested stacks would otherwise add up their style's default margins; callers
// that want some set them afterwards.
QVBoxLayout* pageStack(QWidget* widget, int spacing)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Shared by the headline and the empty state's title, so the page's main line keeps its look when
// one layout takes the other's place.
QFont pageTitleFont()
{
    return spacedBrandFont(BrandFace::bold, 34, -1.19);
}

// Takes the store by value: the coroutine's frame holds a share of it, so the store outlives the
// load even if the model lets go of it meanwhile.
Task<void> loadOnStore(std::shared_ptr<WorkspaceStore> store, std::int64_t projectId)
{
    co_await store->loadKnowledge(projectId);
}

} // namespace

// ---- Parts of the page ----------------------------------------------------------------------------

// The two columns, side by side when both fit at their ideal widths, else one above the other.
class ProjectKnowledgeView::Columns final : public QWidget {
public:
    // Takes both columns as children, whatever parent they had before. There is no layout here:
    // arrange() sets their geometry by hand, and this widget answers for their height itself.
    Columns(QWidget* record, QWidget* sources, QWidget* parent) : QWidget(parent), record_(record), sources_(sources)
    {
        setObjectName(QStringLiteral("knowledgeColumns"));
        record_->setParent(this);
        sources_->setParent(this);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Without this flag the layout above would not ask heightForWidth(), and the page would
        // not grow when narrowing stacks the columns.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Worked out from the present width on each call rather than remembered, so it agrees with
    // what arrange() does at that width.
    bool sideBySide() const { return knowledgeColumnFrames(width()).sideBySide; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // With a record 600 high and sources 400 high, side by side needs the taller, 600; stacked
        // needs both and the gap between them, 600 + 56 + 400 = 1056.
        const auto frames = knowledgeColumnFrames(width);
        const int record = heightOf(*record_, frames.record);
        const int sources = heightOf(*sources_, frames.sources);
        return frames.sideBySide ? std::max(record, sources) : record + knowledgeStackGap + sources;
    }
    QSize sizeHint() const override
    {
        // The ideal widths with the gap between them: 520 + 72 + 290 = 882.
        const int ideal = 520 + knowledgeColumnGap + 290;
        return {ideal, heightForWidth(ideal)};
    }
    // No least size of its own, so the page may narrow until the columns stack. The height they
    // need is enforced by the minimum height that arrange() sets.
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The columns' contents changed height: the page asks again.
    void contentChanged()
    {
        // Both steps are needed: the first tells the layout above that the height may differ, the
        // second places the columns at once, since a changed content need not bring a resize.
        updateGeometry();
        arrange();
    }

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }
    // As this widget has no layout, Qt posts a child's request for new geometry here as a
    // LayoutRequest event. Left unhandled, a row that wraps anew would be cut off or leave a gap.
    bool event(QEvent* event) override
    {
        // A column's content asks for another height (a row drawn for the first time wraps anew).
        if (event->type() == QEvent::LayoutRequest) contentChanged();
        return QWidget::event(event);
    }

private:
    static int heightOf(const QWidget& column, int width)
    {
        // A column held at a height on its way to another (a change that plays) keeps it.
        const int height = column.hasHeightForWidth() ? column.heightForWidth(width) : column.sizeHint().height();
        // While LayoutMotion plays, the limits win over the content: a column whose content wants
        // 500 but whose maximum is held at 420 counts as 420, and what stands below it moves
        // along.
        return std::clamp(height, column.minimumHeight(), column.maximumHeight());
    }
    void arrange()
    {
        // Uses the same frames and heightOf() as heightForWidth(), so the height asked for and the
        // geometry given cannot drift apart. A change to one belongs in the other too.
        const auto frames = knowledgeColumnFrames(width());
        const int record = heightOf(*record_, frames.record);
        record_->setGeometry(0, 0, frames.record, record);
        if (frames.sideBySide)
            sources_->setGeometry(frames.record + knowledgeColumnGap, 0, frames.sources,
                                  heightOf(*sources_, frames.sources));
        else
            sources_->setGeometry(0, record + knowledgeStackGap, frames.sources, heightOf(*sources_, frames.sources));
        const int needed = heightForWidth(width());
        // Set only when it differs. A new minimum height can resize this widget and lead back into
        // arrange(), and the comparison ends that round.
        if (minimumHeight() != needed) setMinimumHeight(needed);
    }

    QWidget* record_;
    QWidget* sources_;
};

// The headline: the agreed count in ink, then the open count in muted, in the colours of the
// appearance shown.
class ProjectKnowledgeView::Headline final : public QLabel {
public:
    explicit Headline(QWidget* parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("knowledgeHeadline"));
        // The same font as the empty state's title. The markup written later sets colours only, so
        // size and weight come from here.
        setFont(pageTitleFont());
        setWordWrap(true);
        setTextFormat(Qt::RichText);
        AccessibleActions::on(*this).heading();
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    void setRuns(KnowledgeHeadline runs)
    {
        runs_ = std::move(runs);
        // Forgets the appearance the text was written for. Otherwise applyColours() would find it
        // unchanged and leave the old counts standing.
        written_.reset();
        // Both runs are read as one phrase. The open run brings its own leading space, so they are
        // joined without one.
        setAccessibleName(qt(runs_.agreed + runs_.open.value_or("")));
        applyColours();
    }
    const KnowledgeHeadline& runs() const noexcept { return runs_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The colours are fixed in the markup and do not follow a change of appearance by
        // themselves, so each paint checks them before the label draws.
        applyColours();
        QLabel::paintEvent(event);
    }

private:
    void applyColours()
    {
        const Appearance shown = appearanceOf(*this);
        // Ends the repeat: setText() below asks for another paint, which comes back here, finds
        // the appearance already written and stops.
        if (written_ == shown) return;
        written_ = shown;
        // The runs are escaped because the label reads rich text. Colours are resolved for this
        // widget at this moment, and so hold only for the appearance noted in written_.
        QString text = QStringLiteral("<span style=\"color:%1\">%2</span>")
                           .arg(resolve(P::text1, *this).name(), qt(runs_.agreed).toHtmlEscaped());
        if (runs_.open)
            text += QStringLiteral("<span style=\"color:%1\">%2</span>")
                        .arg(resolve(P::text3, *this).name(), qt(*runs_.open).toHtmlEscaped());
        setText(text);
    }

    KnowledgeHeadline runs_;
    std::optional<Appearance> written_;
};

// The toggle of the items that no longer hold: a chevron that turns while they show, the name in
// capitals and their count. The whole row takes the click.
class ProjectKnowledgeView::HistoryToggle final : public QAbstractButton {
public:
    // The count and the fold are the page's to decide: a click changes neither here but goes to
    // toggleHistory(), and the new values come back through setCount(), setUnfolded() and
    // turnTo().
    HistoryToggle(int count, bool expanded, QWidget* parent)
        : QAbstractButton(parent), count_(count), unfolded_(expanded)
    {
        new FocusMarkOver(*this, 6);
        setObjectName(QStringLiteral("historyToggle"));
        // Heard as a fold, expanded while the history shows, which the page decides: its press
        // goes through the page.
        AccessibleActions::on(*this).folds([this] { return unfolded_; });
        chevron_ = new DisclosureChevron(9, P::text3, 1.6, this);
        chevron_->resize(chevron_->sizeHint());
        // Set without an animation, since a toggle made while the history already shows starts
        // turned rather than turning into place.
        chevron_->setUnfolded(expanded);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(qt(std::string(K::replacedRejectedAnswered) + " " + std::to_string(count)));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    double turn() const noexcept { return chevron_->turn(); }
    // The chevron turns on the settle motion.
    void turnTo(bool expanded) { chevron_->setUnfolded(expanded, Animation::standard()); }

    // Follows paintEvent() from left to right: a 9 point chevron, 8 of gap, the capitals, 8 of
    // gap, the digits. A change of spacing has to be made in both.
    QSize sizeHint() const override
    {
        const QFontMetricsF caps(capsFont());
        const QFontMetricsF digits(countFont());
        const double width = 9 + 8 + caps.horizontalAdvance(capsText()) + 8 + digits.horizontalAdvance(countText());
        return {static_cast<int>(std::ceil(width)), 28};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = resolve(P::text3, *this);
        // Text starts at 17, past the chevron's 9 points and a gap of 8. The chevron is a child
        // widget and draws itself.
        double x = 9 + 8;
        painter.setPen(ink);
        painter.setFont(capsFont());
        const QFontMetricsF caps(capsFont());
        // The rectangle is 2 wider than the measured text, so that rounding does not clip its last
        // letter.
        painter.drawText(QRectF(x, 0, caps.horizontalAdvance(capsText()) + 2, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         capsText());
        x += caps.horizontalAdvance(capsText()) + 8;
        painter.setFont(countFont());
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, countText());
    }
    // The chevron is placed by hand, centred in the row's height, as the row has no layout.
    void resizeEvent(QResizeEvent*) override { chevron_->move(0, (height() - chevron_->height()) / 2); }

private:
    static QFont capsFont() { return spacedBrandFont(BrandFace::medium, 11, 2.42); }
    static QFont countFont() { return systemFont(11, QFont::Normal, FontDesign::monospaced); }
    static QString capsText() { return drawnInCapitals(K::replacedRejectedAnswered); }
    QString countText() const { return QString::number(count_); }

    int count_;
    // What assistive technology hears through folds(), kept apart from the angle at which the
    // chevron is drawn.
    bool unfolded_;
    DisclosureChevron* chevron_ = nullptr;

public:
    bool unfolded() const noexcept { return unfolded_; }
    // Changes the state that is announced and leaves the chevron alone. toggleHistory() calls
    // turnTo() after render() has passed the new state here, so the turn is seen only when the
    // user folds.
    void setUnfolded(bool unfolded)
    {
        if (unfolded == unfolded_) return;
        unfolded_ = unfolded;
        AccessibleActions::foldChanged(*this);
    }
    void setCount(int count)
    {
        // renderClosed() calls this on every pass, so an unchanged count must cost nothing. A new
        // one also changes the size hint, as 9 becoming 10 adds a digit.
        if (count == count_) return;
        count_ = count;
        setAccessibleName(qt(std::string(K::replacedRejectedAnswered) + " " + std::to_string(count)));
        updateGeometry();
        update();
    }
};

// While files are dragged over the page: the page dimmed under what a drop does, inside a dashed
// outline. It takes no clicks and fades in and out.
class ProjectKnowledgeView::DropOverlay final : public QWidget {
public:
    explicit DropOverlay(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("knowledgeDropOverlay"));
        // The overlay lies over the whole page, so without this it would take the clicks meant for
        // the controls beneath while it fades.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
        AccessibleActions::on(*this).hidden();
    }

    // Shows the overlay before a fade in, because a hidden widget is not painted, and raises it
    // above its siblings, which may have been raised since.
    void fadeTo(bool shown)
    {
        if (shown) {
            show();
            raise();
        }
        // A drag that comes back before the overlay has faded takes it back from where it is drawn:
        // the fade that went on would hide it at its end.
        stopAnimations(*this);
        // Starts from the opacity now drawn: a fade out caught at 0.4 goes from 0.4 back to 1 with
        // no jump. Hiding waits for a fade out to reach 0, so a fade in that starts at 0 does not
        // hide the overlay it has just shown.
        animate(this, Animation::quick(), 0, shown_, shown ? 1 : 0, [this, shown](double value) {
            shown_ = value;
            if (!shown && value <= 0) hide();
            update();
        });
    }
    // Above 0 while any of the overlay still shows, which setDropping() uses to tell a drag that
    // returns from a new one.
    double shown() const noexcept { return shown_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Applies to all that follows, the page's dimming included: halfway through a fade the
        // canvas colour is laid on at 0.82 × 0.5 = 0.41.
        painter.setOpacity(shown_);
        painter.fillRect(rect(), withOpacity(resolve(P::canvas, *this), 0.82));
        QPen dashes(resolve(P::accentInk, *this), 2);
        // Dashes are counted in pen widths, so with a pen of 2 this draws 8 on and 6 off.
        dashes.setDashPattern({4, 3});
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(16, 16, -16, -16), 14, 14);

        const QFont headline = systemFont(17, QFont::DemiBold);
        const QFont formats = systemFont(13);
        const double symbolSide = 30;
        const double headlineHeight = QFontMetricsF(headline).height();
        const double formatsHeight = QFontMetricsF(formats).height();
        // The height of symbol, headline and formats with two gaps of 10, so the group can be
        // centred as one. With text heights of 20 and 16 it is 30 + 10 + 20 + 10 + 16 = 86, and on
        // a page 500 high it starts at 207.
        const double total = symbolSide + 10 + headlineHeight + 10 + formatsHeight;
        double y = (height() - total) / 2;
        drawSymbol(painter, "arrow.down.doc", QRectF((width() - symbolSide) / 2, y, symbolSide, symbolSide),
                   resolve(P::text1, *this), 0.8);
        y += symbolSide + 10;
        painter.setPen(resolve(P::text1, *this));
        painter.setFont(headline);
        painter.drawText(QRectF(0, y, width(), headlineHeight), Qt::AlignHCenter | Qt::AlignVCenter, qt(K::dropToAdd));
        y += headlineHeight + 10;
        painter.setPen(resolve(P::text3, *this));
        painter.setFont(formats);
        painter.drawText(QRectF(0, y, width(), formatsHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                         qt(K::acceptedFormats));
    }

private:
    // Starts at 0, matching the hide() in the constructor, so the first drag fades in from nothing
    // and is announced.
    double shown_ = 0;
};

namespace {

// The empty state's drop box: a dashed rounded panel on the surface colour.
class EmptyDropBox final : public QWidget {
public:
    explicit EmptyDropBox(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("emptyDropBox")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen dashes(resolve(P::line, *this), 1.5);
        // Qt counts dashes in pen widths: 6 on and 5 off.
        dashes.setDashPattern({6 / 1.5, 5 / 1.5});
        painter.setPen(dashes);
        painter.setBrush(resolve(P::sunken, *this));
        // Inset by 0.75, half the pen's width. A stroke is centred on its path, so without this
        // its outer half would fall outside the widget and be cut.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
    }
};

// A plain button that is only its text, medium weight in ink.
class InkTextButton final : public QAbstractButton {
public:
    InkTextButton(std::string_view text, QWidget* parent) : QAbstractButton(parent)
    {
        setLiteralText(*this, qt(text));
        setFont(systemFont(13, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        new FocusMarkOver(*this, 4);
    }
    // Exactly the text's size, rounded up so that part of a pixel does not cut the last letter.
    // There is no padding, so the button lines up with the label beside it.
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))), static_cast<int>(std::ceil(metrics.height()))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        // The press shows only as the ink at 0.6, as there is no background to change.
        painter.setPen(withOpacity(resolve(P::text1, *this), isDown() ? 0.6 : 1));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

// What the record column was built from: it is rebuilt only when this changes.
struct ProjectKnowledgeView::RecordKey {
    // The Project's items of every status, in the store's order, so a reordering or a changed
    // proposal counts as a change too.
    std::vector<KnowledgeItem> items;
    // One entry for each open question, in the order of the open list; renderOpen() reads it by
    // that index. The account and the tasks are not compared themselves: they matter here only
    // where they change one of these answers.
    std::vector<bool> answerable;
    bool showsHistory = false;
    // Rows take the route colour when they are made, so a new colour has to reach them through a
    // rebuild.
    RouteColour route = RouteColour::unknown;

    friend bool operator==(const RecordKey&, const RecordKey&) = default;
};

// ---- The page ---------------------------------------------------------------------------------------

ProjectKnowledgeView::ProjectKnowledgeView(AppModel& model, ProjectDetail project, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project)), pending_(std::make_shared<PendingSourceFiles>())
{
    // Builds what stands for the page's whole life: the three layouts in one stack, the overlay,
    // the shortcuts and the jobs. The record's blocks are not made here but by placeRecord(), the
    // first time the columns have something to show.
    setObjectName(QStringLiteral("projectKnowledgeView"));
    setAcceptDrops(true);
    const auto page = makeLeadingPage(*this, QStringLiteral("knowledge"), pageMaxWidth, qt(projectModeTitle(ProjectMode::knowledge)));
    scroll_ = page.scroll;
    auto* content = pageStack(page.content, 0);
    content->setContentsMargins(40, 32, 40, 64);

    progress_ = new QWidget(page.content);
    progress_->setObjectName(QStringLiteral("knowledgeProgress"));
    auto* progressColumn = pageStack(progress_, 0);
    // The content's top margin already gives 32, so 28 more put the spinner 60 below the top.
    progressColumn->setContentsMargins(0, 60 - 32, 0, 0);
    progressColumn->addWidget(new ProgressSpinner(16, progress_), 0, Qt::AlignHCenter | Qt::AlignTop);
    content->addWidget(progress_);

    empty_ = buildEmptyState(page.content);
    empty_->hide();
    content->addWidget(empty_);

    // Made without a parent, as are the sources; Columns adopts both when it is built below.
    record_ = new QWidget;
    record_->setObjectName(QStringLiteral("knowledgeRecord"));
    recordMotion_ = new LayoutMotion(*record_, {2});
    // columns_ is read when the signal comes, not when it is connected. The connection can
    // therefore stand before Columns is made, as long as nothing plays on the record until then.
    connect(recordMotion_, &LayoutMotion::resized, this, [this] { static_cast<Columns*>(columns_)->contentChanged(); });
    pageStack(record_, 48);
    // The sources column calls back into the page for its actions, so the state of the sheets, the
    // query and the search is kept in one place.
    KnowledgeSourcesColumn::Actions actions;
    actions.open = [this](SourceFocus focus) { openSource(focus); };
    actions.add = [this] { startAdding(AddSourceMode::files); };
    actions.review = [this] { reviewProposals(); };
    actions.toggleSearch = [this] { toggleSearch(); };
    actions.queryEdited = [this](std::string query) { setQuery(std::move(query)); };
    sources_ = new KnowledgeSourcesColumn(std::move(actions));
    columns_ = new Columns(record_, sources_, page.content);
    columns_->hide();
    content->addWidget(columns_);
    content->addStretch(1);
    // Animates the exchange of the empty state and the columns in render(), while recordMotion_
    // handles changes within the record.
    pageMotion_ = new LayoutMotion(*page.content);

    overlay_ = new DropOverlay(this);

    recordShortcut_ = new QAction(this);
    recordShortcut_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    // The shortcuts answer only while the keyboard focus is on the page or inside it, which leaves
    // the same keys free elsewhere in the window.
    recordShortcut_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(recordShortcut_, &QAction::triggered, this, [this] { startRecording(); });
    addAction(recordShortcut_);
    searchShortcut_ = new QAction(this);
    searchShortcut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    searchShortcut_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(searchShortcut_, &QAction::triggered, this, [this] { toggleSearch(); });
    addAction(searchShortcut_);

    auto* watch = new StoreWatch(model_, this);
    // Items and sources fill the page, while the task lists and the account settle who may answer
    // an open question. Other properties are passed over, to spare a render that would change
    // nothing.
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        switch (property) {
        case StoreProperty::knowledgeItems:
        case StoreProperty::knowledgeSources:
        case StoreProperty::taskLists:
        case StoreProperty::account:
        case StoreProperty::connection: render(); break;
        default: break;
        }
    });

    // The Project's id is the key, and setProject() passes a new one on. The store is taken when
    // the job starts, so a later run uses the store the model has by then.
    load_ = new KeyedTask<std::int64_t>(*this, model_.executor(), project_.id, [this](std::int64_t projectId) {
        return runLoad(QPointer<ProjectKnowledgeView>(this), model_.store(), projectId);
    });
    // The query as typed is the key, so each edit replaces the job before it; runSearch() relies
    // on that for its pause.
    search_ = new KeyedTask<std::string>(*this, model_.executor(), query_, [this](std::string query) {
        return runSearch(QPointer<ProjectKnowledgeView>(this), model_.store(), project_.id, std::move(query));
    });
    // Draws at once from what the store already holds, without waiting for the load.
    render();
}

// Defaulted here because recordKey_ owns a RecordKey, a type complete only in this source, and
// destroying it needs the full definition.
ProjectKnowledgeView::~ProjectKnowledgeView() = default;

void ProjectKnowledgeView::setProject(const ProjectDetail& project)
{
    // An equal Project leaves the page as it is. Otherwise the details take effect before
    // render(), since the lists, the answer rights and the route colour are all read from
    // project_.
    if (project == project_) return;
    project_ = project;
    load_->setKey(project_.id);
    render();
}

// Gives the store's own list, not a copy, or an empty one where there is no store or no entry yet.
// The reference must not be held across a wait, as the store may change the list meanwhile; keep a
// copy instead, as takeFiles() does.
const std::vector<KnowledgeItem>& ProjectKnowledgeView::items() const
{
    const auto& store = model_.store();
    if (!store) return noItems;
    const auto& table = store->knowledgeItems();
    const auto found = table.find(project_.id);
    return found == table.end() ? noItems : found->second;
}

// Same terms as items(): a reference into the store, or the shared empty list.
const std::vector<KnowledgeSource>& ProjectKnowledgeView::sources() const
{
    const auto& store = model_.store();
    if (!store) return noSources;
    const auto& table = store->knowledgeSources();
    const auto found = table.find(project_.id);
    return found == table.end() ? noSources : found->second;
}

QWidget* ProjectKnowledgeView::dropOverlay() const noexcept
{
    return overlay_;
}

bool ProjectKnowledgeView::columnsSideBySide() const
{
    return static_cast<Columns*>(columns_)->sideBySide();
}

// ---- Jobs ------------------------------------------------------------------------------------------

Task<void> ProjectKnowledgeView::runLoad(QPointer<ProjectKnowledgeView> view, std::shared_ptr<WorkspaceStore> store,
                                         std::int64_t projectId)
{
    // Without a store there is nothing to wait for, and the page still counts as loaded below, so
    // the spinner does not turn for ever.
    if (store) co_await loadOnStore(store, projectId);
    // The wait may have outlived the page or been replaced by a load for another Project, so both
    // are checked before the page is touched.
    if (!view || isCancelled()) co_return;
    view->loaded_ = true;
    view->render();
}

Task<void> ProjectKnowledgeView::runSearch(QPointer<ProjectKnowledgeView> view, std::shared_ptr<WorkspaceStore> store,
                                           std::int64_t projectId, std::string query)
{
    if (!view) co_return;
    // Too short a query skips the pause: old results vanish with the keystroke, and the store is
    // not asked. Closing the search clears the query and so comes this way too.
    if (!knowledgeQueryAsks(query)) {
        view->results_.clear();
        view->searching_ = false;
        view->renderSearch();
        co_return;
    }
    // Set before the pause, so that the wait counts as searching. The former results stay in place
    // until new ones arrive, which keeps the list from flashing empty between keystrokes.
    view->searching_ = true;
    view->renderSearch();
    // Holds the request back until typing rests. If "ab" is followed by "abc" 0.1 seconds later,
    // the job for "ab" is cancelled within its 0.26 seconds and ends at the check below without
    // asking the store.
    co_await sleepIgnoringCancellation(std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(knowledgeSearchPause)));
    // A newer query (or the page going) cancelled this one: its state is no longer this job's.
    if (!view || isCancelled() || !store) co_return;
    auto found = co_await store->searchKnowledge(projectId, trimmedKnowledgeQuery(query), knowledgeSearchLimit);
    // Checked a second time, because the query may have changed while the store was answering, and
    // a late answer must not replace the results of a newer query.
    if (!view || isCancelled()) co_return;
    view->results_ = std::move(found);
    view->searching_ = false;
    view->renderSearch();
}

// ---- Actions ---------------------------------------------------------------------------------------

void ProjectKnowledgeView::openSource(SourceFocus focus)
{
    // Only records the request. If another sheet is up, presentSheets() returns at once and the
    // request waits until that sheet closes.
    focus_ = focus;
    presentSheets();
}

void ProjectKnowledgeView::startAdding(AddSourceMode mode)
{
    adding_ = mode;
    presentSheets();
}

void ProjectKnowledgeView::startRecording()
{
    // The heading's button, the shortcut and the empty state's text button all come here, and the
    // flag stays set until the sheet has closed.
    recording_ = true;
    presentSheets();
}

void ProjectKnowledgeView::reviewProposals()
{
    model_.navigate(Destination::decisions());
}

void ProjectKnowledgeView::toggleSearch()
{
    // The search opens only where there are sources to search.
    if (!showsSearch_ && sources().empty()) return;
    // Closing also empties the query, whose job then clears the results, so the search opens blank
    // the next time.
    showsSearch_ = !showsSearch_;
    if (!showsSearch_) query_.clear();
    search_->setKey(query_);
    renderSearch();
}

void ProjectKnowledgeView::setQuery(std::string query)
{
    // Nothing is drawn from here: the new key starts runSearch(), which draws the search state
    // itself.
    query_ = std::move(query);
    search_->setKey(query_);
}

double ProjectKnowledgeView::historyTurn() const
{
    // There is no toggle while no item is closed, and the turn is then 0, as for a folded history.
    return historyToggle_ ? static_cast<const HistoryToggle*>(historyToggle_)->turn() : 0;
}

void ProjectKnowledgeView::toggleHistory()
{
    // The flag is part of RecordKey, so render() finds a difference and places the history's rows.
    // It belongs to the page and so outlives the closed section.
    showsHistory_ = !showsHistory_;
    render();
    // The chevron turns into place.
    if (auto* toggle = static_cast<HistoryToggle*>(historyToggle_)) toggle->turnTo(showsHistory_);
}

void ProjectKnowledgeView::takeFiles(std::vector<std::filesystem::path> files)
{
    // The job gets its own copy of the sources, since the store's list may change while the files
    // are read. It is held by no member, so it guards the page and the model with QPointer.
    spawn(model_.executor(), readDropped(QPointer<ProjectKnowledgeView>(this), QPointer<AppModel>(&model_),
                                         std::move(files), sources()));
}

Task<void> ProjectKnowledgeView::readDropped(QPointer<ProjectKnowledgeView> view, QPointer<AppModel> model,
                                             std::vector<std::filesystem::path> files,
                                             std::vector<KnowledgeSource> sources)
{
    auto read = co_await PendingSourceFile::load(std::move(files), std::move(sources), model);
    // If nothing came of the files, no sheet opens.
    if (!view || read.empty()) co_return;
    // The list is shared with the add sheet. Files dropped while one is already asked for join it,
    // and a new sheet is requested only when none is.
    view->pending_->append(std::move(read));
    if (!view->adding_) view->startAdding(AddSourceMode::files);
}

// ---- Sheets ----------------------------------------------------------------------------------------

void ProjectKnowledgeView::presentSheets()
{
    // Keeps it to one sheet at a time. Among waiting requests the reader comes first, then adding,
    // then recording; each request is cleared when its own sheet ends, and this runs again for the
    // next.
    if (sheet_) return;
    const QPointer<ProjectKnowledgeView> self(this);
    if (focus_) spawn(model_.executor(), showReader(self, QPointer<AppModel>(&model_), project_, *focus_));
    else if (adding_)
        spawn(model_.executor(), showAddSheet(self, QPointer<AppModel>(&model_), project_, pending_, *adding_));
    else if (recording_) spawn(model_.executor(), showRecordSheet(self, QPointer<AppModel>(&model_), project_));
}

Task<void> ProjectKnowledgeView::showReader(QPointer<ProjectKnowledgeView> view, QPointer<AppModel> model,
                                            ProjectDetail project, SourceFocus focus)
{
    // The job is spawned rather than called, so the page or the model may be gone by the time it
    // runs.
    if (!view || !model) co_return;
    auto* reader = new SourceReader(*model, std::move(project), focus, view);
    // Noted before the wait, so that requests made while the reader is up are held back by
    // presentSheets().
    view->sheet_ = reader;
    co_await presentSheet(reader);
    if (!view) co_return;
    // Cleared before presentSheets() is called again, which would otherwise find the same focus
    // and reopen the reader just closed.
    view->focus_.reset();
    view->presentSheets();
}

Task<void> ProjectKnowledgeView::showAddSheet(QPointer<ProjectKnowledgeView> view, QPointer<AppModel> model,
                                              ProjectDetail project, std::shared_ptr<PendingSourceFiles> files,
                                              AddSourceMode mode)
{
    if (!view || !model) co_return;
    // The sheet and the page hold the same list, so files that readDropped() appends later reach a
    // sheet already open.
    auto* sheet = new AddSourceSheet(*model, project, files, mode, view);
    view->sheet_ = sheet;
    co_await presentSheet(sheet);
    // Whether files were added or not, the pending ones go with the sheet.
    files->clear();
    // The list was cleared before this check because this job shares its ownership, so it is
    // emptied even when the page has gone.
    if (!view) co_return;
    view->adding_.reset();
    view->presentSheets();
}

Task<void> ProjectKnowledgeView::showRecordSheet(QPointer<ProjectKnowledgeView> view, QPointer<AppModel> model,
                                                 ProjectDetail project)
{
    if (!view || !model) co_return;
    auto* sheet = new RecordItemSheet(*model, project, std::nullopt, view);
    view->sheet_ = sheet;
    co_await presentSheet(sheet);
    if (!view) co_return;
    // Same order as in the other sheets: the request is dropped first, then the next one is looked
    // for.
    view->recording_ = false;
    view->presentSheets();
}

// ---- Drops -----------------------------------------------------------------------------------------

void ProjectKnowledgeView::setDropping(bool dropping)
{
    // A repeat of the same state does nothing. An overlay still fading out counts as the same
    // drag, so a pointer that slips off the page and straight back is not announced twice.
    if (dropping == dropping_) return;
    dropping_ = dropping;
    // The overlay is drawn for the eye; what a drop does is told as the drag comes in.
    if (dropping_ && overlay_->shown() <= 0)
        announce(this, joinSpoken({qt(K::dropToAdd), qt(K::acceptedFormats)}, QStringLiteral(". ")));
    overlay_->fadeTo(dropping_);
}

void ProjectKnowledgeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Ignoring the entry leaves a drag without files to the widgets around the page, and the
    // overlay stays away.
    if (!event->mimeData() || !PendingSourceFile::carriesFiles(*event->mimeData())) return event->ignore();
    event->acceptProposedAction();
    setDropping(true);
}

void ProjectKnowledgeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() && PendingSourceFile::carriesFiles(*event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void ProjectKnowledgeView::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropping(false);
}

void ProjectKnowledgeView::dropEvent(QDropEvent* event)
{
    // A drop arrives in place of a leave event, so the overlay has to be sent away here, whether
    // or not the files are taken.
    setDropping(false);
    // The callback may run after the drop has been handled, when the page may no longer exist.
    const QPointer<ProjectKnowledgeView> self(this);
    const bool accepted = event->mimeData() &&
                          PendingSourceFile::acceptDrop(*event->mimeData(), model_.executor(),
                                                        [self](std::vector<std::filesystem::path> files) {
                                                            if (self) self->takeFiles(std::move(files));
                                                        });
    if (accepted) event->acceptProposedAction();
    else event->ignore();
}

void ProjectKnowledgeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The overlay is in no layout, so it is fitted to the page by hand.
    overlay_->setGeometry(rect());
}

// ---- Rendering -------------------------------------------------------------------------------------

void ProjectKnowledgeView::render()
{
    const auto& items = this->items();
    const auto& sources = this->sources();
    // Kept from before the change, because the way a new layout comes in depends on the one it
    // replaces.
    const KnowledgePageLayout was = layout_;
    layout_ = knowledgePageLayout(loaded_, items.size(), sources.size());
    // Exactly one of the three is visible afterwards. It is a function of its own so that it can
    // run inside the page's motion or directly.
    const auto swap = [this] {
        progress_->setVisible(layout_ == KnowledgePageLayout::progress);
        empty_->setVisible(layout_ == KnowledgePageLayout::empty);
        columns_->setVisible(layout_ == KnowledgePageLayout::columns);
    };
    // What the first load finds shows at once; later the empty state and the columns take each
    // other's place on the lists' curve, the page's height following.
    if (was != layout_ && was != KnowledgePageLayout::progress)
        pageMotion_->play(Animation::standard().keepingCurve(), swap);
    else
        swap();
    // Follows the same rule as toggleSearch(): without sources there is nothing to open.
    searchShortcut_->setEnabled(!sources.empty());
    // Hidden columns are not filled. They are brought up to date by the render that shows them.
    if (layout_ == KnowledgePageLayout::columns) {
        renderRecord(knowledgeRecordLists(items));
        // The moment against which sources count as recently updated, and so as in flight; a
        // default instant where the model has no clock.
        const auto now = model_.wallClock() ? model_.wallClock()->now() : Instant{};
        sources_->setSources(sources, items, now);
        renderSearch();
    }
}

void ProjectKnowledgeView::renderSearch()
{
    // Passes the search state whole each time, so callers need not track what changed. Results may
    // alter the column's height, so the columns are arranged again.
    sources_->setSearch(showsSearch_, query_, results_, searching_);
    static_cast<Columns*>(columns_)->contentChanged();
}

namespace {

// A section goes at once with the last of its list.
void dropKnowledgeSection(QWidget*& section)
{
    // Hidden first, so the layout gives up its room at once, and deleted later, since the call may
    // come from a signal of something inside it. The null pointer is what placeRecord() reads as
    // no section; pointers to its rows are for the caller to clear.
    section->hide();
    section->deleteLater();
    section = nullptr;
}

} // namespace

void ProjectKnowledgeView::renderRecord(const KnowledgeRecordLists& lists)
{
    const auto& store = model_.store();
    const auto account = store ? store->account() : std::nullopt;
    // Points into the store's table and is used within this call only. It stays null when the
    // store has no tasks for the Project.
    const std::vector<TaskSummary>* tasks = nullptr;
    if (store) {
        const auto found = store->taskLists().find(project_.id);
        if (found != store->taskLists().end()) tasks = &found->second;
    }
    auto key = std::make_unique<RecordKey>();
    key->items = items();
    // Visits the open list in order, so that place i here belongs to question i there.
    for (const auto& item : lists.open) key->answerable.push_back(canAnswerKnowledgeItem(item, project_, account, tasks));
    key->showsHistory = showsHistory_;
    key->route = project_.routeColour;
    // Most store changes end here, such as one that touched only the sources. An equal key means
    // that the rows already show the same.
    if (recordKey_ && *recordKey_ == *key) return;
    const bool itemsChanged = !recordKey_ || recordKey_->items != key->items;
    const bool routeChanged = recordKey_ && recordKey_->route != key->route;
    // The whole column moves with a change of the items or of the history's fold: sections that
    // come and go fade while those after them glide and the column's height follows.
    const bool moves = recordKey_ && (itemsChanged || recordKey_->showsHistory != key->showsHistory);
    // Stored after the comparisons above, which need the old key, and before the rows are placed,
    // because renderOpen() reads the answer rights from recordKey_.
    recordKey_ = std::move(key);
    // A change of the items keeps its curve under Reduce Motion, as the column follows them; the
    // history's fold is the user's act.
    const Animation& settle = Animation::standard();
    // On the first build, or when only the route colour or an answer right changed, `moves` is
    // false and the rows are placed without the column's motion.
    recordMotion_->play(itemsChanged ? settle.keepingCurve() : settle,
                        [&] { placeRecord(lists, itemsChanged, routeChanged); }, moves);
    static_cast<Columns*>(columns_)->contentChanged();
}

void ProjectKnowledgeView::placeRecord(const KnowledgeRecordLists& lists, bool itemsChanged, bool routeChanged)
{
    // Every block and row stays while it is listed, so a row being worked in (an answer being
    // typed in its popover) outlives a change elsewhere on the page.
    auto* column = static_cast<QVBoxLayout*>(record_->layout());
    // The heading and the agreed section are built once and then stay, even with nothing agreed.
    // The open and closed sections come and go with their lists.
    if (!headingColumn_) {
        column->addWidget(buildHeading(record_));
        agreedSection_ = buildAgreed(record_);
        column->addWidget(agreedSection_);
    }
    renderHeading(lists);
    // The lists' rows come and go on the column's curve.
    const Animation& settle = Animation::standard();
    const Animation rowsChange = itemsChanged ? settle.keepingCurve() : settle;
    // The motion is set before each change because its curve depends on what changed. A list that
    // is not built yet is skipped; its build function gives it a motion.
    const auto follow = [&rowsChange](KeyedRows* rows, const ShiftFade& transition,
                                      std::function<bool(const RowKey&)> fadesOnly = {}) {
        if (rows) rows->setMotion({transition, rowsChange, std::move(fadesOnly)});
    };
    follow(agreedRows_, entryMotion, isNothingAgreedNote);
    follow(openRows_, entryMotion);
    follow(closedRows_, historyMotion, isKnowledgeHistoryNote);
    renderAgreed(lists, routeChanged);
    // True just where list and section disagree. An empty list with a section gives true != false,
    // and the section is dropped; a filled list without one gives false != true, and it is built.
    // Otherwise it is left standing.
    if (lists.open.empty() != !openSection_) {
        if (openSection_) {
            dropKnowledgeSection(openSection_);
            // The rows went with the section. Cleared so that openRows() and the next change of
            // motion do not reach into it.
            openRows_ = nullptr;
        } else {
            openSection_ = buildOpen(record_);
            // Placed by the agreed section's position rather than appended, because a closed
            // section may already stand at the end.
            column->insertWidget(column->indexOf(agreedSection_) + 1, openSection_);
        }
    }
    if (openSection_) renderOpen(lists);
    if (lists.closed.empty() != !closedSection_) {
        if (closedSection_) {
            dropKnowledgeSection(closedSection_);
            closedRows_ = nullptr;
            // The toggle was part of the section. toggleHistory() and historyTurn() test this
            // pointer before they use it.
            historyToggle_ = nullptr;
        } else {
            closedSection_ = buildClosed(record_);
            column->addWidget(closedSection_);
        }
    }
    if (closedSection_) renderClosed(lists, routeChanged);
    // Comes after every row is in place, and only for a change of the items, so folding the
    // history does not set it off.
    if (itemsChanged) ArrivalScope::on(*record_).evaluate(ArrivalKey(static_cast<std::int64_t>(project_.id)));
}

std::vector<RecordEntryRow*> ProjectKnowledgeView::agreedRows() const
{
    // ids() and rows() run in parallel, so the key at a position tells whether the widget there
    // may be cast. The note is left out, and the result is empty when nothing is agreed.
    std::vector<RecordEntryRow*> rows;
    if (agreedRows_)
        for (std::size_t at = 0; at < agreedRows_->rows().size(); ++at)
            if (!isNothingAgreedNote(agreedRows_->ids()[at]))
                rows.push_back(static_cast<RecordEntryRow*>(agreedRows_->rows()[at]));
    return rows;
}

std::vector<OpenQuestionRow*> ProjectKnowledgeView::openRows() const
{
    std::vector<OpenQuestionRow*> rows;
    if (openRows_)
        for (auto* row : openRows_->rows()) rows.push_back(static_cast<OpenQuestionRow*>(row));
    return rows;
}

std::vector<RecordEntryRow*> ProjectKnowledgeView::closedRows() const
{
    // Empty while the history is folded as well as when nothing is closed, since a folded list has
    // no rows.
    std::vector<RecordEntryRow*> rows;
    if (closedRows_)
        for (std::size_t at = 0; at < closedRows_->rows().size(); ++at)
            if (!isKnowledgeHistoryNote(closedRows_->ids()[at]))
                rows.push_back(static_cast<RecordEntryRow*>(closedRows_->rows()[at]));
    return rows;
}

namespace {

// A section's heading with its count, at the top of the section: a new count takes its place in
// the heading that stands.
void knowledgeHeadingFor(KnowledgeHeading*& heading, QVBoxLayout& column, std::string_view text, int count,
                         std::string_view note, QWidget* section)
{
    // A heading that exists only takes the new count. A first call with a null pointer builds it
    // and stores it through the reference.
    if (heading) return heading->setCount(count, motion(Animation::standard(), reducesMotion()));
    heading = new KnowledgeHeading(std::string(text), count, std::string(note), section);
    column.insertWidget(0, heading);
}

std::vector<RowKey> knowledgeRowKeys(const std::vector<KnowledgeItem>& items)
{
    // One key for each item, in the same order, so the index KeyedRows hands to its callbacks also
    // finds the item in the list.
    std::vector<RowKey> ids;
    for (const auto& item : items) ids.emplace_back(item.id);
    return ids;
}

} // namespace

RecordEntryRow* ProjectKnowledgeView::entryRow(const KnowledgeItem& item, QWidget* parent)
{
    // The colour is fixed as the row is made, which is why a changed route has to replace the
    // rows. A citation clicked in the row opens the reader on its passage.
    return new RecordEntryRow(item, project_.routeColour, [this](const KnowledgeCitation& citation) {
        openSource(SourceFocus{citation.sourceId, citation.passageId});
    }, parent);
}

QWidget* ProjectKnowledgeView::buildHeading(QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("knowledgeHeadingBlock"));
    auto* column = pageStack(block, 14);
    // Doubles as the sign that the heading is built: placeRecord() tests it.
    headingColumn_ = column;

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* headline = new Headline(block);
    headline_ = headline;
    top->addWidget(headline, 1, Qt::AlignTop);
    recordButton_ = new StyledButton(SecondaryButtonStyle{ControlSize::small}, block);
    recordButton_->setObjectName(QStringLiteral("recordButton"));
    recordButton_->setText(qt(K::record));
    recordButton_->setLeadingSymbol("plus");
    setKeyedToolTip(*recordButton_, K::recordHelp);
    connect(recordButton_, &QAbstractButton::clicked, this, [this] { startRecording(); });
    auto* buttonSlot = new QVBoxLayout;
    // The 8 above and the stretch below hold the button beside the headline's first line, however
    // many lines the headline wraps to.
    buttonSlot->setContentsMargins(0, 8, 0, 0);
    buttonSlot->addWidget(recordButton_);
    buttonSlot->addStretch(1);
    top->addLayout(buttonSlot);
    column->addLayout(top);

    auto* lead = spacedText(K::pageIntro, 15, 4, P::text2, 520, block);
    lead->setObjectName(QStringLiteral("knowledgeLead"));
    column->addWidget(lead);
    return block;
}

void ProjectKnowledgeView::renderHeading(const KnowledgeRecordLists& lists)
{
    auto* headline = static_cast<Headline*>(headline_);
    auto runs = knowledgeHeadline(lists);
    // A new count reads in the headline that stands, as the waiting line's does. A new agreed count
    // moves every word after it, so the old words go before the new ones show rather than being
    // seen over them; an open count alone changes only the end.
    if (!(runs == headline->runs())) {
        // Worked out before `change` runs, as that moves the new runs away.
        const bool moves = runs.agreed != headline->runs().agreed;
        const auto change = [&] { headline->setRuns(std::move(runs)); };
        if (moves)
            fadeWordsThrough(*headline, change, Animation::standard());
        else
            crossFadeWords(*headline, change, Animation::standard());
    }
    const int proposals = static_cast<int>(lists.proposals.size());
    auto* line = static_cast<ProposalsWaitingLine*>(proposalsLine_);
    const bool same = line ? line->count() == proposals : proposals == 0;
    if (same) return;
    // Another count reads in the line that stands, keeping the pointer's wash and the keyboard.
    if (line && proposals > 0) {
        crossFadeWords(*line, [&] { line->setCount(proposals); }, Animation::standard());
        return;
    }
    // The spacing is found from the line's own position, so it has to be taken out while the line
    // is still in the layout.
    if (line) {
        // The spacing above the line goes with it.
        delete headingColumn_->takeAt(headingColumn_->indexOf(line) - 1);
        headingColumn_->removeWidget(line);
        line->hide();
        line->deleteLater();
        proposalsLine_ = nullptr;
    }
    if (proposals == 0) return;
    auto* block = headingColumn_->parentWidget();
    // A layout item of its own, directly before the line. The removal above counts on this pair
    // and would take out something else if a widget came between them.
    headingColumn_->addSpacing(10);
    auto* fresh = new ProposalsWaitingLine(proposals, [this] { reviewProposals(); }, block);
    proposalsLine_ = fresh;
    headingColumn_->addWidget(fresh);
}

QWidget* ProjectKnowledgeView::buildAgreed(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("agreedSection"));
    auto* column = pageStack(section, 0);
    agreedHeading_ = nullptr;
    // Takes place 0 of the column, ahead of the rows. The 0 shown as its count is replaced by
    // renderAgreed() in the same pass.
    knowledgeHeadingFor(agreedHeading_, *column, K::agreed, 0, K::agreedNote, section);
    agreedRows_ = new KeyedRows(*column, 1, KeyedRows::Motion{entryMotion, Animation::standard(), isNothingAgreedNote});
    return section;
}

void ProjectKnowledgeView::renderAgreed(const KnowledgeRecordLists& lists, bool routeChanged)
{
    auto* column = static_cast<QVBoxLayout*>(agreedSection_->layout());
    knowledgeHeadingFor(agreedHeading_, *column, K::agreed, static_cast<int>(lists.agreed.size()), K::agreedNote,
                        agreedSection_);
    // The note and the items are never listed together: with nothing agreed the list has one key,
    // the note's, and otherwise just the items' keys.
    const bool nothingAgreed = lists.agreed.empty();
    agreedRows_->setRows(
        nothingAgreed ? std::vector<RowKey>{RowKey(std::string(nothingAgreedKey))} : knowledgeRowKeys(lists.agreed),
        [&](const RowKey&, std::size_t index) -> QWidget* {
            if (nothingAgreed) {
                auto* nothing = pageText(K::nothingAgreedYet, systemFont(14), P::text3, agreedSection_, true);
                nothing->setObjectName(QStringLiteral("nothingAgreedYet"));
                nothing->setContentsMargins(0, 20, 0, 20);
                return nothing;
            }
            auto* row = entryRow(lists.agreed[index], agreedSection_);
            // Applied where a row is made, so a row that stays listed unchanged does not appear
            // again.
            StaggeredAppear::apply(*row, static_cast<int>(index));
            // The column's change pictures a row that goes: it slides off as it fades, as the list's own would.
            LayoutMotion::setTransition(*row, entryMotion);
            return row;
        },
        [&](const RowKey& key, QWidget& row, std::size_t index) {
            // Tells whether the standing row may stay as it is. The key is tested first because
            // the note is no RecordEntryRow; an entry stays only if its item is equal and its
            // colour is still right.
            return isNothingAgreedNote(key) ||
                   (!routeChanged && static_cast<RecordEntryRow&>(row).item() == lists.agreed[index]);
        });
    // The note, when there is one, is the only row and therefore the first.
    nothingAgreed_ = nothingAgreed ? static_cast<QLabel*>(agreedRows_->rows().front()) : nullptr;
}

QWidget* ProjectKnowledgeView::buildOpen(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("openSection"));
    auto* column = pageStack(section, 0);
    // Matters when the section is built a second time: the pointer still holds the heading deleted
    // with the old section, and without this the count would be set on that one.
    openHeading_ = nullptr;
    knowledgeHeadingFor(openHeading_, *column, K::stillOpen, 0, K::stillOpenNote, section);
    openRows_ = new KeyedRows(*column, 1, KeyedRows::Motion{entryMotion, Animation::standard()});
    return section;
}

void ProjectKnowledgeView::renderOpen(const KnowledgeRecordLists& lists)
{
    auto* column = static_cast<QVBoxLayout*>(openSection_->layout());
    knowledgeHeadingFor(openHeading_, *column, K::stillOpen, static_cast<int>(lists.open.size()), K::stillOpenNote,
                        openSection_);
    // Belongs to this same pass, since renderRecord() stores the new key before it places the
    // rows.
    const auto& answerable = recordKey_->answerable;
    openRows_->setRows(
        knowledgeRowKeys(lists.open),
        [&](const RowKey&, std::size_t index) -> QWidget* {
            const auto& item = lists.open[index];
            auto* row = new OpenQuestionRow(item, answerable[index], recordKnowledgeAnswer(model_, item),
                                            model_.executor(), openSection_);
            LayoutMotion::setTransition(*row, entryMotion);
            return row;
        },
        [&](const RowKey&, QWidget& widget, std::size_t index) {
            const auto& row = static_cast<OpenQuestionRow&>(widget);
            // A row shows an answer button only if it was made answerable, so the button's
            // presence tells which right it was made with. When that right changes, the row is
            // made anew even though its item is equal.
            return row.item() == lists.open[index] && (row.answerButton() != nullptr) == answerable[index];
        });
}

QWidget* ProjectKnowledgeView::buildClosed(QWidget* parent)
{
    auto* section = new QWidget(parent);
    section->setObjectName(QStringLiteral("closedSection"));
    auto* column = pageStack(section, 0);
    // Starts in the page's present fold: if the last closed item went while the history was open,
    // a new section comes back open. The count follows at once from renderClosed().
    auto* toggle = new HistoryToggle(0, showsHistory_, section);
    connect(toggle, &QAbstractButton::clicked, this, [this] { toggleHistory(); });
    historyToggle_ = toggle;
    column->addWidget(toggle);
    closedRows_ =
        new KeyedRows(*column, 1, KeyedRows::Motion{historyMotion, Animation::standard(), isKnowledgeHistoryNote});
    return section;
}

void ProjectKnowledgeView::renderClosed(const KnowledgeRecordLists& lists, bool routeChanged)
{
    auto* toggle = static_cast<HistoryToggle*>(historyToggle_);
    toggle->setCount(static_cast<int>(lists.closed.size()));
    toggle->setUnfolded(showsHistory_);
    // Left empty while folded, which makes the rows go; the section itself stays for its toggle.
    std::vector<RowKey> keys;
    if (showsHistory_) {
        // The note takes index 0, so every item sits one place later than in lists.closed: two
        // items make three keys, and the row at 2 shows lists.closed[1].
        keys.emplace_back(std::string(knowledgeHistoryNoteKey));
        const auto items = knowledgeRowKeys(lists.closed);
        keys.insert(keys.end(), items.begin(), items.end());
    }
    closedRows_->setRows(
        keys,
        [&](const RowKey&, std::size_t at) -> QWidget* {
            if (at == 0) {
                auto* note = pageText(K::pastNote, systemFont(12), P::text3, closedSection_, true);
                note->setObjectName(QStringLiteral("historyNote"));
                note->setContentsMargins(0, 4, 0, 0);
                return note;
            }
            // The 1 taken off is the note's place. Index 0 has returned above, so this cannot go
            // below the list's start.
            return entryRow(lists.closed[at - 1], closedSection_);
        },
        [&](const RowKey&, QWidget& row, std::size_t at) {
            // The note holds nothing that changes and stays as long as it is listed; the test of
            // the index also keeps it from the cast.
            return at == 0 || (!routeChanged && static_cast<RecordEntryRow&>(row).item() == lists.closed[at - 1]);
        });
}

QWidget* ProjectKnowledgeView::buildEmptyState(QWidget* parent)
{
    // Built once by the constructor and never filled again, as it shows fixed texts only. render()
    // just shows or hides it.
    auto* state = new QWidget(parent);
    state->setObjectName(QStringLiteral("knowledgeEmpty"));
    auto* column = pageStack(state, 40);

    auto* words = new QWidget(state);
    auto* wordsColumn = pageStack(words, 14);
    auto* title = pageText(K::emptyTitle, pageTitleFont(), P::text1, words, true);
    title->setObjectName(QStringLiteral("emptyTitle"));
    AccessibleActions::on(*title).heading();
    wordsColumn->addWidget(title);
    auto* message = spacedText(K::emptyBody, 15, 4, P::text2, 600, words);
    message->setObjectName(QStringLiteral("emptyMessage"));
    wordsColumn->addWidget(message);
    column->addWidget(words);

    auto* box = new EmptyDropBox(state);
    auto* boxColumn = pageStack(box, 20);
    boxColumn->setContentsMargins(32, 56, 32, 56);
    auto* symbol = new SymbolView("arrow.up.doc", 28, P::text2, box);
    symbol->setWeight(0.8);
    boxColumn->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(pageText(K::dropAnywhere, systemFont(17, QFont::DemiBold), P::text1, box), 0, Qt::AlignHCenter);
    texts->addWidget(pageText(K::acceptedFormats, systemFont(13), P::text3, box), 0, Qt::AlignHCenter);
    boxColumn->addLayout(texts);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // With the matching stretch after the buttons, this keeps the three centred at any width.
    buttons->addStretch(1);
    // The style parameter is `auto` because the primary and secondary styles are different types.
    // The click handler copies `mode`, which is gone once this call returns.
    const auto addButton = [&](auto style, std::string_view text, const char* name, AddSourceMode mode) {
        auto* button = new StyledButton(style, box);
        button->setObjectName(QLatin1String(name));
        button->setText(qt(text));
        connect(button, &QAbstractButton::clicked, this, [this, mode] { startAdding(mode); });
        buttons->addWidget(button);
    };
    addButton(PrimaryButtonStyle{}, K::chooseFiles, "chooseFilesButton", AddSourceMode::files);
    addButton(SecondaryButtonStyle{}, K::pasteText, "pasteTextButton", AddSourceMode::paste);
    addButton(SecondaryButtonStyle{}, K::addLink, "addLinkButton", AddSourceMode::link);
    buttons->addStretch(1);
    boxColumn->addLayout(buttons);
    column->addWidget(box);

    auto* examples = new QWidget(state);
    auto* examplesColumn = pageStack(examples, 16);
    examplesColumn->addWidget(knowledgeCapitals(K::goodFirstSources, P::text3, examples));
    auto* cells = new QHBoxLayout;
    cells->setSpacing(32);
    for (const auto& example : K::goodFirstSourceExamples) {
        auto* cell = new QWidget;
        auto* cellColumn = pageStack(cell, 6);
        cellColumn->addWidget(pageText(example.title, systemFont(15, QFont::DemiBold), P::text1, cell));
        cellColumn->addWidget(pageText(example.line, systemFont(13), P::text2, cell, true));
        // Takes up the spare height, so a shorter example keeps its text at the top under its
        // hairline.
        cellColumn->addStretch(1);
        // Equal stretch gives the examples equal widths, and aligning them to the top keeps their
        // hairlines level when one text wraps to more lines.
        cells->addWidget(underHairline(cell, 16, examples), 1, Qt::AlignTop);
    }
    examplesColumn->addLayout(cells);
    auto* already = new QHBoxLayout;
    already->setContentsMargins(0, 16, 0, 0);
    already->setSpacing(4);
    already->addWidget(pageText(K::alreadyKnowDecision, systemFont(13), P::text3, examples));
    auto* yourself = new InkTextButton(K::recordItYourself, examples);
    yourself->setObjectName(QStringLiteral("recordItYourself"));
    // The same request as the heading's record button, which is not shown while the page is empty.
    connect(yourself, &QAbstractButton::clicked, this, [this] { startRecording(); });
    already->addWidget(yourself);
    already->addStretch(1);
    examplesColumn->addLayout(already);
    column->addWidget(examples);
    return state;
}

} // namespace kestrove::app
