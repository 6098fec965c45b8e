// What one frame shows, as a plain value made from the engine's state alone: the screen with
// its texts, boxes and pictures, the moving parts over it (focus ring, message) and the dialog
// the page shows. The canvas paints it, the page overlay serialises it, and the desktop host
// compares two of them to know what changed.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/color.h"
#include "core/rect.h"

namespace family {

class ChoiceGame;
struct EngineTexts;

struct TopBar {
    std::vector<std::string> left_lines;
    std::string center_line;
    std::vector<std::string> right_lines;
    friend bool operator==(const TopBar&, const TopBar&) = default;
};

// The carer's notice on the menu after a row could not be written.
struct MenuNotice {
    std::string heading;
    std::vector<std::string> lines;
    friend bool operator==(const MenuNotice&, const MenuNotice&) = default;
};

// Wrapped text centred in a box, at a font size and weight.
struct TextBox {
    core::Rect rect;
    std::string text;
    int font_size = 0;
    int weight = 800;
    friend bool operator==(const TextBox&, const TextBox&) = default;
};

enum class BoxLook { TEXT, PICTURE };

// How an answer button is marked while a wrong answer's message shows (a setting): the right
// answer with a tick, the answer chosen with a cross.
enum class AnswerMark { NONE, RIGHT, WRONG };

// One answer button: its text, or its picture (none when the question names fewer pictures
// than it has buttons).
struct OptionBox {
    core::Rect rect;
    BoxLook look = BoxLook::TEXT;
    std::string text;
    std::string image;
    AnswerMark mark = AnswerMark::NONE;
    friend bool operator==(const OptionBox&, const OptionBox&) = default;
};

// The question whether to stop: its panel, its two lines and its two buttons.
struct StopConfirm {
    core::Rect panel;
    std::string question;
    std::string body;
    core::Rect stop_button;
    std::string stop_label;
    core::Rect keep_button;
    std::string keep_label;
    friend bool operator==(const StopConfirm&, const StopConfirm&) = default;
};

// The stop button of a question or study screen, and the question it asked when it shows.
struct StopControl {
    core::Rect button;
    std::string label;
    std::optional<StopConfirm> confirm;
    friend bool operator==(const StopControl&, const StopControl&) = default;
};

// The "듣기" button of a question or study screen, while reading aloud is offered.
struct ListenControl {
    core::Rect button;
    std::string label;
    friend bool operator==(const ListenControl&, const ListenControl&) = default;
};

enum class PromptLook { TEXT, PICTURE, PICTURE_ROW };

// A question on the board: its prompt (text, one picture with the text standing in when it is
// missing, or a row of pictures), and either its answer buttons or, in its study phase, the
// study panel with its hint.
struct QuestionScreen {
    TopBar top_bar;
    core::Rect board;
    core::Rect prompt_rect;
    PromptLook prompt_look = PromptLook::TEXT;
    std::string prompt;
    std::vector<std::string> images;  // one for PICTURE, the row for PICTURE_ROW
    std::optional<core::Rect> study_panel;
    std::vector<TextBox> study_texts;  // the study text and the hint under it
    std::vector<OptionBox> options;
    std::optional<StopControl> stop;
    std::optional<ListenControl> listen;
    friend bool operator==(const QuestionScreen&, const QuestionScreen&) = default;
};

// One of the screens a level opens with. Where its lines go depends on its picture's size,
// which only the painter knows.
struct StudyScreenView {
    TopBar top_bar;
    core::Rect board;
    std::string title;
    std::string image;
    std::vector<std::string> lines;
    TextBox hint;
    std::optional<StopControl> stop;
    std::optional<ListenControl> listen;
    friend bool operator==(const StudyScreenView&, const StudyScreenView&) = default;
};

// The menu's offer to go on at the level reached: the canvas's line with its key, the page's
// button label without it, and where a click or tap takes it.
struct ResumeOffer {
    int level = 0;
    std::string line;
    std::string label;
    core::Rect area;
    friend bool operator==(const ResumeOffer&, const ResumeOffer&) = default;
};

// Text the desktop's settings screen draws: wrapped in its box at a size and colour, from the
// box's left edge or centred.
struct PlacedText {
    core::Rect rect;
    std::string text;
    int font_size = 0;
    core::Color color;
    bool centred = false;
    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

// A labelled button of the settings screen, its confirmation and its entrance on the menu.
struct LabelledButton {
    core::Rect rect;
    std::string label;
    int font_size = 0;
    friend bool operator==(const LabelledButton&, const LabelledButton&) = default;
};

struct MenuScreen {
    std::optional<MenuNotice> notice;
    std::optional<ResumeOffer> resume;
    // The desktop's way into the carer's settings, in a corner away from the start line; the
    // engine never sets it (the page has its own).
    std::optional<LabelledButton> settings_entrance;
    friend bool operator==(const MenuScreen&, const MenuScreen&) = default;
};

// The question asked before the carer's settings open, over the menu.
struct SettingsConfirmScreen {
    MenuScreen menu;
    core::Rect dialog;
    PlacedText title;
    PlacedText body;
    LabelledButton open;
    LabelledButton back;
    friend bool operator==(const SettingsConfirmScreen&, const SettingsConfirmScreen&) = default;
};

// One setting's row: its panel (a press anywhere on it changes the choice), its name, what it
// does, and the choice it has now.
struct SettingsRowView {
    core::Rect panel;
    PlacedText label;
    PlacedText explanation;
    LabelledButton choice;
    friend bool operator==(const SettingsRowView&, const SettingsRowView&) = default;
};

// A one-line field a name is typed into: what is typed, then what the input method is still
// composing (drawn underlined), then the caret.
struct TextFieldView {
    core::Rect rect;
    std::string text;
    std::string composing;
    int font_size = 0;
    friend bool operator==(const TextFieldView&, const TextFieldView&) = default;
};

// A dialog over the players list: a question or the name being typed, a line under it (what
// the dialog is for, or why a name was refused) and two buttons.
struct PlayersDialogView {
    core::Rect dialog;
    PlacedText title;
    std::optional<TextFieldView> field;
    PlacedText body;
    LabelledButton yes;
    LabelledButton no;
    friend bool operator==(const PlayersDialogView&, const PlayersDialogView&) = default;
};

// The carer's players list: one page of names in order, the one chosen drawn apart, and the
// buttons that act on it.
struct PlayersPartView {
    std::vector<LabelledButton> names;
    std::optional<int> chosen;  // among `names`
    std::vector<LabelledButton> actions;
    LabelledButton back;
    std::optional<PlayersDialogView> dialog;
    friend bool operator==(const PlayersPartView&, const PlayersPartView&) = default;
};

// The desktop's settings screen: every setting, a line of help or of a failed save, and its two
// buttons; or, in its place, the players list.
struct SettingsScreenView {
    PlacedText title;
    std::vector<SettingsRowView> rows;
    PlacedText status;
    LabelledButton save;
    LabelledButton cancel;
    // The way to the players list, beside the title.
    std::optional<LabelledButton> players_entrance;
    // The players list shows instead of the rows, save and cancel.
    std::optional<PlayersPartView> players;
    friend bool operator==(const SettingsScreenView&, const SettingsScreenView&) = default;
};

// The question who is playing, before a game starts: the heading, which page of names shows
// (empty when they fit on one), a button per name (its rectangle, the name and the size that
// fits it, wrapped inside 20 pixels from the sides), and the buttons under the names ("이전",
// "돌아가기", "다음" as they apply).
struct ChooserScreen {
    TextBox heading;
    TextBox page_line;
    std::vector<TextBox> names;
    std::vector<LabelledButton> buttons;
    friend bool operator==(const ChooserScreen&, const ChooserScreen&) = default;
};

struct LevelCompleteScreen {
    std::vector<std::string> summary_lines;
    friend bool operator==(const LevelCompleteScreen&, const LevelCompleteScreen&) = default;
};

struct GameCompleteScreen {
    std::vector<std::string> summary_lines;
    friend bool operator==(const GameCompleteScreen&, const GameCompleteScreen&) = default;
};

struct GuideScreen {
    int scroll_offset = 0;
    friend bool operator==(const GuideScreen&, const GuideScreen&) = default;
};

// The settings screens are the desktop host's own, never described from the engine's state.
using ScreenView = std::variant<MenuScreen, QuestionScreen, StudyScreenView, LevelCompleteScreen,
                                GameCompleteScreen, GuideScreen, SettingsConfirmScreen,
                                SettingsScreenView, ChooserScreen>;

struct Message {
    std::string text;
    core::Color color;
    core::Rect over;  // centred over this: the question board, which no answer button overlaps
    // When a carer's setting shapes the message: its lines are wrapped and fitted into this
    // part of `over`, and the box covers the whole of `over`. Without it the message is one
    // line, as the game always showed it.
    std::optional<core::Rect> fitted_in = std::nullopt;
    friend bool operator==(const Message&, const Message&) = default;
};

// The large button that ends a message waiting for the player.
struct NextButton {
    core::Rect rect;
    std::string label;
    friend bool operator==(const NextButton&, const NextButton&) = default;
};

// What changes over a still question from frame to frame.
struct MovingParts {
    std::optional<core::Rect> focus_ring;   // around the focused button or "다음"
    std::optional<Message> message;         // the right/wrong message while it shows
    std::optional<NextButton> next_button;  // over the message while it waits
    friend bool operator==(const MovingParts&, const MovingParts&) = default;
};

// One modal dialog of the page, field for field as the page receives it.
struct ModalSpec {
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    std::vector<std::string> modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;  // empty when the modal has one button
    std::string secondaryLabel;
    friend bool operator==(const ModalSpec&, const ModalSpec&) = default;
};

struct FrameDescription {
    ScreenView screen;
    MovingParts moving;
    // The page's dialog on a summary or the guide; the canvas draws those screens itself.
    std::optional<ModalSpec> dialog;
    // The carer asked for clearer colours: the canvas draws with them, the page's style follows.
    bool clear_colours = false;
    friend bool operator==(const FrameDescription&, const FrameDescription&) = default;

    // The top bar of a question or study screen; nullptr elsewhere.
    const TopBar* top_bar() const;
};

FrameDescription describe_frame(const ChoiceGame& game);

// The three dialogs the summaries and the guide turn into on the page, with the game's texts.
ModalSpec level_complete_modal(const EngineTexts& texts, std::vector<std::string> summary_lines);
ModalSpec game_complete_modal(const EngineTexts& texts, std::vector<std::string> summary_lines);
ModalSpec guide_modal(const EngineTexts& texts);
// The question whether to stop as the page's dialog: going on is its first, focused button.
ModalSpec stop_modal(const EngineTexts& texts);

}  // namespace family
