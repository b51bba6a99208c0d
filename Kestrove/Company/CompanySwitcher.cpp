/*
 * Turns the store's current company and account into one face of texts and flags, and shows that
 * face on a row of tile, name, role and chevron. The constructor builds the widgets, offers the
 * company menu through the chevron and an accessibility action, and runs the first refresh. Store
 * changes to the company, the account or the connection run it again. A refresh computes the whole
 * face anew and sets the widgets from it, so nothing of the company shown before is left on the
 * row.
 */
#include "Kestrove/Company/CompanySwitcher.h"

#include "Kestrove/Company/CompanyMenu.h"
#include "Kestrove/Company/CompanySettingsModel.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/IconButton.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/AccessibleFocus.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Records/Account.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace CC = Copy::Company;

std::string companyInitial(const std::optional<CompanyRef>& company)
{
    if (!company) return "\u2013";
    std::string_view name = company->name;
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "\u2013";
    // A first character other than blank or tab was found, so a last one exists too and the span
    // below holds at least one byte.
    const auto last = name.find_last_not_of(" \t");
    // Both ends belong to the name, hence the + 1: in "  acme " first is 2 and last is 5, so four
    // bytes are kept and the initial is "A".
    const auto characters = platform::characters(name.substr(first, last - first + 1));
    if (characters.empty()) return "\u2013";
    return platform::uppercased(characters.front());
}

CompanySwitcherFace companySwitcherFace(const std::optional<CompanyRef>& company, std::size_t companies)
{
    CompanySwitcherFace face;
    face.initial = companyInitial(company);
    face.hasCompany = company.has_value();
    face.name = company ? company->name : std::string(CC::noCompany);
    // The label below dereferences this word under the same condition, so both must go on
    // depending on the presence of a company.
    if (company) face.roleWord = companyRoleTitle(company->role);
    face.accessibleLabel = company ? company->name + ", " + *face.roleWord : std::string(CC::noCompany);
    // With 0 or 1 companies the tooltip is the plain word and the hint stays empty; from 2 on both
    // speak of switching.
    face.tooltip = std::string(companies > 1 ? CC::switchCompany : CC::company);
    if (companies > 1) face.accessibleHint = face.tooltip;
    return face;
}

// The bordered square with the initial in its middle; `ink` picks the stronger text colour for a
// company and the fainter one for the dash.
class CompanySwitcher::Tile final : public QWidget {
public:
    explicit Tile(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("companyTile"));
        setFixedSize(24, 24);
    }
    void setFace(std::string initial, bool ink)
    {
        // Each refresh of the switcher sets the face; the same face draws nothing again.
        if (initial == initial_ && ink == ink_) return;
        initial_ = std::move(initial);
        ink_ = ink;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(resolve(P::line, *this), 1));
        painter.setBrush(resolve(P::raised, *this));
        // Half a point in on each side: the outline runs from 0.5 to 23.5, so its one-point line
        // fills the tile's edge without being cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setPen(resolve(ink_ ? P::text1 : P::text3, *this));
        painter.setFont(systemFont(11, QFont::Bold, FontDesign::rounded));
        painter.drawText(rect(), Qt::AlignCenter, qt(initial_));
    }

private:
    std::string initial_;
    bool ink_ = false;
};

CompanySwitcher::CompanySwitcher(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model)
{
    setObjectName(QStringLiteral("companySwitcher"));
    setFixedHeight(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(9);
    tile_ = new Tile(this);
    row->addWidget(tile_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    name_ = new ThemedLabel(QString(), P::text1, this);
    name_->setObjectName(QStringLiteral("companyName"));
    name_->setFont(systemFont(13, QFont::DemiBold));
    name_->setElided(true);
    texts->addWidget(name_);
    role_ = new ThemedLabel(QString(), P::text3, this);
    role_->setObjectName(QStringLiteral("companyRole"));
    role_->setFont(systemFont(10.5));
    texts->addWidget(role_);
    row->addLayout(texts, 1);
    row->addSpacing(4);
    auto* button = new IconButton(IconButtonStyle{20}, this);
    button->setObjectName(QStringLiteral("switcherMenuButton"));
    button->setGlyph([button](QPainter& painter, const QRectF& box, const QColor&) {
        drawSymbol(painter, "chevron.up.chevron.down", box.adjusted(5, 4, -5, -4), resolve(P::text3, *button));
    });
    // The click holds the model weakly, so a click after the model has gone opens nothing.
    QPointer<AppModel> owner(&model);
    connect(button, &QAbstractButton::clicked, button, [button, owner] {
        if (owner) popUpCompanyMenu(*button, *owner, button->mapToGlobal(QPoint(0, button->height())));
    });
    menuButton_ = button;
    row->addWidget(button, 0, Qt::AlignVCenter);
    attachCompanyMenu(*this, model);
    // Read as one element named by company and role, a button that opens the company menu: read as
    // a text, it would not say that it does anything.
    AccessibleActions::attach(*this, [this] {
        return std::vector<AccessibleAction>{{QAccessibleActionInterface::showMenuAction(), [this] {
                                                  if (model_)
                                                      popUpCompanyMenu(*menuButton_, *model_,
                                                                       menuButton_->mapToGlobal(
                                                                           QPoint(0, menuButton_->height())));
                                              }}};
    }).oneElement(QAccessible::ButtonMenu);
    focusHeardAsElement(*button);

    connect(new StoreWatch(model, this), &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::currentCompany || property == StoreProperty::account ||
            property == StoreProperty::connection)
            refresh();
    });
    // The labels start empty and get their first texts here. Refreshing uses the tile, both labels
    // and the button, so it has to follow their making.
    refresh();
}

QSize CompanySwitcher::sizeHint() const
{
    return {QWidget::sizeHint().width(), 40};
}

void CompanySwitcher::refresh()
{
    // The store is asked for again on each refresh. A missing model or store reads as no company
    // among 0 companies, which brings up the dash and the words for no company.
    const auto store = model_ ? model_->store() : nullptr;
    const auto company = store ? store->currentCompany() : std::nullopt;
    const std::size_t companies = store && store->account() ? store->account()->companies.size() : 0;
    face_ = companySwitcherFace(company, companies);
    tile_->setFace(face_.initial, face_.hasCompany);
    name_->setText(qt(face_.name));
    name_->setColour(face_.hasCompany ? P::text1 : P::text3);
    // Hidden and not only emptied, so that the line takes no room in the layout without a role.
    role_->setVisible(face_.roleWord.has_value());
    role_->setText(qt(face_.roleWord.value_or("")));
    menuButton_->setToolTip(qt(face_.tooltip));
    menuButton_->setAccessibleName(qt(face_.tooltip));
    setAccessibleName(qt(face_.accessibleLabel));
    // The element's reading leaves out the chevron, whose tooltip says the menu switches companies.
    setAccessibleDescription(qt(face_.accessibleHint));
}

} // namespace kestrove::app
