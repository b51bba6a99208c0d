#pragma once

// The lists of the brief's Due, Stuck and Next sections: one clickable row per record, in the
// order the server sent them. A click opens a Task or a Project's Knowledge page through the model.

#include "Kestrove/Brief/BriefListsModel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;

namespace kestrove::app {

class AppModel;
class KeyedRows;
class LayoutMotion;

// A row of the brief's lists: a plain button over its whole rectangle with the hover highlight,
// and a hairline over its top or bottom edge.
class BriefListRow final : public QAbstractButton {
public:
    enum class Rule { none, top, bottom };

    BriefListRow(Rule rule, QWidget* parent = nullptr);
    // The row's content, laid out inside it; the row takes its clicks. Content set again takes
    // the old one's place, the row staying under the pointer.
    void setContent(QWidget* content, int verticalPadding, int minimumHeight);
    Rule rule() const noexcept { return rule_; }
    void setRule(Rule rule);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Rule rule_;
    LayoutMotion* contentMotion_ = nullptr;
};

class DueList final : public QWidget {
public:
    DueList(AppModel& model, std::vector<BriefDueItem> items, QWidget* parent = nullptr);
    const DueListContent& content() const noexcept { return content_; }
    const std::vector<BriefListRow*>& rows() const noexcept { return rows_; }
    // A newer record's items: a Task keeps its row, new ones come in and gone ones leave.
    void setItems(std::vector<BriefDueItem> items);

private:
    void placeRows(const DueListContent& before, bool animated);

    QPointer<AppModel> model_;
    DueListContent content_;
    QLabel* summary_ = nullptr;
    KeyedRows* list_ = nullptr;
    std::vector<BriefListRow*> rows_;
};

class StuckList final : public QWidget {
public:
    // Ages and the rows' help are measured to `now` (the page passes the brief's making).
    StuckList(AppModel& model, std::vector<BriefStuckItem> items, platform::Instant now, QWidget* parent = nullptr);
    const std::vector<StuckRowContent>& content() const noexcept { return content_; }
    const std::vector<BriefListRow*>& rows() const noexcept { return rows_; }
    // A newer brief's items, their ages measured to its making: an item keeps its row, taking its
    // new words and age there, and the rows that come and go move among them.
    void setItems(std::vector<BriefStuckItem> items, platform::Instant now);

private:
    void placeRows(const std::vector<StuckRowContent>& before, bool animated);
    QWidget* makeBody(const StuckRowContent& line, BriefListRow& row) const;

    AppModel& model_;
    std::vector<BriefStuckItem> items_;
    std::vector<StuckRowContent> content_;
    KeyedRows* list_ = nullptr;
    std::vector<BriefListRow*> rows_;
};

class NextList final : public QWidget {
public:
    NextList(AppModel& model, std::vector<BriefNextItem> items, QWidget* parent = nullptr);
    const std::vector<NextRowContent>& content() const noexcept { return content_; }
    const std::vector<BriefListRow*>& rows() const noexcept { return rows_; }
    // A newer record's items: a Task keeps its row, new ones come in and gone ones leave.
    void setItems(std::vector<BriefNextItem> items);

private:
    // The owners' names again, after the signed-in account changed.
    void refreshOwners();
    void placeRows(const std::vector<NextRowContent>& before, bool animated);

    AppModel& model_;
    std::vector<BriefNextItem> items_;
    std::vector<NextRowContent> content_;
    KeyedRows* list_ = nullptr;
    std::vector<BriefListRow*> rows_;
};

} // namespace kestrove::app
