// The periodic reader's frame: a read pass of the sample catalogue (six
// files, 1,221 keys) plus the fetcher's per-frame read of the incoming
// title file; a frame of the same room without a pass; and the same frames
// with a 20 MB file lying there, once it has been read.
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

constexpr size_t kLargeBytes = 20u << 20;

// What lies beside the sample catalogue.
enum class Extra {
    none,
    incoming,        // an incoming title file of another catalogue (it fails the check)
    large_incoming,  // the same, 20 MB
    large_info,      // an info file of 20 MB
};

// An INI text of section "global": 300 titles, the last 299 long enough
// to fill about `bytes` (a file of far more keys than ours is refused
// before any title is read).
std::string titles_of_another_catalogue(size_t bytes) {
    std::string s = "[global]\n";
    const std::string padding(bytes / 299, 'a');
    for (int n = 1; n <= 300; ++n)
        s += "global.judul" + std::to_string(n) + "=\"Band Lain - Lagu " + std::to_string(n) + (n > 1 ? padding : "") +
             "\"\n";
    return s;
}

struct Fixture {
    fs::path dir;
    std::unique_ptr<Game> game;
    catalogue::ObjRead* reader = nullptr;

    explicit Fixture(Extra extra) {
        std::string tmpl = (fs::temp_directory_path() / "lirik-catalogue-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        const fs::path sample = fs::path(LIRIK_BIN_DIR) / "catalogue";
        for (const char* f : {"global judul.ini", "global link.ini", "global text.ini", "global link algoritma.ini",
                              "info.ini"})
            fs::copy_file(sample / f, dir / f);
        std::string unlock = "[global]\n";
        for (int k = 1; k <= 20; k += 2) unlock += "global.bukavideo" + std::to_string(k) + "=\"" + std::to_string(k) + "\"\n";
        std::ofstream(dir / "bukavideo.ini") << unlock;
        if (extra == Extra::incoming) std::ofstream(dir / "global judul99.ini") << titles_of_another_catalogue(0);
        if (extra == Extra::large_incoming)
            std::ofstream(dir / "global judul99.ini") << titles_of_another_catalogue(kLargeBytes);
        if (extra == Extra::large_info)
            std::ofstream(dir / "info.ini", std::ios::trunc)
                << "[global]\nglobal.info=\"" << std::string(kLargeBytes, 'i') << "\"\n";
        std::ofstream(dir / "settings.ini") << "";
        game = std::make_unique<Game>(app::headless_services(dir, dir / "settings.ini"));
        game->http().set_network_override(false);
        RoomDef r;
        r.name = "bench";
        r.instances = {{&kind_of<catalogue::ObjRead>(), 0, 0, {}}, {&kind_of<catalogue::ObjDownloadAlgo>(), 0, 0, {}}};
        game->add_room(std::move(r));
        game->start();
        reader = game->find<catalogue::ObjRead>();
        game->run_frame(FrameInput{});  // every file read once
    }
    ~Fixture() {
        game.reset();
        fs::remove_all(dir);
    }
};

void pass_frames(benchmark::State& state, Extra extra) {
    Fixture f(extra);
    FrameInput in;
    for (auto _ : state) {
        f.reader->alarm[0] = 1;  // the pass falls in this frame
        f.game->run_frame(in);
    }
    if (f.game->global().get("judul1").text() != "Lirik Band - Lagu Pertamaku") state.SkipWithError("sample not read");
}

void frames_without_pass(benchmark::State& state, Extra extra) {
    Fixture f(extra);
    FrameInput in;
    for (auto _ : state) {
        f.reader->alarm[0] = 1000;
        f.game->run_frame(in);
    }
    if (f.game->global().get("tesjaringan").text() != (extra == Extra::none ? "link" : "Band Lain - Lagu 1"))
        state.SkipWithError("incoming title file not read");
}

void BM_FrameWithReadPass(benchmark::State& state) {
    pass_frames(state, state.range(0) != 0 ? Extra::incoming : Extra::none);
}
BENCHMARK(BM_FrameWithReadPass)->ArgName("incoming")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutPass(benchmark::State& state) {
    frames_without_pass(state, state.range(0) != 0 ? Extra::incoming : Extra::none);
}
BENCHMARK(BM_FrameWithoutPass)->ArgName("incoming")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A refused 20 MB incoming title file lying there: read once, not every frame.
void BM_FrameWithLargeRefusedTitleFile(benchmark::State& state) { frames_without_pass(state, Extra::large_incoming); }
BENCHMARK(BM_FrameWithLargeRefusedTitleFile)->Unit(benchmark::kMicrosecond);

// A 20 MB info file: read once, not at every pass.
void BM_PassFrameWithLargeInfoFile(benchmark::State& state) {
    pass_frames(state, Extra::large_info);
    state.counters["info_MB"] = 20;
}
BENCHMARK(BM_PassFrameWithLargeInfoFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
