#pragma once

// The in-place name fields of the sidebar: a Project's while it is renamed, a category's while it
// is renamed or created. Return or a loss of focus commits, Escape cancels; a field closes once,
// so whichever of them comes second does nothing.

// moc cannot read the kit's headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "Kestrove/Model/AppModelTypes.h"
#include "KestroveKit/Records/SharedEnums.h"
#endif

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

class QLineEdit;

namespace kestrove::app {

class AppModel;

class SidebarNameField : public QWidget {
    Q_OBJECT

public:
    ~SidebarNameField() override;

    QLineEdit* lineEdit() const noexcept { return edit_; }
    // The control the keyboard was on as the field took it; none once that control has gone.
    QWidget* cameFrom() const { return cameFrom_; }

protected:
    SidebarNameField(AppModel& model, const std::string& initial, QWidget* parent);

    // The caller's layout: margins of the drawn body, its height, the font and what stands before
    // the text.
    void build(QWidget* before, int height, int outerBottom, const QFont& font, const std::string& prompt);
    virtual void commit(std::string name) = 0;
    virtual void cancel() = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

    AppModel& model_;

private:
    void restyle();
    void finish(bool committing);

    QLineEdit* edit_ = nullptr;
    QPointer<QWidget> cameFrom_;
    bool closed_ = false;
    int outerBottom_ = 0;
};

class ProjectNameField final : public SidebarNameField {
    Q_OBJECT

public:
    ProjectNameField(AppModel& model, std::int64_t projectId, RouteColour route, std::string initial,
                     QWidget* parent = nullptr);

    std::int64_t projectId() const noexcept { return projectId_; }

protected:
    void commit(std::string name) override;
    void cancel() override;

private:
    std::int64_t projectId_;
    std::string initial_;
};

class CategoryNameField final : public SidebarNameField {
    Q_OBJECT

public:
    CategoryNameField(AppModel& model, CategoryDraft draft, const std::string& initial, QWidget* parent = nullptr);

    const CategoryDraft& draft() const noexcept { return draft_; }

protected:
    void commit(std::string name) override;
    void cancel() override;

private:
    CategoryDraft draft_;
};

} // namespace kestrove::app
