#include "Kestrove/Navigation/CategoryHeader.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Navigation/SidebarRow.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleFocus.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopySidebar.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr int categoryHeaderHeight = 24;

// The title's button: the label and its folded routes, with the whole header's height as hit area.
class CategoryTitleButton final : public QAbstractButton {
public:
    explicit CategoryTitleButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("categoryTitle"));
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(categoryHeaderHeight);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return {0, categoryHeaderHeight}; }
    bool focusShown() const { return focusShown_(*this); }

protected:
    void paintEvent(QPaintEvent*) override {}
    // The header draws the focus around its whole line.
    void focusInEvent(QFocusEvent* event) override
    {
        focusShown_.focusIn(*event);
        QAbstractButton::focusInEvent(event);
        if (parentWidget()) parentWidget()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QAbstractButton::focusOutEvent(event);
        if (parentWidget()) parentWidget()->update();
    }

private:
    FocusShown focusShown_;
};

// The title is read as a header; a header that folds offers pressing it and, when a Project may be
// added, the add action under its own label.
class CategoryTitleAccessible final : public QAccessibleWidget {
public:
    explicit CategoryTitleAccessible(CategoryTitleButton* button) : QAccessibleWidget(button, QAccessible::Heading) {}

    // One element: its name says the title and the folded routes, so the views inside are not read.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        const auto* header = owner();
        if (kind == QAccessible::Value && header && header->content().onToggle)
            return QString::fromStdString(
                categoryHeaderSpeech(header->content().title, header->content().routes.size(), header->content().isFolded)
                    .value);
        // Its state tells the fold.
        if (kind == QAccessible::Name && header && header->content().onToggle)
            return foldName(QAccessibleWidget::text(kind));
        return QAccessibleWidget::text(kind);
    }

    // AT-SPI carries no value of a heading: its fold is told as expanded or collapsed.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (const auto* header = owner(); header && header->content().onToggle) {
            state.expandable = true;
            state.expanded = !header->content().isFolded;
            state.collapsed = header->content().isFolded;
        }
        return state;
    }

    QStringList actionNames() const override
    {
        const auto* header = owner();
        if (!header || !header->content().onToggle) return {};
        QStringList names{pressAction()};
        if (const auto& add = header->content().add) names << QString::fromStdString(add->label);
        // A stop of the sidebar's keyboard, it takes the focus when asked, as the rows do.
        names += QAccessibleWidget::actionNames();
        return focusActionLast(std::move(names));
    }

    void doAction(const QString& name) override
    {
        const auto* header = owner();
        if (!header || !header->content().onToggle) return;
        if (name == pressAction()) {
            static_cast<QAbstractButton*>(widget())->click();
        } else if (const auto& add = header->content().add;
                   add && add->action && name == QString::fromStdString(add->label)) {
            add->action();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    const CategoryHeader* owner() const { return dynamic_cast<const CategoryHeader*>(widget()->parentWidget()); }
};

QAccessibleInterface* categoryTitleAccessibleFactory(const QString&, QObject* object)
{
    auto* button = dynamic_cast<CategoryTitleButton*>(object);
    return button ? new CategoryTitleAccessible(button) : nullptr;
}

} // namespace

CategoryHeaderSpeech categoryHeaderSpeech(const std::string& title, std::size_t projects, bool folded)
{
    if (!folded) return {title, std::string(Copy::Sidebar::unfolded)};
    return {Copy::Categories::foldedLabel(title, static_cast<std::int64_t>(projects)), {}};
}

CategoryHeader::CategoryHeader(Content content, QWidget* parent) : QWidget(parent)
{
    static const bool accessibleTitles = [] {
        QAccessible::installFactory(categoryTitleAccessibleFactory);
        return true;
    }();
    (void)accessibleTitles;

    setObjectName(QStringLiteral("categoryHeader"));
    setAttribute(Qt::WA_Hover);
    // 24 points and 2 below.
    setFixedHeight(categoryHeaderHeight + 2);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 4, 2);
    row->setSpacing(2);

    auto* button = new CategoryTitleButton(this);
    titleButton_ = button;
    auto* label = new QHBoxLayout(button);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(7);
    title_ = new ThemedLabel(QString(), P::text3, button);
    title_->setObjectName(QStringLiteral("categoryName"));
    title_->setFont(systemFont(11, QFont::DemiBold));
    title_->setElided(true);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(title_, 0);
    label->addStretch(1);
    row->addWidget(button, 1);

    add_ = new SymbolButton("plus", 11, 1.3, P::text2, QSize(20, 20), this);
    add_->setObjectName(QStringLiteral("categoryAdd"));
    // Shown only under the pointer; the title offers the same to assistive technologies.
    add_->setFocusPolicy(Qt::NoFocus);
    row->addWidget(add_);
    chevron_ = new SymbolButton("chevron.down", 9, 1.5, P::text3, QSize(20, 20), this);
    chevron_->setObjectName(QStringLiteral("categoryChevron"));
    chevron_->setFocusPolicy(Qt::NoFocus);
    // The title already folds and unfolds.
    AccessibleActions::on(*chevron_).hidden();
    row->addWidget(chevron_);

    foldMotion_ = new LayoutMotion(*this, {2});
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (content_.onToggle) content_.onToggle();
    });
    connect(chevron_, &QAbstractButton::clicked, this, [this] {
        if (content_.onToggle) content_.onToggle();
    });
    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (content_.add && content_.add->action) content_.add->action();
    });
    apply(std::move(content));
}

void CategoryHeader::apply(Content content)
{
    const bool routesChanged = routes_ == nullptr || content.routes != content_.routes;
    const bool foldFlips = routes_ != nullptr && content.isFolded != content_.isFolded;
    content_ = std::move(content);
    const auto change = [this, routesChanged, foldFlips] {
        if (routesChanged) {
            delete routes_;
            routes_ = new FoldedRoutes(content_.routes, titleButton_);
            static_cast<QHBoxLayout*>(titleButton_->layout())->insertWidget(1, routes_);
        }
        title_->setText(QString::fromStdString(content_.title));
        // A chevron that stays (under the pointer) cross-fades to the fold's other symbol on the
        // fold's curve.
        if (foldFlips && chevron_->isVisible() && hovered_ && content_.onToggle)
            crossFadeWords(*chevron_, [this] { refresh(); }, motion(Animation::standard(), reducesMotion()));
        else
            refresh();
    };
    // A fold is made on the standard motion; whatever else changes takes its place at once.
    if (foldFlips)
        foldMotion_->play(Animation::standard(), change);
    else
        change();
    if (foldFlips && content_.onToggle) AccessibleActions::foldChanged(*titleButton_);
}

QWidget& CategoryHeader::dragHandle() const
{
    return *titleButton_;
}

void CategoryHeader::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    hovered_ = true;
    refresh();
}

void CategoryHeader::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hovered_ = false;
    refresh();
}

void CategoryHeader::refresh()
{
    const bool folds = static_cast<bool>(content_.onToggle);
    const bool lit = hovered_ && folds;
    title_->setColour(lit ? P::text2 : P::text3);
    routes_->setVisible(content_.isFolded);
    add_->setVisible(hovered_ && content_.add.has_value());
    if (content_.add) {
        add_->setToolTip(QString::fromStdString(content_.add->label));
        add_->setAccessibleName(QString::fromStdString(content_.add->label));
    }
    const bool chevronShown = folds && (hovered_ || content_.isFolded);
    chevron_->setVisible(chevronShown);
    // One that goes keeps the symbol it showed, which its picture fades out with.
    if (chevronShown) chevron_->setSymbol(content_.isFolded ? "chevron.right" : "chevron.down");
    chevron_->setColour(hovered_ ? P::text2 : P::text3);

    const auto speech = categoryHeaderSpeech(content_.title, content_.routes.size(), content_.isFolded);
    titleButton_->setAccessibleName(QString::fromStdString(folds ? speech.label : content_.title));
    // What else shows draws itself as it changes (the focus mark is asked for by the title); a
    // refresh of the sidebar that changes nothing draws nothing again.
    if (lit != washDrawn_) {
        washDrawn_ = lit;
        update();
    }
}

void CategoryHeader::paintEvent(QPaintEvent*)
{
    const bool focused = static_cast<const CategoryTitleButton*>(titleButton_)->focusShown();
    if ((!hovered_ || !content_.onToggle) && !focused) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(0, 0, width(), categoryHeaderHeight);
    if (hovered_ && content_.onToggle) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(P::hover, *this));
        painter.drawRoundedRect(body, 6, 6);
    }
    if (focused) paintFocusMark(painter, *this, body, 6);
}

} // namespace kestrove::app
