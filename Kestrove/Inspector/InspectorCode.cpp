#include "Kestrove/Inspector/InspectorCode.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/DayTimeTexts.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/StatusPill.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/TimelineLink.h"
#include "Kestrove/Views/Clipboard.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "Kestrove/Views/BodySwap.h"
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
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
    }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(full_) + 2, ThemedLabel::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return {0, ThemedLabel::sizeHint().height()}; }

    // The selection as a part of the whole name: one over the ellipsis takes what the cut hides.
    QString selectedName() const
    {
        if (!hasSelectedText()) return {};
        const QString shown = text();
        const auto start = static_cast<qsizetype>(selectionStart());
        const qsizetype end = start + selectedText().size();
        const qsizetype cut = cutAt(shown);
        if (cut < 0) return full_.mid(start, end - start);
        const auto inName = [&](qsizetype at) { return at <= cut ? at : full_.size() - (shown.size() - at); };
        return full_.mid(inName(start), inName(end) - inName(start));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ThemedLabel::resizeEvent(event);
        const QString shown = fontMetrics().elidedText(full_, Qt::ElideMiddle, width());
        if (shown != text()) setText(shown);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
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
        if (QClipboard* clipboard = QApplication::clipboard(); clipboard->supportsSelection() && hasSelectedText())
            clipboard->setText(selectedName(), QClipboard::Selection);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu menu(this);
        QAction* copying = menu.addAction(QStringLiteral("Copy"), this,
                                          [this] { Clipboard::copyPlainText(selectedName().toStdString()); });
        copying->setEnabled(hasSelectedText());
        menu.addAction(QStringLiteral("Select All"), this, [this] { setSelection(0, static_cast<int>(text().size())); });
        menu.exec(event->globalPos());
    }

private:
    // Where the ellipsis stands in `shown`, the name's head before it and its tail after; -1 when
    // nothing is cut. The name may hold an ellipsis of its own.
    qsizetype cutAt(const QString& shown) const
    {
        if (shown == full_) return -1;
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
    if (code->branchName && !code->branchName->empty()) content.branch = *code->branchName;
    if (const auto address = code->pullRequestURL(); address && isOpenableLink(*address)) {
        PullRequestRow row;
        row.address = *address;
        row.label = pullRequestLabel(*code);
        row.help = Copy::InspectorFacts::openInBrowser(*address);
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rebuild();
}

void InspectorCode::setInputs(TaskDetail task, std::optional<ProjectDetail> project)
{
    if (task == task_ && project == project_) return;
    task_ = std::move(task);
    project_ = std::move(project);
    rebuild();
}

void InspectorCode::copyBranch()
{
    if (!content_.branch) return;
    Clipboard::copyPlainText(*content_.branch);
    model_.showToast(Copy::InspectorFacts::copiedBranch(*content_.branch), Tone::positive, "checkmark.circle");
}

void InspectorCode::openPullRequest()
{
    if (content_.pullRequest) openLink(content_.pullRequest->address);
}

void InspectorCode::rebuild()
{
    CodeContent next = codeContent(task_.code);
    if (body_ && next == content_) return;
    content_ = std::move(next);
    copy_ = nullptr;
    link_ = nullptr;
    auto* body = dropBody(*this, body_);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    if (content_.branch) {
        auto* branch = new QWidget(body);
        branch->setObjectName(QStringLiteral("branchRow"));
        auto* row = new QHBoxLayout(branch);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(7);
        row->addWidget(codeRowSymbol("arrow.triangle.branch", branch));
        auto* name = new MiddleElidedLabel(qt(*content_.branch), branch);
        name->setObjectName(QStringLiteral("branchName"));
        name->setFont(systemFont(11, QFont::Medium, FontDesign::monospaced));
        name->setToolTip(qt(*content_.branch));
        row->addWidget(name, 1);
        auto* copy = new IconButton(IconButtonStyle{20}, branch);
        copy->setGlyph([](QPainter& painter, const QRectF& box, const QColor& ink) {
            const QPointF centre = box.center();
            drawSymbol(painter, "doc.on.doc", QRectF(centre.x() - 5.25, centre.y() - 5.25, 10.5, 10.5), ink);
        });
        copy->setToolTip(qt(Copy::InspectorFacts::copyBranchName));
        copy->setAccessibleName(qt(Copy::InspectorFacts::copyBranchName));
        connect(copy, &QAbstractButton::clicked, this, [this] { copyBranch(); });
        row->addWidget(copy);
        copy_ = copy;
        stack->addWidget(branch);
    }

    if (content_.pullRequest) {
        const PullRequestRow& pullRequest = *content_.pullRequest;
        auto* line = new QWidget(body);
        line->setObjectName(QStringLiteral("pullRequestRow"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(7);
        row->addWidget(codeRowSymbol("arrow.triangle.pull", line));
        auto* link =
            new TimelineLink(pullRequest.label, std::string("arrow.up.right"), Tokens::Palette::text1, 12, line);
        link->setToolTip(qt(pullRequest.help));
        connect(link, &QAbstractButton::clicked, this, [this] { openPullRequest(); });
        row->addWidget(link);
        link_ = link;
        row->addStretch(1);
        if (pullRequest.pill) {
            auto* pill = new StatusPill(pullRequest.pill->label, pullRequest.pill->symbol, pullRequest.pill->tone,
                                        false, true, line);
            pill->setObjectName(QStringLiteral("pullRequestStanding"));
            row->addWidget(pill);
        }
        stack->addWidget(line);
        if (pullRequest.reviewLine) {
            auto* review = new ThemedLabel(qt(*pullRequest.reviewLine), Tokens::Palette::text2, body);
            review->setObjectName(QStringLiteral("reviewLine"));
            review->setFont(systemFont(11.5));
            review->setContentsMargins(22, 0, 0, 0);
            review->setWordWrap(true);
            stack->addWidget(review);
        }
    }

    if (content_.empty) {
        auto* empty = new QWidget(body);
        empty->setObjectName(QStringLiteral("noCodeRow"));
        auto* row = new QHBoxLayout(empty);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(7);
        row->addWidget(codeRowSymbol("arrow.triangle.branch", empty));
        auto* text = new ThemedLabel(qt(Copy::TaskPage::noBranchYet), Tokens::Palette::text3, empty);
        text->setFont(systemFont(12.5));
        row->addWidget(text, 1);
        stack->addWidget(empty);
    }
    placeBody(*this, *body);
    body_ = body;
}

} // namespace kestrove::app
