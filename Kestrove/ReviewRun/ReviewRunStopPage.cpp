/*
 * Shows one stop of a review run: its texts and Task above, the reviewer's note and the two
 * verdict buttons below. The constructor builds the fixed parts and connects the model and store,
 * whose changes lead to refresh(), which recomputes content_ and brings the widgets in line with
 * it. The note goes the other way, from noteEdited() into the session, so the text outlives the
 * page. Keyboard focus is tracked beside this: focusNote() moves it into the note after a delay,
 * and the model's note cursor names the stop whose note holds it.
 */
#include "Kestrove/ReviewRun/ReviewRunStopPage.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Decisions/DecisionDetailModel.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Model/ReviewRunSession.h"
#include "Kestrove/ReviewRun/EvidenceRows.h"
#include "Kestrove/ReviewRun/KeyedLabel.h"
#include "Kestrove/Model/ReviewRunActions.h"
#include "Kestrove/ReviewRun/RunPageParts.h"
#include "Kestrove/Settings/RuledLabel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Look/BrandMarks.h"
#include "Kestrove/TaskPage/CriteriaList.h"
#include "Kestrove/Views/RefusalLine.h"
#include "KestroveKit/Copy/CopyReviewRun.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/TaskDetail.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace kestrove::app {

namespace Palette = Tokens::Palette;

namespace {

// Shared by the scrolling column, the footer column and the rule between them, so that their left
// edges line up.
constexpr int pageInset = 56;

// The lines `text` takes in `font` wrapped at `width`, as the note wraps them: every paragraph
// at word boundaries, or anywhere in a word longer than the width.
int stopNoteWrappedLines(const QString& text, const QFont& font, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int laid = 0;
        // Each line needs its width before the next is created, since the next one starts at the
        // character where this one ended.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++laid;
        }
        layout.endLayout();
        // A paragraph counts for at least one line, so a blank line takes up height: "a\n\nb"
        // gives 3.
        lines += std::max(laid, 1);
    }
    return lines;
}

// The review box: a card outlined in the rule colour, or in attention orange while it warns.
class ReviewBox final : public QWidget {
public:
    explicit ReviewBox(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("reviewBox")); }
    // The outline turns to the warning over `animation`, or at once without one.
    void setWarning(bool warning, const Animation* animation)
    {
        // An unchanged state leaves a running turn alone; refresh() calls this every time, not
        // only when the warning changes.
        if (warning == warning_) return;
        warning_ = warning;
        // The old turn's object goes before a new one is made, so two turns don't both write
        // level_. The new turn starts from level_ as it stands: one reversed at 0.4 runs from 0.4
        // back to 0 without a jump.
        delete change_.data();
        const double target = warning ? 1 : 0;
        if (!animation) {
            level_ = target;
            update();
            return;
        }
        change_ = new QObject(this);
        animate(change_, *animation, 0, level_, target, [box = QPointer<ReviewBox>(this)](double level) {
            if (!box) return;
            box->level_ = level;
            box->update();
        });
    }
    // How far the outline has turned to attention orange, 0 to 1.
    double warningLevel() const noexcept { return level_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(mixedColour(resolve(Palette::line, *this), resolve(Palette::attention, *this), level_), 1));
        painter.setBrush(resolve(Palette::surface, *this));
        // The half-point inset puts the 1-wide pen on whole pixels: in a box 100 wide the path
        // runs from 0.5 to 99.5, and the left stroke covers 0 to 1.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    bool warning_ = false;
    double level_ = 0;
    QPointer<QObject> change_;
};

// A 1-point rule across its width, inset at both ends.
class InsetRule final : public QWidget {
public:
    InsetRule(int inset, QWidget* parent) : QWidget(parent), inset_(inset)
    {
        setFixedHeight(1);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A widget narrower than both insets draws nothing: at width 100 and inset 56 the sum is
        // -12, which the maximum turns into 0.
        QPainter(this).fillRect(QRect(inset_, 0, std::max(0, width() - 2 * inset_), 1),
                                resolve(Palette::line, *this));
    }

private:
    int inset_;
};

ThemedLabel* label(const std::string& text, const QFont& font, ThemedColor colour, QWidget* parent, bool wraps)
{
    auto* made = new ThemedLabel(qt(text), colour, parent);
    made->setFont(font);
    made->setWordWrap(wraps);
    made->setTextInteractionFlags(Qt::NoTextInteraction);
    return made;
}

} // namespace

// Builds everything except the Task part, which the refresh() at the end adds through showBody().
// The order of the last steps matters: the last seen values and the note's text are set first,
// then the signals are connected, then refresh() runs.
ReviewRunStopPage::ReviewRunStopPage(AppModel& model, InboxItem item, ReviewRunStop stop, std::size_t place,
                                     std::size_t total, QWidget* parent)
    : QWidget(parent), model_(model), item_(std::move(item)), stop_(std::move(stop)), place_(place), total_(total),
      watch_(new StoreWatch(model, this))
{
    setObjectName(QStringLiteral("reviewRunStopPage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto* scroll = runScrollArea(this);
    scroll->setObjectName(QStringLiteral("stopScroll"));
    QVBoxLayout* content = nullptr;
    auto* holder = leadingColumn(scroll, content, QMargins(pageInset, 28, pageInset, 28));
    setScrolledContent(*scroll, holder, qt(Copy::ReviewRun::stop));
    page->addWidget(scroll, 1);

    // Stop line and head: the item's own texts, which never change while the page lives.
    const DecisionClock clock{model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                              platform::userLocale()};
    // No Task is looked up yet. Only the stop line, its note, the title and the detail are read
    // from this content before refresh() replaces it.
    const TaskDetail* task = nullptr;
    content_ = stopPageContent(item_, stop_, place_, total_, task, model_.reviewRun().get(), clock);
    auto* stopLine = new RuledLabel(content_.stopLine, true, nullptr, holder);
    stopLine->setObjectName(QStringLiteral("stopLine"));
    auto* identifier = new RuledLabelNote(content_.stopNote, stopLine);
    identifier->setObjectName(QStringLiteral("stopNote"));
    stopLine->setTrailing(identifier);
    // The stop's place and its Task's key are one line on screen, heard as one heading.
    AccessibleActions::on(*stopLine->textLabel()).countedBy(*identifier);
    content->addWidget(stopLine);
    content->addSpacing(26);
    auto* title = label(content_.title, spacedBrandFont(BrandFace::bold, 30, -1.05), Palette::text1, holder, true);
    title->setObjectName(QStringLiteral("stopTitle"));
    content->addWidget(title);
    content->addSpacing(16);
    auto* detail = label(content_.detail, systemFont(15), Palette::text2, holder, true);
    detail->setObjectName(QStringLiteral("stopDetail"));
    content->addWidget(detail);
    content->addSpacing(18);
    // Left empty here to keep the body's place between the detail and the stretch; buildBody()
    // puts its one widget in it.
    body_ = new QVBoxLayout();
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    content->addLayout(body_);
    content->addStretch(1);

    // The review footer stays under the scrolling content.
    auto* footerHolder = new QWidget(this);
    auto* footerRows = new QVBoxLayout(footerHolder);
    footerRows->setContentsMargins(0, 0, 0, 0);
    footerRows->setSpacing(0);
    footerRows->addWidget(new InsetRule(pageInset, footerHolder));
    QVBoxLayout* footer = nullptr;
    footerRows->addWidget(leadingColumn(footerHolder, footer, QMargins(pageInset, 16, pageInset, 18)));
    footer->setSpacing(16);
    footer->addWidget(new RuledLabel(std::string(Copy::ReviewRun::yourReview), false, nullptr, footerHolder));
    auto* box = new ReviewBox(footerHolder);
    box_ = box;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(0);
    note_ = new QPlainTextEdit(box);
    note_->setObjectName(QStringLiteral("note"));
    note_->setFrameShape(QFrame::NoFrame);
    note_->setFont(systemFont(14));
    setFieldPrompt(*note_, qt(Copy::ReviewRun::notePlaceholder));
    // Without this, Tab would type a tab character into the note and the keyboard could not get
    // from it to the verdict buttons.
    note_->setTabChangesFocus(true);
    note_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    note_->viewport()->setAutoFillBackground(false);
    // The field paints no background of its own, so the surface and rounded outline that ReviewBox
    // paints show through.
    note_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    note_->setContentsMargins(0, 0, 0, 0);
    // Focus entering and leaving the field reaches eventFilter(), which keeps the model's note
    // cursor up to date.
    note_->installEventFilter(this);
    // A new width wraps the note anew.
    note_->viewport()->installEventFilter(this);
    auto* noteHolder = new QWidget(box);
    auto* noteInset = new QVBoxLayout(noteHolder);
    noteInset->setContentsMargins(12, 10, 12, 10);
    noteInset->addWidget(note_);
    boxColumn->addWidget(noteHolder);
    boxColumn->addWidget(new InsetRule(0, box));
    auto* verdicts = new QHBoxLayout();
    verdicts->setContentsMargins(16, 10, 10, 10);
    verdicts->setSpacing(24);
    // The sentence and the warning are two forms in one place: one fades out where it stands as
    // the other fades in, neither moving aside for the other's symbol.
    auto* hint = new QHBoxLayout();
    hint->setSpacing(0);
    hint_ = label(std::string(), systemFont(12), Palette::text3, box, true);
    hint_->setObjectName(QStringLiteral("hint"));
    // Room for two lines of text and 2 points more, so a long hint can't make the footer grow. The
    // warning text has the same limit, which keeps the box from jumping when the two change
    // places.
    hint_->setMaximumHeight(QFontMetrics(systemFont(12)).lineSpacing() * 2 + 2);
    hint->addWidget(hint_, 1);
    // The warning is a refusal of the send-back: it is told as it comes, for the keyboard that
    // pressed it is in the note already and no focus moves to read it.
    auto* warning = new RefusalLine(RefusalLook{"exclamationmark.circle", Palette::attention, Palette::text1, 12, 6},
                                    std::string(), box);
    warning->setObjectName(QStringLiteral("hintWarning"));
    warning_ = warning;
    warningText_ = warning->messageLabel();
    warningText_->setObjectName(QStringLiteral("hintWarningText"));
    warningText_->setMaximumHeight(QFontMetrics(systemFont(12)).lineSpacing() * 2 + 2);
    warning_->hide();
    // Both forms have stretch 1, and a hidden widget takes no room in a layout, so whichever is
    // shown gets the full width.
    hint->addWidget(warning_, 1);
    verdicts->addLayout(hint, 1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    sendBack_ = new KeyedButton(SecondaryButtonStyle{}, std::string(Copy::ReviewRun::sendBack), "\u2318\u232B",
                                Palette::text3, 1, box);
    sendBack_->setObjectName(QStringLiteral("sendBack"));
    approve_ = new KeyedButton(PrimaryButtonStyle{}, std::string(Copy::ReviewRun::approve), "\u2318\u21A9",
                               Palette::onAccent, 0.55, box);
    approve_->setObjectName(QStringLiteral("approve"));
    // Tab reaches the verdicts from the note, where a screen reader hears each with its key; a
    // click still leaves the keyboard in the note.
    for (auto* button : {sendBack_, approve_}) {
        button->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(button);
    }
    setTabOrder(note_, sendBack_);
    setTabOrder(sendBack_, approve_);
    verdicts->addLayout(buttons);
    boxColumn->addLayout(verdicts);
    footer->addWidget(box);
    page->addWidget(footerHolder);

    // The handlers hold a guarded pointer to the model, not a reference, and do nothing once it is
    // gone. The flag they pass on is true for sending back and false for approving.
    QPointer<AppModel> owner(&model_);
    connect(sendBack_, &QAbstractButton::clicked, this, [owner] {
        if (owner) decideReviewRunStop(*owner, true);
    });
    connect(approve_, &QAbstractButton::clicked, this, [owner] {
        if (owner) decideReviewRunStop(*owner, false);
    });

    const auto& session = model_.reviewRun();
    // The last seen values start from the session as it is now, so that the first refresh() finds
    // no change and doesn't ask for the keyboard. If the session already counts 3 returns,
    // lastReturns_ starts at 3, not 0. The focus on opening comes from showEvent().
    lastNoteNeeded_ = session ? session->noteNeeded : std::nullopt;
    lastReturns_ = session ? session->returns : 0;
    lastPathEmpty_ = model_.path().empty();
    // Filled before textChanged is connected, so that putting the stored note into the field isn't
    // taken for typing.
    note_->setPlainText(qt(stopNote(session.get(), stop_.key)));
    connect(note_, &QPlainTextEdit::textChanged, this, [this] { noteEdited(); });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        // A new time reference matters because the content holds a relative time, which goes stale
        // without any change to the run.
        if (property == AppProperty::reviewRun || property == AppProperty::path ||
            property == AppProperty::timeReference)
            refresh();
    });
    connect(watch_, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::taskDetails || property == StoreProperty::connection) refresh();
    });
    refresh();
}

ReviewRunStopPage::~ReviewRunStopPage()
{
    // The timer may still be waiting, and the cursor may still name this stop if the page goes
    // while its note has the keyboard.
    focusTimer_.cancel();
    releaseCursor();
}

double ReviewRunStopPage::warningLevel() const
{
    // The cast holds because the constructor stores nothing but a ReviewBox in box_.
    return static_cast<const ReviewBox*>(box_)->warningLevel();
}

// Brings the whole page in line with the model and can be called at any time, also when nothing
// changed. It recomputes the content, updates the body, swaps hint and warning, sets the note's
// text and height, and last decides whether the note should take the keyboard.
void ReviewRunStopPage::refresh()
{
    const auto& session = model_.reviewRun();
    const TaskDetail* task = nullptr;
    // The Task stays null when the item has none, when the model has no store, or when the store
    // holds no details for it yet. A later taskDetails change runs refresh() again.
    if (item_.task && model_.store()) {
        const auto& details = model_.store()->taskDetails();
        if (const auto found = details.find(item_.task->id); found != details.end()) task = &found->second;
    }
    const DecisionClock clock{model_.wallClock()->now(), model_.timeReference(), platform::currentZoneIdentifier(),
                              platform::userLocale()};
    StopPageContent next = stopPageContent(item_, stop_, place_, total_, task, session.get(), clock);
    content_ = std::move(next);
    showBody();
    // A refused send-back turns the outline and the hint on the quick animation, and the first
    // character typed turns them back on it: the form that goes fades out where it stood as the
    // other fades in over it.
    const bool turns = bodyBuilt_ && content_.noteNeeded != shownWarning_ && isVisible();
    const Animation& warning = motion(Animation::quick(), reducesMotion());
    static_cast<ReviewBox*>(box_)->setWarning(content_.noteNeeded, turns ? &warning : nullptr);
    // The new state picks the pair, even if nothing changed; then the going form is hidden already
    // and the coming one is shown already.
    QWidget& going = content_.noteNeeded ? static_cast<QWidget&>(*hint_) : *warning_;
    QWidget& coming = content_.noteNeeded ? *warning_ : static_cast<QWidget&>(*hint_);
    const bool fades = turns && going.isVisible();
    // This has to come before going.hide() below, while the form still stands in its place.
    if (fades) fadeOutWhereItStood(going, QSizeF(0, 0), warning, box_);
    (content_.noteNeeded ? warningText_ : hint_)->setText(qt(content_.hint));
    settleLook(going);
    going.hide();
    // Without a fade, a coming form that is already there is left untouched, so a refresh for some
    // other reason doesn't disturb it.
    if (fades) {
        ShiftFade{}.insert(coming, warning);
    } else if (coming.isHidden()) {
        settleLook(coming);
        coming.show();
    }
    shownWarning_ = content_.noteNeeded;
    // The session's note can change under the field only when no run is left to hold it.
    const QString held = qt(stopNote(session.get(), stop_.key));
    if (session && held != note_->toPlainText()) {
        // With signals on, setPlainText() would run noteEdited() and edit the session from inside
        // the refresh. The comparison above matters as well: setting the text anew on each
        // keystroke would move the cursor to the start and clear the undo history.
        const QSignalBlocker quiet(note_);
        note_->setPlainText(held);
    }
    // Needed on every refresh, since noteEdited() only stores the text and leaves the height to
    // this call.
    fitNote();

    // The four events that put the keyboard into the note.
    const auto noteNeeded = session ? session->noteNeeded : std::nullopt;
    const auto returns = session ? session->returns : 0;
    const bool pathEmpty = model_.path().empty();
    // Three of the four are found here by comparing with the last refresh: the warning now names
    // this stop, the returns count moved, or the path became empty. The fourth is showEvent().
    // Returns going from 2 to 3 ask once; the next refresh sees 3 again and doesn't ask.
    const bool asked = (noteNeeded == stop_.key && lastNoteNeeded_ != stop_.key) || returns != lastReturns_ ||
                       (pathEmpty && !lastPathEmpty_);
    lastNoteNeeded_ = noteNeeded;
    lastReturns_ = returns;
    lastPathEmpty_ = pathEmpty;
    if (asked) focusNote();
}

void ReviewRunStopPage::fitNote()
{
    // The document keeps its margin on both sides of the text, so the wrapping width is the
    // viewport's less twice that margin.
    const qreal width = note_->viewport()->width() - 2 * note_->document()->documentMargin();
    // The field is never lower than two lines or higher than five; a longer note scrolls inside
    // it.
    const int lines = std::clamp(stopNoteWrappedLines(note_->toPlainText(), note_->font(), width), 2, 5);
    // Three points are added between lines and 8 around them. With a line spacing of 17, three
    // lines come to 51 + 6 + 8 = 65.
    note_->setFixedHeight(static_cast<int>(QFontMetrics(note_->font()).lineSpacing() * lines + 3 * (lines - 1) + 8));
}

// Runs once, from the first showBody(), and reads content_, which must be filled by then. The
// project name and route colour are set here for good, while showBody() updates the rest on each
// refresh.
void ReviewRunStopPage::buildBody()
{
    bodyBuilt_ = true;
    bodyParts_ = new QWidget(this);
    auto* column = new QVBoxLayout(bodyParts_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pills_ = new QHBoxLayout();
    pills_->setSpacing(10);
    pill_ = new StatusPill(content_.pillLabel, content_.pillSymbol, Tone::attention, false, true, bodyParts_);
    // Recorded along with the pill, so that the showBody() that called this doesn't replace it
    // straight away.
    shownPill_ = {content_.pillLabel, content_.pillSymbol};
    pills_->addWidget(pill_);
    auto* meta = new QHBoxLayout();
    meta->setSpacing(6);
    auto* dot = new RouteDot(content_.routeColour, 7, bodyParts_);
    meta->addWidget(dot, 0, Qt::AlignVCenter);
    const QFont metaFont = systemFont(12.5);
    meta->addWidget(label(content_.projectName, metaFont, Palette::text2, bodyParts_, false));
    // Kept as a member so that the separator can be hidden together with the owner; otherwise two
    // dots would stand side by side.
    ownerDot_ = label("\u00B7", metaFont, Palette::text3, bodyParts_, false);
    meta->addWidget(ownerDot_);
    owner_ = label(std::string(), metaFont, Palette::text3, bodyParts_, false);
    owner_->setObjectName(QStringLiteral("ownerLine"));
    meta->addWidget(owner_);
    meta->addWidget(label("\u00B7", metaFont, Palette::text3, bodyParts_, false));
    when_ = label(std::string(), metaFont, Palette::text3, bodyParts_, false);
    when_->setObjectName(QStringLiteral("when"));
    meta->addWidget(when_);
    pills_->addLayout(meta);
    pills_->addStretch(1);
    column->addLayout(pills_);
    column->addSpacing(40);
    // The spinner and taskParts_ sit in the same column and take turns: showBody() shows exactly
    // one of them, depending on hasTask.
    loading_ = new ProgressSpinner(16, bodyParts_);
    loading_->setObjectName(QStringLiteral("taskLoading"));
    column->addWidget(loading_, 0, Qt::AlignLeft);
    taskParts_ = new QWidget(bodyParts_);
    taskParts_->setObjectName(QStringLiteral("taskParts"));
    auto* parts = new QVBoxLayout(taskParts_);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(0);
    evidence_ = new EvidenceRows(content_.evidence, taskParts_);
    parts->addWidget(evidence_);
    criteriaSection_ = new QWidget(taskParts_);
    auto* criteria = new QVBoxLayout(criteriaSection_);
    // The gap above the criteria is the section's own margin, so it goes away when the section is
    // hidden.
    criteria->setContentsMargins(0, 36, 0, 0);
    criteria->setSpacing(14);
    auto* criteriaLabel =
        new RuledLabel(std::string(Copy::ReviewRun::acceptanceCriteria), false, nullptr, criteriaSection_);
    criteriaLabel->setObjectName(QStringLiteral("criteriaLabel"));
    criteria->addWidget(criteriaLabel);
    criteria_ = new CriteriaList(content_.criteria, "No Acceptance Criteria yet.", criteriaSection_);
    criteria->addWidget(criteria_);
    parts->addWidget(criteriaSection_);
    column->addWidget(taskParts_);
    body_->addWidget(bodyParts_);
}

void ReviewRunStopPage::showBody()
{
    if (!bodyBuilt_) buildBody();
    // A pill holds no focus: a new word is a new pill in its place.
    const std::pair<std::string, std::string> shows{content_.pillLabel, content_.pillSymbol};
    // The exchange stores the new pair and hands back the old one, so one line both tests for a
    // change and remembers it.
    if (std::exchange(shownPill_, shows) != shows) {
        auto* next = new StatusPill(content_.pillLabel, content_.pillSymbol, Tone::attention, false, true, bodyParts_);
        // replaceWidget() hands back the old pill's layout item, which the caller then owns; the
        // widget itself is deleted separately on the next line.
        delete pills_->replaceWidget(pill_, next);
        delete pill_;
        pill_ = next;
        // A child created under a parent that is already on screen stays hidden until it is shown.
        // If the parent isn't visible yet, the pill appears along with it.
        if (bodyParts_->isVisible()) pill_->show();
    }
    ownerDot_->setVisible(content_.ownerLine.has_value());
    owner_->setVisible(content_.ownerLine.has_value());
    owner_->setText(content_.ownerLine ? qt(*content_.ownerLine) : QString());
    // The relative time is worked out anew at each drawing.
    when_->setText(qt(content_.when));
    when_->setToolTip(qt(content_.whenHelp));
    // The Task that arrives while the page is shown fades in where the spinner stood.
    const bool arrives = content_.hasTask && taskParts_->isHidden() && bodyParts_->isVisible();
    // The arrival is worked out above because these two calls change the hidden state it reads. A
    // Task already at hand when the page is built doesn't fade in, as the body isn't on screen
    // then.
    loading_->setVisible(!content_.hasTask);
    taskParts_->setVisible(content_.hasTask);
    if (arrives) ShiftFade{}.insert(*taskParts_, motion(Animation::measured(), reducesMotion()));
    evidence_->setRows(content_.evidence);
    criteriaSection_->setVisible(content_.criteria.has_value());
    // Without criteria the list keeps its former text, which can't be seen because its section is
    // hidden.
    if (content_.criteria) criteria_->setText(content_.criteria);
}

// Stores the typed text under this stop's key in the session. Without a session it does nothing,
// and the text stays in the field alone.
void ReviewRunStopPage::noteEdited()
{
    const std::string text = note_->toPlainText().toStdString();
    if (!model_.reviewRun()) return;
    // A change signal that leaves the text as stored isn't written back, unless the warning is up
    // for this stop, when the edit below may still have to clear it.
    if (text == stopNote(model_.reviewRun().get(), stop_.key) && model_.reviewRun()->noteNeeded != stop_.key) return;
    const std::string key = stop_.key;
    model_.editReviewRun([&](std::shared_ptr<ReviewRunSession>& session) {
        if (!session) return;
        session->notes[key] = text;
        // Any character clears the warning, a space too. Emptying the note doesn't clear it, and
        // emptying it after it was cleared doesn't bring it back.
        if (session->noteNeeded == key && !text.empty()) session->noteNeeded.reset();
    });
}

// Gives the note the keyboard at once and checks again 260 ms later, as something else may have
// taken it meanwhile. If no text field has it by then, the focus is let go and set again 20 ms
// after that.
void ReviewRunStopPage::focusNote()
{
    note_->setFocus(Qt::OtherFocusReason);
    // Calls in quick succession leave one check waiting, counted from the latest call.
    focusTimer_.cancel();
    QPointer<ReviewRunStopPage> page(this);
    const auto executor = model_.executor();
    focusTimer_ = executor->postAfter(std::chrono::milliseconds(260), [page, executor] {
        if (!page) return;
        const auto& session = page->model_.reviewRun();
        const auto current = session ? session->run.current() : std::nullopt;
        // The run may have moved on during the wait: a page whose stop is no longer current, or
        // that has something open on the path, must not take the keyboard.
        if (!current || current->key != page->stop_.key || !page->model_.path().empty()) return;
        // A field already being edited keeps the keyboard.
        if (QWidget* focus = QApplication::focusWidget();
            qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QLineEdit*>(focus))
            return;
        // Off (quietly, if it still holds the window's keyboard) and on again once settled.
        letGoOfFocus(*page->note_);
        // Kept in the same focusTimer_, so hiding or destroying the page cancels this second step
        // just as it does the first.
        page->focusTimer_ = executor->postAfter(std::chrono::milliseconds(20), [page] {
            if (page) page->note_->setFocus(movedFocusReason());
        });
    });
}

void ReviewRunStopPage::noteFocusChanged(bool focused)
{
    auto& cursor = model_.reviewRunNoteCursor();
    // The model has one cursor for all stops, so taking it replaces whatever key it held.
    if (focused) cursor = stop_.key;
    else releaseCursor();
}

void ReviewRunStopPage::releaseCursor()
{
    auto& cursor = model_.reviewRunNoteCursor();
    // Clears the cursor only while it names this stop. If the next stop's page takes it before
    // this one is hidden or destroyed, a plain reset would wipe out the new page's claim.
    if (cursor == stop_.key) cursor.reset();
}

bool ReviewRunStopPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == note_) {
        if (event->type() == QEvent::FocusIn) noteFocusChanged(true);
        else if (event->type() == QEvent::FocusOut) noteFocusChanged(false);
    } else if (watched == note_->viewport() && event->type() == QEvent::Resize) {
        const auto* resized = static_cast<QResizeEvent*>(event);
        // Only a new width can change the wrapping. fitNote() itself changes the field's height,
        // so without this test its own resize would call it again.
        if (resized->size().width() != resized->oldSize().width()) fitNote();
    }
    // The events are only observed; passing them on lets the field handle focus and resizing as
    // usual.
    return QWidget::eventFilter(watched, event);
}

void ReviewRunStopPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusNote();
}

void ReviewRunStopPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Otherwise the waiting check could move the keyboard into a page that is no longer shown. The
    // cursor is released here directly, without relying on a focus-out event.
    focusTimer_.cancel();
    releaseCursor();
}

} // namespace kestrove::app
