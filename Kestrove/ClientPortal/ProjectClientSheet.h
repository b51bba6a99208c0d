#pragma once

// The sheet that shows a Project's Client section until the Project settings sheet hosts it: it
// loads the Project's client-portal settings as that sheet does and tells the pane when the load
// has ended; closing it is the pane's dismiss action.

#include <QDialog>
#include <QPointer>

#include <cstdint>

namespace kestrove::app {

class AppModel;
class ClientSettingsPane;

class ProjectClientSheet final : public QDialog {
    Q_OBJECT

public:
    ProjectClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent = nullptr);

    ClientSettingsPane* pane() const noexcept { return pane_; }
    // The end of the sheet's load, answered or not.
    void finishLoad();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<AppModel> model_;
    ClientSettingsPane* pane_ = nullptr;
};

// Opens the sheet over `parent` for a Project whose detail the store holds; it deletes itself
// once closed. Null when the store has no such Project.
ProjectClientSheet* showProjectClientSheet(AppModel& model, std::int64_t projectId, QWidget* parent);

} // namespace kestrove::app
