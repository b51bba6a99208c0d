#include "Kestrove/Requests/RequestsSign.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/StoreWatch.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Requests/RequestsModel.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "Kestrove/Shell/AppFonts.h"
#include "Kestrove/Shell/BrandMarks.h"
#include "KestroveKit/Copy/CopyRequests.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "KestroveKit/Store/WorkspaceStoreState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace RsP = Tokens::Palette;

} // namespace

RequestsSign::RequestsSign(AppModel& model, ProjectDetail project, QWidget* parent)
    : QWidget(parent), model_(model), project_(std::move(project))
{
    setObjectName(QStringLiteral("requestsSign"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    header_ = new QWidget(this);
    auto* row = new QHBoxLayout(header_);
    // The ink bar lies over the bottom of the row's padding.
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(6);
    column->addWidget(header_);
    auto* portal = new ThemedLabel(qt(Copy::Requests::concourse).toUpper(), RsP::text3, header_);
    portal->setObjectName(QStringLiteral("requestsSignPortal"));
    QFont portalFont = systemFont(11, QFont::Normal, FontDesign::monospaced);
    portalFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.88);
    portal->setFont(portalFont);
    row->addStretch(1);
    row->addSpacing(16);
    row->addWidget(portal, 0, Qt::AlignBottom);

    words_ = new ThemedLabel(QString(), RsP::text1, this);
    words_->setObjectName(QStringLiteral("requestsSignWords"));
    QFont wordsFont = brandFont(BrandFace::bold, 34);
    wordsFont.setLetterSpacing(QFont::AbsoluteSpacing, -1.36);
    words_->setFont(wordsFont);
    words_->setWordWrap(true);
    words_->setTextFormat(Qt::RichText);
    readAsHeading(*words_);
    column->addWidget(words_);

    auto* watch = new StoreWatch(model_, this);
    connect(watch, &StoreWatch::storeChanged, this, [this](StoreProperty property) {
        if (property == StoreProperty::concourseRequests || property == StoreProperty::connection) refresh();
    });
    refresh();
}

void RequestsSign::setProject(ProjectDetail project)
{
    if (project == project_) return;
    project_ = std::move(project);
    refresh();
}

QString RequestsSign::wordsText() const { return plainWords_; }

void RequestsSign::refresh()
{
    auto* row = static_cast<QHBoxLayout*>(header_->layout());
    auto* label = new SignLabel(Copy::Requests::signLine(project_.name), false, RsP::text1, 11, header_);
    label->setObjectName(QStringLiteral("requestsSignLabel"));
    if (label_) {
        delete row->replaceWidget(label_, label);
        label_->deleteLater();
    } else {
        row->insertWidget(0, label, 0, Qt::AlignBottom);
    }
    label_ = label;

    const auto& store = model_.store();
    const ConcourseRequestList* list = nullptr;
    if (store) {
        const auto& lists = store->concourseRequests();
        if (const auto found = lists.find(project_.id); found != lists.end()) list = &found->second;
    }
    const auto words = Copy::Requests::toRead(requestsToReadCount(list, project_));
    plainWords_ = qt(words.headline);
    QString rich = qt(words.headline).toHtmlEscaped();
    if (words.detail) {
        plainWords_ += QLatin1Char(' ') + qt(*words.detail);
        rich += QStringLiteral(" <span style=\"color:%1\">%2</span>")
                    .arg(resolve(RsP::text3, *this).name(), qt(*words.detail).toHtmlEscaped());
    }
    words_->setText(rich);
    words_->setAccessibleName(plainWords_);
}

void RequestsSign::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar(header_->x(), header_->geometry().bottom() - 2, header_->width(), 3);
    painter.fillRect(bar, resolve(RsP::text1, *this));
}

void RequestsSign::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) refresh();
}

} // namespace kestrove::app
