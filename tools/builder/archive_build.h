// Packs one data archive from its manifest (data/<archive>.items): every line names an entry's
// group, item name, type and source, and the builder paints, synthesises, rasterises or reads
// the item and writes it in the type's exact format. Also the previews of the pictures.
#pragma once
#include <string>

#include "builder/image.h"
#include "writers/picture.h"

namespace builder {

// Builds the archive; throws std::runtime_error with the manifest line of what went wrong.
void BuildArchive(const std::string& manifestPath, const std::string& dataDir, const std::string& outPath);

// Writes every picture of the generators (all frames side by side) and the fonts as PNG files.
void WritePreviews(const std::string& dataDir, const std::string& outDir);

// A picture in the writers' 8-bit form, dithered to what 5-6-5 pixels can show. An additive
// picture is light on black: opaque wherever it adds anything.
writers::Picture ToPicture(const Image& img, bool additive);

}  // namespace builder
