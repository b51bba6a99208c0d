#pragma once

// The brand colour as typed and its last refusal, owned by the settings page and shared by the
// colour row, the preview and the turn-on footer. A new text clears the refusal.

#include "KestroveKit/Records/ConcourseColour.h"

#include <QObject>

#include <optional>
#include <string>

namespace kestrove::app {

class ColourDraft final : public QObject {
    Q_OBJECT

public:
    explicit ColourDraft(QObject* parent = nullptr) : QObject(parent) {}

    const std::string& text() const noexcept { return text_; }
    const std::optional<ConcourseRefusal>& refusal() const noexcept { return refusal_; }
    void setText(const std::string& text)
    {
        if (text == text_) return;
        text_ = text;
        refusal_.reset();
        emit textChanged();
        emit changed();
    }
    void setRefusal(std::optional<ConcourseRefusal> refusal)
    {
        if (refusal == refusal_) return;
        refusal_ = std::move(refusal);
        emit changed();
    }

signals:
    void textChanged();
    // The text or the refusal.
    void changed();

private:
    std::string text_;
    std::optional<ConcourseRefusal> refusal_;
};

} // namespace kestrove::app
