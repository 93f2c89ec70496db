// An EMF played record by record.
#pragma once

#include <cstdint>
#include <span>

#include "vcl/metafile/MetafilePlayer.h"

namespace vcl::metafile {

// Plays the records of an EMF into the player; the first must be EMR_HEADER with the
// signature " EMF". False when the file is broken (see vcl/metafile/Metafile.h); a file that
// ends without EMR_EOF is drawn as far as it goes.
bool ParseEmf(Player& player, std::span<const std::uint8_t> bytes);

}  // namespace vcl::metafile
