#pragma once

// "Start here": the numbered first steps of a Project without Tasks, to be taken in any order:
// capture the first Task, link where the work happens, open the Project to a client.

#ifndef Q_MOC_RUN
#include "Kestrove/Dashboard/OverviewStartHereModel.h"
#include "KestroveKit/Copy/CopyProjectSettings.h"
#include "KestroveKit/Records/ProjectDetail.h"
#endif

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace kestrove::app {

class AppModel;
struct Animation;
class KeyedRows;
class OverviewHeading;

// One numbered step: its number, what to do and why, and its buttons beside the texts when the
// width allows, else below them.
class StartRow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int textsWidth = 240;

    // The row takes `actions`.
    StartRow(int number, std::string title, std::string detail, QWidget* actions, QWidget* parent = nullptr);

    int number() const noexcept { return number_; }
    // With `words`, the old number cross-fades into the new one on that animation; else at once.
    void setNumber(int number, const Animation* words = nullptr);
    // New words for what to do and why, cross-faded like the number; the texts are heard anew.
    void setTexts(const std::string& title, const std::string& detail, const Animation* words = nullptr);
    QWidget* actions() const noexcept { return actions_; }
    // The buttons stand beside the texts.
    bool wide() const noexcept { return wide_; }
    void setShowsHairline(bool shows);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // As narrow as the buttons below the texts allow.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool fitsWide(int width) const;
    void arrange(bool wide);

    int number_;
    QLabel* numberLabel_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* detail_ = nullptr;
    QWidget* texts_ = nullptr;
    QWidget* actions_ = nullptr;
    // Holds the arrangement; the row measures itself, so a switch of arrangement never leaves a
    // height measured for the other one.
    QWidget* body_ = nullptr;
    QGridLayout* grid_ = nullptr;
    bool wide_ = true;
    bool hairline_ = false;
};

class OverviewStartHere final : public QWidget {
    Q_OBJECT

public:
    using Step = StartStep;

    struct Inputs {
        // Its id and stages are read.
        ProjectDetail project;
        bool offersRecording = false;
        bool offersConcourse = false;
        // Capturing a Task is the page's first step: its button is the primary one.
        bool capturePrimary = false;
        std::function<void()> newTask;
        std::function<void(Copy::ProjectSettings::Section)> openSettings;
    };

    OverviewStartHere(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~OverviewStartHere() override;

    // `animated` false inside an owner's layout motion, which then plays the rows' change with its own;
    // the count and the numbers cross-fade their words either way.
    void setInputs(Inputs inputs, bool animated = true);
    const Inputs& inputs() const noexcept { return inputs_; }

    // Capture, then link and client when offered.
    static std::vector<Step> steps(const Inputs& inputs);

    // Records the work answer for "Nothing to record", the client answer for "No client".
    void answer(StartAction action);
    void openWhereWorkHappens();

    OverviewHeading* heading() const noexcept { return heading_; }
    std::vector<StartRow*> rows() const;

private:
    void rebuild(bool animated);
    void run(StartAction action);

    AppModel& model_;
    Inputs inputs_;
    OverviewHeading* heading_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    // The rows, kept by their steps so that a step that stays keeps its buttons' hover and focus.
    KeyedRows* rows_ = nullptr;
    // What each kept row shows.
    std::map<StartStep, StartStepContent> shown_;
};

} // namespace kestrove::app
