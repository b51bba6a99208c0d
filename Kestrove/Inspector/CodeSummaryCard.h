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

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class LayoutMotion;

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
    void rebuild();
    void moveOn(QWidget& old);
    void buildCard();
    void buildNotice();
    // A toggle, or an answer of the same shape, takes the new texts and rows into the widgets that
    // stand, adding or removing only the rows that come or go.
    void takeInPlace(const CodeSummaryFacts& before);
    void dropHeader(const QString& key);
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
    // The rows that open, by their header's key, in the column that holds them.
    struct Part {
        QWidget* header = nullptr;
        QWidget* detail = nullptr;
    };
    std::map<QString, Part> parts_;
    QVBoxLayout* partsColumn_ = nullptr;
    // Under the commit rows: "Show n more" or the link to the rest on GitHub.
    QWidget* tail_ = nullptr;
    // Under the areas: the link to the rest on GitHub.
    QWidget* areasMore_ = nullptr;
};

} // namespace kestrove::app
