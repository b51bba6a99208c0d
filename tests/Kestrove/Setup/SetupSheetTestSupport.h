#pragma once

// Sheets of the setup screens over a window of their own, on the model's held transport; a Qt
// warning fails the test.

#include "tests/Kestrove/Model/AppModelTestSupport.h"
#include "tests/Kestrove/Shell/QtMessageGuard.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <memory>

namespace kestrove::test {

class SetupSheetTest : public AppModelTest {
protected:
    QtMessageGuard qtMessages;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<QDialog> shown;

    void TearDown() override
    {
        delete shown.data();
        window.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppModelTest::TearDown();
        EXPECT_EQ(qtMessages.takeMessages(), std::vector<std::string>());
    }

    template <class Sheet, class... Arguments>
    Sheet& open(Arguments&&... arguments)
    {
        auto* sheet = new Sheet(*model, std::forward<Arguments>(arguments)..., window.get());
        shown = sheet;
        sheet->open();
        run();
        return *sheet;
    }

    nlohmann::json sentBody(HTTPMethod method, std::string_view path, std::size_t index = 0) const
    {
        const auto sent = transport->requests(method, path);
        if (index >= sent.size()) return nullptr;
        return nlohmann::json::parse(sent[index].body.value_or("null"));
    }

    // Answers the reloads a write makes, each held read in turn, until none is held.
    void answerReloads()
    {
        for (int round = 0; round < 10; ++round) {
            bool held = false;
            for (const auto& request : transport->held()) held = held || request.method == HTTPMethod::get;
            if (!held) return;
            answerHeldReads();
        }
    }

    // The model on the read-only sample workspace.
    void enterSampleData()
    {
        start(model->enterSampleData(false));
        run();
        ASSERT_TRUE(model->store());
    }
};

} // namespace kestrove::test
