#pragma once

// One version of a source in the reader's side column: its number on a badge (dark for the
// current version), who added it and when, its passages and file, and what changed.

#include "KestroveKit/Records/KnowledgeSource.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace kestrove::Copy::Dates {
struct FormatStyle;
}

namespace kestrove::app {

struct VersionRowLines {
    std::string badge;
    std::string byLine;
    std::string facts;
    // Only a note with text.
    std::optional<std::string> note;

    friend bool operator==(const VersionRowLines&, const VersionRowLines&) = default;
};
// The date is the locale's abbreviated date, without a time, in `dates`' zone.
VersionRowLines versionRowLines(const SourceVersionSummary& version, const Copy::Dates::FormatStyle& dates);

// The newest version first.
std::vector<SourceVersionSummary> versionsNewestFirst(std::vector<SourceVersionSummary> versions);

class VersionRow final : public QWidget {
public:
    VersionRow(SourceVersionSummary version, bool current, const Copy::Dates::FormatStyle& dates,
               QWidget* parent = nullptr);

    const SourceVersionSummary& version() const noexcept { return version_; }
    bool current() const noexcept { return current_; }
    const VersionRowLines& lines() const noexcept { return lines_; }
    QWidget* badge() const noexcept { return badge_; }

private:
    SourceVersionSummary version_;
    bool current_ = false;
    VersionRowLines lines_;
    QWidget* badge_ = nullptr;
};

} // namespace kestrove::app
