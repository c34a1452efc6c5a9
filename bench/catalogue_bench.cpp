// The periodic reader's frame: a read pass of the sample catalogue (six
// files, 1,221 keys) plus the fetcher's per-frame read of the incoming
// title file; and a frame of the same room without a pass.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/services.h"
#include "catalogue/obj_download_algo.h"
#include "catalogue/obj_read.h"
#include "platform/game.h"
#include "platform/storage.h"

using namespace lirik;
namespace fs = std::filesystem;

namespace {

struct Fixture {
    fs::path dir;
    std::unique_ptr<Game> game;
    catalogue::ObjRead* reader = nullptr;

    // with_incoming: an incoming title file lies there too (one that fails the check).
    explicit Fixture(bool with_incoming) {
        std::string tmpl = (fs::temp_directory_path() / "lirik-catalogue-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        const fs::path sample = fs::path(LIRIK_BIN_DIR) / "catalogue";
        for (const char* f : {"global judul.ini", "global link.ini", "global text.ini", "global link algoritma.ini",
                              "info.ini"})
            fs::copy_file(sample / f, dir / f);
        std::string unlock = "[global]\n";
        for (int k = 1; k <= 20; k += 2) unlock += "global.bukavideo" + std::to_string(k) + "=\"" + std::to_string(k) + "\"\n";
        std::ofstream(dir / "bukavideo.ini") << unlock;
        if (with_incoming) {
            std::string other = "[global]\n";
            for (int n = 1; n <= 300; ++n) other += "global.judul" + std::to_string(n) + "=\"Band Lain - Lagu " + std::to_string(n) + "\"\n";
            std::ofstream(dir / "global judul99.ini") << other;
        }
        std::ofstream(dir / "settings.ini") << "";
        game = std::make_unique<Game>(app::headless_services(dir, dir / "settings.ini"));
        game->http().set_network_override(false);
        RoomDef r;
        r.name = "bench";
        r.instances = {{&kind_of<catalogue::ObjRead>(), 0, 0, {}}, {&kind_of<catalogue::ObjDownloadAlgo>(), 0, 0, {}}};
        game->add_room(std::move(r));
        game->start();
        reader = game->find<catalogue::ObjRead>();
    }
    ~Fixture() {
        game.reset();
        fs::remove_all(dir);
    }
};

void BM_FrameWithReadPass(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    FrameInput in;
    for (auto _ : state) {
        f.reader->alarm[0] = 1;  // the pass falls in this frame
        f.game->run_frame(in);
    }
    if (f.game->global().get("judul1").text() != "Lirik Band - Lagu Pertamaku") state.SkipWithError("sample not read");
}
BENCHMARK(BM_FrameWithReadPass)->ArgName("incoming")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutPass(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    FrameInput in;
    for (auto _ : state) {
        f.reader->alarm[0] = 1000;
        f.game->run_frame(in);
    }
}
BENCHMARK(BM_FrameWithoutPass)->ArgName("incoming")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
