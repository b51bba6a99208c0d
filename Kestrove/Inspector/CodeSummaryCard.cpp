#include "Kestrove/Inspector/CodeSummaryCard.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleLink.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Platform/TabOrder.h"
#include "Kestrove/Controls/DisclosureChevron.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Copy/CopyCode.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/DateFormatting.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// The wash behind an open area; the hover wash is the palette's.
constexpr ThemedColor codeOpenWash{RGBA{"#F4F4F2", 0.07}, RGBA{"#141414", 0.07}};

// The room a link or a row of the card keeps between its edges and what it draws, where its own
// focus ring is drawn clear of its words and its arrow. What holds it gives that room from its
// inset, so that they stand where the card's insets put them.
constexpr int codeRingRoom = 6;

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

// A line centred in the room its row gives it, as high as it is for its width: a box layout's own
// alignment measures a nested one at its preferred width, which cuts off words wrapping in less.
class CodeCentredLine final : public QHBoxLayout {
public:
    void setGeometry(const QRect& room) override
    {
        const int high = std::min(room.height(), hasHeightForWidth() ? heightForWidth(room.width()) : sizeHint().height());
        QHBoxLayout::setGeometry(QRect(room.x(), room.y() + (room.height() - high) / 2, room.width(), high));
    }
};

class CodeHairline final : public QWidget {
public:
    explicit CodeHairline(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(contentsRect(), resolve(P::line, *this)); }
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
        return {codeRingRoom + fontMetrics().horizontalAdvance(qt(link_.label)) + 4 + 9 + codeRingRoom,
                std::max(28, fontMetrics().height())};
    }
    const CodeLinkFacts& link() const noexcept { return link_; }
    // Where its words' baseline stands below its top, laid at its size hint.
    double wordsBaseline() const
    {
        const QFontMetricsF metrics(font());
        return (sizeHint().height() - metrics.height()) / 2 + metrics.ascent();
    }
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
        painter.drawText(QRect(codeRingRoom, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, qt(link_.label));
        // A plain diagonal arrow: the desktop theme's icon for the symbol reads as "send".
        const QRectF arrow(codeRingRoom + textWidth + 4.5, (height() - 8) / 2.0, 7, 7);
        painter.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(arrow.bottomLeft(), arrow.topRight());
        painter.drawPolyline(QPolygonF{{arrow.left() + 2, arrow.top()}, arrow.topRight(), {arrow.right(), arrow.bottom() - 2}});
        paintFocus(painter, 4);
    }

private:
    CodeLinkFacts link_;
    ThemedColor ink_;
};

// `trailing`: the room its holder keeps at its trailing edge for a link's ring beside it.
QWidget* codeFileList(const std::vector<CodeFileFacts>& files, QWidget* parent, int trailing = 0)
{
    auto* list = new QWidget(parent);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(74, 0, trailing, 0);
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

// Laid in its block's own column, so that its words stand as deep in the card as the footer's.
QHBoxLayout* codeHeaderRow(const CodeSummaryFacts& facts, QWidget* row)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* title = codeText({}, P::text3, spacedBrandFont(BrandFace::medium, 11, 1.76), row, false);
    setCapitalsText(*title, facts.title);
    title->setObjectName(QStringLiteral("codeTitle"));
    // Their words change with the answer: their size follows the card's curve.
    LayoutMotion::setSizeFollows(*title);
    line->addWidget(title, 0, Qt::AlignBaseline);
    line->addStretch(1);
    auto* counts = codeText(facts.counts, P::text3, codeMono(12), row, false);
    counts->setObjectName(QStringLiteral("codeCounts"));
    LayoutMotion::setSizeFollows(*counts);
    line->addWidget(counts, 0, Qt::AlignBaseline);
    return line;
}

// What an open area shows under its header.
QWidget* codeAreaDetail(const CodeAreaFacts& area, QWidget* parent)
{
    auto* open = new QWidget(parent);
    open->setObjectName(QStringLiteral("codeAreaDetail"));
    auto* openColumn = new QVBoxLayout(open);
    // Its commit lines reach into the trailing inset by the room of their links' rings; all else
    // keeps to the inset.
    openColumn->setContentsMargins(12, 6, 12 - codeRingRoom, 16);
    openColumn->setSpacing(14);
    auto* detail = codeText(area.detail, P::text2, brandFont(BrandFace::roman, 13), open, true, true);
    detail->setContentsMargins(0, 0, codeRingRoom, 0);
    openColumn->addWidget(detail);
    for (const auto& commit : area.commits) {
        auto* block = new QWidget(open);
        auto* blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(0);
        auto* rule = new CodeHairline(block);
        rule->setContentsMargins(0, 0, codeRingRoom, 0);
        blockColumn->addWidget(rule);
        blockColumn->addSpacing(12);
        auto* commitLine = new QHBoxLayout;
        commitLine->setSpacing(10);
        auto* sha = codeColumn(commit.shortSha, P::accentInk, codeMono(12), 64, Qt::AlignLeft, block);
        auto* title = codeText(commit.title, P::text1, brandFont(BrandFace::roman, 14), block, true, true);
        auto* time = codeColumn(commit.time, P::text3, codeMono(12), 64, Qt::AlignRight, block);
        auto* link = commit.link ? new CodeLinkButton(*commit.link, P::text1, block) : nullptr;
        // The line stands on its words' first baseline: each part is set down by what its own lacks
        // of the deepest, the link's, whose ring room is above its words.
        const auto ascent = [](const QWidget* label) { return QFontMetricsF(label->font()).ascent(); };
        const double line = std::max({ascent(sha), ascent(title), link ? link->wordsBaseline() : 0.0});
        const auto dropped = [line](QWidget* part, double baseline) {
            auto* box = new QVBoxLayout;
            box->setContentsMargins(0, static_cast<int>(std::lround(line - baseline)), 0, 0);
            box->setSpacing(0);
            box->addWidget(part, 0, Qt::AlignTop);
            return box;
        };
        commitLine->addLayout(dropped(sha, ascent(sha)));
        commitLine->addLayout(dropped(title, ascent(title)), 1);
        // The link's words as far from the time as the line's other words are apart.
        auto* trailing = new QHBoxLayout;
        trailing->setSpacing(10 - codeRingRoom);
        trailing->addLayout(dropped(time, ascent(time)));
        if (link) {
            // The link's column is 68 points wide, its words at the column's trailing edge.
            trailing->addSpacing(std::max(0, 68 - (link->sizeHint().width() - 2 * codeRingRoom)));
            trailing->addLayout(dropped(link, link->wordsBaseline()));
        } else
            trailing->setContentsMargins(0, 0, codeRingRoom, 0);
        commitLine->addLayout(trailing);
        blockColumn->addLayout(commitLine);
        blockColumn->addSpacing(8);
        blockColumn->addWidget(codeFileList(commit.files, block, codeRingRoom));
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
    // Under its row, in the room the list gives its rows' rings.
    openColumn->setContentsMargins(codeRingRoom, 0, codeRingRoom, 10);
    openColumn->setSpacing(6);
    openColumn->addWidget(codeFileList(commit.files, open));
    if (commit.link) {
        auto* linkRow = new QHBoxLayout;
        linkRow->setContentsMargins(74 - codeRingRoom, 0, 0, 0);
        linkRow->addWidget(new CodeLinkButton(*commit.link, P::text1, open));
        linkRow->addStretch(1);
        openColumn->addLayout(linkRow);
    }
    return open;
}

// Whether `now` can be taken into the widgets drawn for `was`: a card stays a card whatever blocks
// come or go in it.
bool codeTakesInPlace(const CodeSummaryFacts& was, const CodeSummaryFacts& now)
{
    return was.face == CodeFace::card && now.face == CodeFace::card;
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

// Takes `widget` out of `from` as it goes: the card's motion leaves its picture fading where it
// stood. The focus it held is let go of, for the card to give on once its new shape stands.
void codeLetGo(QWidget* widget, QLayout* from)
{
    if (!widget) return;
    if (from) from->removeWidget(widget);
    letGoOfFocus(*widget);
    widget->hide();
    widget->deleteLater();
}

// The controls Tab reaches in `body`, in its order, those made now and not yet on screen as well.
std::vector<QWidget*> codeControlsIn(QWidget& body)
{
    QWidget* window = body.window();
    orderTabAsPressed(*window);
    std::vector<QWidget*> found;
    for (QWidget* at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain())
        if (body.isAncestorOf(at) && takesFocusOnceShown(*at, body)) found.push_back(at);
    return found;
}

// The control that now stands where `gone` stood among `before`, the controls as the focus left
// it: the one after the last of those before it that stays, else the first.
QWidget* codeHeirOf(const std::vector<QWidget*>& before, const QWidget* gone, const std::vector<QWidget*>& now)
{
    if (now.empty()) return nullptr;
    const auto stays = [&now](QWidget* control) { return std::find(now.begin(), now.end(), control) != now.end(); };
    QWidget* previous = nullptr;
    for (auto at = before.begin(); at != before.end() && *at != gone; ++at)
        if (stays(*at)) previous = *at;
    if (!previous) return now.front();
    const auto next = std::next(std::find(now.begin(), now.end(), previous));
    return next != now.end() ? *next : previous;
}

// The column a row of the card stands in.
QVBoxLayout* codeColumnOf(const QWidget& row)
{
    return qobject_cast<QVBoxLayout*>(row.parentWidget()->layout());
}

QString codeAreaKey(std::size_t position)
{
    return QStringLiteral("area:") + QString::number(position);
}

QString codeCommitKey(const std::string& sha)
{
    return QStringLiteral("commit:") + qt(sha);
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
        if (const auto found = parts_.find(codeCommitKey(commit.sha));
            found != parts_.end() && found->second.header && !shownBefore.contains(found->second.header)) {
            found->second.header->setFocus(movedFocusReason());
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
    rebuild(before.face);
    built_ = true;
}

void CodeSummaryCard::rebuild(CodeFace was)
{
    // An answer of another shape draws the card anew: the focus goes to the header that had it, else
    // to the control now in its place (the notice's link for the card's rows, and the other way
    // round), else to the card. It is let go of first, so that Qt does not throw it on to what
    // follows the card as the old body goes, where a screen reader would hear that instead.
    QWidget* focused = body_ && holdsFocus(*body_) ? window()->focusWidget() : nullptr;
    const QVariant focusKey = focused ? focused->property(codeFocusKey) : QVariant();
    const std::vector<QWidget*> controls = focused ? codeControlsIn(*body_) : std::vector<QWidget*>{};
    if (focused) letGoOfFocus(*body_);
    const bool wasShown = isVisible();
    motion_->finish();
    parts_.clear();
    stack_ = topColumn_ = symbolColumn_ = nullptr;
    footerRow_ = statusLine_ = nullptr;
    footerGap_ = nullptr;
    summary_ = areasRule_ = areas_ = list_ = footerRule_ = symbol_ = pullRequest_ = nullptr;
    tail_ = nullptr;
    areasMore_ = nullptr;
    QWidget* old = std::exchange(body_, nullptr);
    // A card that comes stays hidden until its body is built: it then comes in as a whole.
    const bool comes = built_ && !wasShown && facts_.face != CodeFace::none && parentWidget() &&
                       parentWidget()->isVisible();
    // The notice and the card take each other's place in one that stands: the old body fades where
    // it stood as the new one fades in, the card's room and ground following; under Reduce Motion
    // they only fade.
    const bool swaps = old && wasShown && built_ && was != CodeFace::none && facts_.face != CodeFace::none;
    const auto change = [&] {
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
            if (wasShown && isVisible() && !swaps) moveOn(*old);
            // A row of the old body may be running its own click: it leaves the card now, goes later.
            outer_->removeWidget(old);
            old->hide();
        }
    };
    if (swaps) {
        motion_->play(Animation::standard(), change);
        fadeGround(was, motion(Animation::standard(), reducesMotion()));
    } else {
        change();
    }
    if (focused) {
        QWidget* heir = nullptr;
        if (body_ && focusKey.isValid())
            for (auto* header : body_->findChildren<QWidget*>())
                if (header->property(codeFocusKey) == focusKey) {
                    heir = header;
                    break;
                }
        if (!heir && body_) heir = codeHeirOf(controls, focused, codeControlsIn(*body_));
        if (heir)
            heir->setFocus(movedFocusReason());
        else if (old)
            passFocusOn(*old, {}, 0, body_ ? this : nullptr);
    }
    if (old) {
        // Let go, it is drawn no more: a fade it was still coming in by stops with it, or it would
        // run on, unseen, until the body is deleted, keeping the animation clock going.
        for (auto* running : old->findChildren<QAbstractAnimation*>())
            if (!running->group()) running->stop();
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
    auto* header = new CodeRowHeader(commit.open, false, codeCommitKey(commit.sha), [self, sha = commit.sha] {
        if (self) self->toggleCommit(sha);
    }, parent);
    header->setObjectName(QStringLiteral("codeCommitRow"));
    header->setFixedHeight(32);
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(codeRingRoom, 0, codeRingRoom, 0);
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
    auto* header = new CodeRowHeader(area.open, true, codeAreaKey(position), [self, position] {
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
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0 %1px; }").arg(codeRingRoom));
        new FocusMarkOver(*button, 4);
        setInk(*button, resolve(P::text2, *this));
        connect(button, &QPushButton::clicked, this, [self] {
            if (self) self->showAll();
        });
        return button;
    }
    if (!facts_.moreOnGitHub) return nullptr;
    auto* more = new QWidget(parent);
    more->setObjectName(QStringLiteral("codeListMore"));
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
    QVBoxLayout* column = codeColumnOf(*part.header);
    column->insertWidget(column->indexOf(part.header) + 1, detail);
}

void CodeSummaryCard::dropDetail(const QString& key)
{
    Part& part = parts_[key];
    QWidget* detail = std::exchange(part.detail, nullptr);
    if (!detail) return;
    // The card's motion leaves its picture fading where it stood.
    codeColumnOf(*detail)->removeWidget(detail);
    letGoOfFocus(*detail);
    detail->hide();
    detail->deleteLater();
}

void CodeSummaryCard::dropHeader(const QString& key)
{
    dropDetail(key);
    const auto found = parts_.find(key);
    if (found == parts_.end()) return;
    if (QWidget* header = found->second.header) codeLetGo(header, codeColumnOf(*header));
    parts_.erase(found);
}

void CodeSummaryCard::dropParts(const QString& prefix)
{
    // The rows go with the block that holds them, as one picture.
    std::erase_if(parts_, [&prefix](const auto& part) { return part.first.startsWith(prefix); });
}

void CodeSummaryCard::takeInPlace(const CodeSummaryFacts& before)
{
    // A toggle and a new answer alike: under Reduce Motion what goes fades where it stood and what
    // comes fades in, nothing gliding.
    QWidget* focused = holdsFocus(*body_) ? window()->focusWidget() : nullptr;
    const std::vector<QWidget*> controls = focused ? codeControlsIn(*body_) : std::vector<QWidget*>{};
    const Animation& words = motion(Animation::standard(), reducesMotion());
    const QPointer<QWidget> summary = summary_, areasRule = areasRule_, areas = areas_;
    motion_->play(Animation::standard(), [&] { shape(before, &words); });
    // What came where the commit list went would fade in over the rows' fading picture, cut by the
    // card's growing edge: it waits for its room to be clear.
    for (const auto& [was, now] : {std::pair{summary, summary_}, {areasRule, areasRule_}, {areas, areas_}})
        if (now && was != now) LayoutMotion::comeWhenClear(*now);
    // A control that went with the new answer hands the keyboard to the one now in its place.
    if (focused && !holdsFocus(*this)) {
        if (QWidget* heir = codeHeirOf(controls, focused, codeControlsIn(*body_)))
            heir->setFocus(movedFocusReason());
        else
            setFocus(movedFocusReason());
    }
    update();
}

void CodeSummaryCard::shape(const CodeSummaryFacts& before, const Animation* words)
{
    QWidget* top = topColumn_->parentWidget();
    if (auto* title = dynamic_cast<ThemedLabel*>(top->findChild<QWidget*>(QStringLiteral("codeTitle")));
        title && facts_.title != before.title)
        setCapitalsText(*title, facts_.title);
    codeRetext(top, "codeCounts", facts_.counts);
    topColumn_->setContentsMargins(facts_.body ? QMargins(20, 18, 20, 16) : QMargins(20, 16, 20, 8));
    if (facts_.body) {
        if (!summary_) {
            summary_ = codeText({}, P::text1, brandFont(BrandFace::roman, 16), top, true, true);
            summary_->setObjectName(QStringLiteral("codeSummaryBody"));
            LayoutMotion::setSizeFollows(*summary_);
            topColumn_->addWidget(summary_);
        }
        auto* summary = static_cast<ThemedLabel*>(summary_);
        if (summary->text() != qt(*facts_.body)) summary->setText(qt(*facts_.body));
        summary->setColour(facts_.bodyDimmed ? P::text2 : P::text1);
    } else {
        codeLetGo(std::exchange(summary_, nullptr), topColumn_);
    }
    shapeAreas(before);
    shapeCommits(before);
    shapeFooter(words);
}

void CodeSummaryCard::shapeAreas(const CodeSummaryFacts& before)
{
    if (!facts_.body || !facts_.areasBlock) {
        if (!areas_) return;
        dropParts(QStringLiteral("area:"));
        areasMore_ = nullptr;
        codeLetGo(std::exchange(areas_, nullptr), stack_);
        codeLetGo(std::exchange(areasRule_, nullptr), stack_);
        return;
    }
    if (!areas_) {
        const int at = stack_->indexOf(topColumn_->parentWidget()) + 1;
        areasRule_ = new CodeHairline(body_);
        areasRule_->setObjectName(QStringLiteral("codeAreasRule"));
        areas_ = new QWidget(body_);
        areas_->setObjectName(QStringLiteral("codeAreas"));
        auto* column = new QVBoxLayout(areas_);
        column->setContentsMargins(8, 4, 8, 4);
        column->setSpacing(0);
        stack_->insertWidget(at, areasRule_);
        stack_->insertWidget(at + 1, areas_);
        LayoutMotion::setDrawsOnlyParts(*areas_);
    }
    auto* column = static_cast<QVBoxLayout*>(areas_->layout());
    const Animation& toggle = motion(Animation::standard(), reducesMotion());

    // Areas go by their position: new ones come after the last, the ones past the new count go.
    for (std::size_t position = facts_.areas.size(); parts_.contains(codeAreaKey(position)); ++position)
        dropHeader(codeAreaKey(position));
    int at = 0;
    for (std::size_t position = 0; position < facts_.areas.size(); ++position) {
        const auto& area = facts_.areas[position];
        const QString key = codeAreaKey(position);
        if (const auto found = parts_.find(key); found != parts_.end()) {
            auto* header = static_cast<CodeRowHeader*>(found->second.header);
            codeRetext(header, "codeRowTitle", area.title);
            codeRetext(header, "codeRowLine", area.line);
            codeRetext(header, "codeRowCount", area.fileCount);
            header->setOpen(area.open, toggle);
            if (!area.open || position >= before.areas.size() || !codeSameDetail(area, before.areas[position]))
                dropDetail(key);
        } else {
            column->insertWidget(at, areaHeader(position, area, areas_));
        }
        Part& part = parts_[key];
        if (area.open && !part.detail) placeDetail(key, codeAreaDetail(area, areas_));
        at = column->indexOf(part.detail ? part.detail : part.header) + 1;
    }

    if (!facts_.moreOnGitHub) {
        codeLetGo(std::exchange(areasMore_, nullptr), column);
    } else if (areasMore_) {
        if (auto* link = areasMore_->findChild<CodeLinkButton*>(QStringLiteral("codeLink"))) link->setLink(*facts_.moreOnGitHub);
    } else {
        areasMore_ = new QWidget(areas_);
        areasMore_->setObjectName(QStringLiteral("codeAreasMore"));
        auto* line = new QHBoxLayout(areasMore_);
        line->setContentsMargins(12 - codeRingRoom, 0, 12, 0);
        line->addWidget(new CodeLinkButton(*facts_.moreOnGitHub, P::text2, areasMore_));
        line->addStretch(1);
        column->addWidget(areasMore_);
    }
}

void CodeSummaryCard::shapeCommits(const CodeSummaryFacts& before)
{
    if (facts_.body) {
        if (!list_) return;
        dropParts(QStringLiteral("commit:"));
        tail_ = nullptr;
        codeLetGo(std::exchange(list_, nullptr), stack_);
        return;
    }
    if (!list_) {
        list_ = new QWidget(body_);
        list_->setObjectName(QStringLiteral("codeCommitList"));
        auto* column = new QVBoxLayout(list_);
        column->setContentsMargins(20 - codeRingRoom, 0, 20 - codeRingRoom, 8);
        column->setSpacing(0);
        stack_->insertWidget(stack_->indexOf(footerRule_), list_);
    }
    auto* column = static_cast<QVBoxLayout*>(list_->layout());
    const Animation& toggle = motion(Animation::standard(), reducesMotion());

    // Commits go by their SHA: the ones that stay keep their widgets, in the answer's order.
    std::map<std::string, const CodeCommitFacts*> was;
    for (const auto& commit : before.commits) was[commit.sha] = &commit;
    std::set<QString> stays;
    for (const auto& commit : facts_.commits) stays.insert(codeCommitKey(commit.sha));
    std::vector<QString> gone;
    for (const auto& [key, part] : parts_)
        if (key.startsWith(QStringLiteral("commit:")) && !stays.contains(key)) gone.push_back(key);
    for (const QString& key : gone) dropHeader(key);
    int at = 0;
    for (const auto& commit : facts_.commits) {
        const QString key = codeCommitKey(commit.sha);
        if (const auto found = parts_.find(key); found != parts_.end()) {
            Part& part = found->second;
            auto* header = static_cast<CodeRowHeader*>(part.header);
            codeRetext(header, "codeRowSha", commit.shortSha);
            codeRetext(header, "codeRowTitle", commit.title);
            codeRetext(header, "codeRowCount", commit.fileCount);
            header->setOpen(commit.open, toggle);
            const auto earlier = was.find(commit.sha);
            if (!commit.open || earlier == was.end() || !codeSameDetail(commit, *earlier->second)) dropDetail(key);
            if (column->indexOf(part.header) != at) {
                column->removeWidget(part.header);
                column->insertWidget(at, part.header);
                if (part.detail) {
                    column->removeWidget(part.detail);
                    column->insertWidget(at + 1, part.detail);
                }
            }
        } else {
            column->insertWidget(at, commitHeader(commit, list_));
        }
        Part& part = parts_[key];
        if (commit.open && !part.detail) placeDetail(key, codeCommitDetail(commit, list_));
        at = column->indexOf(part.detail ? part.detail : part.header) + 1;
    }

    const bool showsMore = tail_ && tail_->objectName() == QStringLiteral("codeShowMore");
    if (showsMore && facts_.showMore) {
        static_cast<QPushButton*>(tail_)->setText(qt(*facts_.showMore));
    } else if (tail_ && !showsMore && !facts_.showMore && facts_.moreOnGitHub) {
        if (auto* link = tail_->findChild<CodeLinkButton*>(QStringLiteral("codeLink"))) link->setLink(*facts_.moreOnGitHub);
    } else if (tail_ || facts_.showMore || facts_.moreOnGitHub) {
        codeLetGo(std::exchange(tail_, nullptr), column);
        tail_ = listTail(list_);
        if (tail_) column->addWidget(tail_);
    }
}

void CodeSummaryCard::shapeFooter(const Animation* words)
{
    QWidget* footer = footerRow_->parentWidget();
    if (!facts_.status.symbol) {
        if (symbol_) {
            statusLine_->removeItem(symbolColumn_);
            delete std::exchange(symbolColumn_, nullptr);
            codeLetGo(std::exchange(symbol_, nullptr), nullptr);
        }
    } else if (symbol_) {
        auto* symbol = static_cast<SymbolView*>(symbol_);
        symbol->setName(*facts_.status.symbol);
        symbol->setColour(facts_.status.tint);
    } else {
        auto* symbol = new SymbolView(*facts_.status.symbol, 11.5, facts_.status.tint, footer);
        symbol->setObjectName(QStringLiteral("codeStatusSymbol"));
        symbol->setWeight(1.3);
        // On the first line of the words, as a symbol set among them: its middle half its own cap
        // height above their baseline.
        const QWidget* words = footer->findChild<QWidget*>(QStringLiteral("codeStatusText"));
        const double middle = QFontMetricsF(words->font()).ascent() -
                              QFontMetricsF(systemFont(11.5, QFont::DemiBold)).capHeight() / 2;
        symbolColumn_ = new QVBoxLayout;
        symbolColumn_->setContentsMargins(
            0, std::max(0, static_cast<int>(std::lround(middle - symbol->sizeHint().height() / 2.0))), 0, 0);
        symbolColumn_->addWidget(symbol);
        symbolColumn_->addStretch(1);
        statusLine_->insertLayout(0, symbolColumn_);
        symbol_ = symbol;
    }
    if (auto* status = dynamic_cast<ThemedLabel*>(footer->findChild<QWidget*>(QStringLiteral("codeStatusText")));
        status && words && status->text() != qt(facts_.status.text))
        crossFadeText(*status, qt(facts_.status.text), *words);
    else
        codeRetext(footer, "codeStatusText", facts_.status.text);
    if (!facts_.pullRequest) {
        codeLetGo(std::exchange(pullRequest_, nullptr), footerRow_);
    } else if (pullRequest_) {
        static_cast<CodeLinkButton*>(pullRequest_)->setLink(*facts_.pullRequest);
    } else {
        auto* link = new CodeLinkButton(*facts_.pullRequest, P::text1, footer);
        link->setObjectName(QStringLiteral("codePullRequest"));
        footerRow_->addWidget(link, 0, Qt::AlignVCenter);
        pullRequest_ = link;
    }
    // The pull request's link takes the room of its ring from the gap before it and the insets
    // around it, so that its words stand where they would without; the status words keep theirs.
    const int ring = facts_.pullRequest ? codeRingRoom : 0;
    footerRow_->setContentsMargins(20, 12 - ring, 20 - ring, 12 - ring);
    statusLine_->setContentsMargins(0, ring, 0, ring);
    footerGap_->changeSize(8 - ring, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    footerRow_->invalidate();
}

void CodeSummaryCard::buildCard()
{
    // The blocks that stand in every card; the ones the answer brings are added as they would come
    // in a card that stands.
    stack_ = new QVBoxLayout(body_);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
    auto* top = new QWidget(body_);
    topColumn_ = new QVBoxLayout(top);
    topColumn_->setSpacing(10);
    topColumn_->addLayout(codeHeaderRow(facts_, top));
    stack_->addWidget(top);

    footerRule_ = new CodeHairline(body_);
    stack_->addWidget(footerRule_);
    auto* footer = new QWidget(body_);
    footerRow_ = new QHBoxLayout(footer);
    footerRow_->setContentsMargins(20, 12, 20, 12);
    footerRow_->setSpacing(7);
    auto* status = codeText(facts_.status.text, P::text3, brandFont(BrandFace::roman, 13), footer);
    status->setObjectName(QStringLiteral("codeStatusText"));
    // Its words change, and the room beside it as the pull request's link comes or goes.
    LayoutMotion::setSizeFollows(*status);
    // The words fill the status line, whose mark is set by their first line; the line as a whole
    // is centred against a taller link.
    statusLine_ = new CodeCentredLine;
    statusLine_->setSpacing(7);
    statusLine_->addWidget(status, 1);
    footerRow_->addLayout(statusLine_, 1);
    footerGap_ = new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    footerRow_->addSpacerItem(footerGap_);
    stack_->addWidget(footer);
    shape(CodeSummaryFacts{});
}

void CodeSummaryCard::fadeGround(CodeFace from, const Animation& animation)
{
    stopAnimations(groundFade_);
    groundFrom_ = from;
    groundLevel_ = 0;
    QPointer<CodeSummaryCard> self(this);
    animate(&groundFade_, animation, 0, 0, 1, [self](double level) {
        if (!self) return;
        self->groundLevel_ = level;
        self->update();
    });
}

void CodeSummaryCard::paintEvent(QPaintEvent*)
{
    if (facts_.face == CodeFace::none) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect().adjusted(0, topInset_, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5);
    const auto ground = [&](CodeFace face, double opacity) {
        if (face == CodeFace::none || opacity <= 0) return;
        painter.setOpacity(opacity);
        QPen pen(resolve(P::line, *this), 1);
        if (face == CodeFace::notice) {
            pen.setDashPattern({4, 3});
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(pen);
            painter.setBrush(resolve(P::surface, *this));
        }
        painter.drawRoundedRect(box, 8, 8);
    };
    // A notice and a card taking each other's place cross-fade their grounds.
    if (groundLevel_ < 1) ground(groundFrom_, 1 - groundLevel_);
    ground(facts_.face, groundLevel_);
}

} // namespace kestrove::app
