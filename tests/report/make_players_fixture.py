#!/usr/bin/env python3
"""Writes a log folder with a players list: three players with records, one without, and logs
from before the list, each session placed relative to the Monday of the week it is about.

tests/report/data/players/ is this script's output for the week of Monday 2026-12-14 (the
report's moment in the tests being Thursday 2026-12-17); the report screenshot writes it for the
current week, so that "this week" has sessions in it.

usage: make_players_fixture.py OUT_DIR [--monday YYYY-MM-DD]
"""

import argparse
import datetime
from pathlib import Path

GAME = "sorvel_58_proverb_meaning"
SESSIONS = f"{GAME}_sessions.csv"
ANSWERS = f"{GAME}_answers.csv"
SESSION_HEADER = ("game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
                  "correct_actions,wrong_actions,hints_used,restarts,score")
ANSWER_HEADER = ("game,player,session_started_at,answered_at,level,question,kind,item,chosen,"
                 "chosen_kind,correct,response_ms")
ITEMS = ["산 넘어 산", "하늘의 별 따기", "우물 안 개구리", "가는 말이 고와야 오는 말이 곱다"]
SECONDS_PER_ANSWER = 15

# (day from the Monday, hour, answers): each answer a (question kind, chosen option's kind).
def session(meaning_right, literal, meaning_other, reverse_right, reverse_wrong):
    return ([("meaning", "correct")] * meaning_right + [("meaning", "literal")] * literal +
            [("meaning", "other")] * meaning_other + [("reverse", "correct")] * reverse_right +
            [("reverse", "other")] * reverse_wrong)

# 20 answers, 15 right (75 %); of 12 meaning questions 2 literal readings.
STEADY = session(9, 2, 1, 6, 2)
# 20 answers, 18 right (90 %); no literal reading.
BETTER = session(11, 0, 1, 7, 1)
# 20 answers, 16 right (80 %); one literal reading.
EVEN = session(10, 1, 1, 6, 2)
# 20 answers, 16 right (80 %); three literal readings.
LITERAL = session(9, 3, 0, 7, 1)

PLAYERS = 'id,name,status\r\np0001,김순자,active\r\np0002,박영호,active\r\n' \
          'p0003,이말순,removed\r\np0004,최옥분,active\r\n'
RECORDS = {
    # Four weeks at 75 %, this week at 90 % with no literal reading.
    "p0001": [(-26, 10, STEADY), (-19, 10, STEADY), (-12, 10, STEADY), (-5, 10, STEADY),
              (0, 10, BETTER), (2, 14, BETTER)],
    # 80 % before and now, the literal readings up from 2 of 24 to 3 of 12.
    "p0002": [(-10, 11, EVEN), (-3, 11, EVEN), (1, 11, LITERAL)],
    # Removed from the list; played only before the weeks the overview compares.
    "p0003": [(-40, 9, EVEN)],
}
# The log folder's own session log, from before the list, without an answer log.
BEFORE_LIST = [(-60, 10, STEADY), (-58, 10, STEADY)]


def stamp(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%S")


def write_logs(folder, monday, sessions, player, with_answers):
    folder.mkdir(parents=True, exist_ok=True)
    session_rows = [SESSION_HEADER]
    answer_rows = [ANSWER_HEADER]
    for day, hour, answers in sessions:
        start = datetime.datetime.combine(monday + datetime.timedelta(days=day),
                                          datetime.time(hour))
        duration = len(answers) * SECONDS_PER_ANSWER
        right = sum(1 for _, kind in answers if kind == "correct")
        session_rows.append(
            f"{GAME},completed,{stamp(start)},{stamp(start + datetime.timedelta(seconds=duration))},"
            f"{duration},ko,0,{right},{len(answers) - right},0,0,{right}")
        for i, (question_kind, chosen_kind) in enumerate(answers):
            answered = start + datetime.timedelta(seconds=(i + 1) * SECONDS_PER_ANSWER)
            answer_rows.append(
                f"{GAME},{player},{stamp(start)},{stamp(answered)},{i // 5 + 1},{i % 5 + 1},"
                f"{question_kind},{ITEMS[i % len(ITEMS)]},{i % 4 + 1},{chosen_kind},"
                f"{1 if chosen_kind == 'correct' else 0},{4000 + 250 * (i % 7)}")
    (folder / SESSIONS).write_bytes(("\r\n".join(session_rows) + "\r\n").encode())
    if with_answers:
        (folder / ANSWERS).write_bytes(("\r\n".join(answer_rows) + "\r\n").encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", type=Path)
    parser.add_argument("--monday", default="2026-12-14",
                        type=lambda text: datetime.date.fromisoformat(text))
    args = parser.parse_args()
    if args.monday.weekday() != 0:
        parser.error(f"{args.monday} is not a Monday")
    args.out.mkdir(parents=True, exist_ok=True)
    (args.out / "players.csv").write_bytes(PLAYERS.encode())
    for player, sessions in RECORDS.items():
        write_logs(args.out / player, args.monday, sessions, player, True)
    write_logs(args.out, args.monday, BEFORE_LIST, "", False)


if __name__ == "__main__":
    main()
