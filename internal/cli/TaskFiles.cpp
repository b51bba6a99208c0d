// task image and task file, and the saver of files the server serves.
#include "internal/cli/App.h"
#include "internal/cli/Finders.h"
#include "internal/cli/Tasks.h"

#include "internal/api/Values.h"

#include "Platform/SafeFileNames.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kestrove::cli {

namespace {

// Go's filepath.Base.
std::string baseName(std::string_view path)
{
    // An empty path gives "." and a path made only of slashes gives "/"; trailing slashes are
    // dropped before the last element is cut out. For example "shots/login.png/" becomes
    // "shots/login.png", the last slash is at index 5, and "login.png" is returned.
    if (path.empty()) return ".";
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path == "/") return "/";
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The system's reason in Go's words.
std::string reason(int error)
{
    std::string text = std::strerror(error);
    // Only the first letter changes, and only if it is A to Z, so "No such file or directory"
    // becomes "no such file or directory" and can follow a colon inside a longer message.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// Carries the errno beside the finished message, because download has to tell a name that is
// already taken from other failures without reading the text.
class WriteFailure : public std::runtime_error {
public:
    // The path appears twice on purpose, once for the user and once for the failed system call, as
    // in "couldn't write a.png: open a.png: permission denied".
    WriteFailure(const std::string& shownPath, std::string_view operation, int error)
        : std::runtime_error("couldn't write " + shownPath + ": " + std::string(operation) + " " + shownPath + ": " +
                             reason(error)),
          Errno(error)
    {
    }
    int Errno;
};

// Writes the bytes to a file opened with these flags; a new file is rw-r--r--.
void writeBytes(const std::filesystem::path& path, const std::string& shownPath, int openFlags, std::string_view bytes)
{
    // Callers pass only the creation flags; write access and close-on-exec are added here for both
    // of them. The umask can still take bits away from 0644.
    const int descriptor = ::open(path.c_str(), openFlags | O_WRONLY | O_CLOEXEC, 0644);
    if (descriptor < 0) throw WriteFailure(shownPath, "open", errno);
    std::size_t written = 0;
    // write may accept fewer bytes than it was offered, so the loop goes on from the count already
    // written. An empty body skips the loop and still leaves an empty file behind.
    while (written < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // offered again with the count unchanged.
            if (errno == EINTR) continue;
            // errno is copied first because the close below may overwrite it, and the message
            // would then give the wrong reason.
            const int error = errno;
            ::close(descriptor);
            throw WriteFailure(shownPath, "write", error);
        }
        written += static_cast<std::size_t>(count);
    }
    // Some file systems report a failed write only at close, so success is not assumed until close
    // has returned 0.
    if (::close(descriptor) != 0) throw WriteFailure(shownPath, "close", errno);
}

} // namespace

// Units step at 1024 and 1048576. 1023 stays "1023 bytes", 2048 becomes "2 KB" and 1572864 becomes
// "1.5 MB". Rounding happens after the unit is chosen, so 1048575 reads "1024 KB".
std::string bytesWord(std::int64_t size)
{
    if (size < 1024) return ui::Sprintf("%d bytes", size);
    if (size < 1048576) return ui::Sprintf("%.0f KB", static_cast<double>(size) / 1024);
    return ui::Sprintf("%.1f MB", static_cast<double>(size) / 1048576);
}

// The whole body is fetched before any file is opened, so a request that throws leaves an existing
// output file as it was. After that there are three ways out: "-" for standard output, an empty
// output for the default name in Dir, and anything else as a path the user chose.
void App::download(const Context& ctx, std::string_view path, const api::Values& query, std::string_view output,
                   std::string_view defaultName)
{
    api::Client& client = api(ctx);
    const api::Response response = client.Get(ctx, path, query);
    // The body goes out byte for byte and the "Saved" line is skipped, so a pipe receives nothing
    // but the file.
    if (output == "-") {
        IO.Out->write(response.Body.data(), static_cast<std::streamsize>(response.Body.size()));
        // Buffered output may fail only when it is flushed, so the stream is tested after this and
        // not before.
        IO.Out->flush();
        if (!*IO.Out) throw std::runtime_error("couldn't write to standard output");
        return;
    }
    std::string shownPath;
    if (output.empty()) {
        // Only the name's last element, and only what a file name may safely hold: a server's
        // ".gitconfig" must not become the user's.
        shownPath = platform::safeFileName(baseName(defaultName));
        const std::filesystem::path target = Dir / shownPath;
        // Both the early check and the failed creation below give this same answer, so the user
        // sees one message whichever of them notices the file.
        const auto alreadyHere = [&] {
            return usagef("%s is already here. Choose where to save it with -o FILE.", shownPath);
        };
        std::error_code error;
        // symlink_status does not follow links, so a link that points nowhere still counts as
        // something being here. If the lookup itself fails, exists gives false and the open below
        // reports the reason.
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) throw alreadyHere();
        // Created only if nothing is there, so a file that appeared meanwhile is never replaced.
        try {
            writeBytes(target, shownPath, O_CREAT | O_EXCL, response.Body);
        } catch (const WriteFailure& failure) {
            // Only EEXIST means the name was taken after the check; a full disk or a denied
            // permission keeps its own message.
            if (failure.Errno == EEXIST) throw alreadyHere();
            throw;
        }
    } else {
        shownPath = std::string(output);
        const std::filesystem::path given(shownPath);
        // A path the user typed may replace an existing file, hence O_TRUNC where the default name
        // uses O_EXCL. Relative paths start from Dir, while messages show the path as it was
        // typed.
        writeBytes(given.is_absolute() ? given : Dir / given, shownPath, O_CREAT | O_TRUNC, response.Body);
    }
    say("Saved %s (%s).", shown(shownPath), bytesWord(static_cast<std::int64_t>(response.Body.size())));
}

std::unique_ptr<Command> App::taskImageCommand()
{
    auto image = std::make_unique<Command>("image", "Images on a Task, such as a screenshot of a bug");
    // The handlers below copy this lambda, since they run after this function has returned and its
    // locals are gone.
    auto imageCount = [](const api::Task& task) { return ui::Count(static_cast<std::int64_t>(task.images.size()), "image", "images"); };

    auto add = std::make_unique<Command>("add TASK FILE...", "Attach images to a Task");
    add->Args = args(2, -1, "TASK FILE...");
    add->Run = [this, imageCount](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        api::Response last;
        // Files are uploaded one by one in the order given, and each reply replaces the one
        // before, so the count shown comes from the last. The minimum of two arguments guarantees
        // at least one upload. If one throws, those before it have already been sent.
        for (std::size_t i = 1; i < arguments.size(); ++i)
            last = client.Upload(ctx, "tasks/" + api::PathEscape(ref) + "/images", arguments[i]);
        taskResult(last, [this, imageCount](const api::Task& task) {
            return ui::Sprintf("%s has %s.", shown(task.identifier), imageCount(task));
        });
    };
    image->AddCommand(std::move(add));

    auto save = std::make_unique<Command>("save TASK [IMAGE]", "Save a Task's image to a file; the first image when none is named");
    save->Args = args(1, 2, "TASK [IMAGE]");
    // The handler keeps a reference and reads it when it runs, so it sees the parsed value. Moving
    // the unique_ptr into image does not move the Command it owns.
    auto& saveOutput =
        save->StringFlag("output", "o", "", "where to save it (- writes to standard output; default: its own name)");
    save->Run = [this, &saveOutput](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        const api::Task task = fetchTask(ctx, ref).first;
        // This has to come before front() below, which is undefined on an empty list.
        if (task.images.empty()) throw usagef("%s has no images.", task.identifier);
        const api::Image* chosen = &task.images.front();
        if (arguments.size() > 1) {
            chosen = nullptr;
            for (const auto& candidate : task.images) {
                // The argument may be the image's number or its exact file name. The loop runs to
                // the end, so when images 7 and 9 are both called "a.png", asking for "a.png"
                // picks 9; the number tells them apart.
                if (std::to_string(candidate.id) == arguments[1] || candidate.filename == arguments[1]) chosen = &candidate;
            }
            if (!chosen)
                throw usagef("%s has no image %s. See them with: kestrove task show %s", task.identifier, arguments[1],
                             task.identifier);
        }
        // The request names the image by number even if the user gave a file name; the file name
        // serves only as the default name to save under.
        download(ctx, "tasks/" + api::PathEscape(ref) + "/images/" + std::to_string(chosen->id), {}, saveOutput,
                 chosen->filename);
    };
    image->AddCommand(std::move(save));

    auto remove = std::make_unique<Command>("remove TASK IMAGE", "Take an image off a Task, by its number");
    remove->Args = args(2, 2, "TASK IMAGE");
    remove->Run = [this, imageCount](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        api::Client& client = api(ctx);
        // The argument goes into the path as typed, with no lookup among the Task's images as in
        // save. Escaping keeps a slash in it from adding a path segment.
        const api::Response response =
            client.Delete(ctx, "tasks/" + api::PathEscape(ref) + "/images/" + api::PathEscape(arguments[1]));
        taskResult(response, [this, imageCount](const api::Task& task) {
            return ui::Sprintf("Image removed. %s has %s.", shown(task.identifier), imageCount(task));
        });
    };
    image->AddCommand(std::move(remove));
    return image;
}

std::unique_ptr<Command> App::taskFileCommand()
{
    auto file = std::make_unique<Command>("file TASK QUESTION-NUMBER FILE-NUMBER", "Save a file that was asked with a question");
    file->Args = args(3, 3, "TASK QUESTION-NUMBER FILE-NUMBER");
    auto& output = file->StringFlag("output", "o", "", "where to save it (- writes to standard output; default: its own name)");
    file->Run = [this, &output](Command& command, const std::vector<std::string>& arguments) {
        const auto& ctx = command.Context();
        const std::string ref = normalizeTask(arguments[0]);
        const std::string& questionNumber = arguments[1];
        const std::string& fileNumber = arguments[2];
        const api::Task task = fetchTask(ctx, ref).first;
        // Stays empty until a file matches, so it doubles as the "not found" mark tested after the
        // loops.
        std::string filename;
        for (const auto& question : task.questions) {
            // Numbers are compared as text, so "7" finds question 7 but "07" does not. A file
            // counts only under the question that was named.
            if (std::to_string(question.id) != questionNumber) continue;
            for (const auto& candidate : question.files) {
                if (std::to_string(candidate.id) == fileNumber) filename = candidate.filename;
            }
        }
        if (filename.empty())
            throw usagef("Question %s on %s has no file %s.", questionNumber, task.identifier, fileNumber);
        download(ctx,
                 "tasks/" + api::PathEscape(ref) + "/questions/" + api::PathEscape(questionNumber) + "/files/" +
                     api::PathEscape(fileNumber),
                 {}, output, filename);
    };
    return file;
}

} // namespace kestrove::cli
