// The cost of drawing one frame (without presenting it) in each state at 1440 x 900, beside a
// bare frame that only fills the background, with the family's text cache on and off.
// The counters say how many texts SDL_ttf rendered per frame: none once the texts are cached.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "family/ui/text_cache.h"
#include "karubin/constants.h"
#include "karubin/game.h"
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
    config.is_web_platform = false;
    return config;
}

karubin::Game& game() {
    static karubin::Game instance = [] {
        platform::set_resource_base(karubin::game_resource_dir());
        return karubin::Game(bench_config());
    }();
    return instance;
}

void put_in_state(karubin::Game& g, GameState state) {
    g.feedback_timer = 0;
    g.state = GameState::MENU;
    if (state == GameState::PLAYING || state == GameState::FEEDBACK) {
        if (!g.session_active) g._start_new_game();
        g.state = GameState::PLAYING;
        if (state == GameState::FEEDBACK) {
            g._handle_choice(0);
            g.feedback_timer = 1000000;  // keep the message on screen
        }
    } else {
        g.summary_lines = {"이번 단계 점수 4 / 5"};
        g.total_score = 87;
        g.total_trials = 100;
        g.state = state;
    }
}

void BM_BareFrame(benchmark::State& st) {
    SDL_Surface* screen = game().screen;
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
    karubin::Game& g = game();
    put_in_state(g, state);
    g.paint_frame();  // the first frame fills the cache
    const std::size_t renders_before = cache.render_calls();
    for (auto _ : st) {
        g.paint_frame();
        benchmark::DoNotOptimize(g.screen->pixels);
    }
    st.counters["texts_rendered_per_frame"] = benchmark::Counter(
        static_cast<double>(cache.render_calls() - renders_before), benchmark::Counter::kAvgIterations);
    st.SetLabel(std::string(family::state_name(state)) + (cached ? " cached" : " uncached"));
    cache.set_enabled(true);
}
BENCHMARK(BM_Frame)
    ->ArgsProduct({{static_cast<int>(GameState::MENU), static_cast<int>(GameState::PLAYING),
                    static_cast<int>(GameState::FEEDBACK),
                    static_cast<int>(GameState::LEVEL_COMPLETE),
                    static_cast<int>(GameState::GAME_COMPLETE),
                    static_cast<int>(GameState::LICENSE)},
                   {1, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The frame loop's draw step while the picture stands still (a player thinking over a
// question): the engine sees that nothing it draws has changed and neither paints nor presents.
void BM_UnchangedFrameDrawStep(benchmark::State& st) {
    const auto state = static_cast<GameState>(st.range(0));
    karubin::Game& g = game();
    put_in_state(g, state);
    g.draw();
    const int presented = g.presented_frames();
    for (auto _ : st) g.draw();
    if (g.presented_frames() != presented) st.SkipWithError("an unchanged frame was presented");
    st.SetLabel(std::string(family::state_name(state)));
}
BENCHMARK(BM_UnchangedFrameDrawStep)
    ->Arg(static_cast<int>(GameState::PLAYING))
    ->Arg(static_cast<int>(GameState::FEEDBACK))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
