// The cost of drawing one frame (without presenting it) in each state at 1440 x 900, beside a
// bare frame that only fills the background, with the family's text cache on and off.
// The counters say how many texts SDL_ttf rendered per frame: none once the texts are cached.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "family/drawing/text_cache.h"
#include "family/hosts/desktop_host.h"
#include "family/logging/record_files.h"
#include "karubin/constants.h"
#include "karubin/content.h"
#include "karubin/display_settings.h"
#include "karubin/resource_dir.h"
#include "platform/resource_paths.h"

namespace {

using family::GameState;

family::EngineConfig bench_config() {
    family::EngineConfig config = karubin::engine_config();
    config.screen_width = 1440;
    config.screen_height = 900;
    config.font_sizes = karubin::font_sizes_for_height(900);
    config.session_log_dir = std::filesystem::temp_directory_path() / "karubin-bench-logs";
    config.pace_frames = false;
    config.question_seed = 7;
    return family::with_record_files(std::move(config));
}

// The game in a state, reached by playing, with its window. One at a time: a window's end
// shuts SDL down.
struct BenchGame {
    explicit BenchGame(GameState state)
        : game(bench_config(), karubin::game_content()), host(game) {
        if (state == GameState::LICENSE) game.open_guide();
        if (state == GameState::MENU || state == GameState::LICENSE) return;
        game.start_new_game();
        if (state == GameState::PLAYING) return;
        // Every fifth answer is wrong; the feedback of the first answer stays on screen.
        game.answer(0);
        if (state == GameState::FEEDBACK) return;
        while (game.state() != state) {
            while (game.state() == GameState::FEEDBACK) game.frame_passed();
            if (game.state() == GameState::LEVEL_COMPLETE && state != GameState::LEVEL_COMPLETE) {
                game.next_level();
            }
            if (game.state() != GameState::PLAYING) continue;
            const int right = game.current_trial().correct_index;
            game.answer(game.total_trials() % 5 == 1 ? (right + 1) % 4 : right);
        }
    }
    ~BenchGame() { game.close(); }
    family::ChoiceGame game;
    family::DesktopHost host;
};

void BM_BareFrame(benchmark::State& st) {
    BenchGame bench(GameState::MENU);
    SDL_Surface* screen = bench.host.screen();
    const Uint32 background = SDL_MapRGB(screen->format, 252, 249, 244);
    for (auto _ : st) {
        SDL_FillRect(screen, nullptr, background);
        benchmark::DoNotOptimize(screen->pixels);
    }
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& st) {
    const auto state = static_cast<GameState>(st.range(0));
    const bool cached = st.range(1) != 0;
    auto& cache = family::text_cache();
    cache.set_enabled(cached);
    BenchGame bench(state);
    bench.host.paint();  // the first frame fills the cache
    const std::size_t renders_before = cache.render_calls();
    for (auto _ : st) {
        bench.host.paint();
        benchmark::DoNotOptimize(bench.host.screen()->pixels);
    }
    st.counters["texts_rendered_per_frame"] =
        benchmark::Counter(static_cast<double>(cache.render_calls() - renders_before),
                           benchmark::Counter::kAvgIterations);
    st.SetLabel(std::string(family::state_name(state)) + (cached ? " cached" : " uncached"));
    cache.set_enabled(true);
}
BENCHMARK(BM_Frame)
    ->ArgsProduct(
        {{static_cast<int>(GameState::MENU), static_cast<int>(GameState::PLAYING),
          static_cast<int>(GameState::FEEDBACK), static_cast<int>(GameState::LEVEL_COMPLETE),
          static_cast<int>(GameState::GAME_COMPLETE), static_cast<int>(GameState::LICENSE)},
         {1, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A whole window's picture painted again: the still layer of the state is kept, so this is
// one copy of it with the moving parts over it (the first frame of a new question or screen
// also paints its layer once; an exposed window is only presented again, not repainted).
void BM_Redraw(benchmark::State& st) {
    const auto state = static_cast<GameState>(st.range(0));
    BenchGame bench(state);
    bench.host.repaint_whole();
    for (auto _ : st) {
        bench.host.repaint_whole();
        benchmark::DoNotOptimize(bench.host.screen()->pixels);
    }
    st.counters["presented_pixels"] = static_cast<double>(bench.host.presented_pixels());
    st.SetLabel(std::string(family::state_name(state)));
}
BENCHMARK(BM_Redraw)
    ->DenseRange(static_cast<int>(GameState::MENU), static_cast<int>(GameState::LICENSE))
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A frame where only the focus ring moves (Down, then Up): its old and new places are restored
// and drawn, and only they are presented.
void BM_FocusMoveFrame(benchmark::State& st) {
    BenchGame bench(GameState::PLAYING);
    bench.host.run_frame();
    long long presented = 0;
    bool down = true;
    for (auto _ : st) {
        bench.game.move_focus(down ? family::FocusDirection::DOWN : family::FocusDirection::UP);
        down = !down;
        bench.host.run_frame();
        presented = bench.host.presented_pixels();
    }
    const SDL_Surface* screen = bench.host.screen();
    st.counters["presented_pixels"] = static_cast<double>(presented);
    st.counters["presented_share"] =
        static_cast<double>(presented) / (static_cast<double>(screen->w) * screen->h);
}
BENCHMARK(BM_FocusMoveFrame)->Unit(benchmark::kMicrosecond);

// The frame loop's step while the picture stands still (a player thinking over a question):
// the host sees that nothing it draws has changed and neither paints nor presents. The
// feedback state counts its message down, so only the question stands still from frame to
// frame.
void BM_UnchangedFrameStep(benchmark::State& st) {
    BenchGame bench(GameState::PLAYING);
    bench.host.run_frame();
    const int presented = bench.host.presented_frames();
    for (auto _ : st) bench.host.run_frame();
    if (bench.host.presented_frames() != presented) {
        st.SkipWithError("an unchanged frame was presented");
    }
}
BENCHMARK(BM_UnchangedFrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    platform::set_resource_base(karubin::game_resource_dir());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
