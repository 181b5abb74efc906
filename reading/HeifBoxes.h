#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What a HEIF or AVIF file's container says of one picture beyond what this libheif
// (1.15) tells: its turns and mirrors in the order they apply, and how its chroma is
// coded. Read from the `meta` box's item properties (`ipco`, `ipma`); every length is
// checked against what holds it, so a hostile file gives nothing, never a read beyond.

struct HeifTransform {
    enum class Kind { Crop, Turn, Mirror };
    Kind kind = Kind::Crop;
    int value = 0; // a turn's quarters counterclockwise; a mirror's axis bit
    std::int64_t typeAt = 0; // where the property's box type lies in the file
    std::int64_t payloadAt = 0; // and where what follows its header
    // A crop's clean aperture as its box gives it, each a numerator and a denominator:
    // width, height, and the offsets of its centre across and down. All 0 where the box
    // is too short to say.
    std::array<std::int64_t, 8> aperture{};
};

// The part of a picture a crop keeps, in pixels.
struct HeifCropRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where the crop lies in a picture of `width` x `height` as this libheif places it (its
// fractions kept within its range, its left edge rounded toward zero, the others to the
// nearest, the rest clamped to the picture); nothing where libheif refuses the crop.
std::optional<HeifCropRect> CropRectOf(const HeifTransform& crop, int width, int height);

enum class HeifChroma { Full, HalvedAcross, HalvedBoth };

struct HeifItemProperties {
    std::vector<HeifTransform> transforms;
    // Of the picture's coding, or of the first coded picture where it is made of others
    // (a grid of tiles); nothing where no coding's configuration says.
    std::optional<HeifChroma> chroma;
};

// The properties of the item `id` of the file at `path`; nothing where the file holds
// no such item or is not as its format says.
std::optional<HeifItemProperties> HeifItemPropertiesOf(const QByteArray& path, std::uint32_t id);

// The file's bytes with each mirror among `transforms` made free space (the same size,
// so nothing else in the file moves; libheif takes no second turn of an item): libheif
// then applies all but the mirrors.
// Empty where the file cannot be read whole.
QByteArray WithoutMirrors(const QByteArray& path, const std::vector<HeifTransform>& transforms);
