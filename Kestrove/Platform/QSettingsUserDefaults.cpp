#include "Kestrove/Platform/QSettingsUserDefaults.h"

#include "Platform/Paths.h"

#include <QDataStream>
#include <QIODevice>
#include <QSettings>
#include <QVariant>
#include <QtDebug>

#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

// The file through Qt, with no fallbacks to other files.
class FileSettings final : public QSettings {
public:
    explicit FileSettings(const std::filesystem::path& file)
        : QSettings(QString::fromStdString(file.string()), typedFormat())
    {
        setFallbacksEnabled(false);
    }
};

} // namespace

// The file's values as this process knows them. Writes go to the file in the order made, a batch
// at a time, on a thread started by the first: a QSettings sync locks the file and waits for the
// disk, which would hold up the caller and, through Qt's lock on the file, any reader meanwhile.
class QSettingsUserDefaults::File {
public:
    explicit File(std::filesystem::path path) : path_(std::move(path))
    {
        const FileSettings settings(path_);
        for (const QString& key : settings.allKeys()) values_.insert(key, settings.value(key));
    }

    ~File()
    {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        if (writer_.joinable()) writer_.join();
    }

    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Every defaults on one file shares its values while any of them lives.
    static std::shared_ptr<File> of(const std::filesystem::path& path)
    {
        static std::mutex mutex;
        static std::map<std::filesystem::path, std::weak_ptr<File>> files;
        std::lock_guard lock(mutex);
        std::erase_if(files, [](const auto& entry) { return entry.second.expired(); });
        std::error_code unresolved;
        auto name = std::filesystem::absolute(path, unresolved).lexically_normal();
        if (unresolved) name = path;
        if (auto file = files[name].lock()) return file;
        auto file = std::make_shared<File>(path);
        files[name] = file;
        return file;
    }

    QVariant value(std::string_view key) const
    {
        std::lock_guard lock(mutex_);
        return values_.value(storedKey(key));
    }

    // An invalid value removes the key.
    void set(std::string_view key, QVariant value)
    {
        QString stored = storedKey(key);
        {
            std::lock_guard lock(mutex_);
            if (value.isValid())
                values_.insert(stored, value);
            else
                values_.remove(stored);
            queued_.emplace_back(std::move(stored), std::move(value));
            ++asked_;
            if (!writer_.joinable()) writer_ = std::thread([this] { write(); });
        }
        changed_.notify_all();
    }

    void waitForWrites()
    {
        std::unique_lock lock(mutex_);
        const auto wanted = asked_;
        changed_.wait(lock, [&] { return written_ >= wanted; });
    }

private:
    void write()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return ending_ || !queued_.empty(); });
            if (queued_.empty()) return;
            // What the last batch could not save goes again with this one, under its later values.
            auto batch = std::exchange(unsaved_, {});
            std::move(queued_.begin(), queued_.end(), std::back_inserter(batch));
            queued_.clear();
            const auto upTo = asked_;
            lock.unlock();
            bool saved = true;
            {
                // One QSettings a batch, on this thread only: QSettings objects are not to be
                // shared between threads.
                FileSettings settings(path_);
                for (const auto& [key, value] : batch) {
                    if (value.isValid())
                        settings.setValue(key, value);
                    else
                        settings.remove(key);
                }
                settings.sync();
                saved = settings.status() != QSettings::AccessError;
                if (!saved) qWarning().noquote() << "Kestrove could not save its settings to" << settings.fileName();
            }
            lock.lock();
            if (!saved) unsaved_ = std::move(batch);
            written_ = upTo;
            changed_.notify_all();
        }
    }

    const std::filesystem::path path_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QSettings::SettingsMap values_;
    std::vector<std::pair<QString, QVariant>> queued_;
    std::vector<std::pair<QString, QVariant>> unsaved_;
    std::uint64_t asked_ = 0;
    std::uint64_t written_ = 0;
    bool ending_ = false;
    std::thread writer_;
};

QSettingsUserDefaults::QSettingsUserDefaults(std::filesystem::path file)
    : file_(std::move(file)), values_(File::of(file_))
{
}

std::filesystem::path QSettingsUserDefaults::standardFile()
{
    return platform::configFolder() / "Kestrove" / "Kestrove.settings";
}

std::optional<std::string> QSettingsUserDefaults::data(std::string_view key) const
{
    const QVariant value = values_->value(key);
    if (value.typeId() != QMetaType::QByteArray) return std::nullopt;
    const QByteArray bytes = value.toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void QSettingsUserDefaults::setData(std::string_view key, std::string bytes)
{
    values_->set(key, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void QSettingsUserDefaults::remove(std::string_view key)
{
    values_->set(key, QVariant());
}

std::optional<std::string> QSettingsUserDefaults::text(std::string_view key) const
{
    const QVariant value = values_->value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

void QSettingsUserDefaults::setText(std::string_view key, std::string_view text)
{
    values_->set(key, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::optional<bool> QSettingsUserDefaults::boolean(std::string_view key) const
{
    const QVariant value = values_->value(key);
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

void QSettingsUserDefaults::setBoolean(std::string_view key, bool value)
{
    values_->set(key, value);
}

void QSettingsUserDefaults::waitForWrites() const
{
    values_->waitForWrites();
}

} // namespace kestrove::app
