/*
 * Shows a centred card with two ways into a company. The buttons do no work themselves: each sets
 * a sheet on the model, and whatever watches the model presents it. The card plays its arrival
 * once, at the first showing, and both the view and the card paint their own backgrounds.
 */
#include "Kestrove/Setup/NoCompanyView.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/EmptyState.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyCompany.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace CompanyWords = Copy::Company;

namespace {

// The raised card with its hairline inside the edge.
class Card final : public QWidget {
public:
    explicit Card(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen one unit wide straddles its path. Moved in by 0.5, the line covers 0 to 1 from the
        // edge; on the edge itself, its outer half would be clipped.
        const QRectF edge = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(resolve(P::line, *this), 1));
        painter.setBrush(resolve(P::surface, *this));
        painter.drawRoundedRect(edge, 12, 12);
    }
};

} // namespace

// The click handlers capture the model by reference, so it must outlive this view.
NoCompanyView::NoCompanyView(AppModel& model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("noCompanyView"));
    setWindowTitle(QStringLiteral("Kestrove"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    card_ = new Card(this);
    card_->setObjectName(QStringLiteral("noCompanyCard"));
    card_->setMaximumWidth(cardWidth);
    auto* inside = new QVBoxLayout(card_);
    inside->setContentsMargins(0, 0, 0, 0);
    auto* state = new EmptyState(std::string(CompanyWords::notInACompany), std::string(CompanyWords::notInACompanyDetail),
                                 std::nullopt, card_);
    inside->addWidget(state);

    // Made without a parent and handed to the empty state below, once both buttons are in its row.
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    start_ = new StyledButton(PrimaryButtonStyle{ControlSize::regular, false}, actions);
    start_->setObjectName(QStringLiteral("startCompany"));
    start_->setText(qt(CompanyWords::startCompany));
    connect(start_, &QAbstractButton::clicked, this,
            [&model] { model.setSheet(WorkspaceSheet{WorkspaceSheet::StartCompany{}}); });
    row->addWidget(start_, 0, Qt::AlignVCenter);
    join_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular, false}, actions);
    join_->setObjectName(QStringLiteral("joinWithCode"));
    join_->setText(qt(CompanyWords::joinWithCode));
    connect(join_, &QAbstractButton::clicked, this,
            [&model] { model.setSheet(WorkspaceSheet{WorkspaceSheet::JoinCompany{}}); });
    row->addWidget(join_, 0, Qt::AlignVCenter);
    state->setActions(actions);

    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(24, 24, 24, 24);
    // Equal stretches above and below keep the card in the middle of whatever height the view
    // gets.
    centre->addStretch(1);
    centre->addWidget(card_, 0, Qt::AlignHCenter);
    centre->addStretch(1);
}

// The view can be hidden and shown many times; the flag keeps the arrival from playing again on
// each return.
void NoCompanyView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (appeared_) return;
    appeared_ = true;
    // The card enters as the first item of a staggered arrival.
    ArrivalScope::on(*this).evaluate(ArrivalKey(std::string("noCompany")));
    StaggeredAppear::apply(*card_, 0);
}

void NoCompanyView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), resolve(P::canvas, *this));
}

} // namespace kestrove::app
