#pragma once

// The frame of an offer on a Project's overview page: a caption, the question, what a "yes"
// gives, an accept and a decline button and, beside or below them, a small picture of the "yes".

#ifndef Q_MOC_RUN
#include "KestroveKit/Design/RGBA.h"
#endif

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QLabel;

namespace kestrove::app {

class LayoutMotion;
class StyledButton;

// A rounded box of one fill with an optional border inside its edge: the parts of an offer's
// picture. Fixed colours (the same in both appearances) are themed colours of equal halves.
class OfferBox final : public QWidget {
public:
    OfferBox(ThemedColor fill, ThemedColor border, double radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedColor fill_;
    ThemedColor border_;
    double radius_;
};

// The small upper-case caption of an offer and of its picture.
class OfferLabel final : public QWidget {
    Q_OBJECT

public:
    explicit OfferLabel(std::string text, QWidget* parent = nullptr);
    const std::string& text() const noexcept { return text_; }
    void setText(std::string text);

private:
    std::string text_;
    QLabel* label_ = nullptr;
};

class OfferPanel final : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        std::string label;
        std::string headline;
        std::string detail;
        std::string accept;
        std::string decline;
        std::function<void()> onAccept;
        std::function<void()> onDecline;
        // Without it the panel shows no picture at all.
        std::optional<std::string> pictureLabel;
        // Makes the picture; called only when there is a picture label.
        std::function<QWidget*()> picture;
        // What the picture shows, in words: a picture that shows the same is kept as it is.
        std::string pictureShows;
    };

    static constexpr int pictureWidth = 320;

    explicit OfferPanel(Inputs inputs, QWidget* parent = nullptr);
    ~OfferPanel() override;

    // Shows new inputs in the same panel: its buttons stay, with the pointer over them or a click
    // on its way. A picture that comes, goes or shows something else fades where it stands as the
    // copy beside it glides to its new place and the panel takes its new height.
    void setInputs(Inputs inputs);

    const Inputs& inputs() const noexcept { return inputs_; }
    StyledButton* acceptButton() const noexcept { return accept_; }
    StyledButton* declineButton() const noexcept { return decline_; }
    // Null without a picture.
    QWidget* picture() const noexcept { return picture_; }
    // The picture stands beside the copy (else below it).
    bool wide() const noexcept { return wide_; }

    // As narrow as the stacked arrangement allows.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fitsWide(int width) const;
    void arrange(bool wide);
    void showTexts();
    void showPicture();

    Inputs inputs_;
    QBoxLayout* content_ = nullptr;
    QWidget* copy_ = nullptr;
    OfferLabel* caption_ = nullptr;
    QLabel* headline_ = nullptr;
    QLabel* detail_ = nullptr;
    QWidget* pictureColumn_ = nullptr;
    OfferLabel* pictureLabel_ = nullptr;
    bool wide_ = true;
    StyledButton* accept_ = nullptr;
    StyledButton* decline_ = nullptr;
    QWidget* picture_ = nullptr;
    std::string pictureShown_;
    LayoutMotion* motion_ = nullptr;
};

} // namespace kestrove::app
