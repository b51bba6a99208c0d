#include "Kestrove/ProjectPages/KnowledgeSearch.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Knowledge/SnippetText.h"
#include "KestroveKit/Copy/CopyKnowledge.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace K = Copy::Knowledge;

namespace {

// The field's line edit draws no frame or fill of its own: the field's rounded body is its face.
void paintPlain(QLineEdit& edit, const QWidget& shownIn)
{
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, resolve(P::text1, shownIn));
    palette.setColor(QPalette::PlaceholderText, resolve(P::text3, shownIn));
    if (palette != edit.palette()) edit.setPalette(palette);
}

} // namespace

KnowledgeSearchField::KnowledgeSearchField(std::function<void(std::string)> edited, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("knowledgeSearchField"));
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(sideInset, 0, sideInset, 0);
    row->setSpacing(spacing);

    slot_ = new QStackedWidget(this);
    slot_->setFixedWidth(slotWidth);
    glass_ = new SymbolView("magnifyingglass", 11.5, P::text3, slot_);
    static_cast<SymbolView*>(glass_)->setWeight(1.2);
    spinner_ = new ProgressSpinner(12, slot_);
    spinner_->setObjectName(QStringLiteral("searchSpinner"));
    // Heard as what it stands for here, a search that runs, not a page that loads.
    spinner_->setAccessibleName(qt(K::searching));
    slot_->addWidget(glass_);
    slot_->addWidget(spinner_);
    row->addWidget(slot_, 0, Qt::AlignVCenter);
    // The glass only decorates: the field says what it searches. The spinner alone says that a
    // search runs.
    AccessibleActions::on(*slot_).hiddenWhile([this] { return slot_->currentWidget() != spinner_; });

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("knowledgeSearchText"));
    edit_->setFrame(false);
    edit_->setFont(systemFont(13));
    setFieldPrompt(*edit_, qt(K::searchPlaceholder));
    edit_->installEventFilter(this);
    row->addWidget(edit_, 1);
    connect(edit_, &QLineEdit::textEdited, this,
            [edited = std::move(edited)](const QString& text) { edited(text.toStdString()); });
}

void KnowledgeSearchField::setQuery(const std::string& query)
{
    if (edit_->text().toStdString() != query) edit_->setText(qt(query));
}

std::string KnowledgeSearchField::query() const
{
    return edit_->text().toStdString();
}

void KnowledgeSearchField::setSearching(bool searching)
{
    searching_ = searching;
    slot_->setCurrentWidget(searching ? static_cast<QWidget*>(spinner_) : glass_);
}

QWidget* KnowledgeSearchField::slotShown() const
{
    return slot_->currentWidget();
}

void KnowledgeSearchField::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opening the search puts the cursor in it.
    edit_->setFocus(Qt::OtherFocusReason);
}

bool KnowledgeSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const double target = event->type() == QEvent::FocusIn ? 1 : 0;
        // The new change takes over from one still running.
        stopAnimations(*this);
        animate(this, Animation::quick(), 0, focusShown_, target, [this](double value) {
            focusShown_ = value;
            update();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void KnowledgeSearchField::paintEvent(QPaintEvent*)
{
    paintPlain(*edit_, *this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = 1 + focusShown_;
    // The colour moves on the curve with the width, as a ring that comes in.
    const QColor outline = resolve(mix(P::line, P::focus, focusShown_), *this);
    const QRectF body = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(outline, width));
    painter.setBrush(resolve(P::surface, *this));
    painter.drawRoundedRect(body, radius, radius);
}

SearchResultRow::SearchResultRow(KnowledgePassage passage, std::function<void()> open, QWidget* parent)
    : QAbstractButton(parent), passage_(std::move(passage)), content_(searchResultContent(passage_))
{
    new FocusMarkOver(*this, 8);
    setObjectName(QStringLiteral("searchResultRow"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(qt(content_.accessibleName));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(spacing);

    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    if (content_.title) {
        auto* title = new ThemedLabel(qt(*content_.title), P::text1, this);
        title->setObjectName(QStringLiteral("resultTitle"));
        title->setFont(systemFont(12, QFont::DemiBold));
        title->setElided(true);
        line->addWidget(title, 1);
    } else {
        line->addStretch(1);
    }
    if (content_.locator) {
        line->addSpacing(4);
        auto* locator = new ThemedLabel(qt(*content_.locator), P::text3, this);
        locator->setObjectName(QStringLiteral("resultLocator"));
        locator->setFont(systemFont(11));
        line->addWidget(locator, 0);
    }
    column->addLayout(line);

    snippet_ = new SnippetText(content_.snippet, this);
    snippet_->setMaximumHeight(maxSnippetLines * snippet_->fontMetrics().lineSpacing());
    column->addWidget(snippet_);
    // Named by its source and place; the words it found are told after, as a button reads none of
    // the views inside it.
    describeByLine(*snippet_, *this);

    for (auto* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    hoverHighlight(*this, highlightRadius, false);
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
}

QSize SearchResultRow::sizeHint() const
{
    return layout()->sizeHint();
}

int SearchResultRow::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void SearchResultRow::paintEvent(QPaintEvent*)
{
    // The hover highlight draws behind; the parts draw themselves.
}

} // namespace kestrove::app
