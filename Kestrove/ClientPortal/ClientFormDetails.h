#pragma once

// The client details of the client form: the group titled "Who the client is" or "Details" with
// the client company, the name the client sees, the test site and, when the Project has a lead,
// who reads the client's requests. Each field saves itself on Return and when it loses focus.

#include "Kestrove/ClientPortal/ClientFormDetailsModel.h"

#include <QWidget>

class QLineEdit;
class QMenu;

namespace kestrove::app {

class ClientForm;
class FieldFrame;
class RefusalLine;
class StyledButton;
class ThemedLabel;

class ClientFormDetails final : public QWidget {
    Q_OBJECT

public:
    explicit ClientFormDetails(ClientForm& form, QWidget* parent = nullptr);

    void refresh();
    // The form is going: focus leaving a field no longer saves it.
    void stopFollowingFocus();
    // The reader menu as the picker opens it; picking an item chooses that reader.
    QMenu* makeReaderMenu();

    ThemedLabel* title() const noexcept { return title_; }
    ThemedLabel* footnote() const noexcept { return footnote_; }
    QLineEdit* field(ClientFormField field) const;
    FieldFrame* frame(ClientFormField field) const;
    RefusalLine* testSiteRefusal() const noexcept { return testSiteRefusal_; }
    QWidget* readerRow() const noexcept { return readerRow_; }
    StyledButton* readerPicker() const noexcept { return reader_; }

private:
    QLineEdit* addField(ClientFormField field, double points, bool monospaced);
    void focusChanged(QWidget* now);

    ClientForm& form_;
    ThemedLabel* title_ = nullptr;
    ThemedLabel* footnote_ = nullptr;
    QLineEdit* company_ = nullptr;
    QLineEdit* facing_ = nullptr;
    QLineEdit* testSite_ = nullptr;
    FieldFrame* companyFrame_ = nullptr;
    FieldFrame* facingFrame_ = nullptr;
    FieldFrame* testSiteFrame_ = nullptr;
    ThemedLabel* facingPlaceholder_ = nullptr;
    RefusalLine* testSiteRefusal_ = nullptr;
    QWidget* readerRow_ = nullptr;
    StyledButton* reader_ = nullptr;
    QMetaObject::Connection focusWatch_;
};

} // namespace kestrove::app
