#pragma once
// A frame rendered off screen into a PNG, through the same renderer as
// the window, so a headless screenshot looks like the window. Needs no
// video driver.
#include <filesystem>

#include "platform/draw_list.h"
#include "platform/gui.h"

namespace lirik {

// False (with a message on stderr) when the image cannot be made or saved.
bool write_shot(const DrawList& list, const std::filesystem::path& png, int w = static_cast<int>(kGuiWidth),
                int h = static_cast<int>(kGuiHeight));

} // namespace lirik
