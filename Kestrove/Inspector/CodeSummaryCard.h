#pragma once

// The card that tells what the code pushed for a Task did: the written summary with its areas, the
// plain commit list, or a dashed notice when the code host's app cannot see the pushes. It draws
// whatever the store holds for the Task and takes no space while the store holds nothing.

#include "Kestrove/Inspector/CodeSummaryModel.h"

#include <QWidget>

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class LayoutMotion;
struct Animation;

class CodeSummaryCard final : public QWidget {
public:
    CodeSummaryCard(AppModel& model, std::int64_t taskId, std::string projectName,
                    std::optional<std::string> repository, int topInset = 0, QWidget* parent = nullptr);

    const CodeSummaryFacts& facts() const noexcept { return facts_; }
    const CodeViewState& viewState() const noexcept { return view_; }

    void toggleArea(std::size_t position);
    void toggleCommit(const std::string& sha);
    void showAll();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    // `was`: the face drawn before.
    void rebuild(CodeFace was);
    // The ground of `from` fades into the current face's on `animation`.
    void fadeGround(CodeFace from, const Animation& animation);
    void moveOn(QWidget& old);
    void buildCard();
    void buildNotice();
    // A toggle, or a new answer for the card, takes the new texts, rows and blocks into the widgets
    // that stand, adding or removing only what comes or goes.
    void takeInPlace(const CodeSummaryFacts& before);
    // `words`: how the words of what stands take new ones; none, at once.
    void shape(const CodeSummaryFacts& before, const Animation* words = nullptr);
    void shapeAreas(const CodeSummaryFacts& before);
    void shapeCommits(const CodeSummaryFacts& before);
    void shapeFooter(const Animation* words);
    void dropHeader(const QString& key);
    // Lets go of every row whose key starts with `prefix`.
    void dropParts(const QString& prefix);
    QWidget* areaHeader(std::size_t position, const CodeAreaFacts& area, QWidget* parent);
    QWidget* commitHeader(const CodeCommitFacts& commit, QWidget* parent);
    QWidget* listTail(QWidget* parent);
    void placeDetail(const QString& key, QWidget* detail);
    void dropDetail(const QString& key);

    AppModel& model_;
    std::int64_t taskId_;
    std::string projectName_;
    std::optional<std::string> repository_;
    int topInset_;
    CodeViewState view_;
    CodeSummaryFacts facts_;
    bool built_ = false;
    QVBoxLayout* outer_ = nullptr;
    QWidget* body_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    // The card's blocks, each there only while the answer has it.
    QVBoxLayout* stack_ = nullptr;
    QVBoxLayout* topColumn_ = nullptr;
    QWidget* summary_ = nullptr;
    QWidget* areasRule_ = nullptr;
    QWidget* areas_ = nullptr;
    QWidget* list_ = nullptr;
    QWidget* footerRule_ = nullptr;
    QHBoxLayout* footerRow_ = nullptr;
    QSpacerItem* footerGap_ = nullptr;
    // The status mark and words, centred in the footer as one, the mark on the words' first line.
    QHBoxLayout* statusLine_ = nullptr;
    QVBoxLayout* symbolColumn_ = nullptr;
    QWidget* symbol_ = nullptr;
    QWidget* pullRequest_ = nullptr;
    // The rows that open, by their header's key, in the column that holds them.
    struct Part {
        QWidget* header = nullptr;
        QWidget* detail = nullptr;
    };
    std::map<QString, Part> parts_;
    // Under the commit rows: "Show n more" or the link to the rest on GitHub.
    QWidget* tail_ = nullptr;
    // Under the areas: the link to the rest on GitHub.
    QWidget* areasMore_ = nullptr;
    // The ground a swap of faces fades from, and how far the current one has come in.
    QObject groundFade_;
    CodeFace groundFrom_ = CodeFace::none;
    double groundLevel_ = 1;
};

} // namespace kestrove::app
