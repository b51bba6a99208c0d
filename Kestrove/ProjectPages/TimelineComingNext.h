#pragma once

// The strip at the top of a Project's timeline of what is on its way to it: folded to one line,
// unfolded into the Tasks in Review and in progress with a summary beside them.

#ifndef Q_MOC_RUN
#include "KestroveKit/Records/ProjectTimeline.h"
#include "Platform/Time.h"
#endif

#include <QWidget>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QLabel;
class QRectF;
class QVBoxLayout;

namespace kestrove::app {

struct TimelineComingNextInputs {
    // In the page's order; the strip never sorts them.
    std::vector<ComingNextItem> items;
    std::int64_t inReview = 0;
    std::int64_t inProgress = 0;
    platform::Instant now;
    // Absent for a guest of the Project: then no row opens.
    std::function<void(std::int64_t taskId)> openTask;
};

class ComingNextMark;
struct Animation;
struct ComingNextSection;
class ComingNextRow;
class GlideScope;
class KeyedRows;
class LayoutMotion;
class TimelineLink;

class TimelineComingNext final : public QWidget {
    Q_OBJECT

public:
    explicit TimelineComingNext(TimelineComingNextInputs inputs, QWidget* parent = nullptr);
    ~TimelineComingNext() override;

    // New inputs; whether the strip is unfolded stays.
    void setInputs(TimelineComingNextInputs inputs);
    const TimelineComingNextInputs& inputs() const noexcept { return inputs_; }

    bool isOpen() const noexcept { return open_; }
    // Folds or unfolds, as the folded line and "Hide" do.
    void toggle();

    // What shows now: the folded line while folded; "Hide", the rows and the more lines unfolded.
    QAbstractButton* foldedLine() const noexcept { return foldedLine_; }
    TimelineLink* hideLink() const noexcept { return hideLink_; }
    const std::vector<ComingNextRow*>& rows() const noexcept { return rows_; }
    const std::vector<ComingNextMark*>& lineMarks() const noexcept { return lineMarks_; }
    const std::vector<QWidget*>& moreLines() const noexcept { return moreLines_; }
    QWidget* content() const noexcept { return content_; }

    static constexpr double kickerWidth = 200;
    static constexpr double columnGap = 40;
    static constexpr double sectionsWidth = 720;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Replaces what shows; a block whose key rose before stands still.
    void rebuild();
    // New items in what shows: the folded line, the sections and the rows that stay are kept.
    void refresh();
    QWidget* buildFolded();
    // Gives the folded line the words of the inputs; with `fades`, they cross-fade in place.
    void fillFolded(bool fades);
    void fillFoldedWords(QWidget& label);
    // `toggle` tells the fold as expanded or collapsed, its value "Open" or "Closed".
    void tellFold(QWidget& toggle);
    QWidget* buildUnfolded();
    QWidget* buildSection(const ComingNextSection& section);
    void fillSection(QWidget& block, const ComingNextSection& section);
    QWidget* buildRow(const ComingNextItem& item, int turn, QWidget& list);
    void collectShown();
    void rise(QWidget& block, const std::string& key, int index);
    std::vector<ComingNextMark*> shownMarks() const;
    // Flies a copy of `mark` from `from` (global) to it, while the mark itself waits unseen.
    void glideMark(ComingNextMark& mark, const QRectF& from, const Animation& animation);

    TimelineComingNextInputs inputs_;
    bool open_ = false;
    GlideScope* marks_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    QVBoxLayout* frame_ = nullptr;
    QWidget* content_ = nullptr;
    QAbstractButton* foldedLine_ = nullptr;
    TimelineLink* hideLink_ = nullptr;
    std::vector<ComingNextRow*> rows_;
    std::vector<ComingNextMark*> lineMarks_;
    std::vector<QWidget*> moreLines_;
    QLabel* summaryText_ = nullptr;
    // The sections of the unfolded content, kept by stage.
    KeyedRows* sections_ = nullptr;
    // While the content is made afresh on unfolding: its blocks rise in turn.
    bool fresh_ = false;
    // While an unfolding stands still under Reduce Motion: the new content fades in as one once the
    // line has faded, and its blocks, which would fade unseen behind the line meanwhile, come with it.
    bool carried_ = false;
    // The blocks of the unfolded content shown so far; cleared when it folds.
    std::set<std::string> risen_;
};

} // namespace kestrove::app
