/*
 * Stacks a request's title over one elided line and keeps both in step with the request and the
 * selection. The constructor builds the labels and leaves the line's text to setRequest, which
 * also serves later updates. setRowSelected passes the highlight to RowButton and blends the
 * line's ink itself; lineSelected_ holds the blend now on screen, so a fade can start from
 * wherever the last one stopped.
 */
#include "Kestrove/Requests/RequestRow.h"

#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/LimitedLines.h"
#include "Kestrove/Requests/RequestsModel.h"
#include "KestroveKit/Design/Tokens.h"

#include <QLocale>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

// `selected` from 0 (quiet) to 1 (the selected row's softer ink).
ThemedColor requestRowLineColour(double selected)
{
    // The ends give the plain tokens, and a value a curve carries past 0 or 1 is held there; only
    // what lies between is mixed.
    if (selected <= 0) return Tokens::Palette::text3;
    if (selected >= 1) return Tokens::Palette::text2;
    return mix(Tokens::Palette::text3, Tokens::Palette::text2, selected);
}

} // namespace

RequestRow::RequestRow(ConcourseRequest request, bool selected, GlideNamespace* glide, Instant now,
                       std::function<void()> select, QWidget* parent)
    : RowButton(RowButtonStyle{selected, 8, glide}, parent), request_(std::move(request))
{
    setObjectName(QStringLiteral("requestRow"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    title_ = new LimitedLines(qt(request_.title), systemFont(13, QFont::DemiBold), Tokens::Palette::text1, 2, content,
                              360);
    title_->setLineGap(2);
    column->addWidget(title_);
    lineSelected_ = selected ? 1 : 0;
    line_ = new ThemedLabel(QString(), requestRowLineColour(lineSelected_), content);
    line_->setFont(systemFont(12));
    line_->setElided(true);
    column->addWidget(line_);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setContent(content);
    // An empty alignment lets the content fill its cell in the row's layout.
    layout()->setAlignment(content, Qt::Alignment());
    // Passes a copy of request_, so moving it back into request_ inside is sound.
    setRequest(request_, now);
    connect(this, &QAbstractButton::clicked, this, [select = std::move(select)] {
        if (select) select();
    });
}

void RequestRow::setRowSelected(bool selected, const Animation* change)
{
    setSelected(selected, change);
    const double to = selected ? 1 : 0;
    // A fade still running would go on writing its own colours over the new ones.
    stopAnimations(*line_);
    const auto show = [this](double shown) {
        // Kept at each step: a fade to 1 stopped at 0.4 and turned back runs from 0.4 to 0.
        lineSelected_ = shown;
        line_->setColour(requestRowLineColour(shown));
    };
    // The line's ink changes with the highlight, on its curve, where it snapped as the highlight
    // glided in.
    if (!change || lineSelected_ == to) show(to);
    else animate(line_, *change, 0, lineSelected_, to, show);
}

void RequestRow::setRequest(ConcourseRequest request, Instant now)
{
    request_ = std::move(request);
    title_->setText(qt(request_.title));
    // The time is worded once against `now` and stays as it is until the next call.
    line_->setText(qt(requestRowLine(request_, now, QLocale().name().toStdString())));
}

QString RequestRow::titleText() const { return title_->text(); }

QString RequestRow::lineText() const { return line_->text(); }

} // namespace kestrove::app
