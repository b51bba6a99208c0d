#include "Kestrove/Platform/QSettingsUserDefaults.h"

#include "Platform/Paths.h"

#include <QDataStream>
#include <QIODevice>
#include <QSettings>
#include <QVariant>
#include <QtDebug>

namespace kestrove::app {

namespace {

constexpr quint32 fileMagic = 0x4B535456; // "KSTV"
constexpr quint32 fileVersion = 1;

// The INI format reads Booleans back as text, so values are kept in Qt's own typed encoding.
bool readTyped(QIODevice& device, QSettings::SettingsMap& map)
{
    QDataStream stream(&device);
    stream.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    stream >> magic >> version;
    if (stream.status() != QDataStream::Ok || magic != fileMagic || version != fileVersion) return false;
    QSettings::SettingsMap read;
    stream >> read;
    if (stream.status() != QDataStream::Ok || !stream.atEnd()) return false;
    map = std::move(read);
    return true;
}

bool writeTyped(QIODevice& device, const QSettings::SettingsMap& map)
{
    QDataStream stream(&device);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << fileMagic << fileVersion << map;
    return stream.status() == QDataStream::Ok;
}

QSettings::Format typedFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("settings"), readTyped, writeTyped, Qt::CaseSensitive);
    return format;
}

// QSettings folds "/" and "\" into groups and collapses repeats; percent-escaping them (and "%"
// itself) keeps every key distinct and whole.
QString storedKey(std::string_view key)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(key.size());
    for (const char c : key) {
        if (c == '%' || c == '/' || c == '\\') {
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return QString::fromUtf8(escaped.data(), static_cast<qsizetype>(escaped.size()));
}

// One QSettings per call: QSettings objects are not to be shared between threads, while several
// of them on one file are kept in step by Qt.
class Access {
public:
    explicit Access(const std::filesystem::path& file)
        : settings_(QString::fromStdString(file.string()), typedFormat())
    {
        settings_.setFallbacksEnabled(false);
    }

    QVariant value(std::string_view key) const { return settings_.value(storedKey(key)); }

    void set(std::string_view key, const QVariant& value)
    {
        settings_.setValue(storedKey(key), value);
        flush();
    }
    void remove(std::string_view key)
    {
        settings_.remove(storedKey(key));
        flush();
    }

private:
    void flush()
    {
        settings_.sync();
        if (settings_.status() == QSettings::AccessError)
            qWarning().noquote() << "Kestrove could not save its settings to" << settings_.fileName();
    }

    QSettings settings_;
};

} // namespace

QSettingsUserDefaults::QSettingsUserDefaults(std::filesystem::path file) : file_(std::move(file)) {}

std::filesystem::path QSettingsUserDefaults::standardFile()
{
    return platform::configFolder() / "Kestrove" / "Kestrove.settings";
}

std::optional<std::string> QSettingsUserDefaults::data(std::string_view key) const
{
    const QVariant value = Access(file_).value(key);
    if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void QSettingsUserDefaults::setData(std::string_view key, std::string bytes)
{
    Access(file_).set(key, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void QSettingsUserDefaults::remove(std::string_view key)
{
    Access(file_).remove(key);
}

std::optional<std::string> QSettingsUserDefaults::text(std::string_view key) const
{
    const QVariant value = Access(file_).value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

void QSettingsUserDefaults::setText(std::string_view key, std::string_view text)
{
    Access(file_).set(key, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<bool> QSettingsUserDefaults::boolean(std::string_view key) const
{
    const QVariant value = Access(file_).value(key);
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

void QSettingsUserDefaults::setBoolean(std::string_view key, bool value)
{
    Access(file_).set(key, value);
}

} // namespace kestrove::app
