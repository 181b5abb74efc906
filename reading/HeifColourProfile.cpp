/*
 * Puts a HEIF or AVIF file's ICC profile back onto the pictures the imaging library decoded from
 * it without one. KeepHeifColourProfile goes through the wand, picks the pictures that ReadFrom
 * ties to this file and HasProfile finds bare, and attaches what HeifColourProfile reads from the
 * container through libheif.
 */
#include "HeifColourProfile.h"

#include "FileNames.h"
#include "MagickHandles.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};

// A picture the library decoded from the file through libheif; it names the picture
// after the file, without any selection the name asked for.
bool ReadFrom(MagickWand* wand, const QByteArray& libraryPath, const QByteArray& path)
{
    const MagickMemoryPtr<char> format(MagickGetImageFormat(wand));
    const MagickMemoryPtr<char> name(MagickGetImageFilename(wand));
    return format && (std::strcmp(format.get(), "HEIC") == 0 || std::strcmp(format.get(), "AVIF") == 0)
           && name && (path == name.get() || libraryPath == name.get());
}

bool HasProfile(MagickWand* wand)
{
    size_t length = 0;
    const MagickMemoryPtr<unsigned char> profile(MagickGetImageProfile(wand, "icc", &length));
    return profile && length > 0;
}

} // namespace

QByteArray HeifColourProfile(const QByteArray& path)
{
    const std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context
        || heif_context_read_from_file(context.get(), path.constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image_handle, HandleDeleter> handle(primary);
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle.get());
    // Only `prof` and `rICC` hold ICC bytes; colours given by code points leave nothing to copy.
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC)
        return {};
    QByteArray profile(static_cast<qsizetype>(heif_image_handle_get_raw_color_profile_size(handle.get())),
                       '\0');
    if (profile.isEmpty()
        || heif_image_handle_get_raw_color_profile(handle.get(), profile.data()).code != heif_error_Ok)
        return {};
    return profile;
}

bool IsHeifName(const QByteArray& path)
{
    const QByteArray extension = ExtractFileExt(path).toLower();
    return extension == ".heic" || extension == ".heif" || extension == ".avif";
}

// Every matching picture gets the primary picture's profile, the only one HeifColourProfile reads.
void KeepHeifColourProfile(MagickWand* wand, const QByteArray& libraryPath, const QByteArray& path)
{
    // Setting the iterator moves the wand's current picture, so the caller's place is remembered
    // here and put back at the end.
    const ssize_t current = MagickGetIteratorIndex(wand);
    QByteArray profile;
    // `looked` keeps apart "not read yet" and "read, but empty": the profile is read at most once,
    // and not at all when no picture needs it.
    bool looked = false;
    const std::size_t count = MagickGetNumberImages(wand);
    for (std::size_t i = 0; i < count; ++i) {
        MagickSetIteratorIndex(wand, static_cast<ssize_t>(i));
        if (!ReadFrom(wand, libraryPath, path) || HasProfile(wand))
            continue;
        if (!looked) {
            profile = HeifColourProfile(path);
            looked = true;
        }
        if (profile.isEmpty())
            break;
        MagickSetImageProfile(wand, "icc", profile.constData(), static_cast<size_t>(profile.size()));
    }
    MagickSetIteratorIndex(wand, current);
}
