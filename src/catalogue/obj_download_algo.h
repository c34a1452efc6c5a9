#pragma once
#include <string>
#include <string_view>

#include "platform/game.h"

namespace lirik::catalogue {

// The catalogue fetcher: downloads the five catalogue files under incoming
// names, and every frame swaps the four catalogue files in once the
// incoming title file proves to be a genuine catalogue, and the info file
// once it holds a key. It only looks for files; it handles no download
// event. Each incoming file it refuses is logged once for each arrival,
// however often the room it stands in is entered.
class ObjDownloadAlgo : public Instance {
public:
    static constexpr const char* kName = "obj_download_algo";

    // The five links, from the settings.
    std::string file_judul, file_algoritma, file_link, file_text, file_info;
    // 0 while the one repeat request is still due.
    double bisadownload = 0;

    void on_create() override;
    void on_step() override;

    // Completes a swap that a stop cut short, moving in the incoming files
    // it left: at the app's start, before anything reads the catalogue.
    static void finish_cut_swap(Game& game);

private:
    void request_catalogue();
    bool catalogue_reachable() const;
    bool cleared_ = false;  // the incoming files were deleted before this visit's first request
};

} // namespace lirik::catalogue
