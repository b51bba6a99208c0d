#include "Kestrove/ProjectPages/KnowledgePageParts.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Hairline.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Text.h"

#include <QVBoxLayout>

namespace kestrove::app {

QWidget* knowledgeHairline(QWidget* parent)
{
    return new Hairline(parent);
}

ThemedLabel* knowledgeCapitals(std::string_view text, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(QString(), colour, parent);
    label->setFont(spacedBrandFont(BrandFace::medium, 11, 2.42));
    setCapitalsText(*label, text);
    return label;
}

QWidget* underHairline(QWidget* content, int padding, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(padding);
    column->addWidget(new Hairline(block));
    content->setParent(block);
    column->addWidget(content);
    return block;
}

} // namespace kestrove::app
