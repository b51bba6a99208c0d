/*
 * Turns PDF, zip and HEIF bytes held in memory into text, file parts and pixels behind plain C
 * functions. The three readers borrow the caller's buffer, open it with their library and hand
 * what they find to a callback along with the caller's `context`. Most library objects sit in
 * unique_ptrs, so an early -1 releases them in the reverse order of their making. What a callback
 * receives lasts until it returns, so the caller copies what it keeps.
 */
#include "Kestrove/Readers/FileReaderModule.h"

#include <libheif/heif.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Discards rather than closes: zip_close would write changes back, and the archive here is read
// and nothing more.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

extern "C" {

__attribute__((visibility("default"))) long long kestroveReadPDF(const char* bytes, std::size_t length,
                                                                  KestroveReaderSink page, void* context)
{
    static std::once_flag quiet;
    // Poppler writes the faults of a damaged document to standard error; it is skipped all the same.
    std::call_once(quiet, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
    // Poppler takes the length as an int, so anything above 2147483647 bytes is refused before the
    // cast could change it.
    if (length > static_cast<std::size_t>(std::numeric_limits<int>::max())) return -1;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(bytes, static_cast<int>(length)));
    if (!document || document->is_locked()) return -1;
    const int pages = document->pages();
    for (int index = 0; index < pages; ++index) {
        std::unique_ptr<poppler::page> shown(document->create_page(index));
        if (!shown) {
            // A page that cannot be made still sends an empty run, which keeps runs and page
            // numbers in step: with the second of three pages unreadable the sink gets text,
            // nothing, text, and the result is 3.
            page(context, "", 0);
            continue;
        }
        // The empty rectangle asks for the whole page. The bytes carry no closing null, so the
        // sink must go by the length.
        const poppler::byte_array utf8 =
            shown->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
        page(context, utf8.data(), utf8.size());
    }
    return pages;
}

__attribute__((visibility("default"))) int kestroveReadZipPart(const char* bytes, std::size_t length,
                                                                const char* name, long long limit,
                                                                KestroveReaderSink piece, void* context)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads it in place and does not free it, so
    // `bytes` must last until the archive is discarded.
    zip_source_t* source = zip_source_buffer_create(bytes, length, 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return -1;
    }
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source to be freed here; a successful one hands it to the
        // archive, which frees it when discarded.
        zip_source_free(source);
        return -1;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive.get(), name, 0, &stat) != 0) return -1;
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > static_cast<zip_uint64_t>(limit)) return -1;
    // Declared after the archive, so it is closed before the archive is discarded.
    std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen(archive.get(), name, 0));
    if (!file) return -1;
    std::vector<char> chunk(64 * 1024);
    long long total = 0;
    // The size in the directory may lie: the inflated bytes themselves are counted.
    while (true) {
        const zip_int64_t read = zip_fread(file.get(), chunk.data(), chunk.size());
        if (read < 0) return -1;
        if (read == 0) break;
        total += read;
        // Exactly `limit` bytes still pass. With a limit of 100000, reads of 65536 and then 40000
        // make 105536 and end in -1 after the first piece has gone out, so the caller must drop
        // its pieces unless the result is 0.
        if (total > limit) return -1;
        piece(context, chunk.data(), static_cast<std::size_t>(read));
    }
    return 0;
}

__attribute__((visibility("default"))) int kestroveIsHEIF(const unsigned char* bytes, std::size_t length)
{
    // The file type stands at the very start, so at most 64 bytes are looked at; input too short
    // to tell gives 0.
    const auto probe = static_cast<int>(std::min<std::size_t>(length, 64));
    return heif_check_filetype(bytes, probe) == heif_filetype_yes_supported ? 1 : 0;
}

__attribute__((visibility("default"))) int
kestroveDecodeHEIF(const char* bytes, std::size_t length, int maxSide,
                   void (*picture)(void* context, const unsigned char* pixels, int width, int height, int stride),
                   void* context)
{
    std::unique_ptr<heif_context, decltype(&heif_context_free)> decoding(heif_context_alloc(), &heif_context_free);
    if (!decoding) return -1;
    heif_context_set_maximum_image_size_limit(decoding.get(), maxSide);
    // Nothing is copied, so `bytes` must stay in place until the decoding context is freed at
    // return.
    if (heif_context_read_from_memory_without_copy(decoding.get(), bytes, length, nullptr).code != heif_error_Ok)
        return -1;
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(decoding.get(), &rawHandle).code != heif_error_Ok) return -1;
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                  &heif_image_handle_release);
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
        heif_error_Ok)
        return -1;
    std::unique_ptr<heif_image, decltype(&heif_image_release)> decoded(rawImage, &heif_image_release);
    int stride = 0;
    const std::uint8_t* pixels = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0) return -1;
    // Rows start `stride` bytes apart, which can be more than width times 4, so the receiver must
    // step by it. The pixels belong to `decoded` and go with it after the call.
    picture(context, pixels, width, height, stride);
    return 0;
}

} // extern "C"
