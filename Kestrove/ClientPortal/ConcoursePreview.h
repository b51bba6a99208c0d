#pragma once

// A small, non-interactive drawing of the client's portal page headed by the brand as it is being
// edited, in the client's own fixed colours; under it "What your client sees" and, when there is
// a page to open, "See in Concourse ↗".

#include "Kestrove/ClientPortal/SeeInConcourseLink.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>

namespace kestrove::app {

struct ConcoursePreviewInputs {
    std::string brandName;
    std::optional<std::string> colour;
    std::optional<QImage> logo;
    std::string place;

    friend bool operator==(const ConcoursePreviewInputs&, const ConcoursePreviewInputs&) = default;
};

class ConcoursePreview final : public QWidget {
public:
    ConcoursePreview(std::shared_ptr<Executor> executor, QWidget* parent = nullptr);

    void setInputs(ConcoursePreviewInputs inputs);
    // None: no page to open, the caption stands alone.
    void setSeeIt(SeeInConcourseLink::Action seeIt);
    const ConcoursePreviewInputs& inputs() const noexcept { return inputs_; }
    SeeInConcourseLink* link() const noexcept { return link_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeLink();
    double bodyHeight(double width) const;

    ConcoursePreviewInputs inputs_;
    SeeInConcourseLink* link_ = nullptr;
    std::shared_ptr<Executor> executor_;
    bool hasSeeIt_ = false;
};

} // namespace kestrove::app
