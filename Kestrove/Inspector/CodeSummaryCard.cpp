#include "Kestrove/Inspector/CodeSummaryCard.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyCode.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The wash behind an open area; the hover wash is the palette's.
constexpr ThemedColor codeOpenWash{RGBA{"#F4F4F2", 0.07}, RGBA{"#141414", 0.07}};

QFont codeMono(double points, QFont::Weight weight = QFont::Normal)
{
    return systemFont(points, weight, FontDesign::monospaced);
}

ThemedLabel* codeText(const std::string& text, ThemedColor colour, const QFont& font, QWidget* parent,
                      bool wraps = true, bool selectable = false)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setWordWrap(wraps);
    label->setTextFormat(Qt::PlainText);
    if (selectable) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A fixed-width column for counts, times and SHAs.
ThemedLabel* codeColumn(const std::string& text, ThemedColor colour, const QFont& font, int width,
                        Qt::Alignment alignment, QWidget* parent)
{
    auto* label = codeText(text, colour, font, parent, false);
    label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

class CodeHairline final : public QWidget {
public:
    explicit CodeHairline(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), resolve(P::line, *this)); }
};

// Drawn 10 points in a frame 14 wide, turning with the toggle.
DisclosureChevron* codeChevron(bool open, QWidget* header)
{
    auto* chevron = new DisclosureChevron(10, P::text3, 1.3, header);
    chevron->setObjectName(QStringLiteral("codeChevron"));
    chevron->setFixedSize(14, 14);
    chevron->setUnfolded(open);
    return chevron;
}

class CodeDashedCircle final : public QWidget {
public:
    explicit CodeDashedCircle(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(16, 16);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(resolve(P::text3, *this), 1.5);
        pen.setDashPattern({2.4 / 1.5, 2.6 / 1.5});
        painter.setPen(pen);
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    }
};

constexpr const char* codeFocusKey = "kestroveCodeFocusKey";
// The open part under a header, by the header's key.
constexpr const char* codeDetailKey = "kestroveCodeDetailKey";

// The widgets under `root` that carry `property`, by its value.
std::map<QString, QWidget*> codeParts(QWidget* root, const char* property)
{
    std::map<QString, QWidget*> parts;
    if (!root) return parts;
    for (auto* widget : root->findChildren<QWidget*>()) {
        const QVariant key = widget->property(property);
        if (key.isValid()) parts[key.toString()] = widget;
    }
    return parts;
}

// A place of the card that reacts to the pointer, the keyboard and assistive technologies: it
// knows when it is hovered and runs `activate` on a left click released over it, on Space or
// Return while it has the focus, and on a screen reader's press.
class CodeHoverTarget : public QWidget {
public:
    explicit CodeHoverTarget(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::TabFocus);
        AccessibleActions::on(*this).pressable([this] { activate(); });
    }

protected:
    bool hovering() const noexcept { return hovering_; }
    virtual void activate() = 0;

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat()) activate();
            return;
        default:
            QWidget::keyPressEvent(event);
        }
    }
    void paintFocus(QPainter& painter, double radius) const
    {
        if (focusShown_(*this)) paintFocusMark(painter, *this, QRectF(rect()), radius);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        focusShown_.focusIn(*event);
        QWidget::focusInEvent(event);
    }

    virtual void hoverChanged() { update(); }

    void enterEvent(QEnterEvent*) override
    {
        hovering_ = true;
        hoverChanged();
    }
    void leaveEvent(QEvent*) override
    {
        hovering_ = false;
        hoverChanged();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
    }

private:
    bool hovering_ = false;
    FocusShown focusShown_;
};

// A header that is clickable over its whole area, washed while open or hovered. It is read as one
// button named by its texts; `focusKey` finds it again in a card drawn anew for a new answer.
class CodeRowHeader final : public CodeHoverTarget {
public:
    CodeRowHeader(bool open, bool washes, const QString& focusKey, std::function<void()> toggle, QWidget* parent)
        : CodeHoverTarget(parent), open_(open), washes_(washes), toggle_(std::move(toggle)), openLevel_(open ? 1 : 0)
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setProperty(codeFocusKey, focusKey);
        AccessibleActions::on(*this)
            .oneElement(QAccessible::Button)
            .folds([this] { return open_; })
            .valued([this] { return qt(open_ ? Copy::Code::open : Copy::Code::closed); });
        // The hover wash fades on the hover animation.
        hover_ = new HoverFade(this, [this] { update(); });
    }
    bool isOpen() const noexcept { return open_; }
    void setOpen(bool open, const Animation& animation)
    {
        if (open == open_) return;
        open_ = open;
        if (auto* chevron = findChild<DisclosureChevron*>(QStringLiteral("codeChevron")))
            chevron->setUnfolded(open, animation);
        // The open wash comes and goes with the chevron's turn, from where it stands.
        stopAnimations(*washChange_);
        const double to = open ? 1 : 0;
        if (!isVisible()) {
            openLevel_ = to;
            update();
            return;
        }
        animate(washChange_, motion(animation, reducesMotion()), 0, openLevel_, to, [this](double level) {
            openLevel_ = level;
            update();
        });
    }
    double hoverLevel() const noexcept { return hover_->level(); }
    // How far the open wash has come in, 0 to 1.
    double openLevel() const noexcept { return openLevel_; }

protected:
    void activate() override
    {
        if (!toggle_) return;
        // Held apart from the header, which a new answer may draw anew while it runs.
        auto toggle = toggle_;
        toggle();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (washes_) {
            // The hover wash gives way to the open one as that comes in.
            painter.setPen(Qt::NoPen);
            for (const auto& [colour, level] : {std::pair{P::hover, hover_->level() * (1 - openLevel_)},
                                                std::pair{codeOpenWash, openLevel_}}) {
                if (level <= 0) continue;
                QColor wash = resolve(colour, *this);
                wash.setAlphaF(wash.alphaF() * level);
                painter.setBrush(wash);
                painter.drawRoundedRect(QRectF(rect()), 6, 6);
            }
        }
        paintFocus(painter, 6);
    }
    void hoverChanged() override { hover_->setOn(hovering()); }

private:
    bool open_;
    HoverFade* hover_ = nullptr;
    bool washes_;
    std::function<void()> toggle_;
    double openLevel_;
    QObject* washChange_ = new QObject(this);
};

// A link to a server address, opened only through the safe link opener.
class CodeLinkButton final : public CodeHoverTarget {
public:
    CodeLinkButton(const CodeLinkFacts& link, ThemedColor ink, QWidget* parent)
        : CodeHoverTarget(parent), link_(link), ink_(ink)
    {
        setObjectName(QStringLiteral("codeLink"));
        setCursor(Qt::PointingHandCursor);
        setToolTip(qt(link.tooltip));
        setAccessibleName(qt(link.spoken));
        readAsLink(*this);
        setFont(systemFont(13, QFont::Medium));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setMinimumHeight(28);
    }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(qt(link_.label)) + 4 + 9, std::max(28, fontMetrics().height())};
    }
    const CodeLinkFacts& link() const noexcept { return link_; }
    void setLink(const CodeLinkFacts& link)
    {
        if (link == link_) return;
        link_ = link;
        setToolTip(qt(link.tooltip));
        setAccessibleName(qt(link.spoken));
        updateGeometry();
        update();
    }

protected:
    void activate() override { openLink(link_.url); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor colour = resolve(hovering() ? P::text1 : ink_, *this);
        QFont font = this->font();
        font.setUnderline(hovering());
        painter.setFont(font);
        painter.setPen(colour);
        const int textWidth = fontMetrics().horizontalAdvance(qt(link_.label));
        painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, qt(link_.label));
        // A plain diagonal arrow: the desktop theme's icon for the symbol reads as "send".
        const QRectF arrow(textWidth + 4.5, (height() - 8) / 2.0, 7, 7);
        painter.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(arrow.bottomLeft(), arrow.topRight());
        painter.drawPolyline(QPolygonF{{arrow.left() + 2, arrow.top()}, arrow.topRight(), {arrow.right(), arrow.bottom() - 2}});
        paintFocus(painter, 4);
    }

private:
    CodeLinkFacts link_;
    ThemedColor ink_;
};

QWidget* codeFileList(const std::vector<CodeFileFacts>& files, QWidget* parent)
{
    auto* list = new QWidget(parent);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(74, 0, 0, 0);
    column->setSpacing(4);
    for (const auto& file : files) {
        auto* row = new QWidget(list);
        row->setAccessibleName(qt(file.spoken));
        // The status word says the mark.
        AccessibleActions::on(*row).oneElement(QAccessible::StaticText);
        namedInFull(*row);
        row->setMinimumHeight(QFontMetrics(codeMono(12)).height());
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(10);
        line->addWidget(codeColumn(file.mark, file.tint, codeMono(11, QFont::Medium), 14, Qt::AlignLeft, row));
        auto* path = codeText(file.path, P::text2, codeMono(12), row, false, true);
        path->setElided(true, Qt::ElideMiddle);
        line->addWidget(path, 1);
        column->addWidget(row);
    }
    return list;
}

QWidget* codeHeaderRow(const CodeSummaryFacts& facts, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* title = codeText({}, P::text3, spacedBrandFont(BrandFace::medium, 11, 1.76), row, false);
    setCapitalsText(*title, facts.title);
    title->setObjectName(QStringLiteral("codeTitle"));
    line->addWidget(title, 0, Qt::AlignBaseline);
    line->addStretch(1);
    auto* counts = codeText(facts.counts, P::text3, codeMono(12), row, false);
    counts->setObjectName(QStringLiteral("codeCounts"));
    line->addWidget(counts, 0, Qt::AlignBaseline);
    return row;
}

// What an open area shows under its header.
QWidget* codeAreaDetail(const CodeAreaFacts& area, QWidget* parent)
{
    auto* open = new QWidget(parent);
    open->setObjectName(QStringLiteral("codeAreaDetail"));
    auto* openColumn = new QVBoxLayout(open);
    openColumn->setContentsMargins(12, 6, 12, 16);
    openColumn->setSpacing(14);
    openColumn->addWidget(codeText(area.detail, P::text2, brandFont(BrandFace::roman, 13), open, true, true));
    for (const auto& commit : area.commits) {
        auto* block = new QWidget(open);
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(0);
        blockColumn->addWidget(new CodeHairline(block));
        blockColumn->addSpacing(12);
        auto* commitLine = new QHBoxLayout;
        commitLine->setSpacing(10);
        commitLine->addWidget(codeColumn(commit.shortSha, P::accentInk, codeMono(12), 64, Qt::AlignLeft, block), 0,
                              Qt::AlignTop);
        commitLine->addWidget(codeText(commit.title, P::text1, brandFont(BrandFace::roman, 14), block, true, true), 1);
        commitLine->addWidget(codeColumn(commit.time, P::text3, codeMono(12), 64, Qt::AlignRight, block), 0,
                              Qt::AlignTop);
        if (commit.link) commitLine->addWidget(new CodeLinkButton(*commit.link, P::text1, block), 0, Qt::AlignTop);
        blockColumn->addLayout(commitLine);
        blockColumn->addSpacing(8);
        blockColumn->addWidget(codeFileList(commit.files, block));
        openColumn->addWidget(block);
    }
    return open;
}

// What an open commit row shows under its header.
QWidget* codeCommitDetail(const CodeCommitFacts& commit, QWidget* parent)
{
    auto* open = new QWidget(parent);
    open->setObjectName(QStringLiteral("codeCommitDetail"));
    auto* openColumn = new QVBoxLayout(open);
    openColumn->setContentsMargins(0, 0, 0, 10);
    openColumn->setSpacing(6);
    openColumn->addWidget(codeFileList(commit.files, open));
    if (commit.link) {
        auto* linkRow = new QHBoxLayout;
        linkRow->setContentsMargins(74, 0, 0, 0);
        linkRow->addWidget(new CodeLinkButton(*commit.link, P::text1, open));
        linkRow->addStretch(1);
        openColumn->addLayout(linkRow);
    }
    return open;
}

// Whether `now` can be taken into the widgets drawn for `was`: the same card with the same blocks,
// whatever their words and rows.
bool codeTakesInPlace(const CodeSummaryFacts& was, const CodeSummaryFacts& now)
{
    if (was.face != CodeFace::card || now.face != CodeFace::card) return false;
    return was.body.has_value() == now.body.has_value() && was.areasBlock == now.areasBlock &&
           (!now.body || was.moreOnGitHub.has_value() == now.moreOnGitHub.has_value()) &&
           was.status.symbol.has_value() == now.status.symbol.has_value() &&
           was.pullRequest.has_value() == now.pullRequest.has_value();
}

// What an open area or commit shows under its header, without the header's own words.
bool codeSameDetail(const CodeAreaFacts& was, const CodeAreaFacts& now)
{
    return was.detail == now.detail && was.commits == now.commits;
}
bool codeSameDetail(const CodeCommitFacts& was, const CodeCommitFacts& now)
{
    return was.files == now.files && was.link == now.link && was.time == now.time;
}

// Gives the label named `name` under `root` new words, leaving it be when they are the same.
void codeRetext(QWidget* root, const char* name, const std::string& text)
{
    auto* label = root ? dynamic_cast<ThemedLabel*>(root->findChild<QWidget*>(QLatin1String(name))) : nullptr;
    if (label && label->text() != qt(text)) label->setText(qt(text));
}

} // namespace

CodeSummaryCard::CodeSummaryCard(AppModel& model, std::int64_t taskId, std::string projectName,
                                 std::optional<std::string> repository, int topInset, QWidget* parent)
    : QWidget(parent), model_(model), taskId_(taskId), projectName_(std::move(projectName)),
      repository_(std::move(repository)), topInset_(topInset)
{
    setObjectName(QStringLiteral("codeSummaryCard"));
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, topInset_, 0, 0);
    outer_->setSpacing(0);
    // A toggle moves the card's rows: what it opens fades in as what follows glides down and the
    // card grows, what it closes fades where it stood as its room closes.
    motion_ = new LayoutMotion(*this, {3});
    connect(new StoreWatch(model_, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::taskCommits || property == StoreProperty::connection) refresh();
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        if (property == AppProperty::timeReference || property == AppProperty::store) refresh();
    });
    refresh();
}

void CodeSummaryCard::toggleArea(std::size_t position)
{
    view_.toggleArea(position);
    refresh();
}

void CodeSummaryCard::toggleCommit(const std::string& sha)
{
    view_.toggleCommit(sha);
    refresh();
}

void CodeSummaryCard::showAll()
{
    // Show more goes as the rest comes in: pressed from the keyboard, it hands the focus to the
    // first commit it brought, where reading goes on.
    QPointer<QWidget> more = tail_ && tail_->objectName() == QStringLiteral("codeShowMore") ? tail_ : nullptr;
    const bool heldFocus = more && letGoOfFocus(*more);
    std::set<QWidget*> shownBefore;
    for (const auto& [key, part] : parts_)
        if (part.header) shownBefore.insert(part.header);
    view_.showAll();
    refresh();
    if (!heldFocus) return;
    for (const CodeCommitFacts& commit : facts_.commits)
        if (const auto found = parts_.find(QStringLiteral("commit:") + qt(commit.sha));
            found != parts_.end() && found->second.header && !shownBefore.contains(found->second.header)) {
            found->second.header->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (more) passFocusOn(*more, {});
}

void CodeSummaryCard::refresh()
{
    const auto store = model_.store();
    const TaskCommits* answer = nullptr;
    if (store) {
        const auto& table = store->taskCommits();
        if (const auto found = table.find(taskId_); found != table.end()) answer = &found->second;
    }
    auto next = codeSummaryFacts(answer, projectName_, repository_, view_,
                                 {model_.timeReference(), platform::currentZoneIdentifier(), platform::userLocale()});
    if (built_ && next == facts_) return;
    const bool inPlace = built_ && body_ && codeTakesInPlace(facts_, next);
    const CodeSummaryFacts before = std::exchange(facts_, std::move(next));
    if (inPlace) {
        takeInPlace(before);
        return;
    }
    rebuild();
    built_ = true;
}

void CodeSummaryCard::rebuild()
{
    // An answer of another shape draws the card anew: the focus goes to the
    // header that had it.
    QVariant focusKey;
    if (QWidget* focused = QApplication::focusWidget(); focused && body_ && body_->isAncestorOf(focused))
        focusKey = focused->property(codeFocusKey);
    const bool wasShown = isVisible();
    motion_->finish();
    parts_.clear();
    partsColumn_ = nullptr;
    tail_ = nullptr;
    areasMore_ = nullptr;
    QWidget* old = std::exchange(body_, nullptr);
    // A card that comes stays hidden until its body is built: it then comes in as a whole.
    const bool comes = built_ && !wasShown && facts_.face != CodeFace::none && parentWidget() &&
                       parentWidget()->isVisible();
    setVisible(facts_.face != CodeFace::none && !comes);
    if (facts_.face != CodeFace::none) {
        body_ = new QWidget(this);
        body_->setObjectName(QStringLiteral("codeCardBody"));
        outer_->addWidget(body_);
        if (facts_.face == CodeFace::notice) {
            buildNotice();
        } else {
            buildCard();
        }
    }
    if (old) {
        if (wasShown && isVisible()) moveOn(*old);
        // A row of the old body may be running its own click: it leaves the card now, goes later.
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    if (!body_) return;
    // The card comes in fading, opening its room in a container that plays its changes, what
    // follows it gliding; under Reduce Motion at once.
    if (comes && reducesMotion())
        show();
    else if (comes)
        ShiftFade{}.insert(*this, Animation::standard());
    if (focusKey.isValid())
        for (auto* header : body_->findChildren<QWidget*>())
            if (header->property(codeFocusKey) == focusKey) {
                header->setFocus(Qt::OtherFocusReason);
                break;
            }
    update();
}

void CodeSummaryCard::moveOn(QWidget& old)
{
    // The new body moves on from what the old one showed: a part opened fades in, a closed one
    // fades out where it stood, and the chevron turns.
    const Animation& toggle = motion(Animation::standard(), reducesMotion());
    const auto oldDetails = codeParts(&old, codeDetailKey);
    const auto newDetails = codeParts(body_, codeDetailKey);
    for (const auto& [key, detail] : oldDetails)
        if (!newDetails.contains(key)) fadeOutWhereItStood(*detail, QSizeF(0, 0), toggle, this);
    for (const auto& [key, detail] : newDetails)
        if (!oldDetails.contains(key)) ShiftFade{}.insert(*detail, Animation::standard());
    const auto oldHeaders = codeParts(&old, codeFocusKey);
    for (const auto& [key, header] : codeParts(body_, codeFocusKey)) {
        const auto before = oldHeaders.find(key);
        if (before == oldHeaders.end()) continue;
        auto* was = before->second->findChild<DisclosureChevron*>(QStringLiteral("codeChevron"));
        auto* now = header->findChild<DisclosureChevron*>(QStringLiteral("codeChevron"));
        if (was && now) now->turnOnFrom(*was, toggle);
    }
}

void CodeSummaryCard::buildNotice()
{
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(14);
    row->addWidget(new CodeDashedCircle(body_), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(codeText(std::string(Copy::Code::cannotSeeCommits), P::text2, brandFont(BrandFace::roman, 14), body_));
    auto* line = codeText(facts_.noticeLine, P::text3, brandFont(BrandFace::roman, 13), body_);
    line->setObjectName(QStringLiteral("codeNoticeLine"));
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto* howTo = new StyledButton(SecondaryButtonStyle{ControlSize::small}, body_);
    howTo->setObjectName(QStringLiteral("codeShowMeHow"));
    howTo->setText(qt(Copy::Code::showMeHow));
    connect(howTo, &QAbstractButton::clicked, howTo, [] { openLink(codeAccessHelpURL()); });
    row->addWidget(howTo, 0, Qt::AlignVCenter);
}

QWidget* CodeSummaryCard::commitHeader(const CodeCommitFacts& commit, QWidget* parent)
{
    QPointer<CodeSummaryCard> self(this);
    auto* header = new CodeRowHeader(commit.open, false, QStringLiteral("commit:") + qt(commit.sha), [self, sha = commit.sha] {
        if (self) self->toggleCommit(sha);
    }, parent);
    header->setObjectName(QStringLiteral("codeCommitRow"));
    header->setFixedHeight(32);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* sha = codeColumn(commit.shortSha, P::accentInk, codeMono(12), 64, Qt::AlignLeft, header);
    sha->setObjectName(QStringLiteral("codeRowSha"));
    line->addWidget(sha);
    auto* title = codeText(commit.title, P::text1, brandFont(BrandFace::roman, 14), header, false);
    title->setObjectName(QStringLiteral("codeRowTitle"));
    title->setElided(true);
    line->addWidget(title, 1);
    auto* count = codeColumn(commit.fileCount, P::text3, codeMono(12), 64, Qt::AlignRight, header);
    count->setObjectName(QStringLiteral("codeRowCount"));
    line->addWidget(count);
    line->addWidget(codeChevron(commit.open, header));
    parts_[header->property(codeFocusKey).toString()].header = header;
    return header;
}

QWidget* CodeSummaryCard::areaHeader(std::size_t position, const CodeAreaFacts& area, QWidget* parent)
{
    QPointer<CodeSummaryCard> self(this);
    auto* header = new CodeRowHeader(area.open, true, QStringLiteral("area:") + QString::number(position), [self, position] {
        if (self) self->toggleArea(position);
    }, parent);
    header->setObjectName(QStringLiteral("codeAreaRow"));
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = codeText(area.title, P::text1, brandFont(BrandFace::medium, 14), header);
    title->setObjectName(QStringLiteral("codeRowTitle"));
    texts->addWidget(title);
    auto* words = codeText(area.line, P::text2, brandFont(BrandFace::roman, 13), header);
    words->setObjectName(QStringLiteral("codeRowLine"));
    texts->addWidget(words);
    line->addLayout(texts, 1);
    auto* count = codeColumn(area.fileCount, P::text3, codeMono(12), 64, Qt::AlignRight, header);
    count->setObjectName(QStringLiteral("codeRowCount"));
    line->addWidget(count);
    line->addWidget(codeChevron(area.open, header));
    parts_[header->property(codeFocusKey).toString()].header = header;
    return header;
}

QWidget* CodeSummaryCard::listTail(QWidget* parent)
{
    if (facts_.showMore) {
        QPointer<CodeSummaryCard> self(this);
        auto* button = new QPushButton(qt(*facts_.showMore), parent);
        button->setObjectName(QStringLiteral("codeShowMore"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(systemFont(13, QFont::Medium));
        button->setFixedHeight(28);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"));
        setInk(*button, resolve(P::text2, *this));
        connect(button, &QPushButton::clicked, this, [self] {
            if (self) self->showAll();
        });
        return button;
    }
    if (!facts_.moreOnGitHub) return nullptr;
    auto* more = new QWidget(parent);
    auto* line = new QHBoxLayout(more);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new CodeLinkButton(*facts_.moreOnGitHub, P::text2, more));
    line->addStretch(1);
    return more;
}

void CodeSummaryCard::placeDetail(const QString& key, QWidget* detail)
{
    Part& part = parts_[key];
    detail->setProperty(codeDetailKey, key);
    part.detail = detail;
    partsColumn_->insertWidget(partsColumn_->indexOf(part.header) + 1, detail);
}

void CodeSummaryCard::dropDetail(const QString& key)
{
    Part& part = parts_[key];
    QWidget* detail = std::exchange(part.detail, nullptr);
    if (!detail) return;
    // The card's motion leaves its picture fading where it stood.
    partsColumn_->removeWidget(detail);
    detail->hide();
    detail->deleteLater();
}

void CodeSummaryCard::dropHeader(const QString& key)
{
    dropDetail(key);
    const auto found = parts_.find(key);
    if (found == parts_.end()) return;
    if (QWidget* header = found->second.header) {
        partsColumn_->removeWidget(header);
        if (header->hasFocus() || header->isAncestorOf(QApplication::focusWidget())) passFocusOn(*header, {});
        header->hide();
        header->deleteLater();
    }
    parts_.erase(found);
}

void CodeSummaryCard::takeInPlace(const CodeSummaryFacts& before)
{
    const Animation& toggle = motion(Animation::standard(), reducesMotion());
    motion_->play(Animation::standard(), [&] {
        const auto turn = [&](const QString& key, bool open) {
            static_cast<CodeRowHeader*>(parts_[key].header)->setOpen(open, toggle);
        };
        if (auto* title = dynamic_cast<ThemedLabel*>(body_->findChild<QWidget*>(QStringLiteral("codeTitle"))); title && facts_.title != before.title)
            setCapitalsText(*title, facts_.title);
        codeRetext(body_, "codeCounts", facts_.counts);
        if (auto* summary = dynamic_cast<ThemedLabel*>(body_->findChild<QWidget*>(QStringLiteral("codeSummaryBody"))); summary && facts_.body) {
            if (summary->text() != qt(*facts_.body)) summary->setText(qt(*facts_.body));
            summary->setColour(facts_.bodyDimmed ? P::text2 : P::text1);
        }
        codeRetext(body_, "codeStatusText", facts_.status.text);
        if (auto* symbol = dynamic_cast<SymbolView*>(body_->findChild<QWidget*>(QStringLiteral("codeStatusSymbol"))); symbol && facts_.status.symbol) {
            symbol->setName(*facts_.status.symbol);
            symbol->setColour(facts_.status.tint);
        }
        if (auto* link = dynamic_cast<CodeLinkButton*>(body_->findChild<QWidget*>(QStringLiteral("codePullRequest"))); link && facts_.pullRequest)
            link->setLink(*facts_.pullRequest);
        if (auto* more = dynamic_cast<CodeLinkButton*>(areasMore_); more && facts_.moreOnGitHub)
            more->setLink(*facts_.moreOnGitHub);
        if (!partsColumn_) return;
        auto* list = partsColumn_->parentWidget();

        // Areas go by their position: new ones come after the last, the ones past the new count go.
        for (std::size_t position = facts_.areas.size(); position < before.areas.size(); ++position)
            dropHeader(QStringLiteral("area:") + QString::number(position));
        int at = 0;
        for (std::size_t position = 0; position < facts_.areas.size(); ++position) {
            const auto& area = facts_.areas[position];
            const QString key = QStringLiteral("area:") + QString::number(position);
            if (position < before.areas.size()) {
                QWidget* header = parts_[key].header;
                codeRetext(header, "codeRowTitle", area.title);
                codeRetext(header, "codeRowLine", area.line);
                codeRetext(header, "codeRowCount", area.fileCount);
                turn(key, area.open);
                if (!area.open || !codeSameDetail(area, before.areas[position])) dropDetail(key);
            } else {
                partsColumn_->insertWidget(at, areaHeader(position, area, list));
            }
            if (area.open && !parts_[key].detail) placeDetail(key, codeAreaDetail(area, list));
            at = partsColumn_->indexOf(parts_[key].detail ? parts_[key].detail : parts_[key].header) + 1;
        }
        if (facts_.body) return;

        // Commits go by their SHA: the ones that stay keep their widgets, in the answer's order.
        std::map<std::string, const CodeCommitFacts*> was;
        for (const auto& commit : before.commits) was[commit.sha] = &commit;
        std::set<std::string> stays;
        for (const auto& commit : facts_.commits) stays.insert(commit.sha);
        for (const auto& commit : before.commits)
            if (!stays.contains(commit.sha)) dropHeader(QStringLiteral("commit:") + qt(commit.sha));
        at = 0;
        for (const auto& commit : facts_.commits) {
            const QString key = QStringLiteral("commit:") + qt(commit.sha);
            if (const auto found = was.find(commit.sha); found != was.end()) {
                Part& part = parts_[key];
                codeRetext(part.header, "codeRowSha", commit.shortSha);
                codeRetext(part.header, "codeRowTitle", commit.title);
                codeRetext(part.header, "codeRowCount", commit.fileCount);
                turn(key, commit.open);
                if (!commit.open || !codeSameDetail(commit, *found->second)) dropDetail(key);
                if (partsColumn_->indexOf(part.header) != at) {
                    partsColumn_->removeWidget(part.header);
                    partsColumn_->insertWidget(at, part.header);
                    if (part.detail) {
                        partsColumn_->removeWidget(part.detail);
                        partsColumn_->insertWidget(at + 1, part.detail);
                    }
                }
            } else {
                partsColumn_->insertWidget(at, commitHeader(commit, list));
            }
            if (commit.open && !parts_[key].detail) placeDetail(key, codeCommitDetail(commit, list));
            at = partsColumn_->indexOf(parts_[key].detail ? parts_[key].detail : parts_[key].header) + 1;
        }
        if (facts_.showMore == before.showMore && facts_.moreOnGitHub == before.moreOnGitHub) return;
        if (tail_ && facts_.showMore && before.showMore) {
            static_cast<QPushButton*>(tail_)->setText(qt(*facts_.showMore));
            return;
        }
        if (tail_ && facts_.moreOnGitHub && before.moreOnGitHub && !facts_.showMore && !before.showMore) {
            if (auto* link = dynamic_cast<CodeLinkButton*>(tail_->findChild<QWidget*>(QStringLiteral("codeLink")))) link->setLink(*facts_.moreOnGitHub);
            return;
        }
        if (QWidget* gone = std::exchange(tail_, nullptr)) {
            partsColumn_->removeWidget(gone);
            gone->hide();
            gone->deleteLater();
        }
        tail_ = listTail(list);
        if (tail_) partsColumn_->addWidget(tail_);
    });
    update();
}

void CodeSummaryCard::buildCard()
{
    auto* stack = new QVBoxLayout(body_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    if (facts_.body) {
        auto* top = new QWidget(body_);
        auto* topColumn = new QVBoxLayout(top);
        topColumn->setContentsMargins(20, 18, 20, 16);
        topColumn->setSpacing(10);
        topColumn->addWidget(codeHeaderRow(facts_, top));
        auto* summary = codeText(*facts_.body, facts_.bodyDimmed ? P::text2 : P::text1,
                                 brandFont(BrandFace::roman, 16), top, true, true);
        summary->setObjectName(QStringLiteral("codeSummaryBody"));
        topColumn->addWidget(summary);
        stack->addWidget(top);
        if (facts_.areasBlock) {
            stack->addWidget(new CodeHairline(body_));
            auto* areas = new QWidget(body_);
            partsColumn_ = new QVBoxLayout(areas);
            partsColumn_->setContentsMargins(8, 4, 8, 4);
            partsColumn_->setSpacing(0);
            for (std::size_t position = 0; position < facts_.areas.size(); ++position) {
                const auto& area = facts_.areas[position];
                auto* header = areaHeader(position, area, areas);
                partsColumn_->addWidget(header);
                if (area.open) placeDetail(header->property(codeFocusKey).toString(), codeAreaDetail(area, areas));
            }
            if (facts_.moreOnGitHub) {
                auto* more = new QHBoxLayout;
                more->setContentsMargins(12, 0, 12, 0);
                areasMore_ = new CodeLinkButton(*facts_.moreOnGitHub, P::text2, areas);
                more->addWidget(areasMore_);
                more->addStretch(1);
                partsColumn_->addLayout(more);
            }
            stack->addWidget(areas);
        }
    } else {
        auto* top = new QWidget(body_);
        auto* topColumn = new QVBoxLayout(top);
        topColumn->setContentsMargins(20, 16, 20, 8);
        topColumn->addWidget(codeHeaderRow(facts_, top));
        stack->addWidget(top);
        auto* list = new QWidget(body_);
        partsColumn_ = new QVBoxLayout(list);
        partsColumn_->setContentsMargins(20, 0, 20, 8);
        partsColumn_->setSpacing(0);
        for (const auto& commit : facts_.commits) {
            auto* header = commitHeader(commit, list);
            partsColumn_->addWidget(header);
            if (commit.open) placeDetail(header->property(codeFocusKey).toString(), codeCommitDetail(commit, list));
        }
        tail_ = listTail(list);
        if (tail_) partsColumn_->addWidget(tail_);
        stack->addWidget(list);
    }

    stack->addWidget(new CodeHairline(body_));
    auto* footer = new QWidget(body_);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 12, 20, 12);
    footerRow->setSpacing(7);
    if (facts_.status.symbol) {
        auto* symbol = new SymbolView(*facts_.status.symbol, 11.5, facts_.status.tint, footer);
        symbol->setObjectName(QStringLiteral("codeStatusSymbol"));
        symbol->setWeight(1.3);
        // Level with the first line of the status text.
        auto* symbolColumn = new QVBoxLayout;
        symbolColumn->setContentsMargins(0, 3, 0, 0);
        symbolColumn->addWidget(symbol);
        symbolColumn->addStretch(1);
        footerRow->addLayout(symbolColumn);
    }
    auto* status = codeText(facts_.status.text, P::text3, brandFont(BrandFace::roman, 13), footer);
    status->setObjectName(QStringLiteral("codeStatusText"));
    footerRow->addWidget(status, 1);
    footerRow->addSpacing(8);
    if (facts_.pullRequest) {
        auto* link = new CodeLinkButton(*facts_.pullRequest, P::text1, footer);
        link->setObjectName(QStringLiteral("codePullRequest"));
        footerRow->addWidget(link, 0, Qt::AlignVCenter);
    }
    stack->addWidget(footer);
}

void CodeSummaryCard::paintEvent(QPaintEvent*)
{
    if (facts_.face == CodeFace::none) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect().adjusted(0, topInset_, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPen pen(resolve(P::line, *this), 1);
    if (facts_.face == CodeFace::notice) {
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(pen);
        painter.setBrush(resolve(P::surface, *this));
    }
    painter.drawRoundedRect(box, 8, 8);
}

} // namespace kestrove::app
