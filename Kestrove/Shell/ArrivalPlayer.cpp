/*
 * Plays a clip through functions looked up by name in a library opened at run time. ArrivalPlayers
 * resolves the table of functions once and lends it to its players. A player opens its clip on the
 * first play() and then passes the clip handle with each command; the module answers through
 * static callbacks that carry the player as their context.
 */
#include "Kestrove/Shell/ArrivalPlayer.h"

#include "Kestrove/Platform/AppModules.h"
#include "Kestrove/Player/ArrivalPlayerModule.h"
#include "Platform/LazyLibrary.h"

#include <QMetaObject>
#include <QtGlobal>

#include <utility>

namespace kestrove::app {

// decltype takes each signature from the module's header without calling the function, so this
// table creates no link dependency.
struct ArrivalPlayers::Entries {
    decltype(kestroveArrivalOpen)* open;
    decltype(kestroveArrivalPlay)* play;
    decltype(kestroveArrivalPause)* pause;
    decltype(kestroveArrivalRemove)* remove;
    decltype(kestroveArrivalClose)* close;
};

namespace {

// The entry point `name`, noting the first one missing.
template <class Function>
Function* arrivalEntry(platform::LazyLibrary& module, const char* name, const char*& missing)
{
    auto* found = platform::lookUp<Function>(module, name);
    if (!found && !missing) missing = name;
    return found;
}

// Opens its clip in the module on the first play, so that a player that never plays maps nothing.
class ModuleArrivalPlayer final : public ArrivalPlayer {
public:
    ModuleArrivalPlayer(ArrivalPlayers& players, std::filesystem::path url)
        : players_(players)
        , url_(std::move(url))
        , item_(!url_.empty())
    {
    }

    ~ModuleArrivalPlayer() override
    {
        // Closing the clip ends its callbacks, including any still waiting in the event loop.
        if (clip_) entries_->close(clip_);
    }

    bool hasItem() const override { return item_; }

    void play() override
    {
        if (!item_) return;
        // A failed open leaves clip_ null, so a later play() tries again and reports again.
        if (!clip_ && !open()) {
            // From the event loop, as an unreadable file's failure comes; gone with this player.
            QMetaObject::invokeMethod(this, [this] { emit failed(); }, Qt::QueuedConnection);
            return;
        }
        entries_->play(clip_);
    }

    void pause() override
    {
        if (clip_) entries_->pause(clip_);
    }

    void removeItem() override
    {
        // Cleared even when no clip is open, so that a later play() cannot open one. The handle is
        // kept for the destructor to close.
        item_ = false;
        if (clip_) entries_->remove(clip_);
    }

    bool readyForDisplay() const override { return !frame_.isNull(); }
    QImage frame() const override { return frame_; }

private:
    bool open()
    {
        entries_ = players_.entries();
        if (!entries_) return false;
        // Static, so the table outlives this call should the module keep the pointer.
        static constexpr KestroveArrivalCallbacks callbacks{&ModuleArrivalPlayer::showFrame, &ModuleArrivalPlayer::end,
                                                            &ModuleArrivalPlayer::fail};
        clip_ = entries_->open(url_.string().c_str(), &callbacks, this);
        return clip_ != nullptr;
    }

    static void showFrame(void* context, const QImage* picture)
    {
        auto* self = static_cast<ModuleArrivalPlayer*>(context);
        self->frame_ = *picture;
        emit self->frameChanged();
    }
    static void end(void* context) { emit static_cast<ModuleArrivalPlayer*>(context)->playedToEnd(); }
    static void fail(void* context) { emit static_cast<ModuleArrivalPlayer*>(context)->failed(); }

    ArrivalPlayers& players_;
    const std::filesystem::path url_;
    bool item_;
    const ArrivalPlayers::Entries* entries_ = nullptr;
    KestroveArrivalClip* clip_ = nullptr;
    QImage frame_;
};

} // namespace

ArrivalPlayers& ArrivalPlayers::standard()
{
    static ArrivalPlayers players(appModuleFile("libKestrovePlayer.so"));
    return players;
}

ArrivalPlayers::ArrivalPlayers(std::string moduleName)
    : module_(std::make_unique<platform::LazyLibrary>(std::move(moduleName)))
{
}

// Defined here, where Entries and LazyLibrary are complete types, as the unique_ptr members need
// to delete them.
ArrivalPlayers::~ArrivalPlayers() = default;

std::unique_ptr<ArrivalPlayer> ArrivalPlayers::make(const std::filesystem::path& url)
{
    return std::make_unique<ModuleArrivalPlayer>(*this, url);
}

const ArrivalPlayers::Entries* ArrivalPlayers::entries()
{
    // A failed lookup also uses up the once_flag: entries_ then stays null for good and the
    // warning is logged once.
    std::call_once(resolved_, [this] {
        const char* missing = nullptr;
        const Entries found{arrivalEntry<decltype(kestroveArrivalOpen)>(*module_, "kestroveArrivalOpen", missing),
                            arrivalEntry<decltype(kestroveArrivalPlay)>(*module_, "kestroveArrivalPlay", missing),
                            arrivalEntry<decltype(kestroveArrivalPause)>(*module_, "kestroveArrivalPause", missing),
                            arrivalEntry<decltype(kestroveArrivalRemove)>(*module_, "kestroveArrivalRemove", missing),
                            arrivalEntry<decltype(kestroveArrivalClose)>(*module_, "kestroveArrivalClose", missing)};
        // One missing function refuses the whole table. With only kestroveArrivalClose absent,
        // missing holds that name, and it is logged if the library gives no reason of its own.
        if (missing) {
            const auto why = module_->failure();
            qWarning("The arrival video cannot be played: %s", why.empty() ? missing : why.c_str());
            return;
        }
        entries_ = std::make_unique<Entries>(found);
    });
    return entries_.get();
}

std::unique_ptr<ArrivalPlayer> makeMediaArrivalPlayer(const std::filesystem::path& url)
{
    return ArrivalPlayers::standard().make(url);
}

} // namespace kestrove::app
