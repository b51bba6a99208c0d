#pragma once

// Checks that text from outside is shown as the characters it is.

#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QWidget>

#include <string>
#include <vector>

namespace kestrove::test {

// Names and messages that turn into elements wherever they are read as markup.
inline const QStringList& markupLadenTexts()
{
    static const QStringList texts{QStringLiteral("<b>Ana</b>"), QStringLiteral("<img src=\"file:///etc/hostname\">"),
                                   QStringLiteral("<a href=\"x\">y</a>"), QStringLiteral("&lt;")};
    return texts;
}

inline bool readsAsRichText(const QLabel& label)
{
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// Whether a document holds an image, or also a link when `links` says so.
inline bool holdsElement(const QTextDocument& document, bool links)
{
    for (auto block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() || (links && format.isAnchor())) return true;
        }
    return false;
}

// Whether a rich text holds an image, as Qt reads it.
inline bool drawsImage(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return holdsElement(document, false);
}

// The characters a label shows: its text when plain, else what its rich text reads as.
inline QString shownCharacters(const QLabel& label)
{
    if (!readsAsRichText(label)) return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

// The labels under `root` that read any of `outside` as markup: a rich text that holds it
// unescaped, or draws an image.
inline std::vector<std::string> labelsReadingMarkup(const QWidget& root, const QStringList& outside)
{
    std::vector<std::string> found;
    for (const auto* label : root.findChildren<QLabel*>()) {
        if (!readsAsRichText(*label)) continue;
        bool faulty = drawsImage(label->text());
        for (const auto& text : outside) faulty = faulty || label->text().contains(text);
        if (faulty) found.push_back(label->objectName().toStdString() + ": " + label->text().toStdString());
    }
    return found;
}

// The text edits under `root` whose document holds an image or a link: none of them is meant to
// carry either, so one came from text read as markup.
inline std::vector<std::string> editsReadingMarkup(const QWidget& root)
{
    std::vector<std::string> found;
    for (const auto* edit : root.findChildren<QTextEdit*>())
        if (holdsElement(*edit->document(), true))
            found.push_back(edit->objectName().toStdString() + ": " + edit->toHtml().toStdString());
    return found;
}

// Whether some label under `root` shows `text` as its characters.
inline bool showsLiterally(const QWidget& root, const QString& text)
{
    for (const auto* label : root.findChildren<QLabel*>())
        if (shownCharacters(*label).contains(text)) return true;
    return false;
}

} // namespace kestrove::test
