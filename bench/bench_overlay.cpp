// The browser overlay's per-frame cost: building the state object from a question frame's
// capture and content blocks and encoding it as JSON, as the overlay's draw does every frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "core/host_page.h"
#include "family/hosts/browser_host.h"
#include "family/hosts/game_window.h"
#include "family/logging/record_files.h"
#include "family/overlay/overlay_json.h"
#include "family/overlay/web_dom_overlay.h"
#include "karubin/constants.h"
#include "karubin/content.h"
#include "karubin/display_settings.h"

namespace {

// A page that is always there and accepts everything, so that sync() runs to the end.
class AcceptingPage final : public core::HostPage {
public:
    bool has_bridge() override { return true; }
    void focus_canvas() override {}
    core::PageValue consume_action() override { return std::monostate{}; }
    void set_state(const std::string& json) override { benchmark::DoNotOptimize(json.size()); }
    std::optional<core::CanvasMetrics> canvas_metrics() override { return std::nullopt; }
};

struct QuestionFrame {
    QuestionFrame() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        family::EngineConfig config = family::browser_engine_config(karubin::engine_config());
        config.screen_width = 1440;
        config.screen_height = 900;
        config.font_sizes = karubin::font_sizes_for_height(900);
        config.pace_frames = false;
        config.session_log_dir = std::filesystem::temp_directory_path() / "karubin_bench_overlay";
        game = std::make_unique<family::ChoiceGame>(family::with_record_files(config),
                                                    karubin::game_content());
        window = std::make_unique<family::GameWindow>(*game, false);
        overlay = family::apply_web_dom_overlay(*game, window->renderer(), &page);
        overlay->handle_action("start");
        // A question in its feedback: top bar, five content blocks and the toast all filled.
        game->answer(0);
        overlay->draw();
    }
    ~QuestionFrame() {
        if (game) game->close();
        overlay.reset();
        window.reset();
        game.reset();
    }
    AcceptingPage page;
    std::unique_ptr<family::ChoiceGame> game;
    std::unique_ptr<family::GameWindow> window;
    std::unique_ptr<family::WebDomOverlay> overlay;
};

QuestionFrame& question_frame() {
    static QuestionFrame frame;
    return frame;
}

// What every frame pays: the state object and its text (the page is called only on change).
void BM_BuildAndEncodeQuestionFrame(benchmark::State& state) {
    QuestionFrame& f = question_frame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const family::OverlayPayload payload = f.overlay->build_payload();
        const std::string text = family::encode_payload(payload);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BuildAndEncodeQuestionFrame);

// The same through the bridge, whose cache turns an unchanged frame into a string compare.
void BM_SyncUnchangedQuestionFrame(benchmark::State& state) {
    QuestionFrame& f = question_frame();
    family::BrowserOverlayBridge& bridge = f.overlay->bridge();
    for (auto _ : state) bridge.sync(f.overlay->build_payload());
}
BENCHMARK(BM_SyncUnchangedQuestionFrame);

}  // namespace

BENCHMARK_MAIN();
