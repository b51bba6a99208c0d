#include "Kestrove/Platform/OutsidePictures.h"

#include <QString>
#include <QStringView>
#include <QTextStream>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace kestrove::app {

namespace {

bool isCompressed(const QByteArray& bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

// Whether an image reader, or a decoder that routes markup to the SVG renderer, could take these
// bytes for XML: they begin with '<' once a byte-order mark and blanks are passed over, read as
// bytes or in the encoding their mark names.
bool mayBeMarkup(const QByteArray& bytes)
{
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size() && QChar::isSpace(static_cast<unsigned char>(bytes[start]))) ++start;
    if (start < bytes.size() && bytes[start] == '<') return true;
    QTextStream head(bytes.left(64));
    return head.read(16).trimmed().startsWith(QLatin1Char('<'));
}

bool startsWithData(QStringView text)
{
    return text.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// A data: URL's bytes, or nullopt where it has no payload.
std::optional<QByteArray> dataPayload(QStringView url)
{
    const qsizetype comma = url.indexOf(QLatin1Char(','));
    if (comma < 0) return std::nullopt;
    const QStringView header = url.mid(5, comma - 5);
    const QByteArray payload = QByteArray::fromPercentEncoding(url.mid(comma + 1).toUtf8());
    if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) return QByteArray::fromBase64(payload);
    return payload;
}

// Elements whose link Qt reads as a picture to load, never as one of the drawing's own parts: on
// them even "#name" is a file name.
bool loadsWhatItLinks(QStringView element)
{
    return element == QLatin1String("image") || element == QLatin1String("feImage");
}

// What an href may keep: a fragment where the element names one of the drawing's own parts, or a
// picture carried in a data: URL written again in the one form the renderer decodes as written
// (what does not decode there is looked for as a file).
std::optional<QString> keptReference(QStringView element, QStringView value)
{
    const QStringView reference = value.trimmed();
    if (reference.startsWith(QLatin1Char('#')) && !loadsWhatItLinks(element)) return value.toString();
    if (!startsWithData(reference)) return std::nullopt;
    const auto payload = dataPayload(reference);
    if (!payload || payload->isEmpty() || isCompressed(*payload) || mayBeMarkup(*payload)) return std::nullopt;
    return QStringLiteral("data:;base64,") + QString::fromLatin1(payload->toBase64());
}

// Style text names nothing outside when it imports nothing and each url() is a fragment or a
// data: URL; an escape could spell either, so text with one is not read further.
bool styleStaysInside(QStringView text)
{
    if (text.contains(QLatin1Char('\\')) || text.contains(QLatin1String("@import"), Qt::CaseInsensitive)) return false;
    for (qsizetype at = text.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(QLatin1String("url("), at + 4, Qt::CaseInsensitive)) {
        QStringView target = text.mid(at + 4).trimmed();
        if (target.startsWith(QLatin1Char('"')) || target.startsWith(QLatin1Char('\''))) target = target.mid(1).trimmed();
        if (!target.startsWith(QLatin1Char('#')) && !startsWithData(target)) return false;
    }
    return true;
}

bool drawsWhatItNames(QStringView element)
{
    return loadsWhatItLinks(element) || element == QLatin1String("use");
}

std::optional<QByteArray> rewrittenMarkup(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();
    std::vector<bool> inStyle;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QXmlStreamAttributes kept;
            bool dropped = false;
            for (const auto& attribute : reader.attributes()) {
                if (attribute.name().compare(QLatin1String("href"), Qt::CaseInsensitive) == 0) {
                    const auto reference = keptReference(reader.name(), attribute.value());
                    if (reference) kept.append(attribute.qualifiedName().toString(), *reference);
                    dropped = dropped || !reference;
                } else if (styleStaysInside(attribute.value())) {
                    kept.append(attribute.qualifiedName().toString(), attribute.value().toString());
                }
            }
            // An element that only draws what it names has nothing left to draw.
            if (dropped && drawsWhatItNames(reader.name())) {
                reader.skipCurrentElement();
                break;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            for (const auto& declaration : reader.namespaceDeclarations()) {
                const QString prefix = declaration.prefix().toString();
                writer.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                                      declaration.namespaceUri().toString());
            }
            writer.writeAttributes(kept);
            inStyle.push_back(reader.name().compare(QLatin1String("style"), Qt::CaseInsensitive) == 0);
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            inStyle.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (inStyle.empty() || !inStyle.back() || styleStaysInside(reader.text()))
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            // The document type (with its entities), processing instructions, comments and
            // entities left unresolved add nothing the picture draws.
            break;
        }
    }
    if (reader.hasError()) return std::nullopt;
    writer.writeEndDocument();
    return out;
}

} // namespace

std::optional<QByteArray> selfContainedPicture(const QByteArray& bytes)
{
    if (isCompressed(bytes)) return std::nullopt;
    if (!mayBeMarkup(bytes)) return bytes;
    return rewrittenMarkup(bytes);
}

} // namespace kestrove::app
