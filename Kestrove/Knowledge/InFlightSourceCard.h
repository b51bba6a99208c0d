#pragma once

// The knowledge rail's card for a source the server is still reading, or read recently and drew
// proposals from: the source's face over either a progress bar (still reading) or a link to
// review what it found. The face opens the source; the link goes to the proposals.

#include "Kestrove/Knowledge/KnowledgeRailModel.h"
#include "KestroveKit/Records/KnowledgeSource.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace kestrove::app {

struct Animation;
class ActivityBar;
class LayoutMotion;
class SourceButton;

class InFlightSourceCard final : public QWidget {
public:
    // `proposals`: those drawn from the source that wait for a decision.
    InFlightSourceCard(KnowledgeSource source, int proposals, std::function<void()> open,
                       std::function<void()> review, QWidget* parent = nullptr);

    // The card takes the look of the new count.
    void setProposals(int proposals);
    // Takes the source's new state and count in place on `animation`: the words cross-fade and the
    // reading bar and the review link fade into each other's place. False where the tile or the
    // title read otherwise and the card is to be made again.
    bool takeSource(KnowledgeSource source, int proposals, const Animation& animation);

    const KnowledgeSource& source() const noexcept { return source_; }
    const InFlightCardContent& content() const noexcept { return content_; }
    QAbstractButton* openButton() const noexcept;
    // Null while the source is being read.
    QAbstractButton* reviewButton() const noexcept;
    // Null once proposals exist.
    ActivityBar* progressBar() const noexcept { return progress_; }

    static constexpr int inset = 12;
    static constexpr int spacing = 10;
    static constexpr double radius = 8;
    // The review link starts under the title: the tile's width and the gap after it.
    static constexpr int reviewIndent = 46;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showLook();

    KnowledgeSource source_;
    InFlightCardContent content_;
    std::function<void()> review_;
    SourceButton* face_ = nullptr;
    QWidget* reviewRow_ = nullptr;
    QAbstractButton* reviewButton_ = nullptr;
    LayoutMotion* reviewMotion_ = nullptr;
    ActivityBar* progress_ = nullptr;
    // How far the fill and the edge have gone from the reading look to the signal's.
    double signal_ = 0;
    // Owns the fade between the looks.
    QObject* signalFade_ = nullptr;
};

} // namespace kestrove::app
