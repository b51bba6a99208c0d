#include "Kestrove/ProjectPages/ComingNextRow.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/ProjectPages/ComingNextMark.h"
#include "Kestrove/ProjectPages/RiseInTurn.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Design/Tokens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

QVBoxLayout* column(QWidget& owner, int spacing)
{
    auto* layout = new QVBoxLayout(&owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The meta line: the person and the time in the stage, then the tag.
std::vector<ComingNextRunsLabel::Run> metaRuns(const ComingNextRowContent& content)
{
    std::vector<ComingNextRunsLabel::Run> meta;
    if (!content.meta.empty()) meta.push_back({content.meta, P::text3});
    if (content.tagSeparated) meta.push_back({" \u00B7 ", P::text3});
    if (content.tag != ComingNextTag::none) meta.push_back({content.tagText, comingNextTagColour(content.tag), true});
    return meta;
}

} // namespace

ComingNextRow::ComingNextRow(ComingNextItem item, int index, platform::Instant now, GlideScope* marks,
                             std::function<void()> open, QWidget* parent)
    : QWidget(parent)
    , item_(std::move(item))
    , index_(index)
    , marks_(marks)
    , open_(std::move(open))
    , content_(comingNextRowContent(item_, now, static_cast<bool>(open_)))
{
    new FocusMarkOver(*this, 8);
    setObjectName(QStringLiteral("comingNextRow"));
    // One element for assistive technologies: the row's texts, a button only when it opens.
    auto& heard = AccessibleActions::on(*this).oneElement(openable() ? QAccessible::Button : QAccessible::StaticText);
    if (openable()) heard.pressable([this] { activate(); });
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (openable()) {
        setCursor(Qt::PointingHandCursor);
        // The keyboard opens the Task from the row, as a click does, and its wash shows where it is.
        setFocusPolicy(Qt::StrongFocus);
    }
    fade_ = new HoverFade(this, [this] { update(); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, verticalInset, 0, verticalInset);
    row->setSpacing(spacing);

    auto* markFrame = new QWidget(this);
    markFrame->setFixedSize(20, 22);
    markFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark_ = new ComingNextMark(item_, 10, markFrame);
    mark_->move(0, (22 - mark_->height()) / 2);
    row->addWidget(markFrame, 0, Qt::AlignTop);

    textColumn_ = new QWidget(this);
    textColumn_->setObjectName(QStringLiteral("comingNextRowText"));
    textColumn_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* texts = column(*textColumn_, 6);
    title_ = new ThemedLabel(QString(), P::text1, textColumn_);
    title_->setObjectName(QStringLiteral("comingNextRowTitle"));
    title_->setFont(systemFont(15, QFont::Medium));
    title_->setWordWrap(true);
    texts->addWidget(title_);
    meta_ = new ComingNextRunsLabel({}, 13, textColumn_);
    meta_->setObjectName(QStringLiteral("comingNextRowMeta"));
    meta_->setWordWrap(true);
    texts->addWidget(meta_);
    row->addWidget(textColumn_, 1, Qt::AlignTop);
    RiseInTurn::apply(*textColumn_, index_);

    trailingColumn_ = new QWidget(this);
    trailingColumn_->setObjectName(QStringLiteral("comingNextRowTrailing"));
    trailingColumn_->setFixedWidth(trailingWidth);
    auto* trailing = column(*trailingColumn_, 6);
    if (openable()) {
        auto* button = new StyledButton(PrimaryButtonStyle{ControlSize::small}, trailingColumn_);
        button->setObjectName(QStringLiteral("comingNextReview"));
        button->setText(qt(Copy::Timeline::review));
        connect(button, &QAbstractButton::clicked, this, [this] { activate(); });
        // The row it stands in opens the same Task and is the stop of the Tab order; the button
        // stays one of the row's actions.
        button->setFocusPolicy(Qt::NoFocus);
        reviewButton_ = button;
        trailing->addWidget(button, 0, Qt::AlignRight);
    }
    identifier_ = new ThemedLabel(QString(), P::text3, trailingColumn_);
    identifier_->setObjectName(QStringLiteral("comingNextRowIdentifier"));
    QFont mono = systemFont(11, QFont::Normal, FontDesign::monospaced);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    identifier_->setFont(mono);
    identifier_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    identifier_->setAttribute(Qt::WA_TransparentForMouseEvents);
    trailing->addWidget(identifier_, 0, Qt::AlignRight);
    row->addWidget(trailingColumn_, 0, Qt::AlignTop);
    RiseInTurn::apply(*trailingColumn_, index_);
    fill();
}

ComingNextRow::~ComingNextRow() = default;

void ComingNextRow::setItem(ComingNextItem item, platform::Instant now)
{
    item_ = std::move(item);
    content_ = comingNextRowContent(item_, now, openable());
    mark_->setItem(item_);
    fill();
}

void ComingNextRow::fill()
{
    setAccessibleName(qt(content_.accessibleText));
    setToolTip(content_.tooltip ? qt(*content_.tooltip) : QString());
    title_->setText(qt(content_.title));
    auto meta = metaRuns(content_);
    // A line that comes or goes takes or gives back its room.
    meta_->setVisible(!meta.empty());
    meta_->setRuns(std::move(meta));
    if (reviewButton_) reviewButton_->setVisible(content_.showsReview);
    identifier_->setText(qt(content_.identifier));
    identifier_->setContentsMargins(0, content_.identifierInset, 0, 0);
}

QAbstractButton* ComingNextRow::reviewButton() const noexcept
{
    return reviewButton_ && !reviewButton_->isHidden() ? reviewButton_ : nullptr;
}

QColor ComingNextRow::washNow() const
{
    return withOpacity(resolve(P::hover, *this), fade_->level());
}

void ComingNextRow::activate()
{
    if (open_) open_();
}

void ComingNextRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fade_->level() > 0) painter.fillRect(rect(), washNow());
    painter.fillRect(QRectF(0, 0, width(), 1), resolve(P::line, *this));
}

void ComingNextRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void ComingNextRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void ComingNextRow::setHovering(bool hovering)
{
    hovering_ = hovering;
    // Only an openable row answers the pointer.
    fade_->setOn((hovering || hasFocus()) && openable());
}

void ComingNextRow::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    setHovering(hovering_);
}

void ComingNextRow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    setHovering(hovering_);
}

void ComingNextRow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (openable() && event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        activate();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ComingNextRow::mousePressEvent(QMouseEvent* event)
{
    pressing_ = event->button() == Qt::LeftButton && openable();
    event->accept();
}

void ComingNextRow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressing_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressing_ = false;
    event->accept();
    if (click) activate();
}

ComingNextHeading::ComingNextHeading(const QString& text, const QFont& font, QWidget* parent)
    : ThemedLabel(text, Tokens::Palette::text1, parent)
{
    setFont(font);
    AccessibleActions::on(*this).heading();
}

// ---- Runs --------------------------------------------------------------------------------------

ComingNextRunsLabel::ComingNextRunsLabel(std::vector<Run> runs, double size, QWidget* parent)
    : QLabel(parent), runs_(std::move(runs))
{
    setFont(systemFont(size));
    setTextFormat(Qt::RichText);
    setText(html());
    setAccessibleName(plainText());
}

void ComingNextRunsLabel::setRuns(std::vector<Run> runs)
{
    runs_ = std::move(runs);
    setText(html());
    setAccessibleName(plainText());
}

QString ComingNextRunsLabel::plainText() const
{
    QString text;
    for (const auto& run : runs_) text += qt(run.text);
    return text;
}

QString ComingNextRunsLabel::html() const
{
    QString html;
    for (const auto& run : runs_) {
        html += QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
                    .arg(resolve(run.colour, *this).name(QColor::HexArgb),
                         run.medium ? QStringLiteral("font-weight:500") : QString(), qt(run.text).toHtmlEscaped());
    }
    return html;
}

void ComingNextRunsLabel::paintEvent(QPaintEvent* event)
{
    // The appearance is read as the label is drawn.
    const QString shown = html();
    if (text() != shown) setText(shown);
    QLabel::paintEvent(event);
}

} // namespace kestrove::app
