#pragma once

// The search over a Project's passages in the Knowledge page's sources column: the field the query
// is typed into, with a spinner in place of its glass while a search waits or runs, and one row
// per passage found, which opens the source reader on it.

#include "Kestrove/ProjectPages/ProjectKnowledgeModel.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QStackedWidget;

namespace kestrove::app {

class ProgressSpinner;
class SnippetText;

class KnowledgeSearchField final : public QWidget {
public:
    // `edited` is told every change of the text the person makes.
    KnowledgeSearchField(std::function<void(std::string)> edited, QWidget* parent = nullptr);

    // The text shown; setting it tells nothing.
    void setQuery(const std::string& query);
    std::string query() const;
    void setSearching(bool searching);
    bool searching() const noexcept { return searching_; }

    QLineEdit* lineEdit() const noexcept { return edit_; }
    // The spinner while searching, else the glass.
    QWidget* slotShown() const;

    static constexpr int height = 32;
    static constexpr int sideInset = 10;
    static constexpr int spacing = 7;
    static constexpr int slotWidth = 14;
    static constexpr double radius = 8;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_ = nullptr;
    QStackedWidget* slot_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    QWidget* glass_ = nullptr;
    bool searching_ = false;
    // 0 unfocused to 1 focused: the outline's change is animated.
    double focusShown_ = 0;
};

class SearchResultRow final : public QAbstractButton {
public:
    SearchResultRow(KnowledgePassage passage, std::function<void()> open, QWidget* parent = nullptr);

    const KnowledgePassage& passage() const noexcept { return passage_; }
    const SearchResultContent& content() const noexcept { return content_; }
    SnippetText* snippet() const noexcept { return snippet_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int inset = 10;
    static constexpr int spacing = 5;
    static constexpr int maxSnippetLines = 4;
    static constexpr double highlightRadius = 9;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KnowledgePassage passage_;
    SearchResultContent content_;
    SnippetText* snippet_ = nullptr;
};

} // namespace kestrove::app
