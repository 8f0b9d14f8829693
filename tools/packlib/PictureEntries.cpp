/*
 * Turns source picture files into archive entries. Kinds 'a' and 'c' and rule pictures are decoded
 * from PNG and encoded again, while kind 'b' is stored undecoded, so a broken file of that kind is
 * not noticed here.
 */
#include "tools/packlib/PictureEntries.h"

#include "tools/PictureWriter.h"
#include "tools/packlib/PackError.h"

namespace pack {

namespace {
picturewriter::RgbaImage ReadSourcePng(const std::vector<uint8_t>& source, const std::string& where) {
    picturewriter::RgbaImage image;
    std::string error;
    if (!picturewriter::ReadPng(source, image, error)) throw PackError(where + ": " + error);
    // Guards the encoders against a picture without pixels, even when the reader reports success.
    if (image.width <= 0 || image.height <= 0) throw PackError(where + ": the picture is empty");
    return image;
}
}  // namespace

std::vector<uint8_t> PictureEntry(char kind, const std::vector<uint8_t>& source, const std::string& where) {
    switch (kind) {
        case 'a': return picturewriter::MaskedEntry(ReadSourcePng(source, where));
        case 'b':
            if (source.empty()) throw PackError(where + ": the picture file is empty");
            return picturewriter::SizedEntry('b', source);
        case 'c': {
            std::vector<uint8_t> entry = picturewriter::PngEntry(ReadSourcePng(source, where));
            // Failure shows only in the size: five bytes or fewer mean that no picture was
            // written.
            if (entry.size() <= 5) throw PackError(where + ": cannot write the PNG");
            return entry;
        }
        default: throw PackError(where + ": picture kind must be a, b or c");
    }
}

std::vector<uint8_t> RulePictureEntry(const std::vector<uint8_t>& source, const std::string& where) {
    return picturewriter::RuleEntry(ReadSourcePng(source, where));
}

}  // namespace pack
