// The proverb bank and the level manager: five distinct proverbs per level, each made into a
// meaning question (maybe offering its literal reading) or a reverse question.
#include "karubin/levels.h"

#include <algorithm>
#include <array>

namespace karubin {

namespace {

std::vector<std::string> column(std::string_view ProverbEntry::*field) {
    std::vector<std::string> texts;
    texts.reserve(PROVERBS.size());
    for (const ProverbEntry& entry : PROVERBS) {
        texts.emplace_back(entry.*field);
    }
    return texts;
}

// The bank's texts of one column, in bank order, without one of them.
std::vector<std::string> all_except(const std::vector<std::string>& texts,
                                    std::string_view excluded) {
    std::vector<std::string> rest;
    rest.reserve(texts.size());
    for (const std::string& text : texts) {
        if (text != excluded) {
            rest.push_back(text);
        }
    }
    return rest;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The right option's position and every option's kind are fixed here, once; a question never
// changes afterwards.
family::Trial make_trial(std::string_view kind, std::string_view proverb, std::string prompt,
                         std::string answer, std::string_view literal,
                         std::vector<std::string> options) {
    family::Trial trial;
    trial.kind = kind;
    trial.item = proverb;
    const auto found = std::find(options.begin(), options.end(), answer);
    trial.correct_index = found == options.end() ? -1 : static_cast<int>(found - options.begin());
    for (const std::string& option : options) {
        trial.option_kinds.emplace_back(option == answer                        ? "correct"
                                        : !literal.empty() && option == literal ? "literal"
                                                                                : "other");
    }
    trial.prompt = std::move(prompt);
    trial.answer = std::move(answer);
    trial.options = std::move(options);
    return trial;
}

}  // namespace

const std::vector<std::string>& ALL_PROVERBS() {
    static const std::vector<std::string> texts = column(&ProverbEntry::proverb);
    return texts;
}

const std::vector<std::string>& ALL_MEANINGS() {
    static const std::vector<std::string> texts = column(&ProverbEntry::meaning);
    return texts;
}

namespace {

family::Trial meaning_trial(const ProverbEntry& entry, const LevelConfig& config,
                            family::QuestionRandom& random) {
    std::vector<std::string> options{std::string(entry.meaning)};
    // Drawn even when the ratio is 1.0, so every meaning question consumes the same draws.
    if (uniform_draw(random) < config.literal_ratio) {
        options.emplace_back(entry.literal);
    }
    std::vector<std::string> others = all_except(ALL_MEANINGS(), entry.meaning);
    shuffle_in_place(others, random);
    for (std::string& text : others) {
        if (options.size() >= static_cast<std::size_t>(OPTION_COUNT)) {
            break;
        }
        if (!contains(options, text)) {
            options.push_back(std::move(text));
        }
    }
    shuffle_in_place(options, random);
    return make_trial("meaning", entry.proverb, std::string(entry.proverb),
                      std::string(entry.meaning), entry.literal, std::move(options));
}

family::Trial reverse_trial(const ProverbEntry& entry, family::QuestionRandom& random) {
    std::vector<std::string> options{std::string(entry.proverb)};
    std::vector<std::string> others = all_except(ALL_PROVERBS(), entry.proverb);
    shuffle_in_place(others, random);
    for (std::size_t i = 0; options.size() < static_cast<std::size_t>(OPTION_COUNT); ++i) {
        options.push_back(std::move(others[i]));
    }
    shuffle_in_place(options, random);
    std::string prompt = std::string(REVERSE_PROMPT) + "\n" + std::string(entry.meaning);
    // A proverb is never its own literal reading, so no option is "literal" here.
    return make_trial("reverse", entry.proverb, std::move(prompt), std::string(entry.proverb), {},
                      std::move(options));
}

}  // namespace

std::vector<family::Trial> LevelManager::level_trials(int level_index,
                                                      family::QuestionRandom& random) const {
    const LevelConfig config = get_level_config(level_index);
    const std::vector<ProverbEntry> bank(PROVERBS.begin(), PROVERBS.end());
    std::vector<family::Trial> trials;
    for (const ProverbEntry& entry : sample_distinct(bank, TRIALS_PER_LEVEL, random)) {
        // The draw is made for every entry, also when no reverse question is possible.
        if (uniform_draw(random) < config.reverse_ratio) {
            trials.push_back(reverse_trial(entry, random));
        } else {
            trials.push_back(meaning_trial(entry, config, random));
        }
    }
    return trials;
}

}  // namespace karubin
