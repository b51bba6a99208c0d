#pragma once

// The placeholder of an empty text field of the settings forms: the text in the field's font and
// the caller's colour, on one line, over the field; clicks fall through to the field. The field
// tells it as its prompt; a field not yet named when it is made is named by it.

#include "Kestrove/Look/ControlText.h"

#include <string>

class QLineEdit;

namespace kestrove::app {

class FieldPlaceholder final : public ThemedLabel {
public:
    // Shown while `field` is empty; follows the field's text, font and size by itself.
    FieldPlaceholder(QLineEdit& field, const std::string& text, ThemedColor colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QLineEdit* field_;
};

// The placeholder over `field`, owned by it.
FieldPlaceholder* fieldPlaceholder(QLineEdit& field, const std::string& text, ThemedColor colour);

} // namespace kestrove::app
