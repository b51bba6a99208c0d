/*
 * Shows a Task's branch and pull request, or a line saying there is no branch yet. codeContent
 * reduces the Task's code to plain values, and InspectorCode builds its rows once and afterwards
 * only fills, shows or hides them through showContent. Later inputs pass through setInputs, which
 * drops those that change nothing visible and plays the rest as a motion. The branch label shows a
 * shortened name but hands out the full one, so each way of copying from it must go through
 * selectedName.
 */
#include "Kestrove/Inspector/InspectorCode.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyInspectorFacts.h"
#include "KestroveKit/Copy/CopyPullRequests.h"
#include "KestroveKit/Copy/CopyTaskPage.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace kestrove::app {

namespace {

// The symbol that leads each code row, in a frame 15 points wide; the row's words say what it is.
SymbolView* codeRowSymbol(const char* name, QWidget* parent)
{
    auto* symbol = new SymbolView(name, 11, Tokens::Palette::text3, parent);
    symbol->setObjectName(QStringLiteral("codeRowSymbol"));
    symbol->setWeight(1.15);
    symbol->setFixedWidth(15);
    return symbol;
}

// One line, cut in the middle where it does not fit, so both ends of a branch name stay readable.
class MiddleElidedLabel final : public ThemedLabel {
public:
    MiddleElidedLabel(QString text, QWidget* parent)
        : ThemedLabel(text, Tokens::Palette::text1, parent), full_(std::move(text))
    {
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The whole name is read, not the cut one shown.
        setAccessibleName(full_);
        // Ignored lets the layout squeeze the label below its text's width; a long branch name
        // would otherwise widen the whole inspector.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
    }
    void setFull(QString text)
    {
        if (text == full_) return;
        full_ = std::move(text);
        setAccessibleName(full_);
        // Cut here as well as in resizeEvent, because a new name in an unchanged width brings no
        // resize.
        setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, width()));
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        // Measured from the whole name: the text of a label already cut would report the narrow
        // width as the one it wants.
        return {fontMetrics().horizontalAdvance(full_) + 2, ThemedLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {0, ThemedLabel::sizeHint().height()}; }

    // The selection as a part of the whole name: one over the ellipsis takes what the cut hides.
    QString selectedName() const
    {
        // Take "feature/login-form" shown as "feat…form", with the ellipsis at 4. Selecting "t…f"
        // gives start 3 and end 6. Start lies before the cut and stays 3; end lies 3 characters
        // before the end of the shown text, so it becomes 18 - 3 = 15. The result is characters 3
        // to 14, "ture/login-f".
        if (!hasSelectedText()) return {};
        const QString shown = text();
        const auto start = static_cast<qsizetype>(selectionStart());
        const qsizetype end = start + selectedText().size();
        const qsizetype cut = cutAt(shown);
        if (cut < 0) return full_.mid(start, end - start);
        // Positions up to the ellipsis count from the front and later ones from the back.
        // Selecting the ellipsis alone thus gives exactly the hidden part.
        const auto inName = [&](qsizetype at) { return at <= cut ? at : full_.size() - (shown.size() - at); };
        return full_.mid(inName(start), inName(end) - inName(start));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ThemedLabel::resizeEvent(event);
        const QString shown = fontMetrics().elidedText(full_, Qt::ElideMiddle, width());
        // Set only when the cut differs, so a resize that shows the same text leaves the label
        // alone.
        if (shown != text()) setText(shown);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Caught before the base class, which would copy the shown text with its ellipsis.
        if (event->matches(QKeySequence::Copy) && hasSelectedText()) {
            Clipboard::copyPlainText(selectedName().toStdString());
            event->accept();
            return;
        }
        ThemedLabel::keyPressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        ThemedLabel::mouseReleaseEvent(event);
        // Some platforms, such as X11, have a second clipboard that follows the selection. This
        // must come after the base class has handled the release, so that the name from
        // selectedName is what remains there.
        if (QClipboard* clipboard = QApplication::clipboard(); clipboard->supportsSelection() && hasSelectedText())
            clipboard->setText(selectedName(), QClipboard::Selection);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // The menu can live on the stack because exec returns only once it has closed.
        QMenu menu(this);
        QAction* copying = menu.addAction(QStringLiteral("Copy"), this,
                                          [this] { Clipboard::copyPlainText(selectedName().toStdString()); });
        copying->setEnabled(hasSelectedText());
        // This selects the shown text, but its two ends map to 0 and the full length, so a Copy
        // afterwards gives the whole name.
        menu.addAction(QStringLiteral("Select All"), this, [this] { setSelection(0, static_cast<int>(text().size())); });
        menu.exec(event->globalPos());
    }

private:
    // Where the ellipsis stands in `shown`, the name's head before it and its tail after; -1 when
    // nothing is cut. The name may hold an ellipsis of its own.
    qsizetype cutAt(const QString& shown) const
    {
        if (shown == full_) return -1;
        // Each ellipsis is tried until one has the name's head before it and its tail after it.
        // With "a…b-long-name" shown as "a…b…me", the one at 1 fails because the name does not end
        // in "b…me"; the one at 3 fits "a…b" and "me".
        for (qsizetype at = 0; at < shown.size(); ++at) {
            if (shown[at] != QChar(0x2026)) continue;
            const qsizetype tail = shown.size() - at - 1;
            if (full_.startsWith(QStringView(shown).left(at)) && full_.endsWith(QStringView(shown).right(tail)))
                return at;
        }
        return -1;
    }

    QString full_;
};

} // namespace

// Pairs each standing with a symbol and a tone; the words come from the copy table for every
// standing. The switch has no default, so a compiler can warn when a new standing is left out.
PullRequestPillLook pullRequestPillLook(PullRequestStanding standing)
{
    std::string label(Copy::PullRequests::standingTitle(standing));
    switch (standing) {
    case PullRequestStanding::closed: return {std::move(label), "xmark.circle", Tone::neutral};
    case PullRequestStanding::merged: return {std::move(label), "arrow.triangle.merge", Tone::positive};
    case PullRequestStanding::draft: return {std::move(label), "circle.dashed", Tone::neutral};
    case PullRequestStanding::checksFailing: return {std::move(label), "exclamationmark.octagon", Tone::error};
    case PullRequestStanding::approved: return {std::move(label), "checkmark.circle", Tone::positive};
    case PullRequestStanding::changesRequested:
        return {std::move(label), "exclamationmark.bubble", Tone::attention};
    case PullRequestStanding::checksRunning: return {std::move(label), "clock", Tone::info};
    // Leaves the switch for the return below it, which also gives a value outside the named
    // standings a neutral look.
    case PullRequestStanding::open: break;
    }
    return {std::move(label), "arrow.triangle.pull", Tone::neutral};
}

CodeContent codeContent(const std::optional<TaskCode>& code)
{
    CodeContent content;
    if (!code || code->isEmpty()) {
        content.empty = true;
        return content;
    }
    // An empty branch name counts as none, so the row never appears with nothing to copy.
    if (code->branchName && !code->branchName->empty()) content.branch = *code->branchName;
    // The row exists only for an address that isOpenableLink accepts. openPullRequest relies on
    // this and opens the stored address without asking again.
    if (const auto address = code->pullRequestURL(); address && isOpenableLink(*address)) {
        PullRequestRow row;
        row.address = *address;
        row.label = pullRequestLabel(*code);
        row.help = Copy::InspectorFacts::openInBrowser(*address);
        // Until the pull request has been observed, the row has its link but neither pill nor
        // review line.
        if (code->observed) {
            row.pill = pullRequestPillLook(standing(*code->observed));
            row.reviewLine = Copy::PullRequests::reviewLine(*code->observed);
        }
        content.pullRequest = std::move(row);
    }
    return content;
}

InspectorCode::InspectorCode(AppModel& model, TaskDetail task, std::optional<ProjectDetail> project, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), project_(std::move(project))
{
    setObjectName(QStringLiteral("inspectorCode"));
    setToolTip(qt(Copy::TaskPage::branchNote));
    // The rows must exist before showContent fills them. The first content is put in directly, so
    // the section does not animate when it appears.
    build();
    content_ = codeContent(task_.code);
    showContent();
    motion_ = new LayoutMotion(*this, {2});
}

void InspectorCode::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    task_ = std::move(task);
    project_ = std::move(project);
    CodeContent next = codeContent(task_.code);
    // A Task can change in ways that leave its code the same. Comparing the content as well avoids
    // a motion with nothing to move.
    if (next == content_) return;
    content_ = std::move(next);
    // The copy button and the link stay under the pointer and the keyboard, taking the new words;
    // a row that comes or goes moves what follows it on the inspector's curve.
    motion_->play(Animation::gentle(), [this] { showContent(); });
}

void InspectorCode::copyBranch()
{
    // Reads the content at the click, so the button copies the name now shown even though it was
    // connected once, in build.
    if (!content_.branch) return;
    Clipboard::copyPlainText(*content_.branch);
    model_.showToast(Copy::InspectorFacts::copiedBranch(*content_.branch), Tone::positive, "checkmark.circle");
}

void InspectorCode::openPullRequest()
{
    if (content_.pullRequest) openLink(content_.pullRequest->address);
}

void InspectorCode::build()
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    branch_ = new QWidget(this);
    branch_->setObjectName(QStringLiteral("branchRow"));
    auto* branchRow = new QHBoxLayout(branch_);
    branchRow->setContentsMargins(0, 0, 0, 0);
    branchRow->setSpacing(7);
    branchRow->addWidget(codeRowSymbol("arrow.triangle.branch", branch_));
    auto* name = new MiddleElidedLabel(QString(), branch_);
    name->setObjectName(QStringLiteral("branchName"));
    name->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
    // The section's help is about its branch and pull request: a screen reader, which passes over
    // the nameless section, hears it after the words that open it (showContent).
    branchRow->addWidget(name, 1);
    // showContent casts this back to MiddleElidedLabel without a check, so no other kind of label
    // may be stored here.
    branchName_ = name;
    auto* copy = new IconButton(IconButtonStyle{20}, branch_);
    copy->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
        const QPointF centre = box.center();
        // Half of 10.5 is 5.25, which centres the glyph in the button's box.
        drawSymbol(painter, "doc.on.doc", QRectF(centre.x() - 5.25, centre.y() - 5.25, 10.5, 10.5), ink);
    });
    copy->setToolTip(qt(Copy::InspectorFacts::copyBranchName));
    copy->setAccessibleName(qt(Copy::InspectorFacts::copyBranchName));
    connect(copy, &QAbstractButton::clicked, this, [this] { copyBranch(); });
    branchRow->addWidget(copy);
    copy_ = copy;
    stack->addWidget(branch_);

    pullRequest_ = new QWidget(this);
    pullRequest_->setObjectName(QStringLiteral("pullRequestRow"));
    pullRequestRow_ = new QHBoxLayout(pullRequest_);
    pullRequestRow_->setContentsMargins(0, 0, 0, 0);
    pullRequestRow_->setSpacing(7);
    pullRequestRow_->addWidget(codeRowSymbol("arrow.triangle.pull", pullRequest_));
    auto* link = new TimelineLink({}, std::string("arrow.up.right"), Tokens::Palette::text1, 12, pullRequest_);
    connect(link, &QAbstractButton::clicked, this, [this] { openPullRequest(); });
    readAsLink(*link);
    pullRequestRow_->addWidget(link);
    // Must stay a TimelineLink, as showContent casts it back to set its label.
    link_ = link;
    // showContent appends the pill after this stretch, which pushes it to the far end of the row.
    pullRequestRow_->addStretch(1);
    stack->addWidget(pullRequest_);
    review_ = new ThemedLabel(QString(), Tokens::Palette::text2, this);
    review_->setObjectName(QStringLiteral("reviewLine"));
    review_->setFont(systemFont(11.5));
    // 22 is the symbol's width of 15 plus the row's spacing of 7, so the review line starts under
    // the link's words.
    review_->setContentsMargins(22, 0, 0, 0);
    review_->setWordWrap(true);
    stack->addWidget(review_);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("noCodeRow"));
    auto* emptyRow = new QHBoxLayout(empty_);
    emptyRow->setContentsMargins(0, 0, 0, 0);
    emptyRow->setSpacing(7);
    emptyRow->addWidget(codeRowSymbol("arrow.triangle.branch", empty_));
    auto* text = new ThemedLabel(qt(Copy::TaskPage::noBranchYet), Tokens::Palette::text3, empty_);
    text->setFont(systemFont(12.5));
    text->setObjectName(QStringLiteral("noCodeText"));
    text->setAccessibleDescription(qt(Copy::TaskPage::branchNote));
    emptyRow->addWidget(text, 1);
    stack->addWidget(empty_);
}

// Brings the widgets in line with `content_` and can run again at any time. A row that goes is
// hidden, not deleted, so the pointers from build stay valid.
void InspectorCode::showContent()
{
    branch_->setVisible(content_.branch.has_value());
    if (content_.branch) {
        static_cast<MiddleElidedLabel*>(branchName_)->setFull(qt(*content_.branch));
        branchName_->setToolTip(qt(*content_.branch));
    }
    const auto& pullRequest = content_.pullRequest;
    pullRequest_->setVisible(pullRequest.has_value());
    const QString note = qt(Copy::TaskPage::branchNote);
    // The section's note goes to whichever comes first, the branch name or else the link, and is
    // cleared from the other while both show. It is therefore not heard twice.
    branchName_->setAccessibleDescription(content_.branch ? note : QString());
    if (pullRequest) {
        static_cast<TimelineLink*>(link_)->setLabel(pullRequest->label);
        link_->setToolTip(qt(pullRequest->help));
        // Without a branch the link opens the section, and its help comes after the link's own.
        link_->setAccessibleDescription(content_.branch ? QString() : joinSpoken({qt(pullRequest->help), note}, QStringLiteral(". ")));
    }
    // The standing pill holds no control: another standing is another pill, which fades in.
    const std::optional<PullRequestPillLook> pill = pullRequest ? pullRequest->pill : std::nullopt;
    // Compared with the look last drawn, so an update that leaves the standing alone keeps the
    // same pill and does not fade it again.
    if (pill != pillShown_) {
        if (pill_) {
            // Hidden first because deleteLater waits for the event loop; until then the old pill
            // would take up room beside the new one.
            pill_->hide();
            pill_->deleteLater();
            pill_ = nullptr;
        }
        if (pill) {
            pill_ = new StatusPill(pill->label, pill->symbol, pill->tone, false, true, pullRequest_);
            pill_->setObjectName(QStringLiteral("pullRequestStanding"));
            pullRequestRow_->addWidget(pill_);
            // The row may already be on screen, where a newly made child is not visible until it
            // is shown.
            pill_->show();
        }
        pillShown_ = pill;
    }
    // False both without a pull request and for one without a review line; only when it is true is
    // the optional line read.
    const bool reviews = pullRequest && pullRequest->reviewLine;
    review_->setVisible(reviews);
    if (reviews) review_->setText(qt(*pullRequest->reviewLine));
    empty_->setVisible(content_.empty);
}

} // namespace kestrove::app
