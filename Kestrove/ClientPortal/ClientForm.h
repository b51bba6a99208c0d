#pragma once

// The client form of a Project, shown by the clients pane while the company's Concourse is on: who
// the client is, the client's people, and opening the Project to that client or closing it again.
// It keeps the view state of ClientFormState and nothing of the server's: every render takes the
// record the pane hands it. Every change of the Project's client settings goes through send().

#include "Kestrove/ClientPortal/ClientFormModel.h"
#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Records/ProjectDetail.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kestrove::app {

class AppModel;
class ClientFormDetails;
class ClientFormPeople;
class KestroveSwitch;
class LayoutMotion;
class MessageSheet;
class RefusalLine;
class StyledButton;
class ThemedLabel;

class ClientForm final : public QWidget {
    Q_OBJECT

public:
    ClientForm(AppModel& model, ProjectDetail project, ProjectConcourse concourse, QWidget* parent = nullptr);
    // Going away saves what was typed, reporting through toasts.
    ~ClientForm() override;

    // The store's current record, handed over on every render; the view state stays.
    void setConcourse(ProjectConcourse concourse);
    void setProject(ProjectDetail project);
    const ProjectConcourse& concourse() const noexcept { return concourse_; }
    const ProjectDetail& project() const noexcept { return project_; }
    const ClientFormState& state() const noexcept { return state_; }
    ClientFormState& editState() noexcept { return state_; }
    bool editable() const;
    AppModel* model() const;

    // Sends one change; the answer, or nothing once the failure has been routed.
    Task<std::optional<ProjectConcourse>> send(ProjectConcourseChange change, bool asToast);
    void setOpen(bool open);
    void save(ClientFormField field, bool asToast);
    void saveAll(bool asToast);
    void chooseReader(RequestReaderChoice choice);
    void setWeekly(std::int64_t personId, bool on);
    void askToClose();
    void askToRemove(ClientPerson person);
    void removePerson(ClientPerson person);
    void invite();

    // The end of a task the form started; the form may be gone by then.
    void refresh();

    ClientFormDetails* details() const noexcept { return details_; }
    ClientFormPeople* people() const noexcept { return people_; }
    QWidget* openRow() const noexcept { return openRow_; }
    ThemedLabel* openTitle() const noexcept { return openTitle_; }
    KestroveSwitch* openSwitch() const noexcept { return openSwitch_; }
    ThemedLabel* openNote() const noexcept { return openNote_; }
    QWidget* nameCompanyHint() const noexcept { return nameHint_; }
    RefusalLine* openRefusal() const noexcept { return openRefusal_; }
    QWidget* companyWideRow() const noexcept { return companyWide_; }
    QWidget* seeInConcourse() const noexcept { return seeInConcourse_; }
    QWidget* closeRow() const noexcept { return closeRow_; }
    StyledButton* closeButton() const noexcept { return closeButton_; }
    // The confirmation shown, when one is.
    MessageSheet* confirmation() const;
    const ClientFormFrame& frame() const noexcept { return frame_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    QWidget* buildOpenRow();
    QWidget* buildCloseRow();
    QWidget* buildCompanyWideRow();
    void placeParts();
    void showFrame();

    QPointer<AppModel> model_;
    ProjectDetail project_;
    ProjectConcourse concourse_;
    ClientFormState state_;
    ClientFormFrame frame_;

    QVBoxLayout* column_ = nullptr;
    LayoutMotion* motion_ = nullptr;
    ClientFormDetails* details_ = nullptr;
    ClientFormPeople* people_ = nullptr;
    QWidget* openRow_ = nullptr;
    ThemedLabel* openTitle_ = nullptr;
    ThemedLabel* openExplanation_ = nullptr;
    KestroveSwitch* openSwitch_ = nullptr;
    ThemedLabel* openNote_ = nullptr;
    QWidget* nameHint_ = nullptr;
    RefusalLine* openRefusal_ = nullptr;
    QWidget* companyWide_ = nullptr;
    QWidget* seeInConcourse_ = nullptr;
    QWidget* closeRow_ = nullptr;
    ThemedLabel* closingNote_ = nullptr;
    StyledButton* closeButton_ = nullptr;
    QPointer<MessageSheet> confirmation_;
    std::vector<ClientFormPart> placed_;
    bool destroying_ = false;
};

} // namespace kestrove::app
