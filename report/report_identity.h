// What a game tells the report library about itself: its key in the logs, the texts that name
// it, and what its answers mean. The library names no game of its own.
#pragma once

#include <string>
#include <vector>

namespace karubin::report {

struct QuestionKindName {
    std::string kind;   // as the answer log writes it
    std::string label;  // as the page names it
};

struct ItemNote {
    std::string item;  // as the answer log writes it
    std::string note;  // shown beside it when it was missed, such as a proverb's meaning
};

// How to read a game's answer log. With literal_kind empty the page leaves out the literal
// reading's figures.
struct AnswerTexts {
    std::string correct_kind;         // the option kind of a right answer
    std::string literal_kind;         // the option kind of the item's literal reading
    std::string figurative_question;  // the question kind whose literal reading is a trap
    std::vector<QuestionKindName> question_kinds;  // in the order the page shows them
    std::string item_name;                         // what an item is called ("속담")
    std::string literal_name;                      // what the literal option is called
    std::string literal_sentence;                  // one plain sentence on what such a choice is
    std::vector<ItemNote> notes;
};

struct ReportIdentity {
    std::string game_key;  // the game's key in the log, the report's default game
    std::string title;     // the page's title when it is about this game
    std::string program;   // the report program's name, as its messages and help give it
    AnswerTexts answers;
};

}  // namespace karubin::report
