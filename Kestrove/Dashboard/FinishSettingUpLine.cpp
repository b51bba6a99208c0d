#include "Kestrove/Dashboard/FinishSettingUpLine.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "KestroveKit/Copy/CopyRecording.h"
#include "KestroveKit/Design/Tokens.h"

#include <QBoxLayout>
#include <QPainter>

namespace kestrove::app {

FinishLineFace finishLineFace(const FinishLine<ProjectSummary>& line, bool recordsSomeFolder)
{
    namespace R = Copy::Recording;
    if (line.kind == FinishLine<ProjectSummary>::Kind::stopped)
        return {std::string(R::stoppedRecording), std::string(R::keyTurnedOff), std::string(R::setUpAgain)};
    std::vector<std::string> names;
    for (const auto& project : line.projects) names.push_back(project.name);
    return {std::string(R::finishSettingUp), R::finishLineDetail(names, recordsSomeFolder), std::string(R::setUp)};
}

FinishLineFace finishLineFace(const FinishLine<ProjectSummary>& line, const AppModel& model)
{
    return finishLineFace(line, !model.macRecording().folders.empty());
}

FinishSettingUpLine::FinishSettingUpLine(AppModel& model, const FinishLine<ProjectSummary>& line, QWidget* parent)
    : QWidget(parent), model_(model), face_(finishLineFace(line, model))
{
    setObjectName(QStringLiteral("finishSettingUpLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(14);
    auto* symbol = new SymbolView("circle.dashed", 16, Tokens::Palette::text3, this);
    symbol->setFixedSize(18, 18);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    heading_ = new ThemedLabel(QString(), Tokens::Palette::text1, this);
    heading_->setFont(systemFont(14, QFont::Medium));
    detail_ = new ThemedLabel(QString(), Tokens::Palette::text3, this);
    detail_->setFont(systemFont(13));
    detail_->setWordWrap(true);
    texts->addWidget(heading_);
    texts->addWidget(detail_);
    row->addLayout(texts, 1);
    button_ = new StyledButton(SecondaryButtonStyle{ControlSize::regular}, this);
    button_->setObjectName(QStringLiteral("finishSetUp"));
    row->addWidget(button_, 0, Qt::AlignVCenter);
    showFace();
    // One element holding its words and its button, named by its heading.
    AccessibleActions::on(*this).group({heading_});
    connect(button_, &QAbstractButton::clicked, this,
            [&model] { model.setSheet(WorkspaceSheet{WorkspaceSheet::RecordThisMac{}}); });
}

void FinishSettingUpLine::setLine(const FinishLine<ProjectSummary>& line)
{
    auto face = finishLineFace(line, model_);
    if (face == face_) return;
    face_ = std::move(face);
    showFace();
}

void FinishSettingUpLine::showFace()
{
    heading_->setText(qt(face_.heading));
    detail_->setText(qt(face_.detail));
    button_->setText(qt(face_.button));
    setAccessibleName(heading_->text());
}

void FinishSettingUpLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(resolve(Tokens::Palette::line, *this), 1);
    pen.setDashPattern({4, 3});
    painter.setPen(pen);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace kestrove::app
