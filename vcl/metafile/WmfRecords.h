// A WMF, with or without the placeable header, played record by record.
#pragma once

#include <cstdint>
#include <span>

#include "vcl/metafile/MetafilePlayer.h"

namespace vcl::metafile {

// Plays the records of a WMF into the player, after its header: the 22-byte placeable
// header (key 0x9AC6CDD7), if there, then the 18-byte one. False when the file is not a WMF
// or is broken (see vcl/metafile/Metafile.h); a file that ends without META_EOF is drawn as
// far as it goes.
bool ParseWmf(Player& player, std::span<const std::uint8_t> bytes);

}  // namespace vcl::metafile
