// The painters of the single screens, which frame_painter.cpp chooses between.
#pragma once

#include "family/engine/engine_config.h"
#include "family/engine/frame_description.h"
#include "family/ui/screen_renderer.h"

namespace family {

// The top bar, beside the stop button when there is one.
void paint_top_bar(const TopBar& bar, const std::optional<StopControl>& stop,
                   ScreenRenderer& renderer);
// The stop button and, when it asked, the question whether to stop over everything else.
void paint_stop_control(const std::optional<StopControl>& stop, ScreenRenderer& renderer);
void paint_menu(const MenuScreen& menu, ScreenRenderer& renderer);
void paint_question(const QuestionScreen& question, const EngineConfig& config,
                    ScreenRenderer& renderer);
void paint_study_screen(const StudyScreenView& study, const EngineConfig& config,
                        ScreenRenderer& renderer);
void paint_level_complete(const LevelCompleteScreen& summary, ScreenRenderer& renderer);
void paint_game_complete(const GameCompleteScreen& summary, ScreenRenderer& renderer);
void paint_guide(const GuideScreen& guide, ScreenRenderer& renderer);
void paint_chooser(const ChooserScreen& chooser, const EngineConfig& config,
                   ScreenRenderer& renderer);
void paint_settings_confirm(const SettingsConfirmScreen& confirm, const EngineConfig& config,
                            ScreenRenderer& renderer);
void paint_settings(const SettingsScreenView& settings, const EngineConfig& config,
                    ScreenRenderer& renderer);

}  // namespace family
