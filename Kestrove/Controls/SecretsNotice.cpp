#include "Kestrove/Controls/SecretsNotice.h"

#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/QSettingsUserDefaults.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kestrove::app {

SecretsNotice::SecretsNotice(AppModel& model, Source source, QWidget* parent)
    : QWidget(parent), model_(model), source_(std::move(source))
{
    setObjectName(QStringLiteral("secretsNotice"));
    setMinimumHeight(30);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 5);
    row->setSpacing(8);
    // Drawn as the other symbols are: no face the app sets text in holds a lock character, and
    // looking for one among the system's fonts cost the start several million instructions, to
    // find none and draw a missing-character box.
    symbol_ = new SymbolView("lock", 12, ViewColor::text2, this);
    // Wrapped lines laid out once for each width asked, not a selectable label's document, which
    // lays its whole text out again several times for every size a layout asks of it.
    text_ = new LimitedLines(QString(), systemFont(12), ViewColor::text2, 0, this);
    text_->setObjectName(QStringLiteral("secretsNoticeText"));
    text_->setSelectable(true);
    dismiss_ = new StyledButton(GhostButtonStyle{ControlSize::small}, this);
    dismiss_->setObjectName(QStringLiteral("secretsNoticeDismiss"));
    dismiss_->setText(QStringLiteral("Dismiss"));
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    row->addWidget(dismiss_, 0, Qt::AlignVCenter);
    connect(dismiss_, &QPushButton::clicked, this, &SecretsNotice::dismiss);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&model_, &AppModel::changed, this, [this](AppProperty) { follow(); });
    follow();
    if (!shown_) hide();
}

void SecretsNotice::dismiss()
{
    model_.defaults()->setBoolean(dismissedKey, true);
    follow();
}

void SecretsNotice::follow()
{
    std::optional<std::string> next;
    if (!model_.defaults()->boolean(dismissedKey).value_or(false) && source_) next = source_();
    if (next == shown_) return;
    shown_ = std::move(next);
    if (shown_) text_->setText(QString::fromStdString(*shown_));
    // Made inside a view not shown yet, the strip comes with that view: shown now, it would lay
    // its wrapped line out at the size of a widget never placed, and again at each size its view
    // passes through before it is shown.
    if (shown_ && !testAttribute(Qt::WA_WState_ExplicitShowHide) && parentWidget() && !parentWidget()->isVisible())
        return;
    setVisible(shown_.has_value());
}

void SecretsNotice::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(ViewColor::sunken, *this));
    painter.fillRect(QRect(0, height() - 1, width(), 1), resolve(ViewColor::line, *this));
}

} // namespace kestrove::app
