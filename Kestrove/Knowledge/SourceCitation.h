#pragma once

// One cited source inside a row of the record: a quote mark and the source's title (with where
// in it, when that says more) on a rounded wash that deepens under the pointer. Its tooltip is the
// cited words, else the citation's reference.

#include "Kestrove/Knowledge/KnowledgeRecordModel.h"
#include "KestroveKit/Records/KnowledgeItem.h"

#include <QAbstractButton>

#include <functional>

namespace kestrove::app {

class SourceCitation final : public QAbstractButton {
public:
    SourceCitation(KnowledgeCitation citation, std::function<void()> open, QWidget* parent = nullptr);

    const KnowledgeCitation& citation() const noexcept { return citation_; }
    const SourceCitationContent& content() const noexcept { return content_; }
    bool hovered() const noexcept { return hovered_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int height = 22;
    static constexpr int padding = 8;
    static constexpr int spacing = 6;
    static constexpr double radius = 6;
    static constexpr double markSize = 9.5;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    KnowledgeCitation citation_;
    SourceCitationContent content_;
    bool hovered_ = false;
};

} // namespace kestrove::app
