#pragma once

// The pill that stands for one citation of a Knowledge entry: a quote mark, the citation's short
// reference and the cited source's title. It shows what it is given and runs the action it is
// given; a disabled chip is drawn faded and takes no clicks.

#include "KestroveKit/Records/KnowledgeItem.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <string>

namespace kestrove::app {

// The mark that opens every citation, standing in for the quote symbol the desktop's icon themes
// lack.
const QString& citationQuoteMark();

// The tooltip: “quote” · locator (else source title) with a quote; the locator, else the source
// title, without one.
std::string citationChipHelp(const KnowledgeCitation& citation);
// "Source <reference>, <source title>".
std::string citationChipAccessibleName(const KnowledgeCitation& citation);

class CitationChip final : public QAbstractButton {
public:
    CitationChip(KnowledgeCitation citation, std::function<void()> open, QWidget* parent = nullptr);

    const KnowledgeCitation& citation() const noexcept { return citation_; }
    bool hovered() const noexcept { return hovered_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int height = 21;
    static constexpr int padding = 7;
    static constexpr int spacing = 5;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    KnowledgeCitation citation_;
    bool hovered_ = false;
};

} // namespace kestrove::app
