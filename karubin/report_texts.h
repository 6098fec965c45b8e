// This game as the report library knows it: its key in the logs, the texts that name it on the
// report page and in karubin-report's messages, and its answers' kinds with each proverb's
// meaning from the whole bank, the built-in 40 first (headers of constants: the report links
// none of the game's code).
#pragma once

#include <string>

#include "karubin/game_identity.h"
#include "karubin/proverb_bank.h"
#include "karubin/proverb_rows.h"
#include "report/report_identity.h"

namespace karubin {

inline report::ReportIdentity report_identity() {
    report::ReportIdentity identity{
        std::string(SESSION_NAME), "카루빈 게임 기록", "karubin-report", {}};
    report::AnswerTexts& answers = identity.answers;
    answers.correct_kind = "correct";
    answers.literal_kind = "literal";
    answers.figurative_question = "meaning";
    answers.question_kinds = {{"meaning", "속담을 보고 뜻 고르기"},
                              {"reverse", "뜻을 보고 속담 고르기"}};
    answers.item_name = "속담";
    answers.literal_name = "글자 그대로의 풀이";
    answers.literal_sentence =
        "글자 그대로의 풀이를 골랐다는 것은 속담을 비유로 읽지 않고 낱말의 뜻대로 읽었다는 "
        "뜻입니다.";
    const auto add_notes = [&answers](const auto& rows) {
        for (const ProverbRow& row : rows) {
            answers.notes.push_back(
                {std::string(row.entry.proverb), std::string(row.entry.meaning)});
        }
    };
    add_notes(BASE_PROVERB_ROWS);
    add_notes(MORE_PROVERB_ROWS);
    return identity;
}

}  // namespace karubin
