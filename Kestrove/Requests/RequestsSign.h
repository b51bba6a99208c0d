#pragma once

// The head of a Project screen in its requests mode: the Project and "Requests from the client",
// the portal's name, and in large type how many requests wait to be read.

#include "KestroveKit/Records/ProjectDetail.h"

#include <QWidget>

namespace kestrove::app {

class AppModel;
class ThemedLabel;

class RequestsSign final : public QWidget {
public:
    RequestsSign(AppModel& model, ProjectDetail project, QWidget* parent = nullptr);

    void setProject(ProjectDetail project);
    // The words as drawn: the main text, then the note after a blank.
    QString wordsText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    AppModel& model_;
    ProjectDetail project_;
    QWidget* header_ = nullptr;
    QWidget* label_ = nullptr;
    ThemedLabel* words_ = nullptr;
    QString plainWords_;
};

} // namespace kestrove::app
