#pragma once

// The head of a Project screen in its requests mode: the Project and "Requests from the client",
// the portal's name, and in large type how many requests wait to be read.

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/NumericRoll.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QTextDocument;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
class SignLabel;

// The largest scale from 1 down to `minimum` at which `text` in `font` wraps into at most `lines`
// lines of `width`; `minimum` when even that needs more.
double fittedTextScale(const QFont& font, const QString& text, double width, int lines, double minimum);

// The sign's large words: at most two lines, shrinking to 75 % before they are cut; a new count's
// words roll in, from below when it grows and from above when it falls, while the words both counts
// share stay drawn once, gliding to where the new ones put them.
class RequestsSignWords final : public QWidget {
public:
    explicit RequestsSignWords(QWidget* parent = nullptr);

    // `rich` is the text as drawn, `plain` as read; `count` drives the transition.
    void setWords(const QString& rich, const QString& plain, std::int64_t count);
    const QString& plainText() const noexcept { return plain_; }
    // The scale the words are drawn at for the current width.
    double scale() const;
    // The animation of the last count change; none for the first words or an unchanged count.
    const Animation* transition() const noexcept { return transition_; }
    // Whether words for `count` would roll in.
    bool rollsTo(std::int64_t count) const { return count_ && count_->value() != count; }
    // How far the running transition is, 1 at rest.
    double progress() const noexcept { return roll_.progress(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOutWords(QTextDocument& document, const QString& rich) const;
    // Draws `document` at `opacity`, moved by `shift`, where it falls within `within`.
    void paintText(QPainter& painter, QTextDocument& document, double opacity, QPointF shift, const QRectF& within) const;

    QFont font_;
    QString rich_;
    QString plain_;
    QString previous_;
    std::optional<MotionModifier<std::int64_t>> count_;
    const Animation* transition_ = nullptr;
    NumericRoll roll_;
};

class RequestsSign final : public QWidget {
public:
    RequestsSign(AppModel& model, ProjectDetail project, QWidget* parent = nullptr);

    void setProject(ProjectDetail project);
    // The words as drawn: the main text, then the note after a blank.
    QString wordsText() const;
    RequestsSignWords* words() const noexcept { return words_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    AppModel& model_;
    ProjectDetail project_;
    QWidget* header_ = nullptr;
    SignLabel* label_ = nullptr;
    RequestsSignWords* words_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QString plainWords_;
};

} // namespace kestrove::app
